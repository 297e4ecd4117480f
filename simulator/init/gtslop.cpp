// GTSLOP, the node slopes of a weighted C1 cubic spline through the rows.
#include "simulator/init/tlutab.hpp"

void GTSLOP(int N, TluVec X, TluVec Y, TluVec W, TluVec M, TluVec C) {
    // C holds the sub-diagonal, the diagonal and the super-diagonal, N words each.
    TluVec sub(C.data(), N), diag(C.data() + N, N), sup(C.data() + 2L * N, N);
    auto h = [&](int i) { return X(i + 1) - X(i); };
    auto s = [&](int i) { return (Y(i + 1) - Y(i)) / (X(i + 1) - X(i)); };

    sub(1) = 0.0;
    diag(1) = 2.0;
    sup(1) = 1.0;
    M(1) = 3.0 * s(1);
    for (int i = 2; i <= N - 1; ++i) {
        const double lambda = h(i) * W(i - 1) / (h(i) * W(i - 1) + h(i - 1) * W(i));
        sub(i) = lambda;
        diag(i) = 2.0;
        sup(i) = 1.0 - lambda;
        M(i) = 3.0 * (lambda * s(i - 1) + (1.0 - lambda) * s(i));
    }
    sub(N) = 1.0;
    diag(N) = 2.0;
    sup(N) = 0.0;
    M(N) = 3.0 * s(N - 1);
    TDSOLV(sub, diag, sup, N, M);
}
