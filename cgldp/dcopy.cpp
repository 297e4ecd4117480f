// DCOPY: Y := X.
#include "cgldp/cgldp.hpp"

namespace cgldp {

void DCOPY(int N, const double* X, int INCX, double* Y, int INCY) {
    if (N <= 0) return;
    if (INCX == 1 && INCY == 1) {
        for (int i = 0; i < N; ++i) Y[i] = X[i];
        return;
    }
    // A negative stride starts from the far end of the vector. For example, N 3 with INCX -2
    // starts at ix 4 and then steps to 2 and 0.
    std::ptrdiff_t ix = INCX < 0 ? static_cast<std::ptrdiff_t>(1 - N) * INCX : 0;
    std::ptrdiff_t iy = INCY < 0 ? static_cast<std::ptrdiff_t>(1 - N) * INCY : 0;
    for (int i = 0; i < N; ++i) {
        Y[iy] = X[ix];
        ix += INCX;
        iy += INCY;
    }
}

}  // namespace cgldp
