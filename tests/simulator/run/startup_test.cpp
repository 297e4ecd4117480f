// End-to-end tests of the simulator's start-up: KOVRA_RUN on a deck in a fresh folder, checked
// through its CASE.* files and exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "simulator/state/limits.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

using kt::CaseDir;
using kt::count_record;
using kt::find_record;
using kt::padded;
using Records = std::vector<std::string>;

// The star row that frames the closing box of the error pass; has_closing_box expects it two
// records above CLOSING_LINE.
const std::string STARS = " *************************************************";
// The line that has_closing_box searches for to locate the closing box of the error pass.
const std::string CLOSING_LINE = " ***   AN ERROR OCCURRED WHILE PROCESSING THE  ***";

// Every test starts from this shared deck text and changes single cards with replace_card or
// insert_before.
std::string deck() { return kt::shared_deck("three_phase.deck"); }

// The closing box of the error pass: four empty lines, then its seven lines.
bool has_closing_box(const Records& r) {
    // find_record gives a negative index when the line is absent, as the EXPECT_GE(..., 0) checks
    // elsewhere rely on. The i >= 6 guard therefore rejects a missing line and also keeps the
    // reads at i - 6 in range.
    const int i = find_record(r, CLOSING_LINE);
    // Only some records of the box are checked, relative to the closing line. For example, with
    // the closing line at index 10, the stars must be at 8 and empty records at 7 and 4.
    return i >= 6 && r[i - 2] == STARS && r[i - 3].empty() && r[i - 6].empty();
}

// The run went past start-up, never into the error pass: an initial run goes through the time
// loop to the normal completion box (status 0); a restart run without an old restart file looks
// for its point 3 there and stops with the box that it was not found, naming the missing file
// (status 1).
void expect_past_startup(int status, const CaseDir& c, const Records& prn) {
    // Neither outcome may contain the error pass's closing box, whatever the status.
    EXPECT_FALSE(has_closing_box(prn));
    if (status == 0) {
        EXPECT_GE(find_record(prn, " ***     SIMULATOR RUN COMPLETED NORMALLY      ***"), 0);
    } else {
        // A nonzero status counts as past start-up only when it is exactly 1 and the report ends
        // with the two records below.
        EXPECT_EQ(status, 1);
        // The size test comes first so that prn.back() and prn[size - 2] are never read on a
        // report of fewer than two records; stderr is shown on failure.
        EXPECT_TRUE(prn.size() >= 2 &&
                    prn[prn.size() - 2] == "      NO RESTART RECORD FOUND FOR ITIME                   3" &&
                    prn.back() == "      THE RESTART FILE fort.4 DOES NOT EXIST")
            << c.stderr_text();
    }
}

// The record holding `text` at 1-based column `col` of a 132-character line (blanks elsewhere).
std::string at_column(const std::string& text, int col) {
    // Starts from a full-width line of blanks, so the expected record keeps its trailing blanks.
    std::string s(132, ' ');
    // Column 1 is index 0. For example, at_column("SECOND", 64) puts the S at index 63, with
    // blanks before and after.
    s.replace(static_cast<std::size_t>(col - 1), text.size(), text);
    return s;
}

// An unchanged deck must finish with status 0, create all twelve reports, and echo its header
// cards to CASE.DBG in the checked order.
TEST(Startup, FilesAndEcho) {
    CaseDir c;
    c.write_deck(deck());
    const int status = c.run();
    EXPECT_EQ(status, 0) << c.stderr_text();
    expect_past_startup(status, c, c.records("CASE.PRN"));

    for (const char* name : {"CASE.PRN", "CASE.DBG", "CASE.SUM", "CASE.SOL", "CASE.GRI", "CASE.GRM",
                             "CASE.GRO", "CASE.XYP", "CASE.RST", "CASE.PSI", "CASE.PSR", "CASE.PSD"})
        EXPECT_TRUE(c.exists(name)) << name;

    const Records dbg = c.records("CASE.DBG");
    // ASSERT rather than EXPECT, so that dbg[0] and dbg[1] are never read on a short file.
    ASSERT_GE(dbg.size(), 2u);
    EXPECT_EQ(dbg[0], "1");
    EXPECT_EQ(dbg[1], padded(" SIMULATOR KOVRA", 81));
    // Checking the count as well as the position shows the first card is echoed only once.
    EXPECT_EQ(count_record(dbg, padded(" SIMULATOR KOVRA", 81)), 1);
    // No DBG record may contain this text anywhere.
    for (const std::string& r : dbg) EXPECT_EQ(r.find("Three-phase deck"), std::string::npos);

    // The line after the header is echoed once, although it is given back to the next reader.
    const int m = find_record(dbg, padded(" MODELSIZE 3 3 2", 81));
    ASSERT_GE(m, 0);
    // m + 4 records guarantee that the indices m + 1 through m + 3 read below exist.
    ASSERT_GE(dbg.size(), static_cast<std::size_t>(m + 4));
    EXPECT_EQ(dbg[m + 1], padded(" IDEBUG 1", 81));
    EXPECT_EQ(dbg[m + 2], "  PROGPARMS DOES NOT EXITS");
    EXPECT_EQ(dbg[m + 3], "  XXXXX");
    // A second copy of the IDEBUG echo would mean that the card handed back to the next reader was
    // echoed again.
    EXPECT_EQ(count_record(dbg, padded(" IDEBUG 1", 81)), 1);

    // Every text report is made of CR LF records; SOL starts with the page mark.
    for (const char* name : {"CASE.PRN", "CASE.SUM", "CASE.SOL"}) c.records(name);
    // at(0) throws instead of reading past the end when CASE.SOL has no records, so the test fails
    // cleanly.
    EXPECT_EQ(c.records("CASE.SOL").at(0), "1");
}

TEST(Startup, CrLfAndTabsReadTheSame) {
    CaseDir plain, dos;
    plain.write_deck(deck());
    // The tab-separated MODELSIZE card keeps the same three values, with a trailing blank after
    // one of them.
    std::string d = kt::replace_card(deck(), "MODELSIZE", "MODELSIZE\t3\t3 \t2");
    d = kt::replace_card(d, "FORMULATION", "FORMULATION\tOWG\tDISPERSED");
    std::string crlf;
    // Each LF becomes CR LF, and every other character is copied unchanged.
    for (char ch : d) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    dos.write_deck(crlf);
    EXPECT_EQ(plain.run(), 0);
    EXPECT_EQ(dos.run(), 0);
    // read compares whole file contents, so any difference in spacing or line ends fails the test.
    EXPECT_EQ(plain.read("CASE.PRN"), dos.read("CASE.PRN"));
    EXPECT_EQ(plain.read("CASE.SUM"), dos.read("CASE.SUM"));
}

// Checks the page mark, the framed machine line and the version line shared by the PRN and SUM
// reports.
TEST(Startup, BannerFrameAndTitleBlock) {
    CaseDir c;
    c.write_deck(deck());
    c.run();
    const Records prn = c.records("CASE.PRN");
    const Records sum = c.records("CASE.SUM");
    EXPECT_EQ(prn.at(0), "1");
    // The machine line is 18 blanks, "<", 18 blanks, the spaced text, 19 blanks and ">"; it must
    // match exactly.
    const std::string machine = std::string(18, ' ') + "<" + std::string(18, ' ') +
                                "E X E C U T I N G   O N   T H E   V A X   C O M P U T E R" +
                                std::string(19, ' ') + ">";
    EXPECT_GE(find_record(prn, machine), 0);
    // Banner drawing lines are 109 characters: the first is the name block's first line.
    EXPECT_EQ(prn.at(3).size(), 109u);

    // The version line is three blanks, 38 "=", the centred version text and another 38 "="; it
    // must appear in both PRN and SUM.
    const std::string version = "   " + std::string(38, '=') +
                                "             CODE VERSION:  KOVR8906              " +
                                std::string(38, '=');
    EXPECT_GE(find_record(prn, version), 0);
    EXPECT_GE(find_record(sum, version), 0);
}

// The title starts at column 54 in each of PRN, SUM and SOL, followed by three empty records. The
// start line starts at column 55 and appears only in PRN.
TEST(Startup, TitlesAndStartLine) {
    CaseDir c;
    c.write_deck(deck());
    c.run();
    const std::string title = at_column("KOVRA THREE-PHASE TEST RUN", 54);
    const std::string start = at_column("RUN BEGINS ON  1-JAN-1990", 55);
    for (const char* name : {"CASE.PRN", "CASE.SUM", "CASE.SOL"}) {
        const Records r = c.records(name);
        const int i = find_record(r, title);
        ASSERT_GE(i, 0) << name;
        // at() throws if the title is among the last three records, which fails the test instead
        // of reading out of range.
        EXPECT_TRUE(r.at(i + 1).empty() && r.at(i + 2).empty() && r.at(i + 3).empty()) << name;
    }
    EXPECT_GE(find_record(c.records("CASE.PRN"), start), 0);
    // A negative index means the start line is absent from CASE.SUM.
    EXPECT_LT(find_record(c.records("CASE.SUM"), start), 0);
}

// Three START forms: a decimal year, a written day-month-year and a bare year. Each expected date
// fills an 11-character field, with a leading blank when the day has one digit.
TEST(Startup, StartDates) {
    struct Case {
        const char* card;
        const char* date;
    };
    for (const Case& k : {Case{"START 90.5", " 1-JUL-1990"}, Case{"START 15-MAR-1995", "15-MAR-1995"},
                          Case{"START 1990", " 0-JAN-1990"}}) {
        CaseDir c;
        c.write_deck(kt::replace_card(deck(), "START", k.card));
        EXPECT_EQ(c.run(), 0) << k.card;
        EXPECT_GE(find_record(c.records("CASE.PRN"),
                              at_column(std::string("RUN BEGINS ON ") + k.date, 55)),
                  0)
            << k.card;
    }
}

// With densities that raise no warnings, CASE.PRN must show the limits box and the run-data box in
// this order.
TEST(Startup, LimitsAndRunDataBoxes) {
    // Densities in the units of the ENGLISH set (the shared deck's are pounds per cubic foot,
    // which get their warning boxes).
    std::string clean = kt::replace_card(deck(), "WATPROP", "WATPROP 14.7 1.0 0.31 1.0 3.0E-06");
    clean = kt::replace_card(clean, "OILPROP", "OILPROP 0.74");
    clean = kt::replace_card(clean, "GASPROP", "GASPROP 0.848");
    CaseDir c;
    c.write_deck(clean);
    c.run();
    const Records prn = c.records("CASE.PRN");
    // The limits as this build was configured (I8 fields).
    auto i8 = [](int v) {
        const std::string s = std::to_string(v);
        // Right-justifies in eight columns; for example, 500 becomes five blanks and "500".
        return std::string(8 - s.size(), ' ') + s;
    };
    const std::string lines[] = {
        "1    ___________________________________________________",
        "     I       PARAMETER VALUES OF THE OBJECT CODE       I",
        "      MAXIMUM NUMBER OF CELLS (MXCELL) ........." + i8(MXCELL),
        "      MAXIMUM NUMBER OF ACTIVE CELLS (MXACT) ..." + i8(MXACT),
        "      MAXIMUM NUMBER OF WELLS (MXWELL) ........." + i8(MXWELL),
        "      MAXIMUM NUMBER OF COMPLETIONS (MXWCOM) ..." + i8(MXWCOM),
        "      MAXIMUM NUMBER OF ENTRIES IN KR AND FLUID ",
        "              PROPERTY TABLES (MXTABL) ........." + i8(MXTABL),
        "      MAXIMUM NUMBER OF KR REGIONS (MXKREG) ...." + i8(MXKREG),
        "      MAXIMUM NUMBER OF MB REGIONS (MXMREG) ...." + i8(MXMREG),
        "      MAXIMUM NUMBER OF FLOW TABLES (MXFLOT) ..." + i8(MXFLOT),
        "      MAXIMUM NUMBER OF ENTRIES IN ANY DIMENSION",
        "              FLOW TABLES (MXFLOX) ............." + i8(MXFLOX),
        "      MAXIMUM WORKSPACE SIZE (MXWORK) .........." + i8(MXWORK),
        "     I                  BASIC RUN DATA                     I",
        "       INITIAL RUN ",
        "       NEW RESTART RECORDS WILL BE WRITTEN TO A NEW RESTART",
        "       FILE ON UNIT  8.",
        "       SPARSE MATRIX DIRECT SOLVER WILL BE USED",
        "         WATER, OIL AND GAS",
        "       THE ENGLISH UNIT SET WILL BE USED",
        "       NUMBER OF RELATIVE PREMEABILITY REGIONS .......   1",
        "       NUMBER OF MATERIAL BALANCE REGIONS ............   0",
    };
    // Index at which the next search starts. It moves past each match, so the lines must appear in
    // this order, with other records allowed between them.
    int at = 0;
    for (const std::string& l : lines) {
        const int i = find_record(prn, l, at);
        EXPECT_GE(i, 0) << "missing or out of order: " << l;
        // On a miss, at stays where it was, so the remaining lines are still searched for and each
        // one reports its own failure.
        if (i >= 0) at = i + 1;
    }
    // The run-data box is CASE.PRN's alone; a clean header writes no check box.
    EXPECT_LT(find_record(c.records("CASE.DBG"), "       INITIAL RUN "), 0);
    // (The step banner's frame rows are the only "=" rows.)
    const std::string banner_frame = std::string(22, ' ') + std::string(78, '=');
    // Every other DBG record containing five "=" in a row fails and is printed, which catches any
    // warning or error box.
    for (const std::string& r : c.records("CASE.DBG"))
        if (r != banner_frame) {
            EXPECT_EQ(r.find("====="), std::string::npos) << r;
        }
}

// Header variants: the lines expected in CASE.DBG (consecutive: a box) and CASE.PRN (in this
// order, others between), whether the error
// pass ends the run (closing box) or the run reaches the not-built stop.
struct Variant {
    // The case name; it becomes the test name through PrintTo and the name generator of
    // INSTANTIATE_TEST_SUITE_P.
    const char* name;
    std::string deck;
    // These lines must stand consecutively in CASE.DBG; empty means nothing is checked there.
    std::vector<std::string> dbg;
    // These lines must appear in CASE.PRN in order, with gaps allowed between them; empty means
    // nothing is checked.
    std::vector<std::string> prn;
    // True when the run must end in the error pass with status 1; otherwise expect_past_startup
    // decides the outcome.
    bool error_pass;
};

// gtest calls this to print a parameter, so a failure names the case instead of dumping the
// struct's bytes.
void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

std::vector<Variant> variants() {
    // A blank followed by 52 "=", the closing row of the input-reader warning and error boxes.
    const std::string box52 = " " + std::string(52, '=');
    std::string banner = " ";
    // A blank and six copies of the error marker, 1 + 6 * 19 = 115 characters.
    for (int i = 0; i < 6; ++i) banner += "=====  ERROR  =====";
    std::string warning = " ";
    // A blank and six copies of the warning marker, 1 + 6 * 21 = 127 characters.
    for (int i = 0; i < 6; ++i) warning += "=====  WARNING  =====";
    const std::string after_data = "     THE RUN WILL TERMINATE AFTER PROCESSING REMAINDER OF DATA.";
    const std::string d = deck();
    // Each case changes the shared deck by one or two cards. The two cell-limit cases list three
    // empty lines before the banner, which the consecutive check anchors on the banner.
    return {
        {"LowerCaseStartDate",
         kt::replace_card(d, "START", "START 1-jan-1990"),
         {" ====== WARNING: IN INPUT DECK READER: ILSIZE =======",
          " \"START\" PARAMETER DATE 1-jan-1990", "  NOT RECOGNIZED", box52},
         {},
         true},
        {"ThreeTitleCards",
         kt::insert_before(kt::insert_before(d, "START", "TITLE SECOND"), "START", "TITLE THIRD"),
         {" ====== WARNING: IN INPUT DECK READER: ILSIZE =======", "  3TH TITLE CARD IGNORED",
          box52},
         {at_column("SECOND", 64)},
         false},
        {"EqnsolverLowerCaseExponent",
         kt::insert_before(d, "FORMULATION", "EQNSOLVER CGL 1e3"),
         {" ====== WARNING: IN INPUT DECK READER: ILSIZE =======",
          " \"EQNSOLVER\" PARAMETER P1 CANNOT BE GOTTEN FROM ", " 1e3", box52},
         {},
         true},
        {"EqnsolverCglValues",
         kt::insert_before(d, "FORMULATION", "EQNSOLVER CGL 1.5D3 2.5-3"),
         {},
         {"       CGL ITERATIVE SOLVER WILL BE USED", "",
          "         MAXIMUM NUMBER OF ITERATIONS ..........1500.",
          "         NUMBER OF ORTHOGONALIZATIONS ..........  10.",
          "         ORDER AND FILL TYPE FLAG ..............  40.",
          "         MAXIMUM RESIDUAL FOR CONVERGENCE ...... 0.25000E-02"},
         false},
        {"EqnsolverCglDefaults",
         kt::insert_before(d, "FORMULATION", "EQNSOLVER CGL"),
         {},
         {"         MAXIMUM NUMBER OF ITERATIONS ..........  50.",
          "         MAXIMUM RESIDUAL FOR CONVERGENCE ...... 0.10000E-03"},
         false},
        {"TooManyCells",
         kt::replace_card(d, "MODELSIZE", "MODELSIZE 40 40 38"),
         {"", "", "", banner, "", "", "     TOTAL NUMBER OF CELLS EXCEEDS THE MAXIMUM", "", after_data},
         {"     I                  BASIC RUN DATA                     I",
          "       NUMBER OF MATERIAL BALANCE REGIONS ............   0"},
         true},
        // Sizes whose product wraps around even in 64 bits (2^64 cells), and the largest sizes.
        {"SizesWrapTheCellCount",
         kt::replace_card(d, "MODELSIZE", "MODELSIZE 2097152 2097152 4194304"),
         {"", "", "", banner, "", "", "     TOTAL NUMBER OF CELLS EXCEEDS THE MAXIMUM", "", after_data},
         {"     I                  BASIC RUN DATA                     I"},
         true},
        {"LargestSizes",
         kt::replace_card(d, "MODELSIZE", "MODELSIZE 2147483647 2147483647 2147483647"),
         {"     INVALID GRID SIZE OR REGION COUNT.", "", after_data},
         {"     I                  BASIC RUN DATA                     I"},
         true},
        // A header fault sends such sizes straight to the error pass, which must not read the
        // grid with them.
        {"SizesWrapInTheErrorPass",
         kt::replace_card(kt::insert_before(d, "FORMULATION", "UNITS FOO"), "MODELSIZE",
                          "MODELSIZE 2097152 2097152 4194304"),
         {" ====== ERROR: IN INPUT DECK READER: ILSIZE =========",
          " \"UNITS\" PARAMETER: FOO NOT KNOWN", box52},
         {},
         true},
        {"BandSolverWarning",
         kt::insert_before(d, "FORMULATION", "EQNSOLVER BAND"),
         {warning, "", "", "     THE BAND SOLVER IS NOT SUPPORTED ON THIS COMPUTER.", "",
          "     THE RUN WILL CONTINUE USING THE SPARSE DIRECT SOLVER."},
         {"       SPARSE MATRIX DIRECT SOLVER WILL BE USED"},
         false},
        {"DefaultSizeMarker",
         kt::replace_card(d, "MODELSIZE", "MODELSIZE # 3 2"),
         {"     INVALID GRID SIZE OR REGION COUNT."},
         {},
         true},
        {"NoKrRegions",
         kt::insert_before(d, "MODELSIZE", "NREGIONS 0"),
         {"     INVALID GRID SIZE OR REGION COUNT."},
         {"       NUMBER OF RELATIVE PREMEABILITY REGIONS .......   0"},
         true},
        {"ImpesScheme",
         kt::replace_card(d, "FORMULATION", "FORMULATION OWG IMPES"),
         {warning, "", "", "     THE IMPES    FORMULATION IS NOT SUPPORTED AT THIS TIME.", "",
          "     THE RUN WILL CONTINUE USING THE IMPLICIT FORMULATION."},
         {},
         false},
        {"ComponentsMg",
         kt::replace_card(d, "FORMULATION", "FORMULATION MG"),
         {"     THE COMBINATION OF COMPONENTS SELECTED IS INVALID."},
         {"         WATER AND GAS"},
         true},
        {"RestartRecord",
         kt::insert_before(d, "FORMULATION", "RESTART 3 0"),
         {},
         {"       RESTART RUN AT RESTART RECORD NUMBER     3",
          "       NEW RESTART RECORDS WILL BE APPENDED TO THE EXISTING",
          "       RESTART FILE ON UNIT  4."},
         false},
        {"MissingModelsize",
         kt::replace_card(d, "MODELSIZE", ""),
         {" ====== ERROR: IN INPUT DECK READER: ILSIZE =========",
          " REQUIRED CARD \"MODELSIZE\" NOT FOUND", box52},
         {},
         true},
    };
}

class HeaderVariant : public ::testing::TestWithParam<Variant> {};

// Runs one deck variant, then checks the DBG block, the ordered PRN lines and how the run ended.
TEST_P(HeaderVariant, BoxesAndEnd) {
    const Variant& v = GetParam();
    CaseDir c;
    c.write_deck(v.deck);
    const int status = c.run();
    const Records dbg = c.records("CASE.DBG");
    const Records prn = c.records("CASE.PRN");
    // Expected lines stand consecutively (from the first one's first match).
    auto consecutive = [](const Records& r, const std::vector<std::string>& want, const char* file) {
        if (want.empty()) return;
        // Leading empty lines are part of the block: anchor on the first non-empty expected line.
        std::size_t k = 0;
        while (k < want.size() && want[k].empty()) ++k;
        int i = find_record(r, want[k]);
        ASSERT_GE(i, 0) << file << ": missing " << want[k];
        i -= static_cast<int>(k);
        // Fails when the anchor lies closer to the top of the file than the number of leading
        // empty lines.
        ASSERT_GE(i, 0) << file;
        for (std::size_t j = 0; j < want.size(); ++j) {
            // Stops before indexing past the end when the block would run beyond the last record.
            ASSERT_LT(static_cast<std::size_t>(i) + j, r.size()) << file;
            EXPECT_EQ(r[i + j], want[j]) << file << " line " << j;
        }
    };
    consecutive(dbg, v.dbg, "CASE.DBG");
    int at = 0;
    for (const std::string& l : v.prn) {
        const int i = find_record(prn, l, at);
        EXPECT_GE(i, 0) << "CASE.PRN: missing or out of order: " << l;
        if (i >= 0) at = i + 1;
    }
    // An error-pass case must stop with status 1 and write the closing box to each of SUM, DBG and
    // PRN.
    if (v.error_pass) {
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(has_closing_box(c.records("CASE.SUM")));
        EXPECT_TRUE(has_closing_box(dbg));
        EXPECT_TRUE(has_closing_box(prn));
    } else {
        expect_past_startup(status, c, prn);
    }
}

// Generates one test per variant, named by its name field; gtest accepts only letters, digits and
// underscores in these names.
INSTANTIATE_TEST_SUITE_P(Decks, HeaderVariant, ::testing::ValuesIn(variants()),
                         [](const auto& info) { return std::string(info.param.name); });

// A header warning that leads to the error pass also keeps the title and the run-data box out of
// CASE.PRN.
TEST(Startup, HeaderFaultStopsBeforeTitles) {
    CaseDir c;
    c.write_deck(kt::replace_card(deck(), "START", "START 1-jan-1990"));
    EXPECT_EQ(c.run(), 1);
    const Records prn = c.records("CASE.PRN");
    EXPECT_LT(find_record(prn, at_column("KOVRA THREE-PHASE TEST RUN", 54)), 0);
    EXPECT_LT(find_record(prn, "       INITIAL RUN "), 0);
}

TEST(Startup, OtherSimulatorType) {
    CaseDir c;
    // A wrong type stops the run before the status test: the faulty START card changes nothing.
    std::string d = kt::replace_card(deck(), "SIMULATOR", "SIMULATOR MORLT");
    d = kt::replace_card(d, "START", "START 1-jan-1990");
    c.write_deck(d);
    EXPECT_EQ(c.run(), 1);
    const std::vector<std::string> block = {
        "1",
        "",
        "",
        "     INPUT DECK IS FOR MORLT  SIMULATOR.  IF YOU WISH",
        "     TO RUN THIS DECK WITH KOVRA, CHECK THAT ALL INPUT",
        "     IS COMPATIBLE WITH KOVRA AND CHANGE SIMULATOR TYPE",
        "     ON THE FIRST CARD.",
        "",
        "     THE PROGRAM IS STOPPING IN AAMAIN."};
    // The nine-record block must end each of the three reports exactly, and none of them may show
    // the error pass's closing box.
    for (const char* name : {"CASE.SUM", "CASE.DBG", "CASE.PRN"}) {
        const Records r = c.records(name);
        ASSERT_GE(r.size(), block.size()) << name;
        // The ASSERT above ensures the report has at least as many records as the block, so this
        // slice never starts before begin().
        const Records tail(r.end() - static_cast<long>(block.size()), r.end());
        EXPECT_EQ(tail, block) << name;
        EXPECT_FALSE(has_closing_box(r)) << name;
    }
}

// Without a deck the run stops with status 1 and creates no report files.
TEST(Startup, MissingDeckCreatesNothing) {
    CaseDir c;
    EXPECT_EQ(c.run(), 1);
    EXPECT_NE(c.stderr_text().find("\"KOVRA.deck\" was not found in the working directory"),
              std::string::npos)
        << c.stderr_text();
    // Only the test's own capture of the run's output is in the folder.
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(c.path())) {
        const std::string name = e.path().filename().string();
        // These two names are skipped because the test writes them itself when it runs the
        // program.
        if (name != "run.stdout" && name != "run.stderr") left.push_back(name);
    }
    // Comparing against an empty vector prints the names of any files left over when the check
    // fails.
    EXPECT_EQ(left, std::vector<std::string>{});
}

// Files left over from a previous run must be emptied when the run opens them, not appended to.
TEST(Startup, ReportFilesAreEmptiedWhenOpened) {
    CaseDir c;
    c.write("CASE.PSD", "old contents\r\n");
    c.write("CASE.XYP", "old contents\r\n");
    c.write_deck(deck());
    c.run();
    EXPECT_EQ(c.read("CASE.PSD"), "");
    EXPECT_EQ(c.read("CASE.XYP"), "");
}

}  // namespace
