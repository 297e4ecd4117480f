// The global blocks GRIDMP, UNITCV, UNITLB and their image serializers.
#include "simulator/state/grid_map.hpp"

block::GRIDMP GRIDMP;
block::UNITCV UNITCV;
block::UNITLB UNITLB;

void put(rt::RecordOut& r, const block::GRIDMP& b) {
    // IACT covers every grid cell (MXCELL) and the three other maps cover active cells (MXACT),
    // all written at full capacity.
    r.array(b.IACT.data(), MXCELL).array(b.ICSTAT.data(), MXACT);
    r.array(b.IKRREG.data(), MXACT).array(b.IMBREG.data(), MXACT);
    // The twelve scalars follow as 32-bit integers in this order, which get reads back one
    // statement at a time.
    r.i4(b.IPHASE).i4(b.IWAT).i4(b.IOIL).i4(b.IGAS).i4(b.NX).i4(b.NY).i4(b.NZ).i4(b.NACT);
    r.i4(b.NKR).i4(b.NMBR).i4(b.NTITLE).i4(b.IFDIST);
}

void get(rt::RecordIn& r, block::GRIDMP& b) {
    r.array(b.IACT.data(), MXCELL);
    r.array(b.ICSTAT.data(), MXACT);
    r.array(b.IKRREG.data(), MXACT);
    r.array(b.IMBREG.data(), MXACT);
    b.IPHASE = r.i4();
    b.IWAT = r.i4();
    b.IOIL = r.i4();
    b.IGAS = r.i4();
    b.NX = r.i4();
    b.NY = r.i4();
    b.NZ = r.i4();
    b.NACT = r.i4();
    b.NKR = r.i4();
    b.NMBR = r.i4();
    b.NTITLE = r.i4();
    b.IFDIST = r.i4();
}

void put(rt::RecordOut& r, const block::UNITCV& b) {
    // Seventeen factors; UTYPE is not written, so after get it keeps whatever value it held.
    r.r8(b.CFLEN).r8(b.CFPRES).r8(b.CFTRAN).r8(b.CFLVOL).r8(b.CFTIME).r8(b.CFVISC).r8(b.CFGVOL);
    r.r8(b.CFDENS).r8(b.CFGOR).r8(b.CFBG).r8(b.CFPERM).r8(b.CFLRAT).r8(b.CFGRAT).r8(b.CFLGRV);
    r.r8(b.CFGGRV).r8(b.CFKH).r8(b.CFANG);
}

void get(rt::RecordIn& r, block::UNITCV& b) {
    // The pointer table lists the factors in put's order, so one loop reads them back.
    double* f[] = {&b.CFLEN, &b.CFPRES, &b.CFTRAN, &b.CFLVOL, &b.CFTIME, &b.CFVISC,
                   &b.CFGVOL, &b.CFDENS, &b.CFGOR, &b.CFBG, &b.CFPERM, &b.CFLRAT,
                   &b.CFGRAT, &b.CFLGRV, &b.CFGGRV, &b.CFKH, &b.CFANG};
    for (double* p : f) *p = r.r8();
}

void put(rt::RecordOut& r, const block::UNITLB& b) {
    // Each of the 27 labels takes 12 characters of the image, 324 bytes in all.
    for (int i = 1; i <= 27; ++i) r.chars(b.LABEL(i), 12);
}

void get(rt::RecordIn& r, block::UNITLB& b) {
    for (int i = 1; i <= 27; ++i) b.LABEL(i) = r.chars(12);
}
