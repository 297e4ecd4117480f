// ILKR: the reader of the rock-fluid section (saturation tables, power-law and end-point cards,
// WCONNATE, COREY, GASHYST, CRITPERM, RCOMPRESS).
#pragma once
#include "runtime/array.hpp"

// Reads the rock-fluid section from the next deck line on and gives back the first line after it.
// Returns 0, 2 (faults reported; the section was still read to its end) or 6 (end of the deck).
//   NKR, MXROW              relative-permeability regions; line capacity of a region's table
//   KRWTAB(4, MXROW, NKR)   water-side table lines (WATEROILPERM, WATERGASPERM), the
//                           WATEROILPOWER numbers or the KRWENDP and KROENDP end points
//   KRGTAB(4, MXROW, NKR)   gas-oil table lines (OILGASPERM), the OILGASPOWER numbers or the
//                           KRGENDP end points
//   RCOMP, REFP             rock compressibility and its reference pressure (RCOMPRESS)
//   KRWROW, KRGROW          lines of each region's tables; for segregated fluids the end-point
//                           flags (KRWROW: +1 per KRWENDP, +2 per KROENDP; KRGROW: 1 after KRGENDP)
//   ICRTYP                  CRITPERM code per region: 0 none, 1 STONE, 2 OAK, 3 CAPNO, 4 SPE3
//   KRCOEF(3, NKR)          COREY coefficients in positions 2, 3; GASHYST's in 1 to 3
//   SWC                     connate water saturation (WCONNATE)
//   CR1, CR2                the two numbers of CRITPERM OAK and CAPNO
//   IWOFRM, IGOFRM          1 after a table card, 2 after a power-law card; every COREY line
//                           adds 3 to IGOFRM
// The fluid distribution comes from LINBUF.IFDCPY (2 segregated). Values are stored as read, in
// deck units. CR1 and CR2, and IWOFRM and IGOFRM, may be the same storage: the later store wins.
int ILKR(int NKR, int MXROW, rt::View3<double> KRWTAB, rt::View3<double> KRGTAB,
         rt::View1<double> RCOMP, rt::View1<double> REFP, rt::View1<int> KRWROW,
         rt::View1<int> KRGROW, rt::View1<int> ICRTYP, rt::View2<double> KRCOEF,
         rt::View1<double> SWC, rt::View1<double> CR1, rt::View1<double> CR2, int& IWOFRM,
         int& IGOFRM);
