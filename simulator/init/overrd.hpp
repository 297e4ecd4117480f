// OVERRD, the override cards after the grid section and the equilibration: POREVOLUME, XTRANS,
// YTRANS, ZTRANS, PRESS, BUBBLEP, RS, OILSAT, WATERSAT, GASSAT.
#pragma once

// W1: scratch; then the working arrays POREVOLUME, XTRANS, YTRANS, ZTRANS, WATERSAT, OILSAT,
// GASSAT, RS, BUBBLEP, PRESS, NX*NY*NZ doubles each (one value per grid cell, deck units).
// KEY: the pending grid card on entry, the card that ended the override cards on return.
// Fills the working arrays from ROCK, TRANS and OLDSOL, reads the cards into them, writes them
// back (VBULK or PORREF, TX, TY, TZ, POLD, RSOLD, SWOLD, SOOLD, SGOLD), then resets
// over-saturated Rs and scales the saturations to sum to 1 above connate water. A card that is
// not an override starts the error pass at stage 7, unreadable values at stage 8, a data error
// at stage 9 once every cell is checked.
void OVERRD(double* W1, double* POREVOLUME, double* XTRANS, double* YTRANS, double* ZTRANS,
            double* WATERSAT, double* OILSAT, double* GASSAT, double* RS, double* BUBBLEP,
            double* PRESS, int& KEY);
