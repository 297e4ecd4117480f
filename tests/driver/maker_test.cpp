// The maker of the driver example (assimctl_example) with other settings than the example's:
// Parameters.inc and every other input it writes hold the grid, members and observation times
// asked for, and assimctl runs to its normal end on them. The test double of the simulator stands
// beside both programs. Options the driver's deck or limits cannot serve are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <sys/wait.h>

#include "tests/driver/case_files.hpp"

namespace fs = std::filesystem;
using namespace tcase;

namespace {

// Each instance builds its own folder. bin holds the installed programs and a copy of the maker,
// and work starts empty; both the maker and assimctl run there.
struct maker_folder {
    temp_dir dir;
    fs::path bin, work;
    maker_folder() {
        bin = dir.path / "bin";
        work = dir.path / "work";
        install_programs(bin);
        fs::copy_file(ASSIMCTL_EXAMPLE_EXE, bin / "assimctl_example");
        fs::create_directories(work);
    }
    // The options reach the shell unquoted, so they split into separate arguments. Output goes to
    // maker.stdout and maker.stderr in work. The result is the exit status, or -1 when the shell
    // did not exit normally.
    int make(const std::string& options) {
        const std::string cmd = "cd '" + work.string() + "' && '" + (bin / "assimctl_example").string() + "' " +
                                options + " > maker.stdout 2> maker.stderr";
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    std::vector<std::string> file(const char* name) { return records(work / name); }
};

// Splits a record on whitespace and converts each word with std::stod, which throws on a word that
// is not a number.
std::vector<double> numbers(const std::string& record) {
    std::istringstream s(record);
    std::vector<double> v;
    for (std::string w; s >> w;) v.push_back(std::stod(w));
    return v;
}

const char* const ENSEMBLE[5] = {"Y1_ENSEMBLE.out", "Y2_ENSEMBLE.out", "PERM_ENSEMBLE.out", "POROSITY_ENSEMBLE.out",
                                 "FACIES_MAP_ENSEMBLE.out"};
const char* const SERIES[9] = {"Inj_Pwf.out",    "Prod1_WWPR.out", "Prod2_WWPR.out", "Prod3_WWPR.out", "Prod4_WWPR.out",
                               "Prod1_WOPR.out", "Prod2_WOPR.out", "Prod3_WOPR.out", "Prod4_WOPR.out"};

}  // namespace

TEST(Maker, OtherGridMembersAndTimesRunToTheEnd) {
    // ne_min is the count expected second on the second-last record of Parameters.inc. In each
    // case here it is half of ne.
    const struct {
        const char* options;
        int nx, ny, nz, ne, ne_min;
        std::vector<double> times;
        const char* comment;
    } cases[] = {
        {"--grid 41x45x1 --members 4 --times 20,45", 41, 45, 1, 4, 2, {20.0, 45.0},
         "! assimctl example: 41 x 45 x 1 grid, 4 members, observations at 20 and 45 days"},
        {"--grid 50x48x1 --members 8 --times 10,22.5,40,70", 50, 48, 1, 8, 4, {10.0, 22.5, 40.0, 70.0},
         "! assimctl example: 50 x 48 x 1 grid, 8 members, observations at 10, 22.5, 40 and 70 days"},
        {"--times 30", 45, 45, 1, 10, 5, {30.0},
         "! assimctl example: 45 x 45 x 1 grid, 10 members, observations at 30 days"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        maker_folder f;
        ASSERT_EQ(f.make(c.options), 0) << slurp(f.work / "maker.stderr");
        const int nobs = static_cast<int>(c.times.size());

        const std::vector<std::string> par = f.file("Parameters.inc");
        ASSERT_GE(par.size(), 24u);
        EXPECT_EQ(par[0], c.comment);
        // Only the first 25 characters of a record are parsed, so any text after the values is
        // ignored.
        EXPECT_EQ(numbers(par[1].substr(0, 25)), (std::vector<double>{double(c.nx), double(c.ny), double(c.nz)}));
        EXPECT_EQ(numbers(par[3].substr(0, 25)), std::vector<double>{5.0 * c.nz});     // nfcsobs
        EXPECT_EQ(numbers(par[5].substr(0, 25)), std::vector<double>{double(nobs)});   // nobs
        EXPECT_EQ(numbers(par[8].substr(0, 25)), std::vector<double>{9.0 + 5 * c.nz}); // obsv_data_num
        // One layer gives 24 records, and each further layer adds 3, so nz = 2 would give 27.
        EXPECT_EQ(par.size(), 24u + 3 * (c.nz - 1));  // xfcsobs, yfcsobs and wellfcs per layer
        EXPECT_EQ(numbers(par[par.size() - 2].substr(0, 25)), (std::vector<double>{double(c.ne), double(c.ne_min)}));

        EXPECT_EQ(f.file("Truncation_map.dat").size(), 4u * c.nz);
        for (const char* name : ENSEMBLE) {
            const std::vector<std::string> e = f.file(name);
            // Each member and layer takes a heading and ny rows, so 4 members of 41 x 45 x 1 make
            // 4 * 46 = 184 records.
            ASSERT_EQ(e.size(), std::size_t(c.ne * c.nz * (c.ny + 1))) << name;
            EXPECT_EQ(e.back().size(), 10u * c.nx) << name;
            // The heading of the last block, at (ny + 1)(nz * ne - 1), must name the last member
            // and the last layer.
            EXPECT_EQ(e[(c.ny + 1) * (c.nz * c.ne - 1)],
                      "member " + std::to_string(c.ne) + " layer " + std::to_string(c.nz))
                << name;
        }
        const std::vector<std::string> ref = f.file("REF_PRODUCTION.OUT");
        // Two headings, then 8 records a time. The second of each group, at index 3 + 8t, holds
        // the time.
        ASSERT_EQ(ref.size(), 2u + 8 * nobs);
        for (int t = 0; t < nobs; ++t) EXPECT_EQ(numbers(ref[3 + 8 * t]), std::vector<double>{c.times[t]});

        ASSERT_EQ(run_in(f.work, f.bin / "assimctl"), 0)
            << slurp(f.work / "stdout.txt") << slurp(f.work / "stderr.txt");
        EXPECT_NE(slurp(f.work / "stdout.txt").find(" Successfully assimilated current data, output results..."),
                  std::string::npos);
        const std::vector<std::string> obs = f.file("Obsv_Data.dat");
        ASSERT_EQ(obs.size(), std::size_t(nobs));
        EXPECT_EQ(numbers(obs[0]).size(), 9u + 5 * c.nz);
        const std::vector<std::string> sum = f.file("Fcs_Mismtch_Sum.dat");
        ASSERT_EQ(sum.size(), 11u + nobs);
        // The fourth number of the summary's last record is read as the count of members kept,
        // which must not be below ne_min.
        const int kept = static_cast<int>(numbers(sum.back())[3]);
        EXPECT_GE(kept, c.ne_min);
        for (const char* name : SERIES) {
            const std::vector<std::string> s = f.file(name);
            ASSERT_EQ(s.size(), std::size_t(nobs)) << name;
            for (int t = 0; t < nobs; ++t) {
                const std::vector<double> v = numbers(s[t]);
                // Each series record starts with its time and holds kept + 2 values in all.
                ASSERT_EQ(v.size(), std::size_t(kept + 2)) << name;
                EXPECT_EQ(v.front(), c.times[t]) << name;
            }
        }
        for (int k = 1; k <= c.nz; ++k)
            EXPECT_EQ(records(f.work / ("Final_Facies_Map_Lyr" + std::to_string(k) + ".out")).size(),
                      std::size_t(kept * (c.ny + 1)));
    }
}

TEST(Maker, RefusesSettingsTheDriverCannotRun) {
    // Each of these options must make the maker exit with status 1, print a message that starts
    // with its own name, and write no Parameters.inc.
    for (const char* options : {"--grid 40x45x1", "--grid 45x44x1", "--grid 45x45x2", "--grid 45x45x0",
                                "--grid 250x250x1", "--grid 45x45", "--members 1", "--times 60,30", "--times 0,30",
                                "--times 30,1000", "--times 30,45.25", "--times 30,", "--members", "--size 3"}) {
        SCOPED_TRACE(options);
        maker_folder f;
        EXPECT_EQ(f.make(options), 1);
        EXPECT_NE(slurp(f.work / "maker.stderr").find("assimctl_example: "), std::string::npos);
        EXPECT_FALSE(fs::exists(f.work / "Parameters.inc"));
    }
}
