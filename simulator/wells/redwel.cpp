// REDWEL, the reduction of the well couplings to the primary unknowns of the completion cells:
// the saturation eliminated with each cell's saturation defect for every rate, drawdown and
// buildup row, then, for all wells, RS folded into pressure in saturated cells.
#include "simulator/state/grid_map.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/wells/wellctl.hpp"
#include "simulator/state/wells.hpp"

void REDWEL() {
    const block::WELIDX& X = WELIDX;
    block::JACBLK& J = JACBLK;
    const int IPHASE = GRIDMP.IPHASE;

    // 1. The saturation: water with water in the run, else oil.
    for (int w = 1; w <= X.NWELLS; ++w) {
        if (J.IWCTRL(w) <= 1) continue;
        for (int c = X.IWCOMP(w); c < X.IWCOMP(w) + X.NWCOMP(w); ++c) {
            const int n = X.NCMPCL(c);
            if (IPHASE <= 3) {
                J.CPLW(c, 3) = J.CPLW(c, 3) - J.CPLW(c, 2);
                J.CPLW(c, 4) = J.CPLW(c, 4) - J.CPLW(c, 2);
                J.WEQRH(w) = J.WEQRH(w) - J.CPLW(c, 2) * SOLN.SATRES(n);
            } else {
                J.CPLW(c, 2) = J.CPLW(c, 2) - J.CPLW(c, 3);
                J.CPLW(c, 4) = J.CPLW(c, 4) - J.CPLW(c, 3);
                J.WEQRH(w) = J.WEQRH(w) - J.CPLW(c, 3) * SOLN.SATRES(n);
            }
        }
    }

    // 2. RS of saturated cells follows the bubble point: Pb(RS) = P.
    if (IPHASE != 1 && IPHASE != 4) return;
    for (int w = 1; w <= X.NWELLS; ++w) {
        if (J.IWCTRL(w) <= 1) continue;
        for (int c = X.IWCOMP(w); c < X.IWCOMP(w) + X.NWCOMP(w); ++c) {
            const int n = X.NCMPCL(c);
            const int s = GRIDMP.ICSTAT(n);
            // A flat bubble-point curve leaves RS out, as in the cell reduction.
            if ((s != 1 && s != 5) || OILCEL.DPBUBR(n) == 0.0) continue;
            J.CPLW(c, 1) = J.CPLW(c, 1) + J.CPLW(c, 5) / OILCEL.DPBUBR(n);
            J.WEQRH(w) =
                J.WEQRH(w) - (SOLN.PRESS(n) - OILCEL.PBUB(n)) * J.CPLW(c, 5) / OILCEL.DPBUBR(n);
        }
    }
}
