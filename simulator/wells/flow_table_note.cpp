// The shut-in notes of the well-head pressure control on CASE.DBG.
#include "runtime/format.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/wells/flow_table_control.hpp"
#include "simulator/wells/prorul_parts.hpp"
#include "simulator/state/wells.hpp"

// The two "below" notes share one format and differ only in the text before "RATE": "SURFACE " for
// an injector, nothing for a producer. The two "apart" notes likewise share APART and differ only
// in the closing sentence.
void flow_table_shut_note(int IW, flow_table_note why) {
    static const rt::Format BELOW(
        "(' WELL ',A10,' SHUTIN AT',F10.3,A12,' BECAUSE '/' THE ',A,'RATE WAS LESS THAN THE ',"
        "'MINIMUM RATE IN THE FLOW TABLES.')");
    static const rt::Format UNSTABLE(
        "(' WELL ',A10,' SHUT IN AT',F10.3,A12,'  NO STABLE',"
        "' SOLUTION UNDER SPECIFIED TUBING HEAD PRESSURE ')");
    static const rt::Format APART("(' WELL ',A10,' SHUT IN AT',F10.3,A12,' BECAUSE '/A)");
    const int u = IOUNIT.IUDBG;
    // The step's time is divided by the CFTIME unit factor, and it is printed followed by UNITLB
    // label 5.
    const double days = SOLN.TIME / UNITCV.CFTIME;
    const std::string& name = WELNAM.WNAME(IW);
    const std::string& label = UNITLB.LABEL(5);
    switch (why) {
        case flow_table_note::producer_below:
        case flow_table_note::injector_below:
            rt::write_record(u, "");
            rt::write(u, BELOW,
                      {name, days, label, why == flow_table_note::injector_below ? "SURFACE " : ""});
            rt::write_record(u, "");
            break;
        // This note has two blank records before it and none after it. The "below" note has one
        // blank record on each side.
        case flow_table_note::unstable:
            rt::write_record(u, "");
            rt::write_record(u, "");
            rt::write(u, UNSTABLE, {name, days, label});
            break;
        case flow_table_note::producer_apart:
        case flow_table_note::injector_apart:
            rt::write_record(u, "");
            rt::write(u, APART,
                      {name, days, label,
                       why == flow_table_note::producer_apart
                           ? " THE FLOWTABLES PRESSURES DO NOT INTERSECT WITH PRESSURE NEEDED FOR "
                             "PRODUCTION "
                           : " FLOWTABLES DO NOT INTERSECT WITH PRESSURE NEEDED FOR INJECTION "});
            break;
    }
}

// The header declares this function noreturn, so the run has to end inside well_fatal.
void flow_table_nonconvergence(int IW) {
    static const rt::Format F(
        "(5X,'NONCONVERGENCE IN WELL ',A10,' CALCULATION OF BOTTOM HOLE '/"
        "5X,'PRESSURE USING FLOW TABLES.')");
    std::string name = WELNAM.WNAME(IW);
    // Trailing blanks are trimmed only for the "FLOWTAB " tag. If the name is all blanks,
    // find_last_not_of gives npos, npos + 1 wraps to 0, and the tag becomes "FLOWTAB " alone.
    name.erase(name.find_last_not_of(' ') + 1);
    well_fatal(F, {well_name(IW)}, "FLOWTAB " + name);
}
