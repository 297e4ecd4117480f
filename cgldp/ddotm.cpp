// DDOTM, DDOT2 and DGCRUP: the accelerator's multi-vector kernels.
//
// DDOTM takes M dot products with one common vector in one pass. Each product is its own chain
// of additions from 0.0 in increasing position, exactly DDOT's order (its leftover products one
// by one, then each group of five left to right onto the running sum, is the plain sequential
// order), so every result is DDOT's to the bit; up to eight chains run side by side.
//
// DDOT2 takes two dot products of separate pairs in one pass, each exactly as DDOT would.
//
// DGCRUP renews a direction: a head step on Y, then Y(i) = BETA(j) * X_j(i) + Y(i) for
// j = 1 .. M in that order. It runs through Y in blocks, every step over one block before the
// next block, so each element sees the same operations in the same order as M + 1 whole passes.
#include <algorithm>

#include "cgldp/cgldp.hpp"

namespace cgldp {

namespace {

template <int K>
void dots(int N, const double* X, const double* const* Y, double* out) {
    double s[K];
    const double* y[K];
    for (int k = 0; k < K; ++k) {
        s[k] = 0.0;
        y[k] = Y[k];
    }
    for (int i = 0; i < N; ++i) {
        const double x = X[i];
        for (int k = 0; k < K; ++k) s[k] = s[k] + x * y[k][i];
    }
    for (int k = 0; k < K; ++k) out[k] = s[k];
}

}  // namespace

void DDOTM(int N, const double* X, int M, const double* const* Y, double* out) {
    if (N < 1) {
        std::fill(out, out + std::max(M, 0), 0.0);
        return;
    }
    for (int j = 0; j < M;) {
        switch (std::min(M - j, 8)) {
            case 1: dots<1>(N, X, Y + j, out + j); j += 1; break;
            case 2: dots<2>(N, X, Y + j, out + j); j += 2; break;
            case 3: dots<3>(N, X, Y + j, out + j); j += 3; break;
            case 4: dots<4>(N, X, Y + j, out + j); j += 4; break;
            case 5: dots<5>(N, X, Y + j, out + j); j += 5; break;
            case 6: dots<6>(N, X, Y + j, out + j); j += 6; break;
            case 7: dots<7>(N, X, Y + j, out + j); j += 7; break;
            default: dots<8>(N, X, Y + j, out + j); j += 8; break;
        }
    }
}

void DDOT2(int N, const double* X1, const double* Y1, const double* X2, const double* Y2,
           double* out) {
    double s1 = 0.0, s2 = 0.0;
    for (int i = 0; i < N; ++i) {
        s1 = s1 + X1[i] * Y1[i];
        s2 = s2 + X2[i] * Y2[i];
    }
    out[0] = s1;
    out[1] = s2;
}

void DGCRUP(int N, double* Y, GcrHead head, double C, const double* Z, int M, const double* BETA,
            const double* const* X) {
    constexpr int BLOCK = 512;
    for (int i0 = 0; i0 < N; i0 += BLOCK) {
        const int n = std::min(BLOCK, N - i0);
        double* __restrict y = Y + i0;
        const double* __restrict z = Z ? Z + i0 : nullptr;
        if (head == GcrHead::copy) {
            for (int i = 0; i < n; ++i) y[i] = z[i];
        } else if (head == GcrHead::fold) {
            for (int i = 0; i < n; ++i) y[i] = C * y[i] + z[i];
        }
        for (int j = 0; j < M; ++j) {
            const double b = BETA[j];
            const double* __restrict x = X[j] + i0;
            for (int i = 0; i < n; ++i) y[i] = b * x[i] + y[i];
        }
    }
}

}  // namespace cgldp
