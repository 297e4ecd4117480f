// RECYLI, the radial grid builder.
#pragma once

// Builds the grid blocks of a radial model (IACT, NACT, IKRREG, IMBREG, DEPTH, GROSS, TX radial,
// TY angular, TZ, CELLKH, CELLRE, VBULK, PORREF) from the values after the RADIAL card and the
// grid arrays of the deck, and prints the radial values, rings, sectors and initial maps.
// The first fifteen are work slices (RB MXCELL + 1 doubles, the others MXCELL). KEY: the card
// that ended the grid section on return (the loop reads its first name card itself). GW, NFREE:
// the work area after the fixed slices and its length in words (the graphics model file needs
// 3*MXCELL of it). Returns only when the grid was built; every data error ends in the error pass.
void RECYLI(double* RB, double* DTH, double* R, double* THETA, double* ZPERM, double* THETAPERM,
            double* RPERM, double* POROSITY, double* NET, double* TOP, double* AREA,
            double* KRREGION, double* MBREGION, double* DZ, double* RSCR, int& KEY, double* GW,
            int NFREE);
