// The density of water or gas at one pressure from its formation volume factor table: the
// shared body of DENWWW and DENGGG.
#pragma once

#include "runtime/array.hpp"
#include "simulator/init/tlu_tail.hpp"
#include "simulator/init/tlutab.hpp"

// RHO = RHOS / B(P) and d RHO/dP, B read from the linear pieces SL, IN at x = (P - PMIN) / PRNG
// (above the last row with its tail).
template <int N>
void fvf_density(double& RHO, double& DRHODP, double P, double PMIN, double PRNG,
                 const rt::Array1<double, N>& SL, const rt::Array1<double, N>& IN, double RHOS) {
    const double x = (P - PMIN) / PRNG;
    const int k = tlu_segment(x);
    const TluPoint f = tlu_value(x, k, SL, IN);
    const double b = 1.0 / f.y;
    const double db = -(b * b) * f.dydx / PRNG;
    RHO = b * RHOS;
    DRHODP = db * RHOS;
}
