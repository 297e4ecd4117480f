// The block EQTAB and its image serializer.
#include "simulator/state/phase_states.hpp"

block::EQTAB EQTAB;

// Four whole arrays, first index fastest: 18 + 18 + 30 + 4 = 70 ints, the 280-byte image.
void put(rt::RecordOut& r, const block::EQTAB& b) {
    r.array(b.IEQST.data(), 18).array(b.IVARST.data(), 18);
    r.array(b.IPOSST.data(), 30).array(b.NEQPH.data(), 4);
}

// Same order as put, with nothing between the arrays.
void get(rt::RecordIn& r, block::EQTAB& b) {
    r.array(b.IEQST.data(), 18);
    r.array(b.IVARST.data(), 18);
    r.array(b.IPOSST.data(), 30);
    r.array(b.NEQPH.data(), 4);
}
