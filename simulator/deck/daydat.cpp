// The calendar family: DAYDAT, DAADAT, DATDAY, SETSTR, CVDATE.
#include <cmath>

#include "runtime/format.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/calendar.hpp"
#include "simulator/deck/int_part.hpp"
#include "simulator/deck/llread.hpp"

namespace {

constexpr std::string_view MONTHS[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// Days before each month; CUM[12] closes the year.
constexpr int CUM[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

void write_date(long long IY, int ID, std::string& DATE) {
    static const rt::Format F4("(I2,'-',A3,'-',I4)");
    static const rt::Format F2("(I2,'-',A3,'-',I2,2X)");
    if (ID > 365) {
        ID -= 365;
        IY += 1;
    }
    int m = 12;
    for (int k = 1; k <= 11; ++k) {
        if (ID <= CUM[k]) {
            m = k;
            break;
        }
    }
    const int day = ID - CUM[m - 1];
    DATE = rt::format1(IY < 100 ? F2 : F4, {day, MONTHS[m - 1], IY});
}

void day_count_text(double DAYS, int IDSTRT, int IYSTRT, std::string& DATE) {
    const int IY = int_part(DAYS / 365.0);
    const int ID = int_part(IDSTRT + (DAYS - 365.0 * IY));
    write_date(static_cast<long long>(IY) + IYSTRT, ID, DATE);
}

// The fields of a date text: day, month (1..12), year as written and its number of digits.
struct DateFields {
    int day = 0, month = 0, year = 0, year_digits = 0;
};

constexpr std::string_view MONTH_NAMES[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",
                                              "MAY",     "JUNE",     "JULY",      "AUGUST",
                                              "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// The calendar's years: the reference counts from 1 January 1900, the texts hold four digits.
constexpr int FIRST_YEAR = 1900;
constexpr int LAST_YEAR = 9999;

// A year of the Gregorian calendar with 29 February (a date a user copies from a real
// calendar; the 365-day calendar counts it as 1 March).
bool leap_year(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Reads a date text into f: the empty view for a date of the calendar, NOT_A_DATE for a text
// not written as a date, or the reason why a text written as one names no day of the calendar.
std::string_view read_date(std::string_view DATE, DateFields& f) {
    // Day: the text before the first "-", 1 or 2 characters, blanks ignored.
    const std::size_t p = DATE.find('-');
    if (p == std::string_view::npos || p < 1 || p > 2) return NOT_A_DATE;
    std::string day;
    for (char c : DATE.substr(0, p))
        if (c != ' ') day += c;
    f.day = 0;
    if (!day.empty() && !read_integer_field(day, f.day)) return NOT_A_DATE;

    // Month: up to the next "-", at least 3 characters, the first three an abbreviation; the
    // rest of the word continues the month's name (JANUARY is January, JANX no month).
    const std::size_t q = DATE.find('-', p + 1);
    if (q == std::string_view::npos || q - (p + 1) < 3) return NOT_A_DATE;
    f.month = 0;
    for (int m = 0; m < 12; ++m) {
        if (DATE.substr(p + 1, 3) == MONTHS[m]) f.month = m + 1;
    }
    if (f.month == 0) return NOT_A_DATE;
    const std::string_view word = DATE.substr(p + 1, q - (p + 1));
    if (!MONTH_NAMES[f.month - 1].starts_with(word)) return MONTH_FAULT;

    // Year: after the second "-", up to a separator or the end: 2 or 4 digits.
    std::size_t e = q + 1;
    while (e < DATE.size() && !is_separator(DATE[e])) ++e;
    const std::string_view year = DATE.substr(q + 1, e - (q + 1));
    if (year.size() > 4 && year.find_first_not_of("0123456789") == std::string_view::npos)
        return YEAR_DIGITS_FAULT;
    if (year.size() != 2 && year.size() != 4) return NOT_A_DATE;
    if (!read_integer_field(year, f.year)) return NOT_A_DATE;
    f.year_digits = static_cast<int>(year.size());

    const long long y = f.year_digits == 2 ? f.year + 1900LL : f.year;
    if (y < FIRST_YEAR || y > LAST_YEAR) return YEAR_FAULT;
    // Day 0 of a month is the day before its first (the text of a whole decimal year).
    const int length = CUM[f.month] - CUM[f.month - 1] + (f.month == 2 && leap_year(y) ? 1 : 0);
    if (f.day < 0 || f.day > length) return DAY_FAULT;
    return {};
}

}  // namespace

std::string_view date_fault(std::string_view DATE) {
    DateFields f;
    return read_date(DATE, f);
}

void DAYDAT(double DAYS, std::string& DATE) {
    day_count_text(DAYS, DATREF.IDSTRT, DATREF.IYSTRT, DATE);
}

void DAADAT(double DAYS, std::string& DATE) { day_count_text(DAYS, 0, 0, DATE); }

bool DATDAY(std::string_view DATE, double& DAYS) {
    DateFields f;
    if (!read_date(DATE, f).empty()) return false;
    const long long year = f.year_digits == 2 ? f.year + 1900LL : f.year;
    DAYS = static_cast<double>(365LL * (year - DATREF.IYSTRT) + CUM[f.month - 1] + f.day -
                               DATREF.IDSTRT);
    return true;
}

void SETSTR(std::string_view DATE) {
    DATREF.IYSTRT = 1900;
    DATREF.IDSTRT = 0;
    double D = 0.0;
    if (!DATDAY(DATE, D)) return;
    const int IY = int_part(D / 365.0);
    DATREF.IDSTRT = int_part(D - 365.0 * IY);
    DATREF.IYSTRT = IY + 1900;
}

void CVDATE(int& IERR, std::string_view DATE, double& DECYR) {
    DateFields f;
    if (!read_date(DATE, f).empty()) {
        IERR = 1;
        return;
    }
    const int year = f.year_digits == 2 ? f.year : f.year % 100;
    DECYR = year + (CUM[f.month - 1] + f.day) / 365.0;
    IERR = 0;
}
