// The global blocks of run control and their image serializers.
#include "simulator/state/run_control.hpp"

// One instance per block, zero-initialised as globals. WORKSP, CPUTIM, INPSTA and IOUNIT get no
// put/get here, so they enter no image written by this file.
block::SOLN SOLN;
block::RUNCTL RUNCTL;
block::NRTOL NRTOL;
block::TSTEPS TSTEPS;
block::WORKSP WORKSP;
block::TITLES TITLES;
block::CPUTIM CPUTIM;
block::INPSTA INPSTA;
block::IOUNIT IOUNIT;

// Six MXACT arrays in declared order, then PWF over MXWELL: 6*MXACT + MXWELL doubles before the
// two scalars.
void put(rt::RecordOut& r, const block::SOLN& b) {
    r.array(b.PRESS.data(), MXACT).array(b.WSAT.data(), MXACT).array(b.OSAT.data(), MXACT);
    r.array(b.GSAT.data(), MXACT).array(b.RS.data(), MXACT).array(b.SATRES.data(), MXACT);
    r.array(b.PWF.data(), MXWELL).r8(b.TIME).r8(b.START);
}

void get(rt::RecordIn& r, block::SOLN& b) {
    r.array(b.PRESS.data(), MXACT);
    r.array(b.WSAT.data(), MXACT);
    r.array(b.OSAT.data(), MXACT);
    r.array(b.GSAT.data(), MXACT);
    r.array(b.RS.data(), MXACT);
    r.array(b.SATRES.data(), MXACT);
    r.array(b.PWF.data(), MXWELL);
    b.TIME = r.r8();
    b.START = r.r8();
}

void put(rt::RecordOut& r, const block::RUNCTL& b) {
    // reserved is written like any other member, which keeps MINIT at byte 28 and MAXITF at byte
    // 32 of the 36-byte image.
    r.i4(b.EQSTYPE).i4(b.MAXIT).i4(b.MAXCUT).i4(b.NWIT).i4(b.ITIME).i4(b.NITTOT).i4(b.reserved);
    r.i4(b.MINIT).i4(b.MAXITF);
}

void get(rt::RecordIn& r, block::RUNCTL& b) {
    b.EQSTYPE = r.i4();
    b.MAXIT = r.i4();
    b.MAXCUT = r.i4();
    b.NWIT = r.i4();
    b.ITIME = r.i4();
    b.NITTOT = r.i4();
    b.reserved = r.i4();
    b.MINIT = r.i4();
    b.MAXITF = r.i4();
}

// Nine doubles in declared order, 72 bytes.
void put(rt::RecordOut& r, const block::NRTOL& b) {
    r.r8(b.PTOL).r8(b.PTOLW).r8(b.STOL).r8(b.RMBTOL).r8(b.MAXDP).r8(b.MAXDS).r8(b.DRSMAX);
    r.r8(b.DZMIX).r8(b.FTOL);
}

void get(rt::RecordIn& r, block::NRTOL& b) {
    b.PTOL = r.r8();
    b.PTOLW = r.r8();
    b.STOL = r.r8();
    b.RMBTOL = r.r8();
    b.MAXDP = r.r8();
    b.MAXDS = r.r8();
    b.DRSMAX = r.r8();
    b.DZMIX = r.r8();
    b.FTOL = r.r8();
}

void put(rt::RecordOut& r, const block::TSTEPS& b) { r.r8(b.TNEXT).r8(b.DT); }

void get(rt::RecordIn& r, block::TSTEPS& b) {
    b.TNEXT = r.r8();
    b.DT = r.r8();
}

// Each title goes out as a 60-character field, 120 bytes in all.
void put(rt::RecordOut& r, const block::TITLES& b) { r.chars(b.TITLE(1), 60).chars(b.TITLE(2), 60); }

// The 60 characters read back replace each title.
void get(rt::RecordIn& r, block::TITLES& b) {
    b.TITLE(1) = r.chars(60);
    b.TITLE(2) = r.chars(60);
}
