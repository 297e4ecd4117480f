// STAND-IN for GRFDAT until the graphics files land: a deck that asks for recurrent graphics
// records stops here with status 1.
#include "runtime/stop.hpp"
#include "simulator/run/step_services.hpp"

void GRFDAT(double* /*W*/) { rt::stop(1, "KOVRA_RUN: GRFDAT is not built yet"); }
