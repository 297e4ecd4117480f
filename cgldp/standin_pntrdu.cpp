// STAND-IN for PNTRDU until the reduced system lands: a set-up of IOFLAG 40 or more stops here
// with status 1.
#include "cgldp/cgldp.hpp"
#include "runtime/stop.hpp"

namespace cgldp {

void PNTRDU(int /*N*/, int /*NACT*/, int /*NX*/, int /*NY*/, int /*NZ*/, int /*NEQC*/,
            int /*NWELLS*/, int& /*NUPNOD*/, int& /*NLOWER*/, int& /*JADIM*/, CIView /*IACT*/,
            int /*INACT*/, CIView /*NUNKND*/, IView /*IA*/, IView /*JA*/, IView /*CGIWK*/,
            std::int64_t /*LCGIWK*/, IView /*CGSRWK*/, std::int64_t /*LCGSRW*/, int /*IPRTCG*/,
            int& /*IOFLAG*/, IView /*IINFCG*/) {
    rt::stop(1, "KOVRA_RUN: PNTRDU is not built yet");
}

}  // namespace cgldp
