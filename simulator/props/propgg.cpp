// PROPGG, the gas properties of every active cell at its pressure.
#include "simulator/init/blocks.hpp"
#include "simulator/init/pvt_blocks.hpp"
#include "simulator/init/tlutab.hpp"
#include "simulator/props/cell_blocks.hpp"
#include "simulator/props/props.hpp"
#include "simulator/run/blocks.hpp"

void PROPGG() {
    const int n = GRIDMP.NACT;
    if (GRIDMP.IGAS == 1) {
        for (int L = 1; L <= n; ++L) {
            const double x = (SOLN.PRESS(L) - PVTGAS.GPMIN) / PVTGAS.GPRNG;
            const int k = tlu_segment(x);
            const double mu = x * PVTGAS.GVISSL(k) + PVTGAS.GVISIN(k);
            GASCEL.RVISG(L) = 1.0 / mu;
            GASCEL.DRVGP(L) = -(GASCEL.RVISG(L) * GASCEL.RVISG(L)) * PVTGAS.GVISSL(k) / PVTGAS.GPRNG;
            const double b = x * PVTGAS.GFVFSL(k) + PVTGAS.GFVFIN(k);
            GASCEL.RBG(L) = 1.0 / b;
            GASCEL.DRBGP(L) = -(GASCEL.RBG(L) * GASCEL.RBG(L)) * PVTGAS.GFVFSL(k) / PVTGAS.GPRNG;
            GASCEL.RHOG(L) = STDDEN.RHOGS * GASCEL.RBG(L);
            GASCEL.DRHOGP(L) = STDDEN.RHOGS * GASCEL.DRBGP(L);
        }
    } else {
        for (int L = 1; L <= n; ++L) {
            GASCEL.RVISG(L) = 1.0;
            GASCEL.DRVGP(L) = 0.0;
            GASCEL.RBG(L) = 0.0;
            GASCEL.DRBGP(L) = 0.0;
            GASCEL.RHOG(L) = 0.0;
            GASCEL.DRHOGP(L) = 0.0;
        }
    }
}
