// PRINTS, the printer map: one cell array of the grid to CASE.PRN as two-dimensional sections.
#pragma once

// Prints A as sections in the plane ORIENT (1 XY, -1 XY with the rows J = NY down to 1, 2 or -2
// XZ, 3 or -3 YZ), ten columns per band. MASK is the active number of every grid cell (IACT);
// a cell whose MASK is 0 prints as twelve blanks. NX > 0: A holds one value per active cell,
// A(MASK(n)); NX < 0: A holds one value per grid cell, A(n), and -NX is the size in I.
// NXY = |NX|*NY. IFMT: 0 I12 (the value rounded to the nearest integer), 1 F12.1, 2 F12.4,
// 3 E12.4; any other code keeps the number field of the previous call (E12.5 before the first).
// The caller writes the map's heading first.
void PRINTS(const double* A, const int* MASK, int NX, int NY, int NZ, int NXY, int ORIENT,
            int IFMT);
