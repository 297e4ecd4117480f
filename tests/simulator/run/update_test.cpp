// The Newton update: damping, clamps and their tolerance, the RS limit, bubble-point switches,
// the convergence string and state; the expansion of the solution vector.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "simulator/state/grid_map.hpp"
#include "simulator/state/phase_states.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/run/jacobian.hpp"
#include "simulator/state/wells.hpp"

namespace {

constexpr double MAXDP = 689476.0;

void set_eqtab() {
    static constexpr int IVA[6][3] = {{1, 3, 4}, {1, 3, 5}, {1, 3, 0}, {1, 4, 0}, {1, 4, 0}, {1, 5, 0}};
    EQTAB.IPOSST.fill(0);
    for (int s = 1; s <= 6; ++s)
        for (int k = 1; k <= 3; ++k)
            if (IVA[s - 1][k - 1] > 0) EQTAB.IPOSST(s, IVA[s - 1][k - 1]) = k;
    EQTAB.NEQPH(1) = 3;
    EQTAB.NEQPH(2) = EQTAB.NEQPH(3) = EQTAB.NEQPH(4) = 2;
}

// Two cells side by side in the given phase set and states; Pb(RS) = 1.0E5 RS and
// Rs(P) = P / 1.0E5 through the oil tables.
struct Update : ::testing::Test {
    std::vector<double> scratch = std::vector<double>(7 * 16, 0.0);
    std::vector<int> switches = std::vector<int>(2, 0);
    int ICONV = 0, IUPEVT = 0;

    void setup(int IPHASE, int s1, int s2, int wells) {
        set_eqtab();
        GRIDMP.IPHASE = IPHASE;
        GRIDMP.IWAT = IPHASE <= 3;
        GRIDMP.IOIL = IPHASE != 3;
        GRIDMP.IGAS = IPHASE != 2;
        GRIDMP.NX = 2, GRIDMP.NY = 1, GRIDMP.NZ = 1, GRIDMP.NACT = 2;
        GRIDMP.IACT(1) = 1, GRIDMP.IACT(2) = 2;
        GRIDMP.ICSTAT(1) = s1, GRIDMP.ICSTAT(2) = s2;
        WELIDX.NWELLS = wells;
        OUTCTL.IOFREQ(9) = 0;
        NRTOL.PTOL = 10342.1396484375;
        NRTOL.PTOLW = 3.0 * NRTOL.PTOL;
        NRTOL.STOL = 0.019999999552965164;    // 0.02 in single precision
        NRTOL.RMBTOL = 0.0010000000474974513;  // 0.001 in single precision
        NRTOL.MAXDP = MAXDP;
        NRTOL.MAXDS = 0.10000000149011612;
        NRTOL.DRSMAX = 10.0;
        PVTOIL.ORSMIN = 0.0, PVTOIL.ORSRNG = 200.0;
        PVTOIL.OPMIN = 0.0, PVTOIL.OPRNG = 4.0e7;
        PVTOIL.OPBSL.fill(2.0e7), PVTOIL.OPBIN.fill(0.0);
        PVTOIL.ORSSL.fill(400.0), PVTOIL.ORSIN.fill(0.0);
        for (int i = 1; i <= 2; ++i) {
            SOLN.PRESS(i) = 2.0e7;
            SOLN.WSAT(i) = IPHASE == 4 ? 0.0 : 0.3;
            SOLN.GSAT(i) = (s1 == 1 || s1 == 4 || s1 == 5) ? 0.1 : 0.0;
            SOLN.OSAT(i) = 1.0 - SOLN.WSAT(i) - SOLN.GSAT(i);
            SOLN.RS(i) = 50.0;
            SOLN.SATRES(i) = 0.0;
            OILCEL.RBO(i) = 1.0, GASCEL.RBG(i) = 500.0;
            OILCEL.PBUB(i) = 1.0e5 * SOLN.RS(i), OILCEL.DPBUBR(i) = 1.0e5;
        }
        for (int w = 1; w <= wells; ++w) SOLN.PWF(w) = 1.0e7;
    }
    void run(const std::vector<double>& DXV, double RESSQ = 0.0) {
        auto v = [&](int k) { return rt::View1<double>(scratch.data() + 16 * k, 16); };
        UPDATE(0, 1, 0, ICONV, IUPEVT, static_cast<int>(DXV.size()), RESSQ,
               rt::View1<int>(switches.data(), 2), rt::View1<const double>(DXV.data(), DXV.size()),
               v(0), v(1), v(2), v(3), v(4), v(5), v(6));
    }
};

TEST_F(Update, TwiceMaxdpInOneCellHalvesEveryChange) {
    setup(2, 3, 3, 1);
    run({2.0 * MAXDP, 0.04, 1000.0, -0.02, 5000.0});
    EXPECT_DOUBLE_EQ(SOLN.PRESS(1), 2.0e7 + MAXDP);
    EXPECT_DOUBLE_EQ(SOLN.PRESS(2), 2.0e7 + 500.0);
    EXPECT_DOUBLE_EQ(SOLN.OSAT(1), 0.7 + 0.02);
    EXPECT_DOUBLE_EQ(SOLN.WSAT(1), 0.3 - 0.02);
    EXPECT_DOUBLE_EQ(SOLN.OSAT(2), 0.7 - 0.01);
    EXPECT_DOUBLE_EQ(SOLN.PWF(1), 1.0e7 + 2500.0);
    EXPECT_EQ(ICONV, 2);
    EXPECT_EQ(UPDATE_CNVSTR, "    OWP   ");  // the halved 0.02 still exceeds STOL
}

TEST_F(Update, ChangesWithinTheLimitsAreAppliedWhole) {
    setup(2, 3, 3, 0);
    run({100.0, 0.001, -200.0, 0.0}, 0.5);
    EXPECT_DOUBLE_EQ(SOLN.PRESS(1), 2.0e7 + 100.0);
    EXPECT_DOUBLE_EQ(SOLN.OSAT(1), 0.7 + 0.001);
    EXPECT_EQ(ICONV, 3);  // changes within tolerance, residual above RMBTOL
    EXPECT_EQ(UPDATE_CNVSTR, "R         ");
}

// A damped iteration is never converged, however small its damped changes and whatever the
// residual; a change exactly at its limit is not damped.
TEST_F(Update, DampedIterationNeverConverges) {
    struct {
        double maxdp, maxds, dp, dso, ressq;
        int iconv;
    } cases[] = {
        {1.0e-300, 0.1, 100.0, 0.001, 0.0, 2},  // MAXDP far below PTOL
        {1.0e-300, 0.1, 100.0, 0.001, 0.5, 2},  // ... and the residual above RMBTOL
        {689476.0, 1.0e-300, 100.0, 0.001, 0.0, 2},  // MAXDS far below STOL
        {689.476, 0.1, 1000.0, 0.0, 0.0, 2},  // damped to 689 Pa, within PTOL
        {100.0, 0.1, 100.0, 0.001, 0.0, 1},  // at the limit: DAMP 1
        {100.0, 0.1, 100.0, 0.001, 0.5, 3},
    };
    for (const auto& c : cases) {
        setup(2, 3, 3, 0);
        NRTOL.MAXDP = c.maxdp, NRTOL.MAXDS = c.maxds;
        IUPEVT = 0;
        run({c.dp, c.dso, 0.0, 0.0}, c.ressq);
        EXPECT_EQ(ICONV, c.iconv) << c.maxdp << " " << c.maxds << " " << c.ressq;
    }
}

TEST_F(Update, NegativeSaturationWithinAndBeyondItsTolerance) {
    struct {
        double dso;
        int iconv, iupevt;
        const char* cnv;
    } cases[] = {{-0.0001, 1, 1, "          "}, {-0.001, 2, -1, "         O"}};
    for (const auto& c : cases) {
        setup(2, 3, 3, 0);
        SOLN.OSAT(1) = 0.0, SOLN.WSAT(1) = 1.0;
        SOLN.SATRES(1) = c.dso;  // the water change is 0
        IUPEVT = 0;
        run({0.0, c.dso, 0.0, 0.0});
        EXPECT_EQ(SOLN.OSAT(1), 0.0) << c.dso;
        EXPECT_EQ(ICONV, c.iconv) << c.dso;
        EXPECT_EQ(IUPEVT, c.iupevt) << c.dso;
        EXPECT_EQ(UPDATE_CNVSTR, c.cnv) << c.dso;
        EXPECT_EQ(SOLN.WSAT(1), 1.0);
    }
}

TEST_F(Update, RsChangeAboveDrsmaxMovesByExactlyDrsmax) {
    setup(1, 2, 2, 0);
    SOLN.PRESS(1) = SOLN.PRESS(2) = 3.0e7;  // far above the bubble point
    SOLN.OSAT(1) = 0.6, SOLN.WSAT(1) = 0.4;
    run({0.0, 0.0, 25.0, 0.0, 0.0, -4.0});
    EXPECT_DOUBLE_EQ(SOLN.RS(1), 60.0);
    EXPECT_DOUBLE_EQ(SOLN.RS(2), 46.0);
    // The measure sees the damped change: 25 x 0.6 x 1/500 = 0.03 > STOL.
    EXPECT_EQ(UPDATE_CNVSTR, "  S       ");
    EXPECT_EQ(ICONV, 2);
}

// A Newton change of RS larger than the oil table's range (200 here) that carries an
// undersaturated cell within the table's pressures (up to 4E7 Pa) past the table's top stops at
// the top, after the DRSMAX limit (10); the measure still sees the damped change. A smaller
// overshoot, a cell above the table's pressures and a saturated cell keep their RS.
TEST_F(Update, RsStopsAtTheTopOfTheOilTable) {
    struct {
        double rs, drs, want;
    } cases[] = {
        {195.0, 1.0e6, 200.0},   // limited to DRSMAX, still past the top
        {190.0, 1.0e6, 200.0},   // limited to DRSMAX, exactly at the top
        {180.0, 1.0e6, 190.0},   // limited to DRSMAX, below the top
        {250.0, -1.0e3, 200.0},  // above the top already, a change larger than the table
        {195.0, 8.0, 203.0},     // a small overshoot: the bubble-point switch settles it
        {250.0, -4.0, 246.0},
        {50.0, -4.0, 46.0},
    };
    for (const auto& c : cases) {
        setup(1, 2, 2, 0);
        SOLN.PRESS(1) = SOLN.PRESS(2) = 3.0e7;  // above the bubble point of RS 200 (2E7 Pa)
        SOLN.RS(1) = c.rs;
        run({0.0, 0.0, c.drs, 0.0, 0.0, 0.0});
        EXPECT_DOUBLE_EQ(SOLN.RS(1), c.want) << c.rs << " + " << c.drs;
        EXPECT_DOUBLE_EQ(SOLN.RS(2), 50.0);
        EXPECT_EQ(ICONV, std::abs(c.drs) * 0.7 / 500.0 > 0.02 ? 2 : 1) << c.rs << " + " << c.drs;
    }
    // The top is that of the table: a table from 20 to 120.
    setup(4, 6, 6, 0);
    PVTOIL.ORSMIN = 20.0, PVTOIL.ORSRNG = 100.0;
    SOLN.PRESS(1) = SOLN.PRESS(2) = 3.0e7;
    SOLN.RS(1) = 115.0;
    run({0.0, 500.0, 0.0, 0.0});
    EXPECT_DOUBLE_EQ(SOLN.RS(1), 120.0);
    // Above the table's pressures, and in a saturated cell.
    setup(1, 2, 1, 0);
    SOLN.PRESS(1) = 4.5e7;
    SOLN.RS(1) = 210.0;
    SOLN.RS(2) = 199.0, OILCEL.PBUB(2) = 1.99e7;  // saturated at 2E7 Pa: its RS follows Pb
    run({0.0, 0.0, 1.0e3, 1.0e5, 0.0, 0.0});
    EXPECT_DOUBLE_EQ(SOLN.RS(1), 220.0);  // limited to DRSMAX only
    EXPECT_DOUBLE_EQ(SOLN.RS(2), 201.0);  // 199 + (2E7 - 1.99E7 + 1E5) / 1E5
    // Water-oil runs hold RS where it is: it is no unknown there.
    setup(2, 3, 3, 0);
    SOLN.RS(1) = 250.0;
    run({0.0, 0.0, 0.0, 0.0});
    EXPECT_DOUBLE_EQ(SOLN.RS(1), 250.0);
}

TEST_F(Update, BubblePointSwitchAndTheRefusedFourthSwitch) {
    setup(1, 2, 2, 0);
    SOLN.PRESS(1) = SOLN.PRESS(2) = 5.0e6;  // at the bubble point of RS 50
    switches[1] = 3;
    // Both cells fall 100000 Pa (more than 5 PTOL) below their bubble point.
    run({-1.0e5, 0.0, 0.0, -1.0e5, 0.0, 0.0});
    EXPECT_EQ(switches[0], 1);
    EXPECT_EQ(GRIDMP.ICSTAT(1), 1);
    EXPECT_DOUBLE_EQ(SOLN.GSAT(1), 0.009999999776482582 * 0.7);
    EXPECT_DOUBLE_EQ(SOLN.OSAT(1), 0.7 - 0.009999999776482582 * 0.7);
    EXPECT_EQ(switches[1], 3);
    EXPECT_EQ(GRIDMP.ICSTAT(2), 2);
    EXPECT_DOUBLE_EQ(SOLN.RS(2), 49.0);  // saturated RS at 4.9E6 Pa
    EXPECT_EQ(ICONV, 4);
    EXPECT_EQ(UPDATE_CNVSTR[7], '!');  // the last cell's event
    EXPECT_EQ(IUPEVT, -1);
}

TEST(Expand, SaturationSumAndBubblePointInEachPhaseSet) {
    set_eqtab();
    GRIDMP.NACT = 1;
    WELIDX.NWELLS = 0;
    SOLN.SATRES(1) = 0.0;
    SOLN.OSAT(1) = 0.5, SOLN.PRESS(1) = 5.0e6;
    OILCEL.PBUB(1) = 4.9e6, OILCEL.DPBUBR(1) = 1.0e5;
    struct {
        int IPHASE, state;
        std::vector<double> dxv;
        double dp, dsw, dso, dsg, drs;
    } cases[] = {
        {2, 3, {10.0, 0.05}, 10.0, -0.05, 0.05, 0.0, 0.0},
        {3, 4, {10.0, 0.05}, 10.0, -0.05, 0.0, 0.05, 0.0},
        {1, 1, {1.0e4, 0.05, 0.02}, 1.0e4, -0.07, 0.05, 0.02, 1.1},
        {1, 2, {1.0e4, 0.05, 3.0}, 1.0e4, -0.05, 0.05, 0.0, 3.0},
        {4, 5, {-1.0e4, 0.02}, -1.0e4, 0.0, -0.02, 0.02, 0.9},
        {4, 6, {-1.0e4, 3.0}, -1.0e4, 0.0, 0.0, 0.0, 3.0},
    };
    for (const auto& c : cases) {
        GRIDMP.IPHASE = c.IPHASE;
        GRIDMP.ICSTAT(1) = c.state;
        double out[5] = {-9, -9, -9, -9, -9}, pwf = 0.0;
        auto v = [](double& x) { return rt::View1<double>(&x, 1); };
        EXPAND(static_cast<int>(c.dxv.size()), rt::View1<const double>(c.dxv.data(), c.dxv.size()),
               v(out[0]), v(out[1]), v(out[2]), v(out[3]), v(out[4]), v(pwf));
        const double want[5] = {c.dp, c.dsw, c.dso, c.dsg, c.drs};
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR(out[k], want[k], 1e-12) << "phase set " << c.IPHASE << " state " << c.state
                                                << " variable " << k + 1;
    }
}

}  // namespace
