// LDUORD: every row in L, D, U order: the columns below the row number in their order, the
// diagonal, then the other columns in their order.
#include "cgldp/cgldp.hpp"

namespace cgldp {

void LDUORD(int N, CIView IA, CIView JA, IView JOUT, IView W) {
    for (int i = 1; i <= N; ++i) {
        const int first = IA(i), L = IA(i + 1) - IA(i);
        for (int k = 1; k <= L; ++k) W(k) = JA(first + k - 1);  // JOUT may be JA itself
        int out = first;
        for (int k = 1; k <= L; ++k)
            if (W(k) < i) JOUT(out++) = W(k);
        int diag = 0;
        for (int k = 1; k <= L; ++k) {
            if (W(k) == i) {
                diag = k;
                break;
            }
        }
        if (diag > 0) JOUT(out++) = i;
        for (int k = 1; k <= L; ++k)
            if (W(k) >= i && k != diag) JOUT(out++) = W(k);
    }
}

}  // namespace cgldp
