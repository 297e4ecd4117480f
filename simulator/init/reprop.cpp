// STAND-IN for REPROP until the PVT tables are built: it reads the fluid section with the deck
// reader into its work slices and builds nothing; a reader status other than 0 starts the error
// pass at stage 4.
#include "simulator/init/reprop.hpp"

#include "runtime/array.hpp"
#include "simulator/deck/clenup.hpp"
#include "simulator/deck/ilflub.hpp"
#include "simulator/run/blocks.hpp"
#include "simulator/run/limits.hpp"

void REPROP(double* W1, double* W2, double* W3, double* /*W4*/, double* /*W5*/, double* /*W6*/,
            double* /*W7*/, double* /*W8*/, double* /*W9*/, double* /*REST*/, int /*NREST*/) {
    double RHOWS = 0.0;
    double RHOOS = 0.0;
    double RHOGS = -99999.0;
    double WATPRP[5] = {-99999.0, 0.0, 0.0, 0.0, 0.0};  // REFPRES -99999.0: no WATPROP card
    int NWAT = 0;
    int NOIL = 0;
    int NGAS = 0;
    INPSTA.IRDST = ILFLUB(1, MXTABL, rt::View1<double>(&RHOWS, 1), rt::View1<double>(&RHOOS, 1),
                          rt::View1<double>(&RHOGS, 1), rt::View1<double>(WATPRP, 5),
                          rt::View3<double>(W1, 3, MXTABL, 1), rt::View3<double>(W2, 6, MXTABL, 1),
                          rt::View3<double>(W3, 3, MXTABL, 1), rt::View1<int>(&NWAT, 1),
                          rt::View1<int>(&NOIL, 1), rt::View1<int>(&NGAS, 1));
    if (INPSTA.IRDST != 0) CLENUP(4);
}
