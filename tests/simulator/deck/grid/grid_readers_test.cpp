// The grid readers ILWARR, ILGARR and ILGRAD on small decks: each case writes a deck, opens it
// with the card reader and checks the values, the result and the boxes in CASE.DBG.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/ilgarr.hpp"
#include "simulator/deck/ilgrad.hpp"
#include "simulator/deck/ilwarr.hpp"
#include "simulator/deck/llread.hpp"

namespace fs = std::filesystem;

namespace {

// Cells preset to U are treated as unset, and the operators leave them unchanged. The '#' marker
// sets a cell back to this value, as in "default_marker_unsets" and the sixth radial value of
// "all_on_one_line".
constexpr double U = -99999.0;  // unset

// Calls the readers in process on decks written to a per-test directory. SetUp makes that
// directory current, because CASE.DBG is opened by a relative name.
class GridReaders : public ::testing::Test {
protected:
    fs::path old_dir;
    fs::path dir;

    void SetUp() override {
        // The original directory is saved so that TearDown can leave the case directory before
        // deleting it.
        old_dir = fs::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        dir = fs::temp_directory_path() / ("kovra_grid_" + name + "_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
    }

    void TearDown() override {
        // Closes units 5 and 99, the unit numbers given to ILINIT and to CASE.DBG. This happens
        // before the directory and its files are removed.
        rt::close(5);
        rt::close(99);
        fs::current_path(old_dir);
        fs::remove_all(dir);
    }

    // Writes the deck, opens it like start-up does and leaves the reader before its first line.
    void open_deck(const std::string& text, const std::string& simtyp = "KOVRA ") {
        // Unlike the end-to-end tests, the deck is written with plain '\n' record ends.
        std::ofstream(dir / "KOVRA.deck", std::ios::binary) << text;
        ASSERT_EQ(rt::open(99, "CASE.DBG", rt::Form::Text), 0);
        // ECHOFL and GRDKEY are reset so that echo and key state from an earlier case cannot leak
        // into this one.
        ECHOFL = {};
        GRDKEY = {};
        // The six-character type, trailing blank included. The "OTHER " cases use it to change
        // which array names are accepted.
        LINBUF.SIMTYP = simtyp;
        int icomp = 0;
        ILINIT(5, 99, 80, icomp);
    }

    // The records of CASE.DBG so far, without their line ends.
    std::vector<std::string> dbg() {
        // Unit 99 is flushed first, so the file on disk holds every record written so far.
        rt::flush(99);
        std::ifstream in(dir / "CASE.DBG", std::ios::binary);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(l);
        }
        return lines;
    }

    // Every expected record appears, in this order, among the records of CASE.DBG.
    void expect_in_order(const std::vector<std::string>& expected) {
        // Records not in expected may appear between matches. Each match advances the search past
        // it, so the order is enforced. An empty list always passes.
        const std::vector<std::string> lines = dbg();
        std::size_t at = 0;
        for (const std::string& e : expected) {
            while (at < lines.size() && lines[at] != e) ++at;
            ASSERT_LT(at, lines.size()) << "missing record \"" << e << "\" in CASE.DBG";
            ++at;
        }
    }

    bool has_line(const std::string& line) {
        // Rereads the whole file on each call.
        for (const std::string& l : dbg()) {
            if (l == line) return true;
        }
        return false;
    }

    // The first 80 columns of the line the next reader will see.
    std::string next_line() {
        // Reads the next line into LINBUF, so calling this consumes that line for later readers.
        EXPECT_EQ(IGETLN(), 0);
        return LINBUF.LINE.substr(0, 80);
    }
};

// Pads to 80 columns. For example, "TIME 30" (7 characters) gains 73 blanks; a leading blank in
// front gives the 81-character echo.
std::string padded(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

const std::string EQ52(52, '=');

// ---- ILGARR ---------------------------------------------------------------------------------

struct ArrayCase {
    // The test name that the instantiation uses as the parameter suffix.
    const char* name;
    const char* deck;  // a name card (after optional NEGTRANS cards), then the array's data
    // Dimensions of the array. Cell (i,j,k) is at index (i-1) + n1*(j-1) + n1*n2*(k-1).
    int n1, n2, n3;
    // Value every cell holds before ILGARR runs.
    double preset;
    // Return value of ILGARR. The table shows 0 on success, 2 after a reported error, 6 at end of
    // file and -6 when a COPY card ends the array.
    int result;
    std::vector<double> expect;         // the whole array after the call, I fastest
    std::vector<std::string> boxes;     // records expected in CASE.DBG, in this order
    std::vector<std::string> no_boxes;  // records that must not be there
};

// "window_block": a 3×2×2 grid, with i 2..3, j 1 and k 2, gives indices 7 and 8, each 1 + 4 = 5.
// "operators_in_order": 8 − 2 = 6, 6 / 4 = 1.5, 1.5 × 3 = 4.5, 4.5 + 0.5 = 5. In
// "negtrans_before_xtrans", ALL fills only the first four of five cells.
const std::vector<ArrayCase> ARRAY_CASES = {
    {"all_then_layer_scaled", "POROSITY\nALL = 100.0\nLAYER 2 * 0.5\nTIME 30\n", 1, 1, 3, U, 0,
     {100.0, 50.0, 100.0}, {}, {" ====== NOTE: IN INPUT DECK READER: ILGARR ========="}},
    {"window_block", "NET\nALL = 1\nWINDOW 2 3 1 1 2 2 + 4\nTIME 30\n", 3, 2, 2, U, 0,
     {1, 1, 1, 1, 1, 1, 1, 5, 5, 1, 1, 1}, {}, {}},
    {"operators_in_order", "NET\nALL = 8\nALL - 2\nALL / 4\nALL * 3\nALL + 0.5\nNET\n", 1, 1, 1,
     U, 0, {5.0}, {}, {}},
    {"cells_over_two_lines", "NET\nCELLS 1 2 1 1 1 1 = 3.0\n4.0\nTIME 30\n", 2, 1, 1, U, 0,
     {3.0, 4.0}, {}, {}},
    {"cells_run_out_at_a_name", "NET\nCELLS 1 2 1 1 1 1 = 3.0\nPOROSITY\n", 2, 1, 1, U, 2,
     {3.0, U},
     {" ====== ERROR: IN INPUT DECK READER: ILGARR =========",
      " CELLS CARD: VALUE NOT READ CORRECTLY", " GOT: POROSITY", std::string(" ") + EQ52},
     {}},
    {"cells_end_of_file", "NET\nCELLS 1 2 1 1 1 1 = 3.0\n", 2, 1, 1, U, 6, {3.0, U},
     {" CELLS CARD: PREMATURE END OF FILE"}, {}},
    {"cells_unset_note", "NET\nCELLS 1 2 1 1 1 1 * 3.0 4.0\nTIME 30\n", 2, 1, 1, U, 0, {U, U},
     {" CELLS CARD: CANNOT MODIFY UNSET VALUE AT CELL    1    1    1",
      " YOU TRIED TO MODIFY AN UNSET VALUE     2 TIMES"},
     {}},
    {"negtrans_before_xtrans", "NEGTRANS\nXTRANS\nALL = 2.0\nTIME 30\n", 5, 1, 1, 0.0, 0,
     {2, 2, 2, 2, 0}, {}, {}},
    {"negtrans_window_at_1_out_of_range", "NEGTRANS\nXTRANS\nWINDOW 1 1 1 1 1 1 = 2.0\n", 5, 1, 1,
     0.0, 2, {0, 0, 0, 0, 0}, {" WINDOW CARD: I1 AND I2 NOT IN RANGE"}, {}},
    {"negtrans_ytrans_shifts_j_only", "NEGTRANS\nYTRANS\nALL = 1.0\nWINDOW 2 2 2 2 1 1 = 7\nTIME\n",
     2, 2, 1, 0.0, 0, {1, 7, 0, 0}, {}, {}},
    {"xtrans_without_negtrans", "XTRANS\nALL = 2.0\nTIME 30\n", 3, 1, 1, 0.0, 0, {2, 2, 2}, {}, {}},
    {"plus_on_unset_cells", "PRESS\nALL + 1.0\nTIME 30\n", 2, 1, 1, U, 0, {U, U},
     {" ====== NOTE: IN INPUT DECK READER: ILGARR =========",
      " ALL      CARD: CANNOT MODIFY UNSET VALUE AT CELL    1    1    1", std::string(" ") + EQ52,
      " ====== NOTE: IN INPUT DECK READER: ILGARR =========",
      " YOU TRIED TO MODIFY AN UNSET VALUE     2 TIMES", std::string(" ") + EQ52},
     {}},
    {"plus_on_one_unset_cell", "PRESS\nALL + 1.0\nTIME 30\n", 1, 1, 1, U, 0, {U},
     {" ALL      CARD: CANNOT MODIFY UNSET VALUE AT CELL    1    1    1"},
     {" YOU TRIED TO MODIFY AN UNSET VALUE     1 TIMES"}},
    {"default_marker_unsets", "NET\nALL = 1.0\nALL = #\nTIME 30\n", 2, 1, 1, 0.0, 0, {U, U}, {}, {}},
    {"copy_porosity", "NET\nALL = 1.0\nCOPY POROSITY\n", 1, 1, 1, U, -6, {1.0}, {}, {}},
    {"copy_rs_refused", "NET\nCOPY RS\n", 1, 1, 1, U, 2, {U},
     {" COPY CARD: ARRAY TYPE  RS NOT RECOGNIZED"}, {}},
    {"copy_without_name", "NET\nCOPY\n", 1, 1, 1, U, 2, {U}, {" COPY CARD: ARRAY NAME MISSING"},
     {}},
    // A layer the grid does not have: the card is skipped, the other cards are read and checked,
    // and the array is reported as not read (also when a COPY card ends it).
    {"layer_outside_is_an_error_after_the_data", "NET\nLAYER 9 = 5.0\nALL = 1.0\nALL x 1\n", 1, 1,
     3, U, 2, {1, 1, 1},
     {" LAYER    9 CARD: THAT LAYER DOES NOT EXIST", " ALL      CARD: OPERATOR x NOT RECOGNIZED"}, {}},
    {"layer_outside_then_copy", "NET\nLAYER 0 = 5.0\nCOPY POROSITY\n", 1, 1, 3, U, 2, {U, U, U},
     {" LAYER    0 CARD: THAT LAYER DOES NOT EXIST"}, {}},
    {"layer_without_number_shows_previous", "NET\nLAYER 2 = 1.0\nLAYER\n", 1, 1, 3, U, 2,
     {U, 1, U}, {" LAYER    2 CARD: LAYER, OP, AND VALUE MISSING"}, {}},
    {"layer_not_integer", "NET\nLAYER 1 = 1.0\nLAYER X = 1.0\n", 1, 1, 3, U, 2, {1, U, U},
     {" LAYER    1 CARD: LAYER NOT READ CORRECTLY", " GOT: X"}, {}},
    {"window_five_integers", "NET\nWINDOW 1 1 1 1 1\n", 1, 1, 1, U, 2, {U},
     {" WINDOW CARD:WINDOW, OP, AND VALUE MISSING"}, {}},
    {"window_reversed", "NET\nWINDOW 2 1 1 1 1 1 = 5.0\n", 2, 1, 1, U, 2, {U, U},
     {" WINDOW CARD: I1 AND I2 NOT IN RANGE"}, {}},
    {"window_k_range", "NET\nWINDOW 1 1 1 1 1 4 = 5.0\n", 1, 1, 3, U, 2, {U, U, U},
     {" WINDOW CARD: K1 AND K2 NOT IN RANGE"}, {}},
    {"window_index_not_integer", "NET\nWINDOW 1 1 A 1 1 1 = 5.0\n", 1, 1, 1, U, 2, {U},
     {" WINDOW CARD: J1 NOT READ CORRECTLY", " GOT: A"}, {}},
    {"cells_missing_operator", "NET\nCELLS 1 1 1 1 1 1\n", 1, 1, 1, U, 2, {U},
     {" CELLS CARD: OPERATOR MISSING"}, {}},
    {"all_without_operator", "NET\nALL\n", 1, 1, 1, U, 2, {U},
     {" ALL      CARD: OPERATOR AND VALUE MISSING"}, {}},
    {"all_bad_operator", "NET\nALL x 1.0\n", 1, 1, 1, U, 2, {U},
     {" ALL      CARD: OPERATOR x NOT RECOGNIZED"}, {}},
    {"all_without_value", "NET\nALL =\n", 1, 1, 1, U, 2, {U}, {" ALL      CARD: VALUE MISSING"},
     {}},
    {"all_bad_value", "NET\nALL = 1.0e3\n", 1, 1, 1, U, 2, {U},
     {" ALL      CARD: VALUE NOT READ CORRECTLY", " GOT: 1.0e3"}, {}},
    {"second_value_ignored", "NET\nALL = 1.0 2.0\nTIME 30\n", 1, 1, 1, U, 0, {1.0}, {}, {}},
    {"allx_ends_the_array", "NET\nALL = 1.0\nALLX = 2.0\n", 1, 1, 1, U, 0, {1.0}, {}, {}},
    {"division_by_zero_changes_nothing", "NET\nALL = 4.0\nALL / 0.0\n", 2, 1, 1, U, 2, {4, 4},
     {" ALL      CARD: DIVISION BY ZERO"}, {}},
    {"cells_division_by_zero", "NET\nALL = 4.0\nCELLS 1 1 1 1 1 1 / 0\n", 1, 1, 1, U, 2, {4},
     {" CELLS CARD: DIVISION BY ZERO"}, {}},
    {"array_end_of_file", "NET\nALL = 4.0\n", 1, 1, 1, U, 6, {4},
     {" ====== ERROR: IN INPUT DECK READER: ILGARR =========", " END OF FILE REACHED UNEXPECTEDLY"},
     {}},
    // Lists.
    {"dx_over_two_lines", "DX\n1.0 2.0\n3.0 4.0\nPOROSITY\n", 4, 2, 1, U, 0,
     {1, 2, 3, 4, 1, 2, 3, 4}, {}, {}},
    {"dy_list", "DY\n5 6\nTIME 30\n", 2, 2, 1, U, 0, {5, 5, 6, 6}, {}, {}},
    {"dz_list_and_trailing_words", "DZ\n5 6 7 8 X\nTIME 30\n", 1, 1, 3, U, 0, {5, 6, 7}, {}, {}},
    {"dx_only_found", "DX\n100.0 100.0\nPOROSITY\n", 3, 1, 1, U, 0, {100, 100, 100},
     {" ====== NOTE: IN INPUT DECK READER: ILGARR =========",
      " ONLY FOUND     2 VALUES ON DX CARD.", " REPEATING VALUE 0.100000E+03", std::string(" ") + EQ52},
     {}},
    {"dx_could_only_use", "DX\n1.0 2.0 X\n", 4, 1, 1, U, 2, {1, 2, 2, 2},
     {" ----ERROR-----  COULD ONLY USE     2 VALUES ON DX CARD.", " REPEATING VALUE 0.200000E+01"},
     {}},
    {"dy_without_values", "DY\nPOROSITY\n", 1, 2, 1, U, 2, {U, U},
     {" COULD NOT READ ANY VALUES FROM DY CARD."}, {}},
    {"dz_end_of_file", "DZ\n1.0\n", 1, 1, 2, U, 6, {1, U}, {" END OF FILE REACHED UNEXPECTEDLY"},
     {}},
};

void PrintTo(const ArrayCase& c, std::ostream* os) { *os << c.name; }

class ArrayCards : public GridReaders, public ::testing::WithParamInterface<ArrayCase> {};

TEST_P(ArrayCards, ReadsTheArray) {
    const ArrayCase& c = GetParam();
    open_deck(c.deck);
    int key = -1;
    // Reads the name card first, so the reader stands before the array's data when ILGARR starts.
    const int named = ILWARR(key, {}, 0);
    ASSERT_EQ(named, 0);
    // The vector has n1*n2*n3 cells, all preset, so cells left alone by the cards keep the preset.
    std::vector<double> a(static_cast<std::size_t>(c.n1 * c.n2 * c.n3), c.preset);
    EXPECT_EQ(ILGARR(a.data(), c.n1, c.n2, c.n3), c.result);
    EXPECT_EQ(a, c.expect);
    expect_in_order(c.boxes);
    for (const std::string& l : c.no_boxes) EXPECT_FALSE(has_line(l)) << l;
}

INSTANTIATE_TEST_SUITE_P(Table, ArrayCards, ::testing::ValuesIn(ARRAY_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridReaders, LineThatEndsAnArrayIsGivenBackAndEchoedOnce) {
    // POROSITY ends the NET array and must then be read again as the next name.
    open_deck("NET\nALL = 1.0\nPOROSITY\nALL = 2.0\nTIME 30\n");
    int key = 0;
    double net = 0.0, por = 0.0;
    ASSERT_EQ(ILWARR(key, {}, 0), 0);
    EXPECT_EQ(ILGARR(&net, 1, 1, 1), 0);
    ASSERT_EQ(ILWARR(key, {}, 0), 0);
    // Key 6 is the key that POROSITY gets, as in "data_on_the_name_card".
    EXPECT_EQ(key, 6);
    EXPECT_EQ(ILGARR(&por, 1, 1, 1), 0);
    EXPECT_EQ(net, 1.0);
    EXPECT_EQ(por, 2.0);
    int echoes = 0;
    // Counts echoes of POROSITY. One echo shows that the line given back is not echoed a second
    // time.
    for (const std::string& l : dbg()) echoes += l == std::string(" ") + padded("POROSITY");
    EXPECT_EQ(echoes, 1);
}

TEST_F(GridReaders, ArrayWithALayerOutsideTheGridGivesBackTheLineThatEndsIt) {
    // Layer numbers far outside a 2-layer grid, including the smallest 32-bit integer. "ALL = 2.0"
    // is still applied to both cells, and the result is 2.
    open_deck("NET\nLAYER 65536 = 1.0\nLAYER -2147483648 = 1.0\nALL = 2.0\nPOROSITY\n");
    int key = 0;
    double net[2] = {0, 0};
    ASSERT_EQ(ILWARR(key, {}, 0), 0);
    EXPECT_EQ(ILGARR(net, 1, 1, 2), 2);
    EXPECT_EQ(net[0], 2.0);
    EXPECT_EQ(net[1], 2.0);
    // The layer number does not fit the message's field, so "**" is printed in its place.
    EXPECT_TRUE(has_line(" LAYER   ** CARD: THAT LAYER DOES NOT EXIST"));  // beyond the I2 field
    ASSERT_EQ(ILWARR(key, {}, 0), 0);
    EXPECT_EQ(key, 6);
}

TEST_F(GridReaders, CompleteListKeepsTheNextLine) {
    open_deck("DX\n1.0 2.0\nPOROSITY\n");
    int key = 0;
    double dx[2] = {0, 0};
    ASSERT_EQ(ILWARR(key, {}, 0), 0);
    // Two values fill a 2-cell DX exactly, so no note is printed and POROSITY stays for the name
    // reader.
    EXPECT_EQ(ILGARR(dx, 2, 1, 1), 0);
    ASSERT_EQ(ILWARR(key, {}, 0), 0);
    EXPECT_EQ(key, 6);
}

// ---- ILWARR ---------------------------------------------------------------------------------

struct NameCase {
    // The test name that the instantiation uses as the parameter suffix.
    const char* name;
    const char* deck;
    const char* simtyp;
    int result;
    int key;
    // Expected GRDKEY.LASTKY and GRDKEY.CURKEY after the call. DZ gives key 4 but LASTKY 26, and
    // DY gives key 2 but LASTKY 25.
    int lastky;
    int curkey;
    bool negtrn;
    std::vector<std::string> boxes;
};

// Results seen in the table: 8 when the line ends the section, 10 after an ignored card or
// warning, 12 after a name not valid for SIMTYP, and 2 for an unknown keyword or component with no
// name after it. "dx_and_dy" shows that blank lines, comment lines and leading blanks come before
// the name.
const std::vector<NameCase> NAME_CASES = {
    {"section_starts_with_time", "TIME 30\n", "KOVRA ", 8, 0, 0, 0, false, {}},
    {"dz_becomes_gross", "DZ\n", "KOVRA ", 0, 4, 26, 4, false, {}},
    {"dx_and_dy", "\n* a comment\n   DY\n", "KOVRA ", 0, 2, 25, 2, false, {}},
    {"radial", "RADIAL\n", "KOVRA ", 0, 27, 27, 27, false, {}},
    {"data_on_the_name_card", "POROSITY 0.25\n", "KOVRA ", 10, 6, 6, 6, false,
     {" ===== WARNING: IN INPUT DECK READER: ILWARR ========",
      " ADDITIONAL DATA ON POROSITY     CARD IGNORED",
      " GRID AND ARRAY DATA MUST START ON THE NEXT LINE", std::string(" ") + EQ52}},
    {"negtrans_then_xtrans", "NEGTRANSMISSIBILITY\nXTRANS\n", "KOVRA ", 0, 15, 15, 15, true, {}},
    {"not_valid_then_name", "MODIFIEDTRAN\nALL = 1.0\nNET\n", "KOVRA ", 12, 5, 5, 5, false,
     {" ====== ERROR: IN INPUT DECK READER: ILWARR =========",
      " ARRAY DATA NAME: MODIFIEDTRAN NOT VALID FOR THIS SIMULATOR", std::string(" ") + EQ52,
      " ====== ERROR: IN INPUT DECK READER: ILWARR =========", " UNRECOGNIZED KEYWORD: ALL",
      " CARD IGNORED", std::string(" ") + EQ52}},
    {"not_valid_then_section_end", "THETAPERM\nDATE 1-JAN-1991\n", "OTHER ", 12, 0, 0, 0, false,
     {" ARRAY DATA NAME: THETAPERM NOT VALID FOR THIS SIMULATOR"}},
    {"empty_slot_not_valid", "D9999\nNET\n", "KOVRA ", 12, 5, 5, 5, false,
     {" ARRAY DATA NAME: D9999 NOT VALID FOR THIS SIMULATOR"}},
    {"component_array_not_valid", "LMF_OIL\nTIME 30\n", "KOVRA ", 12, 0, 0, 0, false,
     {" ARRAY DATA NAME: LMF_OIL NOT VALID FOR THIS SIMULATOR"}},
    {"unknown_component", "VMF_C1\nTIME 30\n", "OTHER ", 2, 0, 0, 0, false,
     {" UNRECOGNIZED COMPONENT: VMF_C1", " CARD IGNORED"}},
    {"mapfreq_is_no_section_end", "MAPFREQ 1\nTIMESTEP\n", "KOVRA ", 2, 0, 0, 0, false,
     {" UNRECOGNIZED KEYWORD: MAPFREQ", " CARD IGNORED"}},
    {"map_ends_the_section", "MAP\n", "KOVRA ", 8, 0, 0, 0, false, {}},
    {"bogus_then_name", "BOGUS\nNET\n", "KOVRA ", 10, 5, 5, 5, false,
     {" UNRECOGNIZED KEYWORD: BOGUS", " CARD IGNORED"}},
    {"name_compared_whole", "POROSITYX\nNET\n", "KOVRA ", 10, 5, 5, 5, false,
     {" UNRECOGNIZED KEYWORD: POROSITYX"}},
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class NameCards : public GridReaders, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameCards, FindsTheName) {
    const NameCase& c = GetParam();
    open_deck(c.deck, c.simtyp);
    int key = -1;
    EXPECT_EQ(ILWARR(key, {}, 0), c.result);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(GRDKEY.LASTKY, c.lastky);
    EXPECT_EQ(GRDKEY.CURKEY, c.curkey);
    EXPECT_EQ(GRDKEY.NEGTRN, c.negtrn);
    expect_in_order(c.boxes);
}

INSTANTIATE_TEST_SUITE_P(Table, NameCards, ::testing::ValuesIn(NAME_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridReaders, SectionEndLineIsGivenBack) {
    open_deck("TIME 30\n");
    // The preset 7 shows that a section end sets key to 0.
    int key = 7;
    EXPECT_EQ(ILWARR(key, {}, 0), 8);
    EXPECT_EQ(key, 0);
    // The TIME line is still the next line, so the caller's section reader sees it.
    EXPECT_EQ(next_line(), padded("TIME 30"));
    int echoes = 0;
    for (const std::string& l : dbg()) echoes += l == std::string(" ") + padded("TIME 30");
    EXPECT_EQ(echoes, 1);
}

TEST_F(GridReaders, EndOfFileLeavesKeyAndCurrentKey) {
    open_deck("NET\nBOGUS\n");
    int key = 0;
    ASSERT_EQ(ILWARR(key, {}, 0), 0);
    // End of file returns 6, and key and CURKEY keep the 5 that NET set.
    EXPECT_EQ(ILWARR(key, {}, 0), 6);
    EXPECT_EQ(key, 5);
    EXPECT_EQ(GRDKEY.CURKEY, 5);
    expect_in_order({" UNRECOGNIZED KEYWORD: BOGUS", " CARD IGNORED", std::string(" ") + EQ52,
                     " ====== ERROR: IN INPUT DECK READER: ILWARR =========",
                     " END OF FILE REACHED UNEXPECTEDLY"});
}

TEST_F(GridReaders, ComponentArraysOfOtherSimulators) {
    open_deck("LMF_C1\nVMF_C2\n", "OTHER ");
    const std::vector<std::string> names = {"C1", "C2"};
    int key = 0;
    // The component names are passed with their count 2. LMF_C1 gives key 101 and VMF_C2 gives key
    // 202.
    EXPECT_EQ(ILWARR(key, names, 2), 0);
    EXPECT_EQ(key, 101);
    EXPECT_EQ(GRDKEY.LASTKY, 101);
    EXPECT_EQ(ILWARR(key, names, 2), 0);
    EXPECT_EQ(key, 202);
}

// ---- ILGRAD ---------------------------------------------------------------------------------

struct RadialCase {
    const char* name;
    const char* deck;  // the lines after the RADIAL card
    int nz;
    int result;
    // Expected values for RPARM(1..6).
    std::vector<double> rparm;  // expected RPARM(1..6), 0 where not read
    // Expected DZ(1..NZ); the vector holds nz cells.
    std::vector<double> dz;     // expected DZ(1..NZ), 0 where not read
    std::vector<std::string> boxes;
};

// "spread_over_lines" shows that the values may break across lines and that an empty line is
// skipped. "excess_data" gives three thicknesses for NZ = 2: 40 is reported and the result is 2.
const std::vector<RadialCase> RADIAL_CASES = {
    {"values_then_thicknesses", "0.25 10 1000 360 5000 0\n20 30\nNET\n", 2, 0,
     {0.25, 10, 1000, 360, 5000, 0}, {20, 30}, {}},
    {"all_on_one_line", "0.25 10 1000 360 5000 # 20 30\n", 2, 0,
     {0.25, 10, 1000, 360, 5000, -99999.0}, {20, 30}, {}},
    {"spread_over_lines", "0.25 10\n1000 360 5000 0 20\n\n30\n40\n", 3, 0,
     {0.25, 10, 1000, 360, 5000, 0}, {20, 30, 40}, {}},
    {"excess_data", "0.25 10 1000 360 5000 0\n20 30 40\n", 2, 2, {0.25, 10, 1000, 360, 5000, 0},
     {20, 30},
     {" ====== ERROR: IN INPUT DECK READER: ILGRAD =========",
      " RADIUS CARD:  EXCESS DATA AFTER DZ ARRAY", " GOT 40", std::string(" ") + EQ52}},
    {"word_for_angle", "0.25 10.0 1000.0 ABC 5000.0 0.0 20.0 20.0\n", 2, 2,
     {0.25, 10, 1000, 0, 0, 0}, {0, 0},
     {" RADIUS CARD:  COULD NOT READ ANGLE ", " GOT ABC"}},
    {"word_for_thickness", "0.25 10 1000 360 5000 0\n20 X\n", 2, 2,
     {0.25, 10, 1000, 360, 5000, 0}, {20, 0},
     {" RADIUS CARD:  COULD NOT READ DZ ARRAY", " GOT X"}},
    {"end_of_file_in_thicknesses", "0.25 10 1000 360 5000 0\n1 2 3 4\n", 5, 6,
     {0.25, 10, 1000, 360, 5000, 0}, {1, 2, 3, 4, 0}, {" END OF FILE REACHED UNEXPECTEDLY"}},
    {"end_of_file_at_once", "", 1, 6, {0, 0, 0, 0, 0, 0}, {0},
     {" ====== ERROR: IN INPUT DECK READER: ILGRAD =========", " END OF FILE REACHED UNEXPECTEDLY"}},
};

void PrintTo(const RadialCase& c, std::ostream* os) { *os << c.name; }

class RadialCard : public GridReaders, public ::testing::WithParamInterface<RadialCase> {};

TEST_P(RadialCard, ReadsTheRadialValues) {
    const RadialCase& c = GetParam();
    open_deck(c.deck);
    // Preset to 0, so values the reader stops before stay 0. In "word_for_angle", RPARM(4..6) and
    // DZ stay 0 after ABC.
    double rparm[6] = {0, 0, 0, 0, 0, 0};
    std::vector<double> dz(static_cast<std::size_t>(c.nz), 0.0);
    EXPECT_EQ(ILGRAD(rparm, c.nz, dz.data()), c.result);
    EXPECT_EQ(std::vector<double>(rparm, rparm + 6), c.rparm);
    EXPECT_EQ(dz, c.dz);
    expect_in_order(c.boxes);
}

INSTANTIATE_TEST_SUITE_P(Table, RadialCard, ::testing::ValuesIn(RADIAL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridReaders, RadialLeavesTheNextLineToTheNameReader) {
    open_deck("0.25 10 1000 360 5000 0\n20\nPOROSITY\n");
    double rparm[6];
    double dz[1];
    // NZ = 1, so reading stops after the single thickness 20.
    EXPECT_EQ(ILGRAD(rparm, 1, dz), 0);
    int key = 0;
    EXPECT_EQ(ILWARR(key, {}, 0), 0);
    // Key 6 shows that POROSITY, the line after the thicknesses, reaches the name reader unread.
    EXPECT_EQ(key, 6);
}

}  // namespace
