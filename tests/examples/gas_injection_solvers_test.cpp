// The gas-injection example with the sparse direct solver and with the iterative solver at
// levels 0 and 1: at every month-end time card the field pressure agrees within the Newton
// pressure tolerance (1.5 psi) and the field rates and cumulatives within the residual
// tolerance (1E-3 relative).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/examples/support/step_files.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

// The step lines of CASE.SUM by time, of a run of the example with the EQNSOLVER card `card`.
std::map<double, kt::SumLine> run_with(const std::string& card) {
    kt::CaseDir c;
    c.write_deck(kt::replace_card(kt::example_text("gas-injection", "KOVRA.deck"), "EQNSOLVER ", card));
    EXPECT_EQ(c.run(), 0) << card << "\n" << c.stderr_text();
    std::map<double, kt::SumLine> by_time;
    for (const std::string& r : kt::step_lines(c.records("CASE.SUM"), kt::SUM_WIDTH)) {
        const kt::SumLine s = kt::sum_line(r);
        by_time[s.time] = s;
    }
    for (const std::string& r : kt::step_lines(c.records("CASE.SOL"), kt::SOL_WIDTH))
        for (double e : kt::sol_line(r).mb) EXPECT_LT(std::abs(e), 100.0) << card << ": " << r;
    return by_time;
}

std::vector<double> report_times() {
    std::vector<double> t;
    std::istringstream in(kt::example_text("gas-injection", "KOVRA.deck"));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("TIME ", 0) == 0 && std::stod(line.substr(5)) > 0.0) t.push_back(std::stod(line.substr(5)));
    return t;
}

void expect_close(double direct, double iterative, double tolerance, const std::string& what) {
    EXPECT_LE(std::abs(direct - iterative), tolerance * std::max(std::abs(direct), 1.0))
        << what << ": direct " << direct << ", iterative " << iterative;
}

TEST(GasInjectionSolvers, DirectAndIterativeAgreeAtEveryReportTime) {
    const auto direct = run_with("EQNSOLVER DIRECT");
    const std::vector<double> times = report_times();
    ASSERT_EQ(times.size(), 120u);
    for (const char* card : {"EQNSOLVER CGL 50 1.0E-4 10 10", "EQNSOLVER CGL 50 1.0E-4 10 11"}) {
        const auto iterative = run_with(card);
        for (double t : times) {
            ASSERT_TRUE(direct.count(t) && iterative.count(t)) << card << " no step ends at day " << t;
            const kt::SumLine& a = direct.at(t);
            const kt::SumLine& b = iterative.at(t);
            const std::string at = std::string(card) + " day " + std::to_string(t);
            EXPECT_LE(std::abs(a.pressure - b.pressure), 1.5) << at;
            expect_close(a.oil_rate, b.oil_rate, 1e-3, at + " oil rate");
            expect_close(a.gas_rate, b.gas_rate, 1e-3, at + " gas rate");
            expect_close(a.gas_inj_rate, b.gas_inj_rate, 1e-3, at + " gas injection rate");
            expect_close(a.cum_oil, b.cum_oil, 1e-3, at + " cumulative oil");
            expect_close(a.cum_gas, b.cum_gas, 1e-3, at + " cumulative gas");
        }
    }
}

}  // namespace
