// PROPOO, the oil properties of every active cell at its pressure and its own solution gas-oil
// ratio: viscosity and formation volume factor b(rs)*exp(a(rs)*p), density with the dissolved
// gas, bubble-point pressure.
#include <cmath>

#include "simulator/init/blocks.hpp"
#include "simulator/init/pvt_blocks.hpp"
#include "simulator/init/tlutab.hpp"
#include "simulator/props/cell_blocks.hpp"
#include "simulator/props/props.hpp"
#include "simulator/run/blocks.hpp"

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
            const double amu = x * T.OMUASL(k) + T.OMUAIN(k);
            const double bmu = x * T.OMUBSL(k) + T.OMUBIN(k);
            const double emu = std::exp(amu * p);
            const double rviso = 1.0 / (bmu * emu);
            OILCEL.RVISO(L) = rviso;
            OILCEL.DRVOP(L) = -amu * rviso;
            OILCEL.DRVOR(L) = -(rviso * rviso) * emu * (bmu * p * T.OMUASL(k) + T.OMUBSL(k)) / T.ORSRNG;

            // 2. Formation volume factor.
            const double ab = x * T.OFVASL(k) + T.OFVAIN(k);
            const double bb = x * T.OFVBSL(k) + T.OFVBIN(k);
            const double eb = std::exp(ab * p);
            const double rbo = 1.0 / (bb * eb);
            OILCEL.RBO(L) = rbo;
            OILCEL.DRBOP(L) = -ab * rbo;
            OILCEL.DRBOR(L) = -(rbo * rbo) * eb * (bb * p * T.OFVASL(k) + T.OFVBSL(k)) / T.ORSRNG;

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
