// The blocks OLDSOL, TSCTLI, TSCTL, DTLAST, WRKCPY and ACCOLD, the image serializers, and the
// cells set back to OLDSOL.
#include "simulator/state/step_control.hpp"

#include "simulator/state/grid_map.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/run_control.hpp"

// Only OLDSOL, TSCTLI and TSCTL have put/get below; DTLAST, WRKCPY and ACCOLD are not written by
// this file's serializers.
block::OLDSOL OLDSOL;
block::TSCTLI TSCTLI;
block::TSCTL TSCTL;
block::DTLAST DTLAST;
block::WRKCPY WRKCPY;
block::ACCOLD ACCOLD;

// Seven MXACT arrays in declared order, with the contact depths WOCOLD and GOCOLD before SGOLD,
// then PWFOLD over MXWELL.
void put(rt::RecordOut& r, const block::OLDSOL& b) {
    r.array(b.POLD.data(), MXACT).array(b.SWOLD.data(), MXACT).array(b.SOOLD.data(), MXACT);
    r.array(b.WOCOLD.data(), MXACT).array(b.GOCOLD.data(), MXACT).array(b.SGOLD.data(), MXACT);
    r.array(b.RSOLD.data(), MXACT).array(b.PWFOLD.data(), MXWELL);
}

void get(rt::RecordIn& r, block::OLDSOL& b) {
    r.array(b.POLD.data(), MXACT);
    r.array(b.SWOLD.data(), MXACT);
    r.array(b.SOOLD.data(), MXACT);
    r.array(b.WOCOLD.data(), MXACT);
    r.array(b.GOCOLD.data(), MXACT);
    r.array(b.SGOLD.data(), MXACT);
    r.array(b.RSOLD.data(), MXACT);
    r.array(b.PWFOLD.data(), MXWELL);
}

// Two ints, 8 bytes.
void put(rt::RecordOut& r, const block::TSCTLI& b) { r.i4(b.ITSNRM).i4(b.ITSHLD); }

void get(rt::RecordIn& r, block::TSCTLI& b) {
    b.ITSNRM = r.i4();
    b.ITSHLD = r.i4();
}

// Five predictor arrays, then the eleven scalars from DTPREV to DGSTEP: 5*MXACT doubles plus 88
// bytes.
void put(rt::RecordOut& r, const block::TSCTL& b) {
    r.array(b.PPRED.data(), MXACT).array(b.SWPRED.data(), MXACT).array(b.SOPRED.data(), MXACT);
    r.array(b.SGPRED.data(), MXACT).array(b.RSPRED.data(), MXACT);
    r.r8(b.DTPREV).r8(b.DTMIN).r8(b.DTMAX).r8(b.DPERR).r8(b.DSERR).r8(b.EPT).r8(b.EPMOL);
    r.r8(b.DPSTEP).r8(b.DWSTEP).r8(b.DOSTEP).r8(b.DGSTEP);
}

void get(rt::RecordIn& r, block::TSCTL& b) {
    r.array(b.PPRED.data(), MXACT);
    r.array(b.SWPRED.data(), MXACT);
    r.array(b.SOPRED.data(), MXACT);
    r.array(b.SGPRED.data(), MXACT);
    r.array(b.RSPRED.data(), MXACT);
    b.DTPREV = r.r8();
    b.DTMIN = r.r8();
    b.DTMAX = r.r8();
    b.DPERR = r.r8();
    b.DSERR = r.r8();
    b.EPT = r.r8();
    b.EPMOL = r.r8();
    b.DPSTEP = r.r8();
    b.DWSTEP = r.r8();
    b.DOSTEP = r.r8();
    b.DGSTEP = r.r8();
}

// Restores only slots 1..GRIDMP.NACT, so entries past the active count keep their values and NACT
// = 0 changes nothing. The wells' PWF is left as it is.
void cells_from_old_state() {
    for (int L = 1; L <= GRIDMP.NACT; ++L) {
        SOLN.PRESS(L) = OLDSOL.POLD(L);
        SOLN.WSAT(L) = OLDSOL.SWOLD(L);
        SOLN.OSAT(L) = OLDSOL.SOOLD(L);
        SOLN.GSAT(L) = OLDSOL.SGOLD(L);
        SOLN.RS(L) = OLDSOL.RSOLD(L);
        // The contact depths go back into the cell-property blocks, GOCOLD to GASCEL and WOCOLD to
        // WATCEL, not into SOLN.
        GASCEL.GOCDEPTH(L) = OLDSOL.GOCOLD(L);
        WATCEL.WOCDEPTH(L) = OLDSOL.WOCOLD(L);
        // Cleared to 0 rather than recomputed from the restored saturations.
        SOLN.SATRES(L) = 0.0;
    }
}
