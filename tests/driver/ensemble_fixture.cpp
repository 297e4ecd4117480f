/*
 * Sets up the shared parametr and store for small in-memory ensemble tests that use no input
 * files. small_case resets parametr to a five-well, three-facies case, allocates storage, and
 * fills the truncation lines, observation times and variances. place_wells and fill_members then
 * write member columns of store.mmat2 at row(), which lays out each layer as four nx × ny blocks.
 * fill_members(false) overwrites well cells, so it must run before place_wells; fill_members(true)
 * leaves their first two fields alone.
 */
#include "tests/driver/ensemble_fixture.hpp"

#include <cmath>

#include "driver/assimctl.hpp"
#include "driver/driver.hpp"
#include "driver/forward.hpp"
#include "driver/parametr.hpp"
#include "driver/storage.hpp"

namespace efix {

namespace {
const int WELL_I[5] = {1, 2, 3, 1, 2};
const int WELL_J[5] = {1, 1, 2, 3, 4};
}  // namespace

int well_j(int w) { return WELL_J[w - 1]; }
int well_i(int w) { return WELL_I[w - 1]; }

int row(int f, int j, int i, int k) {
    const PARAMETR& p = parametr;
    // Layers come outermost, then the four fields, then rows, with i fastest. For nx = 3, ny = 4,
    // row(2, 1, 1, 1) = 12 + 1 = 13.
    return (k - 1) * 4 * p.nxy + (f - 1) * p.nxy + (j - 1) * p.nx + i;
}

void small_case(int nx, int ny, int nz, int ne, int nobs, double var_facies) {
    PARAMETR& p = parametr;
    // Resetting to defaults first keeps anything from an earlier test from carrying over.
    p = PARAMETR{};
    p.nx = nx;
    p.ny = ny;
    p.nz = nz;
    p.nxy = nx * ny;
    p.nxyz = nx * ny * nz;
    p.nwell = 5;
    p.nfcsobs = 5 * nz;
    p.nobs = nobs;
    p.nextra = 0;
    p.prod_data = 9;
    p.obsv_data_num = 9 + p.nfcsobs;
    p.nsim = 13;
    p.ncol = 3;
    p.xfcsobs.allocate(nz, 5);
    p.yfcsobs.allocate(nz, 5);
    p.wellfcs.allocate(nz, 5);
    for (int k = 1; k <= nz; ++k)
        for (int w = 1; w <= 5; ++w) {
            p.xfcsobs(k, w) = WELL_I[w - 1];
            p.yfcsobs(k, w) = WELL_J[w - 1];
            p.wellfcs(k, w) = 1.0;
        }
    p.sigma_bhp = 20.0;
    p.var_rate = 4.0;
    p.nfcs = 3;
    p.fcode1 = 1.0;
    p.fcode2 = 2.0;
    p.fcode3 = 3.0;
    p.fcode4 = 2.0;
    p.fcode5 = 2.0;
    p.fcode6 = 3.0;
    p.fcode7 = 1.0;
    p.var_facies = var_facies;
    p.fcs2perm.allocate(3);
    p.fcs2poro.allocate(3);
    for (int c = 1; c <= 3; ++c) {
        p.fcs2perm(c) = 100.0 * c;
        p.fcs2poro(c) = 0.1 * c;
    }
    p.ne = ne;
    p.ne_min = 2;
    p.sw_min = 0.2;
    p.so_min = 0.2;
    p.p_max = 4000.0;
    p.p_min = 500.0;

    // allocate_storage comes only after every size above is set.
    allocate_storage();
    assimctl_storage& s = store;
    for (int k = 1; k <= nz; ++k) {
        s.rlist(k, 1) = 0.0;
        s.rlist(k, 2) = 0.0;
        s.rlist(k, 3) = std::sqrt(2.0);
        s.thetalist(k, 1) = 0.75 * M_PI;
        s.thetalist(k, 2) = 0.5 * M_PI;
        s.thetalist(k, 3) = 0.25 * M_PI;
    }
    for (int t = 1; t <= nobs; ++t) s.obsv_time(t) = 30.0 * t;
    s.time_index = 1;
    s.current_ne(1) = ne;
    // Entry 1 is the bottom-hole pressure variance (20² = 400), entries 2 to 9 are the rate
    // variance, and the rest are the facies variance.
    s.obsv_var(1) = p.sigma_bhp * p.sigma_bhp;
    for (int i = 2; i <= 9; ++i) s.obsv_var(i) = p.var_rate;
    for (int i = 10; i <= p.obsv_data_num; ++i) s.obsv_var(i) = p.var_facies;
}

void place_wells(int j, const std::string& off) {
    const PARAMETR& p = parametr;
    for (int k = 1; k <= p.nz; ++k)
        for (int w = 1; w <= 5; ++w) {
            // off lists well digits: with "13", wells 1 and 3 get Y2 = -50 and the others +50.
            const bool mismatch = off.find(static_cast<char>('0' + w)) != std::string::npos;
            store.mmat2(row(1, WELL_J[w - 1], WELL_I[w - 1], k), j) = 1.0;
            store.mmat2(row(2, WELL_J[w - 1], WELL_I[w - 1], k), j) = mismatch ? -50.0 : 50.0;
        }
}

void fill_members(bool keep_wells) {
    const PARAMETR& p = parametr;
    assimctl_storage& s = store;
    for (int j = 1; j <= p.ne; ++j)
        for (int k = 1; k <= p.nz; ++k)
            for (int jy = 1; jy <= p.ny; ++jy)
                for (int ix = 1; ix <= p.nx; ++ix) {
                    bool well = false;
                    for (int w = 0; w < 5; ++w) well = well || (jy == WELL_J[w] && ix == WELL_I[w]);
                    for (int f = 1; f <= 4; ++f) {
                        // With keep_wells, Y1 and Y2 at well cells keep what place_wells wrote
                        // there.
                        if (keep_wells && well && f <= 2) continue;
                        const double base = std::sin(1.3 * j + 0.7 * ix + 0.4 * jy + 0.9 * f + k);
                        const double v = f == 3 ? 2500.0 + 300.0 * base : f == 4 ? 0.5 + 0.2 * base : base;
                        s.mmat2(row(f, jy, ix, k), j) = v;
                    }
                }
    // The last nine rows of each column are filled as well data: row 1 near 3000, rows 2 to 9 near
    // 50.
    for (int j = 1; j <= p.ne; ++j)
        for (int i = 1; i <= 9; ++i)
            s.mmat2(s.nstate - 9 + i, j) = (i == 1 ? 3000.0 : 50.0) + 10.0 * std::cos(0.37 * j * i + 0.5 * i);
}

}  // namespace efix
