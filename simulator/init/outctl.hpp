// The output-control step of READIT: the frequency codes from the FREQ cards, the selection
// flags of the five output lists and the "OUTPUT SPECIFICATIONS" report, written into OUTCTL
// (simulator/state/output_control.hpp).
#pragma once

#include "runtime/array.hpp"
#include "simulator/state/output_control.hpp"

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
