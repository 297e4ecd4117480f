// DENWWW, the water density at one pressure.
#include "simulator/init/blocks.hpp"
#include "simulator/init/pvt_blocks.hpp"
#include "simulator/props/fvf_density.hpp"
#include "simulator/props/points.hpp"

void DENWWW(double& RHO, double& DRHODP, double P) {
    if (GRIDMP.IWAT == 0) {
        RHO = 0.0;
        DRHODP = 0.0;
        return;
    }
    fvf_density(RHO, DRHODP, P, PVTWAT.WPMIN, PVTWAT.WPRNG, PVTWAT.WFVFSL, PVTWAT.WFVFIN, STDDEN.RHOWS);
}
