// The output-control block OUTCTL and its image serializer.
#include "simulator/state/output_control.hpp"

// Only OUTCTL is defined here, as a global with static storage, so it starts zero-initialised.
block::OUTCTL OUTCTL;

// The arrays go first, with OUTFLG's 50 by 5 written as one run of 250, then the seven scalars
// follow: 272 ints, or 1,088 bytes.
void put(rt::RecordOut& r, const block::OUTCTL& b) {
    r.array(b.IOFREQ.data(), 10).array(b.OUTFLG.data(), 250).array(b.NOUTLS.data(), 5);
    r.i4(b.NGRFIN).i4(b.NGRFRC).i4(b.SECTYPE).i4(b.XYHDON).i4(b.NXYGRP).i4(b.IDEBUG);
    r.i4(b.GRIOPN);
}

// Reads in exactly the order that put writes, so moving a member in one means moving it in the
// other.
void get(rt::RecordIn& r, block::OUTCTL& b) {
    r.array(b.IOFREQ.data(), 10);
    r.array(b.OUTFLG.data(), 250);
    r.array(b.NOUTLS.data(), 5);
    b.NGRFIN = r.i4();
    b.NGRFRC = r.i4();
    b.SECTYPE = r.i4();
    b.XYHDON = r.i4();
    b.NXYGRP = r.i4();
    b.IDEBUG = r.i4();
    b.GRIOPN = r.i4();
}
