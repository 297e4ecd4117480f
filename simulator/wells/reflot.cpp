// REFLOT, for now: the flow-table file reader is not built yet, so no table is read (NFLOT 0).
// A well-head pressure target then stops the run with the box that its table was not read.
#include "simulator/wells/flotab.hpp"

void REFLOT() { FLOTBI.NFLOT = 0; }
