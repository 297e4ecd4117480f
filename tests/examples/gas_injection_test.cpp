// The gas-injection example (SPE1, Odeh 1981) run end to end: ten years to a normal end, one
// summary and one solution-quality line per step, the producer's gas-oil ratio at the dissolved
// value before gas breakthrough and rising after it, and field material-balance errors below
// 1E-4 on every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"

namespace {

std::string example_file(const std::string& name) {
    const std::string path = std::string(KOVRA_SOURCE_DIR) + "/examples/gas-injection/" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The step lines of CASE.SUM or CASE.SOL: the records after the dashed rule of the table head
// up to the first record that is not a step line (both files begin each step line with 1X,I4).
std::vector<std::string> step_lines(const std::vector<std::string>& recs, std::size_t width) {
    std::vector<std::string> lines;
    auto at = std::find_if(recs.begin(), recs.end(),
                           [](const std::string& r) { return r.rfind(" ---- ------ ", 0) == 0; });
    EXPECT_NE(at, recs.end());
    if (at == recs.end()) return lines;
    for (++at; at != recs.end() && at->size() == width; ++at) lines.push_back(*at);
    return lines;
}

double field(const std::string& line, std::size_t from, std::size_t width) {
    const std::string s = line.substr(from, width);
    EXPECT_EQ(s.find('*'), std::string::npos) << line;
    return std::stod(s);
}

// CASE.SUM, format (1X,I4,F7.0,F9.0,3F11.0,3F11.1,2F11.0,2F11.1): 131 columns.
struct sum_step {
    int step;
    double time, oil_rate, gas_rate, gas_injection_rate;
};
sum_step sum_line(const std::string& s) {
    return {std::stoi(s.substr(1, 4)), field(s, 5, 7), field(s, 54, 11), field(s, 76, 11), field(s, 120, 11)};
}

// CASE.SOL, format (1X,I4,F7.0,F7.1,4I6,F8.1,F8.0,3F8.4,F8.1,4F9.3): 127 columns; the material-
// balance errors of oil, gas and water (E-06) stand in columns 92 to 118.
struct sol_step {
    int step;
    double time, mb[3];
};
sol_step sol_line(const std::string& s) {
    return {std::stoi(s.substr(1, 4)), field(s, 5, 7), {field(s, 91, 9), field(s, 100, 9), field(s, 109, 9)}};
}

TEST(GasInjection, TenYearsWithRisingGasOilRatioAndMaterialBalance) {
    kt::CaseDir c;
    c.write_deck(example_file("KOVRA.deck"));
    ASSERT_EQ(c.run(), 0) << c.stderr_text();

    const auto dbg = c.records("CASE.DBG");
    EXPECT_EQ(kt::count_record(dbg, " ***     SIMULATOR RUN COMPLETED NORMALLY      ***"), 1);
    const auto sum_recs = c.records("CASE.SUM");
    EXPECT_EQ(kt::count_record(sum_recs, " ***     SIMULATOR RUN COMPLETED NORMALLY      ***"), 1);

    const auto sum = step_lines(sum_recs, 131);
    const auto sol = step_lines(c.records("CASE.SOL"), 127);
    ASSERT_GT(sum.size(), 120u);  // at least one step per month-end time card
    ASSERT_EQ(sum.size(), sol.size());

    std::vector<sum_step> steps;
    for (std::size_t n = 0; n < sum.size(); ++n) {
        steps.push_back(sum_line(sum[n]));
        const sol_step q = sol_line(sol[n]);
        EXPECT_EQ(steps.back().step, static_cast<int>(n) + 1) << sum[n];
        EXPECT_EQ(q.step, static_cast<int>(n) + 1) << sol[n];
        EXPECT_EQ(q.time, steps.back().time) << sol[n];
        if (n > 0) {
            EXPECT_GE(steps.back().time, steps[n - 1].time) << sum[n];
        }
        for (double e : q.mb) EXPECT_LT(std::abs(e), 100.0) << "material balance above 1E-4: " << sol[n];
    }
    EXPECT_EQ(steps.back().time, 3650.0);  // ten years of 365 days

    // The injector keeps its 100 MMSCF/D target; the producer's gas-oil ratio (it is the only
    // producer, so the field rates are its own) stays near the dissolved 1.27 MSCF/STB for the
    // first two years, then rises after breakthrough to many times that value.
    std::vector<double> gor;
    for (const auto& s : steps) {
        EXPECT_EQ(s.gas_injection_rate, 100000.0);
        ASSERT_GT(s.oil_rate, 0.0);
        gor.push_back(s.gas_rate / s.oil_rate);
    }
    std::size_t breakthrough = gor.size();
    for (std::size_t n = 0; n < gor.size(); ++n) {
        if (steps[n].time <= 730.0) {
            EXPECT_NEAR(gor[n], 1.27, 0.06) << sum[n];
            EXPECT_EQ(steps[n].oil_rate, 20000.0) << sum[n];
        }
        if (breakthrough == gor.size() && gor[n] > 2.0 * 1.27) breakthrough = n;
    }
    ASSERT_LT(breakthrough, gor.size());
    EXPECT_GT(steps[breakthrough].time, 730.0);
    double top = gor[breakthrough];
    for (std::size_t n = breakthrough; n < gor.size(); ++n) {
        EXPECT_GT(gor[n], 0.97 * top) << "gas-oil ratio falls after breakthrough: " << sum[n];
        top = std::max(top, gor[n]);
    }
    EXPECT_GT(gor.back(), 10.0 * 1.27);
    EXPECT_LT(steps.back().oil_rate, 20000.0);  // the producer ends on its BHP limit
}

}  // namespace
