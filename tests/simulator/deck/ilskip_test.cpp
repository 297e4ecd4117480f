// The restart skip ILSKIP on small decks: the times of the TIME and DATE cards it stops at, the
// boxes of faulty cards, and the echo (off while skipping, back to the recurrent setting after).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "runtime/units.hpp"
#include "simulator/deck/calendar.hpp"
#include "simulator/deck/ilrcr.hpp"
#include "simulator/deck/ilskip.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/state/grid_map.hpp"

namespace fs = std::filesystem;

namespace {

const std::string HEAD = " ====== ERROR: IN INPUT DECK READER: ILSKIP=========";
const std::string CLOSING = " " + std::string(52, '=');

class Ilskip : public ::testing::Test {
protected:
    fs::path home, dir;

    void SetUp() override {
        home = fs::current_path();
        dir = fs::temp_directory_path() / ("kovra_ilskip_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
    }
    void TearDown() override {
        rt::close(5);
        rt::close(99);
        fs::current_path(home);
        fs::remove_all(dir);
    }

    // Writes the deck and opens the card reader on it with the echo on, start 1-JAN-1990.
    void deck(const std::vector<std::string>& lines) {
        rt::close(5);
        rt::close(99);
        {
            std::ofstream f("KOVRA.deck", std::ios::binary);
            for (const std::string& l : lines) f << l << "\r\n";
        }
        rt::open(99, "CASE.DBG", rt::Form::Text);
        ECHOFL.NOECHI = true;  // no "1" at the top: CASE.DBG holds only what ILSKIP writes
        ECHOFL.NOECHR = false;
        int icomp = 0;
        ILINIT(5, 99, 80, icomp);
        SETSTR("1-JAN-1990");
        ILRCR_STATE = {};
    }
    std::vector<std::string> dbg() const {
        rt::flush(99);
        std::ifstream in("CASE.DBG", std::ios::binary);
        std::vector<std::string> r;
        for (std::string l; std::getline(in, l);) r.push_back(l.substr(0, l.size() - 1));
        return r;
    }
};

TEST_F(Ilskip, TimesOfTheCardsItStopsAt) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::pair<int, double>> calls;  // status and DAYS of each call
    };
    const Case cases[] = {
        {"two blocks", {"TIME 30", "WELLDEF W1", "TIME 60", "WELLDEF W2"}, {{0, 30.0}, {0, 60.0}, {6, -1.0}}},
        {"TIMESTEP is no time card, TIME and a tab is", {"TIMESTEP 10", "TIME\t30"}, {{0, 30.0}}},
        {"a date in lower case", {"DATE 1-feb-1991"}, {{0, 396.0}}},
        {"a decimal year: the day before 1-JAN-1991", {"DATE 1991.0"}, {{0, 364.0}}},
        {"DATE followed by any character", {"DATEX 1-JAN-1990"}, {{2, -1.0}}},
        {"a comment line", {"* TIME 10", "TIME 20"}, {{0, 20.0}}},
        {"lower case keyword", {"time 10", "TIME 20"}, {{0, 20.0}}},
        {"no card", {"WELLDEF W1"}, {{6, -1.0}}},
        {"empty deck", {}, {{6, -1.0}}},
    };
    for (const Case& k : cases) {
        deck(k.lines);
        for (const auto& [status, days] : k.calls) {
            double d = 99.0;
            EXPECT_EQ(ILSKIP(d), status) << k.name;
            EXPECT_EQ(d, days) << k.name;
        }
    }
}

// A DATE card counts days of 86,400 seconds in every unit set; a TIME card is the deck's unit.
TEST_F(Ilskip, DateCardsInTheTimeUnitOfTheUnitSet) {
    const double saved = UNITCV.CFTIME;
    struct Unit {
        double cftime, date, later;  // the unit, the DATE card's time and a later TIME card
    };
    const Unit units[] = {{86400.0, 10.0, 30.0}, {1.0, 864000.0, 900000.0}, {60.0, 14400.0, 20000.0}};
    for (const auto& [cftime, time, later] : units) {
        UNITCV.CFTIME = cftime;
        deck({"DATE 11-JAN-1990", "TIME " + std::to_string(later)});
        double d = 0.0;
        EXPECT_EQ(ILSKIP(d), 0);
        EXPECT_EQ(d, time) << cftime;
        EXPECT_EQ(ILSKIP(d), 0);
        EXPECT_EQ(d, later) << cftime;
    }
    UNITCV.CFTIME = saved;
}

// A faulty card is a deck error (2): the caller starts the error pass after it.
TEST_F(Ilskip, FaultyCardsGetTheirBoxMinusOneAndStatus2) {
    struct Case {
        const char* line;
        std::vector<std::string> box;
    };
    const Case cases[] = {
        {"TIME ABC", {HEAD, " TIME CARD: NUMBER OF DAYS NOT READABLE.", "    FOUND:ABC", CLOSING}},
        {"TIME", {HEAD, " TIME CARD: NUMBER OF DAYS MISSING", CLOSING}},
        {"DATE", {HEAD, " DATE CARD: DATE MISSING", CLOSING}},
        {"DATE 31-XYZ-1990", {HEAD, " DATE CARD: DATE NOT READABLE.", "     FOUND:31-XYZ-1990", CLOSING}},
        // The card a restart resumes on is checked as in an initial run: the calendar, the
        // order of the time cards (the start before the first).
        {"TIME 1E300",
         {HEAD, " TIME CARD: NUMBER OF DAYS BEYOND THE CALENDAR'S LAST DAY, 31-DEC-9999.",
          "    FOUND:1E300", CLOSING}},
        {"DATE 1-JAN-99999", {HEAD, " DATE CARD: YEAR OF MORE THAN FOUR DIGITS.", "     FOUND:1-JAN-99999", CLOSING}},
        {"DATE 30-FEB-1990", {HEAD, " DATE CARD: DAY BEYOND ITS MONTH.", "     FOUND:30-FEB-1990", CLOSING}},
        {"TIME -1",
         {HEAD, " TIME CARD: TIME EARLIER THAN THE PREVIOUS TIME.",
          "    FOUND:-1; PREVIOUS: START 1-JAN-1990", CLOSING}},
        {"DATE 31-DEC-1989",
         {HEAD, " DATE CARD: DATE EARLIER THAN THE PREVIOUS TIME.",
          "    FOUND:31-DEC-1989; PREVIOUS: START 1-JAN-1990", CLOSING}},
        // A time card has no default; a card after the previous time by less than a step needs.
        {"TIME #", {HEAD, " TIME CARD: NUMBER OF DAYS NOT READABLE.", "    FOUND:#", CLOSING}},
        {"TIME 1E-320",
         {HEAD, " TIME CARD: TIME LESS THAN A MILLISECOND AFTER THE PREVIOUS TIME.",
          "    FOUND:1E-320; PREVIOUS: START 1-JAN-1990", CLOSING}},
    };
    for (const Case& k : cases) {
        deck({k.line, "TIME 45"});
        double d = 0.0;
        EXPECT_EQ(ILSKIP(d), 2) << k.line;
        EXPECT_EQ(d, -1.0) << k.line;
        EXPECT_EQ(dbg(), k.box) << k.line;
        EXPECT_EQ(ILSKIP(d), 0) << k.line;  // the next card is read as usual
        EXPECT_EQ(d, 45.0) << k.line;
    }
}

// Each card is compared with the one before it: an earlier one is refused, an equal one is not.
TEST_F(Ilskip, CardsEarlierThanThePreviousOneAreRefused) {
    deck({"TIME 30", "DATE 21-JAN-1990", "TIME 30", "TIME 45"});
    double d = 0.0;
    EXPECT_EQ(ILSKIP(d), 0);
    EXPECT_EQ(d, 30.0);
    EXPECT_EQ(ILSKIP(d), 2);
    EXPECT_EQ(d, -1.0);
    EXPECT_EQ(dbg(), (std::vector<std::string>{HEAD, " DATE CARD: DATE EARLIER THAN THE PREVIOUS TIME.",
                                               "    FOUND:21-JAN-1990; PREVIOUS: TIME 30", CLOSING}));
    EXPECT_EQ(ILSKIP(d), 0);
    EXPECT_EQ(d, 30.0);
    EXPECT_EQ(ILSKIP(d), 0);
    EXPECT_EQ(d, 45.0);
}

TEST_F(Ilskip, SkippedLinesAreNotEchoedTheNextLineIs) {
    deck({"WELLDEF W1", "TIME 30", "WELLDEF W2", "TIME 60"});
    double d = 0.0;
    ASSERT_EQ(ILSKIP(d), 0);
    EXPECT_FALSE(ECHOFL.NOECHI);
    ASSERT_EQ(IGETLN(), 0);
    EXPECT_EQ(dbg(), std::vector<std::string>{" " + std::string("WELLDEF W2").append(70, ' ')});

    // NOECHO RECURRENT keeps the echo off after the card.
    deck({"TIME 30", "WELLDEF W2"});
    ECHOFL.NOECHR = true;
    ASSERT_EQ(ILSKIP(d), 0);
    ASSERT_EQ(IGETLN(), 0);
    EXPECT_TRUE(dbg().empty());
}

}  // namespace
