// ELIMIT on prepared step rates: the five tests in order, the heading box once per call, the
// closing box and the end status only when the shut-ins leave no producer with a target.
#include "tests/simulator/wells/wellctl_fixture.hpp"

namespace {

using namespace wellctl_test;
using Elimit = Wells;

const Records HEADING = {
    "1",
    "     _______________________________________________________",
    "     I                                                     I",
    "     I  THE FOLLOWING WELLS WERE SHUT-IN FOR VIOLATING AN  I",
    "     I  ECONOMIC CONTSRAINT                                I",
    "     I_____________________________________________________I",
    ""};
const Records CLOSING = {
    "1",
    "     _______________________________________________________",
    "     I                                                     I",
    "     I  ALL OF THE PRODUCTION WELLS ARE BEING SHUTIN DUE   I",
    "     I  TO ECONOMIC CONSTRAINTS.  THE RUN WILL BE STOPPED  I",
    "     I  AFTER THIS TIMESTEP IS COMPLETED.                  I",
    "     I_____________________________________________________I"};

Records operator+(Records a, const Records& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(Elimit, AProducerWithoutOilBreaksBothRatiosAndIsShutOnce) {
    add_well(1, 1, {1}, "PROD1");
    WELCTL.ITARG(1) = 5;
    WELRL.QTARG(1) = 1.0e-3;
    WELRL.PTARG(1) = 1.0e6;
    WELIDX.IWOPEN(1) = 1;
    ECOLIM.MAXWOR(1) = 5.0;
    ECOLIM.MAXGOR(1) = 200.0;
    WELRAT.QWWEL(1) = 1.0e-4;
    WELRAT.QGWEL(1) = 1.0e-3;
    int ISTAT = 0;
    ELIMIT(ISTAT);
    EXPECT_EQ(ISTAT, 1);
    EXPECT_EQ(WELCTL.ITARG(1), -1);
    EXPECT_EQ(WELRL.QTARG(1), 0.0);
    EXPECT_EQ(WELRL.PTARG(1), 0.0);
    const Records lines = {"     PROD1      (WELL   1) EXCEEDED MAXIMUM WOR.",
                           "     PROD1      (WELL   1) EXCEEDED MAXIMUM GOR."};
    EXPECT_EQ(records("CASE.PRN", 6), HEADING + lines + CLOSING);
    EXPECT_EQ(records("CASE.SUM", 7), CLOSING);
    EXPECT_EQ(records("CASE.DBG", 99), CLOSING);
}

TEST_F(Elimit, TheFiveTestsAndWhoIsTested) {
    // Well 1 fails the oil and gas minimums and the WGR; 2 keeps producing within a zero WOR
    // limit but makes no water; 3 did not flow; 4 is an injector.
    const char* names[] = {"W1", "W2", "W3", "W4"};
    for (int w = 1; w <= 4; ++w) {
        add_well(w, w == 4 ? 2 : 1, {1}, names[w - 1]);
        WELCTL.ITARG(w) = 5;
        WELIDX.IWOPEN(w) = w == 3 ? 0 : 1;
        WELRAT.QOWEL(w) = 1.0e-4;
        WELRAT.QGWEL(w) = 1.0e-3;
    }
    ECOLIM.MINOIL(1) = 2.0e-4;
    ECOLIM.MINGAS(1) = 2.0e-3;
    ECOLIM.MAXWGR(1) = 0.0;
    WELRAT.QWWEL(1) = 1.0e-6;
    ECOLIM.MAXWOR(2) = 0.0;
    ECOLIM.MINOIL(3) = ECOLIM.MINOIL(4) = 1.0;
    int ISTAT = 0;
    ELIMIT(ISTAT);
    EXPECT_EQ(ISTAT, 0);
    EXPECT_EQ(WELCTL.ITARG(1), -1);
    for (int w = 2; w <= 4; ++w) EXPECT_EQ(WELCTL.ITARG(w), 5);
    const Records lines = {"     W1         (WELL   1) FAILED TO MEET MINIMUM OIL RATE.",
                           "     W1         (WELL   1) FAILED TO MEET MINIMUM GAS RATE.",
                           "     W1         (WELL   1) EXCEEDED MAXIMUM WGR."};
    EXPECT_EQ(records("CASE.PRN", 6), HEADING + lines);
    EXPECT_TRUE(records("CASE.SUM", 7).empty());

    // A call without violations writes nothing, even with no producer left.
    WELIDX.IWOPEN(1) = 0;
    WELCTL.ITARG(2) = WELCTL.ITARG(3) = 0;
    ISTAT = 0;
    ELIMIT(ISTAT);
    EXPECT_EQ(ISTAT, 0);
}

}  // namespace
