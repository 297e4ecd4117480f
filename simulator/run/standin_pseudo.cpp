// STAND-INS for PSDOIN and PSDORC until the pseudo-function files land: a deck that asks for
// them stops here with status 1.
#include "runtime/stop.hpp"
#include "simulator/run/step_services.hpp"

void PSDOIN(int /*IUPSI*/) { rt::stop(1, "KOVRA_RUN: PSDOIN is not built yet"); }

void PSDORC(int /*IUPSR*/) { rt::stop(1, "KOVRA_RUN: PSDORC is not built yet"); }
