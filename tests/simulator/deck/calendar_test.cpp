// Unit tests of the 365-day calendar.
#include <gtest/gtest.h>

#include <string_view>

#include <string>

#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/calendar.hpp"

namespace {

// SETSTR fixes the start that DAYDAT counts from: 1-JAN-1990 is held as year 1990, day 1. Day
// texts are eleven characters wide, with a blank before a one-digit day.
TEST(Calendar, DayTextsFromAStart) {
    SETSTR("1-JAN-1990");
    EXPECT_EQ(DATREF.IYSTRT, 1990);
    EXPECT_EQ(DATREF.IDSTRT, 1);
    struct Case {
        double days;
        const char* text;
    };
    // Fractions of a day are dropped, so 59.9 lands on day 59. That is 31 days of January plus 28
    // of February, hence 1 March. Day 39 is 39 - 31 = 8 days into February, hence 9 February.
    for (const Case& k : {Case{0, " 1-JAN-1990"}, Case{364, "31-DEC-1990"}, Case{365, " 1-JAN-1991"},
                          Case{59.9, " 1-MAR-1990"}, Case{39, " 9-FEB-1990"}, Case{31, " 1-FEB-1990"}}) {
        std::string date;
        DAYDAT(k.days, date);
        EXPECT_EQ(date, k.text) << k.days;
    }
}

// The two-digit year 90 reads as 1990. Day 0 of January counts as one day before the start. Month
// names must be capitals.
TEST(Calendar, DayCounts) {
    SETSTR("1-JAN-1990");
    struct Case {
        const char* text;
        bool ok;
        double days;
    };
    for (const Case& k : {Case{"1-FEB-1990", true, 31}, Case{"31-DEC-1990", true, 364},
                          Case{"1-JAN-90", true, 0}, Case{"01-JAN-1990", true, 0},
                          Case{"1-JANUARY-1990", true, 0}, Case{"31-JAN-1990", true, 30},
                          Case{"0-JAN-1990", true, -1}, Case{"28-FEB-1990", true, 58},
                          Case{"1-jan-1990", false, 0}, Case{"1-JA-1990", false, 0},
                          Case{"1-JAN-199", false, 0}, Case{"100-JAN-1990", false, 0},
                          Case{"1-JAN1990", false, 0}, Case{"-JAN-1990", false, 0}}) {
        // The -7.0 sentinel shows that a refused text leaves `days` untouched.
        double days = -7.0;
        EXPECT_EQ(DATDAY(k.text, days), k.ok) << k.text;
        EXPECT_EQ(days, k.ok ? k.days : -7.0) << k.text;
    }
}

// Texts written as dates that name no day of the calendar are refused, with their reason; a
// 29 February stands in the years that have one and counts as 1 March.
TEST(Calendar, DatesOutsideTheCalendar) {
    SETSTR("1-JAN-2020");
    struct Case {
        const char* text;
        std::string_view fault;
        double days;  // when it is a date
    };
    // Each year has 365 days, so 29-FEB-2000 falls on 1 March's offset twenty years back. The last
    // case is 9999 - 2020 = 7979 whole years, plus 364 days.
    const Case cases[] = {
        {"31-FEB-2021", DAY_FAULT, 0},
        {"29-FEB-2021", DAY_FAULT, 0},
        {"29-FEB-2020", "", 59},  // a leap year: the day of 1-MAR-2020
        {" 1-MAR-2020", "", 59},
        {"29-FEB-2000", "", 365 * -20 + 59},
        {"29-FEB-1900", DAY_FAULT, 0},  // no leap year
        {"29-FEB-00", DAY_FAULT, 0},    // 1900
        {"29-FEB-20", "", 365 * -100 + 59},  // 1920
        {"99-JAN-2020", DAY_FAULT, 0},
        {"31-APR-2020", DAY_FAULT, 0},
        {"30-APR-2020", "", 119},
        {"1-JANX-2020", MONTH_FAULT, 0},
        {"1-SEPT-2020", "", 243},
        {"1-XYZ-2020", NOT_A_DATE, 0},
        {"1-JAN-20211", YEAR_DIGITS_FAULT, 0},
        {"1-JAN-2000000000", YEAR_DIGITS_FAULT, 0},
        {"1-JAN-99999999999", YEAR_DIGITS_FAULT, 0},
        {"1-JAN-1899", YEAR_FAULT, 0},
        {"1-JAN-0000", YEAR_FAULT, 0},
        {"31-DEC-9999", "", 365.0 * 7979 + 364},
        {"1-JAN-1990X", NOT_A_DATE, 0},
    };
    for (const Case& k : cases) {
        // date_fault gives an empty reason exactly when DATDAY and CVDATE both take the text.
        EXPECT_EQ(date_fault(k.text), k.fault) << k.text;
        double days = -7.0, decyr = -7.0;
        int ierr = 0;
        EXPECT_EQ(DATDAY(k.text, days), k.fault.empty()) << k.text;
        EXPECT_EQ(days, k.fault.empty() ? k.days : -7.0) << k.text;
        // CVDATE reports any fault as ierr 1.
        CVDATE(ierr, k.text, decyr);
        EXPECT_EQ(ierr, k.fault.empty() ? 0 : 1) << k.text;
    }
}

TEST(Calendar, DecimalYears) {
    struct Case {
        const char* text;
        int ierr;
        double year;
    };
    // The value is the year less 1900 plus the day of the year over 365. For 15 March: 31 + 28 +
    // 15 = 74.
    for (const Case& k : {Case{"1-JAN-1990", 0, 90 + 1 / 365.0}, Case{"1-JAN-90", 0, 90 + 1 / 365.0},
                          Case{"15-MAR-1995", 0, 95 + 74 / 365.0}, Case{"1-jan-1990", 1, -1.0},
                          Case{"100-JAN-1990", 1, -1.0}}) {
        // Both sentinels show that CVDATE always sets ierr, while a refused text leaves the year
        // alone.
        int ierr = -5;
        double y = -1.0;
        CVDATE(ierr, k.text, y);
        EXPECT_EQ(ierr, k.ierr) << k.text;
        EXPECT_EQ(y, k.year) << k.text;
    }
}

TEST(Calendar, Starts) {
    SETSTR("31-DEC-1990");  // held as day 0 of the next year
    EXPECT_EQ(DATREF.IYSTRT, 1991);
    EXPECT_EQ(DATREF.IDSTRT, 0);
    // An unreadable start falls back to year 1900, day 0.
    SETSTR("not a date");
    EXPECT_EQ(DATREF.IYSTRT, 1900);
    EXPECT_EQ(DATREF.IDSTRT, 0);

    // A START number goes through the text of its day at the zero reference.
    DATREF.IYSTRT = 0;
    DATREF.IDSTRT = 0;
    std::string date;
    DAYDAT(1990 * 365.0, date);
    EXPECT_EQ(date, " 0-JAN-1990");
    // 90.5 years is 32850 + 182.5 days. Day 182 of a year is one past January to June's 181 days,
    // hence 1 July. The result is a two-digit year padded with two blanks.
    DAYDAT(90.5 * 365.0, date);
    EXPECT_EQ(date, " 1-JUL-90  ");
    // SETSTR reads that padded two-digit text back as 1 July 1990.
    SETSTR(date);
    DAYDAT(0.0, date);
    EXPECT_EQ(date, " 1-JUL-1990");
    // Here DAADAT counts from the zero reference, not from the 1-JUL-1990 start just set.
    DAADAT(365.0 * 1990 + 1, date);
    EXPECT_EQ(date, " 1-JAN-1990");
}

}  // namespace
