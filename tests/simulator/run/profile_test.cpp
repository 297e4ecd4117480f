// The run profile: KOVRA_PROFILE=<file> writes the totals of the Newton iterations' parts to
// that file at the end of the run; without the setting (or with an empty one) no such file, and
// the regular outputs are byte for byte those of a run without the setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"

namespace {

using kt::CaseDir;

// Runs the driver's 9 x 9 x 1 deck with wells in `c` (with the EQNSOLVER card `solver` when
// given), KOVRA_PROFILE set to `setting` (unset when null).
int run_with(const CaseDir& c, const char* setting, const std::string& solver = "") {
    std::string deck = kt::shared_deck("driver_9x9.deck");
    if (!solver.empty()) deck = kt::replace_card(deck, "EQNSOLVER ", solver);
    c.write_deck(deck);
    if (setting) {
        setenv("KOVRA_PROFILE", setting, 1);
    } else {
        unsetenv("KOVRA_PROFILE");
    }
    const int rc = c.run();
    unsetenv("KOVRA_PROFILE");
    return rc;
}

std::vector<std::string> file_names(const CaseDir& c) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(c.path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file's text; in CASE.SOL the two CPU-second columns of the step lines are blanked, and on
// standard error the wall time of the end-of-run line is cut, as they follow the clock.
std::string comparable(const CaseDir& c, const std::string& name) {
    if (name == "run.stderr") {
        std::string text = c.read(name);
        return text.substr(0, text.find("; wall time"));
    }
    if (name != "CASE.SOL") return c.read(name);
    std::string out;
    for (std::string r : c.records(name)) {
        if (r.size() > 59 && r[4] >= '0' && r[4] <= '9') r.replace(43, 16, 16, ' ');
        out += r + "\n";
    }
    return out;
}

// The "NAME value" lines of a profile file.
std::map<std::string, double> profile_lines(const CaseDir& c, const std::string& name) {
    std::map<std::string, double> v;
    for (const std::string& r : c.records(name)) {
        std::istringstream in(r);
        std::string key;
        double value = 0.0;
        EXPECT_TRUE(in >> key >> value) << r;
        v[key] = value;
    }
    return v;
}

TEST(Profile, WrittenOnlyWithTheSettingAndOutputsUnchanged) {
    CaseDir plain, empty, profiled;
    ASSERT_EQ(run_with(plain, nullptr), 0) << plain.stderr_text();
    ASSERT_EQ(run_with(empty, ""), 0) << empty.stderr_text();
    ASSERT_EQ(run_with(profiled, "run.profile"), 0) << profiled.stderr_text();

    // Same files, plus the profile file with the setting.
    const std::vector<std::string> names = file_names(plain);
    EXPECT_EQ(file_names(empty), names);
    std::vector<std::string> with_profile = names;
    with_profile.push_back("run.profile");
    std::sort(with_profile.begin(), with_profile.end());
    EXPECT_EQ(file_names(profiled), with_profile);
    for (const std::string& n : names) {
        EXPECT_EQ(comparable(profiled, n), comparable(plain, n)) << n;
        EXPECT_EQ(comparable(empty, n), comparable(plain, n)) << n;
    }

    // The profile: counts of the run, times that add up within the wall time.
    const std::map<std::string, double> p = profile_lines(profiled, "run.profile");
    const int steps = static_cast<int>(profiled.records("run.stdout").size());
    ASSERT_GT(steps, 0);
    EXPECT_EQ(p.at("CELLS"), 81);
    EXPECT_EQ(p.at("UNKNOWNS"), 2 * 81 + 5);  // water and oil, five wells
    EXPECT_EQ(p.at("TIME_STEPS"), steps);
    EXPECT_GE(p.at("NEWTON_ITERATIONS"), steps);
    EXPECT_EQ(p.at("LINEAR_ITERATIONS"), 0);  // the direct solver
    double parts = 0.0;
    for (const char* k : {"WALL_PROPERTIES", "WALL_ASSEMBLY", "WALL_SOLVER", "WALL_WELLS"}) {
        EXPECT_GE(p.at(k), 0.0) << k;
        parts += p.at(k);
    }
    EXPECT_GT(parts, 0.0);
    EXPECT_LE(parts, p.at("WALL_TOTAL") + 1e-6);
    EXPECT_EQ(p.size(), 10u);
}

// With the iterative solver every Newton iteration takes at least one linear iteration.
TEST(Profile, LinearIterationsOfTheIterativeSolver) {
    CaseDir c;
    ASSERT_EQ(run_with(c, "run.profile", "EQNSOLVER CGL 50 1.0E-6 10 10"), 0) << c.stderr_text();
    const std::map<std::string, double> p = profile_lines(c, "run.profile");
    EXPECT_GE(p.at("LINEAR_ITERATIONS"), p.at("NEWTON_ITERATIONS"));
    EXPECT_LE(p.at("LINEAR_ITERATIONS"), 50 * p.at("NEWTON_ITERATIONS"));
}

TEST(Profile, AFileThatCannotBeWrittenLeavesTheRunAlone) {
    CaseDir c;
    ASSERT_EQ(run_with(c, "no-such-folder/run.profile"), 0) << c.stderr_text();
    EXPECT_FALSE(c.exists("no-such-folder"));
    // Nothing but the end-of-run lines: the totals and, after them, the deck's warnings.
    const std::string err = c.stderr_text();
    EXPECT_EQ(err.rfind("KOVRA_RUN: completed ", 0), 0u) << err;
    const std::size_t second = err.find('\n') + 1;
    EXPECT_TRUE(second == err.size() || err.compare(second, 26, "KOVRA_RUN: CASE.DBG holds ") == 0)
        << err;
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 2);
}

}  // namespace
