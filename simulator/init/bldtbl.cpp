// BLDTBL, the look-up table of one function y(v).
#include <algorithm>

#include "simulator/init/tlu_scratch.hpp"
#include "simulator/init/tlutab.hpp"

void BLDTBL(int& N, int NTAB, TluVec X, TluVec Y, double& X0, double& XR, TluVec SL, TluVec IN,
            int& IERR, int IPOS, int ISTART, int IFIT, TluVec WORK) {
    IERR = 0;
    if (N < 1) {
        X0 = 0.0;
        XR = 0.0;
        IERR = 2;
        return;
    }

    // One row: a constant from 0 to 5.0E7, built from two rows of the builder's own.
    double wide_x[2];
    double wide_y[2];
    if (N == 1) {
        wide_x[0] = 0.0;
        wide_x[1] = 5.0E7;
        wide_y[0] = Y(1);
        wide_y[1] = Y(1);
        X = TluVec(wide_x, 2);
        Y = TluVec(wide_y, 2);
        N = 2;
    }

    X0 = X(1);
    XR = X(N) - X(1);
    if (XR == 0.0) {  // no range to normalise by
        IERR = 2;
        return;
    }
    for (int i = 1; i <= N; ++i) X(i) = (X(i) - X0) / XR;

    if (N < 3) {
        // Two rows: one straight line in every segment, no test.
        for (int j = 1; j <= NTAB; ++j) {
            SL(j) = Y(2) - Y(1);
            IN(j) = Y(1);
        }
    } else {
        const double DX = 1.0 / NTAB;
        const int k = std::clamp(ISTART, 1, N);
        const int rows = N - k + 1;
        TluScratch scratch(WORK, tlu_scratch(NTAB, rows));
        if (k == 1) {
            TLUFIT(X, Y, N, 0.0, DX, NTAB, SL, IN, scratch.view(), IERR, IPOS, IFIT);
        } else if (rows == 1) {
            // Fitting from the last row: its value everywhere.
            for (int j = 1; j <= NTAB; ++j) {
                SL(j) = 0.0;
                IN(j) = Y(N);
            }
        } else {
            // Rows k..N onto segments js..NTAB, nodes from xs; constant at row k below.
            const double xs = X(k);
            const double t = xs / DX;
            int js = !(t >= 0.0) ? 1 : t >= NTAB ? NTAB + 1 : static_cast<int>(t) + 1;
            js = std::clamp(js, 2, NTAB);
            const int nseg = NTAB - js + 1;
            TLUFIT(TluVec(X.data() + k - 1, rows), TluVec(Y.data() + k - 1, rows), rows, xs, DX, nseg,
                   TluVec(SL.data() + js - 1, nseg), TluVec(IN.data() + js - 1, nseg),
                   scratch.view(), IERR, IPOS, IFIT);
            if (IERR < 2) {
                const double below = xs * SL(js) + IN(js);
                for (int j = 1; j <= js - 1; ++j) {
                    SL(j) = 0.0;
                    IN(j) = below;
                }
            }
        }
    }

    for (int i = 1; i <= N; ++i) X(i) = X(i) * XR + X0;
}
