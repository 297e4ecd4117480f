// PSDORC, one solution record of the pseudo-function files on CASE.PSR: the time and the full
// arrays of the cell unknowns (every slot of each array, active cells first).
#include "runtime/units.hpp"
#include "simulator/run/step_services.hpp"
#include "simulator/state/limits.hpp"
#include "simulator/state/run_control.hpp"

void PSDORC(int IU) {
    rt::RecordOut r;
    r.r8(SOLN.TIME);
    for (const auto* a : {&SOLN.PRESS, &SOLN.WSAT, &SOLN.OSAT, &SOLN.GSAT, &SOLN.RS})
        r.array(a->data(), MXACT);
    r.write(IU);
}
