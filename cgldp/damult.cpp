// DAMULT: Y = A X for the point-CSR matrix; each row summed from 0.0 in increasing position.
//
// Speed: four rows are summed side by side (four independent chains of additions instead of one
// long one) over the length they share, then each finishes alone; every row still adds its
// products one by one in increasing position, so each Y(i) is the same to the bit.
#include <algorithm>

#include "cgldp/cgldp.hpp"

namespace cgldp {

void DAMULT(int N, const double* X, double* Y, const int* IA, const int* JA, const double* A) {
    int i = 0;
    for (; i + 4 <= N; i += 4) {
        const int k0 = IA[i] - 1, k1 = IA[i + 1] - 1, k2 = IA[i + 2] - 1, k3 = IA[i + 3] - 1,
                  k4 = IA[i + 4] - 1;
        const int shared = std::min({k1 - k0, k2 - k1, k3 - k2, k4 - k3});
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        for (int t = 0; t < shared; ++t) {
            s0 = s0 + X[JA[k0 + t] - 1] * A[k0 + t];
            s1 = s1 + X[JA[k1 + t] - 1] * A[k1 + t];
            s2 = s2 + X[JA[k2 + t] - 1] * A[k2 + t];
            s3 = s3 + X[JA[k3 + t] - 1] * A[k3 + t];
        }
        for (int k = k0 + shared; k < k1; ++k) s0 = s0 + X[JA[k] - 1] * A[k];
        for (int k = k1 + shared; k < k2; ++k) s1 = s1 + X[JA[k] - 1] * A[k];
        for (int k = k2 + shared; k < k3; ++k) s2 = s2 + X[JA[k] - 1] * A[k];
        for (int k = k3 + shared; k < k4; ++k) s3 = s3 + X[JA[k] - 1] * A[k];
        Y[i] = s0;
        Y[i + 1] = s1;
        Y[i + 2] = s2;
        Y[i + 3] = s3;
    }
    for (; i < N; ++i) {
        double sum = 0.0;
        for (int k = IA[i] - 1; k < IA[i + 1] - 1; ++k) sum = sum + X[JA[k] - 1] * A[k];
        Y[i] = sum;
    }
    add_count(CGLPAR.mirror(par::IWKMUL), IA[N] - 1);
}

}  // namespace cgldp
