// ILGARR: the reader of one grid array's data, right after ILWARR accepted its name.
#pragma once

// The unset value of a grid array cell: a cell at or below it has no value yet.
inline constexpr double GRID_UNSET = -99999.0;

// Reads the data of the array whose name ILWARR accepted last into ARRAY(N1, N2, N3) (I fastest;
// every caller passes NX, NY, NZ). The form comes from GRDKEY.LASTKY: a DX, DY or DZ list (one
// value per column, row or layer), or array cards ALL, LAYER, WINDOW, CELLS with an operator
// = + - * / and COPY. Cells that no card names keep what the caller put there; the operators
// other than "=" leave unset cells alone. For XTRANS, YTRANS, ZTRANS after a NEGTRANS card the
// indexes on the cards are shifted one down in their direction.
// Returns 0 (read; the line that ended the data is given back), 2 (an error box ended the
// reading, or a list ended in mid-line; or a LAYER card named a layer the grid does not have,
// which is skipped while the rest of the data is read and checked, the line that ended them
// given back), 6 (end of file) or -n (a COPY card named the array of key n; the COPY line is
// consumed).
int ILGARR(double ARRAY[], int N1, int N2, int N3);
