// STAND-IN for OVERRD until the overrides are built: it reads the override cards with the deck
// readers into its scratch array and builds nothing. A reader status above 0 starts the error
// pass at stage 8, a card that is not an override at stage 7, and an error met by the name
// reader at stage 9.
#include "simulator/init/overrd.hpp"

#include <span>
#include <string>

#include "simulator/deck/clenup.hpp"
#include "simulator/deck/ilgarr.hpp"
#include "simulator/deck/ilwarr.hpp"
#include "simulator/init/blocks.hpp"
#include "simulator/run/blocks.hpp"

void OVERRD(double* W1, double* /*POREVOLUME*/, double* /*XTRANS*/, double* /*YTRANS*/,
            double* /*ZTRANS*/, double* /*WATERSAT*/, double* /*OILSAT*/, double* /*GASSAT*/,
            double* /*RS*/, double* /*BUBBLEP*/, double* /*PRESS*/, int& KEY) {
    static const std::string CMPNAM[1] = {std::string(10, ' ')};
    for (;;) {
        if (KEY != 12 && (KEY < 15 || KEY > 23)) CLENUP(7);
        INPSTA.IRDST = ILGARR(W1, GRIDMP.NX, GRIDMP.NY, GRIDMP.NZ);
        if (INPSTA.IRDST > 0) CLENUP(8);
        INPSTA.IRDST = ILWARR(KEY, std::span<const std::string>(CMPNAM, 1), 0);
        if (INPSTA.IRDST == 0) continue;
        if (INPSTA.IRDST == 10) {
            INPSTA.INPERR = 2;
            continue;
        }
        if (INPSTA.IRDST == 2) INPSTA.INPERR = 2;
        break;
    }
    if (INPSTA.INPERR == 2) CLENUP(9);
}
