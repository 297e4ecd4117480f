// WELCON on the small well fixture: a table of switching cases for a producer and an injector of
// one completion in an oil cell at 20 MPa, and the drawdown completion that follows the largest
// potential.
#include "tests/simulator/wells/wellctl_fixture.hpp"

namespace {

using namespace wellctl_test;
using Welcon = Wells;

// One switching case: the well type given to add_well (1 producer, 2 injector), the control mode
// and the two alternatives set before WELCON, the values WALT1, WALT2 and DDMAX it may switch to,
// then the control, alternatives, PWF and WCTVAL expected after it.
struct Case {
    const char* what;
    int type, mode, a1, a2;
    double PWF, WALT1, WALT2, DDMAX;
    // expected
    int IWCTRL, IWALT1, IWALT2;
    // WCTVAL is preset to -7.0 in every case, so an expected -7.0 means WELCON left it untouched.
    double PWF_out, WCTVAL;
    // Null means CASE.DBG must stay empty; otherwise the well's shut warning must be its only
    // content.
    const char* warning;
};

TEST_F(Welcon, SwitchingCases) {
    // Producer oil rate at a BHP of 19 MPa: 1 MPa of drawdown.
    const double QO = PI0 * 1.0 * 1000.0 * 1.0e6 * 0.8;
    const double PA = 1.9e7;
    // Drawdown case, traced: 1 MPa of drawdown exceeds DDMAX 0.4 MPa, so the control becomes 8 and
    // PWF rises to PA + 1e6 - 4e5 = 19.6 MPa, the cell's 20 MPa less DDMAX, while the old mode 5
    // is kept as alternative 1.
    const Case cases[] = {
        {"producer above its maximum oil rate", 1, 1, 5, 0, PA, QO * 0.999, 0, 0,
         5, 0, 0, PA, QO * 0.999, nullptr},
        {"producer at exactly its maximum oil rate", 1, 1, 5, 0, PA, QO, 0, 0,
         1, 5, 0, PA, -7.0, nullptr},
        {"producer below its minimum BHP; drawdown not examined", 1, 5, 1, 8, PA, 0, 1.95e7, 1.0,
         1, 0, 8, 1.95e7, -7.0, nullptr},
        {"producer beyond its drawdown limit", 1, 5, 1, 8, PA, 0, 1.0e7, 4.0e5,
         8, 1, 0, PA + 1.0e6 - 4.0e5, -7.0, nullptr},
        {"producer that stops flowing, no alternative", 1, 5, 0, 0, 2.1e7, 0, 0, 0,
         0, 0, 0, 2.1e7, -7.0, PRODUCE_NO_CONSTRAINT.data()},
        {"producer that stops flowing, rate alternative without flow", 1, 5, 3, 0, 2.1e7, 1.0, 0,
         0, 0, 3, 0, 2.1e7, -7.0, PRODUCE_EITHER.data()},
        {"producer that stops flowing, BHP alternative", 1, 5, 1, 0, 2.1e7, 0, 1.5e7, 0,
         1, 0, 0, 1.5e7, -7.0, nullptr},
        {"injector above its maximum BHP, then beyond its buildup", 2, 3, 1, 4, 2.1e7, 0, 2.05e7,
         2.0e5, 4, 0, 0, 2.05e7 - 1.0e6 + 2.0e5, -7.0, nullptr},
        {"injector above its maximum BHP, buildup within", 2, 3, 1, 4, 2.1e7, 0, 2.05e7, 2.0e6,
         1, 0, 4, 2.05e7, -7.0, nullptr},
        {"injector that stops taking fluid, no alternative", 2, 3, 0, 0, 1.9e7, 0, 0, 0,
         0, 0, 0, 1.9e7, -7.0, PRODUCE_NO_CONSTRAINT.data()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The fixture state is reset for each case, so no well, control or debug record carries
        // over from the previous one; TearDown at the end of the loop body pairs with this call.
        SetUp();
        add_well(1, k.type, {1}, k.type == 1 ? "PROD1" : "INJ1");
        // Completion 1 is marked as the drawdown completion only for cases whose second
        // alternative is mode 8 or 4.
        WELCTL.IDDCMP(1) = k.a2 == 8 || k.a2 == 4 ? 1 : 0;
        WELSTR.CIMOB(1) = 2000.0;
        WELSTR.CIRVOL(1) = 1.0;
        WELSTR.WIRVOL(1) = 1.0;
        WELSTR.WIFW(1) = 1.0;
        JACBLK.IWCTRL(1) = k.mode;
        JACBLK.IWALT(1, 1) = k.a1;
        JACBLK.IWALT(2, 1) = k.a2;
        JACBLK.WALT1(1) = k.WALT1;
        JACBLK.WALT2(1) = k.WALT2;
        JACBLK.WCTVAL(1) = -7.0;
        WELRL.DDMAX(1) = k.DDMAX;
        WELIDX.IWOPEN(1) = 1;
        SOLN.PWF(1) = k.PWF;
        WELCON();
        EXPECT_EQ(JACBLK.IWCTRL(1), k.IWCTRL);
        EXPECT_EQ(JACBLK.IWALT(1, 1), k.IWALT1);
        EXPECT_EQ(JACBLK.IWALT(2, 1), k.IWALT2);
        EXPECT_DOUBLE_EQ(SOLN.PWF(1), k.PWF_out);
        EXPECT_EQ(JACBLK.WCTVAL(1), k.WCTVAL);
        // Only a case that ends with control 0 may clear the open flag.
        EXPECT_EQ(WELIDX.IWOPEN(1), k.IWCTRL == 0 ? 0 : 1);
        const Records dbg = records("CASE.DBG", 99);
        if (k.warning)
            EXPECT_EQ(dbg, shut_warning(k.type == 1 ? "PROD1" : "INJ1", k.warning));
        else
            EXPECT_TRUE(dbg.empty());
        TearDown();
    }
}

TEST_F(Welcon, TheDrawdownCompletionFollowsTheLargestPotential) {
    add_well(1, 1, {1, 2}, "PROD1");
    // Cell 2 at 21 MPa has the larger potential against a 19 MPa PWF, so the drawdown completion
    // must move from 1 to 2 while the control stays 8.
    SOLN.PRESS(2) = 2.1e7;
    WELCTL.IDDCMP(1) = 1;
    JACBLK.IWCTRL(1) = 8;
    WELRL.DDMAX(1) = 1.0e6;
    SOLN.PWF(1) = 1.9e7;
    WELCON();
    EXPECT_EQ(JACBLK.IWCTRL(1), 8);
    EXPECT_EQ(WELCTL.IDDCMP(1), 2);
}

TEST_F(Welcon, ShutWellsAreLeftAlone) {
    add_well(1, 1, {1}, "PROD1");
    JACBLK.IWCTRL(1) = 0;
    // Control 0 is kept even with PWF far above the 20 MPa cell: no switch, no flag change and no
    // warning.
    SOLN.PWF(1) = 2.5e7;
    WELIDX.IWOPEN(1) = 1;
    WELCON();
    EXPECT_EQ(JACBLK.IWCTRL(1), 0);
    EXPECT_EQ(WELIDX.IWOPEN(1), 1);
    EXPECT_TRUE(records("CASE.DBG", 99).empty());
}

}  // namespace
