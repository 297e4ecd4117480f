// STAND-IN for GRFMO2 until the graphics files are built: it writes nothing to CASE.GRM or
// CASE.GRI and leaves GRIOPN at 0, so the graphics index file stays without its header.
#include "simulator/report/grfmo2.hpp"

void GRFMO2(const double* /*GROSS*/, double* /*W*/) {}
