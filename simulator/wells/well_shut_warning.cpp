// The shut-in warning of the allocation and the control switching, on CASE.DBG only.
#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/wells/wellctl.hpp"
#include "simulator/services/stop_notes.hpp"
#include "simulator/state/wells.hpp"

void well_shut_warning(int IW, std::string_view reason) {
    static const rt::Format F(
        "(///1X,6('===== WARNING =====')///5X,'WELL ',A10,A/"
        "5X,'THE WELL WILL BE SHUT IN FOR THIS TIME STEP.')");
    rt::write(IOUNIT.IUDBG, F, {WELNAM.WNAME(IW), reason});
    note_warning_box(IOUNIT.IUDBG, rt::format(F, {WELNAM.WNAME(IW), reason}));
}
