// STAND-IN for PROPMK until the mixed relative permeabilities are built: every cell and face
// relative permeability and derivative is set to 0 in every active cell.
#include "simulator/props/props.hpp"
#include "simulator/props/standin_zero.hpp"

void PROPMK(double* /*T1*/, double* /*T2*/, double* /*T3*/, double* /*T4*/) { zero_kr_members(); }
