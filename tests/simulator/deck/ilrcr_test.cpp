// The recurrent reader ILRCR on small decks: the records it stores and the boxes it writes.
// Each test writes a deck of recurrent cards into its own temporary folder, opens the card
// reader on it as the main program does, and reads block by block.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "runtime/units.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/calendar.hpp"
#include "simulator/deck/ilrcr.hpp"
#include "simulator/deck/llread.hpp"

namespace fs = std::filesystem;

namespace {

// Tests compare stored reals with this value exactly. A field given as '#', left off a line, or
// unreadable comes back as D. For example, "TSSET #" stores D in the second place of its record.
constexpr double D = -99999.0;  // the default marker

// Head of every error box. Warning boxes use one of the two heads below, and every box ends with a
// blank followed by 52 '=' signs.
const std::string ERR = " ====== ERROR READING RECURRENT DATA ===============";
// The two warning heads differ by a single '='. The expected texts fix which one each warning
// uses: the WELLCOMP PI warnings take this head, while the long well name and STMQUALITY warnings
// take the next one.
const std::string WARN51 = " ====== WARNING: IN INPUT DECK READER: ILRCR =======";
const std::string WARN52 = " ====== WARNING: IN INPUT DECK READER: ILRCR ========";

// Each test runs in its own empty folder, which it makes the current directory, because the deck
// and CASE.DBG are written and read by relative name.
class Ilrcr : public ::testing::Test {
protected:
    // home is the directory that TearDown returns to; dir is the folder for this test.
    fs::path home, dir;
    // The buffers with the capacities of the recurrent processing, fresh for every test.
    std::unique_ptr<recur_storage> store = std::make_unique<recur_storage>();
    // B binds to the buffers inside store. store is declared first, so it is built first, and the
    // reference stays valid for the life of the fixture.
    recur_buffers& B = store->B;
    // Well names as the reader stores them, in upper case and padded or cut to ten characters:
    // "p1" becomes "P1        " and LONGWELLNAME1 becomes "LONGWELLNA".
    rt::Array1<std::string, MXWELL> WNAME;
    // Count of wells defined so far. block() resets neither this count nor WNAME, so a well
    // defined in one block is still found in later blocks.
    int NWELLS = 0;

    void SetUp() override {
        home = fs::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep the folders of different tests, and of concurrent
        // runs, apart.
        dir = fs::temp_directory_path() / (std::string("kovra_ilrcr_") + info->name() + "_" +
                                           std::to_string(::getpid()));
        // Clears anything left behind by an earlier run that stopped before TearDown.
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
        // Starts with empty names, so no well from an earlier test can match.
        WNAME.fill("");
    }
    void TearDown() override {
        // Units 5 and 99 still hold the deck and CASE.DBG open, so they are closed before the
        // folder is removed.
        rt::close(5);
        rt::close(99);
        // Leaves the folder before deleting it and restores the directory that later tests expect.
        fs::current_path(home);
        fs::remove_all(dir);
    }

    // Writes the deck and opens the card reader on it, CASE.DBG on unit 99, start 1-JAN-1990.
    void deck(const std::vector<std::string>& lines) {
        {
            // Binary mode with explicit CR LF endings gives the reader the same bytes on every
            // platform. The inner scope closes the file before ILINIT opens it.
            std::ofstream f("KOVRA.deck", std::ios::binary);
            for (const std::string& l : lines) f << l << "\r\n";
        }
        // The message unit must be open before ILINIT is given 99 as its output unit.
        rt::open(99, "CASE.DBG", rt::Form::Text);
        // Both echo flags are cleared, and deck lines then appear in CASE.DBG; messages() removes
        // them again by their width.
        ECHOFL.NOECHI = false;
        ECHOFL.NOECHR = false;
        // Set before ILINIT, trailing blank included. The MapsRecur test's "NOT VALID FOR THIS
        // SIMULATOR" answers are expected under this value.
        LINBUF.SIMTYP = "KOVRA ";
        int icomp = 0;
        // Opened the way the main program does it: unit 5 to read from and unit 99 for boxes.
        // icomp starts at zero, and whatever it returns is not checked.
        ILINIT(5, 99, 80, icomp);
        // Start date of the run. DATE cards become days counted from it, so DATE 11-jan-1991 gives
        // 365 + 10 = 375.
        SETSTR("1-JAN-1990");
        // The reader's state between blocks is global. Without this reset, whatever the previous
        // test's last block left there would carry into this test's first block.
        ILRCR_STATE = {};
    }
    // Reads one block with every count reset first.
    int block() {
        // reset() zeroes the record counts but keeps the capacities. That is why a test can lower
        // B.CMP.capacity before calling block().
        B.reset();
        // The tests check this return code. It is 0 when a TIME, DATE or STOP card ends the block
        // with at most warning boxes, and 2 after an error box. It is 6 when the deck ends, even
        // after earlier errors; the exception is a WELLCOMP whose data lines never start, which
        // gives 2.
        return ILRCR(B, rt::View1<std::string>(WNAME.data(), MXWELL), NWELLS);
    }
    // The lines of CASE.DBG other than the deck echo (echo lines are one blank and 80 columns).
    std::vector<std::string> messages() const {
        // Writes out what unit 99 has buffered, so the read below sees every box written so far.
        rt::flush(99);
        // Read in binary so each line's CR is kept and then stripped just below, on any platform.
        std::ifstream f(dir / "CASE.DBG", std::ios::binary);
        std::vector<std::string> out;
        std::string line;
        while (std::getline(f, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Echo lines are exactly 81 characters long and are dropped, as are lines holding only
            // "1". A message line of exactly 81 characters would be dropped with them.
            if (line.size() != 81 && line != "1") out.push_back(line);
        }
        return out;
    }
    // The message lines (box heads and closing lines left out).
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const std::string& l : messages()) {
            // Heads and closing lines all begin with a blank and six '=' signs, so this prefix
            // test alone strips every box frame and leaves only the message text.
            if (l.rfind(" ======", 0) == 0 || l == " " + std::string(52, '=')) continue;
            out.push_back(l);
        }
        return out;
    }
    int count(const std::string& line) const {
        // Compares whole lines with heads included, so count(WARN51) gives the number of boxes
        // that carry that head.
        const auto m = messages();
        return static_cast<int>(std::count(m.begin(), m.end(), line));
    }
};

using lines = std::vector<std::string>;

// ---- block structure, dispatch and time cards -------------------------------------------------

TEST_F(Ilrcr, BlocksEndAtTimeDateAndStopAndCarryTheTimeTag) {
    // Three blocks, ended by TIME 365, DATE 11-jan-1991 and STOP. The blank line and the '*'
    // comment line in the second block produce no records and no boxes.
    deck({"WELLDEF P1", "TSSET 5", "TIME 365", "TSSET 6", "", "* a comment", "DATE 11-jan-1991",
          "TSSET 7", "STOP"});
    EXPECT_EQ(block(), 0);
    EXPECT_EQ(B.TIME.count, 1);
    EXPECT_EQ(B.TIME.R(1, 1), 365.0);
    // The integer place tells the two time cards apart: 0 after TIME, and 1 after DATE, as the
    // second block shows.
    EXPECT_EQ(B.TIME.I(1, 1), 0);
    EXPECT_EQ(B.TSST.R(1, 1), 0.0);  // first block: tag 0
    // Each record starts with the time its block began, so the TSSET records carry 0, then 365,
    // then 375.
    EXPECT_EQ(B.TSST.R(2, 1), 5.0);
    EXPECT_EQ(NWELLS, 1);
    EXPECT_EQ(WNAME(1), "P1        ");

    EXPECT_EQ(block(), 0);
    EXPECT_EQ(B.TSST.R(1, 1), 365.0);
    EXPECT_EQ(B.TIME.R(1, 1), 375.0);  // 11 January of the next year from a start of 1 January
    EXPECT_EQ(B.TIME.I(1, 1), 1);

    EXPECT_EQ(block(), 0);
    EXPECT_EQ(B.TSST.R(1, 1), 375.0);
    // STOP is stored with the current time of 375 and ends the block without adding a TIME record.
    EXPECT_EQ(B.STOP.count, 1);
    EXPECT_EQ(B.STOP.R(1, 1), 375.0);
    EXPECT_EQ(B.TIME.count, 0);

    // None of the four calls wrote a box, which also shows that the lower-case month in the DATE
    // card is accepted.
    EXPECT_EQ(block(), 6);  // end of the deck
    EXPECT_TRUE(messages().empty());
}

TEST_F(Ilrcr, DispatchAndTimeCardBoxes) {
    // A keyword must start in column one and be in upper case. MAXWATX is refused, while MAXOILX
    // yields a MAXOIL box naming well X. The bad TIME and DATE cards write boxes without ending
    // the block, so DATE 1990.5 is the card that ends it.
    deck({"WELLDEF PROD", "  WELLDEF P2", "MAXWATX PROD 10.0", "welldef P3", "MAXWAT\tPROD 10.0",
          "MAXWATINJ PROD 20", "MAXOILX PROD 100", "TIME", "TIME ABC", "DATE 40-XYZ-1990",
          "DATE 1990.5", "TIME 200"});
    // The boxes make the code 2, even though a DATE card ended the block.
    EXPECT_EQ(block(), 2);
    EXPECT_EQ(texts(), (lines{" KEYWORD WELLDEF NOT RECOGNIZED", " CARD IGNORED",
                              " KEYWORD MAXWATX NOT RECOGNIZED", " CARD IGNORED",
                              " KEYWORD welldef NOT RECOGNIZED", " CARD IGNORED",
                              " MAXOIL        CARD:WELL NAME X",
                              "    NOT RECOGNIZED. MAKE SURE IT IS DEFINED",
                              " TIME CARD: NUMBER OF DAYS MISSING",
                              " TIME CARD: NUMBER OF DAYS NOT READABLE.", "    FOUND:ABC",
                              " DATE CARD: DATE NOT READABLE.", "     FOUND:40-XYZ-1990"}));
    // Only MAXWAT, with a tab as its separator, and MAXWATINJ become rule records.
    ASSERT_EQ(B.RUL.count, 2);
    EXPECT_EQ(B.RUL.I(2, 1), 2);  // MAXWAT and a tab
    EXPECT_EQ(B.RUL.I(2, 2), 8);  // MAXWATINJ
    // DATE 1990.5 (a year with fraction) is taken through the calendar and ends the block.
    EXPECT_EQ(B.TIME.I(1, 1), 1);
    // 1-JUL-1990 is 31+28+31+30+31+30 = 181 days after the 1-JAN-1990 start.
    EXPECT_EQ(B.TIME.R(1, 1), 181.0);  // 1990.5 * 365 days from year 0: 1-JUL-1990
    // TIME 200 ends the block before the deck runs out, so the code is 0 rather than 6.
    EXPECT_EQ(block(), 0);             // TIME 200 alone
    EXPECT_EQ(B.TIME.R(1, 1), 200.0);
}

TEST_F(Ilrcr, EndOfFileReturnsSixOverEarlierErrors) {
    // BOGUS writes an error box, but running out of deck decides the code.
    deck({"BOGUS", "TSSET 5"});
    EXPECT_EQ(block(), 6);
    EXPECT_EQ(B.TSST.count, 1);  // the records read stay
}

// ---- wells and completions -------------------------------------------------------------------

TEST_F(Ilrcr, WelldefNames) {
    // WELLDEF upper-cases its name, so P1 repeats p1. Both long names cut to LONGWELLNA, so the
    // second is a duplicate. WELLCOMP looks up its name uncut and finds no well, and a bare
    // WELLDEF gets a box.
    deck({"WELLDEF p1", "WELLDEF P1", "WELLDEF LONGWELLNAME1", "WELLDEF LONGWELLNAME2",
          "WELLCOMP LONGWELLNAME1", "WELLDEF", "TIME 1"});
    EXPECT_EQ(block(), 2);
    // Only p1 and the first long name are added; the duplicates and the empty card add nothing.
    EXPECT_EQ(NWELLS, 2);
    EXPECT_EQ(WNAME(1), "P1        ");
    EXPECT_EQ(WNAME(2), "LONGWELLNA");
    EXPECT_EQ(messages(), (lines{ERR, " WELLDEF CARD: DUPLICATE WELL NAME", " " + std::string(52, '='),
                                 WARN52, " WELLDEF CARD: EXCEEDED 10 CHARACTERS", "  IN WELL NAME.",
                                 " " + std::string(52, '='), ERR, " WELLDEF CARD: DUPLICATE WELL NAME",
                                 " " + std::string(52, '='), ERR,
                                 " WELLCOMP CARD: WELL NAMELONGWELLNAME1",
                                 "  NOT RECOGNIZED. MAKE SURE IT IS DEFINED",
                                 " " + std::string(52, '='), ERR,
                                 " WELLDEF CARD: WELL NAME MISSING", " " + std::string(52, '=')}));
}

TEST_F(Ilrcr, TheHundredAndFirstWellIsRefused) {
    lines d;
    // 101 WELLDEF cards: the first 100 are accepted and the 101st draws the single box.
    for (int i = 1; i <= 101; ++i) d.push_back("WELLDEF W" + std::to_string(i));
    d.push_back("TIME 1");
    deck(d);
    EXPECT_EQ(block(), 2);
    EXPECT_EQ(NWELLS, 100);
    EXPECT_EQ(texts(), (lines{" WELLDEF CARD: EXCEEDED MAX NUMBER OF WELLS"}));
}

TEST_F(Ilrcr, CompletionLines) {
    // Completion fields run I J K PI RW SKIN KH REGION TOP BOTTOM. A '#' for RW gives 1.0, while a
    // field left off keeps D. The final WELLCOMP p1 fails because WELLCOMP does not upper-case its
    // well name.
    deck({"WELLDEF P1", "WELLDEF P2", "WELLCOMP P1 2500",
          "3 4 5",                         // defaults, no box
          "1 1 1 0 0 # 150 2 1000 1010",   // PI 0 warned; RW 0 -> 1; SKIN # -> 0
          "1 1 2 # # 1.5 # #",             // PI # warned and kept
          "2 2 1 x y z w r t b",           // every field unreadable
          "WELLCOMP P2", "5 5 5 10.0", "", "WELLCOMP p1", "TIME 1"});
    // Seven unreadable fields and the unknown well make this 2.
    EXPECT_EQ(block(), 2);
    ASSERT_EQ(B.CMP.count, 5);
    // Expected values of one completion record. Its integer places hold the well index, I, J, K
    // and the region, whose default is -99999 as an int.
    struct row {
        int k;
        double pi, top, bottom, rw, skin, kh;
        int well, i, j, kk, region;
    };
    for (const row& r : {row{1, D, D, D, D, D, D, 1, 3, 4, 5, -99999},
                         row{2, 0.0, 1000, 1010, 1.0, 0.0, 150, 1, 1, 1, 1, 2},
                         row{3, D, D, D, 1.0, 1.5, D, 1, 1, 1, 2, -99999},
                         row{4, D, D, D, D, D, D, 1, 2, 2, 1, -99999},
                         row{5, 10.0, D, D, D, D, D, 2, 5, 5, 5, -99999}}) {
        SCOPED_TRACE(r.k);
        // Time tag, 0 in the first block.
        EXPECT_EQ(B.CMP.R(1, r.k), 0.0);
        EXPECT_EQ(B.CMP.R(2, r.k), r.pi);
        EXPECT_EQ(B.CMP.R(3, r.k), r.top);
        EXPECT_EQ(B.CMP.R(4, r.k), r.bottom);
        EXPECT_EQ(B.CMP.R(5, r.k), r.rw);
        EXPECT_EQ(B.CMP.R(6, r.k), r.skin);
        EXPECT_EQ(B.CMP.R(7, r.k), r.kh);
        EXPECT_EQ(B.CMP.I(1, r.k), r.well);
        EXPECT_EQ(B.CMP.I(2, r.k), r.i);
        EXPECT_EQ(B.CMP.I(3, r.k), r.j);
        EXPECT_EQ(B.CMP.I(4, r.k), r.kk);
        EXPECT_EQ(B.CMP.I(5, r.k), r.region);
    }
    ASSERT_EQ(B.DAT.count, 1);  // only the first card gave a datum
    EXPECT_EQ(B.DAT.R(2, 1), 2500.0);
    EXPECT_EQ(B.DAT.I(1, 1), 1);
    // Two PI warnings, for 0 and for '#'. The unreadable x is an error instead, and 10.0 draws
    // nothing.
    EXPECT_EQ(count(WARN51), 2);
    EXPECT_EQ(texts(), (lines{" WELLCOMP CARD: PI NOT USED.", "  PROD INDEX CALCULATED FROM KH, RW, SKIN.",
                              " WELLCOMP CARD: PI NOT USED.", "  PROD INDEX CALCULATED FROM KH, RW, SKIN.",
                              " WELLCOMP CARD:PROD. INDEX NOT READ.", "    FOUND:x",
                              " WELLCOMP CARD:WELL BORE RADIUS NOT READ.", "    FOUND:y",
                              " WELLCOMP CARD:SKIN FACTOR NOT READ.", "    FOUND:z",
                              " WELLCOMP CARD:KH FACTOR NOT READ.", "    FOUND:w",
                              " WELLCOMP CARD:ROCK REGION NOT READ.", "    FOUND:r",
                              " WELLCOMP CARD: TOP PERF NOT READ.", "     FOUND:t",
                              " WELLCOMP CARD:BOTTOM PERF NOT READ.", "    FOUND:b",
                              " WELLCOMP CARD: WELL NAMEp1", "  NOT RECOGNIZED. MAKE SURE IT IS DEFINED"}));
}

TEST_F(Ilrcr, CompletionCardFaults) {
    // The unreadable datum abc gets a box and 1 1 1 is stored. "2 2" gets a box and closes the
    // data lines, so the line after it is taken as a card. The last WELLCOMP meets TIME 1 before
    // any data.
    deck({"WELLDEF P1", "WELLCOMP P1 abc", "1 1 1", "2 2", "3 3 3",  // "3 3 3" then reads as a card
          "WELLCOMP P1", "4 4 4", "WELLCOMP P1", "TIME 1"});
    EXPECT_EQ(block(), 2);
    // Kept completions: 1 1 1 under the first WELLCOMP, and 4 4 4 under the second, which is still
    // read although its card drew the recompletion box.
    ASSERT_EQ(B.CMP.count, 2);
    EXPECT_EQ(B.CMP.I(2, 2), 4);
    // The unreadable datum leaves no DAT record.
    EXPECT_EQ(B.DAT.count, 0);
    EXPECT_EQ(texts(),
              (lines{" WELLCOMP CARD: DATUM DEPTH NOT READ.", "     FOUND:abc",
                     " WELLCOMP CARD: COMPLETION NOT READ",  // exactly one of J, K missing
                     " KEYWORD 3 NOT RECOGNIZED", " CARD IGNORED",
                     " WELLCOMP CARD: TWO RECOMPLETIONS FOR",
                     " THE SAME WELL CANNOT BE SPECIFIED AT THE SAME TIMESTEP.",
                     " WELLCOMP CARD: TWO RECOMPLETIONS FOR",
                     " THE SAME WELL CANNOT BE SPECIFIED AT THE SAME TIMESTEP.",
                     " WELLCOMP CARD: TWO RECOMPLETIONS FOR",
                     " THE SAME WELL CANNOT BE SPECIFIED AT THE SAME TIMESTEP.",
                     " WELLCOMP CARD: END OF DATA REACHEDBEFORE COMPLETION DATA FOUND"}));
    // The same TIME card that ended the data lines also ends the block.
    EXPECT_EQ(B.TIME.R(1, 1), 1.0);  // the line that ended the data lines is the next card
}

TEST_F(Ilrcr, CompletionCapacityAndEndOfFile) {
    // First block: three completion lines against a capacity of two. Second block: WELLHEATCOEF
    // lines, which fill the same CMP buffer. Third: a WELLCOMP cut off by the end of the deck.
    deck({"WELLDEF P1", "WELLCOMP P1", "1 1 1", "1 1 2", "1 1 3", "TIME 1",
          "WELLHEATCOEF P1", "1 1 1 2.5", "1 1 2", "1 1 3 q", "TIME 2", "WELLCOMP P1"});
    // Set after deck() and left in place by reset() inside block().
    B.CMP.capacity = 2;
    EXPECT_EQ(block(), 2);
    EXPECT_EQ(B.CMP.count, 2);
    EXPECT_EQ(texts(), (lines{" WELLCOMP CARD: EXCEEDED MAX NUMBER OF COMPLETIONS"}));
    // Restored so the later blocks use the full capacity.
    B.CMP.capacity = MXWCOM;

    EXPECT_EQ(block(), 2);
    ASSERT_EQ(B.CMP.count, 3);
    // Tag 1.0, from the TIME 1 card that ended the first block.
    EXPECT_EQ(B.CMP.R(1, 1), 1.0);
    // WELLHEATCOEF puts its fourth field into the second real place, and a missing value gives 0.0
    // there, not D.
    EXPECT_EQ(B.CMP.R(2, 1), 2.5);
    EXPECT_EQ(B.CMP.R(2, 2), 0.0);
    EXPECT_EQ(B.CMP.R(2, 3), 0.0);
    // The line whose value q was unreadable is stored with -17 in its last integer place and 0.0
    // as its value.
    EXPECT_EQ(B.CMP.I(5, 3), -17);
    EXPECT_EQ(texts().back(), "    FOUND:q");

    EXPECT_EQ(block(), 2);  // end of file before the first completion line
    EXPECT_EQ(texts().back(), " WELLCOMP CARD: END OF FILE REACHEDBEFORE COMPLETION DATA FOUND");
}

TEST_F(Ilrcr, EndOfFileAfterACompletionLineReturnsSix) {
    deck({"WELLDEF P1", "WELLCOMP P1", "1 1 1"});
    // Once one completion line has been read, reaching the end of the deck gives 6, not the box
    // and 2 of the case just above.
    EXPECT_EQ(block(), 6);
    EXPECT_EQ(B.CMP.count, 1);
}

// ---- rules ---------------------------------------------------------------------------------------

TEST_F(Ilrcr, RuleRecords) {
    // A rule record holds its value in R(2), the well index in I(1) (-1 for field cards), the rule
    // code in I(2) and the kind in I(3). TARGET turns MAXOIL from kind 2 into kind 1, and SHUTIN
    // stores 0.0 with code -1.
    struct c {
        std::string card;
        double value;
        int well, code, kind;
    };
    // "5E3" is read with its exponent as 5000. The X after FREEWELL's value is accepted without a
    // box.
    const std::vector<c> cases = {
        {"MAXOIL P1 500", 500.0, 1, 1, 2},       {"MAXOIL P1 500 TARGET", 500.0, 1, 1, 1},
        {"MAXGOR P1 2000 TARGET", 2000.0, 1, 11, 3}, {"MAXOIL P1 #", D, 1, 1, 2},
        {"FREEWELL P1 3 X", 3.0, 1, 17, 1},      {"MAXINJBUILDUP P1 7", 7.0, 1, 24, 2},
        {"MAXGAS P1 9", 9.0, 1, 4, 2},           {"FIELDOIL 1000", 1000.0, -1, 16, 1},
        {"FIELDGAS 5E3", 5000.0, -1, 15, 1},     {"SHUTIN P1", 0.0, 1, -1, 8},
        {"FLOWTAB P1 2", 2.0, 1, -1, 9},         {"FLUIDCOMP P1 0.5 0.3 0.2", 0.5, 1, -1, 5}};
    lines d = {"WELLDEF P1"};
    for (const c& x : cases) d.push_back(x.card);
    d.push_back("TIME 1");
    deck(d);
    EXPECT_EQ(block(), 0);
    // FLUIDCOMP stores one record per value, so 12 cards give 14 records. Of its three records,
    // the first (0.5, kind 5) and the last are checked.
    ASSERT_EQ(B.RUL.count, static_cast<int>(cases.size()) + 2);
    for (std::size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE(cases[n].card);
        const int k = static_cast<int>(n) + 1;
        EXPECT_EQ(B.RUL.R(2, k), cases[n].value);
        EXPECT_EQ(B.RUL.I(1, k), cases[n].well);
        EXPECT_EQ(B.RUL.I(2, k), cases[n].code);
        EXPECT_EQ(B.RUL.I(3, k), cases[n].kind);
    }
    EXPECT_EQ(B.RUL.R(2, B.RUL.count), 0.2);
    EXPECT_EQ(B.RUL.I(3, B.RUL.count), 7);
}

TEST_F(Ilrcr, RuleBoxes) {
    // Every card fails, so no rule record is stored. FLOWTAB takes only a whole number: 2 was
    // stored earlier, but 2.5 is refused. The boxes show that FLUIDCOMP's second value is the
    // water value and its third the gas value.
    deck({"WELLDEF PROD", "MAXOIL PROD 150.0 target", "MAXOIL PROD", "MAXOIL", "MAXOIL P9 1",
          "MAXINJBUILDUP PROD abc", "FLUIDCOMP PROD 0.5 0.5", "FLUIDCOMP PROD 0.5 x",
          "FLOWTAB PROD 2.5", "FIELDGAS", "FIELDOIL z", "SHUTIN PX", "TIME 1"});
    EXPECT_EQ(block(), 2);
    EXPECT_EQ(B.RUL.count, 0);
    EXPECT_EQ(texts(), (lines{" MAXOIL       CARD: EXPECTED EITHER ",
                              "   KEYWORD TARGET OR BLANKS.  FOUND:target",
                              " MAXOIL        CARD: VALUE MISSING",
                              " MAXOIL        CARD: WELL NAME MISSING",
                              " MAXOIL        CARD:WELL NAME P9",
                              "    NOT RECOGNIZED. MAKE SURE IT IS DEFINED",
                              " MAXINJBUILDUPCARD: VALUE NOT READ.", "     FOUND:abc",
                              " FLUIDCOMP CARD: GAS MISSING",
                              " FLUIDCOMP CARD: WATER VALUE NOT READ.", "     FOUND:x",
                              " FLOWTAB CARD: VALUE NOT READ.", "       FOUND:2.5",
                              " FIELDGAS CARD: TARGET GAS RATE MISSING",
                              " FIELDOIL CARD:TARGET OIL RATE NOT READABLE", "     FOUND:z",
                              " SHUTIN CARD: WELL NAME PX",
                              "  NOT RECOGNIZED. MAKE SURE IT IS DEFINED"}));
}

TEST_F(Ilrcr, The703rdRuleRecordIsRefused) {
    lines d = {"WELLDEF P1"};
    // 700 MAXOIL records come first. FLUIDCOMP needs three places where two are left and is
    // refused whole. MINOIL and MAXWOR take places 701 and 702, and the four cards after them are
    // each refused with their own wording.
    for (int i = 1; i <= 700; ++i) d.push_back("MAXOIL P1 " + std::to_string(i));
    d.insert(d.end(), {"FLUIDCOMP P1 1 0 0", "MINOIL P1 1", "MAXWOR P1 1", "MAXOIL P1 703",
                       "SHUTIN P1", "FIELDOIL 1", "FLOWTAB P1 1", "TIME 1"});
    deck(d);
    EXPECT_EQ(block(), 2);
    EXPECT_EQ(B.RUL.count, 702);
    EXPECT_EQ(B.RUL.I(2, 702), 12);  // MAXWOR fills the last place
    EXPECT_EQ(texts(), (lines{" TOO MANY PRODUCING RULE (TARGET,CONSTRAINT,FLUIDCOMP,ETC.) CARDS.",
                              " TOO MANY PRODUCING RULE (TARGET,CONSTRAINT) CARDS.",
                              " TOO MANY PRODUCING RULE (TARGET,CONSTRAINT,FLUIDCOMP,ETC.) CARDS.",
                              " TOO MANY PRODUCING RULE (TARGET,CONSTRAINT,FLUIDCOMP,ETC.) CARDS.",
                              " TOO MANY PRODUCING RULE CARDS."}));
}

// ---- run controls and output ----------------------------------------------------------------------

TEST_F(Ilrcr, RunControlRecords) {
    // Block one stores one record for each run-control card. Block two has TSPARM writing into the
    // TSSEL record, and NRCONVTOL with an unreadable fifth value.
    deck({"TSSET #", "TSLIM 0.5 30", "TSSEL 2 0.05 50", "NRCONVTOL 0.001",
          "NRCONVPARM 12 4 0.1 100", "RECALCPHYSPROP 1 2", "TIME 1",  //
          "TSPARM 0.1 20", "NRCONVTOL 0.001 1.0 0.02 100 x", "TIME 2"});
    EXPECT_EQ(block(), 0);
    EXPECT_EQ(B.TSST.R(2, 1), D);
    EXPECT_EQ(B.TSLM.R(2, 1), 0.5);
    EXPECT_EQ(B.TSLM.R(3, 1), 30.0);
    // TSSEL record: the tag, the three given values, then D for the two fields not given.
    const double tssel[] = {0.0, 2.0, 0.05, 50.0, D, D};
    for (int e = 1; e <= 6; ++e) EXPECT_EQ(B.TSSL.R(e, 1), tssel[e - 1]) << e;
    const double nrtl[] = {0.0, 0.001, D, D, D, D, 0.0};
    for (int e = 1; e <= 7; ++e) EXPECT_EQ(B.NRTL.R(e, 1), nrtl[e - 1]) << e;
    const double nrpr[] = {0.0, 12.0, 4.0, 0.1, 100.0, D, D};
    for (int e = 1; e <= 7; ++e) EXPECT_EQ(B.NRPR.R(e, 1), nrpr[e - 1]) << e;
    const double rcp[] = {0.0, 1.0, 2.0, D};
    for (int e = 1; e <= 4; ++e) EXPECT_EQ(B.RCP.R(e, 1), rcp[e - 1]) << e;

    // The unreadable TTOL writes a box and makes the code 2, but the record is still stored, with
    // D in that place.
    EXPECT_EQ(block(), 2);
    const double tsparm[] = {1.0, D, 0.1, 20.0, D, D};  // IFLAG and EPT places: the marker
    for (int e = 1; e <= 6; ++e) EXPECT_EQ(B.TSSL.R(e, 1), tsparm[e - 1]) << e;
    const double nrtl2[] = {1.0, 0.001, 1.0, 0.02, 100.0, D, 0.0};  // TTOL unreadable: stored
    for (int e = 1; e <= 7; ++e) EXPECT_EQ(B.NRTL.R(e, 1), nrtl2[e - 1]) << e;
    EXPECT_EQ(texts(), (lines{" NRCONVTOL CARD: TTOL NOT READ.", "     FOUND:x"}));
}

TEST_F(Ilrcr, RunControlBoxes) {
    // A card with too few values writes COULD NOT READ, a card with none writes NO DATA FOUND, and
    // a card with an unreadable value names that value. Only one TSSET is kept per block. TSPARM
    // finds the TSSL place already used by the last TSSEL and is refused.
    deck({"TSSET", "TSSET 1", "TSSET 2", "TSLIM 1", "TSLIM a", "TSSEL 2 0.05", "TSSEL x",
          "TSSEL", "TSSEL 1 0.1 10 a", "TSPARM 1 2", "NRCONVTOL 0.001 1.5", "NRCONVTOL",
          "NRCONVPARM 12", "NRCONVPARM p", "RECALCPHYSPROP 1", "TIME 1"});
    EXPECT_EQ(block(), 2);
    // The three earlier TSSEL faults store nothing; the one record comes from the last TSSEL card.
    EXPECT_EQ(B.TSSL.count, 1);
    EXPECT_EQ(B.TSSL.R(5, 1), D);  // EPMOL unreadable: the record is still stored
    EXPECT_EQ(texts(), (lines{" TSSET CARD: TIME MISSING", " EXCEEDED MAX NUMBER OF TSSET CARDS",
                              " TSLIM CARD: TIME LIMIT 2 MISSING",
                              " TSLIM CARD: TIME LIMIT UNREADABLE.", "     FOUND:a",
                              " TSSEL CARD: COULD NOT READ", " TSSEL CARD: IFLAG NOT READ.",
                              "     FOUND:x", " TSSEL CARD: NO DATA FOUND",
                              " TSSEL CARD: EPMOL NOT READ.", "     FOUND:a",
                              " TSPARM CARD: EXCEEDED MAX NUMBER OF TSPARM CARDS",
                              " NRCONVTOL CARD: COULD NOT READ", " NRCONVTOL CARD: NO DATA FOUND",
                              " NRCONVPARM CARD: COULD NOT READ", " NRCONVPARM CARD: PTOL NOT READ.",
                              "     FOUND:p", " RECALCPHYSPROP CARD: COULD NOT READ"}));
}

TEST_F(Ilrcr, FreqCardFaultsAreDeckErrors) {
    deck({"MAPFREQ 3 5", "MAPFREQ 2", "MAPFREQ", "PSEUDOFREQ x", "PSEUDOFREQ 3",
          "RESTARTFREQ 1 y", "WELLFREQ 0", "COMPFREQ 4 2", "MBRFREQ 1", "PLVFREQ 1",
          "XYPLOTFREQ 1", "MAPFREQ 1", "TIME 1"});
    EXPECT_EQ(block(), 2);
    // Eight records are kept. MAPFREQ without parameters, PSEUDOFREQ x and RESTARTFREQ 1 y leave
    // none. PSEUDOFREQ 3 is kept with the preset interval despite its box. The twelfth card,
    // MAPFREQ 1, finds every place used.
    ASSERT_EQ(B.FRQ.count, 8);
    const int index[] = {1, 1, 10, 2, 3, 4, 5, 6};
    // WELLFREQ 0 keeps its IFLAG of 0 in the fourth record.
    const int iflag[] = {3, 2, 3, 0, 4, 1, 1, 1};
    const double interval[] = {5.0, 1.0, 1.0, 1.0, 2.0, 1.0, 1.0, 1.0};  // 1.0: the preset
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(B.FRQ.I(1, k), index[k - 1]) << k;
        EXPECT_EQ(B.FRQ.I(2, k), iflag[k - 1]) << k;
        EXPECT_EQ(B.FRQ.R(2, k), interval[k - 1]) << k;
    }
    EXPECT_EQ(texts(), (lines{" MAPFREQ     CARD:", "      PARAMETERS IFLAG AND INTERVAL MISSING",
                              " PSEUDOFREQ  CARD: PARAMETER IFLAG CANNOT BE GOTTEN FROM ", " x",
                              " PSEUDOFREQ  CARD:", "       PARAMETER INTERVAL MISSING",
                              " RESTARTFREQ CARD: PARAMETER ", "   INTERVAL CANNOT BE GOTTEN FROM y",
                              " MAPFREQ     CARD:", "       EXCEEDED NUMBER OF OUTPUT CONTROL CARDS"}));
}

TEST_F(Ilrcr, MapsRecur) {
    // Block one: a MAPSRECUR whose items span two lines with a blank between them. Block two: a
    // second MAPSRECUR beyond the one allowed per block. Block three: 26 lines of two items, 52 in
    // all.
    lines d = {"MAPSRECUR", "PRESS WSAT", "", "RS", "TIME 100",  //
               "MAPSRECUR", "PRESS TEMPERATURE TCONC_C1 LMF_", "MAPSRECUR", "WSAT XYZ GSAT",
               "OSAT", "TIME 200", "MAPSRECUR"};
    for (int i = 0; i < 26; ++i) d.push_back("PRESS WSAT");
    d.push_back("TIME 300");
    deck(d);
    EXPECT_EQ(block(), 0);
    ASSERT_EQ(B.MAP.count, 1);
    // The item count, 3, sits in R(2), followed by the item codes: 4 for PRESS, 5 for WSAT and 23
    // for RS.
    EXPECT_EQ(B.MAP.R(2, 1), 3.0);
    EXPECT_EQ(B.MAP.I(1, 1), 4);
    EXPECT_EQ(B.MAP.I(2, 1), 5);
    EXPECT_EQ(B.MAP.I(3, 1), 23);
    EXPECT_EQ(B.TIME.R(1, 1), 100.0);

    EXPECT_EQ(block(), 2);
    ASSERT_EQ(B.MAP.count, 1);
    EXPECT_EQ(B.MAP.R(2, 1), 1.0);  // PRESS; the second card stores nothing
    // The refused second MAPSRECUR still has its line checked, so XYZ gets a box, and OSAT then
    // returns as a card.
    EXPECT_EQ(texts(), (lines{" MAPSRECUR CARD: OPTION TEMPERATURE NOT VALID FOR THIS SIMULATOR",
                              " MAPSRECUR CARD: OPTION TCONC_C1 NOT VALID FOR THIS SIMULATOR",
                              " MAPSRECUR CARD: OPTION LMF_ NOT RECOGNIZED",
                              " MAPSRECUR CARD: EXCEEDED MAXIMUM NUMBER OF 'MAPSRECUR' CARDS.",
                              "       CARD WILL BE IGNORED.",
                              " MAPSRECUR CARD: OPTION XYZ NOT RECOGNIZED",
                              " KEYWORD OSAT NOT RECOGNIZED", " CARD IGNORED"}));

    EXPECT_EQ(block(), 2);  // 52 items: 50 stored, one box
    EXPECT_EQ(B.MAP.R(2, 1), 50.0);
    // Items alternate PRESS and WSAT, so the 50th stored item is WSAT, code 5.
    EXPECT_EQ(B.MAP.I(50, 1), 5);
    EXPECT_EQ(texts().back(), " MAPSRECUR CARD: MORE THAN 50 ITEMS.");
    EXPECT_EQ(count(" MAPSRECUR CARD: MORE THAN 50 ITEMS."), 1);
}

TEST_F(Ilrcr, OverCapacityOfTheMapsRecurCardIsADeckError) {
    deck({"MAPSRECUR", "PRESS", "MAPSRECUR", "WSAT", "TIME 1"});
    EXPECT_EQ(block(), 2);
    // The refused second card leaves the first record holding its one item.
    EXPECT_EQ(B.MAP.R(2, 1), 1.0);
}

// ---- voidage, injection stream and separators ---------------------------------------------------

TEST_F(Ilrcr, VoidageAndInjectionStreamRecords) {
    // Block one defines one well's voidage, gas cycling, WAG, injected gas and separator. Block
    // two adds a second well, a steam quality and a voidage pressure. Block three sets the voidage
    // pressure to AVERAGE.
    deck({"WELLDEF P1", "VOIDAGE p1 0.8", "VOIDPRESSURE INJBHP", "GASCYCL P1", "WAG P1",
          "1 2 3 4 5 6", "INJGASCOMP P1", "0.2", "0.7 0.1", "SEPDEF sep1", "SEPSTAGE SEP1",
          "100 15", "WELLSEP p1 sep1", "TIME 1",  //
          "WELLDEF P2", "STMQUALITY P2 0.7", "VOIDPRESSURE 250", "TIME 2",  //
          "VOIDPRESSURE AVERAGE", "TIME 3"});
    EXPECT_EQ(block(), 0);
    // VOIDAGE accepts the lower-case well name p1, and its third place stays 0.0.
    EXPECT_EQ(B.VDG.R(2, 1), 0.8);
    EXPECT_EQ(B.VDG.R(3, 1), 0.0);
    EXPECT_EQ(B.VDG.I(1, 1), 1);
    // VOIDPRESSURE INJBHP stores 0.0; a number is stored as given, and AVERAGE stores D in block
    // three.
    EXPECT_EQ(B.VDP.R(2, 1), 0.0);
    EXPECT_EQ(B.GCY.R(2, 1), 0.0);
    EXPECT_EQ(B.GCY.I(1, 1), 1);
    // The six WAG values fill places 2 to 7, after the tag.
    for (int e = 1; e <= 6; ++e) EXPECT_EQ(B.WAG.R(e + 1, 1), e);
    const double ist[] = {0.0, 0.2, 0.7, 0.1};
    // INJGASCOMP values continue across two lines into places 2 to 4.
    for (int e = 1; e <= 4; ++e) EXPECT_EQ(B.IST.R(e, 1), ist[e - 1]) << e;
    // SEPDEF upper-cases and pads the name, so SEPSTAGE SEP1 finds it.
    EXPECT_EQ(B.SEP.NAME(1), "SEP1      ");
    EXPECT_EQ(B.STG.R(2, 1), 100.0);
    EXPECT_EQ(B.STG.R(3, 1), 15.0);
    EXPECT_EQ(B.STG.I(1, 1), 1);
    // WELLSEP p1 sep1 stores index 1 for both the well and the separator.
    EXPECT_EQ(B.WSP.I(1, 1), 1);
    EXPECT_EQ(B.WSP.I(2, 1), 1);
    EXPECT_TRUE(messages().empty());

    // STMQUALITY with NSTCMP 1: the record has four places, the marker and two values fit.
    EXPECT_EQ(block(), 0);
    // -99.9 as a single-precision float widened to double, compared exactly.
    EXPECT_EQ(B.IST.R(2, 1), -99.9000015258789);
    EXPECT_EQ(B.IST.R(3, 1), 0.7);
    EXPECT_EQ(B.IST.R(4, 1), 0.0);
    EXPECT_EQ(B.VDP.R(2, 1), 250.0);
    // The single value under NSTCMP 1 is only a warning, so the block code stays 0.
    EXPECT_EQ(messages(), (lines{WARN52, " STMQUALITY CARD: LESS THAN NO. OF ENTRIES",
                                 " " + std::string(52, '=')}));

    EXPECT_EQ(block(), 0);
    EXPECT_EQ(B.VDP.R(2, 1), D);
}

TEST_F(Ilrcr, StmqualityTakesFiveElementsWhenTheyFit) {
    deck({"WELLDEF P1", "STMQUALITY P1 0.7 0.2", "TIME 1"});
    // A five-by-one array filled with 7.0 replaces the record view, so every place the card
    // writes, the fifth included, shows up as changed.
    rt::Array2<double, 5, 1> ist;
    ist.fill(7.0);
    B.IST.R = rt::View2<double>(ist.data(), 5, 1);
    // With two components the record needs five places: the tag, the marker value, the two given
    // values and a trailing 0.0.
    B.NSTCMP = 2;
    EXPECT_EQ(block(), 0);
    const double want[] = {0.0, -99.9000015258789, 0.7, 0.2, 0.0};
    for (int e = 1; e <= 5; ++e) EXPECT_EQ(ist(e, 1), want[e - 1]) << e;
}

TEST_F(Ilrcr, VoidageAndInjectionStreamBoxes) {
    deck({"WELLDEF P1", "VOIDAGE P1", "VOIDAGE P1 x", "VOIDAGE P9 1", "GASCYCL P1 x",
          "VOIDPRESSURE average", "VOIDPRESSURE 1", "VOIDPRESSURE", "WAG P1", "1 2 3 4 5",
          "WELLSEP P1", "STMQUALITY P1 0.5 x", "INJGASCOMP P1", "1 2 3 4", "SEPDEF s", "SEPDEF S",
          "SEPSTAGE s", "SEPSTAGE S", "TIME 1"});
    EXPECT_EQ(block(), 2);
    EXPECT_EQ(B.VDG.count, 0);
    // "average" is stored with D. The two VOIDPRESSURE cards after it each find the single place
    // taken.
    EXPECT_EQ(B.VDP.count, 1);
    EXPECT_EQ(B.VDP.R(2, 1), D);  // "average" is not a word of the card; the record stands
    EXPECT_EQ(B.WAG.count, 0);
    // STMQUALITY's record is kept despite its unreadable value, so INJGASCOMP finds the IST place
    // taken, and its data line "1 2 3 4" returns as a card.
    EXPECT_EQ(B.IST.count, 1);
    EXPECT_EQ(texts(),
              (lines{" VOIDAGE CARD: VALUE NOT READ.", " VOIDAGE CARD: VALUE NOT READ.",
                     " VOIDAGE CARD: WELL NOT FOUND", " GASCYCL CARD: VALUE NOT READ.",
                     " VOIDPRESSURE CARD: INVALID VALUE", " EXCEEDED MAX NUMBER OF VOIDPRESSURE CARDS",
                     " VOIDPRESSURE CARD: VALUE MISSING", " EXCEEDED MAX NUMBER OF VOIDPRESSURE CARDS",
                     " WAG CARD: COULD NOT READ VALUES", " WELLSEP CARD:WELL OR SEPARATOR NAME MISSING",
                     " STMQUALITY CARD: VALUE NOT READ.",
                     " INJGASCOMP CARD: MAXIMUM NUMBER OFINJGASCOMP CARDS EXCEEDED",
                     " KEYWORD 1 NOT RECOGNIZED", " CARD IGNORED",
                     " SEPDEF CARD: DUPLICATE SEPARATOR NAME", " SEPSTAGE CARD: SEPARATOR NAMEs",
                     "  NOT RECOGNIZED. MAKE SURE IT IS DEFINED",
                     " SEPSTAGE CARD: END OF DATA REACHEDBEFORE STAGE DATA FOUND"}));
}

TEST_F(Ilrcr, InjgascompValuesRunOverLinesUpToTheComponentCount) {
    // With the default component count, the record has three places after the tag. The four values
    // spread over two lines are one too many, yet TIME 1 still ends the block.
    deck({"WELLDEF P1", "INJGASCOMP P1", "0.2", "0.7 0.1 0.4", "TIME 1"});
    EXPECT_EQ(block(), 2);
    EXPECT_EQ(texts(), (lines{" INJGASCOMP CARD: EXCEEDED NO. OF COMPONENTS"}));
    EXPECT_EQ(B.TIME.R(1, 1), 1.0);
}

}  // namespace
