// INITXX, the set-up of an initial run: lays each step's work plan in the free part of WORK and
// runs the static-data reader, the equilibration, the overrides (when a grid card is pending)
// and the initial state, in that order.
#include "simulator/init/initxx.hpp"

#include <algorithm>

#include "simulator/init/equilx.hpp"
#include "simulator/init/initpr.hpp"
#include "simulator/init/overrd.hpp"
#include "simulator/init/pvt_tails.hpp"
#include "simulator/init/readit.hpp"
#include "simulator/init/workspace.hpp"
#include "simulator/state/limits.hpp"

namespace {

// A plan is tested before its callee runs; NA equal to the need passes with a rest of 0.
void test_plan(int need, int NA) {
    if (NA < need) workspace_stop("INITXX", need, NA, "THE PROGRAM IS STOPPING IN INITXX");
}

}  // namespace

void INITXX(double* A, int NA) {
    // The values READIT hands on, in internal units.
    int IRTYPE = 0;
    double PINIT = 0.0;
    double DREF = 0.0;
    double RSINIT = 0.0;
    int KEY = 0;

    // 1. The static data, with the whole part.
    test_plan(0, NA);
    READIT(IRTYPE, PINIT, DREF, RSINIT, KEY, A, NA);
    // The fluid tables' tails within the pressures of the tables and of the equilibration.
    warn_pvt_tails(std::max(pvt_highest_pressure(), PINIT));

    // 2.
    EQUILX(IRTYPE, PINIT, DREF, RSINIT);

    // 3. Override cards pending after the grid section: eleven slices of MXCELL.
    if (KEY != 0) {
        test_plan(11 * MXCELL, NA);
        double* W[11];
        for (int i = 0; i < 11; ++i) W[i] = A + static_cast<long>(i) * MXCELL;
        OVERRD(W[0], W[1], W[2], W[3], W[4], W[5], W[6], W[7], W[8], W[9], W[10], KEY);
    }

    // 4. The initial state: MXCELL; 4 x MXMREG, then the rest.
    constexpr int NEED = MXCELL + 4 * MXMREG;
    test_plan(NEED, NA);
    INITPR(A, A + MXCELL, A + MXCELL + MXMREG, A + MXCELL + 2 * MXMREG, A + MXCELL + 3 * MXMREG,
           A + NEED, NA - NEED);
}
