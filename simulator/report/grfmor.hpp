// GRFMOR, the writer of the model part of the graphics model file CASE.GRM for a radial grid.
#pragma once

// R: the NX + 1 ring radii (R[0] is the innermost); A: the plan area of every cell position of a
// layer (element (J-1)*NX + I - 1); GROSS, DEPTH (centre depths), KR, KTHETA, KZ, NET: grid-cell
// arrays; all in deck units. spare: not used. IMAP, VAL, YRUN: scratch of MXCELL words each.
void GRFMOR(const double* R, const double* A, const double* GROSS, const double* DEPTH,
            const double* KR, const double* KTHETA, const double* KZ, const double* spare,
            const double* NET, double* IMAP, double* VAL, double* YRUN);
