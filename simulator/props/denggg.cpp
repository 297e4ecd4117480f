// DENGGG, the gas density at one pressure.
#include "simulator/state/grid_map.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/props/fvf_density.hpp"
#include "simulator/props/points.hpp"

// Returns early without gas (IGAS 0), so the gas tables are not read. Otherwise RHO = RHOGS/B and
// DRHODP = -RHOGS·B'/(B²·GPRNG).
void DENGGG(double& RHO, double& DRHODP, double P) {
    if (GRIDMP.IGAS == 0) {
        RHO = 0.0;
        DRHODP = 0.0;
        return;
    }
    fvf_density(RHO, DRHODP, P, PVTGAS.GPMIN, PVTGAS.GPRNG, PVTGAS.GFVFSL, PVTGAS.GFVFIN, STDDEN.RHOGS);
}
