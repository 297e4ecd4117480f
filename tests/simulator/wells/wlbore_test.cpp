// WLBORE on straight-line PVT tables: degenerate streams, the converged head of water, oil and
// gas columns against the densities of the point evaluators, and the rate-ratio invariance.
#include <gtest/gtest.h>

#include <cmath>

#include "simulator/state/grid_map.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/props/points.hpp"
#include "simulator/wells/wlbore.hpp"

namespace {

constexpr double G = 9.806650161743164;

class Wlbore : public ::testing::Test {
protected:
    void SetUp() override {
        GRIDMP.IWAT = GRIDMP.IOIL = GRIDMP.IGAS = 1;
        STDDEN.RHOWS = 1000.0;
        STDDEN.RHOOS = 800.0;
        STDDEN.RHOGS = 0.9;
        // Over 0.1 to 50.1 MPa: Bw from 1.02 to 1.01; Bg from 0.05 to 0.002; Rs(p) from 0 to
        // 200; Bo = b(Rs) exp(a p) with b from 1.05 to 1.45 over Rs 0 to 200 and a = -1E-9.
        PVTWAT.WPMIN = PVTGAS.GPMIN = PVTOIL.OPMIN = 1.0e5;
        PVTWAT.WPRNG = PVTGAS.GPRNG = PVTOIL.OPRNG = 5.0e7;
        PVTOIL.ORSMIN = 0.0;
        PVTOIL.ORSRNG = 200.0;
        for (int k = 1; k <= MXTABL; ++k) {
            PVTWAT.WFVFSL(k) = -0.01, PVTWAT.WFVFIN(k) = 1.02;
            PVTGAS.GFVFSL(k) = -0.048, PVTGAS.GFVFIN(k) = 0.05;
            PVTOIL.ORSSL(k) = 200.0, PVTOIL.ORSIN(k) = 0.0;
            PVTOIL.OFVBSL(k) = 0.4, PVTOIL.OFVBIN(k) = 1.05;
            PVTOIL.OFVASL(k) = 0.0, PVTOIL.OFVAIN(k) = -1.0e-9;
        }
    }
};

// The residual of the column: P2 - P1 - (D2 - D1) G (rho(P1) + rho(P2)) / 2.
template <class Density>
double residual(double P1, double P2, double D1, double D2, Density rho) {
    return P2 - P1 - (D2 - D1) * G * (rho(P1) + rho(P2)) / 2.0;
}

TEST_F(Wlbore, DegenerateStreamsGiveNoHead) {
    double P2 = 0.0, DP = 1.0;
    // D1 = D2: P2 = P1 after one evaluation.
    WLBORE(2.0e7, P2, DP, 1500.0, 1500.0, G, 1.0, 2.0, 300.0);
    EXPECT_EQ(P2, 2.0e7);
    EXPECT_EQ(DP, 0.0);
    // All three rates 0: no mass, no head, whatever the depths.
    WLBORE(2.0e7, P2, DP, 1000.0, 2500.0, G, 0.0, 0.0, 0.0);
    EXPECT_EQ(P2, 2.0e7);
    EXPECT_EQ(DP, 0.0);
}

TEST_F(Wlbore, ColumnsConvergeOnTheirDensities) {
    auto water = [](double p) {
        double r = 0.0, d = 0.0;
        DENWWW(r, d, p);
        return r;
    };
    auto gas = [](double p) {
        double r = 0.0, d = 0.0;
        DENGGG(r, d, p);
        return r;
    };
    // Oil carrying R = 50 m3/m3, below the saturated Rs of every pressure of the column.
    auto oil50 = [](double p) {
        double r = 0.0, dp = 0.0, dr = 0.0;
        DENOOO(r, dp, dr, p, 50.0);
        return r;
    };
    struct Case {
        const char* name;
        double qw, qo, qg, d1, d2;
        double (*rho)(double);
    };
    const Case cases[] = {
        {"water down", 3.0, 0.0, 0.0, 1000.0, 2000.0, +water},
        {"water up", 3.0, 0.0, 0.0, 2000.0, 1000.0, +water},
        {"gas without oil", 0.0, 0.0, 40.0, 1000.0, 2000.0, +gas},
        {"undersaturated oil", 0.0, 2.0, 100.0, 1000.0, 2000.0, +oil50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double P1 = 2.0e7;
        double P2 = 0.0, DP = 0.0;
        WLBORE(P1, P2, DP, c.d1, c.d2, G, c.qw, c.qo, c.qg);
        EXPECT_EQ(DP, P2 - P1);
        EXPECT_EQ(DP > 0.0, c.d2 > c.d1);
        EXPECT_NEAR(residual(P1, P2, c.d1, c.d2, c.rho), 0.0, 1.0);
    }
}

TEST_F(Wlbore, OnlyRateRatiosMatter) {
    double P2 = 0.0, DP = 0.0, P2x = 0.0, DPx = 0.0;
    // Free gas at the top of the column (R above the saturated Rs), water as well.
    WLBORE(5.0e6, P2, DP, 500.0, 1800.0, G, 1.0, 2.0, 400.0);
    WLBORE(5.0e6, P2x, DPx, 500.0, 1800.0, G, 4.0, 8.0, 1600.0);
    EXPECT_EQ(P2x, P2);
    WLBORE(5.0e6, P2x, DPx, 500.0, 1800.0, G, 3.0, 6.0, 1200.0);
    EXPECT_NEAR(P2x, P2, 1e-6 * std::fabs(DP));
    EXPECT_GT(DP, 0.0);
}

}  // namespace
