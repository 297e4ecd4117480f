// INITXX, for now: the static sections are read (READIT, itself a stand-in that stops after the
// equilibration section); the rest of the initial-run set-up is not built yet, so the run stops
// clearly here.
#include "simulator/init/initxx.hpp"

#include "runtime/stop.hpp"
#include "simulator/init/readit.hpp"

void INITXX(double* W, int NW) {
    int IRTYPE = 0;
    double PINIT = 0.0;
    double DREF = 0.0;
    double RSINIT = 0.0;
    int KEY = 0;
    READIT(IRTYPE, PINIT, DREF, RSINIT, KEY, W, NW);
    rt::stop(1, "KOVRA_RUN: the initial-run set-up (INITXX) is not built yet");
}
