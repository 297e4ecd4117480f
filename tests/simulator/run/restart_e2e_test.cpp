// End-to-end runs of the restart file: the points an initial run writes, restarts in every
// file mode that go on exactly where the old run stood, a point that is not on the file, damaged
// files, restart files of another model than the deck's, the restart skip stopping at a faulty
// time card, and an initial run appending to unit 4.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/simulator/run/image_words.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace fs = std::filesystem;

namespace {

using kt::CaseDir;
using Records = std::vector<std::string>;

constexpr std::size_t HEADER = 36;
constexpr std::size_t DATA = 46524500;
constexpr std::size_t POINT = HEADER + 8 + DATA + 8;  // one point on file, framing included

const std::string MISMATCH = "     PARAMETERS FOR THIS RUN DO NOT MATCH PARAMETERS ON RESTART FILE.";
const std::string IMMEDIATELY = "     THE RUN WILL TERMINATE IMMEDIATELY.";
const std::string NORMAL = " ***     SIMULATOR RUN COMPLETED NORMALLY      ***";

// The driver's oil-water deck on 9 x 9 x 1 cells with restart points every 2 steps, 1-day steps,
// one block to day 2 and one to day 6 that sets the injector to 300 BWPD. `restart` is the
// RESTART card.
std::string restart_deck(const std::string& restart, const std::string& frequencies = "RESTARTFREQ 3 2") {
    std::string d = kt::shared_deck("driver_9x9.deck");
    d = kt::replace_card(d, "RESTART ", restart);
    d = kt::insert_before(d, "IDEBUG", frequencies);
    // No x-y file: a restart clears the x-y header flag so that the continued run heads its own
    // CASE.XYP, which would make its points differ from the old run's in that one word until its
    // first x-y record.
    d = kt::replace_card(d, "XYPLOTFREQ", "XYPLOTFREQ 0");
    d = kt::replace_card(d, "TSSET", "TSSET 1.0");
    d = kt::replace_card(d, "TSLIM", "TSLIM 1.0 1.0");
    return kt::replace_card(d, "TIME  2.75",
                            "TIME 2.0\nMAXWATINJ  INJ  300.0  TARGET\nTIME 6.0");
}

using kt::i4;
using kt::r8;

void put_i4(std::string& s, std::size_t at, std::int32_t v) { std::memcpy(s.data() + at, &v, 4); }
void put_r8(std::string& s, std::size_t at, double v) { std::memcpy(s.data() + at, &v, 8); }

// Offsets of words in the data record of a point (after its length word).
constexpr std::size_t WCUMOP_1 = 800;         // FLDSUM: oil produced by well 1
constexpr std::size_t CFTIME = 852216;        // UNITCV
constexpr std::size_t WOC = 1812328;          // DEPTHS
constexpr std::size_t MINIT = 11012404;       // RUNCTL
constexpr std::size_t RMBTOL = 11012436;      // NRTOL
constexpr std::size_t KRCMP_1 = 46171004;     // WELCTL: the kr region of completion 1
constexpr std::size_t OMUASL_1 = 32664716;    // PVTOIL: the first viscosity slope

// The old restart file of a case: unit 4's default file, a link to (or copy of) `from`.
void old_file(const CaseDir& c, const fs::path& from) {
    std::error_code ec;
    fs::create_hard_link(from, c.path() / "fort.4", ec);
    if (ec) fs::copy_file(from, c.path() / "fort.4");
}

// The records after the dashed line that ends the heads of CASE.SUM or CASE.SOL.
Records after_heads(const Records& r) {
    for (std::size_t i = 0; i < r.size(); ++i)
        if (r[i].rfind(" ---- ------ ", 0) == 0) return Records(r.begin() + i + 1, r.end());
    ADD_FAILURE() << "no dashed head line";
    return {};
}

bool ends_with(const Records& r, const Records& tail) {
    return !tail.empty() && r.size() >= tail.size() && Records(r.end() - tail.size(), r.end()) == tail;
}

// The uninterrupted run, made once for the suite: points 0, 2, 4, 6 on CASE.RST.
class Restart : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        base = new CaseDir;
        base->write_deck(restart_deck("RESTART -1 1"));
        base_status = base->run();
    }
    static void TearDownTestSuite() {
        delete base;
        base = nullptr;
    }
    void SetUp() override { ASSERT_EQ(base_status, 0) << base->stderr_text(); }

    // A restart of the uninterrupted run from its CASE.RST; returns the status.
    static int restart(const CaseDir& c, const std::string& card) {
        c.write_deck(restart_deck(card));
        old_file(c, base->path() / "CASE.RST");
        return c.run();
    }
    // The restart's output matches the uninterrupted run's from the restored point on.
    static void expect_same_continuation(const CaseDir& c, const std::string& what) {
        const Records progress = c.records("run.stdout");
        EXPECT_TRUE(ends_with(base->records("run.stdout"), progress)) << what;
        for (const char* file : {"CASE.SUM", "CASE.SOL"}) {
            const Records tail = after_heads(c.records(file));
            EXPECT_TRUE(ends_with(after_heads(base->records(file)), tail)) << what << " " << file;
        }
        EXPECT_EQ(c.read("PreSatDataL.dat"), base->read("PreSatDataL.dat")) << what;
    }

    static CaseDir* base;
    static int base_status;
};

CaseDir* Restart::base = nullptr;
int Restart::base_status = -1;

TEST_F(Restart, InitialRunWritesItsPointsInTheFileLayout) {
    const std::string f = base->read("CASE.RST");
    ASSERT_EQ(f.size(), 186098208u);
    const int steps[] = {0, 2, 4, 6};
    const std::int32_t limits[] = {60000, 50000, 100, 2000, 1001, 50, 50};
    for (int p = 0; p < 4; ++p) {
        const std::size_t at = static_cast<std::size_t>(p) * POINT;
        EXPECT_EQ(i4(f, at), 36);
        EXPECT_EQ(f.substr(at + 4, 4), "$//$");
        EXPECT_EQ(i4(f, at + 8), steps[p]);
        for (int k = 0; k < 7; ++k) EXPECT_EQ(i4(f, at + 12 + 4 * k), limits[k]);
        EXPECT_EQ(i4(f, at + 40), 36);
        EXPECT_EQ(i4(f, at + 44), 46524500);
        EXPECT_EQ(i4(f, at + 48 + DATA), 46524500);
    }
    // The data record of point 2: each block at its offset in the layout.
    const std::size_t d = POINT + 48;
    EXPECT_EQ(i4(f, d + 12136), 1);  // GRIDMP: IACT(1)
    EXPECT_EQ(i4(f, d + 852152), 9);
    EXPECT_EQ(i4(f, d + 852156), 9);
    EXPECT_EQ(i4(f, d + 852160), 1);
    EXPECT_EQ(i4(f, d + 852164), 81);
    EXPECT_EQ(i4(f, d + 11012392), 2);            // RUNCTL: ITIME
    EXPECT_EQ(r8(f, d + 23413564), 172800.0);      // SOLN: TIME
    EXPECT_EQ(f.substr(d + 46524176 + 4 * 12, 12), "   (DAYS)   ");  // UNITLB: the time label
    const Records prn = base->records("CASE.PRN");
    const int at = kt::find_record(prn, "     RESTART RECORD WRITTEN AT ITIME                     2");
    ASSERT_GE(at, 0);
    EXPECT_EQ(prn[static_cast<std::size_t>(at) + 1],
              "                               TIME    (DAYS)         2.00");
    EXPECT_EQ(prn[static_cast<std::size_t>(at) - 4], "     I                 RESTART INFORMATION                 I");
}

TEST_F(Restart, RestartsGoOnExactlyWhereTheOldRunStood) {
    const std::string f = base->read("CASE.RST");
    struct Case {
        const char* card;
        std::size_t first_point;  // CASE.RST holds the old file's points from this one on
        std::size_t steps;        // steps of the continued run
    };
    const Case cases[] = {
        {"RESTART 2 2", 0, 4},   // copy: every point up to 2 read and written again, then its own
        {"RESTART 2 3", 0, 4},   // above 2 acts as 2
        {"RESTART 4 1", 2, 2},   // new file: the restored point, then its own
        {"RESTART 4 -1", 3, 2},  // below 0 reads like 0 and writes its own points to CASE.RST
    };
    for (const Case& k : cases) {
        CaseDir c;
        ASSERT_EQ(restart(c, k.card), 0) << k.card << "\n" << c.stderr_text();
        EXPECT_TRUE(c.read("CASE.RST") == f.substr(k.first_point * POINT)) << k.card;
        EXPECT_EQ(fs::file_size(c.path() / "fort.4"), f.size()) << k.card;
        expect_same_continuation(c, k.card);
        EXPECT_EQ(c.records("run.stdout").size(), k.steps) << k.card;
    }
    // Found lines follow the information box without an empty line.
    CaseDir c;
    ASSERT_EQ(restart(c, "RESTART 0 1"), 0);
    const Records prn = c.records("CASE.PRN");
    const int at = kt::find_record(prn, "     RESTART RECORD FOUND FOR ITIME                      0");
    ASSERT_GE(at, 1);
    EXPECT_EQ(prn[static_cast<std::size_t>(at) - 1],
              "     I_____________________________________________________I");
}

// A restored time after the deck's last time card: the skip ends at the end of the deck.
TEST_F(Restart, NoTimeCardAtOrAfterTheRestoredTime) {
    CaseDir c;
    std::string deck = kt::replace_card(restart_deck("RESTART 6 1"), "TIME 6.0", "TIME 5.0");
    c.write_deck(deck);
    old_file(c, base->path() / "CASE.RST");
    EXPECT_EQ(c.run(), 1) << c.stderr_text();
    const Records dbg = c.records("CASE.DBG");
    const int at = kt::find_record(dbg, "     END OF FILE ENCOUNTERED BEFORE FINDING A TIME CARD.");
    ASSERT_GE(at, 0);
    EXPECT_EQ(dbg[static_cast<std::size_t>(at) + 2], IMMEDIATELY);
    EXPECT_FALSE(c.exists("PreSatDataL.dat"));
}

// A deck whose card lies before the restored time (day 2 on the point, 1.5 in the deck): the skip
// lands on the next card, day 6, and the run goes on to it and to the deck's end.
TEST_F(Restart, SkipLandsOnTheFirstCardAfterTheRestoredTime) {
    CaseDir c;
    c.write_deck(kt::replace_card(restart_deck("RESTART 2 1"), "TIME 2.0", "TIME 1.5"));
    old_file(c, base->path() / "CASE.RST");
    ASSERT_EQ(c.run(), 0) << c.stderr_text();
    const Records progress = c.records("run.stdout");
    ASSERT_EQ(progress.size(), 4u);
    EXPECT_NE(progress.back().find(" TIME =   6.0"), std::string::npos) << progress.back();
    EXPECT_EQ(kt::count_record(c.records("CASE.SUM"), NORMAL), 1);
}

// The injector's new target in a block of no length at the restored time (TIME 2.0, MAXWATINJ,
// TIME 2.0): the skip stops at the first card, the run applies the block as the initial run does
// and goes on as the old run with the target at the head of the block to day 6.
TEST_F(Restart, ABlockOfNoLengthAtTheRestoredTimeIsApplied) {
    CaseDir c;
    c.write_deck(kt::replace_card(restart_deck("RESTART 2 1"), "TIME 6.0", "TIME 2.0\nTIME 6.0"));
    old_file(c, base->path() / "CASE.RST");
    ASSERT_EQ(c.run(), 0) << c.stderr_text();
    expect_same_continuation(c, "a block of no length");
}

TEST_F(Restart, PointNotOnTheFileStops) {
    CaseDir c;
    EXPECT_EQ(restart(c, "RESTART 3 1"), 1);
    const Records prn = c.records("CASE.PRN");
    const std::string found = "     RESTART RECORD FOUND FOR ITIME             ";
    int at = 0;
    for (const char* step : {"         0", "         2", "         4"}) {
        at = kt::find_record(prn, found + step, at);
        EXPECT_GE(at, 0) << step;
    }
    EXPECT_EQ(kt::find_record(prn, found + "         6"), -1);
    const std::string line = "      NO RESTART RECORD FOUND FOR ITIME                   3";
    for (const char* file : {"CASE.DBG", "CASE.PRN", "CASE.SUM"})
        EXPECT_EQ(kt::count_record(c.records(file), line), 1) << file;
    EXPECT_EQ(c.read("CASE.RST"), "");
}

TEST_F(Restart, DamagedFilesStopWithTheMismatchBox) {
    const std::string f = base->read("CASE.RST");
    const std::string point0 = f.substr(0, POINT);
    struct Case {
        const char* name;
        std::string file;
        const char* card;
    };
    std::string limit = point0.substr(0, HEADER + 8);
    put_i4(limit, 8, 60001);
    std::string nact = point0;
    put_i4(nact, 48 + 852164, 1000000);
    std::string iact = point0;
    put_i4(iact, 48 + 12136, 70000);
    std::string claim = point0.substr(0, HEADER + 8 + 1000);  // a length word far beyond the file
    put_i4(claim, HEADER + 8, 2000000000);
    auto real = [&](std::size_t at, double v) {
        std::string p = point0;
        put_r8(p, 48 + at, v);
        return p;
    };
    std::string minit = point0;
    put_i4(minit, 48 + MINIT, 16);  // MAXIT is 15
    std::string krcmp = f;  // the point of step 2, which holds the wells
    put_i4(krcmp, POINT + 48 + KRCMP_1, 2147483647);
    const Case cases[] = {
        {"MXCELL 60001 in the first header", limit + f.substr(HEADER + 8), "RESTART 2 2"},
        {"data record cut short", point0.substr(0, POINT - 1000), "RESTART 0 1"},
        {"file ending after the header", point0.substr(0, HEADER + 8), "RESTART 0 1"},
        {"data record claiming 2,000,000,000 bytes", claim, "RESTART 0 1"},
        {"NACT 1,000,000", nact, "RESTART 0 1"},
        {"IACT(1) 70,000", iact, "RESTART 0 1"},
        {"CFTIME -0.0", real(CFTIME, -0.0), "RESTART 0 1"},
        {"CFTIME 5E-324", real(CFTIME, 5E-324), "RESTART 0 1"},
        {"WOC -1E300", real(WOC, -1E300), "RESTART 0 1"},
        {"WCUMOP(1) NaN", real(WCUMOP_1, std::nan("")), "RESTART 0 1"},
        {"OMUASL(1) Inf", real(OMUASL_1, HUGE_VAL), "RESTART 0 1"},
        {"RMBTOL 0", real(RMBTOL, 0.0), "RESTART 0 1"},
        {"MINIT above MAXIT", minit, "RESTART 0 1"},
        {"completion 1 in kr region 2147483647", krcmp, "RESTART 2 1"},
    };
    for (const Case& k : cases) {
        CaseDir c;
        c.write("fort.4", k.file);
        c.write_deck(restart_deck(k.card));
        EXPECT_EQ(c.run(), 1) << k.name << "\n" << c.stderr_text();
        // A sanitizer's report would also end the run with status 1.
        EXPECT_EQ(c.stderr_text().find("Sanitizer"), std::string::npos) << c.stderr_text();
        EXPECT_EQ(c.stderr_text().find("runtime error"), std::string::npos) << c.stderr_text();
        for (const char* file : {"CASE.DBG", "CASE.PRN", "CASE.SUM"}) {
            const Records r = c.records(file);
            const int at = kt::find_record(r, MISMATCH);
            EXPECT_GE(at, 0) << k.name << " " << file;
            EXPECT_EQ(kt::find_record(r, IMMEDIATELY, at), at + 2) << k.name << " " << file;
        }
        EXPECT_FALSE(c.exists("PreSatDataL.dat")) << k.name;
    }
}

// Runs of blanks made one, as the terminal quotes a message.
std::string squeezed(const std::string& s) {
    std::string out;
    for (char ch : s)
        if (ch != ' ' || (!out.empty() && out.back() != ' ')) out += ch;
    return out;
}

// The box of a restart from another model's file in each report file, with a line naming each
// difference; the terminal names the RESTART card (line `card_line`) and the differences.
void expect_model_mismatch(const CaseDir& c, const Records& differences, int card_line) {
    for (const char* file : {"CASE.DBG", "CASE.PRN", "CASE.SUM"}) {
        SCOPED_TRACE(file);
        const Records r = c.records(file);
        const int at = kt::find_record(r, MISMATCH);
        ASSERT_GE(at, 0);
        const std::size_t first = static_cast<std::size_t>(at) + 1;
        ASSERT_GE(r.size(), first + differences.size() + 2);
        for (std::size_t i = 0; i < differences.size(); ++i)
            EXPECT_EQ(r[first + i], "     " + differences[i]);
        EXPECT_EQ(r[first + differences.size() + 1], IMMEDIATELY);
    }
    const std::string err = c.stderr_text();
    std::string cause = "the cause is in CASE.DBG: " + MISMATCH.substr(5) + " (THE RESTART FILE fort.4)";
    for (const std::string& d : differences) cause += "; " + squeezed(d);
    EXPECT_NE(err.find(cause + "\n"), std::string::npos) << err;
    EXPECT_NE(err.find("KOVRA.deck line " + std::to_string(card_line) + ": RESTART "),
              std::string::npos) << err;
    EXPECT_FALSE(c.exists("PreSatDataL.dat"));
    EXPECT_EQ(c.read("run.stdout"), "");
}

// A restart deck whose header describes another model than the one on the restart file stops
// before the run goes on, whether it copies the old points or not, and writes no point: a line
// names each difference.
TEST_F(Restart, AnotherModelsRestartFileStopsNamingWhatDiffers) {
    struct Case {
        const char* name;
        const char* restart;  // the RESTART card
        std::vector<std::pair<const char*, const char*>> cards;  // header cards replaced
        Records differences;
    };
    const Case cases[] = {
        {"grid size", "RESTART 0 1", {{"MODELSIZE", "MODELSIZE 10 1 8"}},
         {"MODEL SIZE ON THE RESTART FILE:     9 X     9 X     1; IN THE DECK:    10 X     1 X     8"}},
        {"phases", "RESTART 2 2", {{"FORMULATION", "FORMULATION OWG DISPERSED"}},
         {"PHASES ON THE RESTART FILE: OW; IN THE DECK: OWG"}},
        {"fluid distribution", "RESTART 0 1", {{"FORMULATION", "FORMULATION OW IMPLICIT SEGREGATED"}},
         {"FLUID DISTRIBUTION ON THE RESTART FILE: DISPERSED; IN THE DECK: SEGREGATED"}},
        {"unit set", "RESTART 0 1", {{"UNITS", "UNITS METRIC"}},
         {"UNIT SET ON THE RESTART FILE: ENGLISH; IN THE DECK: METRIC"}},
        {"regions", "RESTART 0 1", {{"NREGIONS", "NREGIONS 2 3"}},
         {"RELATIVE PERMEABILITY REGIONS ON THE RESTART FILE:   1; IN THE DECK:   2",
          "MATERIAL BALANCE REGIONS ON THE RESTART FILE:   1; IN THE DECK:   3"}},
        {"several",
         "RESTART 4 1",
         {{"UNITS", "UNITS LAB"}, {"FORMULATION", "FORMULATION OWG IMPLICIT MIXED"},
          {"MODELSIZE", "MODELSIZE 7 7 6"}},
         {"MODEL SIZE ON THE RESTART FILE:     9 X     9 X     1; IN THE DECK:     7 X     7 X     6",
          "PHASES ON THE RESTART FILE: OW; IN THE DECK: OWG",
          "FLUID DISTRIBUTION ON THE RESTART FILE: DISPERSED; IN THE DECK: MIXED",
          "UNIT SET ON THE RESTART FILE: ENGLISH; IN THE DECK: LAB"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::string deck = restart_deck(k.restart);
        for (const auto& [card, line] : k.cards) deck = kt::replace_card(deck, card, line);
        CaseDir c;
        c.write_deck(deck);
        old_file(c, base->path() / "CASE.RST");
        EXPECT_EQ(c.run(), 1) << c.stderr_text();
        expect_model_mismatch(c, k.differences, 17);
        EXPECT_TRUE(c.read("CASE.RST").empty());
    }
}

// The clean three-phase deck (3 x 3 x 2 cells, 10 days) with a restart point at the start and
// the RESTART card `restart`, on its Cartesian grid or on a radial grid of the same size.
std::string three_phase_deck(const std::string& restart, bool radial) {
    std::string d = kt::insert_before(kt::shared_deck("clean_3phase.deck"), "FORMULATION", restart);
    d = kt::insert_before(d, "IDEBUG", "RESTARTFREQ 3 100");
    if (!radial) return d;
    const std::size_t from = d.find("DXA"), to = d.find("NET");
    d.replace(from, to - from, "RADIAL\n0.25 2.0 3000.0 360.0 8335.0 0.0\n40.0 40.0\n");
    d = kt::replace_card(d, "XPERM", "RPERM");
    return kt::replace_card(d, "YPERM", "THETAPERM");
}

// The grid of the deck and of the restart file, radial or Cartesian, is compared once the restart
// skip has passed the deck's grid section; a radial deck restarts from its own radial point.
TEST(RestartOfAnotherModel, RadialAgainstCartesian) {
    CaseDir cartesian, radial;
    cartesian.write_deck(three_phase_deck("RESTART -1 1", false));
    radial.write_deck(three_phase_deck("RESTART -1 1", true));
    ASSERT_EQ(cartesian.run(), 0) << cartesian.stderr_text();
    ASSERT_EQ(radial.run(), 0) << radial.stderr_text();
    const struct Case {
        const CaseDir* from;  // the run whose restart file is restored
        bool radial;          // the deck's grid
        const char* difference;
    } cases[] = {
        {&radial, false, "GRID ON THE RESTART FILE: RADIAL; IN THE DECK: CARTESIAN"},
        {&cartesian, true, "GRID ON THE RESTART FILE: CARTESIAN; IN THE DECK: RADIAL"},
        {&radial, true, nullptr},
        {&cartesian, false, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.difference ? k.difference : k.radial ? "radial" : "Cartesian");
        CaseDir c;
        c.write_deck(three_phase_deck("RESTART 0 1", k.radial));
        old_file(c, k.from->path() / "CASE.RST");
        if (!k.difference) {
            ASSERT_EQ(c.run(), 0) << c.stderr_text();
            EXPECT_TRUE(ends_with(after_heads(k.from->records("CASE.SUM")),
                                  after_heads(c.records("CASE.SUM"))));
            continue;
        }
        EXPECT_EQ(c.run(), 1) << c.stderr_text();
        expect_model_mismatch(c, {k.difference}, 5);
    }
}

// A faulty time card among the skipped lines is a deck error, as it is in an initial run: its
// box, then the error pass over the rest of the recurrent data, status 1 and no export. The
// skipped lines before it are not echoed.
TEST_F(Restart, SkipStopsAtAFaultyTimeCardWithoutEchoingTheSkippedLines) {
    CaseDir c;
    std::string deck = restart_deck("RESTART 6 1");
    deck = kt::insert_before(deck, "TIME         0.00", "TIME ABC");
    c.write_deck(deck);
    old_file(c, base->path() / "CASE.RST");
    ASSERT_EQ(c.run(), 1) << c.stderr_text();
    EXPECT_FALSE(c.exists("PreSatDataL.dat"));
    EXPECT_EQ(c.read("run.stdout"), "");
    const Records dbg = c.records("CASE.DBG");
    const int at = kt::find_record(dbg, " ====== ERROR: IN INPUT DECK READER: ILSKIP=========");
    ASSERT_GE(at, 0);
    EXPECT_EQ(dbg[static_cast<std::size_t>(at) + 1], " TIME CARD: NUMBER OF DAYS NOT READABLE.");
    EXPECT_EQ(dbg[static_cast<std::size_t>(at) + 2], "    FOUND:ABC");
    for (int i = 0; i < at; ++i) {
        EXPECT_EQ(dbg[static_cast<std::size_t>(i)].find("WELLDEF"), std::string::npos) << dbg[i];
        EXPECT_EQ(dbg[static_cast<std::size_t>(i)].find("WATEROILPERM"), std::string::npos) << dbg[i];
    }
    const Records sum = c.records("CASE.SUM");
    EXPECT_EQ(kt::count_record(sum, " ***   AN ERROR OCCURRED WHILE PROCESSING THE  ***"), 1);
    EXPECT_EQ(kt::count_record(sum, NORMAL), 0);
    // The error pass reads the blocks the restored point has applied: their wells are its own,
    // no duplicates; a second WELLDEF of one of them still is.
    EXPECT_EQ(kt::count_record(dbg, " WELLDEF CARD: DUPLICATE WELL NAME"), 0);
    CaseDir twice;
    twice.write_deck(kt::insert_before(deck, "TIME 2.0", "WELLDEF PROD1"));
    old_file(twice, base->path() / "CASE.RST");
    ASSERT_EQ(twice.run(), 1) << twice.stderr_text();
    EXPECT_EQ(kt::count_record(twice.records("CASE.DBG"), " WELLDEF CARD: DUPLICATE WELL NAME"), 1);
}

// The card a restart resumes on, and every card the skip passes, gets the checks of a time card
// in an initial run: the calendar and the order of the time cards. The recurrent reader goes on
// from the resumed card's time.
TEST_F(Restart, TheResumedCardIsCheckedAsAnyTimeCard) {
    const std::string ILSKIP_HEAD = " ====== ERROR: IN INPUT DECK READER: ILSKIP=========";
    const std::string RECURRENT_HEAD = " ====== ERROR READING RECURRENT DATA ===============";
    struct Case {
        const char* restart;  // the RESTART card: point 4 (day 4) resumes on the card of day 6
        const char* card;     // the card replaced
        const char* lines;
        std::string head, line1, line2;
    };
    const Case cases[] = {
        {"RESTART 4 1", "TIME 6.0", "TIME 1E300", ILSKIP_HEAD,
         " TIME CARD: NUMBER OF DAYS BEYOND THE CALENDAR'S LAST DAY, 31-DEC-9999.", "    FOUND:1E300"},
        {"RESTART 4 1", "TIME 6.0", "DATE 1-JAN-99999", ILSKIP_HEAD,
         " DATE CARD: YEAR OF MORE THAN FOUR DIGITS.", "     FOUND:1-JAN-99999"},
        {"RESTART 2 1", "TIME 2.0", "TIME -1.0\nTIME 2.0", ILSKIP_HEAD,
         " TIME CARD: TIME EARLIER THAN THE PREVIOUS TIME.", "    FOUND:-1.0; PREVIOUS: TIME 0.00"},
        {"RESTART 2 1", "TIME 6.0", "TIME 1.0", RECURRENT_HEAD,
         " TIME CARD: TIME EARLIER THAN THE PREVIOUS TIME.", "    FOUND:1.0; PREVIOUS: TIME 2.0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lines);
        CaseDir c;
        c.write_deck(kt::replace_card(restart_deck(k.restart), k.card, k.lines));
        old_file(c, base->path() / "CASE.RST");
        EXPECT_EQ(c.run(), 1) << c.stderr_text();
        EXPECT_FALSE(c.exists("PreSatDataL.dat"));
        const Records dbg = c.records("CASE.DBG");
        const int at = kt::find_record(dbg, k.head);
        ASSERT_GE(at, 0);
        EXPECT_EQ(dbg[static_cast<std::size_t>(at) + 1], k.line1);
        EXPECT_EQ(dbg[static_cast<std::size_t>(at) + 2], k.line2);
    }
}

// A restart that cannot begin names the RESTART card and the old restart file on the terminal.
TEST_F(Restart, StopsAtTheRestartFileNameTheRestartCardAndTheFile) {
    struct Case {
        const char* name;
        const char* card;
        bool file;    // the old file is there
        bool damage;  // cut short
        std::string cause;
    };
    const Case cases[] = {
        {"point not on the file", "RESTART 15 1", true, false,
         "NO RESTART RECORD FOUND FOR ITIME 15; ON THE RESTART FILE fort.4"},
        {"no file", "RESTART 2 1", false, false,
         "NO RESTART RECORD FOUND FOR ITIME 2; THE RESTART FILE fort.4 DOES NOT EXIST"},
        {"damaged file", "RESTART 0 1", true, true,
         "PARAMETERS FOR THIS RUN DO NOT MATCH PARAMETERS ON RESTART FILE. (THE RESTART FILE fort.4)"},
    };
    const std::string deck = restart_deck("RESTART 2 1");
    const std::string restart_line = "KOVRA.deck line 17: ";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CaseDir c;
        c.write_deck(kt::replace_card(deck, "RESTART ", k.card));
        if (k.damage)
            c.write("fort.4", base->read("CASE.RST").substr(0, POINT - 1000));
        else if (k.file)
            old_file(c, base->path() / "CASE.RST");
        EXPECT_EQ(c.run(), 1);
        const std::string err = c.stderr_text();
        EXPECT_NE(err.find("the cause is in CASE.DBG: " + k.cause + "\n"), std::string::npos) << err;
        EXPECT_NE(err.find(restart_line + k.card + "\n"), std::string::npos) << err;
    }
}

// The recurrent reports of CASE.PRN from record `from` on: each from its page mark to the date
// line under "NEXT RECURRENT AT".
std::vector<Records> recurrent_reports(const Records& prn, int from) {
    std::vector<Records> reports;
    for (std::size_t i = static_cast<std::size_t>(from); i < prn.size(); ++i) {
        if (prn[i].rfind("     NEXT RECURRENT AT ", 0) != 0) continue;
        std::size_t mark = i;
        while (mark > static_cast<std::size_t>(from) && prn[mark] != "1") --mark;
        reports.emplace_back(prn.begin() + static_cast<std::ptrdiff_t>(mark),
                             prn.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    }
    return reports;
}

// A run restarted from a point inside a recurrent block (day 1 of the block to day 2) prints the
// recurrent report of the next block (the injector's new rate) as the uninterrupted run does.
TEST(RestartInsideABlock, TheRecurrentReportsAfterThePointAreTheUninterruptedRuns) {
    const auto deck = [](const std::string& card) {
        return kt::replace_card(restart_deck(card, "RESTARTFREQ 3 1"), "TIME 6.0", "TIME 3.0");
    };
    CaseDir base;
    base.write_deck(deck("RESTART -1 1"));
    ASSERT_EQ(base.run(), 0) << base.stderr_text();
    CaseDir c;
    c.write_deck(deck("RESTART 1 1"));
    old_file(c, base.path() / "CASE.RST");
    ASSERT_EQ(c.run(), 0) << c.stderr_text();

    const Records prn = base.records("CASE.PRN");
    const int point = kt::find_record(prn, "     RESTART RECORD WRITTEN AT ITIME                     1");
    ASSERT_GE(point, 0);
    const std::vector<Records> expected = recurrent_reports(prn, point);
    ASSERT_EQ(expected.size(), 1u);
    EXPECT_GE(kt::find_record(expected[0], "     I              INJECTION WELL RATE DATA               I"), 0);
    EXPECT_EQ(recurrent_reports(c.records("CASE.PRN"), 0), expected);
    EXPECT_EQ(c.read("PreSatDataL.dat"), base.read("PreSatDataL.dat"));
}

// An initial run with IFLAG 0 appends its points to what unit 4 holds; a restart from that file
// with IFLAG 0 writes its own points after the restored one, in place of what followed.
TEST(RestartAppend, InitialAndRestartRunsWithTheOldFile) {
    CaseDir c;
    const std::string earlier("\x08\0\0\0earlier!\x08\0\0\0", 16);
    c.write("fort.4", earlier);
    c.write_deck(restart_deck("RESTART -1 0", "RESTARTFREQ 3 6"));
    ASSERT_EQ(c.run(), 0) << c.stderr_text();
    const std::string appended = c.read("fort.4");
    ASSERT_EQ(appended.size(), 16 + 2 * POINT);
    EXPECT_EQ(appended.substr(0, 16), earlier);
    EXPECT_EQ(c.read("CASE.RST"), "");
    const std::string exported = c.read("PreSatDataL.dat");

    c.write_deck(restart_deck("RESTART 0 0", "RESTARTFREQ 3 6"));
    fs::remove(c.path() / "PreSatDataL.dat");
    ASSERT_EQ(c.run(), 0) << c.stderr_text();
    EXPECT_TRUE(c.read("fort.4") == appended);
    EXPECT_EQ(c.read("PreSatDataL.dat"), exported);
    EXPECT_EQ(c.read("CASE.RST"), "");
}

}  // namespace
