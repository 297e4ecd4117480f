// ILGRAD: the radial grid card, read right after the RADIAL name card.
#pragma once

// Reads the six radial values RWEL, R1, ROUT, ANGLE, DEPTH, DIP into RPARM(1..6) and then NZ
// layer thicknesses into DZ(1..NZ), free-format over as many lines as needed (NZ >= 1).
// Places not reached keep what the caller put there. Returns 0 (all read and nothing after the
// last thickness on its line), 2 (an error box was written) or 6 (end of file). No line is given
// back.
int ILGRAD(double RPARM[6], int NZ, double DZ[]);
