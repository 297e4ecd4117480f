// ILFLUB: the reader of the fluid section (WATPROP, and the WATERPROP, OILPROP and GASPROP
// tables with their stock-tank densities).
#pragma once
#include "runtime/array.hpp"

// Reads the fluid section from the next deck line on and gives back the first line after it.
// Returns 0, 2 (faults reported; the section was still read to its end) or 6 (end of the deck).
//   NPVT, MXROW           PVT regions and the line capacity of every table
//   WDEN, ODEN, GDEN      stock-tank density of each region's WATERPROP, OILPROP, GASPROP card
//   WATPRP(1..5)          REFPRES, WDEN, WVIS, WFVF, WCOMP of the WATPROP card
//   WTAB(3, MXROW, NPVT)  water table lines: PRESSURE, FVF, VISC
//   OTAB(6, MXROW, NPVT)  oil table lines: PRESSURE, FVF, VISC, RS, COMP, DVIS
//   GTAB(3, MXROW, NPVT)  gas table lines: PRESSURE, FVF, VISC
//   NWROW, NOROW, NGROW   lines of each region's tables (0 for every region at the start)
// Values are stored as read, in deck units; a value that no card gives keeps what the caller
// put there. Nothing is stored outside the regions 1..NPVT or beyond MXROW lines.
int ILFLUB(int NPVT, int MXROW, rt::View1<double> WDEN, rt::View1<double> ODEN,
           rt::View1<double> GDEN, rt::View1<double> WATPRP, rt::View3<double> WTAB,
           rt::View3<double> OTAB, rt::View3<double> GTAB, rt::View1<int> NWROW,
           rt::View1<int> NOROW, rt::View1<int> NGROW);
