// ELIMIT, the economic limits after an accepted step: every producer that flowed is tested
// against its five limits; a violation shuts it for the rest of the run and is listed on
// CASE.PRN; when that leaves no producer with a target the run is told to end.
#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "simulator/services/stop_notes.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/wells/wellctl.hpp"
#include "simulator/state/wells.hpp"

namespace {

const rt::Format LINE("(5X,A)");
constexpr const char* UNDERSCORES = "_______________________________________________________";

void box_top(int unit) {
    rt::write_record(unit, "1");
    rt::write(unit, LINE, {UNDERSCORES});
    rt::write(unit, LINE, {"I                                                     I"});
}

}  // namespace

void ELIMIT(int& ISTAT) {
    static const rt::Format VIOLATION("(5X,A10,' (WELL ',I3,A)");
    const int IUPRN = IOUNIT.IUPRN;
    bool shut = false;
    auto violated = [&](int w, const char* what) {
        if (!shut) {
            box_top(IUPRN);
            rt::write(IUPRN, LINE, {"I  THE FOLLOWING WELLS WERE SHUT-IN FOR VIOLATING AN  I"});
            rt::write(IUPRN, LINE, {"I  ECONOMIC CONTSRAINT                                I"});
            rt::write(IUPRN, LINE, {"I_____________________________________________________I"});
            rt::write_record(IUPRN, "");
        }
        rt::write(IUPRN, VIOLATION, {WELNAM.WNAME(w), w, what});
        shut = true;
        WELCTL.ITARG(w) = -1;
        WELRL.QTARG(w) = 0.0;
        WELRL.PTARG(w) = 0.0;
    };
    // A ratio whose denominator phase did not flow counts as its limit plus 1.
    auto ratio = [](double num, double den, double limit) {
        return den <= 0.0 ? limit + 1.0 : num / den;
    };

    const block::ECOLIM& E = ECOLIM;
    const block::WELRAT& Q = WELRAT;
    for (int w = 1; w <= WELIDX.NWELLS; ++w) {
        if (WELIDX.IWTYPE(w) != 1 || WELIDX.IWOPEN(w) != 1) continue;
        const double qw = Q.QWWEL(w), qo = Q.QOWEL(w), qg = Q.QGWEL(w);
        if (qo < E.MINOIL(w)) violated(w, ") FAILED TO MEET MINIMUM OIL RATE.");
        if (qg < E.MINGAS(w)) violated(w, ") FAILED TO MEET MINIMUM GAS RATE.");
        if (E.MAXWOR(w) > -0.5 && ratio(qw, qo, E.MAXWOR(w)) > E.MAXWOR(w))
            violated(w, ") EXCEEDED MAXIMUM WOR.");
        if (E.MAXWGR(w) > -0.5 && ratio(qw, qg, E.MAXWGR(w)) > E.MAXWGR(w))
            violated(w, ") EXCEEDED MAXIMUM WGR.");
        if (E.MAXGOR(w) > -0.5 && ratio(qg, qo, E.MAXGOR(w)) > E.MAXGOR(w))
            violated(w, ") EXCEEDED MAXIMUM GOR.");
    }
    if (!shut) return;

    for (int w = 1; w <= WELIDX.NWELLS; ++w)
        if (WELIDX.IWTYPE(w) == 1 && WELCTL.ITARG(w) > 0) return;
    // The cause the run ends on (the terminal names it, not an earlier halving of a step).
    note_stop_block(IUPRN, "ALL OF THE PRODUCTION WELLS ARE BEING SHUTIN DUE TO ECONOMIC "
                           "CONSTRAINTS");
    for (int unit : {IUPRN, IOUNIT.IUSUM, IOUNIT.IUDBG}) {
        box_top(unit);
        rt::write(unit, LINE, {"I  ALL OF THE PRODUCTION WELLS ARE BEING SHUTIN DUE   I"});
        rt::write(unit, LINE, {"I  TO ECONOMIC CONSTRAINTS.  THE RUN WILL BE STOPPED  I"});
        rt::write(unit, LINE, {"I  AFTER THIS TIMESTEP IS COMPLETED.                  I"});
        rt::write(unit, LINE, {"I_____________________________________________________I"});
    }
    ISTAT = 1;
}
