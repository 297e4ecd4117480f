// The error pass end to end: KOVRA_RUN on a clean three-phase deck that carries the header error
// "UNITS FOO", so that the pass reads every later section, and on variants of it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// The third record, "UNITS FOO", is the header error that starts the pass. The too-many-cells test
// overwrites index 2 with a valid unit and index 4 with a larger model size.
const Lines HEADER = {"SIMULATOR KOVRA", "START 1-JAN-1990", "UNITS FOO",
                      "FORMULATION OWG DISPERSED", "MODELSIZE 3 3 2"};

// Several records occur more than once, for example "0.8 1.0 0.0 0.0", and the header test expects
// one echo per occurrence. The record starting with '*' is skipped when echoes are counted. The
// cut-inside-the-fluid-section case keeps only the first five records, ending at the first table
// row.
const Lines STATIC_SECTIONS = {
    "IDEBUG 1",
    "WATPROP 14.7 62.4 0.5 1.0 3.0E-6",
    "OILPROP 45.0",
    "* pressure fvf visc rs comp dvis",
    "14.7 1.05 1.2 1.0 1.0E-5 0.0",
    "1000.0 1.10 1.1 200.0 1.0E-5 0.0",
    "3000.0 1.20 0.9 600.0 1.0E-5 0.0",
    "GASPROP 0.06",
    "14.7 0.9 0.012",
    "1000.0 0.01 0.015",
    "3000.0 0.004 0.02",
    "WATEROILPERM",
    "0.2 0.0 1.0 0.0",
    "0.8 1.0 0.0 0.0",
    "OILGASPERM",
    "0.0 0.0 1.0 0.0",
    "0.8 1.0 0.0 0.0",
    "RCOMPRESS 3.0E-6 14.7",
    "UNDERSATEQ1 5000.0 2000.0 5100.0 1500.0"};

// Each array name card is followed by its data. "ALL = 100.0" occurs three times (after DXA, DYA
// and XPERM), so the header test expects three echoes of it.
const Lines GRID = {"DXA",      "ALL = 100.0",      "DYA",      "ALL = 100.0",
                    "TDEPTH",   "LAYER 1 = 5000.0", "LAYER 2 = 5010.0",
                    "DZ",       "10.0 10.0",        "NET",      "COPY GROSS",
                    "POROSITY", "ALL = 0.2",        "XPERM",    "ALL = 100.0",
                    "YPERM",    "COPY XPERM",       "ZPERM",    "ALL = 10.0"};

// Whether "STOP" is echoed shows whether the pass read the deck to its last card.
const Lines RECURRENT = {"TIME 30.0", "STOP"};

// Concatenates the blocks in the order given; an empty list yields an empty deck.
Lines join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Appends n copies of block; n <= 0 gives an empty deck.
Lines repeat(int n, const Lines& block) {
    Lines all;
    for (int i = 0; i < n; ++i) all.insert(all.end(), block.begin(), block.end());
    return all;
}

// The box is preceded by four empty records. Index 6 is the box's first text record, which tests
// count to prove that the box is absent.
const Lines EOF_BOX = {"", "", "", "",
                       " *************************************************",
                       " ***                                           ***",
                       " ***   END OF INPUT FILE ENCOUNTERED           ***",
                       " ***   UNEXPECTEDLY.                           ***",
                       " ***                                           ***",
                       " *************************************************"};
// Index 6 is again the first text record, which is used to show the limit was not reached.
const Lines LIMIT_BOX = {"", "", "", "",
                         " *************************************************",
                         " ***                                           ***",
                         " ***   EXCEEDED MAXIMUM ERROR LIMIT IN         ***",
                         " ***   CLEAN UP ROUTINE.  RUN TERMINATING      ***",
                         " ***                                           ***",
                         " *************************************************"};
// Ends every run of the pass, alone or after the end-of-file or limit box. Each test compares it
// against the tail of all three report files.
const Lines CLOSING_BOX = {"", "", "", "",
                           " *************************************************",
                           " ***                                           ***",
                           " ***   AN ERROR OCCURRED WHILE PROCESSING THE  ***",
                           " ***   INPUT FILE.  REFER TO DEBUG OUTPUT      ***",
                           " ***   FILE FOR CAUSE.                         ***",
                           " ***                                           ***",
                           " *************************************************"};

// The echo of a deck line in CASE.DBG: one blank and all 80 columns.
std::string echo(const std::string& line) { return " " + line + std::string(80 - line.size(), ' '); }

// Each test runs the program as a child process in its own empty directory, then inspects the
// report files it leaves there. status holds the exit code and stays -1 if the child did not exit
// normally.
class ErrorPass : public ::testing::Test {
protected:
    fs::path dir;
    int status = -1;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // For parameterized tests the suite name contains '/' (for example
        // "Table/ErrorPassEnding"), so the slashes are replaced to keep the directory at one level
        // under the temp path.
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        dir = fs::temp_directory_path() / ("kovra_clenup_" + name + "_" + std::to_string(getpid()));
        // The name ends with the process id. Leftovers from an earlier process with the same id
        // are cleared so that old report files cannot satisfy the checks.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes the deck with CRLF record ends, in binary mode so that no line-end translation
    // happens. It then runs the program from the case directory.
    void run(const Lines& deck) {
        {
            // The inner scope closes the stream, flushing the deck to disk before the program
            // reads it.
            std::ofstream out(dir / "KOVRA.deck", std::ios::binary);
            for (const std::string& l : deck) out << l << "\r\n";
        }
        const std::string cmd =
            "cd '" + dir.string() + "' && '" KOVRA_RUN_PATH "' >stdout.txt 2>stderr.txt";
        const int rc = std::system(cmd.c_str());
        // A failed ASSERT returns only from run. The caller's check of status == 1 then fails
        // because status is still -1.
        ASSERT_TRUE(WIFEXITED(rc));
        status = WEXITSTATUS(rc);
    }

    // A missing file gives an empty list. A trailing '\r' is dropped so that CRLF and LF records
    // compare alike.
    Lines records(const std::string& file) const {
        std::ifstream in(dir / file, std::ios::binary);
        Lines lines;
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(l);
        }
        return lines;
    }

    // The file ends with these records.
    void expect_tail(const std::string& file, const Lines& tail) const {
        // The assert stops a file shorter than the tail before the iterator arithmetic below could
        // go out of range.
        const Lines all = records(file);
        ASSERT_GE(all.size(), tail.size()) << file;
        EXPECT_EQ(Lines(all.end() - static_cast<long>(tail.size()), all.end()), tail) << file;
    }

    // Each of the three report files ends with these records.
    void expect_ending(const Lines& tail) const {
        // The same tail must close the summary, debug and print files.
        for (const char* f : {"CASE.SUM", "CASE.DBG", "CASE.PRN"}) expect_tail(f, tail);
    }

    int count(const std::string& file, const std::string& line) const {
        int n = 0;
        // Counts only whole-record matches; a record that merely contains line is not counted.
        for (const std::string& l : records(file)) n += l == line;
        return n;
    }

    // The records appear in CASE.DBG one right after the other.
    void expect_run(const Lines& run) const {
        // Slides a window of run.size() records over the file and stops at the first exact match.
        // Example: with 10 records and a run of 3, windows start at 0 through 7.
        const Lines all = records("CASE.DBG");
        for (std::size_t i = 0; i + run.size() <= all.size(); ++i) {
            if (Lines(all.begin() + static_cast<long>(i),
                      all.begin() + static_cast<long>(i + run.size())) == run)
                return;
        }
        ADD_FAILURE() << "CASE.DBG lacks the records starting \"" << run.front() << "\"";
    }
};

TEST_F(ErrorPass, HeaderErrorOnlyReadsEverySectionToStop) {
    const Lines deck = join({HEADER, STATIC_SECTIONS, GRID, RECURRENT});
    run(deck);
    EXPECT_EQ(status, 1);
    // The box names ILSIZE and the rejected unit, followed by a rule of 52 '=' characters.
    expect_run({" ====== ERROR: IN INPUT DECK READER: ILSIZE =========",
                " \"UNITS\" PARAMETER: FOO NOT KNOWN", " " + std::string(52, '=')});
    // Every line after the header error is echoed once, and no reader box follows the header's.
    for (std::size_t i = 3; i < deck.size(); ++i) {
        if (deck[i][0] == '*') continue;
        int times = 0;
        for (const std::string& l : deck) times += l == deck[i];
        EXPECT_EQ(count("CASE.DBG", echo(deck[i])), times) << deck[i];
    }
    // Fails on any record that names a reader other than ILSIZE. Such a record would show that a
    // later section raised its own error.
    for (const std::string& l : records("CASE.DBG")) {
        EXPECT_EQ(l.find("IN INPUT DECK READER: IL") != std::string::npos &&
                      l.find("ILSIZE") == std::string::npos,
                  false)
            << l;
    }
    expect_ending(CLOSING_BOX);
    // The deck ends with STOP, so no end-of-file box may appear.
    EXPECT_EQ(count("CASE.DBG", EOF_BOX[6]), 0);
}

// The pass ends with the closing box, after the end-of-file box where the deck ends too early.
struct EndingCase {
    // The test name that the instantiation uses as the parameter suffix.
    const char* name;
    Lines deck;
    // True when the end-of-file box must come directly before the closing box. False when it must
    // not appear at all.
    bool eof_box;
};

// Lets gtest print a failing case by its name instead of a byte dump of the struct.
void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

// The first four cases stop before STOP and expect the end-of-file box. "no_stop_card" ends after
// "TIME 30.0", and "no_grid_data" goes from the static sections straight to the recurrent cards;
// neither expects the box.
const std::vector<EndingCase> ENDINGS = {
    {"cut_inside_the_fluid_section",
     join({HEADER, Lines(STATIC_SECTIONS.begin(), STATIC_SECTIONS.begin() + 5)}), true},
    {"header_reader_met_the_end", HEADER, true},
    {"cut_inside_the_grid", join({HEADER, STATIC_SECTIONS, {"DXA", "ALL = 100.0", "DYA"}}), true},
    {"cut_after_an_array_card", join({HEADER, STATIC_SECTIONS, {"DXA", "ALL = 100.0"}}), true},
    {"no_stop_card", join({HEADER, STATIC_SECTIONS, GRID, {"TIME 30.0"}}), false},
    {"no_grid_data", join({HEADER, STATIC_SECTIONS, RECURRENT}), false},
};

class ErrorPassEnding : public ErrorPass, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(ErrorPassEnding, EndsWithItsBoxes) {
    const EndingCase& c = GetParam();
    run(c.deck);
    EXPECT_EQ(status, 1);
    // Builds the expected tail from the boxes that the case says end all three files.
    expect_ending(c.eof_box ? join({EOF_BOX, CLOSING_BOX}) : CLOSING_BOX);
    if (!c.eof_box) {
        EXPECT_EQ(count("CASE.DBG", EOF_BOX[6]), 0);
    }
}

// The lambda turns each case's name into the test name suffix, so failures name the deck.
INSTANTIATE_TEST_SUITE_P(Table, ErrorPassEnding, ::testing::ValuesIn(ENDINGS),
                         [](const auto& info) { return std::string(info.param.name); });

// The pass counts failing reader calls and gives up after the 51st.
struct LimitCase {
    // The test name that the instantiation uses as the parameter suffix.
    const char* name;
    Lines deck;
    // True when the limit box must come before the closing box.
    bool limit;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

// "ALL = X" has no number for its value, so each POROSITY pair is one failing array read. In the
// block cases, each "BOGUS" before a TIME card fails. 51 repetitions reach the limit and 50 do
// not, which pins the limit exactly.
const std::vector<LimitCase> LIMITS = {
    {"fifty_one_failing_arrays",
     join({HEADER, STATIC_SECTIONS, repeat(51, {"POROSITY", "ALL = X"}), RECURRENT}), true},
    {"fifty_failing_arrays",
     join({HEADER, STATIC_SECTIONS, repeat(50, {"POROSITY", "ALL = X"}), RECURRENT}), false},
    {"fifty_one_failing_blocks",
     join({HEADER, STATIC_SECTIONS, GRID, {"TIME 0.0"}, repeat(51, {"BOGUS", "TIME 30.0"}),
           {"STOP"}}),
     true},
    {"fifty_failing_blocks",
     join({HEADER, STATIC_SECTIONS, GRID, {"TIME 0.0"}, repeat(50, {"BOGUS", "TIME 30.0"}),
           {"STOP"}}),
     false},
};

class ErrorPassLimit : public ErrorPass, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ErrorPassLimit, StopsAfterTheFiftyFirstFailingCall) {
    const LimitCase& c = GetParam();
    run(c.deck);
    EXPECT_EQ(status, 1);
    expect_ending(c.limit ? join({LIMIT_BOX, CLOSING_BOX}) : CLOSING_BOX);
    if (c.limit) {
        // Nothing is read after the 51st failing call.
        EXPECT_EQ(count("CASE.DBG", echo("STOP")), 0);
    } else {
        EXPECT_EQ(count("CASE.DBG", LIMIT_BOX[6]), 0);
        // Below the limit the pass reaches the end, and STOP is echoed exactly once.
        EXPECT_EQ(count("CASE.DBG", echo("STOP")), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ErrorPassLimit, ::testing::ValuesIn(LIMITS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ErrorPass, GridFaultsAreAllReported) {
    // Each card after "ALL = 100.0" raises a different message: data on a name card, a short DX
    // list on a 3-wide grid, layer 9 of 2, a reversed window, an unknown copy source and an
    // unknown keyword.
    run(join({HEADER, STATIC_SECTIONS,
              {"DXA", "ALL = 100.0", "POROSITY 0.20", "ALL = 0.2", "DX", "100.0 100.0", "NET",
               "LAYER 9 = 5.0", "ALL = 1.0", "XPERM", "WINDOW 2 1 1 1 1 1 = 5.0", "YPERM",
               "COPY RS", "BOGUS", "ZPERM", "ALL = 10.0"},
              RECURRENT}));
    EXPECT_EQ(status, 1);
    const std::string eq52(52, '=');
    // The warning comes right after the echo of the name card that carries the extra "0.20".
    expect_run({echo("POROSITY 0.20"), " ===== WARNING: IN INPUT DECK READER: ILWARR ========",
                " ADDITIONAL DATA ON POROSITY     CARD IGNORED",
                " GRID AND ARRAY DATA MUST START ON THE NEXT LINE", " " + eq52});
    // The note on the two-value DX list follows the echo of NET, the card that ended the list. The
    // repeated value is 100.
    expect_run({echo("NET"), " ====== NOTE: IN INPUT DECK READER: ILGARR =========",
                " ONLY FOUND     2 VALUES ON DX CARD.", " REPEATING VALUE 0.100000E+03",
                " " + eq52});
    // The echo of "ALL = 1.0" after the box shows that NET's remaining cards are still read.
    expect_run({echo("LAYER 9 = 5.0"), " ====== ERROR: IN INPUT DECK READER: ILGARR =========",
                " LAYER    9 CARD: THAT LAYER DOES NOT EXIST", " " + eq52, echo("ALL = 1.0")});
    // I1 = 2 is greater than I2 = 1, so the range check fails. The following YPERM card is read as
    // a new name.
    expect_run({echo("WINDOW 2 1 1 1 1 1 = 5.0"),
                " ====== ERROR: IN INPUT DECK READER: ILGARR =========",
                " WINDOW CARD: I1 AND I2 NOT IN RANGE", " " + eq52, echo("YPERM")});
    expect_run({echo("COPY RS"), " ====== ERROR: IN INPUT DECK READER: ILGARR =========",
                " COPY CARD: ARRAY TYPE  RS NOT RECOGNIZED", " " + eq52});
    // BOGUS is reported as an unknown keyword, and the ZPERM card after it is still read.
    expect_run({echo("BOGUS"), " ====== ERROR: IN INPUT DECK READER: ILWARR =========",
                " UNRECOGNIZED KEYWORD: BOGUS", " CARD IGNORED", " " + eq52, echo("ZPERM")});
    // The name after the list is echoed once although the list reader gave it back.
    EXPECT_EQ(count("CASE.DBG", echo("NET")), 1);
    expect_ending(CLOSING_BOX);
    EXPECT_EQ(count("CASE.DBG", echo("STOP")), 1);
}

TEST_F(ErrorPass, RadialCardWithAWordForTheAngle) {
    // ABC stands in the fourth value of the radial card, where the angle goes.
    run(join({HEADER, STATIC_SECTIONS,
              {"RADIAL", "0.25 10.0 1000.0 ABC 5000.0 0.0 20.0 20.0", "POROSITY", "ALL = 0.2"},
              RECURRENT}));
    EXPECT_EQ(status, 1);
    expect_run({" ====== ERROR: IN INPUT DECK READER: ILGRAD =========",
                " RADIUS CARD:  COULD NOT READ ANGLE ", " GOT ABC", " " + std::string(52, '=')});
    // "ALL = 0.2" occurs once in this deck. A single echo shows that the POROSITY array after the
    // failed radial card is still read.
    EXPECT_EQ(count("CASE.DBG", echo("ALL = 0.2")), 1);
    expect_ending(CLOSING_BOX);
}

// Too many cells for the grid readers: the main program's check starts the pass at the output
// control, which then stops after the rock-fluid section.
TEST_F(ErrorPass, TooManyCellsStopsAfterTheRockFluidSection) {
    // Index 2 becomes a valid unit so that the size check is the only fault. 100 × 100 × 100 gives
    // 1,000,000 cells.
    Lines header = HEADER;
    header[2] = "UNITS ENGLISH";
    header[4] = "MODELSIZE 100 100 100";
    run(join({header, STATIC_SECTIONS, GRID, RECURRENT}));
    EXPECT_EQ(status, 1);
    // The message record has five leading blanks and no box around it.
    expect_run({"     TOTAL NUMBER OF CELLS EXCEEDS THE MAXIMUM"});
    EXPECT_EQ(count("CASE.DBG", echo("RCOMPRESS 3.0E-6 14.7")), 1);
    EXPECT_EQ(count("CASE.DBG", echo("UNDERSATEQ1 5000.0 2000.0 5100.0 1500.0")), 1);
    // No grid card is echoed, because the pass stops before the grid section.
    EXPECT_EQ(count("CASE.DBG", echo("DXA")), 0);
    expect_ending(CLOSING_BOX);
    EXPECT_EQ(count("CASE.DBG", EOF_BOX[6]), 0);
}

}  // namespace
