// EQSOL3: the iterative solve of one Newton system: the scratch check, the driver DDRVCG with
// DPILU and DPGCR, and the outcome as the solver flag, the iteration counts and the ratio.
#include <cmath>
#include <cstdint>

#include "cgldp/cgldp.hpp"
#include "spardp/workint.hpp"

namespace cgldp {

int solver_flag(int IERR, double RATIO, double TOLCG) {
    if (IERR == 0) return 0;
    const double q = RATIO / TOLCG;
    return q > 100.0 ? 2 : 1;  // a quotient that is not a number gives 1
}

void EQSOL3(int NACT, int /*NX*/, int /*NY*/, int /*NZ*/, int NEQC, int NWELLS,
            const int* IACT, const double* RPRMCG, int* IINFCG, double* RINFCG, int /*NUSED*/,
            double* SOLVST, int /*NZMAT*/, double* AMAT, int NUNK, double* RHSV,
            double* DXV, std::int64_t LSCR, double* SCR, double SCALE, int& ISOLF, int& NLIN,
            int& NLINMX, double& LINAVG, double& RRED, const block::SOLSLT& SOLSLT,
            const spardp::Units& units) {
    const int N = NUNK;

    // 1.
    const int IOFLAG = int_of(RPRMCG[0]);
    const int NUPNOD = int_of(RPRMCG[1]);
    const int NLOWER = int_of(RPRMCG[2]);
    const int JADIM = int_of(RPRMCG[3]);
    const int LCGIWK = int_of(RPRMCG[4]);
    const int LR = int_of(RPRMCG[5]);
    int NORTH = int_of(RPRMCG[6]);
    int MAXITC = int_of(RPRMCG[7]);
    const int ICNVCG = int_of(RPRMCG[8]);
    int IPRTCG = int_of(RPRMCG[9]);
    double TOLCG = RPRMCG[10];

    // 2.
    const std::int64_t need = static_cast<std::int64_t>(N) + LR;
    if (LSCR < need)
        spardp::stop_on_shortfall({units.IUPRN, units.IUDBG, units.IUSUM}, "EQSOL3", need, LSCR);

    // 3.
    double* CGWGT = SCR;
    double* CGRWK = SCR + N;
    for (int i = 0; i < N; ++i) CGWGT[i] = 1.0;

    // 4.
    auto slot = [&](int s) { return spardp::ints_at(SOLVST, SOLSLT.IPSLOT(s)); };
    int IERR = 0;
    DDRVCG(IOFLAG, N, NACT, NEQC, NWELLS, NUPNOD, NLOWER, JADIM, NORTH, MAXITC, IPRTCG, TOLCG,
           slot(4), slot(5), slot(6), AMAT, RHSV, DXV, IACT, CGWGT, SCALE, CGRWK, LR, slot(7),
           LCGIWK, IERR, DPILU, DPGCR, ICNVCG, IINFCG, RINFCG);

    // A solve that ended before its first test (workspace, zero pivot) has no count and no
    // ratio of its own: the step is cut.
    if (IERR == 2 || IERR == 4) {
        ISOLF = 2;
        NLIN = 0;
        RRED = 1.0;
        return;
    }

    // 5.
    NLIN = IINFCG[2];
    LINAVG = LINAVG + NLIN;
    if (NLIN > NLINMX) NLINMX = NLIN;

    // 6. A zero right-hand side is solved by X = 0 at once: its ratio is 0.
    RRED = RINFCG[0] == 0.0 && RINFCG[2] == 0.0 ? 0.0 : RINFCG[0] / RINFCG[2];

    // 7.
    ISOLF = solver_flag(IERR, RRED, TOLCG);

    // A solution that is not finite never reaches the Newton update: it becomes 0 and the step
    // is cut.
    for (int i = 0; i < N; ++i) {
        if (std::isfinite(DXV[i])) continue;
        for (int k = 0; k < N; ++k) DXV[k] = 0.0;
        ISOLF = 2;
        break;
    }
}

}  // namespace cgldp
