// GRFDAT, one record set of the recurrent graphics file CASE.GRO, noted in CASE.PRN.
#pragma once

// W: scratch of at least NACT doubles.
void GRFDAT(double* W);

// The value written for saturation S: S itself, 0 below 1E-10.
double grf_saturation(double S);
