// Time cards and dates end to end: KOVRA_RUN on the clean three-phase deck with its time cards or
// its START card replaced. A time card earlier than the one before it (the start before the
// first) or too close after it for a step, `TIME #`, a date beyond its month or outside the
// calendar: an ERROR box naming the card in
// CASE.DBG, the error pass, status 1, no export, and the terminal naming the card's line.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"

namespace {

using kt::CaseDir;
using Lines = std::vector<std::string>;

const std::string RECURRENT_HEAD = " ====== ERROR READING RECURRENT DATA ===============";
const std::string HEADER_HEAD = " ====== ERROR: IN INPUT DECK READER: ILSIZE =========";

struct Case {
    const char* keyword;  // the card replaced
    std::string lines;    // what stands in its place
    Lines box;            // the ERROR box: its head and message lines
    const char* named;    // the deck line the terminal names
};

// Runs the case: it stops as a deck error with its box.
void expect_refused(const Case& k) {
    SCOPED_TRACE(k.lines);
    CaseDir c;
    c.write_deck(kt::replace_card(kt::shared_deck("clean_3phase.deck"), k.keyword, k.lines));
    EXPECT_EQ(c.run(), 1) << c.stderr_text();
    EXPECT_FALSE(c.exists("PreSatDataL.dat"));
    const Lines dbg = c.records("CASE.DBG");
    const int at = kt::find_record(dbg, k.box[0]);
    ASSERT_GE(at, 0);
    for (std::size_t i = 1; i < k.box.size(); ++i)
        EXPECT_EQ(dbg[static_cast<std::size_t>(at) + i], k.box[i]);
    EXPECT_GE(kt::find_record(dbg, " ***   AN ERROR OCCURRED WHILE PROCESSING THE  ***"), 0);
    EXPECT_NE(c.stderr_text().find(k.named), std::string::npos) << c.stderr_text();
}

TEST(TimeCards, CardsEarlierThanThePreviousTimeAreRefused) {
    const Case cases[] = {
        {"TIME 10.0", "TIME 30.0\nTIME 10.0",
         {RECURRENT_HEAD, " TIME CARD: TIME EARLIER THAN THE PREVIOUS TIME.",
          "    FOUND:10.0; PREVIOUS: TIME 30.0"},
         "line 58: TIME 10.0"},
        {"TIME 10.0", "TIME -5.0",
         {RECURRENT_HEAD, " TIME CARD: TIME EARLIER THAN THE PREVIOUS TIME.",
          "    FOUND:-5.0; PREVIOUS: START 1-JAN-1990"},
         "line 57: TIME -5.0"},
        {"TIME 10.0", "DATE 1-DEC-1989",
         {RECURRENT_HEAD, " DATE CARD: DATE EARLIER THAN THE PREVIOUS TIME.",
          "    FOUND:1-DEC-1989; PREVIOUS: START 1-JAN-1990"},
         "line 57: DATE 1-DEC-1989"},
        // In the middle of the deck, after a DATE card.
        {"TIME 10.0", "TIME 5.0\nDATE 21-JAN-1990\nTIME 10.0\nTIME 30.0",
         {RECURRENT_HEAD, " TIME CARD: TIME EARLIER THAN THE PREVIOUS TIME.",
          "    FOUND:10.0; PREVIOUS: DATE 21-JAN-1990"},
         "line 59: TIME 10.0"},
    };
    for (const Case& k : cases) expect_refused(k);
}

// A time card has no default, and a card later than the previous time by less than a millisecond
// leaves no room for a step (1E-320 days broke the solver, with no deck line named).
TEST(TimeCards, CardsWithoutATimeOrTooCloseForAStepAreRefused) {
    const Case cases[] = {
        {"TIME 10.0", "TIME #",
         {RECURRENT_HEAD, " TIME CARD: NUMBER OF DAYS NOT READABLE.", "    FOUND:#"},
         "line 57: TIME #"},
        {"TIME 10.0", "TIME 1E-320",
         {RECURRENT_HEAD, " TIME CARD: TIME LESS THAN A MILLISECOND AFTER THE PREVIOUS TIME.",
          "    FOUND:1E-320; PREVIOUS: START 1-JAN-1990"},
         "line 57: TIME 1E-320"},
        {"TIME 10.0", "TIME 5.0\nTIME 5.00000000001\nTIME 10.0",
         {RECURRENT_HEAD, " TIME CARD: TIME LESS THAN A MILLISECOND AFTER THE PREVIOUS TIME.",
          "    FOUND:5.00000000001; PREVIOUS: TIME 5.0"},
         "line 58: TIME 5.00000000001"},
        {"TIME 10.0", "TIME 30.99999999999\nDATE 1-FEB-1990",
         {RECURRENT_HEAD, " DATE CARD: DATE LESS THAN A MILLISECOND AFTER THE PREVIOUS TIME.",
          "    FOUND:1-FEB-1990; PREVIOUS: TIME 30.99999999999"},
         "line 58: DATE 1-FEB-1990"},
    };
    for (const Case& k : cases) expect_refused(k);
}

// A card equal to the previous one stays allowed (a DATE card at a TIME card's day, and again),
// and so does one a few milliseconds after it.
TEST(TimeCards, ACardEqualToThePreviousOneIsAllowed) {
    CaseDir c;
    c.write_deck(kt::replace_card(kt::shared_deck("clean_3phase.deck"), "TIME 10.0",
                                  "TIME 0.0\nTIME 10.0\nDATE 11-JAN-1990\nTIME 10.0\nTIME 20.0\n"
                                  "TIME 20.00000002"));
    ASSERT_EQ(c.run(), 0) << c.stderr_text();
    EXPECT_NE(c.stderr_text().find("completed 20.00 DAYS in"), std::string::npos) << c.stderr_text();
}

TEST(TimeCards, DatesThatNameNoDayOfTheCalendarAreRefused) {
    const auto date = [](const char* text, const char* line1) {
        return Case{"TIME 10.0", std::string("DATE ") + text,
                    {RECURRENT_HEAD, std::string(" DATE CARD: ") + line1, std::string("     FOUND:") + text},
                    "line 57: DATE"};
    };
    const auto start = [](const char* text, const std::string& message) {
        return Case{"START", std::string("START ") + text, {HEADER_HEAD, " \"START\" PARAMETER DATE " + message},
                    "line 3: START"};
    };
    const Case cases[] = {
        date("31-FEB-1990", "DAY BEYOND ITS MONTH."),
        date("29-FEB-1990", "DAY BEYOND ITS MONTH."),
        date("99-JAN-1990", "DAY BEYOND ITS MONTH."),
        date("1-JANX-1990", "MONTH NOT ONE OF THE TWELVE."),
        date("1-JAN-19901", "YEAR OF MORE THAN FOUR DIGITS."),
        date("01-JAN-19901", "YEAR OF MORE THAN FOUR DIGITS."),
        date("1-JAN-2000000000", "YEAR OF MORE THAN FOUR DIGITS."),
        start("31-FEB-1990", "31-FEB-1990: DAY BEYOND ITS MONTH"),
        start("1-JAN-20211", "1-JAN-20211: YEAR OF MORE THAN FOUR DIGITS"),
        start("1-JAN-1700", "1-JAN-1700: YEAR OUTSIDE THE CALENDAR, 1900 TO 9999"),
        start("20211", "20211 OUTSIDE THE CALENDAR, 1-JAN-1900 TO 31-DEC-9999"),
        start("150", "150 OUTSIDE THE CALENDAR, 1-JAN-1900 TO 31-DEC-9999"),
    };
    for (const Case& k : cases) expect_refused(k);
}

// A DATE card takes a decimal year (a whole day of the year: 1990.5 is day 182, 1-JUL-1990) and
// day 0 of a month (the last day of the month before), which a whole decimal year turns into.
TEST(TimeCards, DecimalYearsAndDayZeroAreDates) {
    const std::pair<const char*, const char*> cases[] = {
        {"DATE 1990.5", "completed 181.00 DAYS"},
        {"DATE 0-MAR-1990", "completed 58.00 DAYS"},
        {"DATE 1991.0", "completed 364.00 DAYS"},
    };
    for (const auto& [card, completed] : cases) {
        CaseDir c;
        c.write_deck(kt::replace_card(kt::shared_deck("clean_3phase.deck"), "TIME 10.0", card));
        ASSERT_EQ(c.run(), 0) << card << c.stderr_text();
        EXPECT_NE(c.stderr_text().find(completed), std::string::npos) << card << c.stderr_text();
    }
}

// 29 February of a leap year is a date (the 365-day calendar counts it as 1 March).
TEST(TimeCards, TheTwentyNinthOfFebruaryOfALeapYearIsADate) {
    CaseDir c;
    std::string deck = kt::replace_card(kt::shared_deck("clean_3phase.deck"), "START", "START 29-FEB-1992");
    c.write_deck(kt::replace_card(deck, "TIME 10.0", "DATE 29-FEB-1996"));
    ASSERT_EQ(c.run(), 0) << c.stderr_text();
    EXPECT_NE(c.stderr_text().find("completed 1460.00 DAYS"), std::string::npos) << c.stderr_text();
}

}  // namespace
