// RECYLI, the radial grid builder.
#pragma once

// The first fifteen are work slices (RB MXCELL + 1 doubles, the others MXCELL). KEY: the card
// that ended the grid section on return. GW, NFREE: the work area after the fixed slices and its
// length in words.
void RECYLI(double* RB, double* DTH, double* R, double* THETA, double* ZPERM, double* THETAPERM,
            double* RPERM, double* POROSITY, double* NET, double* TOP, double* AREA,
            double* KRREGION, double* MBREGION, double* DZ, double* RSCR, int& KEY, double* GW,
            int NFREE);
