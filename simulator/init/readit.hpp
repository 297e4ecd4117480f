// READIT, the reader of the static deck sections of an initial run.
#pragma once

// Outputs: the reservoir type IRTYPE, the initial pressure PINIT at the reference depth DREF,
// the initial solution gas-oil ratio RSINIT and the key of the grid card left pending, KEY.
// A and NA: the first free word of WORK and the words from there to its end.
void READIT(int& IRTYPE, double& PINIT, double& DREF, double& RSINIT, int& KEY, double* A, int NA);
