// STAND-IN for PROPSP until the mixed and segregated pseudo capillary pressures are built: every
// capillary pressure, its derivatives and the oil potential correction are set to 0 in every
// active cell.
#include "simulator/props/props.hpp"
#include "simulator/props/standin_zero.hpp"

void PROPSP(double* /*S1*/, double* /*S2*/, double* /*S3*/, double* /*S4*/) { zero_capillary_members(); }
