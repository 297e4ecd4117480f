// KOVRA_RUN on the clean three-phase deck and on one-line changes of it: what CASE.DBG shows of
// the output-control, fluid, rock-fluid and equilibration readers, and how the run ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/simulator/deck/static/reader_fixture.hpp"

namespace {

using namespace deckstatic;

const std::string RULE = " " + std::string(52, '=');
const std::string CLOSING = " ***   AN ERROR OCCURRED WHILE PROCESSING THE  ***";

struct Outcome {
    int status = -1;
    std::vector<std::string> dbg;
    std::string err;
};

Outcome run_deck(const std::string& deck) {
    kt::CaseDir dir;
    dir.write_deck(deck);
    Outcome r;
    r.status = dir.run();
    r.dbg = dir.records("CASE.DBG");
    r.err = dir.stderr_text();
    return r;
}

// The echo of a deck line in CASE.DBG: one blank and all 80 columns.
std::string echo(const std::string& line) { return " " + line + std::string(80 - line.size(), ' '); }

// True when the blocks stand in `lines` in this order, each as consecutive lines.
bool blocks_in_order(const std::vector<std::string>& lines,
                     const std::vector<std::vector<std::string>>& blocks) {
    std::size_t from = 0;
    for (const auto& block : blocks) {
        bool found = false;
        for (std::size_t i = from; i + block.size() <= lines.size() && !found; ++i) {
            found = std::equal(block.begin(), block.end(), lines.begin() + static_cast<long>(i));
            if (found) from = i + block.size();
        }
        if (!found) return false;
    }
    return true;
}

const std::string CLEAN = "clean_3phase.deck";

TEST(StaticSections, CleanDeckReadsWithoutBoxes) {
    const Outcome r = run_deck(kt::shared_deck(CLEAN));
    for (const char* reader : {"ILPRNT", "ILFLUB", "ILKR", "ILEQUI"}) {
        for (const std::string& l : r.dbg) {
            EXPECT_EQ(l.find(std::string("INPUT DECK READER: ") + reader), std::string::npos) << l;
        }
    }
    // The first line of each section, given back by the reader before it, is echoed once.
    for (const char* first : {"IDEBUG 1", "WATPROP 14.7 62.4 0.31 1.0 3.0E-06", "WATEROILPERM",
                              "UNDERSATEQ1 8400.0 4800.0 8500.0 4014.7", "DXA"}) {
        EXPECT_EQ(kt::count_record(r.dbg, echo(first)), 1) << first;
    }
    EXPECT_EQ(kt::count_record(r.dbg, CLOSING), 0);
    EXPECT_EQ(r.err.find("CLENUP"), std::string::npos) << r.err;
}

// One line of the clean deck replaced, or one line inserted before a card.
struct Change {
    const char* name;
    std::string keyword;  // the line that begins with it is replaced (or the new one goes before it)
    std::string line;     // the new line
    bool insert;
    std::vector<std::vector<std::string>> blocks;  // expected in CASE.DBG, in this order
    bool error_pass;                               // the closing box of the error pass follows
    std::string stderr_text;                       // expected on standard error when not empty
};

const std::string PRNT_E = " ====== ERROR: IN INPUT DECK READER: ILPRNT =========";
const std::string FLUB_E = " ====== ERROR: IN INPUT DECK READER: ILFLUB =========";
const std::string KR_E = " ====== ERROR: IN INPUT DECK READER: ILKR =========";
const std::string KR_W = " ====== WARNING: IN INPUT DECK READER: ILKR =======";
const std::string EQUI_E = " ====== ERROR: IN INPUT DECK READER: ILEQUI =========";
const std::string BANNER = [] {
    std::string b = " ";
    for (int i = 0; i < 6; ++i) b += "=====  ERROR  =====";
    return b;
}();

const std::vector<Change> CHANGES = {
    {"MAPORIENT_alone", "WATPROP", "MAPORIENT", true,
     {{echo("MAPORIENT"), PRNT_E, " \"MAPORIENT\" PARAMETER SECTYPE NOT FOUND", RULE}}, true, ""},
    {"IDEBUG_not_an_integer", "IDEBUG", "IDEBUG x", false,
     {{PRNT_E, " DEBUG PARAMETER NOT READ CORRECTLY", RULE}}, false, "BAD DEBUG CARD"},
    {"MAPFREQ_alone", "WATPROP", "MAPFREQ", true,
     {{echo("MAPFREQ"), PRNT_E, " MAPFREQ    CARD: PARAMETERS IFLAG AND INTERVAL MISSING", RULE}}, true, ""},
    {"oil_pressure_not_increasing", " 264.7",
     "  14.7   1.150  0.975   90.5  1.0E-05  0.0", false,
     {{FLUB_E, " OILPROP TABLE: PRESSURE AT LINE  2 NOT INCREASING", RULE}}, true, ""},
    {"WATPROP_without_WCOMP", "WATPROP", "WATPROP 14.7 62.4 0.31 1.0", false,
     {{FLUB_E, " \"WATPROP\" PARAMETER WCOMP IS MISSING", RULE}}, true, ""},
    {"blank_line_in_WATEROILPERM", "0.50  0.10", " ", false,
     {{echo(" "), KR_E, " BLANK LINE IN WATEROILPERM TABLE FOR REGION  1", RULE, KR_E,
       " WATEROILPERM TABLE: KRW AT LINE  3 MISSING", RULE, KR_E, " WATEROILPERM TABLE: KROW AT LINE  3 MISSING",
       RULE, KR_E, " WATEROILPERM TABLE: PCOW AT LINE  3 MISSING", RULE}},
     true, ""},
    {"CRITPERM_OAK", "RCOMPRESS", "CRITPERM OAK", true,
     {{echo("CRITPERM OAK"), KR_W, " \"CRITPERM\" PARAMETER CR1 CANNOT BE ", " GOTTEN FROM OAK", RULE, KR_W,
       " \"CRITPERM\" PARAMETER CR2 CANNOT BE ", " GOTTEN FROM OAK", RULE}},
     true, ""},
    {"RCOMPRESS_region_2", "RCOMPRESS", "RCOMPRESS 4.0E-06 3500.0 2", false,
     {{echo("RCOMPRESS 4.0E-06 3500.0 2"), KR_E, " REGION NUMBER EXCEEDS SPECIFIED MAXIMUM", RULE}}, true, ""},
    // (The clean deck's densities get their warning boxes between the echo and the reader's box.)
    {"WATEROILPERM_region_X", "WATEROILPERM", "WATEROILPERM X", false,
     {{echo("WATEROILPERM X")}, {KR_W, " \"WATEROILPERM\" PARAMETER REGNUM ", " CANNOT BE GOTTEN FROM X", RULE}},
     false, ""},
    {"RESTEMP_without_value", "DXA", "RESTEMP", true,
     {{echo("RESTEMP"), EQUI_E, " REQUIRED \"RESTEMP\" PARAMETER TEMPERATURE IS MISSING", RULE},
      {"", "", "", BANNER, "", "", "     ERROR IN READING EQUILIBRIUM INPUT DATA", "",
       "     THE RUN WILL TERMINATE AFTER PROCESSING REMAINDER OF DATA."}},
     true, ""},
};

class OneLineChange : public ::testing::TestWithParam<Change> {};

TEST_P(OneLineChange, ShowsItsBoxes) {
    const Change& c = GetParam();
    const std::string clean = kt::shared_deck(CLEAN);
    const Outcome r = run_deck(c.insert ? kt::insert_before(clean, c.keyword, c.line)
                                    : kt::replace_card(clean, c.keyword, c.line));
    EXPECT_TRUE(blocks_in_order(r.dbg, c.blocks)) << [&] {
        std::string all;
        for (const std::string& l : r.dbg) all += l + "\n";
        return all;
    }();
    // The error pass follows the reader's boxes and ends with its closing box.
    EXPECT_EQ(kt::count_record(r.dbg, CLOSING), c.error_pass ? 1 : 0);
    if (c.error_pass || !c.stderr_text.empty()) {
        EXPECT_EQ(r.status, 1);
    }
    if (!c.stderr_text.empty()) {
        EXPECT_NE(r.err.find(c.stderr_text), std::string::npos) << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Deck, OneLineChange, ::testing::ValuesIn(CHANGES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
