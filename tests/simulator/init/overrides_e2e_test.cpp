// KOVRA_RUN on an SI three-phase deck of three cells in a row with override cards after its grid
// section: the override warnings and error boxes in CASE.DBG and how the run ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"

namespace {

using Records = std::vector<std::string>;

const std::string CLOSING = " ***   AN ERROR OCCURRED WHILE PROCESSING THE  ***";
const std::string CLOSE_LINE = "     THE RUN WILL TERMINATE AFTER PROCESSING REMAINDER OF DATA.";
std::string banner(const std::string& word) {
    std::string b = " ";
    for (int i = 0; i < 6; ++i) b += word;
    return b;
}
const std::string ERROR_BANNER = banner("=====  ERROR  =====");
const std::string WARNING_BANNER = banner("===== WARNING =====");

// Rs on one line through 50 m3/m3 at 1.0E7 Pa and 100 at 2.0E7 Pa; connate water 0.2.
const std::string SI_DECK_HEAD =
    "SIMULATOR KOVRA\n"
    "TITLE OVERRIDES\n"
    "START 1-JAN-1990\n"
    "UNITS SI\n"
    "FORMULATION OWG IMPLICIT DISPERSED\n"
    "MODELSIZE 3 1 1\n"
    "IDEBUG 1\n"
    "WATPROP 1.0E5 1000.0 0.0005 1.0 4.0E-10\n"
    "OILPROP 800.0\n"
    " 1.0E5  1.05  0.0015    0.5  1.0E-9  0.0\n"
    " 1.0E7  1.20  0.0010   50.0  1.0E-9  0.0\n"
    " 2.0E7  1.30  0.0008  100.0  1.0E-9  0.0\n"
    " 3.0E7  1.40  0.0007  150.0  1.0E-9  0.0\n"
    "GASPROP 0.8\n"
    " 1.0E5  1.0     1.0E-5\n"
    " 1.0E7  0.01    1.5E-5\n"
    " 2.0E7  0.005   2.0E-5\n"
    " 3.0E7  0.0035  2.5E-5\n"
    "WATEROILPERM\n"
    "0.20  0.0     1.0    0.0\n"
    "0.50  0.10    0.10   0.0\n"
    "1.00  1.00    0.0    0.0\n"
    "WCONNATE 0.2\n"
    "OILGASPERM\n"
    "0.0   0.0     1.0    0.0\n"
    "0.30  0.20    0.20   0.0\n"
    "0.80  1.00    0.0    0.0\n"
    "RCOMPRESS 4.0E-10 1.0E5\n"
    "UNDERSATEQ1 2000.0 2.0E7 2100.0 1.5E7\n"
    "DXA\nALL = 100.0\nDYA\nALL = 100.0\nTDEPTH\nALL = 2000.0\nGROSS\nALL = 10.0\n"
    "NET\nALL = 10.0\nPOROSITY\nALL = 0.2\nXPERM\nALL = 1.0E-13\nYPERM\nALL = 1.0E-13\n"
    "ZPERM\nALL = 1.0E-14\n";
const std::string SI_DECK_TAIL = "TIME 86400.0\nSTOP\n";

struct RunResult {
    int status = -1;
    Records prn, dbg;
};

// `maps` adds the initial maps of pressure, saturations and Rs to the output control.
RunResult run(const std::string& overrides, bool maps = false) {
    kt::CaseDir dir;
    std::string deck = SI_DECK_HEAD + overrides + SI_DECK_TAIL;
    if (maps) deck = kt::insert_before(deck, "WATPROP", "MAPSRECUR\nPRESS\nWSAT\nOSAT\nRS");
    dir.write_deck(deck);
    RunResult r;
    r.status = dir.run();
    r.prn = dir.records("CASE.PRN");
    r.dbg = dir.records("CASE.DBG");
    return r;
}

// The one row of an initial map of the three cells, or "" when the map is not printed.
std::string map_row(const Records& prn, const std::string& title) {
    const int h = kt::find_record(prn, "     " + title);
    if (h < 0 || h + 4 >= static_cast<int>(prn.size())) return "";
    return prn[h + 4];
}

// Index of the first occurrence of `block` as consecutive records, or -1.
int find_block(const Records& recs, const Records& block) {
    for (std::size_t i = 0; i + block.size() <= recs.size(); ++i) {
        bool all = true;
        for (std::size_t j = 0; j < block.size() && all; ++j) all = recs[i + j] == block[j];
        if (all) return static_cast<int>(i);
    }
    return -1;
}

// RS 65 then BUBBLEP 1.4E7 gives Rs 70 (warning 1); at the overridden 1.0E7 Pa the saturated Rs
// is 50, so every cell is reset (warning 4, with the Rs before the reset).
TEST(OverridesRun, BubblePointAfterRsAndTheReset) {
    const RunResult r = run(
        "PRESS\nALL = 1.0E7\nRS\nALL = 65\nBUBBLEP\nALL = 1.4E7\n"
        "WATERSAT\nCELLS 1 3 1 1 1 1 = 0.4 0.300 0.2\nOILSAT\nCELLS 1 3 1 1 1 1 = 0.56 0.701 0.8\n");
    EXPECT_GE(find_block(r.dbg, {"", "", WARNING_BANNER,
                                 "     BUBBLE-POINT PRESSURE (PB) OVERRIDES WERE ENTERED FOLLOWING "
                                 "SOLUTION GAS-OIL RATIO (RS) OVERRIDES.",
                                 "     RS VALUES WILL BE REPLACED BY VALUES DETERMINED BY THE "
                                 "SATURATED OIL RS AT PB WHERE THE DATA OVERLAP."}),
              0);
    EXPECT_GE(find_block(r.dbg, {"", "", WARNING_BANNER,
                                 "     CELL     1    1    1 (ACT #    1) HAS RS OF     70.000 RS OF "
                                 "SATURATED OIL IS     50.000.  THE RS OF THE CELL HAS BEEN RESET."}),
              0);
    EXPECT_EQ(kt::find_record(r.dbg, "     CELL     3    1    1 (ACT #    3) HAS RS OF     70.000 RS "
                                     "OF SATURATED OIL IS     50.000.  THE RS OF THE CELL HAS BEEN "
                                     "RESET."),
              kt::find_record(r.dbg, "     CELL     2    1    1 (ACT #    2) HAS RS OF     70.000 RS "
                                     "OF SATURATED OIL IS     50.000.  THE RS OF THE CELL HAS BEEN "
                                     "RESET.") + 4);
    EXPECT_EQ(kt::find_record(r.dbg, CLOSING), -1);
    EXPECT_EQ(kt::find_record(r.dbg, ERROR_BANNER), -1);
}

// The initial state takes the overridden values: pressures, Rs reset to the saturated value at
// each pressure where the bubble point gave more, saturations scaled above connate water 0.2
// (a sum of 0.96 and one of 1.001), a sum of 1 left alone.
TEST(OverridesRun, InitialReportShowsTheOverrides) {
    const RunResult r = run(
        "PRESS\nCELLS 1 3 1 1 1 1 = 1.0E7 1.2E7 1.3E7\nRS\nALL = 65\nBUBBLEP\nALL = 1.4E7\n"
        "WATERSAT\nCELLS 1 3 1 1 1 1 = 0.4 0.300 0.2\nOILSAT\nCELLS 1 3 1 1 1 1 = 0.56 0.701 0.8\n",
        true);
    ASSERT_GE(kt::find_record(r.prn, "     INITIAL OIL PRESSURE     (PA)    "), 0);
    EXPECT_EQ(map_row(r.prn, "INITIAL OIL PRESSURE     (PA)    "),
              "     1    10000000.0  12000000.0  13000000.0");
    EXPECT_EQ(map_row(r.prn, "INITIAL SOLUTION GAS RATIO (M**3/M**3) "),
              "     1          50.0        60.0        65.0");
    EXPECT_EQ(map_row(r.prn, "INITIAL WATER SATURATION"),
              "     1        0.4105      0.2999      0.2000");
    EXPECT_EQ(map_row(r.prn, "INITIAL OIL SATURATION"),
              "     1        0.5895      0.7001      0.8000");
}

// A deck as the driver writes it for a rerun: WATERSAT, OILSAT and PRESS blocks over every cell,
// three decimals each, so that sums of 0.999 and 1.001 come back to 1. The initial state is that
// of the blocks, not the equilibrium's (2.0E7 Pa at the cell centres, Sw 0.2).
TEST(OverridesRun, RerunDeckOfTheDriver) {
    const std::string header = "  CELLS    1   3   1   1   1   1  =\n";
    const RunResult r = run("WATERSAT\n" + header + "     0.250\n     0.300\n     0.350\n" +
                                "OILSAT\n" + header + "     0.750\n     0.701\n     0.649\n" +
                                "PRESS\n" + header +
                                "18000000.000\n19000000.000\n21000000.000\n",
                            true);
    ASSERT_GE(kt::find_record(r.prn, "     INITIAL OIL PRESSURE     (PA)    "), 0);
    EXPECT_EQ(kt::find_record(r.dbg, WARNING_BANNER), -1);
    EXPECT_EQ(kt::find_record(r.dbg, ERROR_BANNER), -1);
    EXPECT_EQ(map_row(r.prn, "INITIAL OIL PRESSURE     (PA)    "),
              "     1    18000000.0  19000000.0  21000000.0");
    EXPECT_EQ(map_row(r.prn, "INITIAL WATER SATURATION"),
              "     1        0.2500      0.2999      0.3502");
    EXPECT_EQ(map_row(r.prn, "INITIAL OIL SATURATION"),
              "     1        0.7500      0.7001      0.6498");
}

// Data errors of the overrides: their boxes, every cell checked, then the error pass (exit 1).
TEST(OverridesRun, ErrorsEndInTheErrorPass) {
    struct Case {
        const char* name;
        std::string cards;
        std::vector<Records> boxes;  // each as consecutive records from its first empty line
    };
    const Case cases[] = {
        {"pore volume 0 and a saturation sum of 1.06",
         "POREVOLUME\nCELLS 2 2 1 1 1 1 = 0\nWATERSAT\nALL = 0.5\nOILSAT\nALL = 0.5\n"
         "CELLS 3 3 1 1 1 1 = 0.56\n",
         {{"", "", ERROR_BANNER, "     CELL     2    1    1 (ACT #    2) HAS INVALID PORE VOLUME.",
           "", CLOSE_LINE},
          {"", "", ERROR_BANNER, "     CELL     3    1    1 (ACT #    3) SUM OF SATURATIONS",
           " IS >1.05 OR <0.95; SW, SO, SG =   0.5000  0.5600  0.0000", "", CLOSE_LINE}}},
        {"porosity after the overrides", "PRESS\nALL = 1.0E7\nPOROSITY\nALL = 0.3\n",
         {{"", "", "", ERROR_BANNER, "", "",
           "     ERROR IN READING CELL DATA.  POROSITY     KEYWORD INCORRECT OR OUT OF ORDER.", "",
           CLOSE_LINE}}},
        {"a DX card among the overrides", "PRESS\nALL = 1.0E7\nDX\n100 100 100\n",
         {{"", "", "", ERROR_BANNER, "", "",
           "     ERROR IN READING CELL DATA.  DXA          KEYWORD INCORRECT OR OUT OF ORDER.", "",
           CLOSE_LINE}}},
        {"copy from porosity", "PRESS\nCOPY POROSITY\nXTRANS\nALL = 1.0E-12\n",
         {{"", "", "", ERROR_BANNER, "", "",
           "     POROSITY     ARRAY MAY NOT BE COPIED FROM IN THIS SECTION FOR THIS MODEL.", "",
           CLOSE_LINE}}},
        {"copy from the region numbers", "XTRANS\nCOPY KRREGION\n",
         {{"", "", "", ERROR_BANNER, "", "",
           "     KRREGION     ARRAY MAY NOT BE COPIED FROM IN THIS SECTION FOR THIS MODEL.", "",
           CLOSE_LINE}}},
        {"copy from a saturation is refused by the card reader", "OILSAT\nCOPY GASSAT\n",
         {{" ====== ERROR: IN INPUT DECK READER: ILGARR =========",
           " COPY CARD: ARRAY TYPE  GASSAT NOT RECOGNIZED"},
          {"", "", ERROR_BANNER, "     ERROR IN READING VALUES FOR OILSAT      .", "",
           CLOSE_LINE}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = run(c.cards);
        EXPECT_EQ(r.status, 1);
        int at = 0;
        for (const Records& box : c.boxes) {
            const int found = find_block(r.dbg, box);
            EXPECT_GE(found, at) << box[box.size() > 3 ? 3 : 1];
            at = found;
        }
        EXPECT_GE(kt::find_record(r.dbg, CLOSING), at);
    }
}

}  // namespace
