// SATPRE, the bubble-point pressure of oil holding a given solution gas-oil ratio.
#include "simulator/props/satpre.hpp"

#include "simulator/state/pvt_tables.hpp"
#include "simulator/init/tlutab.hpp"

void SATPRE(double& PB, double RS) {
    const double x = (RS - PVTOIL.ORSMIN) / PVTOIL.ORSRNG;
    const int k = tlu_segment(x);
    PB = x * PVTOIL.OPBSL(k) + PVTOIL.OPBIN(k);
}
