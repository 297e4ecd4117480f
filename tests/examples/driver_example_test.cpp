// The driver example run end to end: assimctl, with the real KOVRA_RUN beside it, on the committed
// inputs of examples/driver/ in a temporary folder. Checked: status 0 and one success line, every
// member kept (30 simulator runs: 10 to 30 days, 10 reruns to 60 and 10 to 90), and the result
// files with their record counts, the observed data in each series' last column. A second case
// runs the example's maker and holds the committed inputs against what it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"

namespace {

namespace fs = std::filesystem;
using Records = std::vector<std::string>;

const char* const EXAMPLE = KOVRA_SOURCE_DIR "/examples/driver/";
const char* const INPUTS[] = {"Parameters.inc",        "Truncation_map.dat",      "Y1_ENSEMBLE.out",
                              "Y2_ENSEMBLE.out",       "PERM_ENSEMBLE.out",       "POROSITY_ENSEMBLE.out",
                              "FACIES_MAP_ENSEMBLE.out", "REF_PRODUCTION.OUT"};
constexpr int NE = 10, NOBS = 3;
constexpr double TIMES[NOBS] = {30.0, 60.0, 90.0};

std::vector<double> numbers(const std::string& record) {
    std::istringstream s(record);
    std::vector<double> v;
    for (std::string w; s >> w;) v.push_back(std::stod(w));
    return v;
}

int count_prefix(const Records& recs, const std::string& prefix) {
    int n = 0;
    for (const std::string& r : recs) n += r.rfind(prefix, 0) == 0;
    return n;
}

TEST(DriverExample, AssimilatesAllThreeTimesWithEveryMemberKept) {
    kt::CaseDir dir;
    for (const char* f : INPUTS) fs::copy_file(fs::path(EXAMPLE) / f, dir.path() / f);
    ASSERT_EQ(dir.run(ASSIMCTL_PATH), 0) << dir.read("run.stdout").substr(0, 4000) << dir.read("run.stderr");

    const Records out = dir.records("run.stdout");
    EXPECT_EQ(kt::count_record(out, " Successfully assimilated current data, output results..."), 1);
    // Each simulator run writes its first step's line once: the initial runs and the reruns.
    EXPECT_EQ(count_prefix(out, " END OF TIMESTEP            1 TIME ="), 3 * NE);
    EXPECT_EQ(count_prefix(out, " ====== sample "), NE);
    EXPECT_EQ(count_prefix(out, " ====== Sample="), 2 * NE);

    // The observed data: the injector's pressure, then water and liquid rate of PROD1..PROD4, then
    // the five facies.
    const Records obs = dir.records("Obsv_Data.dat");
    ASSERT_EQ(obs.size(), 3u);
    for (const std::string& r : obs) EXPECT_EQ(numbers(r).size(), 14u) << r;

    const Records init = dir.records("InitSimFacMsmtch.dat");
    ASSERT_EQ(init.size(), 2u * NE);
    for (int n = 1; n <= NE; ++n) {
        EXPECT_EQ(numbers(init[2 * n - 2].substr(14)), std::vector<double>{double(n)}) << init[2 * n - 2];
        EXPECT_EQ(init[2 * n - 2].substr(0, 14), " ***SAMPLE ***");
        EXPECT_EQ(numbers(init[2 * n - 1]).size(), 5u) << init[2 * n - 1];
    }

    // Eleven headings, then per time: index, loops, wells still mismatched, ensemble size, five
    // means. No member removed.
    const Records sum = dir.records("Fcs_Mismtch_Sum.dat");
    ASSERT_EQ(sum.size(), 11u + NOBS);
    EXPECT_EQ(sum[0], "Title: Facies Mismatch Summary Data");
    for (int t = 1; t <= NOBS; ++t) {
        const std::vector<double> v = numbers(sum[10 + t]);
        ASSERT_EQ(v.size(), 9u) << sum[10 + t];
        EXPECT_EQ(v[0], t);
        EXPECT_EQ(v[3], NE) << "members removed at time " << t;
    }
    const int m = NE;

    // The nine series: time, each member's value, the observed value (an oil rate as the liquid
    // less the water rate of Obsv_Data.dat).
    const struct {
        const char* file;
        int datum, less;  // columns of Obsv_Data.dat (less -1: none)
    } series[] = {{"Inj_Pwf.out", 0, -1},   {"Prod1_WWPR.out", 1, -1}, {"Prod1_WOPR.out", 2, 1},
                  {"Prod2_WWPR.out", 3, -1}, {"Prod2_WOPR.out", 4, 3},  {"Prod3_WWPR.out", 5, -1},
                  {"Prod3_WOPR.out", 6, 5},  {"Prod4_WWPR.out", 7, -1}, {"Prod4_WOPR.out", 8, 7}};
    for (const auto& s : series) {
        SCOPED_TRACE(s.file);
        const Records recs = dir.records(s.file);
        ASSERT_EQ(recs.size(), std::size_t(NOBS));
        for (int t = 0; t < NOBS; ++t) {
            const std::vector<double> v = numbers(recs[t]);
            ASSERT_EQ(v.size(), std::size_t(1 + m + 1)) << recs[t];
            EXPECT_EQ(v.front(), TIMES[t]);
            const std::vector<double> d = numbers(obs[t]);
            EXPECT_NEAR(v.back(), d[s.datum] - (s.less < 0 ? 0.0 : d[s.less]), 1.5e-3) << recs[t];
        }
    }

    const Records map = dir.records("Final_Facies_Map_Lyr1.out");
    ASSERT_EQ(map.size(), std::size_t(m) * 46);
    for (int n = 1; n <= m; ++n) {
        const std::string& head = map[(n - 1) * 46];
        EXPECT_EQ(head.substr(0, 21), " ****** sample ******") << head;
        EXPECT_EQ(numbers(head.substr(21)), std::vector<double>{double(n)}) << head;
        for (int j = 1; j <= 45; ++j) {
            const std::vector<double> row = numbers(map[(n - 1) * 46 + j]);
            ASSERT_EQ(row.size(), 45u) << "member " << n << " row " << j;
            for (double f : row) EXPECT_TRUE(f == 1.0 || f == 2.0 || f == 3.0) << f;
        }
    }
}

// The committed inputs are what driver/make_example.cpp writes, the reference production from the
// present KOVRA_RUN included. When this fails after a change of the maker or of the simulator's
// results, rerun examples/driver/make_example.sh and commit what it writes.
TEST(DriverExample, InputsAreWhatTheMakerWrites) {
    const fs::path maker = fs::path(ASSIMCTL_PATH).parent_path() / "assimctl_example";
    ASSERT_TRUE(fs::exists(maker)) << maker;
    kt::CaseDir dir;
    ASSERT_EQ(dir.run(maker), 0) << dir.read("run.stdout") << dir.read("run.stderr");
    for (const char* f : INPUTS) {
        std::ifstream in(fs::path(EXAMPLE) / f, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        EXPECT_TRUE(dir.read(f) == s.str()) << f << " differs from what make_example writes";
    }
}

}  // namespace
