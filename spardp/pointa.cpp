// The point-CSR pattern of the Newton matrix: POINTA and its block filler FILLJX.
#include "spardp/spardp.hpp"

namespace spardp {

// A cell's unknowns are consecutive, so cell C's columns start at (C - 1)*N + 1; for example, N =
// 3 and C = 5 store 13, 14 and 15.
void FILLJX(int N, int& E, int C, IView JA) {
    for (int u = 1; u <= N; ++u) JA(E + u) = (C - 1) * N + u;
    E += N;
}

namespace {

// FILLJX that counts past the capacity without storing.
void fill_block(int N, int& E, int C, IView JA, int LJA) {
    // A block that does not fit has only its columns up to LJA stored, while E still grows by N so
    // the count stays exact.
    if (E + N <= LJA) {
        FILLJX(N, E, C, JA);
        return;
    }
    for (int u = 1; u <= N; ++u)
        if (E + u <= LJA) JA(E + u) = (C - 1) * N + u;
    E += N;
}

void put(int& E, int col, IView JA, int LJA) {
    E += 1;
    if (E <= LJA) JA(E) = col;
}

}  // namespace

int POINTA(int NX, int NY, int NZ, int NACT, int NEQC, int NUNK, int NWELLS, CIView IACT,
           CIView LSTHED, CIView LSTWEL, CIView /*LSTCMP*/, CIView NWCOMP, CIView IWCOMP,
           CIView NCMPCL, IView IA, IView JA, int LJA, int& NNZ) {
    IA(1) = 1;
    int E = 0;
    int R = 1;
    // Well columns follow all cell columns: well w is column NACT*NEQC + w.
    const int WOFF = NACT * NEQC;
    const int NXY = NX * NY;

    for (int K = 1; K <= NZ; ++K) {
        for (int J = 1; J <= NY; ++J) {
            for (int I = 1; I <= NX; ++I) {
                const int n = I + (J - 1) * NX + (K - 1) * NXY;
                const int c = IACT(n);
                if (c <= 0) continue;
                for (int row = 1; row <= NEQC; ++row) {
                    if (K > 1 && IACT(n - NXY) > 0) fill_block(NEQC, E, IACT(n - NXY), JA, LJA);
                    if (J > 1 && IACT(n - NX) > 0) fill_block(NEQC, E, IACT(n - NX), JA, LJA);
                    if (I > 1 && IACT(n - 1) > 0) fill_block(NEQC, E, IACT(n - 1), JA, LJA);
                    fill_block(NEQC, E, c, JA, LJA);
                    if (I < NX && IACT(n + 1) > 0) fill_block(NEQC, E, IACT(n + 1), JA, LJA);
                    if (J < NY && IACT(n + NX) > 0) fill_block(NEQC, E, IACT(n + NX), JA, LJA);
                    if (K < NZ && IACT(n + NXY) > 0) fill_block(NEQC, E, IACT(n + NXY), JA, LJA);
                    if (LSTHED(c) > 0) {
                        // The cell's well list runs from LSTHED(c) up to a zero entry.
                        for (int e = LSTHED(c); LSTWEL(e) != 0; ++e) put(E, WOFF + LSTWEL(e), JA, LJA);
                    }
                    R += 1;
                    IA(R) = E + 1;
                }
            }
        }
    }

    for (int w = 1; w <= NWELLS; ++w) {
        // A well row holds the NEQC columns of each completion's cell, then its own column.
        for (int m = IWCOMP(w); m <= IWCOMP(w) + NWCOMP(w) - 1; ++m)
            fill_block(NEQC, E, NCMPCL(m), JA, LJA);
        put(E, WOFF + w, JA, LJA);
        R += 1;
        IA(R) = E + 1;
    }

    NNZ = IA(NUNK + 1) - 1;
    // On 1, NNZ is the size JA would need.
    return E > LJA ? 1 : 0;
}

}  // namespace spardp
