// Routines of run control: the main program and the restart file. (The banner, centred lines,
// the CPU clock and the simulator message boxes: simulator/services/services.hpp.)
#pragma once

#include "simulator/services/services.hpp"

// The simulator's main program: start-up, the initial or restart branch, the run. Never returns.
[[noreturn]] void AAMAIN();

// ---- Restart file ---------------------------------------------------------------------------
// MODE -1 writes a restart point; MODE >= 0 reads restart point MODE back. IRSTMD is the
// restart-file mode of the RESTART card.
void RESTRT(int MODE, int IRSTMD);
