// DNUMFT against the plain row-by-row sweep, bit for bit: the same factor, right-hand side and
// solution, and the same equation reported for a bad pivot. The systems are the solver's own
// (cells of two or three unknowns, wells, inactive cells) and random patterns, where rows that
// are eliminated together have lower patterns that differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

#include "tests/spardp/fixture.hpp"

using namespace spardp_test;

namespace {

// The row-by-row sweep: clear, scatter, eliminate through JU, pivot, store; then back
// substitution.
int plain_sweep(int N, const int* PERM, const int* INVP, const int* IA, const int* JA,
                const double* A, double* X, const double* B, const int* IL, const int* JL,
                const int* IU, const int* JU, double* UFAC, double* ZWK) {
    auto x = [X](int i) -> double& { return X[i - 1]; };
    auto ufac = [UFAC](int q) -> double& { return UFAC[q - 1]; };
    auto zwk = [ZWK](int i) -> double& { return ZWK[i - 1]; };
    for (int k = 1; k <= N; ++k) {
        const int r = PERM[k - 1];
        for (int p = IL[k - 1]; p < IL[k]; ++p) x(JL[p - 1]) = 0.0;
        x(k) = 0.0;
        for (int p = IU[k - 1]; p < IU[k]; ++p) x(JU[p - 1]) = 0.0;
        double t = B[r - 1];
        for (int j = IA[r - 1]; j < IA[r]; ++j) x(INVP[JA[j - 1] - 1]) = A[j - 1];
        for (int p = IL[k - 1]; p < IL[k]; ++p) {
            const int i = JL[p - 1];
            const double m = x(i);
            t = t - m * zwk(i);
            for (int q = IU[i - 1]; q < IU[i]; ++q) x(JU[q - 1]) = x(JU[q - 1]) - m * ufac(q);
        }
        const double pivot = x(k);
        if (pivot == 0.0 || !std::isfinite(pivot)) return r;
        const double d = 1.0 / pivot;
        zwk(k) = t * d;
        for (int q = IU[k - 1]; q < IU[k]; ++q) ufac(q) = d * x(JU[q - 1]);
    }
    for (int k = N; k >= 1; --k) {
        double t = zwk(k);
        for (int q = IU[k - 1]; q < IU[k]; ++q) t = t - ufac(q) * zwk(JU[q - 1]);
        zwk(k) = t;
        x(PERM[k - 1]) = t;
    }
    return 0;
}

// A system with its factor pattern: PERM, INVP, IA, JA, IL, JL, IU, JU.
struct System {
    int N = 0;
    std::vector<int> PERM, INVP, IA, JA, IL, JL, IU, JU;
};

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// Both sweeps on A, B; the return values and, after a success, every output word must agree.
void expect_same(const System& s, const std::vector<double>& A, const std::vector<double>& B,
                 const std::string& what) {
    const int N = s.N;
    const std::size_t NU = s.JU.size();
    std::vector<double> x1(N, 7.0), u1(NU), z1(N), x2(N, -3.0), u2(NU), z2(N);
    const int r1 = plain_sweep(N, s.PERM.data(), s.INVP.data(), s.IA.data(), s.JA.data(),
                               A.data(), x1.data(), B.data(), s.IL.data(), s.JL.data(),
                               s.IU.data(), s.JU.data(), u1.data(), z1.data());
    const int r2 = spardp::DNUMFT(N, s.PERM.data(), s.PERM.data(), s.INVP.data(), s.IA.data(),
                                  s.JA.data(), A.data(), x2.data(), B.data(), s.IL.data(),
                                  s.JL.data(), s.IU.data(), s.JU.data(), u2.data(), z2.data());
    ASSERT_EQ(r1, r2) << what;
    if (r1 != 0) return;
    EXPECT_TRUE(same_bits(x1, x2)) << what;
    EXPECT_TRUE(same_bits(u1, u2)) << what;
    EXPECT_TRUE(same_bits(z1, z2)) << what;
}

System from_layout(const Layout& l, int N) {
    System s;
    s.N = N;
    s.INVP = l.ints(1, N);
    s.PERM = l.ints(2, N);
    s.IA = l.ints(3, N + 1);
    s.JA = l.ints(4, s.IA[N] - 1);
    s.IU = l.ints(5, N + 1);
    s.IL = l.ints(6, N + 1);
    s.JU = l.ints(7, s.IU[N] - 1);
    s.JL = l.ints(8, s.IL[N] - 1);
    return s;
}

// A random symmetric pattern with its diagonal, in a random elimination order, through SYMFAC.
System random_system(int N, double density, std::mt19937& gen) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<std::vector<int>> rows(N + 1);
    for (int i = 1; i <= N; ++i) {
        rows[i].push_back(i);
        for (int j = i + 1; j <= N; ++j)
            if (u(gen) < density) {
                rows[i].push_back(j);
                rows[j].push_back(i);
            }
    }
    System s;
    s.N = N;
    s.IA.push_back(1);
    for (int i = 1; i <= N; ++i) {
        std::shuffle(rows[i].begin(), rows[i].end(), gen);
        s.JA.insert(s.JA.end(), rows[i].begin(), rows[i].end());
        s.IA.push_back((int)s.JA.size() + 1);
    }
    s.PERM.resize(N);
    std::iota(s.PERM.begin(), s.PERM.end(), 1);
    std::shuffle(s.PERM.begin(), s.PERM.end(), gen);
    s.INVP.resize(N);
    for (int k = 1; k <= N; ++k) s.INVP[s.PERM[k - 1] - 1] = k;
    const int cap = N * N;
    s.IL.resize(N + 1);
    s.IU.resize(N + 1);
    s.JL.resize(cap);
    s.JU.resize(cap);
    std::vector<int> iuend(N + 1), link(N + 1);
    const int status = spardp::SYMFAC(
        N, CIView(s.IA.data(), N + 1), CIView(s.JA.data(), (int)s.JA.size()), CIView(s.PERM.data(), N),
        CIView(s.INVP.data(), N), cap, IView(s.IL.data(), N + 1), IView(s.JL.data(), cap), cap,
        IView(s.IU.data(), N + 1), IView(s.JU.data(), cap), IView(iuend.data(), N + 1),
        IView(link.data(), N + 1), 6);
    EXPECT_EQ(status, spardp::SYMFAC_OK);
    s.JL.resize(s.IL[N] - 1);
    s.JU.resize(s.IU[N] - 1);
    return s;
}

// Values: off-diagonal in (-1, 1), diagonals of either sign and of random size (some rows far
// from dominant), right-hand side in (-10, 10).
void random_values(const System& s, std::mt19937& gen, std::vector<double>& A, std::vector<double>& B) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    A.assign(s.JA.size(), 0.0);
    B.assign(s.N, 0.0);
    for (int r = 1; r <= s.N; ++r) {
        for (int j = s.IA[r - 1]; j < s.IA[r]; ++j)
            A[j - 1] = s.JA[j - 1] == r ? 4.0 * u(gen) + (u(gen) < 0 ? -1.0 : 1.0) : u(gen);
        B[r - 1] = 10.0 * u(gen);
    }
}

}  // namespace

TEST(DnumftSweep, SolverSystemsBitForBit) {
    struct Case {
        int nx, ny, nz, neqc;
        std::set<int> inactive;
        std::vector<std::vector<Cell>> wells;
    };
    const std::vector<Case> cases = {
        {6, 5, 2, 3, {}, {{{1, 1, 1}, {1, 1, 2}}, {{6, 5, 1}}}},
        {7, 4, 1, 2, {5, 12}, {{{3, 2, 1}}, {}}},
        {4, 3, 3, 3, {8}, {{{1, 1, 1}, {1, 1, 2}, {1, 1, 3}}, {{4, 3, 1}}, {{2, 2, 2}}}},
        {9, 1, 1, 1, {}, {{{5, 1, 1}}}},
    };
    std::mt19937 gen(97);
    for (const Case& c : cases) {
        const Model m = make_model(c.nx, c.ny, c.nz, c.neqc, c.inactive, c.wells);
        const int N = m.NUNK();
        Layout l;
        guaset(m, l, 300000);
        const System s = from_layout(l, N);
        std::vector<double> A, B;
        for (int trial = 0; trial < 4; ++trial) {
            random_values(s, gen, A, B);
            expect_same(s, A, B, std::to_string(c.nx) + "x" + std::to_string(c.ny) + "x" +
                                     std::to_string(c.nz) + " trial " + std::to_string(trial));
        }
        // A zero row on the second or third unknown of a cell (its pivot vanishes after the
        // cell's first unknown was fine): the same equation is reported.
        for (int k : {2, 3, c.neqc + 2}) {
            if (k > N) continue;
            random_values(s, gen, A, B);
            const int r = s.PERM[k - 1];
            for (int j = s.IA[r - 1]; j < s.IA[r]; ++j) A[j - 1] = 0.0;
            expect_same(s, A, B, "zero row at elimination step " + std::to_string(k));
        }
    }
}

TEST(DnumftSweep, RandomPatternsAndNonFiniteValuesBitForBit) {
    std::mt19937 gen(2024);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (int trial = 0; trial < 60; ++trial) {
        const int N = 5 + trial % 40;
        const System s = random_system(N, trial % 3 == 0 ? 0.3 : 0.08, gen);
        std::vector<double> A, B;
        random_values(s, gen, A, B);
        expect_same(s, A, B, "random pattern " + std::to_string(trial));
        // A non-finite entry or right-hand side: either the same bad pivot, or the same
        // non-finite values everywhere.
        std::vector<double> A2 = A, B2 = B;
        std::uniform_int_distribution<int> pick(0, (int)A.size() - 1);
        A2[pick(gen)] = trial % 2 ? nan : inf;
        expect_same(s, A2, B, "non-finite coefficient " + std::to_string(trial));
        B2[trial % N] = trial % 2 ? -inf : nan;
        expect_same(s, A, B2, "non-finite right-hand side " + std::to_string(trial));
        // Zero and negative-zero coefficients keep their signs through the sweep.
        std::vector<double> A3 = A;
        for (std::size_t j = 0; j < A3.size(); j += 3) A3[j] = (j % 2) ? -0.0 : 0.0;
        expect_same(s, A3, B, "zero coefficients " + std::to_string(trial));
    }
}
