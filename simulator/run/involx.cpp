// INVOLX: the start-of-step accumulations of every active cell, for the current DT.
#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/run/jacobian.hpp"

// Computes, for each active cell and each phase the run has, pore volume times saturation times
// the phase's RB factor, divided by DT, at the current solution. The gas term adds the dissolved
// gas RS·SO·RBO. ACCUMX subtracts these values, and CCONST calls this at ITER 0.
void INVOLX() {
    const double DT = TSTEPS.DT;
    for (int m = 1; m <= GRIDMP.NACT; ++m) {
        const double VBULK = ROCK.VBULK(m), PORP = ROCK.PORP(m);
        if (GRIDMP.IWAT == 1) ACCOLD.AOLDW(m) = VBULK * PORP * SOLN.WSAT(m) * WATCEL.RBW(m) / DT;
        if (GRIDMP.IOIL == 1) ACCOLD.AOLDO(m) = VBULK * PORP * SOLN.OSAT(m) * OILCEL.RBO(m) / DT;
        if (GRIDMP.IGAS == 1)
            ACCOLD.AOLDG(m) = VBULK * PORP *
                              (SOLN.GSAT(m) * GASCEL.RBG(m) +
                               SOLN.OSAT(m) * OILCEL.RBO(m) * SOLN.RS(m)) /
                              DT;
    }
}
