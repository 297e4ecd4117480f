// The incomplete factorisation, the accelerator, the convergence test and the solve entry on
// small hand-made systems in L, D, U order.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "cgldp/cgldp.hpp"
#include "runtime/units.hpp"
#include "spardp/workint.hpp"

namespace {

// A point-CSR matrix from dense rows (zeros outside `keep` are left out; rows ascending).
struct Csr {
    int N = 0;
    std::vector<int> IA, JA, ID;
    std::vector<double> A;
};

Csr csr(const std::vector<std::vector<double>>& rows, bool keep_zeros = false) {
    Csr m;
    m.N = (int)rows.size();
    m.IA.push_back(1);
    for (int i = 1; i <= m.N; ++i) {
        for (int j = 1; j <= m.N; ++j) {
            const double v = rows[i - 1][j - 1];
            if (v == 0.0 && i != j && !keep_zeros) continue;
            m.JA.push_back(j);
            m.A.push_back(v);
            if (i == j) m.ID.push_back((int)m.JA.size());
        }
        m.IA.push_back((int)m.JA.size() + 1);
    }
    return m;
}

// Runs one factorisation into F (or in place when F is A's copy passed twice).
void factor(cgldp::Preconditioner prec, Csr& m, std::vector<double>& F) {
    std::vector<double> wrow(m.N, 7.0), wmark(m.N);
    prec(m.N, m.IA.data(), m.JA.data(), m.A.data(), m.ID.data(), F.data(), F.data(), F.data(),
         wrow.data(), wmark.data(), nullptr, 0);
}

// Unit 6 (CASE.PRN) in a file while the test runs.
struct PrintFile {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("cgl_prn_" + std::to_string(::getpid()));
    PrintFile() { rt::open(6, path.string(), rt::Form::Text); }
    std::string text() {
        rt::close(6);
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        std::filesystem::remove(path);
        return s.str();
    }
};

const double U = -1.25;  // a marker for positions a factorisation must not write

}  // namespace

TEST(Dpilu, FactorTable) {
    // A diagonal matrix: reciprocals, no work.
    {
        Csr m = csr({{2, 0, 0}, {0, -4, 0}, {0, 0, 0.5}});
        std::vector<double> F(m.A.size(), U);
        CGLPAR.mirror(cgldp::par::IWKFAC) = 0;
        CGLPAR.mirror(cgldp::par::ICGERR) = 0;
        factor(cgldp::DPILU, m, F);
        EXPECT_EQ(F, (std::vector<double>{0.5, -0.25, 2.0}));
        EXPECT_EQ(CGLPAR.mirror(cgldp::par::IWKFAC), 0);
        EXPECT_EQ(CGLPAR.mirror(cgldp::par::ICGERR), 0);
    }
    // A zero pivot in row 2 (and, by the same rule, in rows 1 and 3): two records on CASE.PRN,
    // code 4; the row's lower entries written, its pivot, its upper part and later rows not.
    struct Zero {
        std::vector<std::vector<double>> rows;
        std::string record;
        std::vector<double> factor;
    };
    const Zero cases[] = {
        {{{2, 1, 0}, {4, 2, 1}, {0, 1, 3}},
         " SUBROUTINE DPILU: K,IMIN,IMAX,JMIN,JMAX      2      3      3      2      2",
         {0.5, 0.5, 4, U, U, U, U}},
        {{{0, 1, 0}, {4, 2, 1}, {0, 1, 3}},
         " SUBROUTINE DPILU: K,IMIN,IMAX,JMIN,JMAX      1      1      0      1      2",
         {U, U, U, U, U, U, U}},
        {{{1, 0, 1}, {0, 1, 0}, {3, 0, 3}},
         " SUBROUTINE DPILU: K,IMIN,IMAX,JMIN,JMAX      3      4      4      2      2",
         {1, 1, 1, 3, U, U, U}},
    };
    for (const Zero& z : cases) {
        Csr m = csr(z.rows);
        std::vector<double> F(m.A.size(), U);
        F.resize(7, U);
        CGLPAR.mirror(cgldp::par::ICGERR) = 0;
        PrintFile prn;
        factor(cgldp::DPILU, m, F);
        EXPECT_EQ(prn.text(), " CGL SOLVER, DIVIDE BY ZERO ON MAIN DIAGONAL!\r\n" + z.record + "\r\n");
        EXPECT_EQ(CGLPAR.mirror(cgldp::par::ICGERR), 4);
        EXPECT_EQ(F, z.factor) << z.record;
    }
    // A negative zero is a zero pivot; a NaN is not.
    for (double p : {-0.0, std::numeric_limits<double>::quiet_NaN()}) {
        Csr m = csr({{1, 1}, {0, p}}, true);  // row 2's pivot: -0.0 + (-0.0 * 1), or NaN
        std::vector<double> F(m.A.size(), U);
        CGLPAR.mirror(cgldp::par::ICGERR) = 0;
        PrintFile prn;
        factor(cgldp::DPILU, m, F);
        prn.text();
        EXPECT_EQ(CGLPAR.mirror(cgldp::par::ICGERR), p == 0.0 ? 4 : 0);
    }
}

TEST(Dpilu, InPlaceFillAndTheModifiedRowSums) {
    // Fill at (3,2) and (2,3) falls outside the pattern of rows 2 and 3 except where a level-1
    // position holds 0.0.
    const std::vector<std::vector<double>> rows = {
        {4, 1, 1, 0}, {1, 5, 0, 1}, {2, 0, 6, 1}, {0, 1, 1, 7}};
    Csr m = csr(rows);
    std::vector<double> F(m.A.size(), U);
    factor(cgldp::DPILU, m, F);
    Csr in_place = m;
    std::vector<double> G = in_place.A;
    std::vector<double> wrow(4, -3.0), wmark(4);
    cgldp::DPILU(4, in_place.IA.data(), in_place.JA.data(), G.data(), in_place.ID.data(),
                 G.data(), G.data(), G.data(), wrow.data(), wmark.data(), nullptr, 0);
    EXPECT_EQ(G, F);

    // The level-1 pattern keeps the fill (0.0 in A at (2,3) and (3,2)): an exact LU of this
    // matrix, so L U reproduces A.
    Csr full = csr(rows, true);
    std::vector<double> H(full.A.size(), U);
    factor(cgldp::DPILU, full, H);
    auto product = [](const Csr& p, const std::vector<double>& f) {
        std::vector<std::vector<double>> L(p.N, std::vector<double>(p.N)), Um = L, LU = L;
        for (int i = 1; i <= p.N; ++i) {
            Um[i - 1][i - 1] = 1.0;
            for (int k = p.IA[i - 1]; k < p.IA[i]; ++k) {
                const int j = p.JA[k - 1];
                if (k < p.ID[i - 1]) L[i - 1][j - 1] = f[k - 1];
                if (k == p.ID[i - 1]) L[i - 1][i - 1] = 1.0 / f[k - 1];
                if (k > p.ID[i - 1]) Um[i - 1][j - 1] = f[k - 1];
            }
        }
        for (int i = 0; i < p.N; ++i)
            for (int j = 0; j < p.N; ++j)
                for (int k = 0; k < p.N; ++k) LU[i][j] += L[i][k] * Um[k][j];
        return LU;
    };
    const auto LU = product(full, H);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(LU[i][j], rows[i][j], 1e-12) << i << j;

    // DDKR: the dropped fill went to the diagonal, so every row sum of L U is that of A.
    std::vector<double> D(m.A.size(), U);
    factor(cgldp::DDKR, m, D);
    const auto LUD = product(m, D);
    for (int i = 0; i < 4; ++i) {
        double a = 0.0, lu = 0.0;
        for (int j = 0; j < 4; ++j) {
            a += rows[i][j];
            lu += LUD[i][j];
        }
        EXPECT_NEAR(lu, a, 1e-12) << i;
    }
    // and the substitutions solve with the factor, in place for the upper one.
    std::vector<double> b = {1, 2, 3, 4}, y(4), x;
    cgldp::DMILI(4, b.data(), y.data(), full.IA.data(), full.JA.data(), full.ID.data(),
                 H.data(), H.data());
    x = y;
    cgldp::DMIUI(4, x.data(), x.data(), full.IA.data(), full.JA.data(), full.ID.data(), H.data());
    std::vector<double> z(4);
    cgldp::DMIUI(4, y.data(), z.data(), full.IA.data(), full.JA.data(), full.ID.data(), H.data());
    EXPECT_EQ(x, z);
    for (int i = 0; i < 4; ++i) {
        double s = 0.0;
        for (int j = 0; j < 4; ++j) s += rows[i][j] * x[j];
        EXPECT_NEAR(s, b[i], 1e-12);
    }
}

namespace {

// One accelerator call on a matrix with the real workspace of the full-system driver.
struct Solve {
    std::vector<double> X, RWORK;
    int IPARCG[20] = {};
    double RPARCG[3] = {};
    int IINFCG[10] = {};
    double RINFCG[10] = {};
    int code() const { return IPARCG[0]; }
    int steps() const { return IPARCG[10]; }
};

Solve accelerate(Csr m, const std::vector<double>& b, int NORTH, int MAXITC, double TOLCG,
                 cgldp::Accelerator acc = cgldp::DPGCR, long NRWORK = -1, bool aux = false,
                 std::vector<double>* A_out = nullptr) {
    Solve s;
    const int N = m.N;
    const long need = (2L * NORTH + 5) * N + 2L * NORTH + (aux ? 0 : (long)m.A.size());
    s.RWORK.assign(NRWORK < 0 ? need : NRWORK, 0.0);
    s.X.assign(N, 0.0);
    const int control[8] = {MAXITC, NORTH, 1, 1, 0, 0, 7, 0};
    for (int k = 2; k <= 9; ++k) s.IPARCG[k - 1] = control[k - 2];
    s.RPARCG[0] = TOLCG;
    std::vector<double> W(N, 1.0);
    CGLPAR.IAUXST = aux ? 2 : 0;
    CGLPAR.IUCGA = CGLPAR.IUCG3;
    if (aux) {
        cgldp::rewind_scratch(CGLPAR.IUCG3);
        cgldp::DFRITE(CGLPAR.IUCG3, m.A.data(), (int)m.A.size());
    }
    acc(N, m.IA.data(), m.JA.data(), m.A.data(), b.data(), s.X.data(), m.ID.data(),
        s.RWORK.data(), (int)s.RWORK.size(), s.IPARCG, s.RPARCG, W.data(), 1.0, cgldp::DPILU,
        s.IINFCG, s.RINFCG);
    CGLPAR.IAUXST = 0;
    if (A_out) *A_out = m.A;
    return s;
}

// A non-symmetric matrix on which level 0 drops fill, so that the factor is not exact.
Csr test_matrix(int N) {
    std::vector<std::vector<double>> rows(N, std::vector<double>(N, 0.0));
    for (int i = 0; i < N; ++i) {
        rows[i][i] = 2.0 + 0.1 * i;
        if (i + 1 < N) rows[i][i + 1] = -1.0 - 0.05 * i;
        if (i > 0) rows[i][i - 1] = -0.7;
        if (i + 3 < N) rows[i][i + 3] = 0.9;
        if (i >= 4) rows[i][i - 4] = -1.1 + 0.02 * i;
    }
    return csr(rows);
}

// The restarted conjugate-residual method written out plainly: a cycle of K + 1 steps, each
// direction A-orthogonalised against every direction of its cycle, right-preconditioned with
// the same factor. X after `steps` steps.
std::vector<double> reference(const Csr& m, const std::vector<double>& b, int K, int steps) {
    const int N = m.N;
    std::vector<double> F(m.A.size());
    Csr c = m;
    factor(cgldp::DPILU, c, F);
    auto Ax = [&](const std::vector<double>& x) {
        std::vector<double> y(N, 0.0);
        for (int i = 0; i < N; ++i)
            for (int k = m.IA[i]; k < m.IA[i + 1]; ++k) y[i] += m.A[k - 1] * x[m.JA[k - 1] - 1];
        return y;
    };
    auto Minv = [&](const std::vector<double>& r) {
        std::vector<double> z(N);
        cgldp::DMILI(N, r.data(), z.data(), m.IA.data(), m.JA.data(), m.ID.data(), F.data(),
                     F.data());
        cgldp::DMIUI(N, z.data(), z.data(), m.IA.data(), m.JA.data(), m.ID.data(), F.data());
        return z;
    };
    auto dot = [N](const std::vector<double>& a, const std::vector<double>& v) {
        double s = 0.0;
        for (int i = 0; i < N; ++i) s += a[i] * v[i];
        return s;
    };
    std::vector<double> x(N, 0.0), r = b;
    std::vector<std::vector<double>> Ps, APs;
    for (int step = 0; step < steps; ++step) {
        if (step % (K + 1) == 0) {
            Ps.clear();
            APs.clear();
        }
        std::vector<double> p = Minv(r), ap = Ax(p);
        for (size_t q = 0; q < Ps.size(); ++q) {
            const double beta = -dot(ap, APs[q]) / dot(APs[q], APs[q]);
            for (int i = 0; i < N; ++i) {
                p[i] += beta * Ps[q][i];
                ap[i] += beta * APs[q][i];
            }
        }
        const double alpha = dot(r, ap) / dot(ap, ap);
        for (int i = 0; i < N; ++i) {
            x[i] += alpha * p[i];
            r[i] -= alpha * ap[i];
        }
        Ps.push_back(p);
        APs.push_back(ap);
    }
    return x;
}

}  // namespace

TEST(Dpgcr, CycleOfNorthPlusOneSteps) {
    // With NORTH = 3 directions 1 to 3 fill slots 1 to 3, direction 4 is orthogonalised against
    // all three (into slot 1) and direction 5 restarts with the plain preconditioned residual:
    // the iterates after every step match the restarted method with cycles of 4.
    const Csr m = test_matrix(12);
    std::vector<double> b(12);
    for (int i = 0; i < 12; ++i) b[i] = std::sin(1.0 + i);
    for (int steps = 1; steps <= 9; ++steps) {
        const Solve s = accelerate(m, b, 3, steps, 1e-30);
        ASSERT_EQ(s.steps(), steps);
        EXPECT_EQ(s.code(), 1);  // not converged at the limit
        const auto x = reference(m, b, 3, steps);
        for (int i = 0; i < 12; ++i) EXPECT_NEAR(s.X[i], x[i], 1e-10 * (1 + std::fabs(x[i]))) << steps;
        // A cycle of 3 would differ from step 4 on.
        if (steps >= 4 && steps <= 6) {
            const auto wrong = reference(m, b, 2, steps);
            double diff = 0.0;
            for (int i = 0; i < 12; ++i) diff = std::max(diff, std::fabs(wrong[i] - x[i]));
            EXPECT_GT(diff, 1e-6) << steps;
        }
    }
    // The twin keeps a window: a different sequence from step 5 on, still converging.
    const Solve w = accelerate(m, b, 3, 50, 1e-10, cgldp::DPOR);
    EXPECT_EQ(w.code(), 0);
    const Solve g = accelerate(m, b, 3, 50, 1e-10);
    EXPECT_EQ(g.code(), 0);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(w.X[i], g.X[i], 1e-8);
}

TEST(Dpgcr, ExactFactorWorkspaceShortAndAuxiliaryStorage) {
    // An exact factor solves in one step.
    const Csr d = csr({{2, 0, 0}, {0, -4, 0}, {0, 0, 0.5}});
    const Solve one = accelerate(d, {1, 2, 3}, 10, 50, 1e-4);
    EXPECT_EQ(one.code(), 0);
    EXPECT_EQ(one.steps(), 1);
    EXPECT_EQ(one.IINFCG[2], 1);
    EXPECT_EQ(one.X, (std::vector<double>{0.5, -0.5, 6.0}));

    // One word short of the vector layout: code 2, shortfall 2, X untouched, no test.
    const Csr m = test_matrix(8);
    const long layout = 2L * 3 * 8 + 3 * 8 + 3 + 3;
    const Solve shortd = accelerate(m, std::vector<double>(8, 1.0), 3, 50, 1e-4, cgldp::DPGCR,
                                    layout - 1);
    EXPECT_EQ(shortd.code(), 2);
    EXPECT_EQ(shortd.IPARCG[9], 2);
    EXPECT_EQ(shortd.X, std::vector<double>(8, 0.0));
    EXPECT_EQ(shortd.steps(), 0);

    // Auxiliary storage: the same iterates bit for bit, and A holds the factor on return.
    std::vector<double> b(8);
    for (int i = 0; i < 8; ++i) b[i] = i - 3.5;
    std::vector<double> A_aux;
    const Solve mem = accelerate(m, b, 3, 5, 1e-30);
    const Solve aux = accelerate(m, b, 3, 5, 1e-30, cgldp::DPGCR, -1, true, &A_aux);
    EXPECT_EQ(mem.X, aux.X);
    EXPECT_EQ(mem.steps(), aux.steps());
    Csr c = m;
    std::vector<double> F(m.A.size());
    factor(cgldp::DPILU, c, F);
    EXPECT_EQ(A_aux, F);

    // A zero right-hand side: no step, X = 0, converged.
    const Solve zero = accelerate(m, std::vector<double>(8, 0.0), 3, 50, 1e-4);
    EXPECT_EQ(zero.code(), 0);
    EXPECT_EQ(zero.steps(), 0);
    EXPECT_EQ(zero.X, std::vector<double>(8, 0.0));
}

TEST(Eqsol3, SolverFlagRule) {
    struct Case {
        int IERR;
        double ratio, TOLCG;
        int flag;
    } const cases[] = {{0, 0.5, 1e-4, 0},
                       {1, 1.0e-3, 1.0e-4, 1},
                       {1, 0.5, 1.0e-4, 2},
                       {1, 1.0e-2, 1.0e-4, 1},
                       {3, std::nan(""), 1.0e-4, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(cgldp::solver_flag(c.IERR, c.ratio, c.TOLCG), c.flag) << c.ratio;
}

namespace {

// The solver storage of a level-0 system whose rows are in order, laid out as the set-up does,
// and one EQSOL3 call on it.
struct Entry {
    int ISOLF = -1, NLIN = -1, NLINMX = 3;
    double LINAVG = 10.0, RRED = -1.0;
    std::vector<double> DXV, A;
    std::vector<double> store;
    int* IINFCG() { return spardp::ints_at(store.data(), 12); }
    double* RINFCG() { return store.data() + 21; }
};

void eqsol3(Entry& e, const Csr& m, std::vector<double> b, double MAXITC) {
    const int N = m.N, NNZ = (int)m.A.size();
    block::SOLSLT slt{};
    const int start[7] = {1, 12, 22, 32, 32 + N, 32 + N + N + 1, 32 + N + N + 1 + NNZ};
    const int len[7] = {11, 10, 10, N, N + 1, NNZ, N + 2};
    for (int s = 1; s <= 7; ++s) {
        slt.IPSLOT(s) = start[s - 1];
        slt.LNSLOT(s) = len[s - 1];
    }
    if (e.store.empty()) e.store.assign(start[6] + N + 2, 0.0);
    double* W = e.store.data();
    auto ints = [&](int s) { return spardp::ints_at(W, start[s - 1]); };
    for (int i = 0; i < N; ++i) ints(4)[i] = 1;
    std::copy(m.IA.begin(), m.IA.end(), ints(5));
    std::copy(m.JA.begin(), m.JA.end(), ints(6));
    std::copy(m.ID.begin(), m.ID.end(), ints(7));
    ints(7)[N] = 0;
    ints(7)[N + 1] = NNZ;
    const int LR = (2 * 10 + 6) * N + 20 + NNZ;
    const double rprmcg[11] = {10, 0, 0, (double)NNZ, (double)N + 2, (double)LR, 10, MAXITC,
                               1, 0, 1.0e-4};
    std::copy(rprmcg, rprmcg + 11, W);
    e.A = m.A;
    e.DXV.assign(N, -9.0);
    std::vector<double> scr(N + LR);
    const int iact = 1;
    cgldp::EQSOL3(N, N, 1, 1, 1, 0, &iact, W, e.IINFCG(), e.RINFCG(), start[6] + N + 1, W, NNZ,
                  e.A.data(), N, b.data(), e.DXV.data(), (long)scr.size(), scr.data(), 1.0,
                  e.ISOLF, e.NLIN, e.NLINMX, e.LINAVG, e.RRED, slt, spardp::Units{});
}

}  // namespace

TEST(Eqsol3, OutcomesOfOneSolve) {
    const Csr m = test_matrix(10);
    std::vector<double> b(10, 1.0);
    {
        Entry e;
        eqsol3(e, m, b, 50);
        EXPECT_EQ(e.ISOLF, 0);
        EXPECT_GT(e.NLIN, 0);
        EXPECT_EQ(e.NLIN, e.IINFCG()[2]);
        EXPECT_EQ(e.NLINMX, std::max(3, e.NLIN));
        EXPECT_EQ(e.LINAVG, 10.0 + e.NLIN);
        EXPECT_EQ(e.RRED, e.RINFCG()[0] / e.RINFCG()[2]);
        EXPECT_LE(e.RRED, 1.0e-4);
        // One step only: not converged, the flag by the ratio rule.
        eqsol3(e, m, b, 1);
        EXPECT_EQ(e.NLIN, 1);
        EXPECT_EQ(e.ISOLF, cgldp::solver_flag(1, e.RRED, 1.0e-4));
        EXPECT_EQ(e.ISOLF, 2);
    }
    {
        // A zero right-hand side: X = 0 at once, flag 0, no iteration, ratio 0.
        Entry e;
        eqsol3(e, m, std::vector<double>(10, 0.0), 50);
        EXPECT_EQ(e.ISOLF, 0);
        EXPECT_EQ(e.NLIN, 0);
        EXPECT_EQ(e.RRED, 0.0);
        EXPECT_EQ(e.DXV, std::vector<double>(10, 0.0));
    }
    {
        // A zero pivot: the step is cut, no iteration counted, the last test's report kept.
        Entry e;
        eqsol3(e, m, b, 50);
        const int last = e.IINFCG()[2];
        Csr z = m;
        z.A[z.ID[0] - 1] = 0.0;
        PrintFile prn;
        eqsol3(e, z, b, 50);
        EXPECT_NE(prn.text().find("DIVIDE BY ZERO"), std::string::npos);
        EXPECT_EQ(e.ISOLF, 2);
        EXPECT_EQ(e.NLIN, 0);
        EXPECT_EQ(e.IINFCG()[2], last);
    }
    {
        // A solution that is not finite becomes 0 with the step cut.
        Entry e;
        Csr n = m;
        n.A[n.ID[4] + 0] = std::numeric_limits<double>::infinity();
        eqsol3(e, n, b, 50);
        EXPECT_EQ(e.ISOLF, 2);
        EXPECT_EQ(e.DXV, std::vector<double>(10, 0.0));
    }
}
