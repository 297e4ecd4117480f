// TLUFIT, the checks of a table's rows and the choice of its fitting mode.
#include "simulator/init/tlutab.hpp"

void TLUFIT(TluVec X, TluVec Y, int N, double XSTART, double DX, int NTAB, TluVec SL, TluVec IN,
            TluVec WORK, int& IERR, int IPOS, int IFIT) {
    IERR = 0;
    for (int i = 2; i <= N; ++i) {
        if (X(i) <= X(i - 1)) {
            IERR = 2;
            return;
        }
    }
    if (IPOS == 1) {
        bool fails = Y(1) < 0.0;  // the first value may be 0
        for (int i = 2; i <= N; ++i) fails = fails || Y(i) <= 0.0;
        if (fails) {
            IERR = 4;
            return;
        }
    }
    double* w = WORK.data();
    TluVec XT(w, NTAB + 1);
    TluVec YT(w + NTAB + 1, NTAB + 1);
    if (IFIT == 1) {
        double* rest = w + 2L * (NTAB + 1);
        TLUSUB(X, Y, N, XSTART, DX, NTAB, SL, IN, XT, YT, TluVec(rest, N), TluVec(rest + N, N),
               TluVec(rest + 2L * N, 3L * N), IERR, IPOS);
    } else {
        TLULIN(X, Y, N, XSTART, DX, NTAB, SL, IN, XT, YT, IERR, IPOS);
    }
}
