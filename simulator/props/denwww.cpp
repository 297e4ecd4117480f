// DENWWW, the water density at one pressure.
#include "simulator/state/grid_map.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/props/fvf_density.hpp"
#include "simulator/props/points.hpp"

// Returns early without water (IWAT 0), so the water tables are not read. Otherwise RHO = RHOWS/B
// and DRHODP = -RHOWS·B'/(B²·WPRNG).
void DENWWW(double& RHO, double& DRHODP, double P) {
    if (GRIDMP.IWAT == 0) {
        RHO = 0.0;
        DRHODP = 0.0;
        return;
    }
    fvf_density(RHO, DRHODP, P, PVTWAT.WPMIN, PVTWAT.WPRNG, PVTWAT.WFVFSL, PVTWAT.WFVFIN, STDDEN.RHOWS);
}
