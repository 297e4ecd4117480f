// RECART, the Cartesian grid builder.
#pragma once

// Builds the grid blocks (IACT, NACT, IKRREG, IMBREG, DEPTH, GROSS, TX, TY, TZ, CELLKH, CELLRE,
// VBULK, PORREF, GDX..GKX) from the grid arrays of the deck and prints the initial maps.
// The first ten are work slices of MXCELL doubles (RSCR the scratch array). KEY: the first grid
// card on entry, the card that ended the grid section on return. GW, NFREE: the work area after
// the fixed slices and its length in words (the graphics model file needs 3*MXCELL of it).
// Returns only when the grid was built; every data error ends in the error pass.
void RECART(double* DYA, double* DXA, double* ZPERM, double* YPERM, double* XPERM,
            double* POROSITY, double* NET, double* KRREGION, double* MBREGION, double* RSCR,
            int& KEY, double* GW, int NFREE);
