// HRMITE, cubic Hermite evaluation between the rows at ascending abscissae.
#include "simulator/init/tlutab.hpp"

void HRMITE(int N, TluVec X, TluVec Y, TluVec M, TluVec XE, TluVec YE, int MM) {
    int i = 1;
    for (int j = 1; j <= MM; ++j) {
        while (i < N - 1 && X(i + 1) < XE(j)) ++i;  // forward only
        const double h = X(i + 1) - X(i);
        const double t = (XE(j) - X(i)) / h;
        const double t2 = t * t;
        const double t3 = t2 * t;
        YE(j) = (2.0 * t3 - 3.0 * t2 + 1.0) * Y(i) + (3.0 * t2 - 2.0 * t3) * Y(i + 1) +
                (t3 - 2.0 * t2 + t) * h * M(i) + (t3 - t2) * h * M(i + 1);
    }
}
