// RESTRT, for now: the restart file is not built yet, so a run that needs it stops clearly.
#include "runtime/stop.hpp"
#include "simulator/run/run.hpp"

void RESTRT(int /*MODE*/, int /*IRSTMD*/) {
    rt::stop(1, "KOVRA_RUN: RESTRT is not built yet");
}
