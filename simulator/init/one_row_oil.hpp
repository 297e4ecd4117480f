// A dead oil given by one line of OILPROP: REPROP widens the line to a two-row table before it
// builds the look-up tables, the second row at twice the line's pressure with an Rs just above
// the line's. The tables then span the line's pressure to twice it, while the highest pressure
// of the data stays the line's own.
#pragma once

#include "simulator/state/pvt_tables.hpp"

// The Rs (m3/m3) of the second row, from the line's Rs.
inline double one_row_second_rs(double rs) { return rs == 0.0 ? 1.7811E-6 : rs * 1.0000018; }

// Whether the oil tables were built from one line: the Rs(p) table spans P to 2P and the Rs
// tables the line's Rs to the second row's (the differences of two close numbers, exact).
inline bool oil_from_one_row(const block::PVTOIL& T) {
    return T.OPRNG == T.OPMIN && T.ORSRNG == one_row_second_rs(T.ORSMIN) - T.ORSMIN;
}
