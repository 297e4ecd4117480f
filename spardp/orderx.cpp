// The elimination order of the equations: cells in alternate-diagonal order, wells last.
#include "spardp/spardp.hpp"

namespace spardp {

void ORDERX(int NX, int NY, int NZ, int NACT, int NEQC, int N, int NWELLS, CIView IACT, IView INVP,
            IView PERM, IView IPOS, IView ICELL) {
    ALTD4(IACT, 0, IPOS, ICELL, NX, NY, NZ, NACT);
    for (int p = 1; p <= NACT; ++p) {
        const int c = ICELL(p);
        for (int u = 1; u <= NEQC; ++u) PERM((p - 1) * NEQC + u) = (c - 1) * NEQC + u;
    }
    for (int w = 1; w <= NWELLS; ++w) PERM(NACT * NEQC + w) = NACT * NEQC + w;
    for (int k = 1; k <= N; ++k) INVP(PERM(k)) = k;
}

}  // namespace spardp
