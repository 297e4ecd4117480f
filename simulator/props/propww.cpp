// PROPWW, the water properties of every active cell at its pressure.
#include "simulator/init/blocks.hpp"
#include "simulator/init/pvt_blocks.hpp"
#include "simulator/init/tlutab.hpp"
#include "simulator/props/cell_blocks.hpp"
#include "simulator/props/props.hpp"
#include "simulator/run/blocks.hpp"

void PROPWW() {
    const int n = GRIDMP.NACT;
    if (GRIDMP.IWAT == 1) {
        for (int L = 1; L <= n; ++L) {
            const double x = (SOLN.PRESS(L) - PVTWAT.WPMIN) / PVTWAT.WPRNG;
            const int k = tlu_segment(x);
            const double mu = x * PVTWAT.WVISSL(k) + PVTWAT.WVISIN(k);
            WATCEL.RVISW(L) = 1.0 / mu;
            WATCEL.DRVWP(L) = -(WATCEL.RVISW(L) * WATCEL.RVISW(L)) * PVTWAT.WVISSL(k) / PVTWAT.WPRNG;
            const double b = x * PVTWAT.WFVFSL(k) + PVTWAT.WFVFIN(k);
            WATCEL.RBW(L) = 1.0 / b;
            WATCEL.DRBWP(L) = -(WATCEL.RBW(L) * WATCEL.RBW(L)) * PVTWAT.WFVFSL(k) / PVTWAT.WPRNG;
            WATCEL.RHOW(L) = STDDEN.RHOWS * WATCEL.RBW(L);
            WATCEL.DRHOWP(L) = STDDEN.RHOWS * WATCEL.DRBWP(L);
        }
    } else {
        for (int L = 1; L <= n; ++L) {
            WATCEL.RVISW(L) = 1.0;
            WATCEL.DRVWP(L) = 0.0;
            WATCEL.RBW(L) = 0.0;
            WATCEL.DRBWP(L) = 0.0;
            WATCEL.RHOW(L) = 0.0;
            WATCEL.DRHOWP(L) = 0.0;
        }
    }
}
