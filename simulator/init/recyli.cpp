// STAND-IN for RECYLI until the radial grid is built: it reads the radial card and the grid
// section with the deck readers into its scratch arrays and builds nothing. A reader status
// above 0 starts the error pass at stage 8; after the section, an error met by the name reader
// starts it at stage 7 (a card not valid for this simulator) or 8.
#include "simulator/init/recyli.hpp"

#include <span>
#include <string>

#include "simulator/deck/clenup.hpp"
#include "simulator/deck/ilgarr.hpp"
#include "simulator/deck/ilgrad.hpp"
#include "simulator/deck/ilwarr.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"

void RECYLI(double* /*RB*/, double* /*DTH*/, double* /*R*/, double* /*THETA*/, double* /*ZPERM*/,
            double* /*THETAPERM*/, double* /*RPERM*/, double* /*POROSITY*/, double* /*NET*/,
            double* /*TOP*/, double* /*AREA*/, double* /*KRREGION*/, double* /*MBREGION*/,
            double* DZ, double* RSCR, int& KEY, double* /*GW*/, int /*NFREE*/) {
    static const std::string CMPNAM[1] = {std::string(10, ' ')};
    double RPARM[6] = {};
    INPSTA.IRDST = ILGRAD(RPARM, GRIDMP.NZ, DZ);
    if (INPSTA.IRDST != 0) CLENUP(8);
    // The arrays of a radial grid section (DXA .. GROSS, XPERM, YPERM are read and refused).
    auto takes = [](int key) { return (key >= 1 && key <= 11) || key == 13 || key == 14; };
    for (;;) {
        INPSTA.IRDST = ILWARR(KEY, std::span<const std::string>(CMPNAM, 1), 0);
        if (INPSTA.IRDST == 10) INPSTA.INPERR = 2;
        if (INPSTA.IRDST != 0 && INPSTA.IRDST != 10) {
            if (INPSTA.IRDST == 2) INPSTA.INPERR = 2;
            if (INPSTA.IRDST == 12) INPSTA.INPERR = 1;
            break;
        }
        if (!takes(KEY)) break;
        INPSTA.IRDST = ILGARR(RSCR, GRIDMP.NX, GRIDMP.NY, GRIDMP.NZ);
        if (INPSTA.IRDST > 0) CLENUP(8);
    }
    if (INPSTA.INPERR == 1) CLENUP(7);
    if (INPSTA.INPERR == 2) CLENUP(8);
}
