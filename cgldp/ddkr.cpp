// DDKR: the modified incomplete factorisation. As DPILU, but the fill that falls outside the
// pattern, below or above the diagonal, is added to the diagonal of its row, so that every row
// sum of L U equals that of A. No pivot is tested.
#include "cgldp/cgldp.hpp"

namespace cgldp {

void DDKR(int N, const int* IA, const int* JA, double* A, const int* ID, double* AL,
          double* DINV, double* AU, double* WROW, double* WMARK, double* /*WORK*/,
          int /*NWORK*/) {
    auto ia = [IA](int i) { return IA[i - 1]; };
    auto ja = [JA](int k) { return JA[k - 1]; };
    auto id = [ID](int i) { return ID[i - 1]; };
    auto wrow = [WROW](int j) -> double& { return WROW[j - 1]; };
    // The marks: the row that last claimed each column.
    int* marks = reinterpret_cast<int*>(WMARK);
    auto mark = [marks](int c) -> int& { return marks[c - 1]; };
    int& IWKFAC = CGLPAR.mirror(par::IWKFAC);

    for (int c = 1; c <= N; ++c) mark(c) = 0;

    DINV[id(1) - 1] = 1.0 / A[id(1) - 1];
    for (int k = id(1) + 1; k <= ia(2) - 1; ++k) AU[k - 1] = A[k - 1] * DINV[id(1) - 1];
    add_count(IWKFAC, ia(2) - 1 - id(1));

    for (int i = 2; i <= N; ++i) {
        for (int k = ia(i); k <= ia(i + 1) - 1; ++k) {
            wrow(ja(k)) = A[k - 1];
            mark(ja(k)) = i;
        }
        for (int k = ia(i); k <= id(i) - 1; ++k) {
            const int j = ja(k);
            const double t = -wrow(j);
            AL[k - 1] = wrow(j);
            for (int m = id(j) + 1; m <= ia(j + 1) - 1; ++m) {
                const int c = ja(m);
                const double product = t * AU[m - 1];
                if (mark(c) == i)
                    wrow(c) = product + wrow(c);
                else
                    wrow(i) = product + wrow(i);
            }
            add_count(IWKFAC, ia(j + 1) - 1 - id(j));
        }
        DINV[id(i) - 1] = 1.0 / wrow(i);
        if (i == N) break;
        for (int k = id(i) + 1; k <= ia(i + 1) - 1; ++k)
            AU[k - 1] = wrow(ja(k)) * DINV[id(i) - 1];
        add_count(IWKFAC, ia(i + 1) - 1 - id(i));
    }
}

}  // namespace cgldp
