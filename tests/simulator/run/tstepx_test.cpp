// The due test of the output frequency codes and the time-step size control: step sequences
// with both criteria off, landings, the two criteria, cuts and the minimum-step stop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/services/ifrmtf.hpp"
#include "simulator/state/step_control.hpp"
#include "simulator/run/stepsx.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

constexpr double DAY = 86400.0;

TEST(Ifrmtf, DueTable) {
    struct Case {
        int freq, step;
        double now, rep;
        int due;
    };
    const Case cases[] = {
        {0, 0, 0.0, 0.0, 0},       {3, 0, 1.0, 5.0, 1},        {3, 3, 1.0, 5.0, 1},
        {3, 6, 9.0, 5.0, 1},       {3, 4, 9.0, 5.0, 0},        {-1, 7, 5.0, 5.0, 1},
        {-1, 7, 4.0, 5.0, 0},      {-1, 0, 4.0, 5.0, 0},       {-9999, 3, 5.0, 5.0, 1},
        {-9999, 0, 4.0, 5.0, 0},   {-9999, 9999, 4.0, 5.0, 0}, {-5, 10, 4.0, 5.0, 1},
        {-5, 11, 4.0, 5.0, 0},     {-5, 11, 6.0, 5.0, 1},      {1, 0, 0.0, 0.0, 1},
        {-2, 0, 0.0, 0.0, 1},      {7, 0, 0.0, 0.0, 1},        {-2147483647 - 1, 1, 0.0, 1.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IFRMTF(c.freq, c.step, c.now, c.rep), c.due)
            << c.freq << " " << c.step << " " << c.now << " " << c.rep;
}

// The step-size control on a small model whose solution does not change, as the main loop and
// the time step drive it: the deck's limits, the landing of the recurrent processing, then
// accepted steps until the report time.
class StepSize : public ::testing::Test {
protected:
    void SetUp() override {
        GRIDMP.NACT = 4;
        for (int i = 1; i <= 4; ++i) {
            SOLN.PRESS(i) = OLDSOL.POLD(i) = 2.0e7;
            SOLN.WSAT(i) = OLDSOL.SWOLD(i) = 0.3;
            SOLN.OSAT(i) = OLDSOL.SOOLD(i) = 0.7;
            SOLN.GSAT(i) = OLDSOL.SGOLD(i) = 0.0;
        }
        SOLN.TIME = 0.0;
        TSTEPS.DT = DAY;
        TSCTL.DTPREV = 0.0;
        TSCTL.DTMIN = 8640.0;
        TSCTL.DTMAX = 10368000.0;
        TSCTLI.ITSHLD = -2;
        TSCTLI.ITSNRM = 0;
        // TSSEL 1 0 0 0 0: both criteria off.
        TSCTL.DPERR = TSCTL.DSERR = TSCTL.EPT = TSCTL.EPMOL = 0.0;
        TSCTL.DPSTEP = TSCTL.DWSTEP = TSCTL.DOSTEP = TSCTL.DGSTEP = 0.0;
    }

    // The recurrent processing's landing on a block at `days`.
    static void read_block(double days) {
        TSTEPS.TNEXT = days * DAY;
        if (SOLN.TIME < TSTEPS.TNEXT && SOLN.TIME + 1.0499999523162842 * TSTEPS.DT > TSTEPS.TNEXT) {
            TSTEPS.DT = TSTEPS.TNEXT - SOLN.TIME;
            TSCTLI.ITSHLD = -2;
        }
    }

    // Accepted steps until the report time; returns the end times in days.
    static std::vector<double> steps_to_report() {
        std::vector<double> times;
        int IRUNST = 0;
        while (SOLN.TIME < TSTEPS.TNEXT && times.size() < 100) {
            SOLN.TIME += TSTEPS.DT;
            TSTEPX(2, IRUNST);
            times.push_back(SOLN.TIME / DAY);
        }
        EXPECT_EQ(IRUNST, 0);
        return times;
    }
};

TEST_F(StepSize, SequencesWithBothCriteriaOff) {
    using V = std::vector<double>;
    read_block(30.0);
    EXPECT_EQ(steps_to_report(), (V{1, 2, 5, 14, 30}));

    SetUp();
    TSCTL.DTMIN = 0.1 * DAY;  // TSLIM 0.1 2.0
    TSCTL.DTMAX = 2.0 * DAY;
    read_block(30.0);
    V every_two{1, 2};
    for (int t = 4; t <= 30; t += 2) every_two.push_back(t);
    EXPECT_EQ(steps_to_report(), every_two);

    SetUp();
    TSTEPS.DT = 4.0 * DAY;  // TSSET 4.0
    TSCTLI.ITSHLD = -2;
    read_block(30.0);
    EXPECT_EQ(steps_to_report(), (V{4, 8, 20, 30}));

    SetUp();
    read_block(10.0);
    V two_blocks = steps_to_report();
    read_block(30.0);
    for (double t : steps_to_report()) two_blocks.push_back(t);
    EXPECT_EQ(two_blocks, (V{1, 2, 5, 10, 25, 30}));

    SetUp();
    read_block(14.4);
    const V to_14_4 = steps_to_report();
    ASSERT_EQ(to_14_4.size(), 4u);
    EXPECT_EQ((V{to_14_4[0], to_14_4[1], to_14_4[2]}), (V{1, 2, 5}));
    EXPECT_DOUBLE_EQ(to_14_4[3], 14.4);

    SetUp();
    read_block(14.5);
    EXPECT_EQ(steps_to_report(), (V{1, 2, 5, 14, 14.5}));
}

TEST_F(StepSize, LandingAndClampOrder) {
    struct Case {
        double chosen_days;  // the size the clamps leave (DTMAX with both criteria off)
        double expected_days;
    };
    // 10 days to the report: 9.6 days lands on it (9.6 x 1.05 > 10), 9.5 stays; a longer step
    // is cut back to it.
    for (const Case c : {Case{9.6, 10.0}, Case{9.5, 9.5}, Case{40.0, 10.0}}) {
        SetUp();
        TSCTLI.ITSHLD = 0;
        TSCTL.DTMAX = c.chosen_days * DAY;
        TSCTL.DTPREV = 100.0 * DAY;
        SOLN.TIME = 20.0 * DAY;
        TSTEPS.TNEXT = 30.0 * DAY;
        TSTEPS.DT = 5.0 * DAY;
        int IRUNST = 0;
        TSTEPX(2, IRUNST);
        EXPECT_DOUBLE_EQ(TSTEPS.DT / DAY, c.expected_days) << c.chosen_days;
        EXPECT_EQ(TSCTLI.ITSHLD, 1);  // the landing sets no hold
    }

    // No report time ahead: no landing.
    SetUp();
    TSCTLI.ITSHLD = 0;
    SOLN.TIME = 30.0 * DAY;
    TSTEPS.TNEXT = 30.0 * DAY;
    int IRUNST = 0;
    TSTEPX(2, IRUNST);
    EXPECT_DOUBLE_EQ(TSTEPS.DT, 3.0 * DAY);

    // DTMIN, then DTMAX, then three times the last step: after a short step the new step stays
    // below DTMIN.
    SetUp();
    TSCTLI.ITSHLD = 0;
    TSCTL.DTMIN = 2.0 * DAY;
    TSTEPS.DT = 0.25 * DAY;
    TSTEPS.TNEXT = 100.0 * DAY;
    SOLN.TIME = 1.0 * DAY;
    TSTEPX(2, IRUNST);
    EXPECT_DOUBLE_EQ(TSTEPS.DT, 0.75 * DAY);
}

TEST_F(StepSize, PredictorErrorAndLargestChangeCriteria) {
    // One accepted step of 2 days after one of 1 day (FAC = 2/5); cell 1 ends 0.1 MPa above its
    // prediction, the others on it; water moved by at most 0.05.
    for (int norm : {0, 1}) {
        SetUp();
        TSCTLI.ITSNRM = norm;
        TSCTLI.ITSHLD = 5;
        TSCTL.DTPREV = DAY;
        TSTEPS.DT = 2.0 * DAY;
        TSTEPS.TNEXT = 1000.0 * DAY;
        SOLN.TIME = 10.0 * DAY;
        TSCTL.DPERR = 1.0e4;
        TSCTL.DSERR = 0.03;
        for (int i = 1; i <= 4; ++i) {
            TSCTL.PPRED(i) = SOLN.PRESS(i);
            TSCTL.SWPRED(i) = SOLN.WSAT(i);
            TSCTL.SOPRED(i) = SOLN.OSAT(i);
            TSCTL.SGPRED(i) = SOLN.GSAT(i);
        }
        SOLN.PRESS(1) += 1.0e5;
        int IRUNST = 0;
        TSTEPX(2, IRUNST);
        const double e = norm == 0 ? std::sqrt(4.0e4 * 4.0e4 / 4.0) : 4.0e4;
        EXPECT_DOUBLE_EQ(TSTEPS.DT, 2.0 * DAY * std::sqrt(1.0e4 / e)) << norm;
        EXPECT_DOUBLE_EQ(TSCTL.DTPREV, 2.0 * DAY);
    }

    SetUp();
    TSCTLI.ITSHLD = 5;
    TSCTL.DTPREV = DAY;
    TSTEPS.DT = 2.0 * DAY;
    TSTEPS.TNEXT = 1000.0 * DAY;
    TSCTL.EPT = 1.0e6;
    TSCTL.EPMOL = 0.25;
    TSCTL.DPSTEP = -4.0e5;  // 2 days x 1e6/4e5 = 5 days
    TSCTL.DWSTEP = 0.125;   // 2 days x 0.25/0.125 = 4 days
    TSCTL.DOSTEP = -0.125;
    int IRUNST = 0;
    TSTEPX(2, IRUNST);
    EXPECT_DOUBLE_EQ(TSTEPS.DT, 4.0 * DAY);
}

TEST_F(StepSize, HoldAndPredictors) {
    // Hold: the step keeps its size and the predictors carry the line on by one step.
    TSTEPS.TNEXT = 100.0 * DAY;
    SOLN.TIME = DAY;
    SOLN.PRESS(2) = OLDSOL.POLD(2) + 1.0e5;
    SOLN.WSAT(3) = 0.9;
    OLDSOL.SWOLD(3) = 0.3;
    int IRUNST = 0;
    TSTEPX(2, IRUNST);
    EXPECT_EQ(TSCTLI.ITSHLD, -1);
    EXPECT_DOUBLE_EQ(TSTEPS.DT, DAY);
    EXPECT_DOUBLE_EQ(TSCTL.DTPREV, DAY);
    EXPECT_DOUBLE_EQ(TSCTL.PPRED(2), 2.0e7 + 2.0e5);
    EXPECT_DOUBLE_EQ(TSCTL.SWPRED(3), 1.0);  // 1.5 clamped
    EXPECT_DOUBLE_EQ(TSCTL.SOPRED(3), 0.7);
    TSCTL.RSPRED(1) = 7.0;
    TSTEPX(2, IRUNST);
    EXPECT_EQ(TSCTLI.ITSHLD, 0);
    EXPECT_DOUBLE_EQ(TSCTL.RSPRED(1), 7.0);  // never predicted
}

TEST_F(StepSize, CutsAndTheMinimumStepStop) {
    kt::CaseDir dir;
    IOUNIT.IUDBG = 99;
    IOUNIT.IUPRN = 6;
    ASSERT_EQ(rt::open(99, (dir.path() / "CASE.DBG").string(), rt::Form::Text), 0);
    ASSERT_EQ(rt::open(6, (dir.path() / "CASE.PRN").string(), rt::Form::Text), 0);

    // Halving: the predictors move half way back to the start of the step.
    TSTEPS.DT = TSCTL.DTMIN;
    TSCTLI.ITSHLD = 3;
    TSCTL.PPRED(1) = 2.2e7;
    TSCTL.SWPRED(1) = 0.5;
    int IRUNST = 0;
    TSTEPX(1, IRUNST);
    EXPECT_EQ(IRUNST, 0);
    EXPECT_DOUBLE_EQ(TSTEPS.DT, TSCTL.DTMIN / 2.0);
    EXPECT_EQ(TSCTLI.ITSHLD, -2);
    EXPECT_DOUBLE_EQ(TSCTL.PPRED(1), 2.1e7);
    EXPECT_DOUBLE_EQ(TSCTL.SWPRED(1), 0.4);

    // The next cut of that step stops the run; DT and the predictors stay.
    TSTEPX(1, IRUNST);
    EXPECT_EQ(IRUNST, 1);
    EXPECT_DOUBLE_EQ(TSTEPS.DT, TSCTL.DTMIN / 2.0);
    EXPECT_DOUBLE_EQ(TSCTL.PPRED(1), 2.1e7);
    rt::close(99);
    rt::close(6);

    const std::vector<std::string> box = {
        "", "", "", "", "",
        " ___________________________________________________",
        " ^                                                 ^",
        " ^      TIME STEP IS CUT BELOW MINIMUM VALUE       ^",
        " ^                 RUN IS STOPPED                  ^",
        " ^_________________________________________________^"};
    EXPECT_EQ(dir.records("CASE.DBG"), box);
    EXPECT_EQ(dir.records("CASE.PRN"), box);
}

}  // namespace
