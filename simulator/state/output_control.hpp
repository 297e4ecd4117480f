// OUTCTL, the output-control block: the frequency codes from the FREQ cards, the selection
// flags of the five output lists and the print and debug level. Block convention as in
// simulator/state/run_control.hpp.
#pragma once

#include "runtime/array.hpp"
#include "runtime/units.hpp"

namespace block {

// Output control (32-bit integers throughout).
struct OUTCTL {
    // Frequency codes: 1 MAPFREQ, 2 WELLFREQ, 3 COMPFREQ, 4 MBRFREQ, 5 PLVFREQ, 6 XYPLOTFREQ,
    // 7 RESTARTFREQ, 8 FLDFREQ, 9 DBGFREQ, 10 PSEUDOFREQ. 0 never, -9999 next time card only,
    // -1 every time card, n > 0 every n steps, -n every time card and every n steps.
    rt::Array1<int, 10> IOFREQ;
    // Selection flags, row = item number; columns 1 MAPSINITIAL, 2 MAPSRECUR, 3 PLVINITIAL,
    // 4 PLVRECUR, 5 XYPLOT.
    rt::Array2<int, 50, 5> OUTFLG;
    rt::Array1<int, 5> NOUTLS;  // items named on each list
    int NGRFIN;                 // initial arrays of the graphics model file (6 + PLVINITIAL items)
    int NGRFRC;                 // selected PLVRECUR items
    int SECTYPE;                // map plane: 1 XY, 2 XZ, 3 YZ, -1 XY-
    int XYHDON;                 // x-y file header written
    int NXYGRP;                 // selected x-y categories
    int IDEBUG;                 // print and debug level: -1 minimum output, > 0 debug output
    int GRIOPN;                 // graphics index header written
};

}  // namespace block

extern block::OUTCTL OUTCTL;

// Block image, members in order without gaps: 1,088 bytes.
void put(rt::RecordOut& r, const block::OUTCTL& b);
void get(rt::RecordIn& r, block::OUTCTL& b);
