// The vector kernels: the searches' first-of-equal rule and extents, the sums and the
// unrolled loops against plain ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "cgldp/cgldp.hpp"

using namespace cgldp;

TEST(Kernels, SearchesAndSums) {
    const double a1[] = {-3, 3}, a2[] = {1, -5, 5};
    EXPECT_EQ(IDAMAX(2, a1, 1), 1);
    EXPECT_EQ(IDAMAX(3, a2, 1), 2);
    EXPECT_EQ(IDAMAX(0, a2, 1), 0);
    EXPECT_EQ(IDAMAX(1, a2, 1), 1);
    const double a3[] = {1, 9, -4, 9, 7};
    EXPECT_EQ(IDAMAX(5, a3, 2), 5);  // positions 1, 3, 5 only: |7| wins
    const float s[] = {2.0f, 1.0f, 1.0f};
    EXPECT_EQ(ISMIN(3, s, 1), 2);
    EXPECT_EQ(ISMIN(0, s, 1), 0);
    const int ix[] = {1, 5, 7};
    EXPECT_EQ(ISRCHG(3, ix, 1, 5), 3);
    EXPECT_EQ(ISRCHE(3, ix, 1, 5), 2);
    EXPECT_EQ(ISRCHE(0, ix, 1, 1), 1);
    EXPECT_EQ(ISRCHE(3, ix, 2, 5), 4);  // position 2 is skipped
    const int iy[] = {3, 4};
    EXPECT_EQ(ISRCHL(2, iy, 1, 1), 3);
    EXPECT_EQ(ISRCHL(2, iy, 1, 4), 1);
    const double d[] = {-1.5, 2.0, 0.0};
    EXPECT_EQ(DSASUM(3, d, 1), 3.5);
    EXPECT_EQ(DSASUM(0, d, 1), 0.0);
    EXPECT_EQ(DSASUM(3, d, 2), 1.5);
}

TEST(Kernels, VectorOperations) {
    // DSAXPY with DA = 0 leaves Y untouched even where X is not finite.
    const double x[] = {std::numeric_limits<double>::quiet_NaN(), 1.0};
    double y[] = {2.0, -0.0};
    DSAXPY(2, 0.0, x, 1, y, 1);
    EXPECT_EQ(y[0], 2.0);
    EXPECT_TRUE(std::signbit(y[1]));

    // The unrolled loops give the plain ones' results, for every remainder.
    for (int n = 0; n <= 12; ++n) {
        std::vector<double> a(n), b(n), c(n, 0.5);
        double plain = 0.0;
        for (int i = 0; i < n; ++i) {
            a[i] = 0.1 * (i + 1) - 0.37;
            b[i] = 1.0 / (i + 3);
        }
        const int m = n % 5;
        for (int i = 0; i < m; ++i) plain = plain + a[i] * b[i];
        for (int i = m; i < n; i += 5) {
            double g = plain;
            for (int j = 0; j < 5; ++j) g = g + a[i + j] * b[i + j];
            plain = g;
        }
        EXPECT_EQ(DDOT(n, a.data(), 1, b.data(), 1), plain) << n;
        DSAXPY(n, 2.0, a.data(), 1, c.data(), 1);
        for (int i = 0; i < n; ++i) EXPECT_EQ(c[i], 2.0 * a[i] + 0.5);
        std::vector<double> copy(n + 1, -7.0);
        DCOPY(n, a.data(), 1, copy.data(), 1);
        for (int i = 0; i < n; ++i) EXPECT_EQ(copy[i], a[i]);
        EXPECT_EQ(copy[n], -7.0);
    }
    // Negative strides start at the far end.
    const double u[] = {1, 2, 3}, v[] = {10, 20, 30};
    EXPECT_EQ(DDOT(3, u, -1, v, 1), 3 * 10 + 2 * 20 + 1 * 30);
    double w[3] = {};
    DCOPY(3, u, 1, w, -1);
    EXPECT_EQ(w[0], 3);
    EXPECT_EQ(w[2], 1);
    EXPECT_EQ(DDOT(0, u, 1, v, 1), 0.0);
}

// DAMULT against the plain row-by-row product, bit for bit: rows of unequal and zero length (the
// side-by-side rows share only part of their length), every count of rows left over, products
// that round differently in another order, signed zeros and non-finite values.
TEST(Kernels, MatrixProductSameBitsAsThePlainOne) {
    std::mt19937 gen(42);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::uniform_int_distribution<int> scale(-40, 40);
    for (int trial = 0; trial < 200; ++trial) {
        const int N = trial % 23;
        std::uniform_int_distribution<int> len(0, trial % 4 == 0 ? 3 : 25), col(1, N > 0 ? N : 1);
        std::vector<int> IA{1}, JA;
        std::vector<double> A, X(N);
        for (int i = 0; i < N; ++i) {
            const int n = len(gen);
            for (int k = 0; k < n; ++k) {
                JA.push_back(col(gen));
                A.push_back(std::ldexp(u(gen), scale(gen)));
            }
            IA.push_back(static_cast<int>(JA.size()) + 1);
            X[i] = std::ldexp(u(gen), scale(gen));
        }
        if (trial % 5 == 1 && !A.empty()) A[trial % A.size()] = -0.0;
        if (trial % 7 == 2 && N > 0) X[trial % N] = std::numeric_limits<double>::infinity();
        if (trial % 11 == 3 && !A.empty()) A[0] = std::numeric_limits<double>::quiet_NaN();
        std::vector<double> plain(N), fast(N, 99.0);
        for (int i = 0; i < N; ++i) {
            double sum = 0.0;
            for (int k = IA[i] - 1; k < IA[i + 1] - 1; ++k) sum = sum + X[JA[k] - 1] * A[k];
            plain[i] = sum;
        }
        DAMULT(N, X.data(), fast.data(), IA.data(), JA.data(), A.data());
        EXPECT_TRUE(N == 0 || std::memcmp(plain.data(), fast.data(), N * sizeof(double)) == 0)
            << "trial " << trial;
    }
}

TEST(Kernels, EqnsolverNumbersAsIntegers) {
    EXPECT_EQ(int_of(25.9), 25);
    EXPECT_EQ(int_of(-3.7), -3);
    EXPECT_EQ(int_of(1.0e12), 2147483647);
    EXPECT_EQ(int_of(-1.0e12), -2147483647 - 1);
    EXPECT_EQ(int_of(std::numeric_limits<double>::quiet_NaN()), 0);
}
