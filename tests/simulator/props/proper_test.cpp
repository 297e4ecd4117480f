// PROPER: the order of its evaluators on a water-oil run, repeated calls, and its workspace check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/props/props.hpp"
#include "simulator/state/run_control.hpp"
#include "tests/simulator/props/pvt_fixture.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

using namespace props_test;

// Runs PROPER on three water-oil cells with no gas phase, then calls it again on the same inputs
// to check that the repeat leaves every cell record byte for byte the same.
TEST_F(Props, ProperWaterOilRunAndRepeatedCalls) {
    set_phases(1, 1, 0);
    GRIDMP.IPHASE = 2;
    for (int L = 1; L <= 3; ++L) {
        SOLN.PRESS(L) = 1.0e7 + 1.0e6 * L;
        SOLN.RS(L) = 40.0;
        SOLN.WSAT(L) = 0.3;
        SOLN.OSAT(L) = 0.7;
        // Nonzero gas values are seeded before the call, so the zero expectations below show that
        // PROPER itself clears these gas members rather than leaving them as they were.
        GASCEL.RBG(L) = GASCEL.RHOG(L) = 5.0;  // stale values of an earlier call
        WATCEL.WOCDEPTH(L) = 2500.0;
    }
    // The workspace is exactly PROPER_KR_WORDS long, the size the call is given here.
    std::vector<double> A(PROPER_KR_WORDS);
    PROPER(A.data(), (int)PROPER_KR_WORDS);
    for (int L = 1; L <= 3; ++L) {
        EXPECT_EQ(GASCEL.RVISG(L), 1.0);
        EXPECT_EQ(GASCEL.RBG(L), 0.0);
        EXPECT_EQ(GASCEL.DRBGP(L), 0.0);
        EXPECT_EQ(GASCEL.RHOG(L), 0.0);
        EXPECT_EQ(GASCEL.DRHOGP(L), 0.0);
        EXPECT_GT(OILCEL.RBO(L), 0.0);
        EXPECT_EQ(OILCEL.PCOIL(L), 0.0);
        EXPECT_EQ(WATCEL.WOCDEPTH(L), 2500.0);  // not a member of the dispersed evaluators
    }
    // The three phase blocks are written after each call and compared as raw data, so any member
    // changed by the second call shows up as a mismatch.
    rt::RecordOut first, second;
    put(first, WATCEL);
    put(first, OILCEL);
    put(first, GASCEL);
    PROPER(A.data(), (int)PROPER_KR_WORDS);
    put(second, WATCEL);
    put(second, OILCEL);
    put(second, GASCEL);
    EXPECT_EQ(first.data(), second.data());
}

// The workspace check: the dispersed plan needs 200,000 words, the mixed and segregated 1,200,000.
TEST(ProperWorkspace, OneWordShortStopsWithTheBox) {
    // need is the exact word count at which PROPER passes: IFDIST 0 and a negative value take the
    // 200,000-word dispersed plan, while 1 and 2 take 1,200,000.
    struct Case { int ifdist; int need; };
    for (const Case c : {Case{0, 200000}, Case{-99999, 200000}, Case{1, 1200000}, Case{2, 1200000}}) {
        kt::CaseDir dir;
        const std::string dbg = (dir.path() / "CASE.DBG").string();
        const std::string prn = (dir.path() / "CASE.PRN").string();
        const std::string sum = (dir.path() / "CASE.SUM").string();
        GRIDMP.NACT = 1;
        GRIDMP.IFDIST = c.ifdist;
        set_phases(0, 0, 0);
        std::vector<double> A(c.need);
        PROPER(A.data(), c.need);  // exactly the need passes
        // The short call runs in a child process with units 99, 6 and 7 opened on the case files,
        // so the stop message is written to all three; only exit code 1 is checked here.
        EXPECT_EXIT(
            {
                IOUNIT.IUDBG = 99;
                IOUNIT.IUPRN = 6;
                IOUNIT.IUSUM = 7;
                rt::open(99, dbg, rt::Form::Text);
                rt::open(6, prn, rt::Form::Text);
                rt::open(7, sum, rt::Form::Text);
                PROPER(A.data(), c.need - 1);
            },
            ::testing::ExitedWithCode(1), "");
        for (const char* file : {"CASE.DBG", "CASE.PRN", "CASE.SUM"}) {
            const std::vector<std::string> recs = dir.records(file);
            // Each count is right-justified in a 10-character field, so 200000 gets 4 leading
            // spaces; the increase is 1 because the workspace is one word short.
            const std::vector<std::string> expect = {
                "1", "", "", "     INSUFFICIENT WORKSPACE AVAILABLE IN PROPER",
                "     THE WORKSPACE REQUIRED IS                " + kt::padded("", 10 - std::to_string(c.need).size()) +
                    std::to_string(c.need),
                "     THE AVAILABLE WORKSPACE IS               " + kt::padded("", 10 - std::to_string(c.need - 1).size()) +
                    std::to_string(c.need - 1),
                "     THE PARAMETER MXWORK MUST BE INCREASED BY         1",
                "     THE PROGRAM IS STOPPING IN PROPER"};
            // The same records are expected in the DBG, PRN and SUM files.
            EXPECT_EQ(recs, expect) << file << " IFDIST " << c.ifdist;
        }
    }
}

}  // namespace
