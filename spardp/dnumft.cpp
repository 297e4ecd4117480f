// The numeric factorisation and solve of the direct solver, in one sweep.
//
// Speed: the upper rows' patterns are cut into runs of consecutive columns once per call, so the
// elimination's inner loop x(j) = x(j) - m*ufac(q) goes over contiguous stretches of the dense
// row and of UFAC instead of through JU. Every value still gets the same operations on the same
// operands in the same order: within one upper row each column is updated once, so the order of
// the columns inside a row does not matter, and the rows are still applied in ascending order.
// The sweep is compiled twice (AVX2 and the default instruction set) and the one the processor
// supports is picked at load time; both do the same IEEE multiplications and subtractions, one
// value per lane (no fused multiply-add).
#include <cmath>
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

__attribute__((target_clones("avx2", "default")))
int sweep(int N, const int* PERM, const int* PERMX, const int* INVP, const int* IA, const int* JA,
          const double* A, double* X, const double* B, const int* IL, const int* JL, const int* IU,
          const int* JU, double* UFAC, double* ZWK, const int* FIRST, const Run* RUNS) {
    // 1-based views of the arrays.
    CIView perm(PERM, N), permx(PERMX, N), invp(INVP, N), ia(IA, N + 1), il(IL, N + 1),
        iu(IU, N + 1);
    CIView ja(JA, ia(N + 1) - 1), jl(JL, il(N + 1) - 1), ju(JU, iu(N + 1) - 1);
    rt::View1<const double> a(A, ia(N + 1) - 1), b(B, N);
    DView x(X, N), ufac(UFAC, iu(N + 1) - 1), zwk(ZWK, N);

    for (int k = 1; k <= N; ++k) {
        const int r = perm(k);
        // 1. Clear the dense row where row k's pattern lies.
        for (int p = il(k); p <= il(k + 1) - 1; ++p) x(jl(p)) = 0.0;
        x(k) = 0.0;
        for (int s = FIRST[k - 1]; s < FIRST[k]; ++s) {
            double* xs = &x(RUNS[s].col);
            for (int j = 0; j < RUNS[s].len; ++j) xs[j] = 0.0;
        }
        // 2.
        double t = b(r);
        // 3. Row r of A.
        for (int j = ia(r); j <= ia(r + 1) - 1; ++j) x(invp(ja(j))) = a(j);
        // 4. Eliminate the lower entries in ascending order; row i's upper entries run by run.
        for (int p = il(k); p <= il(k + 1) - 1; ++p) {
            const int i = jl(p);
            const double m = x(i);
            t = t - m * zwk(i);
            for (int s = FIRST[i - 1]; s < FIRST[i]; ++s) {
                double* __restrict xs = &x(RUNS[s].col);
                const double* __restrict us = &ufac(RUNS[s].q);
                const int len = RUNS[s].len;
                for (int j = 0; j < len; ++j) xs[j] = xs[j] - m * us[j];
            }
        }
        // 5. The pivot.
        const double pivot = x(k);
        if (pivot == 0.0 || !std::isfinite(pivot)) return r;
        const double d = 1.0 / pivot;
        zwk(k) = t * d;
        for (int s = FIRST[k - 1]; s < FIRST[k]; ++s) {
            double* __restrict us = &ufac(RUNS[s].q);
            const double* __restrict xs = &x(RUNS[s].col);
            const int len = RUNS[s].len;
            for (int j = 0; j < len; ++j) us[j] = d * xs[j];
        }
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
    // The runs of every upper row: row i's are RUNS[FIRST[i-1]] .. RUNS[FIRST[i] - 1].
    std::vector<int> first(static_cast<std::size_t>(N) + 1);
    std::vector<Run> runs;
    runs.reserve(2 * static_cast<std::size_t>(N));
    first[0] = 0;
    for (int i = 1; i <= N; ++i) {
        for (int q = IU[i - 1]; q <= IU[i] - 1; ++q) {
            const int col = JU[q - 1];
            if (q > IU[i - 1] && col == JU[q - 2] + 1) runs.back().len += 1;
            else runs.push_back({q, col, 1});
        }
        first[i] = static_cast<int>(runs.size());
    }
    return sweep(N, PERM, PERMX, INVP, IA, JA, A, X, B, IL, JL, IU, JU, UFAC, ZWK, first.data(),
                 runs.data());
}

}  // namespace spardp
