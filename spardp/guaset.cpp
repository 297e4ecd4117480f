// The set-up of the sparse direct solver: ordering, pattern, symbolic factorisation and the
// slot layout at the head of the work array.
#include <cstdint>

#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "runtime/units.hpp"
#include "spardp/spardp.hpp"
#include "spardp/workint.hpp"

namespace spardp {

namespace {

// The stop reason is noted against CASE.PRN, the first unit listed.
[[noreturn]] void guaset_shortfall(const Units& units, std::int64_t required, std::int64_t available) {
    stop_on_shortfall({units.IUPRN, units.IUDBG, units.IUSUM}, "GUASET", required, available);
}

void model_size_box(int IUPRN, int N, int NZMAT, int NU, int NL, int IWNEXT) {
    // For example, N = 100, IWNEXT = 5001, NZMAT = 3000 and NU = 4000 give 400 + 5000 + 3000 +
    // 4000 = 12400.
    const std::int64_t total = 4 * static_cast<std::int64_t>(N) + (IWNEXT - 1) + NZMAT + NU;
    write_model_size_box(IUPRN, " SIZE OF UPPER FACTORED MATRIX", " SIZE OF LOWER FACTORED MATRIX",
                         {N + 1, NZMAT, NU, NL, IWNEXT - 1, total});
}

}  // namespace

void GUASET(int& NZMAT, int& IWNEXT, int NUNK, int NEQC, int NX, int NY, int NZ, int NACT,
            int NWELLS, CIView IACT, CIView LSTHED, CIView LSTWEL, CIView LSTCMP, CIView NWCOMP,
            CIView IWCOMP, CIView NCMPCL, DView WORK, block::SOLSLT& SOLSLT, int IDEBUG,
            const Units& units) {
    const int N = NUNK;
    const std::int64_t mxwork = WORK.size();
    double* W = WORK.data();
    auto& IPSLOT = SOLSLT.IPSLOT;
    auto& LNSLOT = SOLSLT.LNSLOT;

    // 1. The orders and the ordering scratch.
    IPSLOT(1) = 1;
    LNSLOT(1) = N + 1;
    IPSLOT(2) = N + 2;
    LNSLOT(2) = N + 1;
    // The ordering lists sit where IA and JA go next; ORDERX is done with them before POINTA
    // writes there.
    const int ipos_at = 2 * N + 3;
    const int icell_at = ipos_at + MXCELL;
    const std::int64_t need = 2 * static_cast<std::int64_t>(N) + 2 * MXCELL + 2;
    if (need > mxwork) guaset_shortfall(units, need, mxwork);

    // 2.
    IView INVP(ints_at(W, IPSLOT(1)), N + 1);
    IView PERM(ints_at(W, IPSLOT(2)), N + 1);
    ORDERX(NX, NY, NZ, NACT, NEQC, N, NWELLS, IACT, INVP, PERM, IView(ints_at(W, ipos_at), MXCELL),
           IView(ints_at(W, icell_at), MXCELL));

    // 3. The pattern, JA with every word to the end of the array.
    IPSLOT(3) = 2 * N + 3;
    LNSLOT(3) = N + 1;
    IPSLOT(4) = 3 * N + 4;
    if (IPSLOT(4) - 1 > mxwork) guaset_shortfall(units, IPSLOT(4) - 1, mxwork);
    // JA gets every word to the end of WORK, so an overflow is reported with the full count.
    LNSLOT(4) = static_cast<int>(mxwork + 1 - IPSLOT(4));
    IView IA(ints_at(W, IPSLOT(3)), N + 1);
    IView JA(ints_at(W, IPSLOT(4)), LNSLOT(4));
    int NNZ = 0;
    if (POINTA(NX, NY, NZ, NACT, NEQC, NUNK, NWELLS, IACT, LSTHED, LSTWEL, LSTCMP, NWCOMP, IWCOMP,
               NCMPCL, IA, JA, LNSLOT(4), NNZ) != 0)
        guaset_shortfall(units, IPSLOT(4) - 1 + static_cast<std::int64_t>(NNZ), mxwork);
    NZMAT = NNZ;
    // JA shrinks to its real length so the factor slots start right after it.
    LNSLOT(4) = NNZ;

    // 4. The factor slots and the two lists at the end of the array.
    IPSLOT(5) = IPSLOT(4) + NNZ;
    LNSLOT(5) = N + 1;
    IPSLOT(6) = IPSLOT(5) + N + 1;
    LNSLOT(6) = N + 1;
    IPSLOT(7) = IPSLOT(6) + N + 1;
    // IUEND and LINK take the last 2(N + 1) words; the gap F between JU's start and LINK is split,
    // with JU getting the smaller half, so F = 7 gives NJU = 3 and NJL = 4.
    const std::int64_t iuend_at = mxwork + 1 - (N + 1);
    const std::int64_t link_at = iuend_at - (N + 1);
    const std::int64_t F = link_at - IPSLOT(7);
    // A negative gap means the two end lists overlap slot 7 even with JU and JL empty.
    if (F < 0) guaset_shortfall(units, IPSLOT(7) - 1 + 2 * static_cast<std::int64_t>(N + 1), mxwork);
    const int NJU = static_cast<int>(F / 2);
    const int NJL = static_cast<int>(F - NJU);

    // 5.
    IView IU(ints_at(W, IPSLOT(5)), N + 1);
    IView IL(ints_at(W, IPSLOT(6)), N + 1);
    IView JU(ints_at(W, IPSLOT(7)), NJU);
    // JL is built behind JU's whole reserved room, since nU is only known after SYMCAL.
    int* jl_temp = ints_at(W, IPSLOT(7) + static_cast<std::int64_t>(NJU));
    IView JL(jl_temp, NJL);
    int NL = 0;
    int NU = 0;
    if (SYMCAL(N, cview(IA), cview(JA), cview(PERM), cview(INVP), NJL, IL, JL, NJU, IU, JU,
               IView(ints_at(W, iuend_at), N + 1), IView(ints_at(W, link_at), N + 1), NNZ, NL, NU,
               units.IUPRN) != SYMFAC_OK)
        rt::stop(1);

    // 6. JL moved down behind JU.
    LNSLOT(7) = NU;
    IPSLOT(8) = IPSLOT(7) + NU;
    LNSLOT(8) = NL;
    // SHIFTI copies in ascending order, which allows this move down to lower words even where the
    // ranges overlap.
    SHIFTI(ints_at(W, IPSLOT(8)), jl_temp, NL);

    // 7.
    IWNEXT = IPSLOT(8) + LNSLOT(8);

    // 8.
    if (IDEBUG > 0) model_size_box(units.IUPRN, N, NZMAT, NU, NL, IWNEXT);
}

}  // namespace spardp
