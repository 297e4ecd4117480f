// REPROP, the PVT tables: reads the fluid section, checks and converts it and builds the water,
// oil and gas look-up tables.
#pragma once

// Work slices: W1 water table (1001 x 3), W2 oil table (1001 x 6), W3 gas table (1001 x 3), W4 to
// W9 1001 doubles each for the columns of the phase being built; REST, NREST the rest of the
// work array and its length in words.
void REPROP(double* W1, double* W2, double* W3, double* W4, double* W5, double* W6, double* W7,
            double* W8, double* W9, double* REST, int NREST);
