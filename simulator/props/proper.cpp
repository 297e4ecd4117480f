// PROPER, the property driver: phase properties, capillary pressures, relative permeabilities
// and porosity of every active cell, in that order, with the work slices each step needs.
#include "simulator/state/grid_map.hpp"
#include "simulator/init/workspace.hpp"
#include "simulator/props/props.hpp"

namespace {

// shortfall = need - NA; the run stops when it is positive (NA equal to the need passes).
void check_workspace(long need, int NA) {
    if (need - NA > 0) workspace_stop("PROPER", need, NA, "THE PROGRAM IS STOPPING IN PROPER");
}

}  // namespace

void PROPER(double* A, int NA) {
    // Word offsets of the fourteen slices, in slices of MXACT words; the four kr scratch slices
    // are the first four.
    static constexpr long M = MXACT;
    static constexpr long START[14] = {0,      M,      2 * M,  3 * M,  4 * M,  8 * M,  12 * M,
                                       16 * M, 17 * M, 18 * M, 19 * M, 20 * M, 21 * M, 23 * M};
    double* S[14] = {};

    PROPWW();
    PROPGG();
    PROPOO();

    if (GRIDMP.IFDIST > 0) {
        check_workspace(PROPER_CONTACT_WORDS, NA);
        for (int i = 0; i < 14; ++i) S[i] = A + START[i];
        PROPSG(S[0], S[1], S[2], S[3], S[4], S[5], S[6], S[7], S[8], S[9], S[10], S[11], S[12], S[13]);
        PROPSP(S[0], S[1], S[2], S[3]);
    } else {
        PROPPC();
    }

    if (GRIDMP.IFDIST == 2) {
        PROPSK(S[0], S[1], S[2], S[3], S[4], S[5], S[6], S[7], S[8], S[9], S[10], S[11], S[12], S[13]);
    } else {
        check_workspace(PROPER_KR_WORDS, NA);
        for (int i = 0; i < 4; ++i) S[i] = A + START[i];
        if (GRIDMP.IFDIST == 1)
            PROPMK(S[0], S[1], S[2], S[3]);
        else
            PROPKR(S[0], S[1], S[2], S[3]);
    }

    POROSX();
}
