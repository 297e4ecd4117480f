// INITXX, the set-up of an initial run: reads the static deck sections, builds the tables, the
// grid and the equilibrium state, and leaves the initial report. Returns only when all of it
// succeeded (input errors end in the error pass, a work shortfall in its own stop).
#pragma once

// W: the first free word of WORK; NW: the words from there to the end of WORK.
void INITXX(double* W, int NW);
