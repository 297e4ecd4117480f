// The water or gas properties of every active cell at its pressure: the shared body of PROPWW
// and PROPGG.
#pragma once

#include "simulator/init/tlu_tail.hpp"
#include "simulator/init/tlutab.hpp"
#include "simulator/state/run_control.hpp"

// The phase's cell columns: reciprocal viscosity and FVF, density, and their pressure derivatives.
template <class Cell>
struct fvf_cell_columns {
    Cell& RVIS;
    Cell& DRVP;
    Cell& RB;
    Cell& DRBP;
    Cell& RHO;
    Cell& DRHOP;
};

// Cells 1..N from the look-up tables over x = (P - PMIN) / PRNG (viscosity VISSL, VISIN; FVF
// FVFSL, FVFIN; above the last row with their tails) and the stock-tank density RHOS; without the phase (PRESENT false) 1/mu is 1 and
// the rest 0.
template <class Cell, class Table>
void fvf_cells(int N, bool PRESENT, double PMIN, double PRNG, const Table& VISSL, const Table& VISIN,
               const Table& FVFSL, const Table& FVFIN, double RHOS, const fvf_cell_columns<Cell>& c) {
    if (PRESENT) {
        for (int L = 1; L <= N; ++L) {
            const double x = (SOLN.PRESS(L) - PMIN) / PRNG;
            const int k = tlu_segment(x);
            const TluPoint mu = tlu_value(x, k, VISSL, VISIN);
            c.RVIS(L) = 1.0 / mu.y;
            c.DRVP(L) = -(c.RVIS(L) * c.RVIS(L)) * mu.dydx / PRNG;
            const TluPoint b = tlu_value(x, k, FVFSL, FVFIN);
            c.RB(L) = 1.0 / b.y;
            c.DRBP(L) = -(c.RB(L) * c.RB(L)) * b.dydx / PRNG;
            c.RHO(L) = RHOS * c.RB(L);
            c.DRHOP(L) = RHOS * c.DRBP(L);
        }
    } else {
        for (int L = 1; L <= N; ++L) {
            c.RVIS(L) = 1.0;
            c.DRVP(L) = 0.0;
            c.RB(L) = 0.0;
            c.DRBP(L) = 0.0;
            c.RHO(L) = 0.0;
            c.DRHOP(L) = 0.0;
        }
    }
}
