// The band-solver set-up: band order, pattern, then DIMEN, which stops the run.
#include <cstdint>

#include "spardp/spardp.hpp"
#include "spardp/workint.hpp"

namespace spardp {

namespace {

// The box goes to CASE.PRN, CASE.DBG and CASE.SUM in that order, and the stop reason is noted
// against CASE.PRN, the first of them.
[[noreturn]] void bndset_shortfall(const Units& units, std::int64_t required, std::int64_t available) {
    stop_on_shortfall({units.IUPRN, units.IUDBG, units.IUSUM}, "BNDSET", required, available);
}

}  // namespace

void BNDSET(int& NZMAT, int& IWNEXT, int NUNK, int NEQC, int NX, int NY, int NZ, int NACT,
            int NWELLS, CIView IACT, CIView LSTHED, CIView LSTWEL, CIView LSTCMP, CIView NWCOMP,
            CIView IWCOMP, CIView NCMPCL, int /*IBAND*/, DView WORK, block::SOLSLT& SOLSLT,
            const Units& units) {
    const int N = NUNK;
    const std::int64_t mxwork = WORK.size();
    double* W = WORK.data();
    auto& IPSLOT = SOLSLT.IPSLOT;
    auto& LNSLOT = SOLSLT.LNSLOT;

    // 1.
    IPSLOT(1) = 1;
    LNSLOT(1) = N + 1;
    // The new positions take N + 1 words from word 1, and ORDERB's two MXCELL-word scratch lists
    // follow them.
    const std::int64_t need = static_cast<std::int64_t>(N) + 2 * MXCELL + 1;
    if (need > mxwork) bndset_shortfall(units, need, mxwork);

    // 2. The new positions of the cell equations.
    ORDERB(NX, NY, NZ, NACT, NEQC, N, IACT, IView(ints_at(W, 1), N + 1),
           IView(ints_at(W, N + 2), MXCELL), IView(ints_at(W, N + 2 + MXCELL), MXCELL));

    // 3. The pattern.
    IPSLOT(2) = N + 2;
    LNSLOT(2) = N + 1;
    IPSLOT(3) = 2 * N + 3;
    // JA starts after the two N + 1-word slots and gets every remaining word as its capacity, so
    // word 2N + 2 must exist first.
    if (IPSLOT(3) - 1 > mxwork) bndset_shortfall(units, IPSLOT(3) - 1, mxwork);
    LNSLOT(3) = static_cast<int>(mxwork + 1 - IPSLOT(3));
    int NNZ = 0;
    const int over = POINTA(NX, NY, NZ, NACT, NEQC, NUNK, NWELLS, IACT, LSTHED, LSTWEL, LSTCMP,
                            NWCOMP, IWCOMP, NCMPCL, IView(ints_at(W, IPSLOT(2)), N + 1),
                            IView(ints_at(W, IPSLOT(3)), LNSLOT(3)), LNSLOT(3), NNZ);
    const std::int64_t used = IPSLOT(3) - 1 + static_cast<std::int64_t>(NNZ);
    // POINTA keeps counting entries past its capacity, so the requirement reported is the size of
    // the whole pattern.
    if (over != 0 || used > mxwork) bndset_shortfall(units, used, mxwork);
    LNSLOT(3) = NNZ;
    NZMAT = NNZ;
    // DIMEN never returns, so the caller never gets these outputs.
    IWNEXT = IPSLOT(3) + NNZ;

    // 4.
    DIMEN(units.IUPRN);
}

}  // namespace spardp
