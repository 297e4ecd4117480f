// The uniform generator, RANDOM_N and the production-data update, the latter against a
// textbook ensemble Kalman filter computed with numpy.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "driver/assimctl.hpp"
#include "driver/driver.hpp"
#include "driver/parametr.hpp"
#include "driver/storage.hpp"
#include "runtime/runtime.hpp"
#include "tests/driver/case_files.hpp"
#include "tests/driver/ensemble_fixture.hpp"

namespace fs = std::filesystem;
using namespace tcase;

TEST(Random, FirstValuesOfTheRun) {
    restart_random_n();
    EXPECT_NEAR(uniform_random(), 3.920868194e-07, 1e-16);  // z = 842
    restart_random_n();
    const double expected[4] = {-1.19083675765349, 1.34772664975731, -0.247279056392672, 0.623776890474256};
    for (double e : expected) EXPECT_NEAR(RANDOM_N(), e, 1e-14);
    // A second start draws the same numbers.
    restart_random_n();
    EXPECT_NEAR(RANDOM_N(), expected[0], 1e-14);
}

namespace {

// The update's inputs: a 3 x 4 x 1 grid, 10 members, observed data near the members' own.
void update_case(int ne) {
    // There are 14 data a time: 9 production values in rows 1 to 9 and 5 observed facies in rows
    // 10 to 14, as the loops below fill them.
    efix::small_case(3, 4, 1, ne, 2);
    efix::fill_members(false);
    assimctl_storage& s = store;
    // Datum 1 is 3004.5, and any other datum i is 52 + 0.5i, so datum 2 is 53.
    for (int i = 1; i <= 9; ++i) s.obsv_data(i, 1) = (i == 1 ? 3004.0 : 52.0) + 0.5 * i;
    for (int i = 10; i <= 14; ++i) s.obsv_data(i, 1) = 1.0;
    for (int j = 1; j <= ne; ++j)
        for (int i = 1; i <= 14; ++i) s.obsv_pert(i, j) = 7.0;  // overwritten
}

// Flattens columns 1..cols with the row index running fastest, the layout save reads back as v[i +
// j * rows].
std::vector<double> column_major(const darray<double>& a, int rows, int cols) {
    std::vector<double> v;
    for (int j = 1; j <= cols; ++j)
        for (int i = 1; i <= rows; ++i) v.push_back(a(i, j));
    return v;
}

// Runs `script` with a python3 that has numpy (Debian's first); -1 when there is none.
int run_python(const fs::path& script) {
    // Tries /usr/bin/python3 first, then python3 on PATH. exec makes the script's own exit status
    // the shell's, and 99 means neither python could import numpy.
    const std::string cmd = "for p in /usr/bin/python3 python3; do if $p -c 'import numpy' 2>/dev/null; then exec $p '" +
                            script.string() + "'; fi; done; exit 99";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// The data rows are the last nd rows of the state. The analysis is M + Cmd Cdd^-1 (Dp - D), with
// sample covariances divided by n - 1 and the observation variances on the diagonal of Cdd.
const char* TEXTBOOK = R"(import numpy as np
M = np.loadtxt('forecast.txt')      # nstate x n
Dp = np.loadtxt('perturbed.txt')    # nd x n
var = np.loadtxt('variance.txt')    # nd
nd = Dp.shape[0]
D = M[-nd:, :]
A = M - M.mean(axis=1, keepdims=True)
HA = D - D.mean(axis=1, keepdims=True)
n = M.shape[1]
Cmd = A @ HA.T / (n - 1)
Cdd = HA @ HA.T / (n - 1) + np.diag(var)
Ma = M + Cmd @ np.linalg.inv(Cdd) @ (Dp - D)
np.savetxt('analysis.txt', Ma, fmt='%.17g')
)";

void save(const fs::path& file, const std::vector<double>& v, int rows) {
    std::ofstream out(file);
    out.precision(17);
    const int cols = static_cast<int>(v.size()) / rows;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) out << v[i + static_cast<std::size_t>(j) * rows] << ' ';
        out << '\n';
    }
}

}  // namespace

TEST(Kalman, ModelRowsAgreeWithATextbookUpdate) {
    temp_dir dir;
    in_dir here(dir.path);
    update_case(10);
    const int nstate = store.nstate;
    // The forecast is copied first because kalman_update overwrites mmat2 with the analysis.
    const std::vector<double> forecast = column_major(store.mmat2, nstate, 10);
    restart_random_n();
    kalman_update();

    save("forecast.txt", forecast, nstate);
    // The update leaves its perturbed data in obsv_pert. Its first 9 rows, the production data,
    // are what numpy gets as Dp.
    save("perturbed.txt", column_major(store.obsv_pert, 9, 10), 9);
    std::vector<double> var;
    for (int i = 1; i <= 9; ++i) var.push_back(store.obsv_var(i));
    save("variance.txt", var, 9);
    write_text("textbook.py", TEXTBOOK);
    ASSERT_EQ(run_python("textbook.py"), 0) << "needs python3 with numpy (test.sh installs python3-numpy)";

    std::ifstream in("analysis.txt");
    std::vector<std::vector<double>> ma(nstate, std::vector<double>(10));
    for (int i = 0; i < nstate; ++i)
        for (int j = 0; j < 10; ++j) ASSERT_TRUE(in >> ma[i][j]);
    int moved = 0;
    // Only the model rows are compared, not the last 9 data rows. The tolerance is 1e-9 of the
    // expected value, with a tiny floor for a value of zero.
    for (int i = 1; i <= nstate - 9; ++i)
        for (int j = 1; j <= 10; ++j) {
            const double want = ma[i - 1][j - 1];
            EXPECT_NEAR(store.mmat2(i, j), want, 1e-9 * std::fabs(want) + 1e-300) << "row " << i << " member " << j;
            if (store.mmat2(i, j) != forecast[(i - 1) + static_cast<std::size_t>(j - 1) * nstate]) ++moved;
        }
    EXPECT_GT(moved, 400);  // the update does move the members
    for (int j = 1; j <= 10; ++j)
        for (int i = 10; i <= 14; ++i) EXPECT_EQ(store.obsv_pert(i, j), 0.0);
}

TEST(Kalman, PerturbationsAndTheirEffects) {
    temp_dir dir;
    in_dir here(dir.path);

    // The deviates of the first observation time, member-major.
    restart_random_n();
    // The deviate for member m, datum i is dev[(m - 1) * 9 + i], so 10 members of 9 data use 90.
    std::vector<double> dev(91);
    for (int m = 1; m <= 90; ++m) dev[m] = RANDOM_N();

    // Member 4's data equal its perturbed observations: no row of it moves.
    update_case(10);
    assimctl_storage& s = store;
    // Member 4's data rows are set to its own perturbed observations. Its innovation Dp - D is
    // then zero, and the update adds nothing to that column.
    for (int i = 1; i <= 9; ++i)
        s.mmat2(s.nstate - 9 + i, 4) = s.obsv_data(i, 1) + std::sqrt(s.obsv_var(i)) * dev[3 * 9 + i];
    const std::vector<double> before = column_major(s.mmat2, s.nstate, 10);
    restart_random_n();
    kalman_update();
    // The comparison is exact, not within a tolerance.
    for (int i = 1; i <= s.nstate; ++i) EXPECT_EQ(s.mmat2(i, 4), before[(i - 1) + 3 * s.nstate]) << i;
    const std::vector<double> first = column_major(s.mmat2, s.nstate, 10);

    // Two runs from the same start are identical.
    update_case(10);
    for (int i = 1; i <= 9; ++i)
        s.mmat2(s.nstate - 9 + i, 4) = s.obsv_data(i, 1) + std::sqrt(s.obsv_var(i)) * dev[3 * 9 + i];
    restart_random_n();
    kalman_update();
    EXPECT_EQ(column_major(s.mmat2, s.nstate, 10), first);

    // A zero variance leaves its datum unperturbed.
    update_case(10);
    s.obsv_var(1) = 0.0;
    s.obsv_var(5) = 0.0;
    restart_random_n();
    kalman_update();
    for (int j = 1; j <= 10; ++j) {
        EXPECT_EQ(s.obsv_pert(1, j), s.obsv_data(1, 1));
        EXPECT_EQ(s.obsv_pert(5, j), s.obsv_data(5, 1));
        // Datum 2's perturbation is sqrt(obsv_var(2)) times its deviate, and in this case that
        // factor is 2.0.
        EXPECT_EQ(s.obsv_pert(2, j), s.obsv_data(2, 1) + 2.0 * dev[(j - 1) * 9 + 2]);
    }
}

TEST(Kalman, SpareDeviateCarriesToTheNextTime) {
    temp_dir dir;
    in_dir here(dir.path);
    restart_random_n();
    double d28 = 0.0;
    for (int m = 1; m <= 28; ++m) d28 = RANDOM_N();
    update_case(3);  // 27 deviates: the 28th waits as the spare of the 27th's pair
    restart_random_n();
    kalman_update();
    EXPECT_EQ(RANDOM_N(), d28);
}

TEST(Kalman, FewerThanTwoMembersStops) {
    temp_dir dir;
    in_dir here(dir.path);
    update_case(2);
    // Setting the current member count to 1 makes it fewer than two, although two members are
    // allocated.
    store.current_ne(1) = 1;
    EXPECT_EXIT(
        {
            kalman_update();
        },
        testing::ExitedWithCode(1), "fewer than two ensemble members");
}
