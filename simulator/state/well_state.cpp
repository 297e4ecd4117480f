// The allocation-state blocks and the image serializer of WELRAT.
#include "simulator/state/well_state.hpp"

// The single definition of each of the four blocks that the header declares extern. Only WELRAT
// has an image serializer.
block::JACBLK JACBLK;
block::WELCUR WELCUR;
block::WELRAT WELRAT;
block::WELSTR WELSTR;

void put(rt::RecordOut& r, const block::WELRAT& b) {
    r.array(b.QWCMP.data(), MXWCOM).array(b.QOCMP.data(), MXWCOM).array(b.QGCMP.data(), MXWCOM);
    r.array(b.QWWEL.data(), MXWELL).array(b.QOWEL.data(), MXWELL).array(b.QGWEL.data(), MXWELL);
}

// Reads the six arrays in the same order that put writes them: the three completion arrays of
// MXWCOM first, then the three well arrays of MXWELL. A change to either order must be made in
// both functions.
void get(rt::RecordIn& r, block::WELRAT& b) {
    r.array(b.QWCMP.data(), MXWCOM);
    r.array(b.QOCMP.data(), MXWCOM);
    r.array(b.QGCMP.data(), MXWCOM);
    r.array(b.QWWEL.data(), MXWELL);
    r.array(b.QOWEL.data(), MXWELL);
    r.array(b.QGWEL.data(), MXWELL);
}
