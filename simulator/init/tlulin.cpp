// TLULIN and TLUSUB, the two fitting modes of a look-up table: node values by straight lines
// between the rows or by a weighted spline, then the positivity repair of the nodes and the
// slope and intercept of every segment.
#include "simulator/init/tlutab.hpp"

namespace {

// Node abscissae XT(j) = XSTART + (j-1)*DX, j = 1..NTAB+1.
void lay_nodes(double XSTART, double DX, int NTAB, TluVec XT) {
    for (int j = 1; j <= NTAB + 1; ++j) XT(j) = XSTART + (j - 1) * DX;
}

// Repairs non-positive inner nodes (IPOS 1) and writes SL and IN; false when a repair found no
// positive node to ramp to (IERR 3, SL and IN untouched).
bool finish(TluVec X, TluVec Y, double DX, int NTAB, TluVec SL, TluVec IN, TluVec XT, TluVec YT,
            int& IERR, int IPOS) {
    if (IPOS == 1) {
        for (int j = 2; j <= NTAB; ++j) {
            if (YT(j) > 0.0) continue;
            if (Y(1) <= 0.0 && XT(j) <= X(1)) continue;  // a table that starts at 0 may stay there
            IERR = 1;
            int m = j + 1;
            while (m <= NTAB + 1 && !(YT(m) > 0.0)) ++m;
            if (m > NTAB + 1) {
                IERR = 3;
                return false;
            }
            YT(j) = YT(j - 1) + (YT(m) - YT(j - 1)) / (m - j + 1);
        }
    }
    for (int j = 1; j <= NTAB; ++j) {
        SL(j) = (YT(j + 1) - YT(j)) / DX;
        IN(j) = YT(j) - SL(j) * XT(j);
    }
    return true;
}

}  // namespace

void TLULIN(TluVec X, TluVec Y, int N, double XSTART, double DX, int NTAB, TluVec SL, TluVec IN,
            TluVec XT, TluVec YT, int& IERR, int IPOS) {
    lay_nodes(XSTART, DX, NTAB, XT);
    int i = 1;
    for (int j = 1; j <= NTAB + 1; ++j) {
        while (i < N - 1 && X(i + 1) < XT(j)) ++i;  // forward only
        YT(j) = Y(i) + (XT(j) - X(i)) * (Y(i + 1) - Y(i)) / (X(i + 1) - X(i));
    }
    finish(X, Y, DX, NTAB, SL, IN, XT, YT, IERR, IPOS);
}

void TLUSUB(TluVec X, TluVec Y, int N, double XSTART, double DX, int NTAB, TluVec SL, TluVec IN,
            TluVec XT, TluVec YT, TluVec W, TluVec M, TluVec C, int& IERR, int IPOS) {
    for (int i = 1; i <= N - 1; ++i) {
        const double s = (Y(i + 1) - Y(i)) / (X(i + 1) - X(i));
        const double q = 1.0 + s * s;
        W(i) = 1.0 / (q * q * q);
    }
    lay_nodes(XSTART, DX, NTAB, XT);
    GTSLOP(N, X, Y, W, M, C);
    HRMITE(N, X, Y, M, XT, YT, NTAB + 1);
    finish(X, Y, DX, NTAB, SL, IN, XT, YT, IERR, IPOS);
}
