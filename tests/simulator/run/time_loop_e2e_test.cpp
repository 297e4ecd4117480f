// End-to-end runs of the time loop: step sequences of the step-size control on the console,
// the report heads, the iteration summary, the completion boxes and statuses, the step-cut
// limit, and the solver set-up's model size box and its stop on a well completed twice.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"
#include "tests/simulator/support/deck_run.hpp"

namespace {

using kt::CaseDir;
using Records = std::vector<std::string>;

// The water-oil 3 x 3 x 2 deck without wells, IDEBUG 1; its recurrent section is a first block
// at time 0 and then `blocks`.
std::string water_oil_deck(const std::string& blocks) {
    std::string deck = kt::replace_card(kt::shared_deck("three_phase.deck"), "FORMULATION",
                                        "FORMULATION OW DISPERSED");
    deck = kt::replace_card(deck, "STOP", "");
    return kt::replace_card(deck, "TIME", "TIME 0.0\n" + blocks + "STOP");
}

// The driver's 9 x 9 x 1 deck with wells.
std::string wells_deck() { return kt::shared_deck("driver_9x9.deck"); }

// The times (in days) of the progress lines " END OF TIMESTEP  n TIME =  t  DAYS", in order;
// the step numbers must count 1, 2, ...
std::vector<double> progress_times(const CaseDir& c) {
    std::vector<double> times;
    for (const std::string& r : c.records("run.stdout")) {
        const std::size_t at = r.find(" TIME =");
        EXPECT_EQ(r.rfind(" END OF TIMESTEP ", 0), 0u) << r;
        EXPECT_NE(at, std::string::npos) << r;
        if (at == std::string::npos) continue;
        EXPECT_EQ(std::stoi(r.substr(17, at - 17)), static_cast<int>(times.size()) + 1) << r;
        EXPECT_EQ(r.substr(r.size() - 5), " DAYS") << r;
        times.push_back(std::stod(r.substr(at + 7)));
    }
    return times;
}

const Records NORMAL_BOX = {"",
                            "",
                            "",
                            "",
                            " *************************************************",
                            " ***                                           ***",
                            " ***     SIMULATOR RUN COMPLETED NORMALLY      ***",
                            " ***                                           ***",
                            " *************************************************"};
const std::string ABNORMAL = " *** SIMULATOR RUN DID NOT TERMINATE NORMALLY  ***";

bool ends_with(const Records& r, const Records& tail) {
    return r.size() >= tail.size() && Records(r.end() - tail.size(), r.end()) == tail;
}

TEST(TimeLoop, StepSequencesWithBothCriteriaOff) {
    struct Case {
        const char* name;
        std::string blocks;
        std::vector<double> days;
    };
    std::vector<double> every_two{1, 2};
    for (int t = 4; t <= 30; t += 2) every_two.push_back(t);
    const Case cases[] = {
        {"hold, three times the last step, landing", "TSSEL 1 0 0 0 0\nTIME 30.0\n",
         {1, 2, 5, 14, 30}},
        {"TSLIM", "TSSEL 1 0 0 0 0\nTSLIM 0.1 2.0\nTIME 30.0\n", every_two},
        {"TSSET", "TSSEL 1 0 0 0 0\nTSSET 4.0\nTIME 30.0\n", {4, 8, 20, 30}},
        {"two time cards", "TSSEL 1 0 0 0 0\nTIME 10.0\nTIME 30.0\n", {1, 2, 5, 10, 25, 30}},
        {"landing within 5 %", "TSSEL 1 0 0 0 0\nTIME 14.4\n", {1, 2, 5, 14.4}},
        {"no landing beyond 5 %", "TSSEL 1 0 0 0 0\nTIME 14.5\n", {1, 2, 5, 14, 14.5}},
    };
    for (const Case& k : cases) {
        CaseDir c;
        c.write_deck(water_oil_deck(k.blocks));
        ASSERT_EQ(c.run(), 0) << k.name << "\n" << c.stderr_text();
        const std::vector<double> got = progress_times(c);
        ASSERT_EQ(got.size(), k.days.size()) << k.name;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], k.days[i], 1e-12 * k.days[i]) << k.name << " step " << i + 1;
    }
}

TEST(TimeLoop, HeadsSummaryAndNormalEnd) {
    CaseDir c;
    c.write_deck(water_oil_deck("TSSEL 1 0 0 0 0\nTIME 30.0\n"));
    ASSERT_EQ(c.run(), 0) << c.stderr_text();
    const Records prn = c.records("CASE.PRN"), dbg = c.records("CASE.DBG"),
                  sum = c.records("CASE.SUM"), sol = c.records("CASE.SOL");
    EXPECT_TRUE(ends_with(dbg, NORMAL_BOX));
    EXPECT_TRUE(ends_with(prn, NORMAL_BOX));
    EXPECT_TRUE(ends_with(sum, NORMAL_BOX));

    const int sum_units = kt::find_record(
        sum, "  NO  (DAYS)  (PSIA)    (STB)      (BBL)      (MSCF)    (STB/D)     (BWPD)    "
             "(MCF/D)     (BBL)      (MSCF)     (BWPD)    (MCF/D) ");
    ASSERT_GE(sum_units, 6);
    EXPECT_EQ(sum[sum_units - 6], std::string(41, ' ') +
                                      "FIELD PRODUCTION/INJECTION SUMMARY BY TIME STEP");
    const int sol_units = kt::find_record(
        sol, "  NO  (DAYS) (DAYS)  CUTS ITRNS ITRNS ITRNS  (SEC)   (SEC)                           "
             "(PSIA)  (E-06)   (E-06)   (E-06)   (E-06) ");
    ASSERT_GE(sol_units, 6);
    EXPECT_EQ(sol[sol_units - 6], std::string(46, ' ') + "SOLUTION QUALITY SUMMARY BY TIME STEP");
    EXPECT_EQ(sol[sol_units + 1].substr(0, 12), " ---- ------");

    // The iteration summary of each of the five steps: headline, header, iterations 1, 2, ...
    const std::string HEADLINE = "     NEWTONIAN ITERATION SUMMARY";
    EXPECT_EQ(kt::count_record(dbg, HEADLINE), 5);
    for (int at = kt::find_record(dbg, HEADLINE); at >= 0;
         at = kt::find_record(dbg, HEADLINE, at + 1)) {
        ASSERT_LT(at + 6, static_cast<int>(dbg.size()));
        EXPECT_EQ(dbg[at + 1], "     ---------------------------");
        EXPECT_EQ(dbg[at + 2], "");
        EXPECT_EQ(dbg[at + 3].substr(0, 32), "        LARGEST PRESSURE CHANGE ");
        const std::string& head2 = dbg[at + 4];
        EXPECT_EQ(head2.substr(head2.size() - 35), "   RESIDUAL  ITERATIONS  RQSGOWPCON");
        EXPECT_EQ(dbg[at + 5], " " + std::string(130, '-'));
        for (int iter = 1; at + 5 + iter < static_cast<int>(dbg.size()); ++iter) {
            const std::string& line = dbg[at + 5 + iter];
            if (line.size() != 131 || line.substr(1, 3) != "  " + std::to_string(iter)) {
                EXPECT_GT(iter, 1);
                break;
            }
            EXPECT_EQ(line.substr(108, 7), "      0");  // the direct solver
        }
    }
}

TEST(TimeLoop, CutLimitEndsTheRunAbnormally) {
    std::string deck = kt::replace_card(wells_deck(), "NRCONVPARM", "NRCONVPARM 1 1 0.1 100.0");
    deck = kt::replace_card(deck, "NRCONVTOL", "NRCONVTOL 0.001 1.0E-9 1.0E-12");
    CaseDir c;
    c.write_deck(deck);
    EXPECT_EQ(c.run(), 2) << c.stderr_text();
    const Records dbg = c.records("CASE.DBG"), prn = c.records("CASE.PRN"),
                  sum = c.records("CASE.SUM");
    const std::string halved = "     ^                TIME STEP IS HALVED                  ^";
    EXPECT_EQ(kt::count_record(dbg, halved), 1);
    EXPECT_EQ(kt::count_record(prn, halved), 0);
    EXPECT_EQ(kt::count_record(
                  dbg, "     TIMESTEP SIZE CUT DUE TO EXCESSIVE NEWTONIAN ITERATIONS, NCUTS =  1"),
              1);
    const std::string limit = " THE MAXIMUM NUMBER OF CUTS ALLOWED IS          1";
    EXPECT_EQ(kt::count_record(dbg, limit), 1);
    EXPECT_EQ(kt::count_record(prn, limit), 1);
    for (const Records* r : {&dbg, &prn, &sum}) {
        ASSERT_GE(r->size(), 3u);
        EXPECT_EQ((*r)[r->size() - 5], ABNORMAL);
    }
    EXPECT_TRUE(c.records("run.stdout").empty());
}

// A LAB core whose step after the first day cannot converge (one Newton iteration against
// tolerances it cannot meet) and is cut below its smallest step of 5 minutes: the run ends with
// status 2 on its last accepted step. Every file it leaves describes that step as a run stopped
// there by the deck would: the step lines, the export, the x-y and graphics records; the
// failed step writes no step line, and the last restart point is that of the accepted step.
// The console names the cause that ended the run, not the halvings before it.
TEST(TimeLoop, StepCutBelowItsMinimumEndsOnTheLastAcceptedStep) {
    std::string base = kt::small_unit_deck("LAB", {"1440.0", "2880.0"});
    base = kt::insert_before(base, "WATPROP",
                             "PLVFREQ 3 1\nXYPLOTFREQ 3 1\nPLVRECUR\n   PRESS WSAT\n"
                             "XYPLOT\n   WELLS FIELD");
    const std::string failing = kt::insert_before(
        base, "TIME 2880.0",
        "TSLIM 5.0 10.0\nNRCONVPARM 1 30 0.1 100.0\nNRCONVTOL 0.001 1.0E-9 1.0E-12\n"
        "RESTARTFREQ 1");
    const std::string stopped = kt::replace_card(base, "TIME 2880.0", "");

    CaseDir f, s;
    f.write_deck(failing);
    s.write_deck(stopped);
    ASSERT_EQ(f.run(), 2) << f.stderr_text();
    ASSERT_EQ(s.run(), 0) << s.stderr_text();
    EXPECT_EQ(f.stderr_text(),
              "KOVRA_RUN: the run stopped with status 2; the cause is in CASE.DBG: TIME STEP IS "
              "CUT BELOW MINIMUM VALUE\n");
    const Records dbg = f.records("CASE.DBG");
    EXPECT_GE(kt::count_record(dbg, "     ^        NEWTON ITERATION FAILED TO CONVERGE          ^"),
              1);
    EXPECT_EQ(kt::count_record(dbg, " ^      TIME STEP IS CUT BELOW MINIMUM VALUE       ^"), 1);

    // The step lines: those of the stopped run, the failed step adds none.
    Records sum = f.records("CASE.SUM"), sum_stopped = s.records("CASE.SUM");
    ASSERT_EQ(sum[sum.size() - 5], ABNORMAL);
    ASSERT_TRUE(ends_with(sum_stopped, NORMAL_BOX));
    sum.resize(sum.size() - 11);
    sum_stopped.resize(sum_stopped.size() - NORMAL_BOX.size());
    EXPECT_TRUE(sum == sum_stopped) << sum.back();
    const int steps = std::stoi(sum_stopped.back().substr(1, 4));
    EXPECT_EQ(sum_stopped.back().substr(5, 7), "  1440.");
    EXPECT_EQ(f.records("run.stdout"), s.records("run.stdout"));

    // The export, the x-y and the graphics records, byte for byte.
    for (const char* name : {"PreSatDataL.dat", "CASE.XYP", "CASE.GRO", "CASE.GRI"})
        EXPECT_TRUE(f.read(name) == s.read(name)) << name;

    // The last restart point: at the accepted step and its time.
    const Records prn = f.records("CASE.PRN");
    const int written = kt::find_record(
        prn, "     RESTART RECORD WRITTEN AT ITIME            " +
                 std::string(10 - std::to_string(steps).size(), ' ') + std::to_string(steps));
    ASSERT_GT(written, 0);
    EXPECT_EQ(prn[written + 1], "                               TIME    (MIN)       1440.00");
}

TEST(SolverSetup, ModelSizeBoxWithDebugOutputOnly) {
    const std::string BOX = "     I               MODEL SIZE INFORMATION                I";
    CaseDir c;
    c.write_deck(wells_deck());
    ASSERT_EQ(c.run(), 0) << c.stderr_text();
    const Records prn = c.records("CASE.PRN");
    const int at = kt::find_record(prn, BOX);
    ASSERT_GE(at, 0);
    // 81 cells of 2 equations and 5 wells: 167 equations plus one; the rest from the set-up.
    EXPECT_EQ(prn[at + 3], "      TOTAL NUMBER OF EQUATIONS PLUS ONE                168");
    for (int i : {4, 5, 6, 7}) EXPECT_EQ(prn[at + i].size(), 59u) << prn[at + i];
    EXPECT_EQ(prn[at + 8], "      TOTAL SPACE REQUIRED FOR LINEAR");
    EXPECT_EQ(prn[at + 9].substr(0, 24), "        EQUATION SOLVER ");

    CaseDir quiet;
    quiet.write_deck(kt::replace_card(wells_deck(), "IDEBUG", "IDEBUG        0"));
    ASSERT_EQ(quiet.run(), 0) << quiet.stderr_text();
    EXPECT_EQ(kt::find_record(quiet.records("CASE.PRN"), BOX), -1);
}

TEST(SolverSetup, WellCompletedTwiceInOneCellStopsTheSetUp) {
    std::string deck = wells_deck();
    // The completion line of PROD1, given twice.
    const std::size_t from = deck.find("     2    2    1     -1   0.14585");
    ASSERT_NE(from, std::string::npos);
    const std::size_t to = deck.find('\n', from) + 1;
    deck.insert(to, deck.substr(from, to - from));
    CaseDir c;
    c.write_deck(deck);
    EXPECT_EQ(c.run(), 1);
    // Cell (2, 2, 1) is active cell 11: its first equation is 21 in the unpermuted numbering.
    const Records prn = c.records("CASE.PRN");
    // Free-format records: a leading blank before each text.
    const int at = kt::find_record(prn, "  DUPLICATE ENTRY IN EQUATION           21");
    ASSERT_GE(at, 0);
    EXPECT_EQ(prn[at + 1], "  CHECK INPUT DATA TO SYMFAC ");
    for (const char* name : {"CASE.DBG", "CASE.SUM"}) {
        for (const std::string& r : c.records(name)) {
            EXPECT_EQ(r.find("DUPLICATE ENTRY"), std::string::npos) << name;
            EXPECT_EQ(r.find("SYMFAC"), std::string::npos) << name;
        }
    }
    EXPECT_TRUE(c.records("run.stdout").empty());
}

}  // namespace
