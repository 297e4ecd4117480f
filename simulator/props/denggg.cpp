// DENGGG, the gas density at one pressure.
#include "simulator/init/blocks.hpp"
#include "simulator/init/pvt_blocks.hpp"
#include "simulator/init/tlutab.hpp"
#include "simulator/props/points.hpp"

void DENGGG(double& RHO, double& DRHODP, double P) {
    if (GRIDMP.IGAS == 0) {
        RHO = 0.0;
        DRHODP = 0.0;
        return;
    }
    const double x = (P - PVTGAS.GPMIN) / PVTGAS.GPRNG;
    const int k = tlu_segment(x);
    const double b = 1.0 / (x * PVTGAS.GFVFSL(k) + PVTGAS.GFVFIN(k));
    const double db = -(b * b) * PVTGAS.GFVFSL(k) / PVTGAS.GPRNG;
    RHO = b * STDDEN.RHOGS;
    DRHODP = db * STDDEN.RHOGS;
}
