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

#include "tests/examples/support/step_files.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

TEST(GasInjection, TenYearsWithRisingGasOilRatioAndMaterialBalance) {
    kt::CaseDir c;
    c.write_deck(kt::example_text("gas-injection", "KOVRA.deck"));
    ASSERT_EQ(c.run(), 0) << c.stderr_text();

    const auto dbg = c.records("CASE.DBG");
    EXPECT_EQ(kt::count_record(dbg, " ***     SIMULATOR RUN COMPLETED NORMALLY      ***"), 1);
    const auto sum_recs = c.records("CASE.SUM");
    EXPECT_EQ(kt::count_record(sum_recs, " ***     SIMULATOR RUN COMPLETED NORMALLY      ***"), 1);

    const auto sum = kt::step_lines(sum_recs, kt::SUM_WIDTH);
    const auto sol = kt::step_lines(c.records("CASE.SOL"), kt::SOL_WIDTH);
    ASSERT_GT(sum.size(), 120u);  // at least one step per month-end time card
    ASSERT_EQ(sum.size(), sol.size());

    std::vector<kt::SumLine> steps;
    for (std::size_t n = 0; n < sum.size(); ++n) {
        steps.push_back(kt::sum_line(sum[n]));
        const kt::SolLine q = kt::sol_line(sol[n]);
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
        EXPECT_EQ(s.gas_inj_rate, 100000.0);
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
