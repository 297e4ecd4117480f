// DUPPER: the first group's unknowns by back-substitution in the scaled rows, in IEQORD order.
// The places not yet computed hold 0, so each sum is the row's coupling to the second group
// (the node's own block being the identity up to rounding).
#include "cgldp/cgldp.hpp"

namespace cgldp {

void DUPPER(int NUPPER, CIView IA, CIView JA, rt::View1<const double> A,
            rt::View1<const double> B, DView X, CIView IEQORD, CIView IDIAG) {
    for (int p = 1; p <= NUPPER; ++p) {
        const int e = IEQORD(p);
        double sum = 0.0;
        for (int j = IA(e); j < IA(e + 1); ++j) sum = sum + A(j) * X(JA(j));
        X(e) = (B(e) - sum) / A(IDIAG(e));
    }
}

}  // namespace cgldp
