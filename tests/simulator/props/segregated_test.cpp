// The in-cell contacts (PROPSG) and the pseudo capillary pressures (PROPSP) of the mixed and
// segregated distributions on cells set up directly: the worked cell of three-phase contacts,
// the zone profiles that hold the cell's water and gas back in every branch, the derivatives
// against central differences, the clamped and meeting contacts, and the pseudo pressures of a
// centre in each zone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/init/sattab.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/props/props.hpp"
#include "simulator/state/run_control.hpp"
#include "tests/simulator/props/pvt_fixture.hpp"

namespace {

// The middle of the look-up segment that holds v, in a table of X0, XR.
double mid_segment_of(double v, double X0, double XR) {
    const int k = tlu_segment((v - X0) / XR);
    return X0 + XR * (k - 0.5) / MXTABL;
}

// The fourteen work slices of PROPER's contact plan.
struct Slices {
    std::vector<double> w = std::vector<double>(PROPER_CONTACT_WORDS);
    static constexpr long START[14] = {0,      50000,  100000, 150000, 200000,  400000,  600000,
                                       800000, 850000, 900000, 950000, 1000000, 1050000, 1150000};
    double* s(int i) { return w.data() + START[i - 1]; }

    void propsg() {
        PROPSG(s(1), s(2), s(3), s(4), s(5), s(6), s(7), s(8), s(9), s(10), s(11), s(12), s(13), s(14));
    }
    void propsp() { PROPSP(s(1), s(2), s(3), s(4)); }

    double& DZWDSW(int L) { return s(1)[L - 1]; }
    double& DZWDSG(int L) { return s(2)[L - 1]; }
    double& DZGDSW(int L) { return s(3)[L - 1]; }
    double& DZGDSG(int L) { return s(4)[L - 1]; }
    double WZ(int k, int L) { return s(5)[k - 1 + 4 * (L - 1)]; }
    double OZ(int k, int L) { return s(6)[k - 1 + 4 * (L - 1)]; }
    double GZ(int k, int L) { return s(7)[k - 1 + 4 * (L - 1)]; }
    double WOCMXI(int L) { return s(8)[L - 1]; }
    double WOCMNI(int L) { return s(9)[L - 1]; }
    double GOCMXI(int L) { return s(10)[L - 1]; }
    double GOCMNI(int L) { return s(11)[L - 1]; }
    int IWZTYP(int L) { return reinterpret_cast<std::int32_t*>(s(12))[L - 1]; }
    int IOZTYP(int k, int L) { return reinterpret_cast<std::int32_t*>(s(13))[k - 1 + 2 * (L - 1)]; }
    int IGZTYP(int L) { return reinterpret_cast<std::int32_t*>(s(14))[L - 1]; }
};

// One active cell, region 1, 10 m thick from 1000 m, with the end points of the worked cell.
struct Contacts : ::testing::Test {
    Slices sl;
    void SetUp() override {
        GRIDMP.NX = GRIDMP.NY = GRIDMP.NZ = 1;
        GRIDMP.NACT = 1;
        GRIDMP.IACT(1) = 1;
        GRIDMP.IKRREG(1) = 1;
        phases(1, 1, 1);
        DEPTHS.DEPTH(1) = 1005.0;
        DEPTHS.GROSS(1) = 10.0;
        SATTAB.SWL(1) = 0.1;
        SATTAB.SWC(1) = 0.2;
        SATTAB.SGCR(1) = 0.05;
        SATTAB.SORW(1) = 0.25;
        SATTAB.SORG(1) = 0.15;
    }
    static void phases(int w, int o, int g) {
        GRIDMP.IWAT = w;
        GRIDMP.IOIL = o;
        GRIDMP.IGAS = g;
    }
    static void state(double sw, double sg) {
        SOLN.WSAT(1) = sw;
        SOLN.GSAT(1) = sg;
        SOLN.OSAT(1) = GRIDMP.IOIL == 1 ? 1.0 - sw - sg : 0.0;
    }
    static void history(double wmin, double wmax, double gmin, double gmax) {
        WATCEL.WOCMIN(1) = wmin;
        WATCEL.WOCMAX(1) = wmax;
        GASCEL.GOCMIN(1) = gmin;
        GASCEL.GOCMAX(1) = gmax;
    }
};

TEST_F(Contacts, WorkedThreePhaseCell) {
    history(1006.0, 1009.0, 1001.0, 1003.0);
    state(0.4, 0.18);
    sl.propsg();
    EXPECT_NEAR(WATCEL.WOCDEPTH(1), 1006.6923, 5e-5);
    EXPECT_DOUBLE_EQ(GASCEL.GOCDEPTH(1), 1002.5);
    EXPECT_NEAR(sl.DZWDSW(1), -15.3846, 5e-5);
    EXPECT_NEAR(sl.DZGDSG(1), 16.6667, 5e-5);
    EXPECT_EQ(sl.DZWDSG(1), 0.0);
    EXPECT_EQ(sl.DZGDSW(1), 0.0);
    const double WZ[4] = {0.1, 0.230769, 0, 0}, OZ[4] = {0.3, 0.069231, 0.05, 0}, GZ[4] = {0.1, 0, 0.15, 0};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_NEAR(sl.WZ(k, 1), WZ[k - 1], 5e-7) << k;
        EXPECT_NEAR(sl.OZ(k, 1), OZ[k - 1], 5e-7) << k;
        EXPECT_NEAR(sl.GZ(k, 1), GZ[k - 1], 5e-7) << k;
    }
    EXPECT_EQ(sl.IWZTYP(1), 2);
    EXPECT_EQ(sl.IOZTYP(1, 1), 2);
    EXPECT_EQ(sl.IOZTYP(2, 1), 3);
    EXPECT_EQ(sl.IGZTYP(1), 3);
    EXPECT_EQ(sl.WOCMXI(1), 1009.0);
    EXPECT_EQ(sl.WOCMNI(1), 1006.0);
    EXPECT_EQ(sl.GOCMXI(1), 1003.0);
    EXPECT_EQ(sl.GOCMNI(1), 1001.0);

    // More gas: the first balance puts the GOC below its deepest level, the second places it.
    state(0.4, 0.25);
    sl.propsg();
    EXPECT_NEAR(GASCEL.GOCDEPTH(1), 1003.6154, 5e-5);
    EXPECT_NEAR(sl.DZGDSG(1), 15.3846, 5e-5);
    EXPECT_EQ(sl.GOCMXI(1), GASCEL.GOCDEPTH(1));
    EXPECT_EQ(sl.IOZTYP(2, 1), 1);
    // The accepted history is read, never written.
    EXPECT_EQ(GASCEL.GOCMAX(1), 1003.0);
    EXPECT_EQ(WATCEL.WOCMIN(1), 1006.0);
}

// Every branch on states whose contacts stay inside their ranges: the zone profile, weighted by
// the zone fractions, holds the cell's Sw and Sg again, and the contacts move with Sw and Sg as
// the derivatives say. The zone types show which balance placed each contact.
TEST_F(Contacts, ProfilesHoldTheSaturationsAndDerivativesMatchDifferences) {
    struct Case {
        const char* name;
        int ioil;
        double sw, sg, wmin, wmax, gmin, gmax;
        int iwz, ioz1, ioz2, igz;
        bool vary_sw, vary_sg, water_gas;
    };
    const Case cases[] = {
        {"W1 G1", 1, 0.40, 0.18, 1006, 1009, 1001, 1003, 2, 2, 3, 3, true, true, false},
        {"W2 G2", 1, 0.22, 0.25, 1006, 1009, 1001, 1003, 1, 2, 1, 3, true, true, false},
        {"W3 G3", 1, 0.50, 0.05, 1006, 1009, 1001, 1003, 2, 1, 3, 1, true, true, false},
        {"W1 G1 over overlapping history", 1, 0.40, 0.18, 1004, 1009, 1001, 1005, 2, 2, 3, 3, true, true, false},
        {"W5", 1, 0.60, 0.12, 1004, 1009, 1001, 1005, 3, 3, 3, 3, true, true, false},
        {"W4", 1, 0.52, 0.12, 1004, 1009, 1001, 1005, 3, 4, 3, 3, true, true, false},
        {"G4", 1, 0.30, 0.33, 1004, 1009, 1001, 1005, 2, 2, 4, 4, true, true, false},
        {"G5", 1, 0.30, 0.45, 1004, 1009, 1001, 1006, 2, 2, 2, 4, true, true, false},
        {"W10", 1, 0.35, 0.00, 1006, 1009, 1000, 1000, 2, 2, 0, 0, true, false, false},
        {"W11", 1, 0.22, 0.00, 1006, 1009, 1000, 1000, 1, 2, 0, 0, true, false, false},
        {"W12", 1, 0.60, 0.00, 1006, 1009, 1000, 1000, 2, 1, 0, 0, true, false, false},
        {"G10", 1, 0.20, 0.18, 1010, 1010, 1001, 1003, 0, 1, 3, 3, false, true, false},
        {"G11", 1, 0.20, 0.30, 1010, 1010, 1001, 1003, 0, 1, 1, 3, false, true, false},
        {"G12", 1, 0.20, 0.05, 1010, 1010, 1001, 1003, 0, 1, 3, 1, false, true, false},
        {"W15", 0, 0.50, 0.50, 1004, 1004, 1004, 1007, 4, 0, 0, 2, true, true, true},
        {"W16", 0, 0.30, 0.70, 1004, 1004, 1004, 1005, 1, 0, 0, 2, true, true, true},
        {"W17", 0, 0.75, 0.25, 1005, 1005, 1005, 1005, 4, 0, 0, 1, true, true, true},
    };
    const double SWL = 0.1, SWC = 0.2, SGCR = 0.05, SORW = 0.25, SORG = 0.15;
    // Sw and Sg of the zone types of the water zone, the oil column and the gas zone.
    const double wz_sw[4] = {1.0, 1.0 - SORW, 1.0 - SORW - SGCR, 1.0 - SGCR}, wz_sg[4] = {0, 0, SGCR, SGCR};
    const double oz_sw[4] = {SWC, SWL, SWC, SWL}, oz_sg[4] = {0, 0, SGCR, SGCR};
    const double gz_sw[4] = {SWC, SWL, SWC, SWL}, gz_sg[4] = {1 - SWC, 1 - SWL, 1 - SWC - SORG, 1 - SWL - SORG};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        phases(1, c.ioil, 1);
        history(c.wmin, c.wmax, c.gmin, c.gmax);
        state(c.sw, c.sg);
        sl.propsg();
        EXPECT_EQ(sl.IWZTYP(1), c.iwz);
        EXPECT_EQ(sl.IOZTYP(1, 1), c.ioz1);
        EXPECT_EQ(sl.IOZTYP(2, 1), c.ioz2);
        EXPECT_EQ(sl.IGZTYP(1), c.igz);
        EXPECT_LE(GASCEL.GOCDEPTH(1), WATCEL.WOCDEPTH(1));

        double sw = 0.0, sg = 0.0, total = 0.0;
        for (int k = 1; k <= 4; ++k) {
            sw += sl.WZ(k, 1) * wz_sw[k - 1] + sl.OZ(k, 1) * oz_sw[k - 1] + sl.GZ(k, 1) * gz_sw[k - 1];
            sg += sl.WZ(k, 1) * wz_sg[k - 1] + sl.OZ(k, 1) * oz_sg[k - 1] + sl.GZ(k, 1) * gz_sg[k - 1];
            total += sl.WZ(k, 1) + sl.OZ(k, 1) + sl.GZ(k, 1);
        }
        EXPECT_NEAR(sw, c.sw, 1e-12);
        EXPECT_NEAR(sg, c.sg, 1e-12);
        EXPECT_NEAR(total, 1.0, 1e-12);

        // Central differences; So takes up the change, in a water-gas cell (no oil) the other
        // saturation.
        const double h = 1e-6;
        const double other = c.water_gas ? -h : 0.0;
        const double dzwdsw = sl.DZWDSW(1), dzwdsg = sl.DZWDSG(1), dzgdsw = sl.DZGDSW(1), dzgdsg = sl.DZGDSG(1);
        auto contacts_at = [&](double sw1, double sg1) {
            state(sw1, sg1);
            sl.propsg();
            return std::pair{WATCEL.WOCDEPTH(1), GASCEL.GOCDEPTH(1)};
        };
        if (c.vary_sw) {
            const auto up = contacts_at(c.sw + h, c.sg + other), down = contacts_at(c.sw - h, c.sg - other);
            EXPECT_NEAR((up.first - down.first) / (2 * h), dzwdsw, 1e-5);
            EXPECT_NEAR((up.second - down.second) / (2 * h), dzgdsw, 1e-5);
        }
        if (c.vary_sg) {
            const auto up = contacts_at(c.sw + other, c.sg + h), down = contacts_at(c.sw - other, c.sg - h);
            EXPECT_NEAR((up.first - down.first) / (2 * h), dzwdsg, 1e-5);
            EXPECT_NEAR((up.second - down.second) / (2 * h), dzgdsg, 1e-5);
        }
    }
}

// Contacts that leave the cell or meet, and the branch a cell takes at the edges of its state.
TEST_F(Contacts, ClampedMeetingAndEdgeStates) {
    struct Case {
        const char* name;
        int ioil;
        double sw, sg, wmin, wmax, gmin, gmax;
        double woc, goc;
        int iwz, ioz1, ioz2, igz;
    };
    const Case cases[] = {
        // Sw exactly SWC with gas is a gas-oil cell: no water zone.
        {"Sw at SWC", 1, 0.2, 0.18, 1006, 1009, 1001, 1003, 1010, 1002.5, 0, 1, 3, 3},
        // A three-phase model cell without gas: the GOC stands at the top.
        {"no gas", 1, 0.35, 0.0, 1006, 1009, 1001, 1003, 1000 + 7.4615384615384617, 1000, 2, 2, 0, 0},
        // Water everywhere below the top: clamped there.
        {"W14", 1, 0.78, 0.0, 1006, 1009, 1000, 1000, 1000, 1000, 2, 0, 0, 0},
        {"W13", 1, 0.2, 0.0, 1010, 1010, 1000, 1000, 1010, 1000, 0, 2, 0, 0},
        {"G13", 1, 0.2, 0.0001, 1010, 1010, 1004, 1004, 1010, 1000, 0, 1, 3, 0},
        // An oil model cell with gas and mobile water but no oil: one contact.
        {"no oil", 1, 0.6, 0.4, 1006, 1006, 1006, 1006, 1004.9333333333333, 1004.9333333333333, 4, 0, 0, 1},
        // Contacts that cross inside the cell meet at their mean; at the top both sit there.
        {"case 9", 1, 0.3, 0.69, 1006, 1009, 1000, 1000, 1009.1153846153846, 1009.1153846153846, 1, 0, 0, 4},
        {"case 9 below the bottom", 1, 0.21, 0.785, 1009, 1009, 1003, 1003, 1010.4222222222222, 1010.4222222222222, 1, 0, 0, 4},
        {"case 7", 1, 0.95, 0.01, 1006, 1009, 1001, 1003, 1000, 1000, 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        phases(1, c.ioil, 1);
        history(c.wmin, c.wmax, c.gmin, c.gmax);
        state(c.sw, c.sg);
        sl.propsg();
        EXPECT_NEAR(WATCEL.WOCDEPTH(1), c.woc, 1e-9);
        EXPECT_NEAR(GASCEL.GOCDEPTH(1), c.goc, 1e-9);
        EXPECT_EQ(sl.IWZTYP(1), c.iwz);
        EXPECT_EQ(sl.IOZTYP(1, 1), c.ioz1);
        EXPECT_EQ(sl.IOZTYP(2, 1), c.ioz2);
        EXPECT_EQ(sl.IGZTYP(1), c.igz);
    }

    // The cell without gas keeps its gas history out of the evaluation.
    phases(1, 1, 1);
    history(1006, 1009, 1001, 1003);
    state(0.35, 0.0);
    sl.propsg();
    EXPECT_EQ(sl.GOCMXI(1), 1000.0);
    EXPECT_EQ(sl.GOCMNI(1), 1000.0);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(sl.GZ(k, 1), 0.0);

    // One contact in the cell without oil; its derivatives are those of the water balance.
    state(0.6, 0.4);
    sl.propsg();
    EXPECT_EQ(sl.DZWDSG(1), -sl.DZWDSW(1));
    EXPECT_EQ(sl.DZGDSW(1), sl.DZWDSW(1));
    EXPECT_EQ(sl.DZGDSG(1), sl.DZWDSG(1));

    // Meeting contacts leave no oil column.
    history(1006, 1009, 1000, 1000);
    state(0.3, 0.69);
    sl.propsg();
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(sl.OZ(k, 1), 0.0);
    EXPECT_EQ(sl.DZWDSG(1), -sl.DZWDSW(1));

    // A first balance exactly at the deepest contact keeps that balance: the unmoved history
    // with the cell's own saturations places the contacts where they were.
    history(1006, 1006, 1003, 1003);
    state((3 * 0.2 + 3 * 0.2 + 4 * 1.0) / 10, 3 * 0.8 / 10);  // gas zone 3 m, oil 3 m, water 4 m
    sl.propsg();
    EXPECT_NEAR(WATCEL.WOCDEPTH(1), 1006.0, 1e-12);
    EXPECT_NEAR(GASCEL.GOCDEPTH(1), 1003.0, 1e-12);
}

// PROPSP on contacts set directly: the worked pseudo pressures of a centre in each zone.
TEST(PseudoPressures, WorkedCentresInTheThreeZones) {
    Slices sl;
    GRIDMP.NX = 3;
    GRIDMP.NY = GRIDMP.NZ = 1;
    GRIDMP.NACT = 3;
    GRIDMP.IWAT = GRIDMP.IOIL = GRIDMP.IGAS = 1;
    DEPTHS.GRAV = 9.80665;
    const double centre[3] = {1005.0, 1001.0, 1008.0};
    for (int L = 1; L <= 3; ++L) {
        GRIDMP.IACT(L) = L;
        DEPTHS.DEPTH(L) = centre[L - 1];
        WATCEL.WOCDEPTH(L) = 1000.0 + 87.0 / 13.0;
        GASCEL.GOCDEPTH(L) = 1002.5;
        WATCEL.RHOW(L) = 1000.0;
        OILCEL.RHOO(L) = 800.0;
        GASCEL.RHOG(L) = 150.0;
        WATCEL.DRHOWP(L) = OILCEL.DRHOOP(L) = GASCEL.DRHOGP(L) = 0.0;
        OILCEL.DRHOOR(L) = -60.0;
        SOLN.WSAT(L) = 0.4;
        SOLN.OSAT(L) = 0.42;
        SOLN.GSAT(L) = 0.18;
        sl.DZWDSW(L) = -10.0 / 0.65;
        sl.DZGDSG(L) = 10.0 / 0.6;
        sl.DZWDSG(L) = sl.DZGDSW(L) = 0.0;
    }
    sl.propsp();
    struct Expect { double pcow, pcoil, pcog; };
    const Expect e[3] = {{3319.17, 0.0, -15935.81}, {20725.98, -9561.48, 0.0}, {0.0, -2564.82, -37623.59}};
    for (int L = 1; L <= 3; ++L) {
        SCOPED_TRACE(centre[L - 1]);
        EXPECT_NEAR(WATCEL.PCOW(L), e[L - 1].pcow, 0.005);
        EXPECT_NEAR(OILCEL.PCOIL(L), e[L - 1].pcoil, 0.005);
        EXPECT_NEAR(GASCEL.PCOG(L), e[L - 1].pcog, 0.005);
    }
    EXPECT_NEAR(WATCEL.DPCOWW(1), -30174.3, 0.05);
    EXPECT_NEAR(WATCEL.DPCOWR(1), 995.75, 0.005);
    EXPECT_NEAR(GASCEL.DPCOGG(1), 106238.7, 0.05);
    EXPECT_NEAR(GASCEL.DPCOGR(1), 1471.0, 0.05);
    EXPECT_EQ(OILCEL.DPCOIW(1), 0.0);  // the oil column carries no oil correction
    EXPECT_EQ(WATCEL.DPCOWW(3), 0.0);
}

// Contacts and pseudo pressures together on the PVT tables of the property tests: every
// derivative against a central difference of the whole evaluation, for a centre in each zone of
// a three-phase cell and in the two-phase branches.
TEST(PseudoPressures, DerivativesMatchCentralDifferences) {
    Slices sl;
    props_test::build_tables();
    GRIDMP.NX = GRIDMP.NY = GRIDMP.NZ = 1;
    GRIDMP.NACT = 1;
    GRIDMP.IACT(1) = 1;
    GRIDMP.IKRREG(1) = 1;
    GRIDMP.IFDIST = 2;
    DEPTHS.GRAV = 9.806650161743164;
    DEPTHS.DEPTH(1) = 1005.0;
    DEPTHS.GROSS(1) = 10.0;
    SATTAB.SWL(1) = 0.1;
    SATTAB.SWC(1) = 0.2;
    SATTAB.SGCR(1) = 0.05;
    SATTAB.SORW(1) = 0.25;
    SATTAB.SORG(1) = 0.15;
    struct Case {
        const char* name;
        int iwat, ioil, igas;
        double sw, sg;
        bool vary_sw, vary_sg;
    };
    const Case cases[] = {
        {"oil column", 1, 1, 1, 0.40, 0.18, true, true},
        {"water zone", 1, 1, 1, 0.55, 0.18, true, true},
        {"gas cap", 1, 1, 1, 0.30, 0.40, true, true},
        {"water-oil, water zone", 1, 1, 0, 0.70, 0.0, true, false},
        {"water-oil, oil column", 1, 1, 0, 0.35, 0.0, true, false},
        {"gas-oil, gas cap", 0, 1, 1, 0.20, 0.40, false, true},
        {"gas-oil, oil column", 0, 1, 1, 0.20, 0.18, false, true},
        {"water-gas, water zone", 1, 0, 1, 0.65, 0.35, true, false},
        {"water-gas, gas zone", 1, 0, 1, 0.40, 0.60, true, false},
    };
    double* PC[3] = {&WATCEL.PCOW(1), &OILCEL.PCOIL(1), &GASCEL.PCOG(1)};
    // Derivatives by Sw, Sg, P, Rs of PCOW, PCOIL, PCOG.
    double* D[3][4] = {{&WATCEL.DPCOWW(1), &WATCEL.DPCOWG(1), &WATCEL.DPCOWP(1), &WATCEL.DPCOWR(1)},
                       {&OILCEL.DPCOIW(1), &OILCEL.DPCOIG(1), &OILCEL.DPCOIP(1), &OILCEL.DPCOIR(1)},
                       {&GASCEL.DPCOGW(1), &GASCEL.DPCOGG(1), &GASCEL.DPCOGP(1), &GASCEL.DPCOGR(1)}};
    const double P0 = mid_segment_of(1.7e7, PVTWAT.WPMIN, PVTWAT.WPRNG);
    const double R0 = mid_segment_of(80.0, PVTOIL.ORSMIN, PVTOIL.ORSRNG);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GRIDMP.IWAT = c.iwat;
        GRIDMP.IOIL = c.ioil;
        GRIDMP.IGAS = c.igas;
        // A history of one contact in the water-gas cells.
        const bool water_gas = c.ioil == 0;
        WATCEL.WOCMIN(1) = water_gas ? 1004.0 : 1006.0;
        WATCEL.WOCMAX(1) = water_gas ? 1004.0 : 1009.0;
        GASCEL.GOCMIN(1) = water_gas ? 1004.0 : 1001.0;
        GASCEL.GOCMAX(1) = water_gas ? 1007.0 : 1003.0;
        double vars[4] = {c.sw, c.sg, P0, R0};
        auto eval = [&] {
            SOLN.WSAT(1) = vars[0];
            SOLN.GSAT(1) = water_gas ? 1.0 - vars[0] : vars[1];  // no oil: Sg follows Sw
            SOLN.OSAT(1) = water_gas ? 0.0 : 1.0 - SOLN.WSAT(1) - SOLN.GSAT(1);
            SOLN.PRESS(1) = vars[2];
            SOLN.RS(1) = vars[3];
            PROPWW();
            PROPGG();
            PROPOO();
            sl.propsg();
            sl.propsp();
        };
        eval();
        double deriv[3][4];
        for (int m = 0; m < 3; ++m)
            for (int v = 0; v < 4; ++v) deriv[m][v] = *D[m][v];
        EXPECT_TRUE(*PC[0] != 0.0 || *PC[1] != 0.0 || *PC[2] != 0.0);
        const double h[4] = {1e-6, 1e-6, 1e-3 * PVTWAT.WPRNG / MXTABL, 1e-3 * PVTOIL.ORSRNG / MXTABL};
        const bool vary[4] = {c.vary_sw, c.vary_sg, true, c.ioil == 1};
        for (int v = 0; v < 4; ++v) {
            if (!vary[v]) continue;
            const double x = vars[v];
            vars[v] = x + h[v];
            eval();
            const double up[3] = {*PC[0], *PC[1], *PC[2]};
            vars[v] = x - h[v];
            eval();
            vars[v] = x;
            for (int m = 0; m < 3; ++m) {
                const double diff = (up[m] - *PC[m]) / (2 * h[v]);
                EXPECT_NEAR(deriv[m][v], diff, 1e-6 * std::max(1.0, std::fabs(diff))) << "member " << m << " var " << v;
            }
        }
    }
}

// The zone of a centre that lies exactly on a contact, and a phase missing from the cell.
TEST(PseudoPressures, CentreOnAContactAndACellWithoutWater) {
    Slices sl;
    GRIDMP.NX = GRIDMP.NY = GRIDMP.NZ = 1;
    GRIDMP.NACT = 1;
    GRIDMP.IACT(1) = 1;
    DEPTHS.GRAV = 9.80665;
    DEPTHS.DEPTH(1) = 1005.0;
    WATCEL.RHOW(1) = 1000.0;
    OILCEL.RHOO(1) = 800.0;
    GASCEL.RHOG(1) = 150.0;
    WATCEL.DRHOWP(1) = 4e-7;
    OILCEL.DRHOOP(1) = 6e-7;
    GASCEL.DRHOGP(1) = 1e-5;
    OILCEL.DRHOOR(1) = -60.0;
    sl.DZWDSW(1) = -15.0;
    sl.DZGDSG(1) = 16.0;
    sl.DZWDSG(1) = sl.DZGDSW(1) = 0.0;
    SOLN.WSAT(1) = 0.4;
    SOLN.OSAT(1) = 0.4;
    SOLN.GSAT(1) = 0.2;

    // Three-phase, centre on the WOC: oil column, PCOW 0 with its saturation derivatives only.
    GRIDMP.IWAT = GRIDMP.IOIL = GRIDMP.IGAS = 1;
    WATCEL.WOCDEPTH(1) = 1005.0;
    GASCEL.GOCDEPTH(1) = 1002.0;
    sl.propsp();
    EXPECT_EQ(WATCEL.PCOW(1), 0.0);
    EXPECT_EQ(WATCEL.DPCOWP(1), 0.0);
    EXPECT_EQ(WATCEL.DPCOWR(1), 0.0);
    EXPECT_NE(WATCEL.DPCOWW(1), 0.0);
    EXPECT_EQ(OILCEL.PCOIL(1), 0.0);

    // Centre on the GOC: oil column too.
    WATCEL.WOCDEPTH(1) = 1008.0;
    GASCEL.GOCDEPTH(1) = 1005.0;
    sl.propsp();
    EXPECT_EQ(GASCEL.PCOG(1), 0.0);
    EXPECT_NE(GASCEL.DPCOGG(1), 0.0);
    EXPECT_EQ(OILCEL.PCOIL(1), 0.0);

    // No water in a gas-cap cell: PCOW is set, its derivatives are not; contacts that coincide
    // give the direct gas-water difference.
    SOLN.WSAT(1) = 0.0;
    SOLN.GSAT(1) = 0.6;
    WATCEL.WOCDEPTH(1) = GASCEL.GOCDEPTH(1) = 1007.0;
    sl.propsp();
    EXPECT_DOUBLE_EQ(WATCEL.PCOW(1), (150.0 - 1000.0) * 9.80665 * -2.0);
    for (double d : {WATCEL.DPCOWW(1), WATCEL.DPCOWG(1), WATCEL.DPCOWP(1), WATCEL.DPCOWR(1)}) EXPECT_EQ(d, 0.0);

    // Water-gas, centre on the contact: gas zone, so PCOG is 0 without derivatives and PCOW
    // carries the saturation derivative.
    GRIDMP.IOIL = 0;
    SOLN.WSAT(1) = 0.5;
    SOLN.OSAT(1) = 0.0;
    SOLN.GSAT(1) = 0.5;
    WATCEL.WOCDEPTH(1) = GASCEL.GOCDEPTH(1) = 1005.0;
    sl.propsp();
    EXPECT_EQ(WATCEL.PCOW(1), 0.0);
    EXPECT_DOUBLE_EQ(WATCEL.DPCOWW(1), -(150.0 - 1000.0) * 9.80665 * -15.0);
    EXPECT_EQ(GASCEL.DPCOGW(1), 0.0);
    EXPECT_EQ(OILCEL.PCOIL(1), 0.0);
}

}  // namespace
