// The flow tables of the run (blocks FLOTAB and FLOTBI) and their reader REFLOT. A flow table
// gives a well's BHP from a gas ratio, a water ratio, the well-head pressure and a surface rate.
// Neither block is saved on restart. Block convention as in simulator/run/blocks.hpp.
#pragma once

#include "runtime/array.hpp"
#include "simulator/run/limits.hpp"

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

// Reads the flow-table file into FLOTAB and FLOTBI (SI), once per run; a fault stops the run.
void REFLOT();

// Interpolates one table, its arrays from FLBHP(1,1,1,1,t), FLRAT(1,t), FLWHP(1,t), FLGOR(1,t),
// FLCUT(1,t) with leading dimension LD. MODE 0: BHP (out) at the gas ratio GOR, RATE, the water
// ratio CUT and WHP, each clamped to its axis, and DBDQ = dBHP/drate (0.0 when RATE lies outside
// the rate axis). Any other MODE: WHP (out) at which the table gives BHP, scanning down from the
// top WHP interval; -1.0 when BHP lies above the table, -2.0 below it; DBDQ = 0.0. With IDEBUG 4
// or more, a warning on CASE.DBG for each value out of its axis (IW names the well).
void FTSRCH(double GOR, double RATE, double CUT, double& WHP, double& BHP, const double* BHPTAB,
            const double* RATAX, const double* WHPAX, const double* GORAX, const double* CUTAX,
            int NRAT, int NWHP, int NGOR, int NCUT, int LD, double& DBDQ, int IW, int MODE);
// The producer's forward look-up on table t at the rates of WELCUR: the gas ratio (kept when the
// oil rate is at most 0.01 QREFO) and water cut, or for rate type 6 above 0.01 QREFG the OGR and
// WGR; RATE and PI of the rate type IRTYPE (3 liquid, 4 water, 5 oil, 6 gas); BHP and DBDQ.
void FLOLKP(double& BHP, double& RATE, double& PI, int IRTYPE, int t, int IW, double QREFO,
            double WHP, double& DBDQ, double& GOR, double& CUT, double QREFG);
