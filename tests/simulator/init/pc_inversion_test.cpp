// The capillary-pressure inversions of the equilibration on piecewise-linear curves: the answer
// where plain false position settles, on curves where it stalls far from the answer (steep at
// one end, flat or negative near the answer), at the ends of the range, and the report of a
// curve that is not monotone.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "simulator/init/pc_inversion.hpp"

namespace {

// A piecewise-linear curve through its points (increasing s); the end pieces run on.
struct curve {
    std::vector<double> s, pc;
    double operator()(double x) const {
        std::size_t k = 0;
        while (k + 2 < s.size() && x > s[k + 1]) ++k;
        return pc[k] + (pc[k + 1] - pc[k]) * (x - s[k]) / (s[k + 1] - s[k]);
    }
    // The saturation at which the curve takes `target`, searched piece by piece.
    double root(double target) const {
        for (std::size_t k = 0; k + 1 < s.size(); ++k) {
            const double lo = std::min(pc[k], pc[k + 1]), hi = std::max(pc[k], pc[k + 1]);
            if (target >= lo && target <= hi && pc[k] != pc[k + 1])
                return s[k] + (s[k + 1] - s[k]) * (target - pc[k]) / (pc[k + 1] - pc[k]);
        }
        ADD_FAILURE() << "no root for " << target;
        return -1.0;
    }
};

constexpr double TOL = 2.0E-7;

struct water_case {
    const char* name;
    curve pcow;  // from Swc (its first point) to 1
    double target;
};

TEST(PcInversion, WaterSaturationReachesTheRoot) {
    const curve straight{{0.2, 1.0}, {1.0E5, 0.0}};
    // Large at connate water, negative further on: false position keeps Swc as its low end and
    // crawls down from the high side.
    const curve steep_negative{{0.2, 0.3, 0.4, 0.5, 1.0}, {5.0E6, 2.0E5, 2.0E4, 0.0, -2.0E5}};
    const curve steep_convex{{0.2, 0.3, 0.35, 0.4, 0.5, 0.7, 1.0},
                             {1.0E6, 1.0E5, 3.0E4, 1.0E4, 0.0, -2.0E4, -1.0E5}};
    const std::vector<water_case> cases{
        {"straight", straight, 2.5E4},
        {"straight, target 0", straight, 0.0},
        {"steep then negative", steep_negative, 3.9226600646972656E4},
        {"steep then negative, near zero", steep_negative, 5.0E2},
        {"steep convex", steep_convex, 2.0E4},
        {"steep convex, on the steep piece", steep_convex, 5.0E4},
        {"steep convex, small target", steep_convex, 5.0E3},
    };
    for (const water_case& c : cases) {
        const double swc = c.pcow.s.front(), pcwmax = c.pcow.pc.front();
        const pc_inversion r = invert_water(c.pcow, c.target, swc, pcwmax);
        EXPECT_TRUE(r.converged) << c.name;
        EXPECT_NEAR(r.s, c.pcow.root(c.target), TOL) << c.name;
    }
}

TEST(PcInversion, WaterAboveTheTargetUpToSwOneEndsAtOne) {
    // An entry pressure: the curve stays above the target all the way to Sw = 1, where the
    // passes head for.
    const curve entry{{0.2, 1.0}, {1.0E6, 5.0E4}};
    const pc_inversion r = invert_water(entry, 4.99E4, 0.2, 1.0E6);
    EXPECT_TRUE(r.converged);
    EXPECT_NEAR(r.s, 1.0, TOL);
}

TEST(PcInversion, GasSaturationReachesTheRoot) {
    // Flat near Sg = 0 and steep at Sgmax: the high end stays at Sgmax and false position
    // crawls up from below.
    const curve steep_at_max{{0.0, 0.5, 0.7, 0.8}, {0.0, 1.0E4, 5.0E4, 5.0E6}};
    const curve straight{{0.0, 0.8}, {0.0, 8.0E4}};
    for (const double target : {2.0E4, 4.0E4, 5.0E3, 6.0E4}) {
        for (const curve* c : {&steep_at_max, &straight}) {
            const pc_inversion r = invert_gas(*c, target, 0.8, c->pc.back());
            EXPECT_TRUE(r.converged) << target;
            EXPECT_NEAR(r.s, c->root(target), TOL) << target;
        }
    }
}

TEST(PcInversion, GasWithAnEntryPressureAtZeroEndsAtZero) {
    const curve entry{{0.0, 0.8}, {1.0E4, 5.0E6}};
    const pc_inversion r = invert_gas(entry, 9999.0, 0.8, 5.0E6);
    EXPECT_TRUE(r.converged);
    EXPECT_NEAR(r.s, 0.0, TOL);
}

TEST(PcInversion, CurveThatIsNotMonotoneIsReported) {
    // The stalling curve below Sw 0.5, with a plateau above Pc(Swc) from 0.31 to 0.44: the
    // passes stall near 0.5 as before, and the first halving lands on the plateau.
    const curve humped{{0.2, 0.3, 0.31, 0.44, 0.45, 0.5, 1.0},
                       {5.0E6, 2.0E5, 1.0E7, 1.0E7, 1.0E4, 0.0, -2.0E5}};
    const pc_inversion r = invert_water(humped, 3.9E4, 0.2, 5.0E6);
    EXPECT_FALSE(r.converged);
    EXPECT_GT(r.s, 0.5);  // the last value of the passes
    EXPECT_LT(r.s, 0.6);
}

}  // namespace
