// DAMULT: Y = A X for the point-CSR matrix; each row summed from 0.0 in increasing position.
#include "cgldp/cgldp.hpp"

namespace cgldp {

void DAMULT(int N, const double* X, double* Y, const int* IA, const int* JA, const double* A) {
    for (int i = 0; i < N; ++i) {
        double sum = 0.0;
        for (int k = IA[i] - 1; k < IA[i + 1] - 1; ++k) sum = sum + X[JA[k] - 1] * A[k];
        Y[i] = sum;
    }
    add_count(CGLPAR.mirror(par::IWKMUL), IA[N] - 1);
}

}  // namespace cgldp
