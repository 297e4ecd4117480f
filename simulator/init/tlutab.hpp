// The look-up tables (TLUTAB) of every PVT and saturation function, and their builders.
//
// A table of y(v) holds X0 (v at the first row), XR (last row minus first) and, for each of the
// MXTABL = 1001 equal segments of the normalised variable x = (v - X0)/XR, a slope SL(k) and an
// intercept IN(k). Reading it is one truncation and one multiply-add (tlu_segment below):
// k = INT(1001*x) + 1 clamped to 1..1001, y = x*SL(k) + IN(k), dy/dv = SL(k)/XR; x itself is
// never clamped, so the end segments extend beyond the rows.
//
// Flags of the builders:
//   IPOS   1: values must be positive (the first may be 0) and fitted nodes are repaired;
//          2 (BLDRTB only): exponents must be negative and prefactors positive (IPOS becomes 1);
//          3 (BLDRTB only): exponents fitted without a test, prefactors as with 1;
//          any other value: no positivity test.
//   IFIT   1: weighted cubic spline through the rows; any other value: straight lines.
//   ISTART 1: fit from the first row; k > 1: fit from row k, constant at row k's value below it.
//   IERR   0 built; 1 built after positivity repair; 2 abscissae not strictly increasing (or no
//          range), nothing built; 3 repair impossible, SL and IN not written; 4 a value fails
//          the positivity test, nothing built. BLDRTB returns 10*(prefactor code) + exponent code.
// X0 and XR are always written. The builders write no messages.
#pragma once

#include "runtime/array.hpp"
#include "simulator/state/limits.hpp"

using TluVec = rt::View1<double>;  // a 1-based run of doubles

// The segment k of the normalised variable x: INT(1001*x) + 1 clamped to 1..1001, the clamp taken
// in floating point before the conversion (so no x, however large, overflows the integer).
inline int tlu_segment(double x) {
    const double t = static_cast<double>(MXTABL) * x;
    if (!(t >= 0.0)) return 1;                                  // INT truncates toward zero
    if (t >= static_cast<double>(MXTABL - 1)) return MXTABL;
    return static_cast<int>(t) + 1;
}

// Scratch words a build of N rows needs: node abscissae and values, then weights, node slopes and
// the tridiagonal matrix of the spline fit.
inline long tlu_scratch(int NTAB, int N) { return 2L * NTAB + 2 + 5L * N; }

// One function y(X). N rows (in/out: a single row is widened to two, X from 0 to 5.0E7 with Y
// constant, in the builder's own buffer; N then reads 2). X is normalised in place and restored.
// WORK: scratch of tlu_scratch(NTAB, N) words; a shorter view makes the builder use its own.
void BLDTBL(int& N, int NTAB, TluVec X, TluVec Y, double& X0, double& XR, TluVec SL, TluVec IN, int& IERR,
            int IPOS, int ISTART, int IFIT, TluVec WORK);

// A pair f(p, X) = b(x)*exp(a(x)*p): B holds f at each row's pressure P, A the exponents. The two
// tables share X0 and XR. B is turned into prefactors at zero pressure and back in place.
void BLDRTB(int& N, int NTAB, TluVec X, TluVec B, TluVec A, TluVec P, double& X0, double& XR, TluVec SLA, TluVec INA,
            TluVec SLB, TluVec INB, int& IERR, int& IPOS, int IFIT, TluVec WORK);

// Checks the rows and fits them onto NTAB segments whose nodes are XSTART + (j-1)*DX.
// WORK: XT (NTAB+1), YT (NTAB+1), weights (N), node slopes (N), matrix (3N).
void TLUFIT(TluVec X, TluVec Y, int N, double XSTART, double DX, int NTAB, TluVec SL, TluVec IN, TluVec WORK,
            int& IERR, int IPOS, int IFIT);
// Straight lines between the rows.
void TLULIN(TluVec X, TluVec Y, int N, double XSTART, double DX, int NTAB, TluVec SL, TluVec IN, TluVec XT, TluVec YT,
            int& IERR, int IPOS);
// Weighted cubic spline through the rows.
void TLUSUB(TluVec X, TluVec Y, int N, double XSTART, double DX, int NTAB, TluVec SL, TluVec IN, TluVec XT, TluVec YT,
            TluVec W, TluVec M, TluVec C, int& IERR, int IPOS);
// Node slopes M of the weighted C1 spline through the rows (W: interval weights; C: 3N scratch).
void GTSLOP(int N, TluVec X, TluVec Y, TluVec W, TluVec M, TluVec C);
// Tridiagonal solve without pivoting; SUB and DIAG are overwritten, RHS becomes the solution.
void TDSOLV(TluVec SUB, TluVec DIAG, TluVec SUP, int N, TluVec RHS);
// Cubic Hermite values YE at the ascending abscissae XE(1..MM).
void HRMITE(int N, TluVec X, TluVec Y, TluVec M, TluVec XE, TluVec YE, int MM);
