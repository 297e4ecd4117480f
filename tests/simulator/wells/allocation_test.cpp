// The rate allocation on the small well fixture: SPLITD at reachable and unreachable rate
// targets, SPLITI's stream terms and its first step above the lowest potential, PRCALC's
// switches to the constraint, and PREWEL's free-well sharing, fixed wells meeting the field
// target, voidage targets and an injector held by its maximum BHP.
#include <cmath>

#include "simulator/props/points.hpp"
#include "tests/simulator/wells/wellctl_fixture.hpp"

namespace {

using namespace wellctl_test;
using Allocation = Wells;

double* no_slices[13] = {};

TEST_F(Allocation, SplitdMeetsAReachableOilRate) {
    add_well(1, 1, {1, 2}, "PROD1");
    const double J = 2.0 * oil_pi();
    const double QT = 0.5 * J * P0;
    double BHP = 1.5e7, DD = 0.0;
    SPLITD(1, 5, 1, BHP, QT, DD);
    EXPECT_NEAR(BHP, P0 - QT / J, 1e-6 * P0);
    EXPECT_NEAR(WELCUR.WQOIL, QT, 1e-9 * QT);
    EXPECT_NEAR(WELRAT.QOCMP(1) + WELRAT.QOCMP(2), QT, 1e-9 * QT);
    EXPECT_DOUBLE_EQ(WELCUR.WPIOIL, J);
    EXPECT_NEAR(DD, P0 - BHP, 1e-9 * P0);
    EXPECT_EQ(WELSTR.CHEAD(1), 0.0);
}

TEST_F(Allocation, SplitdGivesUpBelowAZeroBhp) {
    // The target is twice what the well gives at a BHP of 0: the BHP is held at 0 for one pass
    // and the next pass that asks for less returns -1.0 with zero rates.
    add_well(1, 1, {1}, "PROD1");
    const double QT = 2.0 * oil_pi() * P0;
    double BHP = 1.0e7, DD = 0.0;
    SPLITD(1, 5, 1, BHP, QT, DD);
    EXPECT_EQ(BHP, -1.0);
    EXPECT_EQ(WELCUR.WQOIL, 0.0);
    EXPECT_EQ(WELCUR.WQRES, 0.0);
    EXPECT_EQ(WELCUR.WQLIQ, 0.0);
}

TEST_F(Allocation, SplitdStartsBelowThePotentialWhenNothingFlows) {
    // A BHP above every potential: no flow in the first pass, then 1 psi below the potential
    // and on to the target.
    add_well(1, 1, {1}, "PROD1");
    SOLN.PRESS(1) = 1.8e7;
    const double QT = 0.1 * oil_pi() * 1.8e7;
    double BHP = 2.5e7, DD = 0.0;
    SPLITD(1, 5, 1, BHP, QT, DD);
    EXPECT_NEAR(BHP, 1.8e7 - QT / oil_pi(), 1e-6 * P0);
    EXPECT_NEAR(WELCUR.WQOIL, QT, 1e-9 * QT);
}

TEST_F(Allocation, SplitiWaterStreamTermsAndFirstStepAboveTheLowestPotential) {
    add_well(1, 2, {1, 2}, "INJ1");
    SOLN.PRESS(2) = 1.9e7;  // the lowest potential
    const double PT = 1.9e7 + ONE_PSI;
    // The water stream's terms at PT: 1/Bw and the water's reciprocal viscosity.
    double rhow = 0.0, drhow = 0.0, rvw = 0.0, rvo = 0.0, rvg = 0.0;
    DENWWW(rhow, drhow, PT);
    VISCOS(rvw, rvo, rvg, PT, 0.0, 1.0, 0.0, 0.0);
    const double T = PI0 * rvw * rhow / STDDEN.RHOWS;
    // A stream target that the second completion alone takes at 1 psi above its potential:
    // the BHP moves there and stays.
    double BHP = 1.0e7, DPA = 0.0, QS = 0.0, TS = 0.0, DB = 0.0;
    SPLITI(3, 1, 3, BHP, -T * ONE_PSI, DPA, QS, TS, DB);
    EXPECT_NEAR(BHP, PT, 1e-3);
    EXPECT_NEAR(WELSTR.CIMOB(2), rvw, 1e-12 * rvw);
    EXPECT_NEAR(WELSTR.CIRVOL(2), rhow / STDDEN.RHOWS, 1e-12);
    EXPECT_NEAR(WELSTR.WIRVOL(1), STDDEN.RHOWS / rhow, 1e-12);
    EXPECT_EQ(WELSTR.WIFW(1), 1.0);
    EXPECT_NEAR(QS, -T * ONE_PSI, 1e-9 * T * ONE_PSI);
    EXPECT_NEAR(DB, ONE_PSI, 1e-3);
    EXPECT_EQ(DPA, -DB);
}

// PRCALC: a producer's target, constraint and warnings.
struct PrcalcCase {
    const char* what;
    int ITARG, ICONS;
    double QTARG, QCONS, PTARG, PCONS;  // rates as fractions of the productivity x P0
    int LNWIT;
    int IWCTRL, IWALT1;
    double PWF;  // expected BHP as a fraction of P0 (0: not checked)
    const char* warning;
};

TEST_F(Allocation, PrcalcCases) {
    const double Q = oil_pi() * P0;
    const PrcalcCase cases[] = {
        {"oil target within the minimum BHP", 5, 1, 0.2, 0.0, 0.0, 0.5, 1, 5, 1, 0.8, nullptr},
        {"oil target below the minimum BHP", 5, 1, 0.8, 0.0, 0.0, 0.5, 1, 1, 5, 0.5, nullptr},
        {"BHP target above the maximum oil rate", 1, 5, 0.0, 0.5, 0.2, 0.0, 1, 5, 1, 0.5, nullptr},
        {"unreachable target, no constraint", 5, 0, 2.0, 0.0, 0.0, 0.0, 1, 0, 0, 0.0,
         PRODUCE_NO_CONSTRAINT.data()},
        {"unreachable target, no warning before the last allocation", 5, 0, 2.0, 0.0, 0.0, 0.0,
         0, 0, 0, 0.0, nullptr},
        {"BHP target above every potential", 1, 5, 0.0, 0.5, 1.2, 0.0, 1, 0, 0, 0.0,
         PRODUCE_NO_CONSTRAINT.data()},
    };
    for (const PrcalcCase& k : cases) {
        SCOPED_TRACE(k.what);
        SetUp();
        add_well(1, 1, {1}, "PROD1");
        WELCTL.ITARG(1) = k.ITARG;
        WELCTL.ICONS(1) = k.ICONS;
        WELRL.QTARG(1) = k.QTARG * Q;
        WELRL.QCONS(1) = k.QCONS * Q;
        WELRL.PTARG(1) = k.PTARG * P0;
        WELRL.PCONS(1) = k.PCONS * P0;
        WELIDX.IWOPEN(1) = 1;
        SOLN.PWF(1) = 1.5e7;
        JACBLK.LNWIT = k.LNWIT;
        JACBLK.QFREE = 7.0;
        PRCALC(1);
        EXPECT_EQ(JACBLK.IWCTRL(1), k.IWCTRL);
        EXPECT_EQ(JACBLK.IWALT(1, 1), k.IWALT1);
        if (k.PWF > 0.0) {
            EXPECT_NEAR(SOLN.PWF(1), k.PWF * P0, 1e-6 * P0);
        }
        if (k.IWCTRL == 0) {
            EXPECT_EQ(WELIDX.IWOPEN(1), 0);
            EXPECT_EQ(JACBLK.QFREE, 7.0);  // a shut well leaves the free share alone
        }
        if (k.ITARG == 5 && k.ICONS == 1 && k.IWCTRL == 1) {
            EXPECT_EQ(JACBLK.WALT1(1), WELRL.QTARG(1));
            EXPECT_EQ(JACBLK.WALT2(1), WELRL.PCONS(1));
            EXPECT_NEAR(WELCUR.WQOIL, 0.5 * Q, 1e-9 * Q);
        }
        if (k.ITARG == 1 && k.IWCTRL == 5) {
            EXPECT_EQ(JACBLK.WCTVAL(1), WELRL.QCONS(1));
            EXPECT_EQ(JACBLK.WALT1(1), WELRL.QCONS(1));
            EXPECT_EQ(JACBLK.WALT2(1), WELRL.PTARG(1));
        }
        const Records dbg = records("CASE.DBG", 99);
        if (k.warning)
            EXPECT_EQ(dbg, shut_warning("PROD1", k.warning));
        else
            EXPECT_TRUE(dbg.empty());
        TearDown();
    }
}

TEST_F(Allocation, PrcalcOfAShutWellChangesNothing) {
    add_well(1, 1, {1}, "PROD1");
    WELCTL.ITARG(1) = -1;
    JACBLK.IWCTRL(1) = 3;
    JACBLK.QFREE = 5.0;
    PRCALC(1);
    EXPECT_EQ(JACBLK.IWCTRL(1), 3);
    EXPECT_EQ(JACBLK.QFREE, 5.0);
}

// Two free producers with factors 1 and 3 sharing a field oil target.
class FreeWells : public Wells {
protected:
    void SetUp() override {
        Wells::SetUp();
        add_well(1, 1, {1}, "FREE1");
        add_well(2, 1, {2}, "FREE2");
        for (int w = 1; w <= 2; ++w) {
            WELCTL.ITARG(w) = 1;  // a BHP target acts as a minimum
            WELRL.PTARG(w) = 1.0e5;
            WELCTL.IFREEW(w) = 1;
            SOLN.PWF(w) = 1.5e7;
        }
        WELRL.FREEFC(1) = 1.0;
        WELRL.FREEFC(2) = 3.0;
        WELCTL.IFLDTG = 5;
        WELRL.QFIELD = 0.4 * oil_pi() * P0;
    }
};

TEST_F(FreeWells, ShareInProportionToTheirFactors) {
    PREWEL(no_slices);
    const double QF = WELRL.QFIELD;
    EXPECT_EQ(JACBLK.IFRBOX, 0);
    EXPECT_EQ(JACBLK.QFREE, QF);
    for (int w = 1; w <= 2; ++w) {
        EXPECT_EQ(JACBLK.IWCTRL(w), 5);
        EXPECT_EQ(JACBLK.IFRSTA(w), w);
        EXPECT_EQ(JACBLK.IWALT(1, w), 1);
        EXPECT_EQ(JACBLK.WALT2(w), 1.0e5);
    }
    EXPECT_EQ(JACBLK.WCTVAL(1), 0.25 * QF);
    EXPECT_EQ(JACBLK.WCTVAL(2), 0.75 * QF);
    EXPECT_NEAR(SOLN.PWF(2), P0 - 0.75 * QF / oil_pi(), 1e-6 * P0);
}

TEST_F(FreeWells, AWellAboveItsMaximumRateLeavesAndTheOtherTakesTheRest) {
    WELCTL.ICONS(2) = 5;
    WELRL.QCONS(2) = 0.1 * oil_pi() * P0;
    PREWEL(no_slices);
    const double QF = WELRL.QFIELD;
    EXPECT_EQ(JACBLK.IFRSTA(2), -1);
    EXPECT_EQ(JACBLK.IWCTRL(2), 5);
    EXPECT_EQ(JACBLK.WCTVAL(2), WELRL.QCONS(2));
    EXPECT_EQ(JACBLK.IFRSTA(1), 1);
    EXPECT_EQ(JACBLK.IWCTRL(1), 5);
    EXPECT_NEAR(JACBLK.WCTVAL(1), QF - WELRL.QCONS(2), 1e-9 * QF);
    EXPECT_NEAR(JACBLK.QFREE, QF - WELRL.QCONS(2), 1e-9 * QF);
}

TEST_F(FreeWells, FixedProducersMeetingTheTargetShutTheFreeOnes) {
    add_well(3, 1, {3}, "FIXED");
    WELCTL.ITARG(3) = 5;
    WELRL.QTARG(3) = 0.5 * oil_pi() * P0;
    PREWEL(no_slices);
    EXPECT_EQ(JACBLK.IFRBOX, 1);
    EXPECT_LE(JACBLK.QFREE, 0.0);
    for (int w = 1; w <= 3; ++w) EXPECT_EQ(JACBLK.IFRSTA(w), -2);
    EXPECT_EQ(JACBLK.IWCTRL(1), 0);
    EXPECT_EQ(JACBLK.IWCTRL(2), 0);
    EXPECT_EQ(JACBLK.IWCTRL(3), 5);
}

TEST_F(FreeWells, NoFieldTargetShutsTheFreeProducers) {
    WELCTL.IFLDTG = 0;
    PREWEL(no_slices);
    EXPECT_EQ(JACBLK.IFRBOX, 2);
    EXPECT_EQ(JACBLK.IWCTRL(1), 0);
    EXPECT_EQ(JACBLK.IWCTRL(2), 0);
}

TEST_F(FreeWells, FactorsSummingToZeroShareEqually) {
    WELRL.FREEFC(1) = 0.0;
    WELRL.FREEFC(2) = 0.0;
    PREWEL(no_slices);
    EXPECT_EQ(JACBLK.WCTVAL(1), 0.5 * WELRL.QFIELD);
    EXPECT_EQ(JACBLK.WCTVAL(2), 0.5 * WELRL.QFIELD);
}

TEST_F(Allocation, VoidageAtTheInjectorBhpIsAReservoirVolumeTarget) {
    add_well(1, 2, {1}, "INJ1");
    WELCTL.IFREEW(1) = 1;
    WELRL.FREEFC(1) = 0.5;
    WELRL.PVOID = 0.0;
    WELRL.QVOID = 1.0e-3;
    WELRL.VOIDCO = 0.0;
    SOLN.PWF(1) = 2.1e7;
    PREWEL(no_slices);
    EXPECT_EQ(WELCTL.ITARG(1), 2);
    EXPECT_EQ(WELRL.QTARG(1), -0.5e-3);
    EXPECT_EQ(JACBLK.IWCTRL(1), 2);
    EXPECT_GT(SOLN.PWF(1), P0);

    // No voidage to replace: the injector is shut.
    WELRL.QVOID = 0.0;
    PREWEL(no_slices);
    EXPECT_EQ(WELCTL.ITARG(1), 0);
    EXPECT_EQ(JACBLK.IWCTRL(1), 0);
    EXPECT_EQ(WELIDX.IWOPEN(1), 0);
}

TEST_F(Allocation, VoidageOfAWaterStreamAtAPressure) {
    add_well(1, 2, {1}, "INJ1");
    WELCTL.IFREEW(1) = 1;
    WELRL.FREEFC(1) = 1.0;
    WELRL.PVOID = -1.5e7;
    WELRL.QVOID = 1.0e-3;
    SOLN.PWF(1) = 2.1e7;
    PREWEL(no_slices);
    double rhow = 0.0, drhow = 0.0;
    DENWWW(rhow, drhow, 1.5e7);
    EXPECT_EQ(WELCTL.ITARG(1), 3);
    EXPECT_NEAR(WELRL.QTARG(1), -1.0e-3 * rhow / STDDEN.RHOWS, 1e-15);
}

TEST_F(Allocation, AnInjectorAboveItsMaximumBhpGoesToBhpControl) {
    add_well(1, 2, {1}, "INJ1");
    WELCTL.ITARG(1) = 3;
    WELRL.QTARG(1) = -1.0e-2;  // needs far more than PCONS
    WELCTL.ICONS(1) = 1;
    WELRL.PCONS(1) = 2.05e7;
    SOLN.PWF(1) = 2.1e7;
    PREWEL(no_slices);
    EXPECT_EQ(JACBLK.IWCTRL(1), 1);
    EXPECT_EQ(SOLN.PWF(1), 2.05e7);
    EXPECT_EQ(JACBLK.IWALT(1, 1), 3);
    EXPECT_EQ(JACBLK.WALT1(1), -1.0e-2);
    EXPECT_EQ(JACBLK.WALT2(1), 2.05e7);
}

TEST_F(Allocation, AnInjectorThatTakesNothingIsShutWithItsWarning) {
    add_well(1, 2, {1}, "INJ1");
    WELCTL.ITARG(1) = 1;
    WELRL.PTARG(1) = 1.0e7;  // below the cell pressure
    JACBLK.LNWIT = 1;
    PREWEL(no_slices);
    EXPECT_EQ(JACBLK.IWCTRL(1), 0);
    EXPECT_EQ(records("CASE.DBG", 99), shut_warning("INJ1", INJECT_TARGET));
}

}  // namespace
