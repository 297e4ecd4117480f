// CCONST: the Newton system of the current iterate. For every active cell in grid order its
// seven blocks and residuals are built (accumulation, completions, the six faces), reduced and
// streamed into AMAT and RHSV; the well rows follow.
#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/run/jacobian.hpp"
#include "simulator/state/wells.hpp"
#include "simulator/state/well_state.hpp"

void CCONST(int NZMAT, double* AMAT, int NUNK, double* RHSV, int ITER) {
    if (ITER == 0) INVOLX();

    // Well rows start from the control value; a shut well keeps its bottom-hole pressure.
    for (int w = 1; w <= WELIDX.NWELLS; ++w) {
        JACBLK.WEQRH(w) = JACBLK.WCTVAL(w);
        JACBLK.WEQDG(w) = 0.0;
    }
    for (int w = 1; w <= WELIDX.NWELLS; ++w)
        if (JACBLK.IWCTRL(w) == 0) {
            JACBLK.WEQRH(w) = 0.0;
            JACBLK.WEQDG(w) = 1.0;
        }
    if (ITER > RUNCTL.NWIT) WELCON();
    TRANSX_GATHER();

    const int NX = GRIDMP.NX, NY = GRIDMP.NY, NZ = GRIDMP.NZ, NXY = NX * NY;
    int& IPOS = CCONST_COUNTERS.IPOS;
    int& IROW = CCONST_COUNTERS.IROW;
    jac_rhs RJAC(JACBLK.RJAC.data(), 3);
    auto blk = [](int k) { return jac_block(&JACBLK.AJAC(1, 1, k), 3, 5); };

    for (int K = 1; K <= NZ; ++K)
        for (int J = 1; J <= NY; ++J)
            for (int I = 1; I <= NX; ++I) {
                const int n = I + (J - 1) * NX + (K - 1) * NXY;
                const int m = GRIDMP.IACT(n);
                if (m <= 0) continue;
                JACBLK.AJAC.fill(0.0);
                JACBLK.RJAC.fill(0.0);
                ACCUMX(m, blk(4), RJAC);
                if (WELIDX.LSTHED(m) > 0) WELLSX(m, blk(4), RJAC);

                // The six faces; a face's transmissibility is held by its low-side cell.
                auto face = [&](bool inside, int np, bool vertical, bool low_side_is_nbr,
                                const rt::Array1<double, MXACT>& T, int k) {
                    if (!inside) return;
                    const int mp = GRIDMP.IACT(np);
                    if (mp <= 0) return;
                    const double t = low_side_is_nbr ? T(mp) : T(m);
                    if (vertical)
                        TRANSV(m, mp, n, np, t, blk(4), blk(k), RJAC);
                    else
                        TRANSX(m, mp, n, np, t, blk(4), blk(k), RJAC);
                };
                face(K > 1, n - NXY, true, true, TRANS.TZ, 1);
                face(J > 1, n - NX, false, true, TRANS.TY, 2);
                face(I > 1, n - 1, false, true, TRANS.TX, 3);
                face(I < NX, n + 1, false, false, TRANS.TX, 5);
                face(J < NY, n + NX, false, false, TRANS.TY, 6);
                face(K < NZ, n + NXY, true, false, TRANS.TZ, 7);

                REDUCE(I, J, K, n);
                SETUPX(NZMAT, AMAT, NUNK, RHSV, I, J, K, n, IPOS, IROW);
            }

    REDWEL();
    SETWEL(NZMAT, AMAT, NUNK, RHSV, IPOS, IROW);
}
