// FTSRCH on one small table: rates 0, 10, 20; WHP 100, 200; no ratio axes; BHP = 1000 + 5 x rate
// at WHP 100 and 2000 + 10 x rate at WHP 200. Forward clamping and slopes, inverse search.
#include <gtest/gtest.h>

#include <vector>

#include "simulator/init/outctl.hpp"
#include "simulator/wells/flotab.hpp"

namespace {

struct Table {
    std::vector<double> bhp = std::vector<double>(10 * 10 * 10 * 10, 0.0);
    double rat[10] = {0.0, 10.0, 20.0}, whp[10] = {100.0, 200.0}, gor[10] = {0.0}, cut[10] = {0.0};
    Table() {
        for (int r = 0; r < 3; ++r) {
            bhp[1000 * r] = 1000.0 + 5.0 * rat[r];
            bhp[1000 * r + 100] = 2000.0 + 10.0 * rat[r];
        }
    }
    // Forward: BHP and slope at (rate, whp).
    std::pair<double, double> forward(double rate, double w) const {
        double b = 0.0, d = -1.0;
        FTSRCH(0.0, rate, 0.0, w, b, bhp.data(), rat, whp, gor, cut, 3, 2, 1, 1, 10, d, 1, 0);
        return {b, d};
    }
    double inverse(double rate, double b) const {
        double w = 0.0, d = -1.0;
        FTSRCH(0.0, rate, 0.0, w, b, bhp.data(), rat, whp, gor, cut, 3, 2, 1, 1, 10, d, 1, 1);
        EXPECT_EQ(d, 0.0);
        return w;
    }
};

TEST(Ftsrch, ForwardClampsAndKeepsTheSlopeOnlyInsideTheRateAxis) {
    OUTCTL.IDEBUG = 0;
    const Table t;
    struct Case {
        double rate, whp, bhp, slope;
    };
    for (const Case& c : {Case{5.0, 100.0, 1025.0, 5.0}, Case{10.0, 150.0, 1575.0, 7.5},
                          Case{-3.0, 100.0, 1000.0, 0.0},     // below the first rate
                          Case{20.0, 200.0, 2200.0, 10.0},    // at the last rate
                          Case{25.0, 200.0, 2200.0, 0.0},     // above it
                          Case{10.0, 50.0, 1050.0, 5.0},      // WHP below its axis
                          Case{10.0, 900.0, 2100.0, 10.0}}) {  // and above
        const auto [b, d] = t.forward(c.rate, c.whp);
        EXPECT_DOUBLE_EQ(b, c.bhp) << c.rate << " " << c.whp;
        EXPECT_DOUBLE_EQ(d, c.slope) << c.rate << " " << c.whp;
    }
}

TEST(Ftsrch, InverseScansDownFromTheTopWhpInterval) {
    OUTCTL.IDEBUG = 0;
    const Table t;
    // At rate 10: BHP 1050 at WHP 100 and 2100 at WHP 200.
    EXPECT_DOUBLE_EQ(t.inverse(10.0, 2100.0), 200.0);  // Bhi of the top interval
    EXPECT_EQ(t.inverse(10.0, 2100.5), -1.0);          // above it
    EXPECT_DOUBLE_EQ(t.inverse(10.0, 1575.0), 150.0);
    EXPECT_DOUBLE_EQ(t.inverse(10.0, 1050.0), 100.0);
    EXPECT_EQ(t.inverse(10.0, 1049.0), -2.0);  // below the lowest WHP point
}

TEST(Ftsrch, SingleWhpTableReadsZeroAboveItInTheInverse) {
    // Kept as the table stands: the second WHP point holds 0.0, so any positive BHP is above.
    OUTCTL.IDEBUG = 0;
    Table t;
    double w = 0.0, b = 1500.0, d = 0.0;
    for (int r = 0; r < 3; ++r) t.bhp[1000 * r + 100] = 0.0;
    FTSRCH(0.0, 10.0, 0.0, w, b, t.bhp.data(), t.rat, t.whp, t.gor, t.cut, 3, 1, 1, 1, 10, d, 1, 1);
    EXPECT_EQ(w, -1.0);
}

}  // namespace

namespace {

TEST(Ftsrch, InverseOnAFlatTopIntervalGivesItsHighestWhp) {
    // WHP 100, 200, 300 with BHP 1000, 2000, 2000 at every rate: the top interval is flat, and a
    // BHP of 2000 lies on all of it. The answer is its top WHP, never a 0/0.
    OUTCTL.IDEBUG = 0;
    Table t;
    t.whp[2] = 300.0;
    for (int r = 0; r < 3; ++r) {
        t.bhp[1000 * r] = 1000.0;
        t.bhp[1000 * r + 100] = 2000.0;
        t.bhp[1000 * r + 200] = 2000.0;
    }
    auto inverse = [&](double b) {
        double w = 0.0, d = -1.0;
        FTSRCH(0.0, 10.0, 0.0, w, b, t.bhp.data(), t.rat, t.whp, t.gor, t.cut, 3, 3, 1, 1, 10, d,
               1, 1);
        return w;
    };
    EXPECT_EQ(inverse(2000.0), 300.0);
    EXPECT_DOUBLE_EQ(inverse(1500.0), 150.0);  // below the flat part the scan goes on down
    EXPECT_EQ(inverse(2000.5), -1.0);
}

}  // namespace
