// DBREDU: the reduced matrix and right-hand side, AR = A22 - A21 D^-1 A12 and
// BR = b2 - A21 D^-1 b1, from the rows of the first group already scaled by their diagonal
// blocks. W is a dense work row indexed by position in IEQORD: each reduced row is scattered
// into it, eliminated against the first-group rows it names, gathered, and W is cleared only
// where it was touched.
#include "cgldp/cgldp.hpp"

namespace cgldp {

void DBREDU(int NEQ, int NUPPER, CIView IEQORD, CIView IEQPOS, CIView IA, CIView JA,
            rt::View1<const double> A, rt::View1<const double> B, DView W, CIView IAR,
            CIView JAR, DView AR, DView BR) {
    // 1.
    for (int i = 1; i <= NEQ; ++i) W(i) = 0.0;
    // 2.
    const int NLOWER = NEQ - NUPPER;
    for (int r = 1; r <= NLOWER; ++r) {
        const int e = IEQORD(NUPPER + r);
        double s = B(e);
        for (int j = IA(e); j < IA(e + 1); ++j) W(IEQPOS(JA(j))) = A(j);
        for (int j = IA(e); j < IA(e + 1); ++j) {
            const int c = JA(j);
            if (IEQPOS(c) > NUPPER) continue;
            const double f = -W(IEQPOS(c));
            s = s + f * B(c);
            for (int j2 = IA(c); j2 < IA(c + 1); ++j2) {
                const int pos = IEQPOS(JA(j2));
                W(pos) = W(pos) + f * A(j2);
            }
        }
        BR(r) = s;
        for (int k = IAR(r); k < IAR(r + 1); ++k) AR(k) = W(NUPPER + JAR(k));
        for (int j = IA(e); j < IA(e + 1); ++j) W(IEQPOS(JA(j))) = 0.0;
        for (int k = IAR(r); k < IAR(r + 1); ++k) W(NUPPER + JAR(k)) = 0.0;
    }
}

}  // namespace cgldp
