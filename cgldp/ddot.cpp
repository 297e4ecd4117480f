// DDOT: the dot product of two double-precision vectors.
#include "cgldp/cgldp.hpp"

namespace cgldp {

double DDOT(int N, const double* X, int INCX, const double* Y, int INCY) {
    double dtemp = 0.0;
    if (N < 1) return dtemp;
    if (INCX == 1 && INCY == 1) {
        const int m = N % 5;
        for (int i = 0; i < m; ++i) dtemp = dtemp + X[i] * Y[i];
        // Each group of five is added to the running sum from left to right.
        for (int i = m; i < N; i += 5)
            dtemp = dtemp + X[i] * Y[i] + X[i + 1] * Y[i + 1] + X[i + 2] * Y[i + 2] +
                    X[i + 3] * Y[i + 3] + X[i + 4] * Y[i + 4];
        return dtemp;
    }
    std::ptrdiff_t ix = INCX < 0 ? static_cast<std::ptrdiff_t>(1 - N) * INCX : 0;
    std::ptrdiff_t iy = INCY < 0 ? static_cast<std::ptrdiff_t>(1 - N) * INCY : 0;
    for (int i = 0; i < N; ++i) {
        dtemp = dtemp + X[ix] * Y[iy];
        ix += INCX;
        iy += INCY;
    }
    return dtemp;
}

}  // namespace cgldp
