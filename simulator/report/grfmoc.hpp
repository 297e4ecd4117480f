// GRFMOC, the writer of the model part of the graphics model file CASE.GRM for a Cartesian grid.
#pragma once

// DX, DY, GROSS, DEPTH (centre depths), KX, KY, KZ, NET: grid-cell arrays in deck units. The grid
// builder hands over its own copies of DX and DY, which the writer may change. W1, W2, W3:
// scratch arrays of MXCELL words each.
void GRFMOC(double* DX, double* DY, const double* GROSS, const double* DEPTH, const double* KX,
            const double* KY, const double* KZ, const double* NET, double* W1, double* W2,
            double* W3);
