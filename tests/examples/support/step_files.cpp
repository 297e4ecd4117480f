/*
 * Reads example decks from the source tree and turns the fixed-width step tables of CASE.SUM and
 * CASE.SOL into numbers. step_lines finds a table by its dashed header record, and sum_line and
 * sol_line then cut each line at fixed column offsets through field.
 */
#include "tests/examples/support/step_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace kt {

// The file is read as raw bytes; when it cannot be opened, a test failure is recorded and an empty
// string returned.
std::string example_text(const std::string& example, const std::string& name) {
    const std::string path = std::string(KOVRA_SOURCE_DIR) + "/examples/" + example + "/" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Records step_lines(const Records& recs, std::size_t width) {
    Records lines;
    auto at = std::find_if(recs.begin(), recs.end(),
                           [](const std::string& r) { return r.rfind(" ---- ------ ", 0) == 0; });
    EXPECT_NE(at, recs.end());
    if (at == recs.end()) return lines;
    // The table ends at the first record whose length is not `width`.
    for (++at; at != recs.end() && at->size() == width; ++at) lines.push_back(*at);
    return lines;
}

double field(const std::string& line, std::size_t from, std::size_t width) {
    const std::string s = line.substr(from, width);
    // A '*' is flagged because std::stod would stop at it and return only the digits before it, or
    // throw if there are none.
    EXPECT_EQ(s.find('*'), std::string::npos) << line;
    return std::stod(s);
}

SumLine sum_line(const std::string& s) {
    return {std::stoi(s.substr(1, 4)), field(s, 5, 7),    field(s, 12, 9),
            field(s, 21, 11),          field(s, 32, 11),  field(s, 43, 11),
            field(s, 54, 11),          field(s, 65, 11),  field(s, 76, 11),
            field(s, 87, 11),          field(s, 98, 11),  field(s, 109, 11),
            field(s, 120, 11)};
}

SolLine sol_line(const std::string& s) {
    // The three material-balance values are the nine-character columns at 91, 100 and 109.
    return {std::stoi(s.substr(1, 4)), field(s, 5, 7), {field(s, 91, 9), field(s, 100, 9), field(s, 109, 9)}};
}

}  // namespace kt
