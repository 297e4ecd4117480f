// NXTLVL: the level-1 fill pattern, node by node. A node's first row gets its own columns and,
// for each column j below the diagonal, the columns of row j above row j's diagonal (the input
// pattern's upper part); the node's other rows get a copy of the first row's columns.
#include <algorithm>

#include "cgldp/cgldp.hpp"

namespace cgldp {

void NXTLVL(int N, int& JADIM, int LJA1, IView IA1, IView JA1, IView ID, CIView IA, CIView JA,
            IView LIST, int NNODES, int NEQC, CIView NUNKND, int& IERR) {
    JADIM = 0;
    int i = 1;  // the node's first row
    for (int p = 1; p <= NNODES; ++p) {
        // 1.
        IA1(i) = JADIM + 1;
        // 2. The diagonal in the input pattern.
        const int first = IA(i), L = IA(i + 1) - IA(i);
        ID(i) = first - 1 + ISRCHE(L, &JA(first), 1, i);
        // 3.
        int n = 0;
        for (int k = first; k < first + L; ++k) LIST(++n) = JA(k);
        for (int k = first; k < ID(i); ++k) {
            const int j = JA(k);
            for (int m = ID(j) + 1; m < IA(j + 1); ++m) {
                const int col = JA(m);
                if (ISRCHE(n, &LIST(1), 1, col) > n) LIST(++n) = col;
            }
        }
        // 4.
        if (JADIM + n > LJA1) {
            IERR = i;
            return;
        }
        // 5.
        std::sort(&LIST(1), &LIST(1) + n);
        for (int k = 1; k <= n; ++k) JA1(JADIM + k) = LIST(k);
        JADIM += n;
        // 6.
        int r = i + 1;
        if (NEQC > 1 && NUNKND(p) > 1) {
            const int row = IA1(i);
            for (int e = 2; e <= NUNKND(p); ++e, ++r) {
                IA1(r) = JADIM + 1;
                ID(r) = ID(r - 1) + IA(r) - IA(r - 1) + 1;
                if (JADIM + n > LJA1) {
                    IERR = r;
                    return;
                }
                for (int k = 0; k < n; ++k) JA1(JADIM + 1 + k) = JA1(row + k);
                JADIM += n;
            }
        }
        i = r;
    }
    IA1(N + 1) = JADIM + 1;
    // The diagonals in the new pattern (each row ascending).
    for (int r = 1; r <= N; ++r) {
        const int* row = &JA1(IA1(r));
        const int len = IA1(r + 1) - IA1(r);
        ID(r) = IA1(r) - 1 + static_cast<int>(std::lower_bound(row, row + len, r) - row) + 1;
    }
    IERR = 0;
}

}  // namespace cgldp
