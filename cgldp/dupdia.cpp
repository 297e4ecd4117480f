// DUPDIA: the rows of every first-group node multiplied by the inverse of the node's diagonal
// block, by Gauss-Jordan elimination on whole rows without pivoting. The rows of a node are
// consecutive in A with one length L and one column pattern, the node's own columns together
// and ascending, so column e +- t of row e lies t places from its diagonal and the same place
// of row e +- t lies t*L entries away.
#include <cmath>

#include "cgldp/cgldp.hpp"

namespace cgldp {

namespace {

// Row e and B(e) divided by the row's diagonal; false for a zero or non-finite pivot.
bool scale_row(int e, CIView IA, DView A, DView B, CIView IDIAG) {
    const double pivot = A(IDIAG(e));
    if (pivot == 0.0 || !std::isfinite(pivot)) return false;
    const double d = 1.0 / pivot;
    B(e) = d * B(e);
    for (int j = IA(e); j < IA(e + 1); ++j) A(j) = d * A(j);
    return true;
}

// Row e less f times row e + t (t of either sign), and B likewise.
void subtract_row(int e, int t, double f, int L, CIView IA, DView A, DView B) {
    B(e) = B(e) - f * B(e + t);
    const int shift = t * L;
    for (int j = IA(e); j < IA(e + 1); ++j) A(j) = A(j) - f * A(j + shift);
}

}  // namespace

int DUPDIA(int NUPNOD, int IUNKN, CIView NODORD, CIView IEQORD, CIView IA, DView A, DView B,
           CIView IDIAG, CIView NUNKND) {
    int q = 0;
    for (int k = 1; k <= NUPNOD; ++k) {
        // 1.
        q += 1;
        const int e1 = IEQORD(q);
        if (!scale_row(e1, IA, A, B, IDIAG)) return e1;
        const int n = NUNKND(NODORD(k));
        if (IUNKN <= 1 || n <= 1) continue;
        // 2. Forward: the block's lower part, each row scaled after.
        for (int m = 2; m <= n; ++m) {
            q += 1;
            const int e = IEQORD(q);
            const int L = IA(e + 1) - IA(e);
            for (int t = m - 1; t >= 1; --t) {
                const double f = A(IDIAG(e) - t);
                if (f != 0.0) subtract_row(e, -t, f, L, IA, A, B);
            }
            if (!scale_row(e, IA, A, B, IDIAG)) return e;
        }
        // Backward: the upper part.
        for (int u = 1; u <= n - 1; ++u) {
            const int e = e1 + n - 1 - u;
            const int L = IA(e + 1) - IA(e);
            for (int t = u; t >= 1; --t) subtract_row(e, t, A(IDIAG(e) + t), L, IA, A, B);
        }
    }
    return 0;
}

}  // namespace cgldp
