// STAND-IN for DDRVRD until the reduced system lands: a solve of IOFLAG 40 or more stops here
// with status 1 (the reduced set-up PNTRDU stops first, so no run gets here yet).
#include "cgldp/cgldp.hpp"
#include "runtime/stop.hpp"

namespace cgldp {

void DDRVRD(int /*N*/, int /*NACT*/, int /*NEQC*/, int /*NWELLS*/, int /*NUPNOD*/,
            int /*NLOWER*/, int /*JADIM*/, int /*NORTH*/, int /*MAXITC*/, int /*IPRTCG*/,
            double /*TOLCG*/, const int* /*NUNKND*/, int* /*IA*/, int* /*JA*/, double* /*A*/,
            const double* /*B*/, double* /*X*/, double* /*CGRWK*/, int /*LR*/, int* /*CGIWK*/,
            int /*LCGIWK*/, double* /*CGWGT*/, double /*SCALE*/, int* /*IPARCG*/,
            double* /*RPARCG*/, Preconditioner /*PREC*/, Accelerator /*ACC*/, int* /*IINFCG*/,
            double* /*RINFCG*/) {
    rt::stop(1, "KOVRA_RUN: DDRVRD is not built yet");
}

}  // namespace cgldp
