// State vector packing and the matrix inverse.
#include <gtest/gtest.h>

#include "driver/driver.hpp"
#include "driver/parametr.hpp"
#include "tests/driver/case_files.hpp"

namespace {

// Sets the grid through tcase and the two counts that the packing reads from the shared parametr.
// The tests below show that FLATTEN's length must be four times the cell count plus prod_data,
// while PARTITION subtracts nfcsobs from its length.
void set_grid(int nx, int ny, int nz, int prod_data, int nfcsobs) {
    tcase::set_grid(nx, ny, nz);
    PARAMETR& p = parametr;
    p.prod_data = prod_data;
    p.nfcsobs = nfcsobs;
}

// Four fields whose values name their field and cell: f*1000 + k*100 + j*10 + i.
struct fields {
    // Each field is indexed (row j, column i, layer k). d holds nd data values -1, -2, ..., so any
    // packed position can be traced back to the field, cell or datum it came from.
    darray<double> f[4];
    darray<double> d;
    fields(int nx, int ny, int nz, int nd, bool fill) {
        for (int n = 0; n < 4; ++n) {
            f[n].allocate(ny, nx, nz);
            // With fill false the fields stay as allocated and serve as PARTITION's output.
            if (fill)
                for (int k = 1; k <= nz; ++k)
                    for (int j = 1; j <= ny; ++j)
                        for (int i = 1; i <= nx; ++i) f[n](j, i, k) = (n + 1) * 1000 + k * 100 + j * 10 + i;
        }
        d.allocate(nd);
        for (int m = 1; m <= nd; ++m) d(m) = -m;
    }
};

// Fills an n x n matrix row by row from the list, which must hold exactly n*n values.
darray<double> matrix(int n, std::initializer_list<double> rows) {
    darray<double> a;
    a.allocate(n, n);
    auto it = rows.begin();
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) a(i, j) = *it++;
    return a;
}

}  // namespace

// In the 3 x 2 x 2 grid each field has 6 cells per layer. The vector runs layer by layer, with the
// four fields in turn within a layer and i fastest, then j, within a field; the prod_data values
// follow. For example, pressure (1, 2, 2) lands at 24 + 2*6 + 2 = 38.
TEST(Packing, PositionsOfFieldsAndData) {
    set_grid(3, 2, 2, 2, 10);
    fields in(3, 2, 2, 2, true);
    darray<double> v;
    v.allocate(50);
    FLATTEN(in.f[0], in.f[1], in.f[2], in.f[3], in.d, 50, v);
    EXPECT_EQ(v(4), in.f[0](2, 1, 1));   // Y1(2, 1, 1)
    EXPECT_EQ(v(9), in.f[1](1, 3, 1));   // Y2(1, 3, 1)
    EXPECT_EQ(v(24), in.f[3](2, 3, 1));  // oil saturation (2, 3, 1)
    EXPECT_EQ(v(25), in.f[0](1, 1, 2));  // Y1(1, 1, 2)
    EXPECT_EQ(v(38), in.f[2](1, 2, 2));  // pressure (1, 2, 2)
    EXPECT_EQ(v(49), -1.0);
    EXPECT_EQ(v(50), -2.0);

    // 51 is not 4*12 + prod_data = 50, so FLATTEN stops with status 1.
    EXPECT_EXIT(
        {
            darray<double> w;
            w.allocate(51);
            FLATTEN(in.f[0], in.f[1], in.f[2], in.f[3], in.d, 51, w);
        },
        testing::ExitedWithCode(1), "size error in flatten, Stopped!");
}

TEST(Packing, PartitionInvertsFlattenAndIgnoresTheTail) {
    set_grid(4, 2, 3, 2, 5);
    fields in(4, 2, 3, 2, true), out(4, 2, 3, 2, false);
    darray<double> v;
    v.allocate(4 * 24 + 5);
    // v has room for 5 more values after the 96 field values, but only 96 + prod_data = 98
    // positions are packed.
    FLATTEN(in.f[0], in.f[1], in.f[2], in.f[3], in.d, 4 * 24 + 2, v);
    for (int m = 1; m <= 5; ++m) v(4 * 24 + m) = 1e9;  // the facies indicators: not read
    // 101 - nfcsobs = 96 matches the field values, so the 1e9 tail is never read back.
    PARTITION(out.f[0], out.f[1], out.f[2], out.f[3], 4 * 24 + 5, v);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(out.f[n].v, in.f[n].v) << n;

    // 100 - 5 = 95 does not match the 96 field values, so PARTITION stops.
    EXPECT_EXIT(
        {
            PARTITION(out.f[0], out.f[1], out.f[2], out.f[3], 4 * 24 + 4, v);
        },
        testing::ExitedWithCode(1), "utilities, Ln100: mistake! itemp/=nm-nfcsobs, STOPPED!");
}

TEST(Brinv, KnownInverses) {
    // flag starts at 7 so that the check below shows BRINV sets it to 0 on success.
    int flag = 7;
    darray<double> a = matrix(1, {4});
    BRINV(a, 1, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(a(1, 1), 0.25);

    a = matrix(2, {1, 2, 3, 4});
    BRINV(a, 2, flag);
    EXPECT_DOUBLE_EQ(a(1, 1), -2.0);
    EXPECT_DOUBLE_EQ(a(1, 2), 1.0);
    EXPECT_DOUBLE_EQ(a(2, 1), 1.5);
    EXPECT_DOUBLE_EQ(a(2, 2), -0.5);

    // A 4 x 4 with pivots off the diagonal and ties of magnitude: A * inv(A) = I.
    const darray<double> orig = matrix(4, {0, 2, -1, 3, 2, 0, 4, 1, -4, 1, 0, 2, 1, 4, 2, 0});
    a = orig;
    BRINV(a, 4, flag);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
            double s = 0;
            for (int e = 1; e <= 4; ++e) s += orig(i, e) * a(e, j);
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-14) << i << " " << j;
        }

    // A tiny but nonzero diagonal is still inverted.
    a = matrix(2, {1e-15, 0, 0, 1e-15});
    BRINV(a, 2, flag);
    EXPECT_DOUBLE_EQ(a(1, 1), 1e15);

    darray<double> untouched = matrix(1, {5});
    // Order 0 sets flag to 0 and leaves the matrix unchanged.
    BRINV(untouched, 0, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(untouched(1, 1), 5.0);
}

TEST(Brinv, SingularStops) {
    // Entries of 1e-17 stop BRINV just as exact zeros do, unlike the 1e-15 diagonal accepted
    // above.
    for (double tiny : {0.0, 1e-17}) {
        darray<double> a = matrix(2, {tiny, tiny, -tiny, tiny});
        int flag = 0;
        EXPECT_EXIT(
            {
                BRINV(a, 2, flag);
            },
            testing::ExitedWithCode(1), "Matrix is singular in inverse computation");
    }
    // Singular at the second step only.
    darray<double> b = matrix(2, {1, 2, 2, 4});
    int flag = 0;
    EXPECT_EXIT(
        {
            BRINV(b, 2, flag);
        },
        testing::ExitedWithCode(1), "Matrix is singular");
}
