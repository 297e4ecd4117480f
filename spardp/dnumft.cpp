// The numeric factorisation and solve of the direct solver, in one sweep.
#include <cmath>

#include "spardp/spardp.hpp"

namespace spardp {

int DNUMFT(int N, const int* PERM, const int* PERMX, const int* INVP, const int* IA, const int* JA,
           const double* A, double* X, const double* B, const int* IL, const int* JL,
           const int* IU, const int* JU, double* UFAC, double* ZWK) {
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
        for (int p = iu(k); p <= iu(k + 1) - 1; ++p) x(ju(p)) = 0.0;
        // 2.
        double t = b(r);
        // 3. Row r of A.
        for (int j = ia(r); j <= ia(r + 1) - 1; ++j) x(invp(ja(j))) = a(j);
        // 4. Eliminate the lower entries in ascending order.
        for (int p = il(k); p <= il(k + 1) - 1; ++p) {
            const int i = jl(p);
            const double m = x(i);
            t = t - m * zwk(i);
            for (int q = iu(i); q <= iu(i + 1) - 1; ++q) x(ju(q)) = x(ju(q)) - m * ufac(q);
        }
        // 5. The pivot.
        const double pivot = x(k);
        if (pivot == 0.0 || !std::isfinite(pivot)) return r;
        const double d = 1.0 / pivot;
        zwk(k) = t * d;
        for (int q = iu(k); q <= iu(k + 1) - 1; ++q) ufac(q) = d * x(ju(q));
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

}  // namespace spardp
