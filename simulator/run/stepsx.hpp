// The time step: STEPSX with its Newton loop, the step-size control TSTEPX and the iteration
// summary SUMITR.
#pragma once
#include <cstdint>
#include <string>

// One time step of length DT from TIME: Newton iterations (allocation, assembly, solve, update,
// properties), accepted or cut and retried with half the step up to MAXCUT cuts; an accepted
// step advances TIME and ITIME, is reported (WRAPUP), chooses the next DT (TSTEPX) and becomes
// the start of the next step (OLDSOL).
//   IRUNST  run status: set to 1 when the step cannot be completed (cut limit, step below
//           DTMIN): the step is then not taken; TIME, ITIME, the cells, the wells' rates and
//           PWF and the step size stay those of the last accepted step, and nothing of the
//           failed step is reported. The report may set it; never reset here.
//   ITSTRT  step at which the run started, handed to WRAPUP.
//   NUSED, SOLVST  the solver's permanent storage (WORK(1) .. WORK(NUSED)).
//   NZMAT, AMAT    matrix coefficients; NUNK, RHSV, DXV  residuals and Newton changes.
//   ISWCNT  NUNK words, used as one 32-bit integer per active cell (bubble-point switches).
//   NW, W   the free rest of WORK for the step's slices and for PROPER.
// A workspace shortfall writes the STEPSX box and stops the process.
void STEPSX(int& IRUNST, int ITSTRT, int NUSED, double* SOLVST, int NZMAT, double* AMAT,
            int NUNK, double* RHSV, double* DXV, double* ISWCNT, std::int64_t NW, double* W);

// The size of the next step. MODE 1 after a failed attempt: halve DT (and the predictors
// towards the start of the step), or, when DT is already below DTMIN, set IRUNST to 1 with the
// minimum-step box. Any other MODE after an accepted step (TIME already advanced): hold or
// choose a new DT within DTMIN, DTMAX and 3 x DTPREV, land on TNEXT, new predictors.
void TSTEPX(int MODE, int& IRUNST);

// One line of the Newton iteration summary on CASE.DBG, after the headline and column header
// at the first iteration of an attempt. The changes are signed, each with its cell's I, J, K.
void SUMITR(int ICUT, int ITER, int NLIN, double DPBIG, int IP, int JP, int KP, double DSWBIG,
            int IW, int JW, int KW, double DSOBIG, int IO, int JO, int KO, double DSGBIG, int IG,
            int JG, int KG, double DRSBIG, int IR, int JR, int KR, double RESSQ,
            const std::string& CNVSTR);
