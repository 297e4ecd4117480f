// EQTAB, the equations and unknowns of each cell phase state, set once by the initial state
// (INITPR) and read by the solver set-up, the time step, the assembly and the Newton update.
// Block convention as in simulator/state/run_control.hpp.
//
// States: 1 water-oil-gas saturated, 2 water-oil-gas undersaturated, 3 water-oil, 4 water-gas,
// 5 oil-gas saturated, 6 oil-gas undersaturated. Variables: 1 PRESS, 2 WSAT, 3 OSAT, 4 GSAT, 5 RS.
#pragma once

#include "runtime/array.hpp"
#include "runtime/units.hpp"

namespace block {

struct EQTAB {
    rt::Array2<int, 6, 3> IEQST;   // (state, n): the equation rows kept (row 1 the total balance)
    rt::Array2<int, 6, 3> IVARST;  // (state, n): the primary variables in column order
    rt::Array2<int, 6, 5> IPOSST;  // (state, variable): position among the cell's unknowns, 0 none
    rt::Array1<int, 4> NEQPH;      // equations (and unknowns) per active cell by IPHASE
};

}  // namespace block

extern block::EQTAB EQTAB;

// Block image, members in order without gaps (first index fastest): 280 bytes.
void put(rt::RecordOut& r, const block::EQTAB& b);
void get(rt::RecordIn& r, block::EQTAB& b);
