// READKR, the saturation-function tables: reads the rock-fluid section and builds the relative
// permeability and capillary pressure look-up tables of every region.
#pragma once

// Work slices: SATCOL, KRACOL, KRBCOL, PCCOL, XFIT, YFIT 1003 doubles each; WOTAB, GOTAB
// 4012 * NKR doubles each (the tables as read); NWOTAB, NGOTAB NKR row counts each; TWORK,
// NTWORK the rest of the work array and its length in words.
void READKR(double* SATCOL, double* KRACOL, double* KRBCOL, double* PCCOL, double* XFIT,
            double* YFIT, double* WOTAB, double* GOTAB, int* NWOTAB, int* NGOTAB, double* TWORK,
            int NTWORK);
