// The truncation model: regions of the plane of (Y1, Y2) cut by three lines per layer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "driver/assimctl.hpp"
#include "driver/forward.hpp"
#include "driver/parametr.hpp"
#include "driver/storage.hpp"
#include "tests/driver/case_files.hpp"

using namespace tcase;

namespace {

// A line in normal form, the points (x, y) with x cos(theta) + y sin(theta) = r; SHRE gives its y
// at a given x, as checked below for y = x and y = 2 - x.
struct line {
    double r, theta;
};

// Two layers of lines: layer 1 y = x, y = 0, y = 2 - x; layer 2 y = 3 - 0.2x, y = x, y = 2 - x.
const line SETS[2][3] = {
    {{0.0, 0.75 * M_PI}, {0.0, 0.5 * M_PI}, {std::sqrt(2.0), 0.25 * M_PI}},
    {{3.0 / std::sqrt(1.04), std::atan2(1.0, 0.2)}, {0.0, 0.75 * M_PI}, {std::sqrt(2.0), 0.25 * M_PI}},
};

// Builds one row of nx cells per layer, one layer per line set, with facies codes 1 to 7 so each
// code equals its region number, then copies the sets into the 1-based rlist and thetalist.
void set_model(int nx, int nsets, const line (*sets)[3]) {
    PARAMETR& p = parametr;
    p.nx = nx;
    p.ny = 1;
    p.nz = nsets;
    p.nxy = nx;
    p.nxyz = nx * nsets;
    p.nfcs = 3;
    p.fcode1 = 1;
    p.fcode2 = 2;
    p.fcode3 = 3;
    p.fcode4 = 4;
    p.fcode5 = 5;
    p.fcode6 = 6;
    p.fcode7 = 7;
    CONMATY1Y2();
    store.rlist.allocate(nsets, 3);
    store.thetalist.allocate(nsets, 3);
    for (int k = 1; k <= nsets; ++k)
        for (int m = 1; m <= 3; ++m) {
            store.rlist(k, m) = sets[k - 1][m - 1].r;
            store.thetalist(k, m) = sets[k - 1][m - 1].theta;
        }
}

}  // namespace

TEST(Truncation, SevenPointsOfBothLineSets) {
    const double points[2][7][2] = {
        {{1, 0.5}, {-1, -0.5}, {3, -0.5}, {-1, 0.5}, {3, 0.5}, {1, 5}, {1, -5}},
        {{1, 2}, {-2, 0}, {3, 0}, {-3, 4}, {4, 3}, {0, 5}, {1, 0}},
    };
    set_model(7, 2, SETS);
    // Point i of set k goes into cell i of layer k, so each layer is tested against its own lines.
    for (int k = 1; k <= 2; ++k)
        for (int i = 1; i <= 7; ++i) {
            forward.Y1(1, i, k) = points[k - 1][i - 1][0];
            forward.Y2(1, i, k) = points[k - 1][i - 1][1];
        }
    // Layers in either order give the same codes.
    FORWARD_SIMU(store.rlist, store.thetalist, 2);
    FORWARD_SIMU(store.rlist, store.thetalist, 1);
    const double regions[7] = {7, 3, 5, 2, 6, 1, 4};
    for (int k = 1; k <= 2; ++k)
        for (int i = 1; i <= 7; ++i) EXPECT_EQ(forward.facies(1, i, k), regions[i - 1]) << k << " " << i;

    truncation_vertex v;
    ASSERT_TRUE(truncation_vertex_of(store.rlist, store.thetalist, 1, v));
    EXPECT_FALSE(v.below);
    EXPECT_NEAR(v.xmid, 1.0, 1e-12);
    EXPECT_EQ(v.xmid, v.x13);
    // Layer 2: 3 - 0.2x = x gives x12 = 2.5, 3 - 0.2x = 2 - x gives x13 = -1.25, and x = 2 - x
    // gives x23 = 1, the middle value and so xmid.
    ASSERT_TRUE(truncation_vertex_of(store.rlist, store.thetalist, 2, v));
    EXPECT_TRUE(v.below);
    EXPECT_NEAR(v.x12, 2.5, 1e-12);
    EXPECT_NEAR(v.x13, -1.25, 1e-12);
    EXPECT_EQ(v.xmid, v.x23);
}

TEST(Truncation, BoundariesAndNotANumber) {
    set_model(4, 1, SETS);
    // (3, 0) lies on y = 0 and counts as not above it: above one line only, right of xmax,
    // region 5 (not 6). A coordinate that is not a number is above no line: region 4.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double points[4][2] = {{3, 0}, {nan, 0.5}, {1, nan}, {1, 0.9}};
    for (int i = 1; i <= 4; ++i) {
        forward.Y1(1, i, 1) = points[i - 1][0];
        forward.Y2(1, i, 1) = points[i - 1][1];
    }
    FORWARD_SIMU(store.rlist, store.thetalist, 1);
    EXPECT_EQ(forward.facies(1, 1, 1), 5);
    EXPECT_EQ(forward.facies(1, 2, 1), 4);
    EXPECT_EQ(forward.facies(1, 3, 1), 4);
    // (1, 0.9) is above y = 0 but below y = x and y = 2 - x, the same sides as (1, 0.5) in the
    // first test, so region 7.
    EXPECT_EQ(forward.facies(1, 4, 1), 7);
    EXPECT_NEAR(SHRE(0.0, 0.75 * M_PI, 1.0), 1.0, 1e-15);
    EXPECT_NEAR(SHRE(std::sqrt(2.0), 0.25 * M_PI, 0.5), 1.5, 1e-15);
}

TEST(Truncation, DegenerateLinesAreRefusedAtReadTime) {
    // Three degenerate sets: two lines with equal theta never meet, a first line at exactly pi/2,
    // and three lines through the origin that meet in one point.
    const line parallel[1][3] = {{{0.0, 0.75 * M_PI}, {1.0, 0.75 * M_PI}, {std::sqrt(2.0), 0.25 * M_PI}}};
    const line first_flat[1][3] = {{{0.0, 1.5707963267948966}, {0.0, 0.75 * M_PI}, {std::sqrt(2.0), 0.25 * M_PI}}};
    const line one_point[1][3] = {{{0.0, 0.75 * M_PI}, {0.0, 0.25 * M_PI}, {0.0, 0.6 * M_PI}}};
    truncation_vertex v;
    set_model(1, 1, parallel);
    EXPECT_FALSE(truncation_vertex_of(store.rlist, store.thetalist, 1, v));
    set_model(1, 1, first_flat);
    EXPECT_FALSE(truncation_vertex_of(store.rlist, store.thetalist, 1, v));
    set_model(1, 1, one_point);
    EXPECT_FALSE(truncation_vertex_of(store.rlist, store.thetalist, 1, v));

    temp_dir dir;
    in_dir here(dir.path);
    // The file's first two lines share one theta, so reading it must stop the run; the CRLF
    // endings are part of the input being read.
    write_text("Truncation_map.dat",
               "r\r\n   0.00000000000   1.00000000000   1.41421356237\r\n"
               "theta\r\n  2.3561944902  2.3561944902  0.7853981634\r\n");
    // In the expected message, " +" lets any run of spaces stand before the layer number.
    EXPECT_EXIT(
        {
            read_truncation_map();
        },
        testing::ExitedWithCode(1), "Degenerate truncation lines in layer +1");
}
