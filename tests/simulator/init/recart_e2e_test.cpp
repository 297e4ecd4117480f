// KOVRA_RUN on the clean three-phase deck (ENGLISH, 3 x 3 x 2) with its grid section replaced:
// RECART's maps in CASE.PRN, its boxes in CASE.DBG and the error pass after a faulty grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"

namespace {

using Records = std::vector<std::string>;

// Runs the whole case on the clean three-phase deck and checks what the grid input produces in
// CASE.PRN and CASE.DBG. deck() replaces everything from the DXA card up to TIME 10.0 with a grid
// built by grid() and can add map cards before WATPROP; run() writes the deck into a new case
// folder, runs it and returns the exit status with both report files. map_of() cuts one printed
// map out of CASE.PRN and count_prefix() counts report lines, so each test compares whole records
// against a 3 x 3 x 2 grid with cell (2,1,1) inactive. CLOSING is the line the error pass prints,
// and its absence marks a run without data errors.
const std::string CLOSING = " ***   AN ERROR OCCURRED WHILE PROCESSING THE  ***";
const std::string CLOSE_LINE = "     THE RUN WILL TERMINATE AFTER PROCESSING REMAINDER OF DATA.";
// A blank, then the word six times: the opening line of an error or warning box.
std::string banner(const std::string& word) {
    std::string b = " ";
    for (int i = 0; i < 6; ++i) b += word;
    return b;
}
const std::string ERROR_BANNER = banner("=====  ERROR  =====");
const std::string WARNING_BANNER = banner("===== WARNING =====");

struct RunResult {
    // Stays -1 until run() sets it.
    int status = -1;
    Records prn, dbg;
};

// The clean deck with `cards` added to the output-control section and its grid section
// replaced by `grid`.
std::string deck(const std::string& grid, const std::string& cards = "") {
    std::string d = kt::shared_deck("clean_3phase.deck");
    // The +1 starts the cut at DXA itself, keeping the newline before it.
    const std::size_t from = d.find("\nDXA\n") + 1;
    d.replace(from, d.find("TIME 10.0") - from, grid);
    if (!cards.empty()) d = kt::insert_before(d, "WATPROP", cards);
    return d;
}

RunResult run(const std::string& text) {
    // Each run gets its own case folder.
    kt::CaseDir dir;
    dir.write_deck(text);
    RunResult r;
    r.status = dir.run();
    r.prn = dir.records("CASE.PRN");
    r.dbg = dir.records("CASE.DBG");
    return r;
}

// The records of a map: from the one after its heading to its closing "0".
Records map_of(const Records& prn, const std::string& heading) {
    const int h = kt::find_record(prn, heading);
    EXPECT_GE(h, 0) << "no map " << heading;
    Records out;
    if (h < 0) return out;
    // NZ is 2, so a map has two K sections, and the cut ends at the first "0" after both.
    int sections = 0;
    for (std::size_t i = h + 1; i < prn.size(); ++i) {
        out.push_back(prn[i]);
        if (prn[i].rfind("      K =", 0) == 0) ++sections;
        // The closing "0" follows the last section's last row.
        if (prn[i] == "0" && out.size() > 1 && sections == 2) break;
    }
    return out;
}

// Count of records that begin with `prefix`.
int count_prefix(const Records& recs, const std::string& prefix) {
    int n = 0;
    // rfind(prefix, 0) == 0 is a starts-with test.
    for (const std::string& r : recs) n += r.rfind(prefix, 0) == 0;
    return n;
}

// 100 ft cells, tops 5000 and 5020 ft, porosity 0 in cell (2,1,1).
std::string grid(const std::string& gross, const std::string& more = "") {
    // CELLS 2 2 1 1 1 1 sets porosity 0 in cell (2,1,1), which then prints blank in the maps and
    // gets no active number.
    return "DXA\nALL = 100\nDYA\nALL = 100\nTDEPTH\nLAYER 1 = 5000\nLAYER 2 = 5020\n" + gross +
           "POROSITY\nALL = 0.2\nCELLS 2 2 1 1 1 1 = 0\nXPERM\nALL = 100\n" + more;
}

const std::string OVERLAP_SMALL =
    " CAUSES OVERLAP WITH CELL BELOW THAT IS BETWEEN 1% AND 10% OF THE GROSS THICKNESS.";

// GROSS 21 over a 20 ft top difference: a warning per active top cell, the thickness cut to 20.
// Maps in the XY- plane: rows J = 3, 2, 1, the inactive cell blank.
TEST(RecartRun, MapsAndOverlapWarnings) {
    const RunResult r = run(deck(grid("GROSS\nALL = 21\n"), "MAPORIENT XY-\nMAPSINITIAL\nDEPTH\n"));
    // Nine top cells less the inactive (2,1,1) give eight warnings.
    EXPECT_EQ(count_prefix(r.dbg, "     THICKNESS FOR CELL "), 8);
    EXPECT_GE(kt::find_record(r.dbg, "     THICKNESS FOR CELL     1    1    1" + OVERLAP_SMALL), 0);
    EXPECT_EQ(kt::find_record(r.dbg, "     THICKNESS FOR CELL     2    1    1" + OVERLAP_SMALL), -1);
    EXPECT_EQ(kt::count_record(r.dbg,
                               "     GROSS THICKNESS WILL BE RESET TO THE DIFFERENCE IN DEPTH."),
              8);
    EXPECT_EQ(kt::count_record(r.dbg, WARNING_BANNER), 8);
    EXPECT_EQ(kt::find_record(r.dbg, CLOSING), -1);

    const std::string h = "     I =       1           2           3";
    EXPECT_EQ(map_of(r.prn, "     DELTA X     (FT)    "),
              (Records{"0", "", "      K =  1", "", "  " + h, "     J",
                       "     3         100.0       100.0       100.0",
                       "     2         100.0       100.0       100.0",
                       "     1         100.0                   100.0", "", "      K =  2", "",
                       "  " + h, "     J", "     3         100.0       100.0       100.0",
                       "     2         100.0       100.0       100.0",
                       "     1         100.0       100.0       100.0", "0"}));
    const Records depth = map_of(r.prn, "     CELL CENTER DEPTH     (FT)    ");
    ASSERT_EQ(depth.size(), 18u);
    // Layer 1 is cut to 20, so its centres sit at 5000 + 10 = 5010; layer 2 keeps 21, so its
    // centres sit at 5020 + 10.5 = 5030.5.
    EXPECT_EQ(depth[6], "     3        5010.0      5010.0      5010.0");
    EXPECT_EQ(depth[8], "     1        5010.0                  5010.0");
    EXPECT_EQ(depth[16], "     1        5030.5      5030.5      5030.5");

    const Records act = map_of(r.prn, "     ACTIVE CELL #                            ");
    ASSERT_EQ(act.size(), 18u);
    // Active numbers run over I, then J, within a layer: J = 1 holds 1 and 2 around the inactive
    // cell, J = 2 holds 3 to 5, J = 3 holds 6 to 8, and layer 2 starts at 9.
    EXPECT_EQ(act[6], "     3           6.0         7.0         8.0");
    EXPECT_EQ(act[8], "     1           1.0                     2.0");
    EXPECT_EQ(act[16], "     1           9.0        10.0        11.0");
    // The maps not selected are not printed.
    EXPECT_EQ(kt::find_record(r.prn, "     NET SAND THICKNESS     (FT)    "), -1);
    EXPECT_EQ(kt::find_record(r.prn,
                              "     RELATIVE PERMEABILITY REGION #           "),
              -1);
}

// A region above NKR (1) gives the warning and region 1.
TEST(RecartRun, RegionAboveItsCount) {
    // Cell (3,3,2) is active number 17, the last of 9 to 17 across layer 2.
    const RunResult r = run(deck(grid("GROSS\nALL = 20\n", "KRREGION\nCELLS 3 3 3 3 2 2 = 2\n"),
                                 "MAPSINITIAL\nKRREG\n"));
    EXPECT_GE(kt::find_record(r.dbg, "     CELL     3    3    2 (ACT #   17) RELATIVE PERMEABILITY "
                                     "REGION #    2 EXCEEDS MAXIMUM (    1)."),
              0);
    EXPECT_GE(kt::find_record(r.dbg, "     IT WILL BE RESET TO 1"), 0);
    EXPECT_EQ(kt::find_record(r.dbg, CLOSING), -1);
    const Records kr = map_of(r.prn, "     RELATIVE PERMEABILITY REGION #           ");
    ASSERT_EQ(kr.size(), 18u);
    // In the default orientation rows run J = 1, 2, 3, so record 16 is J = 3 of layer 2, where the
    // reset cell shows 1.
    EXPECT_EQ(kr[16], "     3           1.0         1.0         1.0");
}

// Thickness checks against the 20 ft top difference: 0.5 % too thick is cut silently, 5 % too
// thin is a gap warning.
TEST(RecartRun, SmallOverlapAndGap) {
    // 20.1 over 20 is 0.5 % too thick: layer 1 is cut to 20 without a warning, and layer 2, the
    // last layer, keeps 20.1.
    RunResult r = run(deck(grid("GROSS\nALL = 20.1\n"), "MAPSINITIAL\nGROSS\n"));
    EXPECT_EQ(count_prefix(r.dbg, "     THICKNESS FOR CELL "), 0);
    EXPECT_EQ(kt::find_record(r.dbg, CLOSING), -1);
    Records g = map_of(r.prn, "     GROSS CELL THICKNESS     (FT)    ");
    ASSERT_EQ(g.size(), 18u);
    EXPECT_EQ(g[6], "     1          20.0                    20.0");
    EXPECT_EQ(g[16], "     3          20.1        20.1        20.1");

    // 19 over 20 leaves a 5 % gap: one gap line for (3,3,1), and one note for each of the eight
    // active top cells.
    r = run(deck(grid("GROSS\nALL = 19\n")));
    EXPECT_EQ(kt::count_record(r.dbg, "     THICKNESS FOR CELL     3    3    1 CAUSES GAP BETWEEN "
                                      "CELL BELOW."),
              1);
    EXPECT_EQ(kt::count_record(r.dbg, "     SIMULATOR WILL NOT AUTOMATICALLY SET TRANSMISSIBILITY "
                                      "TO ZERO.  USER MUST USE OVERRIDES TO DO THIS."),
              8);
    EXPECT_EQ(kt::find_record(r.dbg, CLOSING), -1);
}

// Data errors of the grid: each box in CASE.DBG, then the error pass, before any map.
TEST(RecartRun, GridErrorsEndInTheErrorPass) {
    // One faulty grid, the box it must produce, and whether the error pass comes before the maps.
    struct Case {
        const char* name;
        std::string grid;
        Records boxed;  // consecutive records of the box from its banner on
        bool before_maps = true;  // found before the initial maps (regions come after them)
    };
    const Case cases[] = {
        {"overlap above 10 %", grid("GROSS\nALL = 24\n"),
         {ERROR_BANNER,
          "     THICKNESS FOR CELL     1    1    1 CAUSES OVERLAP WITH CELL BELOW THAT IS GREATER "
          "THAN 10% OF THE GROSS THICKNESS.",
          "", CLOSE_LINE}},
        {"last layer without thickness", grid(""),
         {ERROR_BANNER, "     CELL     1    1    2 IS NOT COMPLETELY DEFINED.",
          "     DEPTH OF THICKNESS COULD NOT BE DETERMINED.", "", CLOSE_LINE}},
        {"copy from a refused source",
         grid("GROSS\nALL = 20\n", "YPERM\nCOPY RPERM\nZPERM\nALL = 10\n"),
         {ERROR_BANNER, "", "",
          "     RPERM        ARRAY MAY NOT BE COPIED FROM IN THIS SECTION FOR THIS MODEL.", "",
          CLOSE_LINE}},
        {"copy from a name of another simulator",
         grid("GROSS\nALL = 20\n", "YPERM\nCOPY HEATCP\nZPERM\nALL = 10\n"),
         {ERROR_BANNER, "", "",
          "     HEATCP       ARRAY MAY NOT BE COPIED FROM IN THIS SECTION FOR THIS MODEL.", "",
          CLOSE_LINE}},
        {"refused array", grid("GROSS\nALL = 20\n", "RPERM\nALL = 10\nZPERM\nALL = 10\n"),
         {ERROR_BANNER, "", "", "     RADIAL DIRECTION PERMEABILITY ENTERED FOR A CARTESIAN MODEL",
          "", CLOSE_LINE}},
        {"name not valid for this simulator",
         grid("GROSS\nALL = 20\n", "MODIFIEDTRAN\nALL = 1\nZPERM\nALL = 10\n"),
         {" ====== ERROR: IN INPUT DECK READER: ILWARR =========",
          " ARRAY DATA NAME: MODIFIEDTRAN NOT VALID FOR THIS SIMULATOR"}},
        {"values not read", grid("GROSS\nALL = 20\n", "NET\nALL = X\n"),
         {ERROR_BANNER, "", "", "     ERROR READING VALUES FOR NET         .", "", CLOSE_LINE}},
        {"region below 1", grid("GROSS\nALL = 20\n", "KRREGION\nCELLS 1 1 1 1 2 2 = 0.5\n"),
         {ERROR_BANNER,
          "     CELL     1    1    2 (ACT #    9) RELATIVE PERMEABILITY REGION #    0 IS BELOW 1.",
          "", CLOSE_LINE},
         false},
        {"negative balance region", grid("GROSS\nALL = 20\n", "MBREGION\nALL = -1\n"),
         {ERROR_BANNER,
          "     CELL     1    1    1 (ACT #    1) MATERIAL BALANCE REGION #   -1 IS NEGATIVE.", "",
          CLOSE_LINE},
         false},
    };
    for (const Case& c : cases) {
        const RunResult r = run(deck(c.grid));
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_GE(kt::find_record(r.dbg, CLOSING), 0) << c.name;
        // The box is found by its first record and compared record by record from there.
        const int at = kt::find_record(r.dbg, c.boxed[0]);
        ASSERT_GE(at, 0) << c.name;
        ASSERT_LE(at + c.boxed.size(), r.dbg.size()) << c.name;
        EXPECT_EQ(Records(r.dbg.begin() + at, r.dbg.begin() + at + c.boxed.size()), c.boxed)
            << c.name;
        // DELTA X is printed only in the cases whose box comes after the maps, that is, where
        // before_maps is false.
        EXPECT_EQ(kt::find_record(r.prn, "     DELTA X     (FT)    ") >= 0, !c.before_maps)
            << c.name;
    }
}

}  // namespace
