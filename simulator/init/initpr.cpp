// STAND-IN for INITPR until the initial state is built: it builds nothing; input errors that
// the set-up left standing still start the error pass (stage 9). The run stops after INITXX, as
// the time loop is not built either.
#include "simulator/init/initpr.hpp"

#include "simulator/deck/clenup.hpp"
#include "simulator/run/blocks.hpp"

void INITPR(double* /*PMAP*/, double* /*PVTOT*/, double* /*PVWAT*/, double* /*PVOIL*/,
            double* /*PVGAS*/, double* /*REST*/, int /*NREST*/) {
    if (INPSTA.INPERR != 0) CLENUP(9);
}
