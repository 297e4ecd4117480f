// The matrix of the solver benchmarks on a Newton pattern IA/JA (1-based, each row holding its
// diagonal): off-diagonal couplings of unequal strength, each row's diagonal a little larger than
// the sum of their magnitudes, rows scaled by their diagonal as the assembly writes them; the
// right-hand side cos(0.001 i).
#pragma once
#include <cmath>

inline void bench_system(int N, const int* IA, const int* JA, double* A, double* B) {
    for (int i = 1; i <= N; ++i) {
        double sum = 0.0;
        int diag = 0;
        for (int k = IA[i - 1]; k < IA[i]; ++k) {
            const int j = JA[k - 1];
            if (j == i) {
                diag = k;
                continue;
            }
            A[k - 1] = -(0.2 + 0.8 * std::fabs(std::sin(0.37 * i + 0.11 * j)));
            sum += -A[k - 1];
        }
        A[diag - 1] = sum * 1.02 + 0.01;
        const double d = A[diag - 1];
        for (int k = IA[i - 1]; k < IA[i]; ++k) A[k - 1] /= d;
        B[i - 1] = std::cos(0.001 * i);
    }
}
