// Damping limits (MAXDP, MAXDS of NRCONVPARM) end to end on the deck guide's small oil-water
// decks: a damped Newton iteration never ends a step, so limits far below the tolerances stop
// the run at the cut limit, and moderate ones still give a sound material balance.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"
#include "tests/simulator/support/deck_run.hpp"

namespace {

// The deck guide's ENGLISH and METRIC decks (5 x 1 x 2, an injector and a producer from time 0,
// time cards at 30 and 60 days).
const std::string ENGLISH = kt::small_unit_deck("ENGLISH", {"30.0", "60.0"});
const std::string METRIC = kt::small_unit_deck("METRIC", {"30.0", "60.0"});

// The step lines of CASE.SOL: an I5 step number, then the time in days (F7.0), ..., and the
// material-balance errors of oil, gas and water and the residual in four F9.3 fields at the end.
struct step_line {
    std::string time, oil, gas, water;
};
std::vector<step_line> step_lines(const std::vector<std::string>& sol) {
    std::vector<step_line> out;
    for (const std::string& r : sol) {
        if (r.size() < 100 || r.find_first_not_of(' ') >= 5) continue;
        if (r.substr(0, 5).find_first_not_of(" 0123456789") != std::string::npos) continue;
        const std::size_t n = r.size();
        out.push_back({r.substr(5, 7), r.substr(n - 36, 9), r.substr(n - 27, 9), r.substr(n - 18, 9)});
    }
    return out;
}

TEST(Damping, DampedIterationsNeverEndAStep) {
    // NRCONVPARM MAXIT MAXCUT MAXDS MAXDP from the block after day 30 (PTOL 1.5 psi, 10.34 kPa;
    // STOL 0.02): limits so small that nothing can converge end at the cut limit on the last
    // accepted step, day 30; smaller limits than the tolerances that still let the iterations
    // arrive run to the end.
    struct {
        const std::string& deck;
        const char* card;
        int status;
        const char* last_time;
    } cases[] = {
        {ENGLISH, "NRCONVPARM 15 3 0.1 1E-300", 2, "    30."},
        {ENGLISH, "NRCONVPARM 15 3 1E-300 100.0", 2, "    30."},
        {ENGLISH, "NRCONVPARM 1 3 0.1 0.1", 2, "    30."},
        {ENGLISH, "NRCONVPARM 15 3 0.1 0.1", 0, "    60."},
        {METRIC, "NRCONVPARM 15 3 0.1 1E-3", 2, "    30."},
        {METRIC, "NRCONVPARM 15 3 0.1 1.0", 0, "    60."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(&c.deck == &ENGLISH ? "ENGLISH " : "METRIC ") + c.card);
        kt::CaseDir dir;
        dir.write_deck(kt::replace_card(c.deck, "TIME 30.0", std::string("TIME 30.0\n") + c.card));
        EXPECT_EQ(dir.run(), c.status) << dir.stderr_text();
        if (c.status == 2) {
            EXPECT_NE(dir.stderr_text().find("LIMIT FOR TIME STEP SIZE CUTS IS EXCEEDED"), std::string::npos)
                << dir.stderr_text();
        }
        const std::vector<step_line> steps = step_lines(dir.records("CASE.SOL"));
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back().time, c.last_time);
        // Each step's material-balance errors (in millionths) stay far below one.
        for (const step_line& s : steps)
            for (const std::string& e : {s.oil, s.gas, s.water}) {
                EXPECT_EQ(e.find('*'), std::string::npos) << s.time;
                if (e.find('*') == std::string::npos) {
                    EXPECT_LT(std::fabs(std::stod(e)), 1.0) << s.time << " " << e;
                }
            }
    }
}

}  // namespace
