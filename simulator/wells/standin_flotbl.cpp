// STAND-IN for the well-head pressure control of producers (FLOTBL) and injectors (FLITBL) until
// the flow-table control lands: a well that needs it ends the run with an error box on CASE.DBG
// naming the well, through the error pass of the recurrent data.
#include <string>

#include "simulator/deck/clenup.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/services/services.hpp"
#include "simulator/wells/wellctl.hpp"
#include "simulator/state/wells.hpp"

namespace {

[[noreturn]] void whp_not_built(int IW) {
    const std::string line =
        "WELL " + WELNAM.WNAME(IW) + " NEEDS WELL-HEAD PRESSURE CONTROL, WHICH IS NOT AVAILABLE.";
    write_sim_box(IOUNIT.IUDBG, SimBox::Error, {line}, CLOSE_AFTER_DATA);
    CLENUP(10);
}

}  // namespace

void FLOTBL(int IW, int& /*ICN*/, int& /*ITGT*/, int /*IALT*/, double /*Q*/, double /*P*/) {
    whp_not_built(IW);
}

void FLITBL(int /*NXY*/, int IW, int& /*ICN*/, int& /*ITGT*/) { whp_not_built(IW); }
