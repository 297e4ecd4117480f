// PROPOO, the oil properties of every active cell at its pressure and its own solution gas-oil
// ratio: viscosity and formation volume factor b(rs)*exp(a(rs)*p), density with the dissolved
// gas, bubble-point pressure. Above the last oil row a and b follow their tails
// (simulator/init/tlu_tail.hpp), so they never reach zero.
#include <cmath>

#include "simulator/state/grid_map.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/init/tlu_tail.hpp"
#include "simulator/init/tlutab.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/props/props.hpp"
#include "simulator/state/run_control.hpp"

namespace {

// 1/(b*exp(a*p)) with a and b read from their tables at x on segment k (slopes ASL, BSL;
// intercepts AIN, BIN; above the last row with their tails), and its derivatives by p and by rs
// (x = (rs - ORSMIN)/ORSRNG).
struct reciprocal_fit {
    double v, dp, dr;
};
template <class Seg>
reciprocal_fit reciprocal(double x, double p, int k, const Seg& ASL, const Seg& AIN, const Seg& BSL,
                          const Seg& BIN, double ORSRNG) {
    const TluPoint a = tlu_value(x, k, ASL, AIN);
    const TluPoint b = tlu_value(x, k, BSL, BIN);
    const double e = std::exp(a.y * p);
    const double v = 1.0 / (b.y * e);
    return {v, -a.y * v, -(v * v) * e * (b.y * p * a.dydx + b.dydx) / ORSRNG};
}

}  // namespace

void PROPOO() {
    const int n = GRIDMP.NACT;
    const block::PVTOIL& T = PVTOIL;
    if (GRIDMP.IOIL == 1) {
        for (int L = 1; L <= n; ++L) {
            const double p = SOLN.PRESS(L);
            const double rs = SOLN.RS(L);
            const double x = (rs - T.ORSMIN) / T.ORSRNG;
            const int k = tlu_segment(x);

            // 1. Viscosity.
            const reciprocal_fit mu =
                reciprocal(x, p, k, T.OMUASL, T.OMUAIN, T.OMUBSL, T.OMUBIN, T.ORSRNG);
            OILCEL.RVISO(L) = mu.v;
            OILCEL.DRVOP(L) = mu.dp;
            OILCEL.DRVOR(L) = mu.dr;

            // 2. Formation volume factor.
            const reciprocal_fit fv =
                reciprocal(x, p, k, T.OFVASL, T.OFVAIN, T.OFVBSL, T.OFVBIN, T.ORSRNG);
            const double rbo = fv.v;
            OILCEL.RBO(L) = rbo;
            OILCEL.DRBOP(L) = fv.dp;
            OILCEL.DRBOR(L) = fv.dr;

            // 3. Density: one stock-tank m3 of oil with its dissolved gas.
            const double m = STDDEN.RHOOS + STDDEN.RHOGS * rs;
            OILCEL.RHOO(L) = m * rbo;
            OILCEL.DRHOOP(L) = m * OILCEL.DRBOP(L);
            OILCEL.DRHOOR(L) = m * OILCEL.DRBOR(L) + STDDEN.RHOGS * rbo;

            // 4. Bubble point.
            OILCEL.PBUB(L) = x * T.OPBSL(k) + T.OPBIN(k);
            OILCEL.DPBUBR(L) = T.OPBSL(k) / T.ORSRNG;
        }
    } else {
        for (int L = 1; L <= n; ++L) {
            OILCEL.RVISO(L) = 1.0;
            for (auto* a : {&OILCEL.DRVOP, &OILCEL.DRVOR, &OILCEL.RBO, &OILCEL.DRBOP, &OILCEL.DRBOR,
                            &OILCEL.RHOO, &OILCEL.DRHOOP, &OILCEL.DRHOOR, &OILCEL.PBUB, &OILCEL.DPBUBR})
                (*a)(L) = 0.0;
        }
    }
}
