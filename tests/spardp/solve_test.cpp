// The numeric factorisation and solve: known solutions, random systems against a dense LU, the
// scratch check and the zero-pivot stop.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/spardp/fixture.hpp"

using namespace spardp_test;

namespace {

// Coefficients for a pattern: off-diagonal entries in (-1, 1), each diagonal larger than the
// sum of its row's other magnitudes.
std::vector<double> dominant_values(const Pattern& p, int N, std::mt19937& gen) {
    // Off-diagonals are drawn first and summed. The diagonal is written after its row's loop, with
    // magnitude at least sum + 0.5 and a random sign. This strict dominance holds in every
    // principal submatrix, so no pivot vanishes in any symmetric elimination order. Each row is
    // expected to hold its diagonal entry.
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> A(p.NNZ);
    for (int r = 1; r <= N; ++r) {
        double sum = 0.0;
        int diag = 0;
        for (int j = p.IA[r - 1]; j < p.IA[r]; ++j) {
            if (p.JA[j - 1] == r) {
                diag = j;
                continue;
            }
            A[j - 1] = u(gen);
            sum += std::fabs(A[j - 1]);
        }
        A[diag - 1] = (u(gen) < 0 ? -1.0 : 1.0) * (sum + 0.5 + std::fabs(u(gen)));
    }
    return A;
}

// Work-array size in words passed to guaset for the small models below.
constexpr std::size_t SMALL_WORK = 300000;

// Solution vector plus the length of slot 7, the upper factor's entry count, which sizes the
// scratch.
struct Solve {
    std::vector<double> x;
    int NU = 0;
};

// IWNEXT - 1 is passed as the count of work words in use. The scratch is exactly N + NU words, the
// amount EQSOL1 demands; one word fewer stops the run, as ScratchOneWordShortStops shows.
Solve eqsol1(const Model& m, Layout& s, const std::vector<double>& A, const std::vector<double>& b) {
    const int N = m.NUNK();
    Solve out;
    out.NU = s.SLT.LNSLOT(7);
    out.x.assign(N, std::numeric_limits<double>::quiet_NaN());  // the old content is never read
    std::vector<double> scr(N + out.NU);  // exactly the scratch needed
    spardp::EQSOL1(s.IWNEXT - 1, s.data(), s.NZMAT, A.data(), N, b.data(), out.x.data(),
                   (std::int64_t)scr.size(), scr.data(), s.SLT, spardp::Units{});
    return out;
}

}  // namespace

// Identity permutation. IL = {1,1,2} gives row 1 no lower entries and row 2 one, in column 1. IU =
// {1,2,2} gives row 1 one upper entry, in column 2. UFAC receives the scaled upper entry a12 / a11
// = 1 / 4.
TEST(Dnumft, TwoByTwo) {
    // One cell, two unknowns: 4 1 / 2 3, right-hand side 5 5.
    const int PERM[] = {1, 2}, IA[] = {1, 3, 5}, JA[] = {1, 2, 1, 2}, IL[] = {1, 1, 2}, JL[] = {1},
              IU[] = {1, 2, 2}, JU[] = {2};
    const double A[] = {4, 1, 2, 3}, B[] = {5, 5};
    double X[2] = {7, 7}, UFAC[1] = {0}, ZWK[2] = {0, 0};
    // A return of 0 means no bad pivot. X starts at 7 to show it is overwritten.
    EXPECT_EQ(spardp::DNUMFT(2, PERM, PERM, PERM, IA, JA, A, X, B, IL, JL, IU, JU, UFAC, ZWK), 0);
    EXPECT_EQ(X[0], 1.0);
    EXPECT_EQ(X[1], 1.0);
    EXPECT_EQ(UFAC[0], 0.25);
    // Forward: 5 / 4 = 1.25, then (5 - 2 * 1.25) / 2.5 with the second pivot 3 - 2 * 0.25; the
    // back substitution leaves the solution in elimination order.
    EXPECT_EQ(ZWK[0], 1.0);
    EXPECT_EQ(ZWK[1], 1.0);
}

// Each model's pattern from pointa must agree with guaset's NZMAT before values are drawn. The
// fixed seed keeps the runs repeatable.
TEST(Eqsol1, RandomSystemsAgainstDenseLU) {
    struct Case {
        int nx, ny, nz, neqc;
        std::set<int> inactive;
        std::vector<std::vector<Cell>> wells;
    };
    const std::vector<Case> cases = {
        {8, 1, 1, 3, {}, {{{3, 1, 1}}}},
        {6, 5, 1, 3, {}, {{{1, 1, 1}}, {{6, 5, 1}, {3, 3, 1}}}},
        {5, 4, 1, 2, {7}, {{{3, 2, 1}}, {}}},
        {4, 3, 3, 3, {}, {{{1, 1, 1}, {1, 1, 2}, {1, 1, 3}}, {{4, 3, 1}}}},
        {3, 3, 2, 2, {}, {{{2, 2, 1}, {2, 2, 2}}, {{1, 3, 2}}, {{3, 1, 1}}}},
    };
    std::mt19937 gen(1234);
    for (const Case& c : cases) {
        const Model m = make_model(c.nx, c.ny, c.nz, c.neqc, c.inactive, c.wells);
        const int N = m.NUNK();
        Layout s;
        guaset(m, s, SMALL_WORK);
        EXPECT_EQ(s.SLT.LNSLOT(7), s.SLT.LNSLOT(8));
        const Pattern p = pointa(m);
        ASSERT_EQ(s.NZMAT, p.NNZ);
        for (int trial = 0; trial < 3; ++trial) {
            const std::vector<double> A = dominant_values(p, N, gen);
            std::vector<double> b(N);
            std::uniform_real_distribution<double> u(-10.0, 10.0);
            for (double& v : b) v = u(gen);
            const std::vector<double> A0 = A, b0 = b;
            const Solve x = eqsol1(m, s, A, b);
            // EQSOL1 must leave the coefficients and right-hand side unchanged.
            EXPECT_EQ(A, A0);
            EXPECT_EQ(b, b0);
            const std::vector<double> xd = dense_solve(N, p.IA, p.JA, A, b);
            // The residual is scaled by the largest |A_ij x_j| or |b_i| of any row. The difference
            // from the dense LU is scaled by the largest dense component.
            double rmax = 0.0, scale = 0.0, dmax = 0.0, xmax = 0.0;
            for (int r = 1; r <= N; ++r) {
                double ax = 0.0, asum = 0.0;
                for (int j = p.IA[r - 1]; j < p.IA[r]; ++j) {
                    ax += A[j - 1] * x.x[p.JA[j - 1] - 1];
                    asum += std::fabs(A[j - 1] * x.x[p.JA[j - 1] - 1]);
                }
                rmax = std::max(rmax, std::fabs(b[r - 1] - ax));
                scale = std::max(scale, std::max(asum, std::fabs(b[r - 1])));
                dmax = std::max(dmax, std::fabs(x.x[r - 1] - xd[r - 1]));
                xmax = std::max(xmax, std::fabs(xd[r - 1]));
            }
            EXPECT_LT(rmax / scale, 1e-12) << c.nx << "x" << c.ny << "x" << c.nz;
            EXPECT_LT(dmax / xmax, 1e-10) << c.nx << "x" << c.ny << "x" << c.nz;
        }
    }
}

TEST(Eqsol1, WellWithoutCompletionsAndSingleCell) {
    // One cell with two unknowns and a well without completions: the well's unknown is its
    // right-hand side over its diagonal, returned at NEQC*NACT + 1.
    const Model m = make_model(1, 1, 1, 2, {}, {{}});
    Layout s;
    guaset(m, s, SMALL_WORK);
    ASSERT_EQ(s.NZMAT, 5);
    // The cell block is 4 1 / 2 3 with right-hand side 5 5, giving 1, 1. The well diagonal is 8,
    // so its unknown is 2 / 8 = 0.25. NZMAT is 4 + 1, and the one upper entry is a12.
    const Solve x = eqsol1(m, s, {4, 1, 2, 3, 8}, {5, 5, 2});
    EXPECT_EQ(x.x, (std::vector<double>{1.0, 1.0, 0.25}));
    EXPECT_EQ(x.NU, 1);
}

// N = 2 * 3 + 1 = 7 and NU = 18, so 25 words are needed. With 24 given, the box reports 25
// required against 24. EXPECT_EXIT runs the call in a child process, and the reports are read
// afterwards from the files it wrote.
TEST(Eqsol1, ScratchOneWordShortStops) {
    const Model m = make_model(2, 1, 1, 3, {}, {{{2, 1, 1}}});
    Layout s;
    guaset(m, s, SMALL_WORK);
    const int N = 7, NU = 18;
    ASSERT_EQ(s.SLT.LNSLOT(7), NU);
    std::vector<double> A(s.NZMAT, 1.0), b(N, 1.0), x(N), scr(N + NU);
    Reports r("eqsol1_short");
    EXPECT_EXIT(
        {
            r.open();
            spardp::EQSOL1(s.IWNEXT - 1, s.data(), s.NZMAT, A.data(), N, b.data(), x.data(),
                           N + NU - 1, scr.data(), s.SLT, spardp::Units{});
        },
        testing::ExitedWithCode(1), "");
    const auto box = shortfall_box("EQSOL1", N + NU, N + NU - 1);
    EXPECT_EQ(r.lines("CASE.DBG"), box);
    EXPECT_EQ(r.lines("CASE.PRN"), box);
    EXPECT_EQ(r.lines("CASE.SUM"), box);
}

// -0.0 compares equal to 0.0, so it stops like zero. With all ones the second pivot is 1 - 1 * 1 =
// 0 at equation 2. An infinite a22 leaves the second pivot infinite.
TEST(Eqsol1, ZeroOrNonFinitePivotStops) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::vector<double> A;
        int equation;
    };
    // One cell, two unknowns, no wells: rows (a11 a12) (a21 a22).
    const std::vector<Case> cases = {
        {{0.0, 1.0, 1.0, 0.0}, 1},   // exactly zero first pivot
        {{-0.0, 1.0, 1.0, 1.0}, 1},  // negative zero
        {{1.0, 1.0, 1.0, 1.0}, 2},   // the second pivot vanishes in the elimination
        {{nan, 1.0, 1.0, 1.0}, 1},
        {{1.0, 1.0, 1.0, inf}, 2},
    };
    const Model m = make_model(1, 1, 1, 2);
    Layout s;
    guaset(m, s, SMALL_WORK);
    for (const Case& c : cases) {
        Reports r("eqsol1_pivot");
        std::vector<double> b{1.0, 2.0}, x(2), scr(3);
        EXPECT_EXIT(
            {
                r.open();
                spardp::EQSOL1(s.IWNEXT - 1, s.data(), s.NZMAT, c.A.data(), 2, b.data(),
                               x.data(), 3, scr.data(), s.SLT, spardp::Units{});
            },
            testing::ExitedWithCode(1), "");
        // The equation number is right-aligned in ten columns by i10.
        const std::vector<std::string> box = {
            "", "", "",
            " =====  ERROR  ==========  ERROR  ==========  ERROR  ==========  ERROR  =====" 
            "=====  ERROR  ==========  ERROR  =====",
            "", "",
            "     ZERO OR NON-FINITE PIVOT IN DNUMFT AT EQUATION" + i10(c.equation),
            "",
            "     THE RUN WILL TERMINATE IMMEDIATELY."};
        EXPECT_EQ(r.lines("CASE.DBG"), box);
        EXPECT_EQ(r.lines("CASE.PRN"), box);
        EXPECT_EQ(r.lines("CASE.SUM"), box);
    }
    // A tiny finite pivot is not checked.
    std::vector<double> A{1e-300, 1.0, 1.0, 1.0}, b{1.0, 2.0}, x(2), scr(3);
    // A pivot of 1e-300 gives a multiplier of 1e300. That is large but finite, so the second pivot
    // and the solution stay finite and the run goes on.
    spardp::EQSOL1(s.IWNEXT - 1, s.data(), s.NZMAT, A.data(), 2, b.data(), x.data(), 3,
                   scr.data(), s.SLT, spardp::Units{});
    EXPECT_TRUE(std::isfinite(x[0]) && std::isfinite(x[1]));
}
