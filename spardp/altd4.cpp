// The alternate-diagonal order of the active cells.
#include <algorithm>

#include "spardp/spardp.hpp"

namespace spardp {

int ALTD4(CIView IACT, int INACT, IView IPOS, IView ICELL, int NX, int NY, int NZ, int NACT) {
    int NODD = 0;
    return altd4_walk(IACT, INACT, IPOS, ICELL, NX, NY, NZ, NACT, NODD);
}

int altd4_walk(CIView IACT, int INACT, IView IPOS, IView ICELL, int NX, int NY, int NZ, int NACT,
               int& NODD) {
    // The walk: of the six size conditions the last one that holds decides.
    int icase = 1;
    if (NZ <= NY && NY <= NX) icase = 1;
    if (NZ <= NX && NX <= NY) icase = 2;
    if (NY <= NX && NX <= NZ) icase = 3;
    if (NY <= NZ && NZ <= NX) icase = 4;
    if (NX <= NY && NY <= NZ) icase = 5;
    if (NX <= NZ && NZ <= NY) icase = 6;

    // a outer, b middle, c inner; which grid index each one is.
    static const int AXES[6][3] = {{3, 2, 1}, {3, 1, 2}, {2, 1, 3},
                                   {2, 3, 1}, {1, 2, 3}, {1, 3, 2}};
    const int dims[4] = {0, NX, NY, NZ};
    const int ia = AXES[icase - 1][0], ib = AXES[icase - 1][1], ic = AXES[icase - 1][2];
    const int Na = dims[ia], Nb = dims[ib], Nc = dims[ic];

    const int NXYZ = NX * NY * NZ;
    int F = 1;
    int S = NXYZ;
    for (int D = 3; D <= NX + NY + NZ; ++D) {
        const bool odd = (D % 2) != 0;
        for (int a = std::min(D - 2, Na); a >= 1; --a) {
            int b = std::min(D - a - 1, Nb);
            int c = D - a - b;
            if (c > Nc) break;
            for (; b >= 1 && c <= Nc; --b, ++c) {
                int ijk[4];
                ijk[ia] = a;
                ijk[ib] = b;
                ijk[ic] = c;
                const int n = ijk[1] + (ijk[2] - 1) * NX + (ijk[3] - 1) * NX * NY;
                const int cell = IACT(n);
                if (cell == INACT) continue;
                if (odd) {
                    IPOS(cell) = F;
                    F += 1;
                } else {
                    IPOS(cell) = S;
                    S += 1;
                }
            }
        }
    }

    // The even diagonals follow the odd ones without a gap.
    for (int cell = 1; cell <= NACT; ++cell)
        if (IPOS(cell) > F) IPOS(cell) -= NXYZ - F;
    for (int cell = 1; cell <= NACT; ++cell) ICELL(IPOS(cell)) = cell;
    NODD = F - 1;
    return icase;
}

}  // namespace spardp
