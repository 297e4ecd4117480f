// The Jacobian assembly of the Newton iteration and the Newton update.
//
// CCONST walks the grid cell by cell; for each active cell it builds seven 3 x 5 blocks in
// JACBLK.AJAC (K-1, J-1, I-1 neighbours, the cell itself, I+1, J+1, K+1 neighbours; rows 1
// water, 2 oil, 3 gas; columns 1 P, 2 SW, 3 SO, 4 SG, 5 RS of the block's column cell) and the
// residuals JACBLK.RJAC, reduces them to the primary variables of the cell states (REDUCE) and
// streams the rows into the solver's compressed-row order (SETUPX); the well rows follow
// (REDWEL, SETWEL). Block entries are -dR/dx, RJAC is R; each row is scaled by 1/|diagonal|.
//
// UPDATE expands the Newton change vector (EXPAND), damps and applies it, clamps, switches
// cells at the bubble point and sets the convergence state.
#pragma once

#include <string>

#include "runtime/array.hpp"
#include "simulator/state/limits.hpp"
#include "simulator/state/step_control.hpp"
#include "simulator/wells/wellctl.hpp"  // WELLSX, WELCON, REDWEL, SETWEL

// The running counters of one assembly: IPOS coefficients written to AMAT, IROW rows written to
// RHSV. SETUPX resets both at active cell 1; after CCONST, IROW is NUNK and IPOS the number of
// entries of the structure.
struct cconst_counters {
    int IPOS;
    int IROW;
};
extern cconst_counters CCONST_COUNTERS;

// A 3 x 5 block (equation row, variable) and a residual vector of three, as views into JACBLK.
using jac_block = rt::View2<double>;
using jac_rhs = rt::View1<double>;

// ---- Assembly -------------------------------------------------------------------------------
// AMAT (NZMAT coefficients in structure order), RHSV (NUNK scaled residuals) of the current
// iterate; adds the squared unscaled total residual of every cell to JACBLK.RESSQ. ITER: Newton
// iteration of the attempt, 0 at its first assembly (ACCOLD is then rebuilt).
void CCONST(int NZMAT, double* AMAT, int NUNK, double* RHSV, int ITER);

// Start-of-step accumulations of every active cell into ACCOLD.
void INVOLX();
// Accumulation terms of active cell m: residuals and the cell's own block.
void ACCUMX(int m, jac_block self, jac_rhs RJAC);
// Flow across the face between active cell m (grid cell n) and its neighbour m' (n') with the
// face transmissibility T: TRANSX for I and J faces (cell relative permeabilities), TRANSV for
// K faces (the upstream cell's face relative permeabilities).
// Both read the cells' flow values as TRANSX_GATHER last copied them from SOLN and the property
// blocks (the face relative permeabilities excepted): call it once the properties of the
// iterate are final and before the faces are assembled (CCONST does).
void TRANSX(int m, int mp, int n, int np, double T, jac_block self, jac_block nbr, jac_rhs RJAC);
void TRANSV(int m, int mp, int n, int np, double T, jac_block self, jac_block nbr, jac_rhs RJAC);
void TRANSX_GATHER();

// Row 1 := the total balance; columns of non-primary variables folded into the primary ones.
void REDUCE(int I, int J, int K, int n);
// Column eliminations of one block with the column cell's values.
void ELIMSW(jac_block A, jac_rhs RJAC, double SATRES);
void ELIMSO(jac_block A, jac_rhs RJAC, double SATRES);
void ELIMRS(jac_block A, jac_rhs RJAC, double PRESS, double PBUB, double DPBUBR);

// Appends the reduced rows of grid cell (I, J, K) = n to AMAT and RHSV.
void SETUPX(int NZMAT, double* AMAT, int NUNK, double* RHSV, int I, int J, int K, int n,
            int& IPOS, int& IROW);

// ---- Newton update --------------------------------------------------------------------------
// The next iterate from DXV; ICONV: 1 converged, 2 iterate on, 3 changes within tolerance but
// RESSQ above RMBTOL, 4 cut the step. DXP .. DXRS, SOPREV: at least NACT words each; DXPWF at
// least NWELLS words.
void UPDATE(int ICUT, int ITER, int NLIN, int& ICONV, int& IUPEVT, int NUNK, double RESSQ,
            rt::View1<int> ISWCNT, rt::View1<const double> DXV, rt::View1<double> DXP,
            rt::View1<double> DXSW, rt::View1<double> DXSO, rt::View1<double> DXSG,
            rt::View1<double> DXRS, rt::View1<double> DXPWF, rt::View1<double> SOPREV);
// The convergence string ("RQSGOWPCON" column) of the last UPDATE.
extern std::string UPDATE_CNVSTR;
// The per-cell and per-well changes of the Newton solution DXV.
void EXPAND(int NUNK, rt::View1<const double> DXV, rt::View1<double> DXP, rt::View1<double> DXSW,
            rt::View1<double> DXSO, rt::View1<double> DXSG, rt::View1<double> DXRS,
            rt::View1<double> DXPWF);
