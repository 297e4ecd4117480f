// The numeric factorisation and solve of the direct solver, in one sweep.
//
// Speed, with every value getting the same operations on the same operands in the same order:
// - the upper rows' patterns are cut into runs of consecutive columns once per call, so the
//   elimination's inner loop x(j) = x(j) - m*ufac(q) goes over contiguous stretches of the dense
//   row and of UFAC instead of through JU (within one upper row each column is updated once, so
//   the order of the columns inside a row does not matter);
// - up to eight consecutive rows (the unknowns of a cell and its neighbours in the ordering,
//   whose lower patterns largely coincide) are eliminated together, each in a dense row of its
//   own: the lower entries of the group are walked in ascending order, and an upper row i is
//   read once for all rows of the group that have i in their lower pattern. Each row still gets
//   its updates from its own lower entries in ascending order, and a row of the group is
//   finished (pivot, ZWK, UFAC) before the first upper row it yields is used, so every row sees
//   exactly what the row-by-row sweep gives it, whichever rows form a group. Rows are finished
//   in ascending order, so a bad pivot is reported at the same equation.
// On x86-64 the sweep is compiled for AVX-512, AVX2 and the default instruction set and the one
// the processor supports is picked at load time; all do the same IEEE multiplications and
// subtractions, one value per lane (no fused multiply-add). Elsewhere it is compiled once.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "spardp/spardp.hpp"

namespace spardp {

namespace {

// A stretch of one upper row: UFAC(q) .. UFAC(q + len - 1) belong to the columns
// col .. col + len - 1.
struct Run {
    int q;
    int col;
    int len;
};

// The most rows eliminated together.
constexpr int GROUP = 8;

// Eight doubles handled as one value: each lane gets its own IEEE multiplication and
// subtraction (the compiler splits it where the registers are narrower).
typedef double lanes8 __attribute__((vector_size(64)));

// Applies upper row i (its runs RUNS[s0] .. RUNS[s1 - 1]) to C dense rows at once:
// R[c][j-1] = R[c][j-1] - M[c]*ufac(q) for every entry q, column j of the row.
template <int C>
__attribute__((always_inline)) inline void apply_row(double* const* R, const double* M, const double* UFAC, const Run* RUNS,
                      int s0, int s1) {
    double* x[C];
    for (int s = s0; s < s1; ++s) {
        const double* us = UFAC + (RUNS[s].q - 1);
        const int col = RUNS[s].col - 1;
        const int len = RUNS[s].len;
        for (int c = 0; c < C; ++c) x[c] = R[c] + col;
        int j = 0;
        for (; j + 8 <= len; j += 8) {
            lanes8 u, v;
            __builtin_memcpy(&u, us + j, sizeof u);
            for (int c = 0; c < C; ++c) {
                __builtin_memcpy(&v, x[c] + j, sizeof v);
                v = v - M[c] * u;
                __builtin_memcpy(x[c] + j, &v, sizeof v);
            }
        }
        for (; j < len; ++j) {
            const double u = us[j];
            for (int c = 0; c < C; ++c) x[c][j] = x[c][j] - M[c] * u;
        }
    }
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define SWEEP_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define SWEEP_CLONES
#endif

// ROWS: (GROUP - 1)*N words, the dense rows of a group's second and later rows (the first uses X).
SWEEP_CLONES
int sweep(int N, const int* PERM, const int* PERMX, const int* INVP, const int* IA, const int* JA,
          const double* A, double* X, const double* B, const int* IL, const int* JL, const int* IU,
          const int* JU, double* UFAC, double* ZWK, const int* FIRST, const Run* RUNS,
          double* ROWS) {
    // 1-based views of the arrays.
    CIView perm(PERM, N), permx(PERMX, N), invp(INVP, N), ia(IA, N + 1), il(IL, N + 1),
        iu(IU, N + 1);
    CIView ja(JA, ia(N + 1) - 1), jl(JL, il(N + 1) - 1), ju(JU, iu(N + 1) - 1);
    rt::View1<const double> a(A, ia(N + 1) - 1), b(B, N);
    DView x(X, N), ufac(UFAC, iu(N + 1) - 1), zwk(ZWK, N);

    for (int k0 = 1; k0 <= N;) {
        // The group: rows k0 .. k0 + G - 1; any grouping gives the same values.
        const int G = std::min(GROUP, N - k0 + 1);

        double* row[GROUP];  // the dense rows, row[g][j - 1] for column j
        double t[GROUP];
        int p[GROUP], pend[GROUP];
        for (int g = 0; g < G; ++g) {
            const int k = k0 + g;
            const int r = perm(k);
            double* xk = g == 0 ? X : ROWS + static_cast<std::ptrdiff_t>(g - 1) * N;
            row[g] = xk;
            // 1. Clear the dense row where row k's pattern lies.
            for (int q = il(k); q <= il(k + 1) - 1; ++q) xk[jl(q) - 1] = 0.0;
            xk[k - 1] = 0.0;
            for (int s = FIRST[k - 1]; s < FIRST[k]; ++s) {
                double* xs = xk + (RUNS[s].col - 1);
                for (int j = 0; j < RUNS[s].len; ++j) xs[j] = 0.0;
            }
            // 2.
            t[g] = b(r);
            // 3. Row r of A.
            for (int j = ia(r); j <= ia(r + 1) - 1; ++j) xk[invp(ja(j)) - 1] = a(j);
            p[g] = il(k);
            pend[g] = il(k + 1);
        }

        // 5. The pivot of the group's row g, then its upper row into UFAC; 0, or the equation
        // whose pivot is 0 or not finite.
        auto finish = [&](int g) -> int {
            const int k = k0 + g;
            const double* xk = row[g];
            const double pivot = xk[k - 1];
            if (pivot == 0.0 || !std::isfinite(pivot)) return perm(k);
            const double d = 1.0 / pivot;
            zwk(k) = t[g] * d;
            for (int s = FIRST[k - 1]; s < FIRST[k]; ++s) {
                double* __restrict us = &ufac(RUNS[s].q);
                const double* __restrict xs = xk + (RUNS[s].col - 1);
                const int len = RUNS[s].len;
                for (int j = 0; j < len; ++j) us[j] = d * xs[j];
            }
            return 0;
        };

        // 4. The lower entries of the group in ascending order; rows 0 .. done - 1 are finished.
        int done = 0;
        for (;;) {
            int i = N + 1;
            for (int g = done; g < G; ++g)
                if (p[g] < pend[g] && jl(p[g]) < i) i = jl(p[g]);
            if (i > N) break;
            // A row of the group whose upper row is needed now has had all its lower entries.
            for (; done < G && k0 + done <= i; ++done)
                if (const int bad = finish(done)) return bad;
            double* R[GROUP];
            double M[GROUP];
            int c = 0;
            for (int g = done; g < G; ++g) {
                if (p[g] < pend[g] && jl(p[g]) == i) {
                    const double m = row[g][i - 1];
                    t[g] = t[g] - m * zwk(i);
                    R[c] = row[g];
                    M[c] = m;
                    ++c;
                    ++p[g];
                }
            }
            const int s0 = FIRST[i - 1], s1 = FIRST[i];
            switch (c) {
                case 1: apply_row<1>(R, M, UFAC, RUNS, s0, s1); break;
                case 2: apply_row<2>(R, M, UFAC, RUNS, s0, s1); break;
                case 3: apply_row<3>(R, M, UFAC, RUNS, s0, s1); break;
                case 4: apply_row<4>(R, M, UFAC, RUNS, s0, s1); break;
                case 5: apply_row<5>(R, M, UFAC, RUNS, s0, s1); break;
                case 6: apply_row<6>(R, M, UFAC, RUNS, s0, s1); break;
                case 7: apply_row<7>(R, M, UFAC, RUNS, s0, s1); break;
                default: apply_row<8>(R, M, UFAC, RUNS, s0, s1); break;
            }
        }
        for (; done < G; ++done)
            if (const int bad = finish(done)) return bad;
        k0 += G;
    }

    // Back substitution, the solution into the matrix's own order.
    for (int k = N; k >= 1; --k) {
        double t = zwk(k);
        for (int q = iu(k); q <= iu(k + 1) - 1; ++q) t = t - ufac(q) * zwk(ju(q));
        zwk(k) = t;
        x(permx(k)) = t;
    }
    return 0;
}

}  // namespace

int DNUMFT(int N, const int* PERM, const int* PERMX, const int* INVP, const int* IA, const int* JA,
           const double* A, double* X, const double* B, const int* IL, const int* JL,
           const int* IU, const int* JU, double* UFAC, double* ZWK) {
    // The runs of every upper row: row i's are RUNS[FIRST[i-1]] .. RUNS[FIRST[i] - 1]. The
    // buffers are kept from call to call (one solve per Newton iteration), so only a larger
    // system allocates.
    static std::vector<int> first;
    static std::vector<Run> runs;
    static std::vector<double> rows;
    first.resize(static_cast<std::size_t>(N) + 1);
    runs.clear();
    first[0] = 0;
    for (int i = 1; i <= N; ++i) {
        for (int q = IU[i - 1]; q <= IU[i] - 1; ++q) {
            const int col = JU[q - 1];
            if (q > IU[i - 1] && col == JU[q - 2] + 1) runs.back().len += 1;
            else runs.push_back({q, col, 1});
        }
        first[i] = static_cast<int>(runs.size());
    }
    rows.resize(static_cast<std::size_t>(GROUP - 1) * N);
    return sweep(N, PERM, PERMX, INVP, IA, JA, A, X, B, IL, JL, IU, JU, UFAC, ZWK, first.data(),
                 runs.data(), rows.data());
}

}  // namespace spardp
