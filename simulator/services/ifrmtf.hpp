// IFRMTF, the due test of an output frequency code.
#pragma once

// 1 when the output with code IFREQ is due at step ISTEP, time TNOW (s), with the next report
// time TREP (s); else 0. Codes: 0 never; n > 0 every n steps; -1 at every time card (TNOW >=
// TREP); -n at every time card and every n steps; -9999 at the next time card only (the caller
// resets it to 0 after the output).
int IFRMTF(int IFREQ, int ISTEP, double TNOW, double TREP);
