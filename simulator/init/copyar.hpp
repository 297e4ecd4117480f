// COPYAR, the array copy of the grid-array loop and of the override cards.
#pragma once

// DEST(i) = A<KSRC>(i) for i = 1..N, from slot KSRC (1..11) of the eleven source arrays. Any
// other KSRC writes the "INVALID ARRAY NUMBER IN COPYAR" error box to CASE.DBG and starts the
// error pass at stage 8 (which does not return).
void COPYAR(int KSRC, int N, double* DEST, const double* A1, const double* A2, const double* A3,
            const double* A4, const double* A5, const double* A6, const double* A7,
            const double* A8, const double* A9, const double* A10, const double* A11);
