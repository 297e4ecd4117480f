// ALTD40: the alternate-diagonal order of the active cells for the reduced system. It is the
// direct solver's walk; the cells of the odd diagonals, pairwise uncoupled, form the first group.
#include "cgldp/cgldp.hpp"

namespace cgldp {

void ALTD40(CIView IACT, int INACT, IView ICELL, IView IPOS, int NX, int NY, int NZ, int NDATAP,
            int& NUPNOD) {
    spardp::altd4_walk(IACT, INACT, IPOS, ICELL, NX, NY, NZ, NDATAP, NUPNOD);
}

}  // namespace cgldp
