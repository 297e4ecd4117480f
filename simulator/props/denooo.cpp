// DENOOO, the density of oil holding a given solution gas-oil ratio at one pressure.
#include <cmath>

#include "simulator/state/pvt_tables.hpp"
#include "simulator/init/tlutab.hpp"
#include "simulator/props/points.hpp"

void DENOOO(double& RHO, double& DRHODP, double& DRHODRS, double P, double RS) {
    const block::PVTOIL& T = PVTOIL;
    const double x = (RS - T.ORSMIN) / T.ORSRNG;
    const int k = tlu_segment(x);
    const double ab = x * T.OFVASL(k) + T.OFVAIN(k);
    const double bb = x * T.OFVBSL(k) + T.OFVBIN(k);
    const double e = std::exp(ab * P);
    const double b = 1.0 / (e * bb);
    const double dbp = -(b * b) * ab * bb * e;
    const double dbr = -(b * b) * e * (bb * P * T.OFVASL(k) + T.OFVBSL(k)) / T.ORSRNG;
    const double m = STDDEN.RHOGS * RS + STDDEN.RHOOS;
    RHO = m * b;
    DRHODP = m * dbp;
    DRHODRS = m * dbr + b * STDDEN.RHOGS;
}
