// The look-up table builders: segment rule, one-, two- and many-row tables, positivity, the
// pair builder and fitting from a later row.
#include "simulator/init/tlutab.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int NTAB = MXTABL;

// A built table with its rows (as handed back by the builder).
struct Table {
    std::vector<double> x, y, sl = std::vector<double>(NTAB, -7.0), in = std::vector<double>(NTAB, -7.0);
    std::vector<double> work = std::vector<double>(tlu_scratch(NTAB, 20), 0.0);
    double X0 = -1.0, XR = -1.0;
    int n = 0, ierr = -1;

    Table(std::vector<double> xs, std::vector<double> ys, int ipos = 0, int istart = 1, int ifit = 0)
        : x(std::move(xs)), y(std::move(ys)), n(static_cast<int>(x.size())) {
        BLDTBL(n, NTAB, TluVec(x.data(), n), TluVec(y.data(), n), X0, XR, TluVec(sl.data(), NTAB),
               TluVec(in.data(), NTAB), ierr, ipos, istart, ifit, TluVec(work.data(), (long)work.size()));
    }
    double value(double v) const {
        const double xn = (v - X0) / XR;
        const int k = tlu_segment(xn);
        return xn * sl[k - 1] + in[k - 1];
    }
    double slope(double v) const { return sl[tlu_segment((v - X0) / XR) - 1] / XR; }
};

TEST(TluSegment, TruncatesTowardZeroAndClamps) {
    struct Case { double x; int k; };
    const Case cases[] = {{0.0, 1},           {-0.5 / 1001, 1},   {-1.0 / 1001 * 0.999, 1},
                          {-3.0, 1},          {0.5 / 1001, 1},    {1.0 / 1001 * 1.0001, 2},
                          {0.5, 501},         {1000.5 / 1001, 1001}, {1.0, 1001},
                          {1.0e300, 1001},    {-1.0e300, 1},      {std::nan(""), 1}};
    for (const Case& c : cases) EXPECT_EQ(tlu_segment(c.x), c.k) << c.x;
}

TEST(Bldtbl, TwoRowsAreOneStraightLine) {
    const Table t({0.0, 10.0}, {1.0, 21.0});
    EXPECT_EQ(t.ierr, 0);
    EXPECT_EQ(t.X0, 0.0);
    EXPECT_EQ(t.XR, 10.0);
    EXPECT_DOUBLE_EQ(t.value(5.0), 11.0);
    EXPECT_DOUBLE_EQ(t.slope(5.0), 2.0);
    EXPECT_DOUBLE_EQ(t.value(-3.0), -5.0);  // segment 1 extended below
    EXPECT_DOUBLE_EQ(t.value(10.0), 21.0);  // k = 1002 clamped to 1001
    EXPECT_DOUBLE_EQ(t.value(15.0), 31.0);  // segment 1001 extended above
    EXPECT_EQ(t.x, (std::vector<double>{0.0, 10.0}));  // abscissae restored
    // Two rows are not tested: a negative value is accepted.
    const Table neg({1.0, 2.0}, {-1.0, 3.0}, 1);
    EXPECT_EQ(neg.ierr, 0);
    EXPECT_DOUBLE_EQ(neg.value(1.5), 1.0);
}

TEST(Bldtbl, OneRowIsConstantToFiftyMegapascal) {
    std::vector<double> x{3.0e6}, y{0.7};
    int n = 1, ierr = -1;
    double X0 = -1, XR = -1;
    std::vector<double> sl(NTAB), in(NTAB), work(10);  // scratch too short: the builder uses its own
    BLDTBL(n, NTAB, TluVec(x.data(), 1), TluVec(y.data(), 1), X0, XR, TluVec(sl.data(), NTAB),
           TluVec(in.data(), NTAB), ierr, 1, 1, 0, TluVec(work.data(), 10));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(X0, 0.0);
    EXPECT_EQ(XR, 5.0e7);
    EXPECT_EQ(x[0], 3.0e6);  // the caller's single row is left alone
    for (double v : {-1.0e6, 0.0, 3.0e6, 2.5e7, 5.0e7, 9.0e7}) {
        const double xn = (v - X0) / XR;
        const int k = tlu_segment(xn);
        EXPECT_EQ(xn * sl[k - 1] + in[k - 1], 0.7) << v;
    }
}

TEST(Bldtbl, ManyRowsInterpolateAndReportTheirFaults) {
    // Straight lines through three rows: exact away from the segment that holds the kink at
    // v = 1 (the rows need not fall on nodes), within one segment's error there.
    const Table t({0.0, 1.0, 3.0}, {0.0, 2.0, 3.0}, 1);
    EXPECT_EQ(t.ierr, 0);
    for (double v : {0.0, 0.5, 1.0, 2.0, 3.0}) {
        const double expect = v <= 1.0 ? 2.0 * v : 2.0 + 0.5 * (v - 1.0);
        EXPECT_NEAR(t.value(v), expect, v == 1.0 ? 1.5 * 3.0 / MXTABL : 1e-12) << v;
    }

    struct Case { const char* name; std::vector<double> x, y; int ipos, ierr; };
    const Case cases[] = {
        {"equal abscissae", {0.0, 1.0, 1.0, 2.0}, {1.0, 2.0, 3.0, 4.0}, 0, 2},
        {"decreasing abscissae", {0.0, 2.0, 1.0}, {1.0, 2.0, 3.0}, 0, 2},
        {"no range", {1.0, 2.0, 1.0}, {1.0, 2.0, 3.0}, 0, 2},
        {"first value 0 passes", {0.0, 1.0, 2.0}, {0.0, 2.0, 3.0}, 1, 0},
        {"later value 0 fails", {0.0, 1.0, 2.0}, {1.0, 0.0, 3.0}, 1, 4},
        {"negative first value fails", {0.0, 1.0, 2.0}, {-1.0, 2.0, 3.0}, 1, 4},
        {"no test without IPOS", {0.0, 1.0, 2.0}, {1.0, -2.0, 3.0}, 0, 0},
    };
    for (const Case& c : cases) {
        const Table f(c.x, c.y, c.ipos);
        EXPECT_EQ(f.ierr, c.ierr) << c.name;
        if (c.ierr >= 2) {  // nothing built
            EXPECT_EQ(f.sl[0], -7.0) << c.name;
            EXPECT_EQ(f.in[NTAB - 1], -7.0) << c.name;
        }
    }
}

TEST(Bldtbl, PositivityRepairRampsOverNonPositiveNodes) {
    // The spline overshoots below 0 between the rows; the repaired nodes are positive again.
    const Table s({0.0, 0.1, 0.2, 1.0}, {1.0, 1.0e-4, 1.0e-4, 1.0}, 1, 1, 1);
    ASSERT_TRUE(s.ierr == 0 || s.ierr == 1) << s.ierr;
    const Table raw({0.0, 0.1, 0.2, 1.0}, {1.0, 1.0e-4, 1.0e-4, 1.0}, 0, 1, 1);
    bool dips = false;
    for (int j = 1; j <= NTAB; ++j) {
        const double xj = (j - 1.0) / NTAB;
        dips = dips || xj * raw.sl[j - 1] + raw.in[j - 1] <= 0.0;
        EXPECT_GT(xj * s.sl[j - 1] + s.in[j - 1], 0.0) << j;
    }
    EXPECT_TRUE(dips);
    EXPECT_EQ(s.ierr, 1);
    // The spline passes through the rows (to within the node grid's linearisation).
    EXPECT_NEAR(raw.value(0.1), 1.0e-4, 1e-5);
    EXPECT_NEAR(raw.value(1.0), 1.0, 1e-12);
}

TEST(Tlulin, RepairRampsOrGivesUp) {
    // Rows y = 1 - x on 0..0.5, nodes every 0.3 up to 3: the extrapolated nodes from x = 1 on
    // are not positive and none after them is: code 3, SL and IN not written.
    std::vector<double> x{0.0, 0.5}, y{1.0, 0.5}, xt(11), yt(11), sl(10, -7.0), in(10, -7.0);
    int ierr = 0;
    TLULIN(TluVec(x.data(), 2), TluVec(y.data(), 2), 2, 0.0, 0.3, 10, TluVec(sl.data(), 10),
           TluVec(in.data(), 10), TluVec(xt.data(), 11), TluVec(yt.data(), 11), ierr, 1);
    EXPECT_EQ(ierr, 3);
    EXPECT_EQ(sl[0], -7.0);
    // Nodes 2.0, 0.5, -1.0, 0.0, 1.0: the third and fourth become a ramp from 0.5 to 1.0.
    std::vector<double> x3{0.0, 0.5, 1.0}, y3{2.0, -1.0, 1.0};
    ierr = 0;
    TLULIN(TluVec(x3.data(), 3), TluVec(y3.data(), 3), 3, 0.0, 0.25, 4, TluVec(sl.data(), 4),
           TluVec(in.data(), 4), TluVec(xt.data(), 5), TluVec(yt.data(), 5), ierr, 1);
    EXPECT_EQ(ierr, 1);
    EXPECT_DOUBLE_EQ(yt[2], 0.5 + (1.0 - 0.5) / 3.0);
    EXPECT_DOUBLE_EQ(yt[3], yt[2] + (1.0 - yt[2]) / 2.0);
    EXPECT_DOUBLE_EQ(sl[1], (yt[2] - yt[1]) / 0.25);
    // A table starting at 0 may stay at 0 up to its first row.
    std::vector<double> x0{0.25, 0.5, 1.0}, y0{0.0, 0.5, 1.0};
    ierr = 0;
    TLULIN(TluVec(x0.data(), 3), TluVec(y0.data(), 3), 3, 0.0, 0.25, 4, TluVec(sl.data(), 4),
           TluVec(in.data(), 4), TluVec(xt.data(), 5), TluVec(yt.data(), 5), ierr, 1);
    EXPECT_EQ(ierr, 0);
    EXPECT_DOUBLE_EQ(yt[1], 0.0);
}

TEST(Bldtbl, LaterStartRowHoldsItsValueBelow) {
    // Saturation-like rows; fitting from row 3 keeps the value of row 3 below it.
    const Table t({0.1, 0.2, 0.4, 0.7, 1.0}, {0.0, 0.05, 0.2, 0.5, 1.0}, 0, 3);
    EXPECT_EQ(t.ierr, 0);
    const double xs = (0.4 - 0.1) / 0.9;
    const int js = static_cast<int>(xs * NTAB) + 1;
    for (int j = 1; j < js; ++j) {
        EXPECT_EQ(t.sl[j - 1], 0.0) << j;
        EXPECT_NEAR(t.in[j - 1], 0.2, 1e-12) << j;
    }
    EXPECT_NEAR(t.value(0.1), 0.2, 1e-12);
    EXPECT_NEAR(t.value(0.3), 0.2, 1e-12);
    EXPECT_NEAR(t.value(0.4), 0.2, 1e-12);
    EXPECT_NEAR(t.value(0.55), 0.35, 1e-12);
    EXPECT_NEAR(t.value(1.0), 1.0, 1e-12);
    // From the last row: constant everywhere.
    const Table last({0.1, 0.2, 0.4}, {0.0, 0.05, 0.2}, 0, 3);
    EXPECT_EQ(last.ierr, 0);
    EXPECT_EQ(last.value(0.15), 0.2);
}

TEST(Bldtbl, SplineThroughACubicIsExact) {
    // The weighted spline reproduces a straight line exactly (all weights equal).
    const Table t({0.0, 0.3, 0.5, 1.0}, {1.0, 1.6, 2.0, 3.0}, 0, 1, 1);
    EXPECT_EQ(t.ierr, 0);
    for (double v : {0.0, 0.1, 0.45, 0.77, 1.0}) EXPECT_NEAR(t.value(v), 1.0 + 2.0 * v, 1e-12) << v;
}

struct Pair {
    std::vector<double> x, b, a, p;
    std::vector<double> sla = std::vector<double>(NTAB, -7.0), ina = sla, slb = sla, inb = sla;
    std::vector<double> work = std::vector<double>(tlu_scratch(NTAB, 10));
    double X0 = 0, XR = 0;
    int n, ierr = -1, ipos;
    Pair(std::vector<double> xs, std::vector<double> bs, std::vector<double> as, std::vector<double> ps, int ip)
        : x(std::move(xs)), b(std::move(bs)), a(std::move(as)), p(std::move(ps)), n((int)x.size()), ipos(ip) {
        BLDRTB(n, NTAB, TluVec(x.data(), n), TluVec(b.data(), n), TluVec(a.data(), n), TluVec(p.data(), n),
               X0, XR, TluVec(sla.data(), NTAB), TluVec(ina.data(), NTAB), TluVec(slb.data(), NTAB),
               TluVec(inb.data(), NTAB), ierr, ipos, 0, TluVec(work.data(), (long)work.size()));
    }
    // f(pressure, v) = b(v) * exp(a(v) * pressure)
    double value(double pressure, double v) const {
        const double xn = (v - X0) / XR;
        const int k = tlu_segment(xn);
        return (xn * slb[k - 1] + inb[k - 1]) * std::exp((xn * sla[k - 1] + ina[k - 1]) * pressure);
    }
};

TEST(Bldrtb, PairReproducesEachRowAtItsPressure) {
    const Pair q({0.0, 50.0, 100.0}, {1.1, 1.2, 1.3}, {-1.0e-9, -2.0e-9, -3.0e-9}, {1.0e6, 1.0e7, 2.0e7}, 2);
    EXPECT_EQ(q.ierr, 0);
    EXPECT_EQ(q.ipos, 1);  // IPOS 2 is handed back as 1
    // Exact at the end rows; the middle row lies inside a segment.
    EXPECT_NEAR(q.value(1.0e6, 0.0), 1.1, 1e-12);
    EXPECT_NEAR(q.value(1.0e7, 50.0), 1.2, 1e-4);
    EXPECT_NEAR(q.value(2.0e7, 100.0), 1.3, 1e-12);
    EXPECT_NEAR(q.sla[0] * 0.0 + q.ina[0], -1.0e-9, 1e-20);  // exponents turned back negative
    EXPECT_NEAR(q.b[1], 1.2, 1e-15);                          // values restored
}

TEST(Bldrtb, CodesOfBothTables) {
    struct Case { const char* name; std::vector<double> x, b, a; int ipos, ierr, ipos_after; };
    const std::vector<double> p{1.0e6, 2.0e6, 3.0e6};
    const Case cases[] = {
        {"positive exponent under IPOS 2", {0, 1, 2}, {1, 1, 1}, {-1e-9, 1e-9, -1e-9}, 2, 4, 1},
        {"zero prefactor", {0, 1, 2}, {1, 0, 1}, {1e-9, 1e-9, 1e-9}, 1, 40, 1},
        {"later zero exponent fails IPOS 1", {0, 1, 2}, {1, 1, 1}, {0, 0, 1e-9}, 1, 4, 1},
        {"exponents free under IPOS 3", {0, 1, 2}, {1, 1, 1}, {1e-9, -1e-9, 0}, 3, 0, 3},
        {"equal Rs", {0, 1, 1}, {1, 1, 1}, {1e-9, 1e-9, 1e-9}, 1, 22, 1},
    };
    for (const Case& c : cases) {
        const Pair q(c.x, c.b, c.a, p, c.ipos);
        EXPECT_EQ(q.ierr, c.ierr) << c.name;
        EXPECT_EQ(q.ipos, c.ipos_after) << c.name;
    }
}

TEST(Bldrtb, OneRowWidensInItsOwnBuffer) {
    const Pair q({5.0}, {2.0}, {1.0e-8}, {1.0e6}, 1);
    EXPECT_EQ(q.n, 2);
    EXPECT_EQ(q.X0, 5.0);
    EXPECT_NEAR(q.XR, 0.1, 1e-15);
    EXPECT_NEAR(q.value(1.0e6, 5.0), 2.0, 1e-12);
    // The second row lies at (P + 1) * 5 with the same value.
    EXPECT_NEAR(q.value((1.0e6 + 1.0) * 5.0, 5.1), 2.0, 1e-12);
}

TEST(Tdsolv, SolvesATridiagonalSystem) {
    // [2 1 0; 1 3 1; 0 1 2] s = [4 10 8] has s = (1, 2, 3).
    std::vector<double> sub{0, 1, 1}, diag{2, 3, 2}, sup{1, 1, 0}, rhs{4, 10, 8};
    TDSOLV(TluVec(sub.data(), 3), TluVec(diag.data(), 3), TluVec(sup.data(), 3), 3, TluVec(rhs.data(), 3));
    EXPECT_NEAR(rhs[0], 1.0, 1e-14);
    EXPECT_NEAR(rhs[1], 2.0, 1e-14);
    EXPECT_NEAR(rhs[2], 3.0, 1e-14);
}

}  // namespace
