// End-to-end tests of the terminal summary: the lines KOVRA_RUN writes on standard error when it
// stops, and that no CASE file holds them.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"

namespace {

using kt::CaseDir;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The 1-based physical line of the first line of `deck` that begins with `start`.
int line_number(const std::string& deck, const std::string& start) {
    const auto lines = lines_of(deck);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(start, 0) == 0) return static_cast<int>(i) + 1;
    ADD_FAILURE() << start;
    return 0;
}

// The three-phase deck with comment lines in its middle, so that comment lines must be counted.
std::string commented_deck() {
    return kt::insert_before(kt::shared_deck("three_phase.deck"), "DXA",
                             "* grid\n*\n* cell sizes follow");
}

// The last step line of a step table (CASE.SUM: 131 columns, CASE.SOL: 127).
std::string last_step_line(const std::vector<std::string>& recs, std::size_t width) {
    std::string last;
    bool in_table = false;
    for (const std::string& r : recs) {
        if (r.rfind(" ---- ------ ", 0) == 0) in_table = true;
        else if (in_table && r.size() == width) last = r;
    }
    EXPECT_FALSE(last.empty());
    return last;
}

void expect_no_summary_in_case_files(const CaseDir& c) {
    for (const char* name : {"CASE.PRN", "CASE.DBG", "CASE.SUM", "CASE.SOL"})
        EXPECT_EQ(c.read(name).find("KOVRA_RUN:"), std::string::npos) << name;
}

TEST(TerminalSummary, DeckErrorsNameTheMessageAndTheCardAsWritten) {
    struct Case {
        const char* keyword;    // the card that is spoiled
        const char* written;    // what stands in the deck instead
        const char* message;    // the first error message (the box's lines joined)
        const char* in_dbg;     // its first line as CASE.DBG has it
    } const cases[] = {
        {"POROSITY", "POROSTY", "UNRECOGNIZED KEYWORD: POROSTY; CARD IGNORED (ILWARR)",
         " UNRECOGNIZED KEYWORD: POROSTY\r\n CARD IGNORED\r\n"},
        {"MODELSIZE", "MODELSZE 3 3 2", "REQUIRED CARD \"MODELSIZE\" NOT FOUND (ILSIZE)",
         " REQUIRED CARD \"MODELSIZE\" NOT FOUND\r\n"},
        // A number spoiled into a word: the table has ended, the word is no array name.
        {"ALL = 0.3", "0.3O", "UNRECOGNIZED KEYWORD: 0.3O; CARD IGNORED (ILWARR)",
         " UNRECOGNIZED KEYWORD: 0.3O\r\n"},
        // A reader that counts a warning box as a deck error.
        {"  14.7  0.166666", "  14.7  0.1666x6  0.0080",
         "GASPROP TABLE: FVF AT LINE  1: 0.1666x6 NOT RECOGNIZED (ILFLUB)",
         " 0.1666x6 NOT RECOGNIZED\r\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.written);
        const std::string deck = kt::replace_card(commented_deck(), k.keyword, k.written);
        CaseDir c;
        c.write_deck(deck);
        EXPECT_EQ(c.run(), 1);
        const auto err = lines_of(c.stderr_text());
        ASSERT_EQ(err.size(), 2u) << c.stderr_text();
        EXPECT_EQ(err[0], std::string("KOVRA_RUN: the run stopped with status 1; the cause is in "
                                      "CASE.DBG: ") + k.message);
        EXPECT_EQ(err[1], "KOVRA_RUN: KOVRA.deck line " +
                              std::to_string(line_number(deck, k.written)) + ": " + k.written);
        EXPECT_NE(c.read("CASE.DBG").find(k.in_dbg), std::string::npos)
            << "the message stands in CASE.DBG";
        expect_no_summary_in_case_files(c);
    }
}

// The text of an example's deck.
std::string example_deck(const std::string& name) {
    std::ifstream in(std::string(KOVRA_SOURCE_DIR) + "/examples/" + name + "/KOVRA.deck",
                     std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// `deck` with its first occurrence of `from` replaced by `to`.
std::string edited(std::string deck, const std::string& from, const std::string& to) {
    const auto at = deck.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) deck.replace(at, from.size(), to);
    return deck;
}

// Six F12.0 fields per record, as a flow-table file holds them.
std::string flow_values(const std::vector<std::string>& v) {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) {
        s += std::string(12 - v[i].size(), ' ') + v[i];
        if (i % 6 == 5 || i + 1 == v.size()) s += "\r\n";
    }
    return s;
}

// Every check that stops the run names its own first message on the terminal, and the deck line
// of the card that caused it: the array card that set the cell, the RADIAL card, the well's
// WELLCOMP or FLOWTAB card, the table card. Later boxes (a reader's PI warnings, the follow-on
// boxes of a misspelled card) do not hide it.
TEST(TerminalSummary, EveryKindOfStopNamesItsOwnMessage) {
    const std::string three_phase = kt::shared_deck("three_phase.deck");
    const std::string radial = example_deck("radial-coning");
    // A producer on a well-head flow table whose BHP iteration may take one step only (MAXITF 1).
    std::string flowing = kt::replace_card(kt::shared_deck("driver_9x9.deck"), "NRCONVTOL",
                                           "NRCONVTOL 0.001 1.5 0.02 1.0E-9 1");
    flowing = flowing.substr(0, flowing.find("WELLDEF")) +
              "WELLDEF PROD\nWELLCOMP PROD\n 2 2 1 -1 0.14585\nFLOWTAB PROD 1\n"
              "MINWHP PROD 300.0 TARGET\nTIME 5.0\nSTOP\n";
    const std::string flow_table =
        "    0    0    3    3    1    3\r\n\r\n\r\n" + flow_values({"100.0", "500.0", "900.0"}) +
        flow_values({"0.0", "10000", "20000."}) +
        flow_values({"2000.", "2400.", "2800.", "2000.", "2400.", "2800.", "2000.", "2400.",
                     "2800."});
    const struct Case {
        const char* what;
        std::string deck;
        std::string fort21;   // a flow-table file, or none
        const char* file;     // where the cause is
        const char* message;  // the first error message (its start for a solver's own message)
        const char* card;     // the deck line named with it, or none
    } cases[] = {
        {"porosity 1.5", kt::insert_before(three_phase, "XPERM", "WINDOW 2 2 1 1 1 1 = 1.5"), "",
         "CASE.DBG", "CELL 2 1 1 HAS AN INVALID POROSITY OF 0.1500E+01.",
         "WINDOW 2 2 1 1 1 1 = 1.5"},
        {"negative permeability", kt::insert_before(three_phase, "YPERM", "LAYER 2 = -5.0"), "",
         "CASE.DBG", "CELL 1 1 2 HAS AN INVALID X DIRECTION PERMEABILITY OF -0.5000E+01.",
         "LAYER 2 = -5.0"},
        {"radial R1 = 0", edited(radial, "     0.25   2.0   3000.0", "     0.25   0.0   3000.0"),
         "", "CASE.DBG", "DISTANCE TO FIRST PRESSURE POINT IS NOT > 0. RUN CANNOT CONTINUE.",
         "RADIAL"},
        {"completion outside the grid",
         edited(radial, "    12    4   10     100.0", "    13    4   10     100.0"), "",
         "CASE.DBG", "WELL AQUIFER : COMPLETED OUTSIDE THE GRID ( 13 4 10).",
         "WELLCOMP  AQUIFER  7070.0"},
        {"flow-table non-convergence", flowing, flow_table, "CASE.DBG",
         "NONCONVERGENCE IN WELL PROD CALCULATION OF BOTTOM HOLE PRESSURE USING FLOW TABLES.",
         "FLOWTAB PROD 1"},
        {"iterative solver workspace",
         kt::insert_before(three_phase, "FORMULATION", "EQNSOLVER CGL 200 1.0E-4 -5 40"), "",
         "the lines above", "CGL REAL WORKSPACE SPACE ALLOCATION OF", nullptr},
        {"krow table", edited(three_phase, "0.30  0.02    0.40   0.0", "0.30  0.02    1.40   0.0"),
         "", "CASE.DBG",
         "RELATIVE PERMEABILITY REGION 1: INPUT OIL RELATIVE PERMEABILITY NOT MONOTONIC",
         "WATEROILPERM"},
        {"misspelled rock-fluid card", kt::replace_card(three_phase, "WATEROILPERM", "WATEROILPRM"),
         "", "CASE.DBG", "UNRECOGNIZED KEYWORD: WATEROILPRM; CARD IGNORED (ILWARR)",
         "WATEROILPRM"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CaseDir c;
        c.write_deck(k.deck);
        if (!k.fort21.empty()) c.write("fort.21", k.fort21);
        EXPECT_EQ(c.run(), 1);
        const std::string err = c.stderr_text();
        const std::string head = std::string("KOVRA_RUN: the run stopped with status 1; the cause "
                                             "is in ") +
                                 k.file + ": " + k.message;
        // The summary's lines are the last of standard error (a solver writes its own above).
        std::vector<std::string> lines = lines_of(err);
        const std::size_t n = k.card ? 2 : 1;
        if (lines.size() < n) {
            ADD_FAILURE() << err;
            continue;
        }
        lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(n));
        if (k.card) {
            EXPECT_EQ(lines[0], head) << err;
            EXPECT_EQ(lines[1], "KOVRA_RUN: KOVRA.deck line " +
                                    std::to_string(line_number(k.deck, k.card)) + ": " + k.card);
        } else {
            EXPECT_EQ(lines[0].rfind(head, 0), 0u) << err;
        }
        expect_no_summary_in_case_files(c);
    }
}

// A check of the header's values runs after the reader has gone on to the next section: the
// terminal names the header card whose values failed, not the line the reader stands on.
TEST(TerminalSummary, HeaderChecksNameTheirOwnCard) {
    struct Case {
        const char* keyword;
        const char* written;
        const char* message;
    } const cases[] = {
        {"MODELSIZE", "MODELSIZE 245 245 1", "TOTAL NUMBER OF CELLS EXCEEDS THE MAXIMUM"},
        {"FORMULATION", "FORMULATION OMG", "THE COMBINATION OF COMPONENTS SELECTED IS INVALID."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.written);
        const std::string deck = kt::replace_card(commented_deck(), k.keyword, k.written);
        CaseDir c;
        c.write_deck(deck);
        EXPECT_EQ(c.run(), 1);
        const auto err = lines_of(c.stderr_text());
        ASSERT_EQ(err.size(), 2u) << c.stderr_text();
        EXPECT_EQ(err[0], std::string("KOVRA_RUN: the run stopped with status 1; the cause is in CASE.DBG: ") +
                              k.message);
        EXPECT_EQ(err[1], "KOVRA_RUN: KOVRA.deck line " + std::to_string(line_number(deck, k.keyword)) +
                              ": " + k.written);
    }
}

TEST(TerminalSummary, EmptyAndMissingDecks) {
    CaseDir empty;
    empty.write_deck("");
    EXPECT_EQ(empty.run(), 1);
    EXPECT_EQ(empty.stderr_text(),
              "KOVRA_RUN: the run stopped with status 1; the cause is in CASE.DBG: END OF INPUT "
              "FILE ENCOUNTERED UNEXPECTEDLY.\n");

    // A deck of comments only: still no card, so no deck line either.
    CaseDir comments;
    comments.write_deck("* nothing here\n*\n");
    EXPECT_EQ(comments.run(), 1);
    EXPECT_EQ(comments.stderr_text(), empty.stderr_text());

    CaseDir missing;
    EXPECT_EQ(missing.run(), 1);
    EXPECT_EQ(missing.stderr_text(),
              "KOVRA_RUN: \"KOVRA.deck\" was not found in the working directory\n");
}

TEST(TerminalSummary, NormalEndGivesTheRunTotals) {
    CaseDir c;
    c.write_deck(commented_deck());
    ASSERT_EQ(c.run(), 0) << c.stderr_text();
    const auto err = lines_of(c.stderr_text());
    // The deck's densities are not those of its unit set: the warnings' line follows.
    ASSERT_EQ(err.size(), 2u) << c.stderr_text();
    EXPECT_EQ(err[1].rfind("KOVRA_RUN: CASE.DBG holds 3 WARNING boxes of 3 kinds; the first of "
                           "each: 1 box \"WATPROP CARD: ",
                           0),
              0u)
        << err[1];
    static const std::regex LINE(
        "KOVRA_RUN: completed ([0-9.]+) DAYS in ([0-9]+) steps and ([0-9]+) Newton iterations; "
        "field production: oil ([0-9]+) STB, water ([0-9]+) STB, gas ([0-9]+) MSCF; wall time "
        "[0-9.]+ s");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(err[0], m, LINE)) << err[0];

    // The figures are those of the last line of CASE.SUM, and the Newton total that of CASE.SOL.
    // (CASE.SUM: (1X,I4,F7.0,F9.0,3F11.0,...); CASE.SOL: (1X,I4,F7.0,F7.1,4I6,...), the third
    // I6 the run's Newton total.)
    const std::string sum = last_step_line(c.records("CASE.SUM"), 131);
    const std::string sol = last_step_line(c.records("CASE.SOL"), 127);
    ASSERT_FALSE(sum.empty() || sol.empty());
    EXPECT_EQ(std::stoi(m[2]), std::stoi(sum.substr(1, 4)));
    EXPECT_NEAR(std::stod(m[1]), std::stod(sum.substr(5, 7)), 0.5);
    EXPECT_NEAR(std::stod(m[4]), std::stod(sum.substr(21, 11)), 1.0);
    EXPECT_NEAR(std::stod(m[5]), std::stod(sum.substr(32, 11)), 1.0);
    EXPECT_NEAR(std::stod(m[6]), std::stod(sum.substr(43, 11)), 1.0);
    EXPECT_EQ(std::stoi(m[3]), std::stoi(sol.substr(32, 6)));
    expect_no_summary_in_case_files(c);
}

// The number of WARNING box heads in CASE.DBG: the simulator's, the wells' and the deck readers'
// boxes (" =====  WARNING  =====", " ===== WARNING =====", " ====== WARNING: IN INPUT DECK ...").
int warning_heads(const CaseDir& c) {
    static const std::regex HEAD("^ =+ *WARNING");
    int n = 0;
    for (const std::string& r : c.records("CASE.DBG")) n += std::regex_search(r, HEAD) ? 1 : 0;
    return n;
}

// A normal end with WARNING boxes in CASE.DBG says how many there are of each kind and quotes the
// first of each, up to three kinds, whichever writer's boxes they are; without one, the totals'
// line stands alone. A kind is a box's first message line with its numbers and well names
// blanked: the notice that a completion's PI is computed, on every completion of a deck, hides
// no other warning.
TEST(TerminalSummary, NormalEndCountsTheWarningsByKindAndQuotesTheFirstOfEach) {
    // A core-scale LAB deck whose gas density is written as a gravity (0.7) where the set
    // expects g/cc (about 0.0008): the run completes, and the warning tells why.
    const std::string lab =
        "SIMULATOR KOVRA\nSTART 1-JAN-2020\nUNITS LAB\nFORMULATION OWG IMPLICIT DISPERSED\n"
        "MODELSIZE 5 1 2\nWATPROP 100.0 1.02 1.0 1.0 3.0E-06\nOILPROP 0.85\n"
        "  14.7  1.0  2.0  0.0  1.0E-05  0.0\n 500.0  1.0  2.0  0.1  1.0E-05  0.0\n"
        "GASPROP 0.7\n  14.7  0.06  0.012\n 500.0  0.002  0.02\n"
        "WATEROILPERM\n0.20  0.0  1.0  0.0\n0.80  0.4  0.0  0.0\n"
        "OILGASPERM\n0.00  0.0  1.0  0.0\n0.80  0.5  0.0  0.0\n"
        "RCOMPRESS 3.0E-06 100.0\nUNDERSATEQ1 10.0 100.0 30.0 14.7\n"
        "DXA\nALL = 2.0\nDYA\nALL = 4.0\nTDEPTH\nLAYER 1 = 10.0\nGROSS\nALL = 2.0\n"
        "NET\nALL = 2.0\nPOROSITY\nALL = 0.2\nXPERM\nALL = 500.0\nYPERM\nALL = 500.0\n"
        "ZPERM\nALL = 500.0\nTIME 0.0\nTSSET 0.1\nTSLIM 0.001 10.0\n"
        "WELLDEF INJ\nWELLCOMP INJ\n 1 1 2 -1 0.25\nFLUIDCOMP INJ 0.0 1.0 0.0\n"
        "MAXWATINJ INJ 0.05 TARGET\nMAXBHPINJ INJ 200.0\nWELLDEF PROD\nWELLCOMP PROD\n"
        " 5 1 1 -1 0.25\nMINBHP PROD 50.0 TARGET\nTIME 30.0\nTIME 60.0\nSTOP\n";
    std::string driver = kt::shared_deck("driver_9x9.deck");
    // Every PI given: no reader warnings.
    std::string given = driver;
    for (std::size_t at; (at = given.find("     -1   0.14585")) != std::string::npos;)
        given.replace(at, 17, "     5.0  0.14585");
    // Two wells' constraints of their target's type: one kind.
    std::string constrained = kt::insert_before(driver, "MINBHP  PROD2", "MINBHP  PROD1   1500.0");
    constrained = kt::insert_before(constrained, "MINBHP  PROD4", "MINBHP  PROD3   1500.0");
    // Densities that no water and no oil have: four kinds.
    std::string four = kt::replace_card(constrained, "WATPROP",
                                        "WATPROP  4014.7  0.300  1.010  1.0070  2.70E-06");
    four = kt::replace_card(four, "OILPROP", "OILPROP      0.35");
    const std::string pi = "\"WELLCOMP CARD: PI NOT USED. PROD INDEX CALCULATED FROM KH, RW, SKIN.\"";
    const std::string same = "\"WELL PROD1 : CONSTRAINT TYPE IS THE SAME AS THE TARGET. THE CONSTRAINT "
                             "WILL BE IGNORED.\"";
    const std::string head = "KOVRA_RUN: CASE.DBG holds ";
    const struct {
        const char* what;
        std::string deck;
        int boxes;         // WARNING boxes in CASE.DBG
        std::string line;  // the warnings' line, or none
    } cases[] = {
        {"a simulator box and deck readers' boxes: LAB gas density 0.7, computed PIs", lab, 3,
         head + "3 WARNING boxes of 2 kinds; the first of each: 1 box \"GASPROP CARD: GDEN = 0.70000 "
                "(G/CC), 700.00 KG/M**3. NO GAS HAS THAT DENSITY AT STANDARD CONDITIONS: GAS LIES "
                "BETWEEN 0.1 AND 5 KG/M**3. THE LAB UNIT SET EXPECTS GDEN IN (G/CC).\"; 2 boxes " + pi},
        {"deck readers' boxes: computed PIs", driver, 5,
         head + "5 WARNING boxes of one kind; the first: " + pi},
        // The box is followed at once by the Newton summary, which is no part of it.
        {"a well's box: a constraint of the target's type",
         kt::insert_before(given, "MINBHP  PROD2", "MINBHP  PROD1   1500.0"), 1,
         head + "1 WARNING box: " + same},
        {"the wells' boxes after the computed PIs", constrained, 7,
         head + "7 WARNING boxes of 2 kinds; the first of each: 5 boxes " + pi + "; 2 boxes " + same},
        {"four kinds", four, 9,
         head + "9 WARNING boxes of 4 kinds; the first of each: 1 box \"WATPROP CARD: WDEN = 0.30000 "
                "(SP. GR.), 299.70 KG/M**3. NO WATER HAS THAT DENSITY: WATER LIES BETWEEN 400 AND "
                "2000 KG/M**3. THE ENGLISH UNIT SET EXPECTS WDEN IN (SP. GR.).\"; 1 box \"OILPROP "
                "CARD: ODEN = 0.35000 (SP. GR.), 349.65 KG/M**3. NO OIL HAS THAT DENSITY: OIL LIES "
                "BETWEEN 400 AND 2000 KG/M**3. THE ENGLISH UNIT SET EXPECTS ODEN IN (SP. GR.).\"; 5 "
                "boxes " + pi + "; and 1 more kind"},
        {"no warning", given, 0, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        CaseDir c;
        c.write_deck(k.deck);
        ASSERT_EQ(c.run(), 0) << c.stderr_text();
        const auto err = lines_of(c.stderr_text());
        EXPECT_EQ(warning_heads(c), k.boxes);
        if (k.line.empty()) {
            EXPECT_EQ(err.size(), 1u) << c.stderr_text();
            continue;
        }
        ASSERT_EQ(err.size(), 2u) << c.stderr_text();
        EXPECT_EQ(err[0].rfind("KOVRA_RUN: completed ", 0), 0u) << err[0];
        EXPECT_EQ(err[1], k.line);
        expect_no_summary_in_case_files(c);
    }
}

TEST(TerminalSummary, AbnormalEndNamesTheStepCutLimit) {
    std::string deck = kt::replace_card(kt::shared_deck("driver_9x9.deck"), "NRCONVPARM",
                                        "NRCONVPARM 1 1 0.1 100.0");
    deck = kt::replace_card(deck, "NRCONVTOL", "NRCONVTOL 0.001 1.0E-9 1.0E-12");
    CaseDir c;
    c.write_deck(deck);
    EXPECT_EQ(c.run(), 2);
    EXPECT_EQ(c.stderr_text(),
              "KOVRA_RUN: the run stopped with status 2; the cause is in CASE.DBG: LIMIT FOR TIME "
              "STEP SIZE CUTS IS EXCEEDED\n");
    expect_no_summary_in_case_files(c);
}

// A solver that stops on its own workspace is the cause, not the warnings the deck readers
// wrote before (the 50,000-cell example's completions each get a "PI NOT USED" warning).
TEST(TerminalSummary, SolverWorkspaceStopsNameTheSolver) {
    std::ifstream in(std::string(KOVRA_SOURCE_DIR) + "/examples/gas-injection-50k/KOVRA.deck",
                     std::ios::binary);
    ASSERT_TRUE(in) << "examples/gas-injection-50k/KOVRA.deck";
    std::stringstream text;
    text << in.rdbuf();
    const std::string deck = text.str();
    const struct {
        const char* card;
        const char* cause;
    } cases[] = {
        {"EQNSOLVER CGL 200 1.0E-4 10 40", "INSUFFICIENT WORKSPACE AVAILABLE IN EQSOL3"},
        {"EQNSOLVER DIRECT", "DIMENSION OF JU ARRAY EXCEEDED ON EQUATION 82370 OF 150002"},
    };
    for (const auto& k : cases) {
        CaseDir c;
        c.write_deck(kt::replace_card(deck, "EQNSOLVER", k.card));
        EXPECT_EQ(c.run(), 1) << k.card;
        EXPECT_EQ(c.stderr_text(), std::string("KOVRA_RUN: the run stopped with status 1; the cause "
                                               "is in CASE.PRN: ") +
                                       k.cause + "\n")
            << k.card;
        expect_no_summary_in_case_files(c);
    }
}

}  // namespace
