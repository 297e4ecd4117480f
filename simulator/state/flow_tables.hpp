// The flow tables of the run (blocks FLOTAB and FLOTBI). A flow table gives a well's BHP from a
// gas ratio, a water ratio, the well-head pressure and a surface rate. Neither block is saved on
// restart. Block convention as in simulator/state/run_control.hpp.
#pragma once

#include "runtime/array.hpp"
#include "simulator/state/limits.hpp"

namespace block {

// Table values, SI; the last index is the table 1..MXFLOT.
struct FLOTAB {
    rt::Array2<double, MXFLOX, MXFLOT> FLRAT;  // rate axis (liquid, water, oil or gas), m3/s
    rt::Array2<double, MXFLOX, MXFLOT> FLWHP;  // WHP axis, Pa
    rt::Array2<double, MXFLOX, MXFLOT> FLGOR;  // gas-ratio axis (GOR, or OGR for gas-rate tables)
    rt::Array2<double, MXFLOX, MXFLOT> FLCUT;  // water-ratio axis (water cut, or WGR)
    // BHP at (ratio, water, WHP, rate, table), the first index fastest: see flbhp_index().
    rt::Array1<double, MXFLOX * MXFLOX * MXFLOX * MXFLOX * MXFLOT> FLBHP;
    rt::Array1<double, MXFLOT> FLRSTP;  // largest rate change in one WHP iteration step, m3/s
};

// Table sizes and kinds (32-bit integers).
struct FLOTBI {
    rt::Array1<int, MXFLOT> NFLRAT;  // rate values of each table
    rt::Array1<int, MXFLOT> NFLWHP;  // WHP values
    rt::Array1<int, MXFLOT> NFLGOR;  // gas-ratio values
    rt::Array1<int, MXFLOT> NFLCUT;  // water-ratio values
    int NFLOT;                       // tables read
    int IFLRD;                       // 1 once the tables have been read in this run
    rt::Array1<int, MXFLOT> IFLRTY;  // rate type as a control code: 3 liquid, 4 water, 5 oil, 6 gas
    rt::Array1<int, MXFLOT> IFLWTY;  // well type of the table: 1 producer, 2 injector
};

}  // namespace block

extern block::FLOTAB FLOTAB;
extern block::FLOTBI FLOTBI;

// Position in FLBHP of (ratio i, water j, WHP k, rate l, table t), all 1-based.
inline int flbhp_index(int i, int j, int k, int l, int t) {
    return i + MXFLOX * ((j - 1) + MXFLOX * ((k - 1) + MXFLOX * ((l - 1) + MXFLOX * (t - 1))));
}
