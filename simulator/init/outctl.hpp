// OUTCTL, the output-control block, and the output-control step of READIT: the frequency codes
// from the FREQ cards, the selection flags of the five output lists and the "OUTPUT
// SPECIFICATIONS" report. Block convention as in simulator/run/blocks.hpp.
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

// The frequency code of a FREQ card from its IFLAG and INTERVAL (the static and the recurrent
// FREQ cards share it): 0 -> 0, 1 -> -9999, 2 -> -1, 3 -> INT(INTERVAL), any other flag -> +1
// when INTERVAL is exactly 1.0, else -INT(INTERVAL). INT truncates toward zero; an INTERVAL
// beyond the 32-bit range is taken at the nearest end of it first.
int freq_code(int IFLAG, double INTERVAL);

// The titles of the output-list items (19 characters; blank for an item without a title):
// kind 1 the initial arrays (lists 1 and 3), 2 the recurrent arrays (lists 2 and 4), 3 the x-y
// categories (list 5); item 1..50.
const char* output_item_title(int kind, int item);

// The output-control step of READIT after ILPRNT returned 0. ILPRNT has written SECTYPE, NOUTLS
// and IDEBUG of OUTCTL; IFLAG(k), INTERVAL(k) are the values of FREQ card k (1..8, card order
// MAPFREQ ... PSEUDOFREQ) and LSTITM(n, list) the n-th item number named on each list. Sets
// IOFREQ, OUTFLG rows 1..33, NGRFIN, NGRFRC, NXYGRP, writes the "OUTPUT SPECIFICATIONS" report
// and the list reports to CASE.PRN and the too-many-graphics-items warning to CASE.DBG, and
// stores a SECTYPE of 4 as -1.
void output_specifications(const rt::Array1<int, 8>& IFLAG, const rt::Array1<double, 8>& INTERVAL,
                           const rt::Array2<int, 50, 5>& LSTITM);
