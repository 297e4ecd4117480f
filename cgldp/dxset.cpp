// DXSET: the reduced solution into the second group's places of the solution.
#include "cgldp/cgldp.hpp"

namespace cgldp {

void DXSET(int NLOWER, int NUPPER, CIView IEQORD, rt::View1<const double> XR, DView X) {
    for (int r = 1; r <= NLOWER; ++r) X(IEQORD(NUPPER + r)) = XR(r);
}

}  // namespace cgldp
