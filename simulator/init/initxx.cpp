// INITXX, for now: the initial-run set-up is not built yet, so the run stops clearly here.
#include "simulator/init/initxx.hpp"

#include "runtime/stop.hpp"

void INITXX(double* /*W*/, int /*NW*/) {
    rt::stop(1, "KOVRA_RUN: the initial-run set-up (INITXX) is not built yet");
}
