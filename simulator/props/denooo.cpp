// DENOOO, the density of oil holding a given solution gas-oil ratio at one pressure (above the
// last oil row the volume-factor terms follow their tails).
#include <cmath>

#include "simulator/state/pvt_tables.hpp"
#include "simulator/init/tlu_tail.hpp"
#include "simulator/init/tlutab.hpp"
#include "simulator/props/points.hpp"

void DENOOO(double& RHO, double& DRHODP, double& DRHODRS, double P, double RS) {
    const block::PVTOIL& T = PVTOIL;
    const double x = (RS - T.ORSMIN) / T.ORSRNG;
    const int k = tlu_segment(x);
    const TluPoint a = tlu_value(x, k, T.OFVASL, T.OFVAIN);
    const TluPoint f = tlu_value(x, k, T.OFVBSL, T.OFVBIN);
    const double ab = a.y;
    const double bb = f.y;
    const double e = std::exp(ab * P);
    const double b = 1.0 / (e * bb);
    const double dbp = -(b * b) * ab * bb * e;
    const double dbr = -(b * b) * e * (bb * P * a.dydx + f.dydx) / T.ORSRNG;
    const double m = STDDEN.RHOGS * RS + STDDEN.RHOOS;
    RHO = m * b;
    DRHODP = m * dbp;
    DRHODRS = m * dbr + b * STDDEN.RHOGS;
}
