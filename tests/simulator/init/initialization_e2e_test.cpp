// KOVRA_RUN on the clean three-phase deck and on changes of it: the output specifications, the
// initialization report and the grid description in CASE.PRN, READIT's error boxes in CASE.DBG,
// and how the run ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"
#include "tests/simulator/support/deck_run.hpp"

namespace {

const std::string CLOSING = " ***   AN ERROR OCCURRED WHILE PROCESSING THE  ***";
const std::string ERROR_BANNER = [] {
    std::string b = " ";
    for (int i = 0; i < 6; ++i) b += "=====  ERROR  =====";
    return b;
}();

using kt::run_deck;
using kt::RunResult;

std::string clean() { return kt::shared_deck("clean_3phase.deck"); }

// The clean deck as a water-oil model without its gas-oil table (the gas table stays: the oil
// holds dissolved gas).
std::string water_oil() {
    std::string deck = kt::replace_card(clean(), "FORMULATION", "FORMULATION OW IMPLICIT DISPERSED");
    const std::size_t og = deck.find("OILGASPERM");
    deck.erase(og, deck.find("RCOMPRESS") - og);
    return deck;
}

std::string value(const std::string& text) { return "+" + std::string(40, ' ') + text; }

// A value record of the initialization report: 5 blanks, the 30-character text, the unit label
// and the value in F10.1 after two blanks.
std::string report(const std::string& text, const std::string& label, const std::string& f10) {
    return "     " + text + label + "  " + std::string(10 - f10.size(), ' ') + f10;
}
std::string item(const std::string& title) { return std::string(15, ' ') + kt::padded(title, 19); }

// The records under a list header of the output specifications, up to the next empty record
// or page mark.
std::vector<std::string> listed(const std::vector<std::string>& prn, const std::string& head) {
    std::vector<std::string> out;
    const int i = kt::find_record(prn, "     " + head);
    EXPECT_GE(i, 0) << head;
    if (i < 0) return out;
    for (std::size_t r = static_cast<std::size_t>(i) + 2; r < prn.size() && !prn[r].empty() && prn[r] != "1"; ++r)
        out.push_back(prn[r]);
    return out;
}

// The simulator error box of READIT with one message line.
std::vector<std::string> error_box(const std::string& text) {
    return {"", "", "", ERROR_BANNER, "", "", "     " + text, "",
            "     THE RUN WILL TERMINATE AFTER PROCESSING REMAINDER OF DATA."};
}

bool contains_block(const std::vector<std::string>& recs, const std::vector<std::string>& block) {
    for (std::size_t i = 0; i + block.size() <= recs.size(); ++i) {
        bool all = true;
        for (std::size_t j = 0; j < block.size() && all; ++j) all = recs[i + j] == block[j];
        if (all) return true;
    }
    return false;
}

TEST(Initialization, OutputFrequenciesAndMapPlane) {
    std::string deck = clean();
    for (const char* card : {"MAPORIENT XY-", "MAPFREQ 4 2.7", "WELLFREQ 4 1.0", "COMPFREQ 3 0.5",
                             "MBRFREQ 2"})
        deck = kt::insert_before(deck, "WATPROP", card);
    const RunResult r = run_deck(deck);
    const int maps = kt::find_record(r.prn, "         PRINTER MAPS ................. ");
    ASSERT_GT(maps, 0);
    const std::vector<std::string> expected = {
        "         PRINTER MAPS ................. ",
        value("AT EVERY TIME CARD AND EVERY   2 TIMESTEPS"),
        "         WELL SUMMARIES ............... ",
        value("AT EVERY   1 TIMESTEPS"),
        "         COMPLETION SUMMARIES ......... ",
        value("AT EVERY   0 TIMESTEPS"),
        "         MATERIAL BALANCE SUMMARIES ... ",
        value("AT EVERY TIME CARD"),
        "         PLV GRAPHICS RECORDS ......... ",
        value("NEVER"),
        "         X-Y PLOT RECORDS ............. ",
        value("NEVER"),
        "         RECOVERY RECORDS ............. ",
        value("NEVER"),
        "         PSEUDO-KR RECORDS ............ ",
        value("NEVER"),
        "",
        "       DEBUG LEVEL ....................   1",
        "",
        "       MAPS WILL BE PRINTED AS AREAL XY- SECTIONS",
    };
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(r.prn[static_cast<std::size_t>(maps) + i], expected[i]) << i;
    EXPECT_EQ(kt::find_record(r.prn, "     I                OUTPUT SPECIFICATIONS               I"),
              maps - 5);
}

TEST(Initialization, GraphicsAndPlotLists) {
    std::string deck = kt::insert_before(clean(), "WATPROP", "PLVRECUR");
    deck = kt::insert_before(deck, "WATPROP",
                             "WATPOTEN OILPOTEN GASPOTEN PRESS WSAT OSAT GSAT WVIS OVIS GVIS "
                             "WRELPERM ORELPERM");
    deck = kt::insert_before(deck, "WATPROP", "XYPLOT");
    deck = kt::insert_before(deck, "WATPROP", "GROUP");
    const RunResult r = run_deck(deck);
    EXPECT_TRUE(contains_block(r.dbg, {"     MAXIMUM NUMBER OF PLVRECUR OPTIONS EXCEEDED.",
                                       "     ONLY THE FIRST  10 OPTIONS WILL BE PROCESSED."}));
    const std::vector<std::string> recur = listed(r.prn, "  RECURRENT GRAPHICS FILE OPTIONS");
    ASSERT_EQ(recur.size(), 10u);
    EXPECT_EQ(recur.back(), item("GAS VISCOSITY"));
    EXPECT_EQ(kt::find_record(r.prn, item("WATER REL PERM")), -1);
    EXPECT_EQ(listed(r.prn, "  X-Y PLOT FILE OPTIONS"), std::vector<std::string>{item("GROUPS")});
}

TEST(Initialization, WaterOilModelDropsGasItems) {
    std::string deck = kt::insert_before(water_oil(), "WATPROP", "MAPSRECUR");
    deck = kt::insert_before(deck, "WATPROP", "PRESS GSAT");
    const RunResult r = run_deck(deck);
    EXPECT_EQ(listed(r.prn, "  RECURRENT PRINTER MAP OPTIONS"),
              std::vector<std::string>{item("CELL PRESSURE")});
    // The run passed the set-up and goes through the time loop.
    EXPECT_EQ(kt::count_record(r.dbg, CLOSING), 0);
    EXPECT_EQ(r.status, 0);
}

TEST(Initialization, MissingEquilibrationOptionStartsTheErrorPass) {
    const RunResult r = run_deck(kt::replace_card(clean(), "UNDERSATEQ1", ""));
    EXPECT_TRUE(contains_block(r.dbg, error_box("INVALID INITIALIZATION OPTION:      0")));
    EXPECT_EQ(kt::count_record(r.dbg, CLOSING), 1);
    // The error pass goes on with the grid cards (stage 6) and checks the rest of the deck.
    const int box = kt::find_record(r.dbg, "     INVALID INITIALIZATION OPTION:      0");
    EXPECT_LT(box, kt::find_record(r.dbg, " STOP" + std::string(76, ' ')));
    EXPECT_EQ(kt::find_record(r.prn, "      RESERVOIR TYPE:"), -1);
    EXPECT_EQ(r.status, 1);
}

TEST(Initialization, SaturatedOilWithoutGasIsInconsistent) {
    std::string deck = kt::replace_card(water_oil(), "UNITS", "UNITS METRIC");
    deck = kt::replace_card(deck, "UNDERSATEQ1", "SATEQ1 1500 1600 24000");
    const RunResult r = run_deck(deck);
    const int type = kt::find_record(r.prn, "      RESERVOIR TYPE:");
    ASSERT_GT(type, 0);
    const std::vector<std::string> expected = {
        "      RESERVOIR TYPE:",
        "+    " + std::string("                                         SATURATED OIL "),
        "",
        "      INITIAL BUBBLE POINT PRESSURE                         ",
        report("   OF THE RESERVOIR OIL       ", "   (KPA)    ", "24000.0"),
        "",
        "      INITIAL SOLUTION GAS-OIL RATIO                        ",
        report("   OF THE RESERVOIR OIL       ", "(M**3/M**3) ", "0.0"),
        "",
        report(" DEPTH OF WATER-OIL CONTACT   ", "    (M)     ", "1600.0"),
        "",
        report(" DEPTH OF GAS-OIL CONTACT     ", "    (M)     ", "1500.0"),
    };
    // The gas-oil ratio comes from the oil tables: only its label is checked.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string& got = r.prn[static_cast<std::size_t>(type) + i];
        EXPECT_EQ(i == 7 ? got.substr(0, 47) : got, i == 7 ? expected[i].substr(0, 47) : expected[i])
            << i;
    }
    EXPECT_TRUE(contains_block(r.dbg, error_box("INITIALIZATION OPTION IS NOT CONSISTENT WITH THE "
                                                "COMPONENTS SPECIFIED FOR THIS MODEL")));
    EXPECT_EQ(kt::count_record(r.dbg, CLOSING), 1);
    EXPECT_EQ(r.status, 1);
}

TEST(Initialization, UndersaturatedReportAndCartesianGrid) {
    // The cells lie some 3300 ft below the reference depth, so the fluid densities have to be in
    // the units of the ENGLISH set: specific gravity for water and oil, gas gravity for gas. (The
    // clean deck's 62.4 and 46.2 read as specific gravities give a column the equilibration cannot
    // settle, and the time loop then cannot converge from it.) The cells are water-filled and
    // undersaturated, and the run completes.
    std::string deck = kt::replace_card(clean(), "UNDERSATEQ1", "UNDERSATEQ1 5000 3600 5100 3500");
    deck = kt::replace_card(deck, "WATPROP", "WATPROP 14.7 1.0 0.31 1.0 3.0E-06");
    deck = kt::replace_card(deck, "OILPROP", "OILPROP 0.74");
    deck = kt::replace_card(deck, "GASPROP", "GASPROP 0.848");
    const RunResult r = run_deck(deck);
    const int type = kt::find_record(r.prn, "      RESERVOIR TYPE:");
    ASSERT_GT(type, 5);
    const std::vector<std::string> expected = {
        "",
        "",
        "",
        "     _______________________________________________________",
        "     I                                                     I",
        "     I   INITIALIZATION DATA FOR PRESSURE AND SATURATION   I",
        "     I_____________________________________________________I",
        "",
        "      RESERVOIR TYPE:",
        "+    " + std::string("                                    UNDERSATURATED OIL "),
        "",
        "      INITIAL BUBBLE POINT PRESSURE                         ",
        report("   OF THE RESERVOIR OIL       ", "   (PSIA)   ", "3500.0"),
        "",
        "      INITIAL SOLUTION GAS-OIL RATIO                        ",
        report("   OF THE RESERVOIR OIL       ", " (SCF/STB)  ", "0.0"),
        "",
        report(" DEPTH OF WATER-OIL CONTACT   ", "    (FT)    ", "5100.0"),
        "",
        report(" REFERENCE DEPTH              ", "    (FT)    ", "5000.0"),
        "",
        "      INITIAL OIL PRESSURE AT                               ",
        report("   THE REFERENCE DEPTH        ", "   (PSIA)   ", "3600.0"),
        "1",
        "     _______________________________________________________",
        "     I                                                     I",
        "     I                  GRID DESCRIPTION                   I",
        "     I_____________________________________________________I",
        "",
        "      NUMBER OF BLOCKS IN X-DIRECTION ..............       3",
        "",
        "      NUMBER OF BLOCKS IN Y-DIRECTION ..............       3",
        "",
        "      NUMBER OF BLOCKS IN Z-DIRECTION ..............       2",
        "",
        "      A CARTESIAN COORDINATE SYSTEM WILL BE USED",
    };
    const std::size_t from = static_cast<std::size_t>(type) - 8;
    ASSERT_GE(r.prn.size(), from + expected.size());
    // The gas-oil ratio comes from the oil tables: only its label is checked.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string& got = r.prn[from + i];
        EXPECT_EQ(i == 15 ? got.substr(0, 47) : got, i == 15 ? expected[i].substr(0, 47) : expected[i])
            << i;
    }
    EXPECT_EQ(kt::count_record(r.dbg, CLOSING), 0);
    EXPECT_EQ(kt::count_record(r.dbg, " ***     SIMULATOR RUN COMPLETED NORMALLY      ***"), 1);
    EXPECT_EQ(r.status, 0);
}

TEST(Initialization, RadialCardAndMissingGridCard) {
    // RADIAL first: the cylindrical description.
    std::string radial = kt::insert_before(clean(), "DXA", "RADIAL");
    radial = kt::insert_before(radial, "DXA", "0.25 10.0 1000.0 360.0 8335.0 0.0 40.0 40.0");
    const RunResult r = run_deck(radial);
    EXPECT_NE(kt::find_record(r.prn, "      NUMBER OF BLOCKS IN THETA-DIRECTION ..........       3"),
              -1);
    EXPECT_NE(kt::find_record(r.prn, "      A CYLINDRICAL COORDINATE SYSTEM WILL BE USED"), -1);

    // An unknown card where the grid should begin.
    const RunResult bad = run_deck(kt::insert_before(clean(), "DXA", "GRIDLESS"));
    EXPECT_TRUE(contains_block(bad.dbg, error_box("NO GRID DATA, BAD KEYWORD, OR CARD OUT OF ORDER")));
    EXPECT_EQ(kt::find_record(bad.prn, "     I                  GRID DESCRIPTION                   I"), -1);
    EXPECT_EQ(kt::count_record(bad.dbg, CLOSING), 1);
    EXPECT_EQ(bad.status, 1);
}

}  // namespace
