// Facies matching, the initial mismatch file, pruning and compaction, and the rock properties
// and clamps of a rerun, on small ensembles held in the driver's storage.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "driver/assimctl.hpp"
#include "driver/driver.hpp"
#include "driver/forward.hpp"
#include "driver/parametr.hpp"
#include "driver/storage.hpp"
#include "runtime/runtime.hpp"
#include "tests/driver/case_files.hpp"
#include "tests/driver/ensemble_fixture.hpp"

using namespace tcase;

namespace {

// n members on a 3 x 4 x 1 grid, all matched at the wells except those in `off` (member ->
// wells), ready for the facies loop at observation time t.
void matching_case(int n, const std::vector<std::pair<int, std::string>>& off, int t = 1,
                   double var_facies = 0.01) {
    efix::small_case(3, 4, 1, n, 4, var_facies);
    efix::fill_members(false);
    for (int j = 1; j <= n; ++j) efix::place_wells(j);
    for (const auto& [j, wells] : off) efix::place_wells(j, wells);
    store.time_index = t;
    store.current_ne(t) = n;
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= store.obsv_pert.n1; ++i) store.obsv_pert(i, j) = i <= 9 ? 100.0 + i + j : 0.0;
}

// The loop and the pruning and summary record as the time loop runs them.
void match_and_summarise() {
    facies_matching();
    if (store.icount == 0)
        store.current_ne(store.time_index + 1) = store.current_ne(store.time_index);
    else
        prune_ensemble();
    write_fcs_summary_record();
}

std::string captured_stdout() {
    rt::flush_all();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(Facies, AllMatchedNeedsNoUpdate) {
    temp_dir dir;
    in_dir here(dir.path);
    matching_case(10, {});
    const std::vector<double> model(store.mmat2.v);
    write_fcs_summary_heading();
    match_and_summarise();
    EXPECT_EQ(store.nloop, 0);
    EXPECT_EQ(store.icount, 0);
    EXPECT_FALSE(std::filesystem::exists("Kalman21.out"));
    const std::vector<std::string> sum = records("Fcs_Mismtch_Sum.dat");
    ASSERT_EQ(sum.size(), 12u);
    EXPECT_EQ(sum[0], "Title: Facies Mismatch Summary Data");
    EXPECT_EQ(sum[1], "9");
    EXPECT_EQ(sum[10], "Mean value of facies mismatch for Producer 4");
    EXPECT_EQ(sum[11], "   1   0   0  10  0.000000  0.000000  0.000000  0.000000  0.000000");
    // The model part is a copy of mmat2; mmat2 is left alone.
    EXPECT_EQ(store.mmat2.v, model);
    for (int i = 1; i <= 48; ++i) EXPECT_EQ(store.mmat2_fcs(i, 7), store.mmat2(i, 7));
}

TEST(Facies, OneMismatchIn400Counts) {
    temp_dir dir;
    in_dir here(dir.path);
    matching_case(400, {{17, "3"}});
    write_fcs_summary_heading();
    testing::internal::CaptureStderr();
    match_and_summarise();
    const std::string err = testing::internal::GetCapturedStderr();
    // The mean 1/400 is 0.0025, above the single-precision threshold.
    EXPECT_NE(err.find(" mm0 at loc           3 is:   2.50000000000000E-003"), std::string::npos) << err.substr(0, 2000);
    EXPECT_GE(store.nloop, 1);
}

TEST(Facies, StillMismatchedAfterFourUpdates) {
    // A large facies variance makes the updates too small to cure the mismatches.
    for (int t : {1, 2, 4}) {
        SCOPED_TRACE(t);
        temp_dir dir;
        in_dir here(dir.path);
        matching_case(10, {{3, "1"}, {5, "12"}}, t, 1e4);
        write_fcs_summary_heading();
        match_and_summarise();
        EXPECT_EQ(store.nloop, 4);
        EXPECT_EQ(store.icount, 2);
        // The matrix before its inversion, five records per update, at times 1 and 4 only.
        if (t == 2) {
            EXPECT_FALSE(std::filesystem::exists("Kalman21.out"));
        } else {
            const std::vector<std::string> k21 = records("Kalman21.out");
            ASSERT_EQ(k21.size(), 20u);
            EXPECT_EQ(k21[0].size(), 60u);
            // Members 3 and 5 of 10 mismatched at well 1: 1.6 / 9 + 1e4.
            EXPECT_EQ(k21[0].substr(0, 12), "10000.177778");
        }
        // A member positive in two rows is removed once: 10 - 2 members remain.
        EXPECT_EQ(store.nremove, 2);
        EXPECT_EQ(store.ens_mismatch_index(1), 3);
        EXPECT_EQ(store.ens_mismatch_index(2), 5);
        EXPECT_EQ(store.ens_mismatch_index(3), 0);
        EXPECT_EQ(store.current_ne(t + 1), 8);
        const std::vector<std::string> sum = records("Fcs_Mismtch_Sum.dat");
        ASSERT_EQ(sum.size(), 12u);
        EXPECT_EQ(sum[11].substr(0, 16), std::string("   ") + char('0' + t) + "   4   2   8");
        // A member matched everywhere is left exactly as it was, its indicator rows included.
        for (int i = 1; i <= 48; ++i) EXPECT_EQ(store.mmat2_fcs(i, 7), store.mmat2(i, 7));
        for (int i = 49; i <= 53; ++i) EXPECT_EQ(store.mmat2_fcs(i, 7), 0.0);
    }
}

TEST(Facies, TooFewLeftStopsWithoutSummaryRecord) {
    temp_dir dir;
    in_dir here(dir.path);
    matching_case(4, {{1, "2"}, {4, "5"}}, 1, 1e4);
    parametr.ne_min = 2;
    write_fcs_summary_heading();
    match_and_summarise();  // n' = ne_min goes on
    EXPECT_EQ(store.current_ne(2), 2);

    matching_case(4, {{1, "2"}, {2, "1"}, {4, "5"}}, 1, 1e4);
    write_fcs_summary_heading();
    EXPECT_EXIT(
        {
            match_and_summarise();
        },
        testing::ExitedWithCode(1),
        "Current ensemble size less than minimum critical size\r?\n EXITING PROGRAM");
    EXPECT_EQ(records("Fcs_Mismtch_Sum.dat").size(), 11u);
}

TEST(Facies, CompactionKeepsTheKeptMembersInOrder) {
    temp_dir dir;
    in_dir here(dir.path);
    matching_case(6, {}, 2);
    assimctl_storage& s = store;
    for (int j = 1; j <= 6; ++j) {
        for (int i = 1; i <= s.nstate_fcs; ++i) s.mmat2_fcs(i, j) = 1000.0 * j + i;
        for (int t = 1; t <= 4; ++t)
            for (int i = 1; i <= 13; ++i) s.sim_hist(i, j, t) = 100.0 * t + 10.0 * j + i;
    }
    for (int j = 1; j <= 6; ++j)
        for (int i = s.nstate_fcs - 4; i <= s.nstate_fcs; ++i) s.mmat2_fcs(i, j) = 0.0;
    s.mmat2_fcs(s.nstate_fcs - 2, 2) = 0.5;  // indicator rows: members 2 and 5 positive
    s.mmat2_fcs(s.nstate_fcs, 5) = 1e-12;
    s.mmat2_fcs(s.nstate_fcs, 6) = -0.3;     // negative: kept
    prune_ensemble();
    ASSERT_EQ(s.current_ne(3), 4);
    compact_ensemble();
    const int old_of[5] = {0, 1, 3, 4, 6};
    EXPECT_EQ(s.mmat2_fcs.n2, 4);
    EXPECT_EQ(s.mmat2.n2, 4);
    EXPECT_EQ(s.sim_obsv_data.n2, 4);
    EXPECT_EQ(s.obsv_pert.n2, 4);
    for (int jj = 1; jj <= 4; ++jj) {
        const int j = old_of[jj];
        EXPECT_EQ(s.mmat2_fcs(1, jj), 1000.0 * j + 1);
        EXPECT_EQ(s.mmat2_fcs(40, jj), 1000.0 * j + 40);
        for (int t = 1; t <= 2; ++t) EXPECT_EQ(s.sim_hist(13, jj, t), 100.0 * t + 10.0 * j + 13);
        EXPECT_EQ(s.sim_hist(13, jj, 3), 300.0 + 10.0 * jj + 13);  // later times: untouched
        EXPECT_EQ(s.obsv_pert(9, jj), 100.0 + 9 + j);
        EXPECT_EQ(s.obsv_pert(10, jj), 0.0);
    }
    // Columns above the kept number keep their old contents.
    EXPECT_EQ(s.sim_hist(1, 6, 1), 100.0 + 60.0 + 1);
}

TEST(Facies, InitialMismatchReportAndFile) {
    temp_dir dir;
    in_dir here(dir.path);
    // Seven wells of one layer: two records per member, of five and two values.
    efix::small_case(3, 4, 1, 2, 1);
    PARAMETR& p = parametr;
    p.nwell = 7;
    p.xfcsobs.allocate(1, 7);
    p.yfcsobs.allocate(1, 7);
    p.wellfcs.allocate(1, 7);
    store.fcs_mismatch.allocate(1, 7);
    for (int w = 1; w <= 7; ++w) {
        p.xfcsobs(1, w) = 1 + (w - 1) % 3;
        p.yfcsobs(1, w) = 1 + (w - 1) / 3;
        p.wellfcs(1, w) = 2.0;
        forward.facies(p.yfcsobs(1, w), p.xfcsobs(1, w), 1) = 2.0;
    }
    check_initial_facies(1);
    write_init_mismatch(1);
    forward.facies(1, 2, 1) = 1.9999999;  // well 2
    rt::flush_all();
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    check_initial_facies(2);
    const std::string out = captured_stdout();
    write_init_mismatch(2);
    EXPECT_EQ(out, " sample=           2 layer=           1 well time_index=           2 simulated F:   "
                   "1.99999990000000     /=   2.00000000000000     yfcsobs(k,i)=            1xfcsobs(k,i)= "
                   "           2\r\n");
    const std::vector<std::string> f = records("InitSimFacMsmtch.dat");
    ASSERT_EQ(f.size(), 6u);
    EXPECT_EQ(f[0], " ***SAMPLE ***           1");
    EXPECT_EQ(f[1], "  0.000000  0.000000  0.000000  0.000000  0.000000");
    EXPECT_EQ(f[2], "  0.000000  0.000000");
    EXPECT_EQ(f[3], " ***SAMPLE ***           2");
    EXPECT_EQ(f[4], "  0.000000  1.000000  0.000000  0.000000  0.000000");
    // Member 1 starts the file afresh.
    write_init_mismatch(1);
    EXPECT_EQ(records("InitSimFacMsmtch.dat").size(), 3u);
}

TEST(Rerun, FaciesIndexAndClamps) {
    struct code {
        double f;
        int c;
    };
    for (const code& c : {code{1.0, 1}, code{1.4999999, 1}, code{1.5, 2}, code{2.0, 2}, code{2.5, 3}, code{3.0, 3},
                          code{-7.0, 1}})
        EXPECT_EQ(facies_index(c.f), c.c) << c.f;

    efix::small_case(3, 4, 1, 2, 2);
    assimctl_storage& s = store;
    // Pressure bounds 500..4000, oil saturation 0.2..0.8; a value on a bound stays.
    const double pres_in[4] = {4000.0, 4000.5, 499.9, 500.0};
    const double pres_out[4] = {4000.0, 4000.0, 500.0, 500.0};
    const double soil_in[4] = {0.8, 0.81, 0.19, 0.2};
    const double soil_out[4] = {0.8, 0.8, 0.2, 0.2};
    const double fac[4] = {1.0, 1.5, 2.5, 2.4999};
    for (int n = 0; n < 4; ++n) {
        const int j = 1 + n / 3, i = 1 + n % 3;
        s.pres(j, i, 1) = pres_in[n];
        s.soil(j, i, 1) = soil_in[n];
        forward.facies(j, i, 1) = fac[n];
    }
    clamp_and_set_rock(1);
    const double perm[4] = {100.0, 200.0, 300.0, 200.0};
    for (int n = 0; n < 4; ++n) {
        const int j = 1 + n / 3, i = 1 + n % 3;
        EXPECT_EQ(s.pres(j, i, 1), pres_out[n]) << n;
        EXPECT_EQ(s.soil(j, i, 1), soil_out[n]) << n;
        EXPECT_EQ(s.perm(j, i, 1), perm[n]) << n;
        EXPECT_EQ(s.poro(j, i, 1), parametr.fcs2poro(facies_index(fac[n]))) << n;
    }
}

TEST(Rerun, RecomputedMismatchStops) {
    temp_dir dir;
    in_dir here(dir.path);
    // The indicator rows say matched, the fields of member 1 say otherwise at well 4.
    matching_case(3, {{1, "4"}});
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= store.nstate_fcs; ++i) store.mmat2_fcs(i, j) = i <= 48 ? store.mmat2(i, j) : 0.0;
    store.current_ne(2) = 3;
    EXPECT_EXIT(
        {
            rerun_ensemble();
        },
        testing::ExitedWithCode(1),
        " Facies mismatch at well location\r?\n time_index=           1 sample=           1\r?\n layer=           1well "
        "=            4\r?\n  simulated F:   2.00000000000000     /=   1.00000000000000     \r?\n All facies must "
        "matched for next run...");
}
