// BLDRTB, the look-up tables of a pair f(p, v) = b(x)*exp(a(x)*p): the exponent a and the
// prefactor b at zero pressure, over the normalised v.
#include <cmath>

#include "simulator/init/tlu_scratch.hpp"
#include "simulator/init/tlutab.hpp"

void BLDRTB(int& N, int NTAB, TluVec X, TluVec B, TluVec A, TluVec P, double& X0, double& XR,
            TluVec SLA, TluVec INA, TluVec SLB, TluVec INB, int& IERR, int& IPOS, int IFIT,
            TluVec WORK) {
    IERR = 0;
    if (N < 1) {
        X0 = 0.0;
        XR = 0.0;
        IERR = 22;
        return;
    }

    // One row: a second one 0.1 further on, in the builder's own buffer.
    double wx[2], wb[2], wa[2], wp[2];
    if (N == 1) {
        wx[0] = X(1);
        wx[1] = X(1) + 0.1;
        wb[0] = wb[1] = B(1);
        wa[0] = wa[1] = A(1);
        wp[0] = P(1);
        wp[1] = (P(1) + 1.0) * 5.0;
        X = TluVec(wx, 2);
        B = TluVec(wb, 2);
        A = TluVec(wa, 2);
        P = TluVec(wp, 2);
        N = 2;
    }

    X0 = X(1);
    XR = X(N) - X(1);
    if (XR == 0.0) {  // no range: both tables fail
        IERR = 22;
        return;
    }
    for (int i = 1; i <= N; ++i) X(i) = (X(i) - X0) / XR;
    for (int i = 1; i <= N; ++i) B(i) = B(i) / std::exp(A(i) * P(i));

    if (N < 3) {
        for (int j = 1; j <= NTAB; ++j) {
            SLA(j) = A(2) - A(1);
            INA(j) = A(1);
            SLB(j) = B(2) - B(1);
            INB(j) = B(1);
        }
    } else {
        const double DX = 1.0 / NTAB;
        TluScratch scratch(WORK, tlu_scratch(NTAB, N));
        int ierr_a = 0;
        int ierr_b = 0;
        if (IPOS == 2) {
            // Negative exponents: fit -a as positive values, then turn the table back.
            IPOS = 1;
            for (int i = 1; i <= N; ++i) A(i) = -A(i);
            TLUFIT(X, A, N, 0.0, DX, NTAB, SLA, INA, scratch.view(), ierr_a, IPOS, IFIT);
            for (int i = 1; i <= N; ++i) A(i) = -A(i);
            if (ierr_a < 2) {
                for (int j = 1; j <= NTAB; ++j) {
                    SLA(j) = -SLA(j);
                    INA(j) = -INA(j);
                }
            }
        } else {
            TLUFIT(X, A, N, 0.0, DX, NTAB, SLA, INA, scratch.view(), ierr_a, IPOS == 3 ? 0 : IPOS, IFIT);
        }
        TLUFIT(X, B, N, 0.0, DX, NTAB, SLB, INB, scratch.view(), ierr_b, IPOS == 3 ? 1 : IPOS, IFIT);
        IERR = 10 * ierr_b + ierr_a;
    }

    for (int i = 1; i <= N; ++i) X(i) = X(i) * XR + X0;
    for (int i = 1; i <= N; ++i) B(i) = B(i) * std::exp(A(i) * P(i));
}
