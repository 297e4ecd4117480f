// The 365-day calendar (no leap days) and its date texts.
//
// A date text as written has 11 characters: the day right-justified in columns 1-2, "-", the
// month abbreviation (JAN ... DEC), "-", the year in columns 8-11 (a year below 100 as two
// digits in columns 8-9 and two blanks). As read: a day of 1 or 2 digits, "-", a month word
// whose first three letters are an upper-case abbreviation and whose rest continues the month's
// name (JAN, JANUARY), "-", a year of 2 or 4 digits (ending at a separator or the end of the
// text). A text is a date of the calendar when its year lies in 1900 ... 9999 (a two-digit year
// is 19yy) and its day in its month (0 to the month's length; 29-FEB in the years that have it,
// counted as 1-MAR). Day counts are relative to the run's start, the reference DATREF that
// SETSTR sets from the START card.
#pragma once
#include <string>
#include <string_view>

// A DATE card's day count is a time of this many seconds a day in every unit set.
inline constexpr double SECONDS_PER_DAY = 86400.0;

// The reasons why a text is not a date of the calendar (date_fault).
inline constexpr std::string_view NOT_A_DATE = "NOT A DATE";
inline constexpr std::string_view DAY_FAULT = "DAY BEYOND ITS MONTH";
inline constexpr std::string_view MONTH_FAULT = "MONTH NOT ONE OF THE TWELVE";
inline constexpr std::string_view YEAR_FAULT = "YEAR OUTSIDE THE CALENDAR, 1900 TO 9999";
inline constexpr std::string_view YEAR_DIGITS_FAULT = "YEAR OF MORE THAN FOUR DIGITS";

// Empty for a date of the calendar; NOT_A_DATE for a text not written as a date; else the
// reason why a text written as a date names no day of the calendar.
std::string_view date_fault(std::string_view DATE);
// DATE := the 11-character text of the day DAYS days after the start (0 or more).
void DAYDAT(double DAYS, std::string& DATE);
// DATE := the text of the absolute day count DAYS (day 1 = 1 January of year 0).
void DAADAT(double DAYS, std::string& DATE);
// Reads a date text: true and DAYS = days since the start (negative before it), or false when
// the text is not a date (DAYS unchanged). A two-digit year means 19yy.
bool DATDAY(std::string_view DATE, double& DAYS);
// Sets DATREF from a date text; a text that is not a date leaves 1900 and day 0.
void SETSTR(std::string_view DATE);
// Reads a date text as a decimal year: IERR 0 and DECYR = yy + (day of the year) / 365.0 with
// yy the year MOD 100 (a two-digit year unchanged), or IERR 1 (DECYR unchanged).
void CVDATE(int& IERR, std::string_view DATE, double& DECYR);
// DATE := the date of an elapsed time TIME, held in seconds in every unit set: the day count
// is taken from seconds, never from the unit set's own time unit (seconds in SI, minutes in LAB).
inline void elapsed_date(double TIME, std::string& DATE) { DAYDAT(TIME / SECONDS_PER_DAY, DATE); }
