// CGLSET: the set-up of the iterative solver at every new matrix structure: the parameters from
// the EQNSOLVER numbers, the storage plan at the head of the work array, the Newton pattern, the
// solver pattern, the parameter array and the model size box.
#include <cstdint>

#include "cgldp/cgldp.hpp"
#include "spardp/workint.hpp"

namespace cgldp {

namespace {

enum class Kind { Level0, Level1, Reduced0, Reduced1 };

// IOFLAG below 40 is unreduced: exactly 10 gives Level0 and any other value gives Level1. From 40
// up, values above 100 first lose 100, then anything below 41 is Reduced0 and the rest Reduced1.
// For example, 20 gives Level1, 140 becomes 40 and gives Reduced0, and 141 becomes 41 and gives
// Reduced1.
Kind kind_of(int IOFLAG) {
    if (IOFLAG < 40) return IOFLAG == 10 ? Kind::Level0 : Kind::Level1;
    const int v = IOFLAG > 100 ? IOFLAG - 100 : IOFLAG;
    return v < 41 ? Kind::Reduced0 : Kind::Reduced1;
}

}  // namespace

void CGLSET(int& NZMAT, int& IWNEXT, int NUNK, int NEQC, int NX, int NY, int NZ, int NACT,
            int NWELLS, const double* P, CIView IACT, CIView LSTHED, CIView LSTWEL, CIView LSTCMP,
            CIView NWCOMP, CIView IWCOMP, CIView NCMPCL, DView RPRMCG, IView IINFCG, DView RINFCG,
            IView NUNKND, DView WORK, block::SOLSLT& SOLSLT, int IDEBUG,
            const spardp::Units& units) {
    const int N = NUNK;
    // The plan ends one word before the end of the array; the last word belongs to no area.
    const std::int64_t mxwork = WORK.size();
    double* W = WORK.data();
    auto& IPSLOT = SOLSLT.IPSLOT;
    auto& LNSLOT = SOLSLT.LNSLOT;

    // 1.
    const int MAXITC = int_of(P[0]);
    const double TOLCG = P[1];
    const int NORTH = int_of(P[2]);
    int IOFLAG = int_of(P[3]);
    const int ICNVCG = int_of(P[4]);
    // The print level follows IDEBUG: 5 or more gives 2, exactly 4 gives 1, and anything else
    // gives 0.
    const int IPRTCG = IDEBUG >= 5 ? 2 : IDEBUG == 4 ? 1 : 0;
    const Kind kind = kind_of(IOFLAG);

    // 2.
    const std::int64_t S5 = static_cast<std::int64_t>(IPSLOT(4)) + LNSLOT(4);
    const std::int64_t S6 = S5 + N + 1;
    const std::int64_t room = mxwork + 1 - S6;

    // 3.
    int NNZ = 0;
    IView IA(spardp::ints_at(W, S5), N + 1);
    // A negative room is clamped to zero, so JA gets no length and POINTA cannot place the
    // pattern. Its nonzero return then leads to the shortfall stop below.
    const int LJA = room > 0 ? static_cast<int>(room) : 0;
    IView JA(spardp::ints_at(W, S6), LJA);
    const int fits = spardp::POINTA(NX, NY, NZ, NACT, NEQC, NUNK, NWELLS, IACT, LSTHED, LSTWEL,
                                    LSTCMP, NWCOMP, IWCOMP, NCMPCL, IA, JA, LJA, NNZ);

    // 4.
    std::int64_t nzmat = NNZ;
    // Levels 1 and reduced-1 reserve a fixed estimate per unknown instead of the Newton pattern's
    // count. For example, N 1000 and NEQC 3 give 39000 words for Level1 and 66000 for Reduced1.
    if (kind == Kind::Level1) nzmat = 13LL * N * NEQC;
    if (kind == Kind::Reduced1) nzmat = 22LL * N * NEQC;

    // 5. Level 0 sorts rows that are out of order into CGSAWK, which gets room for them.
    std::int64_t LB = NACT + 4LL * N + 1;
    std::int64_t LC = 1;
    if (kind == Kind::Level0) LC = NNZ > 0 ? NNZ : 1;
    if (kind == Kind::Level1) LC = nzmat;
    if (kind == Kind::Reduced1) LB = NACT + 4LL * N + nzmat + 1;
    const std::int64_t S7 = S6 + nzmat;
    std::int64_t required = S7 + LB + LC;
    // When POINTA failed, the reported requirement is at least what JA itself needed.
    if (fits != 0 && S6 - 1 + NNZ > required) required = S6 - 1 + NNZ;
    if (required > mxwork || fits != 0)
        spardp::stop_on_shortfall({units.IUPRN, units.IUDBG, units.IUSUM}, "CGLSET", required,
                                  mxwork);
    NZMAT = static_cast<int>(nzmat);
    // L7 takes every word not given to LB and LC. The three areas then run from S7 to mxwork - 1:
    // L7 words, then LB words, then LC words.
    const std::int64_t L7 = mxwork - (LB + LC + S7);
    const std::int64_t SB = S7 + L7;
    const std::int64_t SC = SB + LB;

    // 6.
    for (int p = 1; p <= NACT; ++p) NUNKND(p) = NEQC;
    for (int p = NACT + 1; p <= NACT + NWELLS; ++p) NUNKND(p) = 1;

    // 7.
    int NUPNOD = 0, NLOWER = 0, JADIM = 0;
    PNTCGL(IOFLAG, N, NACT, NX, NY, NZ, NEQC, NWELLS, NUPNOD, NLOWER, JADIM, IACT, 0,
           cview(NUNKND), IA, JA, nzmat, IView(spardp::ints_at(W, S7), L7), L7,
           IView(spardp::ints_at(W, SB), LB), LB, IPRTCG, IView(spardp::ints_at(W, SC), LC), LC,
           IINFCG, RINFCG);

    // 8.
    std::int64_t LR = (2LL * NORTH + 6) * N + 2LL * NORTH + JADIM;
    if (kind == Kind::Reduced0 || kind == Kind::Reduced1)
        LR = (2LL * NORTH + 5) * N + 2LL * NORTH + 2LL * JADIM;

    // 9.
    const int LI = IINFCG(1);
    IPSLOT(5) = static_cast<int>(S5);
    LNSLOT(5) = N + 1;
    IPSLOT(6) = static_cast<int>(S6);
    LNSLOT(6) = NZMAT;
    IPSLOT(7) = static_cast<int>(S7);
    LNSLOT(7) = LI;

    // 10.
    const double values[11] = {static_cast<double>(IOFLAG), static_cast<double>(NUPNOD),
                               static_cast<double>(NLOWER), static_cast<double>(JADIM),
                               static_cast<double>(LI), static_cast<double>(LR),
                               static_cast<double>(NORTH), static_cast<double>(MAXITC),
                               static_cast<double>(ICNVCG), static_cast<double>(IPRTCG), TOLCG};
    for (int k = 1; k <= 11; ++k) RPRMCG(k) = values[k - 1];

    // 11.
    IWNEXT = static_cast<int>(S7 + LI);

    // 12.
    if (IDEBUG > 0) {
        // The total adds 4N, the integer words used before IWNEXT, the pattern, LI and LR.
        const std::int64_t total = 4LL * N + (IWNEXT - 1) + NZMAT + LI + LR;
        spardp::write_model_size_box(units.IUPRN, " SIZE OF INTEGER WORKSPACE",
                                     " SIZE OF REAL WORKSPACE",
                                     {N + 1, NZMAT, LI, LR, IWNEXT - 1, total});
    }
}

}  // namespace cgldp
