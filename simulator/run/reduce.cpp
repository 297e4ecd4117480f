// REDUCE: row 1 of the assembled cell's blocks becomes the total of the three balances, then
// each block's columns are folded onto the primary variables of its column cell (the neighbour's
// own state and SATRES for a neighbour block).
#include "simulator/state/grid_map.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/run/jacobian.hpp"
#include "simulator/run/neighbours.hpp"
#include "simulator/state/wells.hpp"
#include "simulator/state/well_state.hpp"

void REDUCE(int I, int J, int K, int n) {
    const int m = GRIDMP.IACT(n);
    const int IPHASE = GRIDMP.IPHASE;
    jac_rhs RJAC(JACBLK.RJAC.data(), 3);
    auto blk = [](int k) { return jac_block(&JACBLK.AJAC(1, 1, k), 3, 5); };

    // Total row.
    for (int k = 1; k <= 7; ++k)
        for (int v = 1; v <= 5; ++v)
            JACBLK.AJAC(1, v, k) += JACBLK.AJAC(2, v, k) + JACBLK.AJAC(3, v, k);
    if (WELIDX.LSTHED(m) > 0)
        for (int e = WELIDX.LSTHED(m); WELIDX.LSTCMP(e) > 0; ++e) {
            const int c = WELIDX.LSTCMP(e);
            JACBLK.CPLC(c, 1) += JACBLK.CPLC(c, 2) + JACBLK.CPLC(c, 3);
        }
    JACBLK.RJAC(1) += JACBLK.RJAC(2) + JACBLK.RJAC(3);

    const auto cells = block_cells(I, J, K, n);

    // Saturation sum.
    for (int k = 1; k <= 7; ++k) {
        if (cells[k] == 0) continue;
        const int c = GRIDMP.IACT(cells[k]);
        if (IPHASE == 4)
            ELIMSO(blk(k), RJAC, SOLN.SATRES(c));
        else
            ELIMSW(blk(k), RJAC, SOLN.SATRES(c));
    }

    // Bubble point of saturated column cells. A flat bubble-point curve (DPBUBR 0) leaves the
    // RS column alone; EXPAND then gives that cell no RS change.
    if (IPHASE != 1 && IPHASE != 4) return;
    for (int k = 1; k <= 7; ++k) {
        if (cells[k] == 0) continue;
        const int c = GRIDMP.IACT(cells[k]);
        const int s = GRIDMP.ICSTAT(c);
        if ((s == 1 || s == 5) && OILCEL.DPBUBR(c) != 0.0)
            ELIMRS(blk(k), RJAC, SOLN.PRESS(c), OILCEL.PBUB(c), OILCEL.DPBUBR(c));
    }
}
