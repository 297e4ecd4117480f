// REDBLK: the generalized red-black order of the nodes. Each node in turn whose first equation
// is still uncoloured becomes red, and every uncoloured column of that first row black; wells
// take part like cells. IEQPOS holds the colours (+1 red, -1 black) while it runs.
#include "cgldp/cgldp.hpp"

namespace cgldp {

void REDBLK(int NEQ, int NDATAP, int NWELLS, int IUNKN, CIView NUNKND, CIView IA, CIView JA,
            IView IEQPOS, IView IEQORD, int& NUPPER) {
    // 1.
    for (int i = 1; i <= NEQ; ++i) {
        IEQPOS(i) = 0;
        IEQORD(i) = 0;
    }
    // 2.
    int f = 1;
    for (int node = 1; node <= NDATAP + NWELLS; ++node) {
        const int n = IUNKN == 1 ? 1 : NUNKND(node);
        const int l = f + n - 1;
        if (IEQPOS(f) == 0) {
            IEQPOS(f) = 1;
            for (int k = IA(f); k < IA(f + 1); ++k) {
                const int c = JA(k);
                if (c >= f && c <= l) IEQPOS(c) = 1;
                else if (IEQPOS(c) == 0) IEQPOS(c) = -1;
            }
        }
        f = l + 1;
    }
    // 3.
    int p = 0;
    for (int i = 1; i <= NEQ; ++i)
        if (IEQPOS(i) == 1) IEQORD(++p) = i;
    NUPPER = p;
    for (int i = 1; i <= NEQ; ++i)
        if (IEQPOS(i) != 1) IEQORD(++p) = i;
    // 4.
    for (p = 1; p <= NEQ; ++p) IEQPOS(IEQORD(p)) = p;
}

}  // namespace cgldp
