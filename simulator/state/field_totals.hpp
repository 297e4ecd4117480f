// FLDSUM, the accounting store of the end-of-step report: cumulatives by well, region and field,
// the initial fluids in place and the two field averages. Block convention as in
// simulator/state/run_control.hpp.
//
// 1,517 doubles in this order, which is also the layout of the first item of every restart
// record. Volumes are surface m3 (gas: free and dissolved) unless called reservoir volumes.
// The initial-state report zeroes the cumulatives and fills FIN*, FPV*, RIN*, RPR*, PAVGC and
// RSAVG; the end-of-step report adds the step's amounts after every step.
#pragma once

#include "runtime/array.hpp"
#include "runtime/units.hpp"
#include "simulator/state/limits.hpp"

namespace block {

struct FLDSUM {
    using Well = rt::Array1<double, MXWELL>;
    using Region = rt::Array1<double, MXMREG>;
    Well WCUMWP, WCUMOP, WCUMGP;    // produced by each well
    Well WCUMWI, WCUMOI, WCUMGI;    // injected by each well
    Well WCUMWV, WCUMOV, WCUMGV;    // injected by each well, reservoir m3
    Region RCUMWP, RCUMOP, RCUMGP;  // produced from each material-balance region
    Region RCUMWI, RCUMOI, RCUMGI;  // injected into each region
    Region RINWAT, RINOIL, RINGAS;  // initially in place in each region
    Region RPRWAT, RPROIL, RPRGAS;  // in place in each region at the end of the previous step
    double FCUMWP, FCUMOP, FCUMGP;  // field production
    double FCUMWI, FCUMOI, FCUMGI;  // field injection
    double FCUMWV, FCUMOV, FCUMGV;  // field injection, reservoir m3
    double FINWAT, FINOIL, FINGAS;  // initially in place in the field
    double FPVWAT, FPVOIL, FPVGAS;  // initial water-, oil- and gas-filled pore volume, m3
    double PAVGC;                   // pore-volume average of datum-corrected pressure, Pa
    double RSAVG;                   // pore-volume average RS over the cells with oil, m3/m3
};

}  // namespace block

extern block::FLDSUM FLDSUM;

// Block image, members in order without gaps: 12,136 bytes.
void put(rt::RecordOut& r, const block::FLDSUM& b);
void get(rt::RecordIn& r, block::FLDSUM& b);
