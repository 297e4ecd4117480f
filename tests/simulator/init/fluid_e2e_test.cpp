// KOVRA_RUN on decks whose fluid section is the point: the fluid property tables in CASE.PRN,
// the initialization report's Rs taken from them, and a faulty oil table reported with the
// missing gas density before the error pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"

namespace {

const std::string FLUID =
    "WATPROP 3500 1.02 0.50 1.01 3.0E-06\n"
    "OILPROP 0.85\n"
    " 500.0  1.10  1.20  100.0  1.0E-05  0.0\n"
    "1500.0  1.20  0.95  300.0  1.0E-05  0.0\n"
    "2500.0  1.30  0.80  500.0  1.0E-05  0.0\n"
    "3500.0  1.40  0.70  700.0  1.0E-05  0.0\n"
    "4500.0  1.50  0.62  900.0  1.0E-05  0.0\n"
    "5500.0  1.60  0.56 1100.0  1.0E-05  0.0\n";
const std::string GAS =
    "GASPROP 0.7\n"
    " 500.0  0.0060  0.013\n"
    "3500.0  0.0009  0.020\n"
    "5500.0  0.0006  0.026\n";

// The clean three-phase deck with the fluid section `fluid` and the bubble point at 3500 psia.
std::string deck_with(const std::string& fluid) {
    std::string deck = kt::shared_deck("clean_3phase.deck");
    const std::size_t a = deck.find("WATPROP");
    deck.replace(a, deck.find("WATEROILPERM") - a, fluid);
    return kt::replace_card(deck, "UNDERSATEQ1", "UNDERSATEQ1 8400.0 4800.0 8500.0 3500.0");
}

std::string error_banner() {
    std::string b = " ";
    for (int i = 0; i < 6; ++i) b += "=====  ERROR  =====";
    return b;
}

TEST(FluidE2E, TablesFromWatpropAndTheInitialRs) {
    kt::CaseDir dir;
    dir.write_deck(deck_with(FLUID + GAS));
    dir.run();
    const std::vector<std::string> prn = dir.records("CASE.PRN");

    const int head = kt::find_record(prn, "     I                        WATER                        I");
    ASSERT_GT(head, 0);
    EXPECT_EQ(prn[head + 3], "      SURFACE DENSITY  (SP. GR.)                       1.02");
    const int first = kt::find_record(prn, "         500.0                1.0191              0.5000E+00", head);
    ASSERT_EQ(first, head + 10);
    std::vector<std::string> pressures;
    for (int i = first; i < first + 15; ++i) pressures.push_back(prn[i].substr(0, 14));
    const std::vector<std::string> expect = {
        "         500.0", "         857.0", "        1214.0", "        1571.0", "        1928.0",
        "        2285.0", "        2642.0", "        2999.0", "        3500.0", "        3713.0",
        "        4070.0", "        4427.0", "        4784.0", "        5141.0", "        5498.0"};
    EXPECT_EQ(pressures, expect);
    EXPECT_EQ(prn[first + 8], "        3500.0                1.0100              0.5000E+00");
    EXPECT_EQ(prn[first + 15], "");

    EXPECT_GE(kt::find_record(prn, "      GAS DENSITY  (GAS GRAV.)                      0.7000"), 0);
    // SATRSX at the 3500 psia bubble point.
    EXPECT_GE(kt::find_record(prn, "        OF THE RESERVOIR OIL        (SCF/STB)         700.0"), 0);
}

TEST(FluidE2E, NegativeCompressibilityAndNoGasDensityInAWaterOilRun) {
    std::string oil = FLUID;
    oil.replace(oil.find("1500.0  1.20  0.95  300.0  1.0E-05"), 34, "1500.0  1.20  0.95  300.0 -1.2E-05");
    std::string deck = deck_with(oil);
    deck = kt::replace_card(deck, "FORMULATION", "FORMULATION OW IMPLICIT DISPERSED");
    const std::size_t og = deck.find("OILGASPERM");
    deck.erase(og, deck.find("RCOMPRESS") - og);
    kt::CaseDir dir;
    dir.write_deck(deck);
    EXPECT_EQ(dir.run(), 1);
    const std::vector<std::string> dbg = dir.records("CASE.DBG");
    const std::vector<std::string> prn = dir.records("CASE.PRN");
    const std::string banner = error_banner();

    const int comp =
        kt::find_record(dbg, "     OIL PROPERTIES TABLE HAS ZERO OR NEGATIVE OIL COMPRESSIBILITY VALUES.");
    ASSERT_GE(comp, 3);
    EXPECT_EQ(dbg[comp - 3], banner);
    const int fvf = kt::find_record(dbg, "     OIL PROPERTIES TABLE HAS ZERO OR NEGATIVE OIL FVF VALUES.", comp);
    EXPECT_GT(fvf, comp);
    const int gas = kt::find_record(prn, "     GAS SURFACE DENSITY WAS MISSING IN INPUT");
    ASSERT_GE(gas, 3);
    EXPECT_EQ(prn[gas - 3], banner);
    EXPECT_EQ(prn[gas + 2], "     THE RUN WILL TERMINATE AFTER PROCESSING REMAINDER OF DATA.");
    EXPECT_EQ(kt::find_record(prn, "     I                         GAS                         I"), -1);
    // The error pass follows (from the rock-fluid section) and closes the run; no initialization
    // report.
    EXPECT_GE(kt::find_record(prn, " ***   AN ERROR OCCURRED WHILE PROCESSING THE  ***", gas), 0);
    EXPECT_EQ(kt::find_record(prn, "     I   INITIALIZATION DATA FOR PRESSURE AND SATURATION   I"), -1);
}

// A water, oil or gas table of one line gives nothing to read between its lines: an error box
// that names the table, the error pass and status 1; the terminal names the table's card.
TEST(FluidE2E, ATableOfOneLineIsAnError) {
    const std::string WATER = "WATERPROP 1.02\n 500.0  1.01  0.50\n3500.0  1.00  0.50\n";
    struct Case {
        std::string fluid, box, card;
    };
    const Case cases[] = {
        {"WATERPROP 1.02\n 500.0  1.01  0.50\n" + FLUID.substr(FLUID.find("OILPROP")) + GAS,
         " WATERPROP TABLE FOR REGION  1 NEEDS AT LEAST TWO LINES", "WATERPROP 1.02"},
        {WATER + "OILPROP 0.85\n 500.0  1.10  1.20  100.0  1.0E-05  0.0\n" + GAS,
         " OILPROP TABLE FOR REGION  1 NEEDS AT LEAST TWO LINES", "OILPROP 0.85"},
        {WATER + FLUID.substr(FLUID.find("OILPROP")) + "GASPROP 0.7\n  14.7  0.1667  0.0080\n",
         " GASPROP TABLE FOR REGION  1 NEEDS AT LEAST TWO LINES", "GASPROP 0.7"},
    };
    for (const Case& c : cases) {
        kt::CaseDir dir;
        dir.write_deck(deck_with(c.fluid));
        EXPECT_EQ(dir.run(), 1) << c.box;
        const std::vector<std::string> dbg = dir.records("CASE.DBG");
        const int at = kt::find_record(dbg, c.box);
        ASSERT_GE(at, 1) << c.box;
        EXPECT_EQ(dbg[at - 1], " ====== ERROR: IN INPUT DECK READER: ILFLUB =========");
        EXPECT_NE(dir.stderr_text().find(": " + c.card + "\n"), std::string::npos) << dir.stderr_text();
    }
}

}  // namespace
