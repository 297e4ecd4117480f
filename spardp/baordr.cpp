// The band orders of the active cells: BAORDR and MINB11, and ORDERB, which uses BAORDR.
#include "spardp/spardp.hpp"

namespace spardp {

namespace {

// Numbers the active cells in the loop order of the case (outer to inner):
// 1 I,J,K  2 J,I,K  3 K,I,J  4 I,K,J  5 J,K,I  6 K,J,I.
void band_walk(int icase, CIView IACT, int INACT, IView IPOS, IView ICELL, int NX, int NY, int NZ,
               int NACT) {
    static const int LOOPS[6][3] = {{1, 2, 3}, {2, 1, 3}, {3, 1, 2},
                                    {1, 3, 2}, {2, 3, 1}, {3, 2, 1}};
    const int dims[4] = {0, NX, NY, NZ};
    const int o = LOOPS[icase - 1][0], m = LOOPS[icase - 1][1], in = LOOPS[icase - 1][2];
    int next = 1;
    int ijk[4];
    for (ijk[o] = 1; ijk[o] <= dims[o]; ++ijk[o]) {
        for (ijk[m] = 1; ijk[m] <= dims[m]; ++ijk[m]) {
            for (ijk[in] = 1; ijk[in] <= dims[in]; ++ijk[in]) {
                const int n = ijk[1] + (ijk[2] - 1) * NX + (ijk[3] - 1) * NX * NY;
                const int cell = IACT(n);
                // Inactive cells get no position, so positions run 1..NACT without gaps.
                if (cell == INACT) continue;
                IPOS(cell) = next;
                next += 1;
            }
        }
    }
    // ICELL inverts IPOS, position to cell.
    for (int cell = 1; cell <= NACT; ++cell) ICELL(IPOS(cell)) = cell;
}

}  // namespace

int BAORDR(CIView IACT, int INACT, IView IPOS, IView ICELL, int NX, int NY, int NZ, int NACT,
           int OPT) {
    int icase = 1;
    if (NZ <= NY && NY <= NX) icase = 1;
    if (NZ <= NX && NX <= NY) icase = 2;
    if (NY <= NX && NX <= NZ) icase = 3;
    if (NY <= NZ && NZ <= NX) icase = 4;
    if (NX <= NZ && NZ <= NY) icase = 5;
    if (NX <= NY && NY <= NZ) icase = 6;
    if (OPT != 0) {
        if (icase == 2) icase = 1;
        else if (icase == 5) icase = 6;
    }
    band_walk(icase, IACT, INACT, IPOS, ICELL, NX, NY, NZ, NACT);
    return icase;
}

int MINB11(CIView IACT, int INACT, IView IPOS, IView ICELL, int NX, int NY, int NZ, int NACT,
           int OPT) {
    int icase;
    // Case 4 is the default, and later conditions override earlier ones.
    if (OPT == 0) {
        icase = 4;
        if (NX <= NY && NY <= NZ) icase = 6;
        if (NX <= NZ && NZ < NY) icase = 5;
        if (NZ < NX && NX < NY) icase = 5;
        if (NY <= NX && NX <= NZ) icase = 3;
    } else {
        icase = 3;
        if (NZ < NX) icase = 4;
        // With NX = 2, NZ = 5 and NY = 20, 2*NZ < NY gives case 5 (J,K,I); NY = 8 would give case
        // 6.
        if (NX < NZ && NZ < NY) icase = 2 * NZ < NY ? 5 : 6;
        if (NZ < NX && NX < NY) icase = NY <= 2 * NZ ? 4 : 5;
    }
    band_walk(icase, IACT, INACT, IPOS, ICELL, NX, NY, NZ, NACT);
    return icase;
}

void ORDERB(int NX, int NY, int NZ, int NACT, int NEQC, int /*N*/, CIView IACT, IView NEWPOS,
            IView IPOS, IView ICELL) {
    // INACT is 0 here, so an IACT entry of 0 marks an inactive cell.
    BAORDR(IACT, 0, IPOS, ICELL, NX, NY, NZ, NACT, 0);
    // The NEQC unknowns of a cell stay contiguous. With NEQC = 3, cell 2 at position 5 moves
    // unknowns 4..6 to 13..15.
    for (int c = 1; c <= NACT; ++c)
        for (int u = 1; u <= NEQC; ++u) NEWPOS((c - 1) * NEQC + u) = (IPOS(c) - 1) * NEQC + u;
}

}  // namespace spardp
