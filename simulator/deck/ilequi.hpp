// ILEQUI: the reader of the equilibration section (UNDERSATEQ1, UNDERSATEQ2, SATEQ1, SATEQ2,
// RESTEMP, STOCKTANK).
#pragma once
#include "runtime/array.hpp"

// Reads the equilibration section from the next deck line on. The section ends at a line that is
// not its own, which is given back, or with its STOCKTANK card, which is consumed. Returns 0, 2
// (faults reported; the section was still read to its end) or 6 (end of the deck).
//   NEQUIL                                 equilibration regions
//   EQDEP, EQPRES, EQWOC, EQGOC, EQIBP,    DEP, PRESS, WOC, GOC, IBP, IRS per region
//   EQIRS
//   EQTYPE                                 1 UNDERSATEQ1, 2 UNDERSATEQ2, 3 SATEQ1, 4 SATEQ2
//                                          (the last card of the region)
//   RESTMP                                 TEMPERATURE of the RESTEMP card
//   STKVAL(1..4)                           OILPRES, OILTEMP and the two optional values of the
//                                          STOCKTANK card; all 0.0 once the reader reaches the
//                                          place of that card
// Values are stored as read, in deck units; a value that no card sets keeps what the caller put
// there. Nothing is stored outside the regions 1..NEQUIL.
int ILEQUI(int NEQUIL, rt::View1<double> EQDEP, rt::View1<double> EQPRES, rt::View1<double> EQWOC,
           rt::View1<double> EQGOC, rt::View1<double> EQIBP, rt::View1<double> EQIRS,
           rt::View1<int> EQTYPE, double& RESTMP, rt::View1<double> STKVAL);
