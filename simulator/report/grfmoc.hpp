// GRFMOC, the writer of the model part of the graphics model file CASE.GRM for a Cartesian grid.
#pragma once

// DX, DY, GROSS, DEPTH (centre depths), KX, KY, KZ, NET: grid-cell arrays in deck units (element
// n - 1 holds grid cell n). DX and DY are changed in place: a size of 0 or less is filled from
// a positive one (the grid builder hands over its own copies, so the model keeps its sizes).
// IMAP, VAL, YRUN: scratch arrays of MXCELL words each.
void GRFMOC(double* DX, double* DY, const double* GROSS, const double* DEPTH, const double* KX,
            const double* KY, const double* KZ, const double* NET, double* IMAP, double* VAL,
            double* YRUN);

// Step 1 of GRFMOC on its own: the fill-in of the cell sizes DX and DY of the NX*NY*NZ grid.
void grfmoc_fill_sizes(double* DX, double* DY);
