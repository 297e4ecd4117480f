// KOVRA_RUN on the clean three-phase deck with recurrent sections of its own: the well errors of
// a block in CASE.DBG and the error pass's closing box, and the block closed at the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"

namespace {

const std::string CLOSING = " ***   AN ERROR OCCURRED WHILE PROCESSING THE  ***";

struct RunResult {
    int status = -1;
    std::vector<std::string> dbg, sum;
    std::string deck, err;  // the deck run, its standard error
};

// The physical line of `deck` (1-based) that is `card`, or 0.
int line_of(const std::string& deck, const std::string& card) {
    int number = 0;
    std::size_t at = 0;
    while (at < deck.size()) {
        const std::size_t end = std::min(deck.find('\n', at), deck.size());
        ++number;
        if (deck.compare(at, end - at, card) == 0) return number;
        at = end + 1;
    }
    return 0;
}

// The clean deck, its cell (2, 2, 1) without pore volume, its recurrent section replaced.
RunResult run_recurrent(const std::vector<std::string>& cards) {
    std::string deck = kt::shared_deck("clean_3phase.deck");
    deck = kt::insert_before(deck, "XPERM", "CELLS 2 2 2 2 1 1 = 0.0");
    deck = kt::replace_card(deck, "STOP", "");
    std::string recurrent;
    for (const std::string& c : cards) recurrent += c + "\n";
    deck = kt::replace_card(deck, "TIME 10.0", recurrent.substr(0, recurrent.size() - 1));
    kt::CaseDir dir;
    dir.write_deck(deck);
    RunResult r;
    r.status = dir.run();
    r.dbg = dir.records("CASE.DBG");
    r.sum = dir.records("CASE.SUM");
    r.deck = deck;
    r.err = dir.stderr_text();
    return r;
}

TEST(ProrulRun, CompletionErrorsEndTheRunThroughTheErrorPass) {
    const RunResult r = run_recurrent({"TIME 0.0", "WELLDEF PROD", "WELLCOMP PROD", "2 2 1",
                                       "1 1 1 # # # # 5", "TIME 10.0", "STOP"});
    EXPECT_EQ(r.status, 1);
    EXPECT_GE(kt::find_record(r.dbg,
                              "     WELL PROD      :  COMPLETED IN AN INCATIVE CELL (   2   2   1)."),
              0);
    EXPECT_GE(kt::find_record(r.dbg, "     WELL PROD       COMPLETION   2:  KR REGION NUMBER,   5 "
                                     "IS OUT OF RANGE."),
              0);
    EXPECT_EQ(kt::count_record(r.sum, CLOSING), 1);
}

// A deck without its STOP card runs to its last time card and stops with status 1. The box said
// "ERROR READING RECURRENT DATA." alone, where the deck guide promised the end of the input;
// it now says after which line the deck ends without a STOP card, and the terminal with it.
TEST(ProrulRun, ADeckWithoutItsStopCardStopsAtItsLastTimeCard) {
    const RunResult r = run_recurrent({"TIME 0.0", "TIME 10.0"});
    EXPECT_EQ(r.status, 1);
    const std::string ends = "THE DECK ENDS WITHOUT A STOP CARD AFTER LINE " +
                             std::to_string(line_of(r.deck, "TIME 10.0")) + " OF KOVRA.deck.";
    const int at = kt::find_record(r.dbg, "     ERROR READING RECURRENT DATA.");
    ASSERT_GE(at, 0);
    EXPECT_EQ(r.dbg[at + 1], "     " + ends);
    EXPECT_GT(kt::find_record(r.dbg, " ***   END OF INPUT FILE ENCOUNTERED           ***", at), at);
    EXPECT_NE(r.err.find("the cause is in CASE.DBG: ERROR READING RECURRENT DATA. " + ends),
              std::string::npos)
        << r.err;
    EXPECT_EQ(kt::count_record(r.sum, CLOSING), 1);
}

TEST(ProrulRun, FirstBlockAtTimeZeroIsApplied) {
    // The block before a first TIME 0 (the recurrent section opened by WELLFREQ) ends at the
    // start: its cards apply from time 0, as if they stood at the head of the next block. Its
    // MINWHP target without a FLOWTAB card stops the run at once, as in the next block.
    for (const char* where : {"first", "next"}) {
        SCOPED_TRACE(where);
        std::vector<std::string> cards = {"WELLFREQ 2", "WELLDEF PROD", "WELLCOMP PROD", "1 1 1"};
        if (std::string(where) == "first")
            cards.insert(cards.end(), {"MINWHP PROD 1000 TARGET", "TIME 0", "TIME 10.0", "STOP"});
        else
            cards.insert(cards.end(), {"TIME 0", "MINWHP PROD 1000 TARGET", "TIME 10.0", "STOP"});
        const RunResult r = run_recurrent(cards);
        EXPECT_EQ(r.status, 1);
        EXPECT_GE(kt::find_record(r.dbg, "     WELL PROD      :  A WELL HEAD PRESSURE TARGET OR "
                                         "CONSTRAINT "),
                  0);
        EXPECT_GE(kt::find_record(r.dbg,
                                  "     WAS REQUESTED BUT NO FLOW TABLE NUMBER HAS BEEN ASSIGNED."),
                  0);
        EXPECT_EQ(kt::count_record(r.sum, CLOSING), 1);
    }
}

// The 9 x 9 oil-water deck without wells in unit set `units`, steps of one day (`day` in the
// deck's time unit), and the recurrent blocks `blocks` after its first one.
std::string unit_set_deck(const std::string& units, double day, const std::string& blocks) {
    std::string deck = kt::shared_deck("driver_9x9.deck");
    deck = deck.substr(0, deck.find("\nTIME ") + 1);  // the static sections
    deck = kt::replace_card(deck, "UNITS", "UNITS " + units);
    const std::string d = std::to_string(day);
    return deck + "TIME 0.0\nTSSET " + d + "\nTSLIM " + d + " " + d + "\n" + blocks + "STOP\n";
}

// A DATE card ends its block after its days of 86,400 seconds whatever the unit set: the deck
// with DATE cards runs as the one with the TIME cards of the same days.
TEST(ProrulRun, DateCardsCountDaysInEveryUnitSet) {
    struct Case {
        const char* units;
        double day;
    };
    for (const Case& k : {Case{"ENGLISH", 1.0}, Case{"SI", 86400.0}, Case{"LAB", 1440.0}}) {
        const std::string times = "TIME " + std::to_string(4.0 * k.day) + "\nTIME " +
                                  std::to_string(10.0 * k.day) + "\n";
        const std::string dates = "DATE 5-JAN-1990\nDATE 11-JAN-1990\n";
        kt::CaseDir a, b;
        a.write_deck(unit_set_deck(k.units, k.day, times));
        b.write_deck(unit_set_deck(k.units, k.day, dates));
        ASSERT_EQ(a.run(), 0) << k.units << a.stderr_text();
        ASSERT_EQ(b.run(), 0) << k.units << b.stderr_text();
        EXPECT_EQ(a.records("run.stdout").size(), 10u) << k.units;
        EXPECT_EQ(b.read("run.stdout"), a.read("run.stdout")) << k.units;
        EXPECT_EQ(b.read("CASE.SUM"), a.read("CASE.SUM")) << k.units;
        // The first block's report: the next block's time in the deck's unit and its date.
        char time[16];
        std::snprintf(time, sizeof time, "%10.2f", 4.0 * k.day);
        for (const kt::CaseDir* c : {&a, &b}) {
            const std::vector<std::string> prn = c->records("CASE.PRN");
            const auto at = std::find_if(prn.begin(), prn.end(), [](const std::string& r) {
                return r.rfind("     NEXT RECURRENT AT ", 0) == 0;
            });
            ASSERT_NE(at, prn.end()) << k.units;
            EXPECT_EQ(at->substr(23, 10), time) << k.units;
        }
    }
}

// Run controls under which the run could not end: MINIT above MAXIT (no step converges), or a
// largest step that needs more than 10,000,000 steps to reach the next time card. Each is an
// error box before the block's steps, and the error pass (status 1); MINIT equal to MAXIT, a
// raised DTMIN and a small but bounded DTMAX run. The box of the steps names the TSLIM card in
// force and the time card with their deck lines, and so does the terminal the TSLIM card (the
// box named no card).
TEST(ProrulRun, RunControlsThatCannotReachTheNextCardAreRefused) {
    const std::string MINIT_LINE =
        "     NRCONVPARM CARD: THE MINIMUM NUMBER OF NEWTON ITERATIONS (MINIT)";
    const std::string STEPS_LINE = "     THE NEXT TIME CARD, AT";
    struct Case {
        std::vector<std::string> cards;
        int status;
        std::string line;  // the box's first line, or empty: no box
        std::string detail;
        std::string tslim = {}, time = {};  // the cards the box of the steps names
    } const cases[] = {
        {{"TIME 0.0", "NRCONVPARM 15 3 0.1 100.0 0.1 2147483647", "TIME 10.0", "STOP"},
         1,
         MINIT_LINE + " 2147483647",
         "     EXCEEDS THE MAXIMUM NUMBER OF NEWTON ITERATIONS (MAXIT)         15."},
        // A later card lowers MAXIT below the MINIT in force.
        {{"TIME 0.0", "NRCONVPARM 15 3 0.1 100.0 0.1 10", "TIME 5.0", "NRCONVPARM 8 3 0.1 100.0", "TIME 10.0",
          "STOP"},
         1,
         MINIT_LINE + "         10",
         "     EXCEEDS THE MAXIMUM NUMBER OF NEWTON ITERATIONS (MAXIT)          8."},
        {{"TIME 0.0", "NRCONVPARM 4 3 0.1 100.0 0.1 4", "TIME 10.0", "STOP"}, 0, "", ""},
        {{"TIME 0.0", "TSLIM 1E-9 1E-9", "TIME 10.0", "STOP"},
         1,
         STEPS_LINE + "  0.10000E+02, CANNOT BE REACHED FROM  0.00000E+00",
         "     IN 10000000 TIME STEPS OF AT MOST  0.10000E-08 (THE TSLIM LIMITS IN FORCE).",
         "TSLIM 1E-9 1E-9", "TIME 10.0"},
        // The bound holds at every time card, with the limits then in force.
        {{"TIME 0.0", "TSLIM 1E-7 1E-7", "TIME 1E-4", "TIME 10.0", "STOP"},
         1,
         STEPS_LINE + "  0.10000E+02, CANNOT BE REACHED FROM  0.10000E-03",
         "     IN 10000000 TIME STEPS OF AT MOST  0.10000E-06 (THE TSLIM LIMITS IN FORCE).",
         "TSLIM 1E-7 1E-7", "TIME 10.0"},
        {{"TIME 0.0", "TSLIM 0.001 0.5", "TIME 10.0", "STOP"}, 0, "", ""},
        {{"TIME 0.0", "TSLIM 1E-9 1E-9", "TIME 1E-6", "TSLIM 1.0 2.0", "TIME 10.0", "STOP"}, 0, "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cards[1]);
        const RunResult r = run_recurrent(k.cards);
        EXPECT_EQ(r.status, k.status);
        if (k.line.empty()) continue;
        const int at = kt::find_record(r.dbg, k.line);
        ASSERT_GE(at, 0);
        EXPECT_EQ(r.dbg[at + 1], k.detail);
        EXPECT_EQ(kt::count_record(r.sum, CLOSING), 1);
        if (k.tslim.empty()) continue;
        const auto named = [&](const std::string& card) {
            return "LINE " + std::to_string(line_of(r.deck, card)) + " OF KOVRA.deck: " + card;
        };
        ASSERT_GT(r.dbg.size(), static_cast<std::size_t>(at + 3));
        EXPECT_EQ(r.dbg[at + 2], "     TSLIM CARD IN FORCE: " + named(k.tslim));
        EXPECT_EQ(r.dbg[at + 3], "     NEXT TIME CARD: " + named(k.time));
        const std::string terminal =
            "KOVRA_RUN: KOVRA.deck line " + std::to_string(line_of(r.deck, k.tslim)) + ": " + k.tslim;
        EXPECT_NE(r.err.find(terminal), std::string::npos) << r.err;
    }
}

}  // namespace
