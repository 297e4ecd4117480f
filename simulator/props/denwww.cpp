// DENWWW, the water density at one pressure.
#include "simulator/init/blocks.hpp"
#include "simulator/init/pvt_blocks.hpp"
#include "simulator/init/tlutab.hpp"
#include "simulator/props/points.hpp"

void DENWWW(double& RHO, double& DRHODP, double P) {
    if (GRIDMP.IWAT == 0) {
        RHO = 0.0;
        DRHODP = 0.0;
        return;
    }
    const double x = (P - PVTWAT.WPMIN) / PVTWAT.WPRNG;
    const int k = tlu_segment(x);
    const double b = 1.0 / (x * PVTWAT.WFVFSL(k) + PVTWAT.WFVFIN(k));
    const double db = -(b * b) * PVTWAT.WFVFSL(k) / PVTWAT.WPRNG;
    RHO = b * STDDEN.RHOWS;
    DRHODP = db * STDDEN.RHOWS;
}
