// The time step's blocks: the start-of-step copy of the solution OLDSOL, the step-size control
// blocks TSCTL and TSCTLI, the two values the time step leaves for the report's exports, DTLAST
// and WRKCPY, and the start-of-step accumulations ACCOLD of the assembly. Block convention as in
// simulator/state/run_control.hpp. OLDSOL, TSCTLI and TSCTL are saved whole in the restart record.
#pragma once

#include "runtime/array.hpp"
#include "runtime/units.hpp"
#include "simulator/state/limits.hpp"

namespace block {

// The solution at the start of the step (double).
struct OLDSOL {
    rt::Array1<double, MXACT> POLD;     // PRESS, Pa
    rt::Array1<double, MXACT> SWOLD;    // WSAT
    rt::Array1<double, MXACT> SOOLD;    // OSAT
    rt::Array1<double, MXACT> WOCOLD;   // in-cell water-oil contact depth WOCDEPTH, m
    rt::Array1<double, MXACT> GOCOLD;   // in-cell gas-oil contact depth GOCDEPTH, m
    rt::Array1<double, MXACT> SGOLD;    // GSAT
    rt::Array1<double, MXACT> RSOLD;    // RS, m3/m3
    rt::Array1<double, MXWELL> PWFOLD;  // PWF of each well, Pa
};

// Step-size control, integers.
struct TSCTLI {
    int ITSNRM;  // predictor-error norm: 0 root mean square over the cells, 1 largest magnitude
    int ITSHLD;  // hold counter: -2 after a cut, a step size from the deck or a landing; +1 per
                 // accepted step; a new size is chosen once it reaches 0
};

// Step-size control, doubles.
struct TSCTL {
    rt::Array1<double, MXACT> PPRED;   // predicted end-of-step PRESS, Pa
    rt::Array1<double, MXACT> SWPRED;  // predicted WSAT, within [0, 1]
    rt::Array1<double, MXACT> SOPRED;  // predicted OSAT
    rt::Array1<double, MXACT> SGPRED;  // predicted GSAT
    rt::Array1<double, MXACT> RSPRED;  // predictor slot of OSAT*RS (read by the end-of-step report)
    double DTPREV;                     // last accepted step, s
    double DTMIN;                      // smallest step, s
    double DTMAX;                      // largest step, s
    double DPERR;                      // target pressure predictor error per step, Pa
    double DSERR;                      // target saturation predictor error per step
    double EPT;                        // target largest pressure change per step, Pa
    double EPMOL;                      // target largest saturation change per step
    double DPSTEP;                     // signed largest PRESS change of the last step, Pa
    double DWSTEP;                     // the same for WSAT
    double DOSTEP;                     // the same for OSAT
    double DGSTEP;                     // the same for GSAT
};

// The length of the last accepted step, s (read by export writers of the report).
struct DTLAST {
    double DTLAST;
};

// The copy of the end-of-step report's map buffer WUMAP(1..MXACT), taken after each accepted
// step (read by export writers of the report).
struct WRKCPY {
    rt::Array1<double, MXACT> WRKCPY;
};

}  // namespace block

extern block::OLDSOL OLDSOL;
extern block::TSCTLI TSCTLI;
extern block::TSCTL TSCTL;
extern block::DTLAST DTLAST;
extern block::WRKCPY WRKCPY;

namespace block {

// Start-of-step accumulations by active cell, surface m3/s; written only by INVOLX (at the
// first assembly of every attempt of a step), only for the components present. Not saved.
struct ACCOLD {
    rt::Array1<double, MXACT> AOLDW;  // water
    rt::Array1<double, MXACT> AOLDO;  // oil
    rt::Array1<double, MXACT> AOLDG;  // gas, free and dissolved
};

}  // namespace block

extern block::ACCOLD ACCOLD;

// Every active cell back at its start-of-step level in OLDSOL: pressure, saturations, Rs and the
// contact depths; SATRES cleared. (The wells' PWF are the caller's.)
void cells_from_old_state();

// Block images, members in order without gaps: OLDSOL 2,800,800 bytes, TSCTLI 8,
// TSCTL 2,000,088.
void put(rt::RecordOut& r, const block::OLDSOL& b);
void put(rt::RecordOut& r, const block::TSCTLI& b);
void put(rt::RecordOut& r, const block::TSCTL& b);
void get(rt::RecordIn& r, block::OLDSOL& b);
void get(rt::RecordIn& r, block::TSCTLI& b);
void get(rt::RecordIn& r, block::TSCTL& b);
