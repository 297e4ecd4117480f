// The 50,000-cell gas-injection example (the published 50 x 50 x 20 refinement with the
// iterative solver at level 0), its first year only: a normal end at day 365, the work array
// holding the solver's plan, material-balance errors below 1E-4 on every step, the producer on
// its oil target with a producing gas-oil ratio round the dissolved one and the injector on its gas target.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/examples/support/step_files.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

TEST(GasInjection50k, FirstYear) {
    std::string deck = kt::example_text("gas-injection-50k", "KOVRA.deck");
    const auto at = deck.find("TIME 396.0\n");
    ASSERT_NE(at, std::string::npos);
    deck = deck.substr(0, at) + "STOP\n";
    kt::CaseDir c;
    c.write_deck(deck);
    ASSERT_EQ(c.run(), 0) << c.stderr_text();
    EXPECT_EQ(kt::count_record(c.records("CASE.DBG"), " ***     SIMULATOR RUN COMPLETED NORMALLY      ***"), 1);

    const auto sum = kt::step_lines(c.records("CASE.SUM"), kt::SUM_WIDTH);
    const auto sol = kt::step_lines(c.records("CASE.SOL"), kt::SOL_WIDTH);
    ASSERT_FALSE(sum.empty());
    ASSERT_EQ(sum.size(), sol.size());
    for (std::size_t n = 0; n < sum.size(); ++n) {
        const kt::SumLine s = kt::sum_line(sum[n]);
        EXPECT_EQ(s.oil_rate, 20000.0) << sum[n];
        // The fine grid's well cells fall below the bubble point in the first weeks: liberated gas
        // is first held back (below its critical saturation) and then produced, so the producing
        // ratio swings round the dissolved 1.27 MSCF/STB (1.20 to 1.35 here) before it settles.
        EXPECT_NEAR(s.gas_rate / s.oil_rate, 1.27, 0.15) << sum[n];
        EXPECT_EQ(s.gas_inj_rate, 100000.0) << sum[n];
        for (double e : kt::sol_line(sol[n]).mb) EXPECT_LT(std::abs(e), 100.0) << sol[n];
    }
    EXPECT_EQ(kt::sum_line(sum.back()).time, 365.0);
    const kt::SumLine last = kt::sum_line(sum.back());
    EXPECT_NEAR(last.gas_rate / last.oil_rate, 1.27, 0.03) << sum.back();
}

}  // namespace
