// Services of the main loop that have no header of their own: the heads of the summary files
// written before the time loop, the pseudo-function records and the iterative solve's test hook.
// (The well allocation PREWEL: simulator/wells/wellctl.hpp; the assembly CCONST and the update
// UPDATE: simulator/run/jacobian.hpp; the end-of-step report WRAPUP: simulator/report/wrapup.hpp;
// the recurrent graphics records GRFDAT: simulator/report/grfdat.hpp; the export
// WRITEPRESATDATAL: exports/exports.hpp.)
#pragma once

// The heads of CASE.SUM and CASE.SOL, written once before the time loop.
void write_step_heads();

// The pseudo-function files: the static record to CASE.PSI, one solution record to CASE.PSR.
void PSDOIN(int IUPSI);
void PSDORC(int IUPSR);

// Test hook: one Newton system of the iterative solver appended to the file `path` (STEPSX calls
// it before each iterative solve when the environment variable KOVRA_CGL_DUMP is set).
void dump_newton_system(const char* path, int NUNK, const double* AMAT, const double* RHSV,
                        double RSCALE);
