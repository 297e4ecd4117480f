// REFLOT, the reader of the flow-table file into FLOTAB and FLOTBI
// (simulator/state/flow_tables.hpp).
#pragma once

#include "simulator/state/flow_tables.hpp"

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
// FLOLKP with the table read at the given RATE instead of the rate of WELCUR (the ratios and PI
// still from WELCUR): the BHP at a table point does not hang on where the inflow solve landed.
void flolkp_at_rate(double& BHP, double RATE, double& PI, int IRTYPE, int t, int IW,
                    double QREFO, double WHP, double& DBDQ, double& GOR, double& CUT,
                    double QREFG);
