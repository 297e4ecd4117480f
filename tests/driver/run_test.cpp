// assimctl through whole runs with the test double of the simulator: the result files, a second
// run in the same folder, the removal of members, and the stop below the minimum size; and the
// layouts of the result records.
#include <gtest/gtest.h>

#include <algorithm>

#include "driver/assimctl.hpp"
#include "driver/parametr.hpp"
#include "driver/storage.hpp"
#include "runtime/format.hpp"
#include "tests/driver/case_files.hpp"
#include "tests/driver/ensemble_fixture.hpp"
#include "tests/driver/fake_model.hpp"

namespace fs = std::filesystem;
using namespace tcase;

namespace {

// Keeps the installed programs in bin apart from the case in work. The control file asks the
// simulator's test double to keep each run's deck, which the first test reads back as
// deck_<run>.txt.
struct run_folder {
    temp_dir dir;
    fs::path bin, work;
    explicit run_folder(const run_case& s) {
        bin = dir.path / "bin";
        work = dir.path / "work";
        install_programs(bin);
        fs::create_directories(work);
        write_case(work, s);
        write_text(work / "FAKE_KOVRA.ctl", "keepdecks");
    }
    // Returns the exit status; out and err read the standard output and error captured in work.
    int run() { return run_in(work, bin / "assimctl"); }
    std::vector<std::string> file(const char* name) { return records(work / name); }
    std::string out() { return slurp(work / "stdout.txt"); }
    std::string err() { return slurp(work / "stderr.txt"); }
};

// The nine result series: the injector's bottom-hole pressure, then the four producers' water
// rates and oil rates.
const char* SERIES[9] = {"Inj_Pwf.out",    "Prod1_WWPR.out", "Prod2_WWPR.out", "Prod3_WWPR.out", "Prod4_WWPR.out",
                         "Prod1_WOPR.out", "Prod2_WOPR.out", "Prod3_WOPR.out", "Prod4_WOPR.out"};

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // The search resumes one character past each hit, so overlapping occurrences are counted too.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(Run, ThreeTimesTwiceInOneFolder) {
    run_case s;
    s.ne = 4;
    s.times = {30.0, 60.0, 90.0};
    run_folder f(s);
    ASSERT_EQ(f.run(), 0) << f.out();
    const std::string out = f.out();
    EXPECT_EQ(count(out, " Successfully assimilated current data, output results...\r\n"), 1u);
    // 4 initial runs plus 4 reruns for each of the two intervals gives 12 simulator runs.
    EXPECT_EQ(f.file("FAKE_KOVRA.log").size(), 12u);
    // The reruns' decks hold the interval: 60 - 30 and 90 - 60.
    for (int run : {5, 12}) {
        const std::vector<std::string> deck = records(f.work / ("deck_" + std::to_string(run) + ".txt"));
        EXPECT_EQ(deck[deck.size() - 2], "TIME  30.0");
    }
    EXPECT_NE(out.find(" ****** Starting time:   30.0000000000000      Ending time:   60.0000000000000      ******\r\n"
                       " ====== Sample=           1 ======\r\n"),
              std::string::npos);

    // The observation, mismatch and sum files are rewritten by each run and keep the same size,
    // while the series and the final maps are appended to, so their sizes grow with the number of
    // runs.
    auto check = [&](std::size_t runs) {
        EXPECT_EQ(f.file("Obsv_Data.dat").size(), 3u);
        const std::vector<std::string> init = f.file("InitSimFacMsmtch.dat");
        ASSERT_EQ(init.size(), 8u);
        EXPECT_EQ(init[6], " ***SAMPLE ***           4");
        EXPECT_EQ(init[7], "  0.000000  0.000000  0.000000  0.000000  0.000000");
        const std::vector<std::string> sum = f.file("Fcs_Mismtch_Sum.dat");
        ASSERT_EQ(sum.size(), 14u);
        for (int t = 1; t <= 3; ++t)
            EXPECT_EQ(sum[10 + t], "   " + std::to_string(t) + "   0   0   4  0.000000  0.000000  0.000000  0.000000  0.000000");
        EXPECT_FALSE(fs::exists(f.work / "Kalman21.out"));
        for (int n = 0; n < 9; ++n) {
            SCOPED_TRACE(SERIES[n]);
            const std::vector<std::string> series = f.file(SERIES[n]);
            ASSERT_EQ(series.size(), 3 * runs);
            // Each record holds a 9-character time, then the four members and the reference value,
            // 10 wide for the pressure and 11 wide for the rates.
            EXPECT_EQ(series[0].size(), 9u + 5 * (n == 0 ? 10 : 11));
            EXPECT_EQ(series[1].substr(0, 9), "  60.0000");
            EXPECT_EQ(series[3 * runs - 1].substr(0, 9), "  90.0000");
        }
        const std::vector<std::string> map = f.file("Final_Facies_Map_Lyr1.out");
        // Each member takes 46 records, a heading and 45 rows; a row is 45 values of 10
        // characters.
        ASSERT_EQ(map.size(), 4 * 46 * runs);
        EXPECT_EQ(map[0], " ****** sample ******           1");
        EXPECT_EQ(map[46 * 3], " ****** sample ******           4");
        EXPECT_EQ(map[1].size(), 450u);
        // Row 25 at offset 24*10 = 240 is cell (25, 25).
        EXPECT_EQ(map[1 + 24].substr(240, 10), "    1.0000");  // the first well's cell (25, 25)
    };
    {
        SCOPED_TRACE("first run");
        check(1);
    }
    // The reference values of time 1 at the end of each record.
    EXPECT_EQ(f.file("Inj_Pwf.out")[0].substr(49), "  3011.000");
    EXPECT_EQ(f.file("Prod4_WOPR.out")[0].substr(53), "  501.00000");
    const std::vector<std::string> first_series = f.file("Prod2_WWPR.out");

    ASSERT_EQ(f.run(), 0) << f.out();
    {
        SCOPED_TRACE("second run");
        check(2);
    }
    // The second run draws the same numbers and repeats the first.
    const std::vector<std::string> both = f.file("Prod2_WWPR.out");
    // The second run's records follow the first run's three records.
    EXPECT_EQ(std::vector<std::string>(both.begin() + 3, both.end()), first_series);
}

TEST(Run, MismatchedMembersAreRemoved) {
    run_case s;
    s.ne = 10;
    s.mismatched = {3, 7};
    // Large errors keep the updates small: the mismatches outlast four facies updates.
    s.sigma_var = "1.0E4 1.0E8";
    s.var_facies = "1.0E4";
    run_folder f(s);
    ASSERT_EQ(f.run(), 0) << f.out();
    // 10 initial runs plus reruns of the 8 kept members for the one interval.
    EXPECT_EQ(f.file("FAKE_KOVRA.log").size(), 18u);  // 10 initial runs and 8 reruns
    const std::string out = f.out();
    EXPECT_NE(out.find(" sample=           3 layer=           1 well time_index=           1 simulated F:   "
                       "2.00000000000000     /=   1.00000000000000     yfcsobs(k,i)=           25xfcsobs(k,i)= "
                       "          25\r\n"),
              std::string::npos)
        << out.substr(0, 3000);
    const std::vector<std::string> init = f.file("InitSimFacMsmtch.dat");
    ASSERT_EQ(init.size(), 20u);
    // Each member takes a heading and a value record, so member n's values are at index 2n - 1:
    // members 3 and 7 show the mismatch, member 2 does not.
    EXPECT_EQ(init[5], "  1.000000  0.000000  0.000000  0.000000  0.000000");
    EXPECT_EQ(init[13], "  1.000000  0.000000  0.000000  0.000000  0.000000");
    EXPECT_EQ(init[3], "  0.000000  0.000000  0.000000  0.000000  0.000000");

    const std::vector<std::string> sum = f.file("Fcs_Mismtch_Sum.dat");
    ASSERT_EQ(sum.size(), 13u);
    EXPECT_EQ(sum[11].substr(0, 26), "   1   4   1   8  0.200000");
    // The sum file holds 11 leading records, then one record per observation time.
    EXPECT_EQ(sum[12], "   2   0   0   8  0.000000  0.000000  0.000000  0.000000  0.000000");
    EXPECT_EQ(f.file("Kalman21.out").size(), 20u);  // four updates at time 1

    // The series hold the eight kept members, in order, for both times: at time 1 the initial
    // runs of members 1, 2, 4, 5, 6, 8, 9, 10.
    const std::vector<std::string> wwpr = f.file("Prod1_WWPR.out");
    ASSERT_EQ(wwpr.size(), 2u);
    // The time, eight kept members and the reference value.
    ASSERT_EQ(wwpr[0].size(), 9u + 9 * 11);
    const int kept[8] = {1, 2, 4, 5, 6, 8, 9, 10};
    for (int jj = 1; jj <= 8; ++jj) {
        // Each expected water rate is computed by fake::water_rate from the member's permeability,
        // rounded through the same 10.3 format, and matched within 2e-3.
        const double perm = std::stod(rt::fmt_f(perm_value(kept[jj - 1], 5, 9, 1), 10, 3));
        const double qw = fake::water_rate(1, perm, 30.0);
        EXPECT_NEAR(std::stod(wwpr[0].substr(9 + 11 * (jj - 1), 11)), qw, 2e-3) << jj;
    }
    EXPECT_EQ(f.file("Final_Facies_Map_Lyr1.out").size(), 8u * 46);
    EXPECT_EQ(count(out, "Facies mismatch in the final facies field"), 0u);
}

TEST(Run, BelowTheMinimumSizeStops) {
    run_case s;
    s.ne = 4;
    s.ne_min = 3;
    s.mismatched = {1, 2};
    s.sigma_var = "1.0E4 1.0E8";
    s.var_facies = "1.0E4";
    run_folder f(s);
    // Removing members 1 and 2 leaves 2 of 4 members, below ne_min = 3, so the run stops before
    // any time record or series is written.
    EXPECT_EQ(f.run(), 1);
    EXPECT_TRUE(f.err().ends_with(" Current ensemble size less than minimum critical size\r\n EXITING PROGRAM\r\n"))
        << f.err();
    EXPECT_EQ(f.file("Fcs_Mismtch_Sum.dat").size(), 11u);
    EXPECT_FALSE(fs::exists(f.work / "Inj_Pwf.out"));
}

TEST(Run, ResultRecordLayouts) {
    temp_dir dir;
    in_dir here(dir.path);
    // 300 members: the reference value goes to a second record in the time's layout.
    efix::small_case(3, 4, 1, 300, 1);
    assimctl_storage& s = store;
    s.current_ne(2) = 300;
    s.obsv_time(1) = 30.0;
    for (int n = 1; n <= 300; ++n) {
        s.sim_hist(1, n, 1) = 2500.0;
        s.sim_hist(2, n, 1) = 1.0;
    }
    s.sim_hist(1, 1, 1) = 12345.678;
    s.sim_hist(2, 1, 1) = 1234.56789;
    // 123456.7 is too wide for an 11-wide field with 5 decimals, so the field is filled with 11
    // asterisks.
    s.sim_hist(2, 2, 1) = 123456.7;  // too wide
    s.ref_prod(1, 1, 1) = 3000.0;
    s.ref_prod(2, 1, 2) = 25.0;
    write_result_series();
    const std::vector<std::string> inj = records("Inj_Pwf.out");
    ASSERT_EQ(inj.size(), 2u);
    EXPECT_EQ(inj[0].substr(0, 29), "  30.0000 12345.678  2500.000");
    // 300 members of 10 characters follow the time, and the reference value goes to its own
    // record.
    EXPECT_EQ(inj[0].size(), 9u + 300 * 10);
    EXPECT_EQ(inj[1], "3000.0000");  // the time's layout, F9.4
    const std::vector<std::string> wwpr = records("Prod1_WWPR.out");
    EXPECT_EQ(wwpr[0].substr(9, 22), " 1234.56789***********");
}
