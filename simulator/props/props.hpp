// The property driver PROPER and the per-cell evaluators it calls, in the order it calls them.
// Each evaluator loops over the active cells 1..NACT, reads SOLN and the tables, and writes its
// members of WATCEL, OILCEL, GASCEL, CMPKR (simulator/state/cell_props.hpp) and ROCK.
#pragma once
#include "simulator/state/limits.hpp"

// Words of the work area PROPER needs: the fourteen slices of the mixed and segregated contact
// arrays, or the four kr scratch slices of the dispersed and mixed relative permeabilities.
inline constexpr long PROPER_CONTACT_WORDS = 24L * MXACT;
inline constexpr long PROPER_KR_WORDS = 4L * MXACT;

// Every property of the current state in SOLN. A: the first free word of a work area of NA
// words (scratch only, nothing kept between calls). A shortfall stops the run with the
// workspace box naming PROPER.
void PROPER(double* A, int NA);

// Phase properties: reciprocal FVF and viscosity, density, with their derivatives (and the
// bubble point of the cell oil); the phase a run lacks gets 1/mu = 1 and zeros.
void PROPWW();
void PROPGG();
void PROPOO();
// Porosity at the cell pressure, PORP and DPORDP of ROCK.
void POROSX();

// Capillary pressures of the dispersed distribution; clears the segregated-only members.
void PROPPC();
// Dispersed relative permeabilities of cells, faces and completions; T1..T4 kr scratch of
// MXACT words each (krog, d krog/dSg, krow, d krow/dSw).
void PROPKR(double* T1, double* T2, double* T3, double* T4);
// In-cell contacts of the mixed and segregated distributions. The fourteen slices: DZWDSW,
// DZWDSG, DZGDSW, DZGDSG (MXACT words each), WZFRAC, OZFRAC, GZFRAC (4*MXACT), WOCMXI, WOCMNI,
// GOCMXI, GOCMNI (MXACT), and the words of the 32-bit integer arrays IWZTYP (MXACT), IOZTYP
// (2*MXACT), IGZTYP (MXACT).
void PROPSG(double* S1, double* S2, double* S3, double* S4, double* S5, double* S6, double* S7,
            double* S8, double* S9, double* S10, double* S11, double* S12, double* S13, double* S14);
// Pseudo capillary pressures of the mixed and segregated distributions (slices 1 to 4).
void PROPSP(double* S1, double* S2, double* S3, double* S4);
// Segregated relative permeabilities (the fourteen slices).
void PROPSK(double* S1, double* S2, double* S3, double* S4, double* S5, double* S6, double* S7,
            double* S8, double* S9, double* S10, double* S11, double* S12, double* S13, double* S14);
// Mixed relative permeabilities of cells, faces and completions (the four kr scratch slices:
// krog, d krog/dSg, krow, d krow/dSw of the middle zones).
void PROPMK(double* T1, double* T2, double* T3, double* T4);
