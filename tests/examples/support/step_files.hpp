// Support of the example tests: the files of an example and the per-step lines of CASE.SUM and
// CASE.SOL, read by their fixed columns.
#pragma once
#include <string>
#include <vector>

namespace kt {

using Records = std::vector<std::string>;

// The text of examples/<example>/<name> in the source tree.
std::string example_text(const std::string& example, const std::string& name);

// The records after the dashed rule of a table head (" ---- ------ ...") that have the step
// line's width, up to the first that has not.
Records step_lines(const Records& recs, std::size_t width);

// The number in columns from+1 .. from+width of a step line (a field of asterisks fails the test).
double field(const std::string& line, std::size_t from, std::size_t width);

// A line of CASE.SUM, format (1X,I4,F7.0,F9.0,3F11.0,3F11.1,2F11.0,2F11.1): 131 columns.
constexpr std::size_t SUM_WIDTH = 131;
struct SumLine {
    int step;
    double time, pressure;
    double cum_oil, cum_water, cum_gas;           // produced
    double oil_rate, water_rate, gas_rate;        // produced
    double cum_water_inj, cum_gas_inj;            // injected
    double water_inj_rate, gas_inj_rate;          // injected
};
SumLine sum_line(const std::string& s);

// A line of CASE.SOL, format (1X,I4,F7.0,F7.1,4I6,F8.1,F8.0,3F8.4,F8.1,4F9.3): 127 columns; the
// material-balance errors of oil, gas and water (E-06) stand in columns 92 to 118.
constexpr std::size_t SOL_WIDTH = 127;
struct SolLine {
    int step;
    double time;
    double mb[3];  // oil, gas, water, E-06
};
SolLine sol_line(const std::string& s);

}  // namespace kt
