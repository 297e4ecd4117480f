// The tail of a PVT look-up table above its last row.
//
// Above the last row (x > 1) a table is read along the line of its last segment. A line that
// runs toward zero would, far enough out, give a zero or negative viscosity, formation volume
// factor or prefactor, which no fluid has. So the line is kept only while it stays at or beyond
// TLU_TAIL_FLOOR times the last row's value; past that point the value continues geometrically,
// y = yf * exp(s/yf * (x - xf)), with the value yf and the slope s of the line at the switch xf:
// it keeps its sign and its slope is continuous for the Newton iteration. Inside the rows, and
// wherever the line never comes down to the floor, the value is x*SL(k) + IN(k) exactly.
#pragma once

#include <cmath>

#include "simulator/init/tlutab.hpp"
#include "simulator/state/limits.hpp"

inline constexpr double TLU_TAIL_FLOOR = 0.0625;  // 1/16 of the last row's value

// A table value and its slope by the normalised variable x.
struct TluPoint {
    double y;
    double dydx;
};

// The normalised variable at which the last segment's line reaches the floor, or 0 when it
// never does (it runs away from zero, or is flat, or the last value is 0).
template <class Table>
double tlu_tail_switch(const Table& SL, const Table& IN) {
    const double s = SL(MXTABL);
    const double y1 = SL(MXTABL) + IN(MXTABL);  // the last row's value
    if (!(s * y1 < 0.0)) return 0.0;
    return 1.0 + (TLU_TAIL_FLOOR * y1 - y1) / s;
}

// The value of the table at x (segment k from tlu_segment) with its slope by x.
template <class Table>
TluPoint tlu_value(double x, int k, const Table& SL, const Table& IN) {
    const double y = x * SL(k) + IN(k);
    if (!(x > 1.0)) return {y, SL(k)};
    const double s = SL(MXTABL);
    const double y1 = SL(MXTABL) + IN(MXTABL);
    if (!(s * y1 < 0.0)) return {y, s};
    const double yf = TLU_TAIL_FLOOR * y1;
    if (y1 > 0.0 ? y >= yf : y <= yf) return {y, s};
    const double xf = 1.0 + (yf - y1) / s;
    const double e = std::exp(s / yf * (x - xf));
    return {yf * e, s * e};
}
