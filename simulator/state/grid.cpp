// The grid blocks DEPTHS, TRANS, ROCK, GEOEXP and their image serializers.
#include "simulator/state/grid.hpp"

block::DEPTHS DEPTHS;
block::TRANS TRANS;
block::ROCK ROCK;
block::GEOEXP GEOEXP;

void put(rt::RecordOut& r, const block::DEPTHS& b) {
    r.array(b.DEPTH.data(), MXCELL).array(b.GROSS.data(), MXCELL);
    // The three scalars, 24 bytes, follow the two full-length MXCELL arrays.
    r.r8(b.GRAV).r8(b.WOC).r8(b.GOC);
}

void get(rt::RecordIn& r, block::DEPTHS& b) {
    // Separate statements keep the reads in image order: DEPTH, GROSS, then GRAV, WOC, GOC.
    r.array(b.DEPTH.data(), MXCELL);
    r.array(b.GROSS.data(), MXCELL);
    b.GRAV = r.r8();
    b.WOC = r.r8();
    b.GOC = r.r8();
}

void put(rt::RecordOut& r, const block::TRANS& b) {
    // Every array goes out at its declared capacity MXACT, not NACT, so the image length does not
    // depend on the grid.
    r.array(b.TX.data(), MXACT).array(b.TY.data(), MXACT).array(b.TZ.data(), MXACT);
    r.array(b.CELLKH.data(), MXACT).array(b.CELLRE.data(), MXACT);
}

void get(rt::RecordIn& r, block::TRANS& b) {
    r.array(b.TX.data(), MXACT);
    r.array(b.TY.data(), MXACT);
    r.array(b.TZ.data(), MXACT);
    r.array(b.CELLKH.data(), MXACT);
    r.array(b.CELLRE.data(), MXACT);
}

void put(rt::RecordOut& r, const block::ROCK& b) {
    r.array(b.VBULK.data(), MXACT).array(b.PORREF.data(), MXACT);
    // The two per-region arrays sit between the two pairs of per-cell arrays at MXKREG length, and
    // get reads them at the same place.
    r.array(b.RCOMP.data(), MXKREG).array(b.REFP.data(), MXKREG);
    r.array(b.PORP.data(), MXACT).array(b.DPORDP.data(), MXACT);
}

void get(rt::RecordIn& r, block::ROCK& b) {
    r.array(b.VBULK.data(), MXACT);
    r.array(b.PORREF.data(), MXACT);
    r.array(b.RCOMP.data(), MXKREG);
    r.array(b.REFP.data(), MXKREG);
    r.array(b.PORP.data(), MXACT);
    r.array(b.DPORDP.data(), MXACT);
}

void put(rt::RecordOut& r, const block::GEOEXP& b) {
    // The image starts with GKY and puts GKX last, not in declared order; get follows this order,
    // so the two must change together.
    r.array(b.GKY.data(), MXCELL).array(b.GKZ.data(), MXCELL).array(b.GDX.data(), MXCELL);
    r.array(b.GDY.data(), MXCELL).array(b.GDZ.data(), MXCELL).array(b.GKX.data(), MXCELL);
    r.array(b.RW.data(), MXWCOM).array(b.SKIN.data(), MXWCOM);
}

void get(rt::RecordIn& r, block::GEOEXP& b) {
    r.array(b.GKY.data(), MXCELL);
    r.array(b.GKZ.data(), MXCELL);
    r.array(b.GDX.data(), MXCELL);
    r.array(b.GDY.data(), MXCELL);
    r.array(b.GDZ.data(), MXCELL);
    r.array(b.GKX.data(), MXCELL);
    r.array(b.RW.data(), MXWCOM);
    r.array(b.SKIN.data(), MXWCOM);
}
