// ILPRNT: the reader of the output-control section (output frequencies, map and plot lists,
// map orientation, debug level).
#pragma once
#include <string>
#include <string_view>

#include "runtime/array.hpp"

// Reads the output-control section from the next deck line on and gives back the first line of
// the fluid section. Returns 0, 2 (error boxes written; the section was still read, or reading
// stopped at a line that could not be placed) or 6 (end of the deck).
//   IFLAG(k), INTERVAL(k)  the two values of FREQ card k (1 MAPFREQ ... 8 PSEUDOFREQ)
//   SECTYPE                map plane 1 XY, 2 XZ, 3 YZ, 4 XY-
//   LSTITM(n, list)        item number (row of ITMNAM) or component code of the n-th item of a list
//                          (1 MAPSINITIAL, 2 MAPSRECUR, 3 PLVINITIAL, 4 PLVRECUR, 5 XYPLOT);
//                          its first dimension is the capacity of a list (50)
//   NOUTLS(list)           items stored on each list
//   IDEBUG                 debug level
//   CMPNAM(1..NCMPNM)      component names (10 characters), appended to while NCMPNM < MXCMPN
// A value that no card sets keeps what the caller put there. The current list persists from one
// call to the next for the whole run.
int ILPRNT(rt::View1<int> IFLAG, rt::View1<double> INTERVAL, int& SECTYPE, rt::View2<int> LSTITM,
           rt::View1<int> NOUTLS, int& IDEBUG, rt::View1<std::string> CMPNAM, int& NCMPNM,
           int MXCMPN);

// The output item names of list column 1 (static arrays, 23 names), 2 (recurrent arrays, 33)
// and 3 (x-y categories, 8), and whether each may be asked for: ITMVAL(row, column, type) with
// type 1 for the simulator word KOVRA and 2 for any other.
std::string_view ITMNAM(int row, int column);
int ITMVAL(int row, int column, int type);
