// ACCUMX: the accumulation terms of one active cell at the current iterate (new minus the
// start-of-step value of ACCOLD) into its residuals and its own block (-dR/dx).
#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/run/jacobian.hpp"

void ACCUMX(int m, jac_block self, jac_rhs RJAC) {
    const double DT = TSTEPS.DT;
    const double V = ROCK.VBULK(m) * ROCK.PORP(m) / DT;
    const double dV = ROCK.VBULK(m) * ROCK.DPORDP(m) / DT;
    const double SW = SOLN.WSAT(m), SO = SOLN.OSAT(m), SG = SOLN.GSAT(m), RS = SOLN.RS(m);

    if (GRIDMP.IWAT == 1) {
        const double RBW = WATCEL.RBW(m);
        const double A_w = V * SW * RBW;
        RJAC(1) += A_w - ACCOLD.AOLDW(m);
        self(1, 1) -= (V * WATCEL.DRBWP(m) + dV * RBW) * SW;
        self(1, 2) -= V * RBW;
    }
    if (GRIDMP.IOIL == 1) {
        const double RBO = OILCEL.RBO(m);
        const double A_o = V * SO * RBO;
        RJAC(2) += A_o - ACCOLD.AOLDO(m);
        self(2, 1) -= (V * OILCEL.DRBOP(m) + dV * RBO) * SO;
        self(2, 3) -= V * RBO;
        self(2, 5) -= V * SO * OILCEL.DRBOR(m);
    }
    if (GRIDMP.IGAS == 1) {
        const double RBG = GASCEL.RBG(m), RBO = OILCEL.RBO(m);
        const double A_g = V * (SG * RBG + RS * SO * RBO);
        RJAC(3) += A_g - ACCOLD.AOLDG(m);
        self(3, 1) -= dV * (SG * RBG + RS * SO * RBO) +
                      V * (SG * GASCEL.DRBGP(m) + RS * SO * OILCEL.DRBOP(m));
        self(3, 3) -= V * RS * RBO;
        self(3, 4) -= V * RBG;
        // An undersaturated cell without oil keeps an RS coefficient in the gas row.
        double So = SO;
        if (GRIDMP.ICSTAT(m) == 2 && SO == 0.0) So = 9.999999747378752e-05;  // 1.0E-4 single
        self(3, 5) -= V * So * (RBO + RS * OILCEL.DRBOR(m));
    }
}
