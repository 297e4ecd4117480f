// The 365-day calendar (no leap days) and its date texts.
//
// A date text as written has 11 characters: the day right-justified in columns 1-2, "-", the
// month abbreviation (JAN ... DEC), "-", the year in columns 8-11 (a year below 100 as two
// digits in columns 8-9 and two blanks). As read: a day of 1 or 2 digits, "-", a month word
// whose first three letters are an upper-case abbreviation, "-", a year of 2 or 4 digits (ending
// at a separator, the end of the text, or after 4 characters). Day counts are relative to the
// run's start, the reference DATREF that SETSTR sets from the START card.
#pragma once
#include <string>
#include <string_view>

// A DATE card's day count is a time of this many seconds a day in every unit set.
inline constexpr double SECONDS_PER_DAY = 86400.0;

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
