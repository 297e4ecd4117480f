// GRFMOC, STAND-IN until the graphics files are built: it writes nothing, so CASE.GRM stays
// empty in a run with graphics output.
#include "simulator/report/grfmoc.hpp"

void GRFMOC(double* /*DX*/, double* /*DY*/, const double* /*GROSS*/, const double* /*DEPTH*/,
            const double* /*KX*/, const double* /*KY*/, const double* /*KZ*/,
            const double* /*NET*/, double* /*W1*/, double* /*W2*/, double* /*W3*/) {}
