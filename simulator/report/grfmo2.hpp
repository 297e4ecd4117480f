// GRFMO2, the initial arrays of the graphics model file CASE.GRM and the header of the graphics
// index file CASE.GRI, written once by the initial state when graphics output is on.
#pragma once

// GROSS: gross thickness of every grid cell, m; W: scratch of at least NACT doubles.
void GRFMO2(const double* GROSS, double* W);
