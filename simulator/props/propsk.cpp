// STAND-IN for PROPSK until the segregated relative permeabilities are built: every cell and
// face relative permeability and derivative is set to 0 in every active cell.
#include "simulator/props/props.hpp"
#include "simulator/props/standin_zero.hpp"

void PROPSK(double* /*S1*/, double* /*S2*/, double* /*S3*/, double* /*S4*/, double* /*S5*/,
            double* /*S6*/, double* /*S7*/, double* /*S8*/, double* /*S9*/, double* /*S10*/,
            double* /*S11*/, double* /*S12*/, double* /*S13*/, double* /*S14*/) {
    zero_kr_members();
}
