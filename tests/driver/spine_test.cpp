// The driver's run inside the test: parameters, storage, inputs and the initial run of every
// member through the test double that stands next to the test program; each member's state
// vector lands in its column of mmat2.
#include <gtest/gtest.h>

#include "driver/assimctl.hpp"
#include "driver/driver.hpp"
#include "driver/forward.hpp"
#include "driver/parametr.hpp"
#include "driver/storage.hpp"
#include "runtime/format.hpp"
#include "tests/driver/case_files.hpp"
#include "tests/driver/fake_model.hpp"

namespace fs = std::filesystem;
using namespace tcase;

namespace {

// A value as the deck carries it (rounded to its field), read back by the test double.
double as_written(double v, int d) { return std::stod(rt::fmt_f(v, 10, d)); }

}  // namespace

TEST(Spine, InitialRunsFillTheEnsembleMatrix) {
    temp_dir dir;
    run_case s;
    s.ne = 3;
    write_case(dir.path, s);
    in_dir here(dir.path);
    READINVERSE_PAR();
    check_parametr();
    allocate_storage();
    read_truncation_map();
    read_ref_production();
    check_obsv_times();
    build_obsv_data();
    write_obsv_data();
    store.run_len = store.obsv_time(1);
    initial_runs();

    const PARAMETR& p = parametr;
    ASSERT_EQ(p.nxyz, 2025);
    EXPECT_EQ(store.nstate, 4 * 2025 + 9);
    EXPECT_EQ(store.nstate_fcs, 4 * 2025 + 5);
    EXPECT_EQ(store.run_len, 30.0);
    EXPECT_EQ(records("FAKE_KOVRA.log").size(), 3u);
    const std::vector<std::string> obsv = records("Obsv_Data.dat");
    ASSERT_EQ(obsv.size(), 2u);
    EXPECT_EQ(obsv[1].size(), 14u * 13);
    EXPECT_EQ(obsv[1].substr(0, 13), "   3021.00000");  // the injector's pressure at time 2

    const double T = 30.0;
    auto perm_at = [&](int n, int j, int i) { return as_written(perm_value(n, j, i, 1), 3); };
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        for (int j : {1, 17, 45})
            for (int i : {1, 30, 45}) {
                const int c = (j - 1) * 45 + i;
                EXPECT_NEAR(store.mmat2(c, n), y1_value(n, j, i, 1), 1e-12);
                EXPECT_NEAR(store.mmat2(2025 + c, n), y2_value(n, j, i, 1), 1e-12);
                const double poro = as_written(poro_value(n, j, i, 1), 5);
                EXPECT_NEAR(store.mmat2(2 * 2025 + c, n), fake::pressure(2500.0, poro, perm_at(n, j, i), T), 6e-4);
                EXPECT_NEAR(store.mmat2(3 * 2025 + c, n), 1.0 - fake::water_sat(0.2, poro, T), 6e-5);
            }
        // Predicted data: the injector's pressure, then water and liquid rates of PROD1..PROD4
        // at cells (9,5), (9,45), (41,45), (41,5).
        const int wi[4] = {9, 9, 41, 41}, wj[4] = {5, 45, 45, 5};
        const int d0 = 4 * 2025;
        EXPECT_NEAR(store.mmat2(d0 + 1, n), fake::injector_pwf(perm_at(n, 25, 25), T), 6e-4);
        for (int w = 1; w <= 4; ++w) {
            const double qw = fake::water_rate(w, perm_at(n, wj[w - 1], wi[w - 1]), T);
            const double qo = fake::oil_rate(w, T);
            EXPECT_NEAR(store.mmat2(d0 + 2 * w, n), qw, 6e-4);
            EXPECT_NEAR(store.mmat2(d0 + 2 * w + 1, n), qw + qo, 1.2e-3);
            EXPECT_NEAR(store.sim_obsv_data(1 + 3 * w, n), qo, 6e-4);  // oil rate: simulated, not picked
            EXPECT_EQ(store.obsv_sim(2 * w, n), store.sim_obsv_data(3 * w - 1, n));
        }
    }
    // The last member's maps stay in the member arrays.
    EXPECT_NEAR(forward.Y1(45, 45, 1), y1_value(3, 45, 45, 1), 1e-12);
    EXPECT_NEAR(store.poro(1, 1, 1), poro_value(3, 1, 1, 1), 1e-12);
}
