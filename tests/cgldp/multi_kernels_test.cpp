// The accelerator's multi-vector kernels and the grouped substitution against the plain loops,
// bit for bit: every count of vectors and every leftover length, values that round differently
// in another order, signed zeros, infinities and NaNs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "cgldp/cgldp.hpp"

using namespace cgldp;

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double QNAN = std::numeric_limits<double>::quiet_NaN();

// Random values over a wide range of magnitudes, with a sprinkling of special ones.
struct Values {
    std::mt19937 gen;
    explicit Values(unsigned seed) : gen(seed) {}
    double operator()(bool specials = true) {
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        std::uniform_int_distribution<int> e(-30, 30), pick(0, 199);
        if (specials) {
            switch (pick(gen)) {
                case 0: return 0.0;
                case 1: return -0.0;
                case 2: return INF;
                case 3: return -INF;
                case 4: return QNAN;
                default: break;
            }
        }
        return std::ldexp(u(gen), e(gen));
    }
    std::vector<double> vec(int n, bool specials) {
        std::vector<double> v(n);
        for (double& x : v) x = (*this)(specials);
        return v;
    }
};

// Bit for bit, signed zeros included; any two NaNs match. Where two NaNs meet in an addition,
// which one comes out is the compiler's choice of operand order, not the source's, and no output
// shows a NaN's sign or payload.
bool same_bits(const double* a, const double* b, int n) {
    for (int i = 0; i < n; ++i) {
        if (std::isnan(a[i]) && std::isnan(b[i])) continue;
        if (std::memcmp(a + i, b + i, sizeof(double)) != 0) return false;
    }
    return true;
}

}  // namespace

TEST(MultiKernels, DotsAreDdotsToTheBit) {
    Values val(7);
    for (int N : {0, 1, 4, 5, 6, 13, 517, 1030}) {
        for (int M = 0; M <= 19; ++M) {
            const bool specials = (N + M) % 3 == 0;
            const std::vector<double> X = val.vec(N, specials);
            std::vector<std::vector<double>> Y;
            std::vector<const double*> ptr;
            for (int j = 0; j < M; ++j) Y.push_back(val.vec(N, specials));
            for (auto& y : Y) ptr.push_back(y.data());
            if (M > 1) ptr[M - 1] = X.data();  // the common vector with itself
            std::vector<double> plain(M), fast(M + 1, 99.0);
            for (int j = 0; j < M; ++j) plain[j] = DDOT(N, X.data(), 1, ptr[j], 1);
            DDOTM(N, X.data(), M, ptr.data(), fast.data());
            EXPECT_TRUE(same_bits(plain.data(), fast.data(), M)) << N << " " << M;
            EXPECT_EQ(fast[M], 99.0);
        }
        const std::vector<double> a = val.vec(N, N % 2), b = val.vec(N, N % 2),
                                  c = val.vec(N, N % 2);
        double two[2], plain[2] = {DDOT(N, a.data(), 1, a.data(), 1),
                                   DDOT(N, b.data(), 1, c.data(), 1)};
        DDOT2(N, a.data(), a.data(), b.data(), c.data(), two);
        EXPECT_TRUE(same_bits(plain, two, 2)) << N;
    }
}

TEST(MultiKernels, RenewalIsTheSeparatePassesToTheBit) {
    Values val(11);
    for (int N : {1, 3, 511, 512, 513, 1500}) {
        for (int M = 0; M <= 10; ++M) {
            for (GcrHead head : {GcrHead::none, GcrHead::copy, GcrHead::fold}) {
                const bool specials = (N + M) % 2 == 0;
                const std::vector<double> Z = val.vec(N, specials), Y0 = val.vec(N, specials);
                std::vector<std::vector<double>> X;
                std::vector<const double*> ptr;
                std::vector<double> beta = val.vec(M, specials);
                if (M > 2) beta[1] = 0.0;  // no skip for a zero coefficient: 0 * inf is NaN
                for (int j = 0; j < M; ++j) X.push_back(val.vec(N, specials));
                for (auto& x : X) ptr.push_back(x.data());
                const double C = head == GcrHead::fold ? val(specials) : 0.0;

                std::vector<double> plain = Y0, fast = Y0;
                if (head == GcrHead::copy) plain = Z;
                if (head == GcrHead::fold)
                    for (int i = 0; i < N; ++i) plain[i] = C * plain[i] + Z[i];
                for (int j = 0; j < M; ++j)
                    for (int i = 0; i < N; ++i) plain[i] = beta[j] * X[j][i] + plain[i];
                DGCRUP(N, fast.data(), head, C, Z.data(), M, beta.data(), ptr.data());
                EXPECT_TRUE(same_bits(plain.data(), fast.data(), N))
                    << N << " " << M << " " << static_cast<int>(head);
            }
        }
    }
}
