// READIT, the static-data reader of an initial run: unit set, output specifications, PVT and
// saturation tables, equilibration data, initialization report and the grid.
#pragma once

// Outputs, in internal units: IRTYPE reservoir type (1 undersaturated oil, 2 saturated oil,
// 3 gas-water); PINIT oil pressure at DREF (type 2: the bubble-point pressure), Pa; DREF
// reference depth, m; RSINIT initial solution gas-oil ratio, m3/m3; KEY the grid card that ended
// the grid section (0 when none). A, NA: the free part of WORK and its length in words.
// Returns only when all of it succeeded: deck errors end in the error pass, a work shortfall in
// its own stop.
void READIT(int& IRTYPE, double& PINIT, double& DREF, double& RSINIT, int& KEY, double* A, int NA);
