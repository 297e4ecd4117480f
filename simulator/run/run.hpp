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
// After a point was restored and the restart skip has passed the deck's grid section: stops the
// run with the mismatch box when the deck's grid (radial when `deck_radial`) is not of the kind
// of the restored one.
void check_restored_grid(bool deck_radial);
