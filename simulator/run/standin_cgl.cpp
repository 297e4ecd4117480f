// STAND-INS for CGLSET and EQSOL3 until the iterative solver lands: a deck that chooses it stops
// here with status 1.
#include "runtime/stop.hpp"
#include "simulator/run/step_services.hpp"

void CGLSET(int& /*NZMAT*/, int& /*IWNEXT*/, int /*NUNK*/, int /*NEQC*/, int /*NX*/, int /*NY*/,
            int /*NZ*/, int /*NACT*/, int /*NWELLS*/, const double* /*EQSPAR*/) {
    rt::stop(1, "KOVRA_RUN: CGLSET is not built yet");
}

void EQSOL3(int /*NUSED*/, const double* /*SOLVST*/, int /*NZMAT*/, const double* /*AMAT*/,
            int /*NUNK*/, const double* /*RHSV*/, double* /*DXV*/, long /*NW*/, double* /*W*/,
            double /*RSCALE*/, int& /*ISOLF*/, int& /*NLIN*/, int& /*NLINMX*/,
            double& /*LINAVG*/, double& /*RRED*/) {
    rt::stop(1, "KOVRA_RUN: EQSOL3 is not built yet");
}
