// DPILU: the incomplete LU factorisation in the pattern it is given (level 0 or level 1); fill
// that falls outside the pattern is dropped. The factor takes the positions of A: the lower part
// undivided in AL, the reciprocal pivot in DINV, the upper part divided by the pivot in AU.
#include "cgldp/cgldp.hpp"
#include "runtime/format.hpp"

namespace cgldp {

namespace {

// The two records of a zero pivot, on CASE.PRN.
void zero_pivot(int K, int IMIN, int IMAX, int JMIN, int JMAX) {
    static const rt::Format F(
        "(' CGL SOLVER, DIVIDE BY ZERO ON MAIN DIAGONAL!'/"
        "' SUBROUTINE DPILU: K,IMIN,IMAX,JMIN,JMAX',5I7)");
    rt::write(IUPRN, F, {K, IMIN, IMAX, JMIN, JMAX});
    CGLPAR.mirror(par::ICGERR) = 4;
}

}  // namespace

void DPILU(int N, const int* IA, const int* JA, double* A, const int* ID, double* AL,
           double* DINV, double* AU, double* WROW, double* /*WMARK*/, double* /*WORK*/,
           int /*NWORK*/) {
    // 1-based views of the arguments.
    auto ia = [IA](int i) { return IA[i - 1]; };
    auto ja = [JA](int k) { return JA[k - 1]; };
    auto id = [ID](int i) { return ID[i - 1]; };
    auto wrow = [WROW](int j) -> double& { return WROW[j - 1]; };
    int& IWKFAC = CGLPAR.mirror(par::IWKFAC);

    // 1. Row 1. A zero pivot here gets the records of the other rows (no lower entries).
    if (A[id(1) - 1] == 0.0) {
        zero_pivot(1, ia(1), id(1) - 1, ia(1), ia(2) - 1);
        return;
    }
    DINV[id(1) - 1] = 1.0 / A[id(1) - 1];
    for (int k = id(1) + 1; k <= ia(2) - 1; ++k) AU[k - 1] = A[k - 1] * DINV[id(1) - 1];
    add_count(IWKFAC, ia(2) - 1 - id(1));

    // 2. and 3. Rows 2 to N; row N has no upper part.
    for (int i = 2; i <= N; ++i) {
        for (int k = ia(i); k <= ia(i + 1) - 1; ++k) wrow(ja(k)) = A[k - 1];
        int JMIN = ia(i), JMAX = ia(i + 1) - 1;
        for (int k = ia(i); k <= id(i) - 1; ++k) {
            const int j = ja(k);
            const double t = -wrow(j);
            AL[k - 1] = wrow(j);
            for (int m = id(j) + 1; m <= ia(j + 1) - 1; ++m) {
                const double product = t * AU[m - 1];
                wrow(ja(m)) = product + wrow(ja(m));
            }
            add_count(IWKFAC, ia(j + 1) - 1 - id(j));
            JMIN = id(j) + 1;
            JMAX = ia(j + 1) - 1;
        }
        const double p = wrow(i);
        if (p == 0.0) {  // either sign; a NaN is not zero
            zero_pivot(i, ia(i), id(i) - 1, JMIN, JMAX);
            return;
        }
        DINV[id(i) - 1] = 1.0 / p;
        if (i == N) break;
        for (int k = id(i) + 1; k <= ia(i + 1) - 1; ++k)
            AU[k - 1] = wrow(ja(k)) * DINV[id(i) - 1];
        add_count(IWKFAC, ia(i + 1) - 1 - id(i));
    }
}

}  // namespace cgldp
