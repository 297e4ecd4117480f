// DMILI and DMIUI: the forward substitution with the lower factor and the backward substitution
// with the unit upper factor. X may be the same array as B.
#include "cgldp/cgldp.hpp"

namespace cgldp {

void DMILI(int N, const double* B, double* X, const int* IA, const int* JA, const int* ID,
           const double* AL, const double* DINV) {
    for (int i = 1; i <= N; ++i) {
        double s = 0.0;
        for (int k = IA[i - 1]; k <= ID[i - 1] - 1; ++k) {
            const double product = AL[k - 1] * X[JA[k - 1] - 1];
            s = product + s;
        }
        X[i - 1] = (B[i - 1] - s) * DINV[ID[i - 1] - 1];
    }
}

void DMIUI(int N, const double* B, double* X, const int* IA, const int* JA, const int* ID,
           const double* AU) {
    for (int i = N; i >= 1; --i) {
        double s = 0.0;
        for (int k = ID[i - 1] + 1; k <= IA[i] - 1; ++k) {
            const double product = AU[k - 1] * X[JA[k - 1] - 1];
            s = product + s;
        }
        X[i - 1] = B[i - 1] - s;
    }
}

}  // namespace cgldp
