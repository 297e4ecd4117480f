// The conversions of deck numbers into integers and cell counts at the edges of the 32-bit range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "simulator/deck/int_part.hpp"

namespace {

TEST(IntPart, TruncatesTowardZeroWithinASymmetricRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double x;
        int want;
    } cases[] = {
        {2.9, 2},           {-2.9, -2},          {0.0, 0},
        {2147483646.9, 2147483646},              {2147483647.0, 2147483647},
        {1e300, 2147483647}, {inf, 2147483647},  {-2147483646.9, -2147483646},
        {-2147483648.0, -2147483647},            {-1e300, -2147483647},
        {-inf, -2147483647}, {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(int_part(c.x), c.want) << c.x;
    // Every result can be negated.
    EXPECT_EQ(-int_part(-inf), 2147483647);
}

TEST(CellsAbove, SizesThatWouldWrapTheProduct) {
    const struct {
        int nx, ny, nz;
        bool above;
    } cases[] = {
        {3, 3, 2, false},
        {60000, 1, 1, false},
        {40, 40, 38, true},               // 60,800
        {60001, 1, 1, true},
        {2097152, 2097152, 4194304, true},  // 2^64: wraps to 0 in 64 bits
        {2147483647, 2147483647, 2147483647, true},
        {65536, 65536, 1, true},          // 2^32: wraps to 0 in 32 bits
        {1, 1, 2147483647, true},
        {-99999, 3, 2, false},            // not a cell count: judged as an invalid size
        {0, 5, 5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cells_above(c.nx, c.ny, c.nz, 60000), c.above) << c.nx << " " << c.ny << " " << c.nz;
}

}  // namespace
