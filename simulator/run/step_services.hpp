// The services of later waves that the main loop calls, each a stand-in in its own file
// (standin_<name>.cpp) until its subsystem lands, and the heads of the summary files that the
// main program writes before the time loop. (The well allocation PREWEL: simulator/wells/
// wellctl.hpp; the assembly CCONST and the update UPDATE: simulator/run/jacobian.hpp; the
// end-of-step report WRAPUP: simulator/report/wrapup.hpp; the recurrent graphics records GRFDAT:
// simulator/report/grfdat.hpp; the export WRITEPRESATDATAL: exports/exports.hpp.)
#pragma once

// The heads of CASE.SUM and CASE.SOL, written once before the time loop.
void write_step_heads();

// The pseudo-function files: the static record to CASE.PSI, one solution record to CASE.PSR.
void PSDOIN(int IUPSI);
void PSDORC(int IUPSR);

// The solve of the iterative solver (its set-up: cgldp::CGLSET).
void EQSOL3(int NUSED, const double* SOLVST, int NZMAT, const double* AMAT, int NUNK,
            const double* RHSV, double* DXV, long NW, double* W, double RSCALE, int& ISOLF,
            int& NLIN, int& NLINMX, double& LINAVG, double& RRED);
