// OVERRD, the override cards after the grid section (POREVOLUME, XTRANS .. GASSAT).
#pragma once

// W1: scratch; then POREVOLUME, XTRANS, YTRANS, ZTRANS, WATERSAT, OILSAT, GASSAT, RS, BUBBLEP,
// PRESS, MXCELL doubles each. KEY: the pending grid card on entry, the card that ended the
// override cards on return.
void OVERRD(double* W1, double* POREVOLUME, double* XTRANS, double* YTRANS, double* ZTRANS,
            double* WATERSAT, double* OILSAT, double* GASSAT, double* RS, double* BUBBLEP,
            double* PRESS, int& KEY);
