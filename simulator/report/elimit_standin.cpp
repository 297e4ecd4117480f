// Stand-in for ELIMIT until the well allocation and economic limits land (delete this file then):
// the economic limits of the producers that flowed in the step, with their boxes and the end
// status when no producer is left.
#include "runtime/format.hpp"
#include "simulator/report/wrapup.hpp"
#include "simulator/run/blocks.hpp"
#include "simulator/wells/well_state.hpp"
#include "simulator/wells/wells.hpp"

// Tests every open well of type 1 against its five economic limits. Each failing well is shut by
// setting ITARG to -1 and zeroing QTARG and PTARG. ISTAT is set to 1 only when this call shut a
// well and no type-1 well is left with a positive ITARG; otherwise ISTAT keeps the caller's value.
void ELIMIT(int& ISTAT) {
    static const rt::Format HEADING(
        "('1'/5X,'_______________________________________________________'/5X,'I               "
        "                                      I'/5X,'I  THE FOLLOWING WELLS WERE SHUT-IN FOR VI"
        "OLATING AN  I'/5X,'I  ECONOMIC CONTSRAINT                                I'/5X,'I______"
        "_______________________________________________I'/)");
    static const rt::Format CLOSING(
        "('1'/5X,'_______________________________________________________'/5X,'I               "
        "                                      I'/5X,'I  ALL OF THE PRODUCTION WELLS ARE BEING S"
        "HUTIN DUE   I'/5X,'I  TO ECONOMIC CONSTRAINTS.  THE RUN WILL BE STOPPED  I'/5X,'I  AFTE"
        "R THIS TIMESTEP IS COMPLETED.                  I'/5X,'I_______________________________"
        "______________________I')");
    static const rt::Format MINOIL("(5X,A10,' (WELL ',I3,') FAILED TO MEET MINIMUM OIL RATE.')");
    static const rt::Format MINGAS("(5X,A10,' (WELL ',I3,') FAILED TO MEET MINIMUM GAS RATE.')");
    static const rt::Format MAXWOR("(5X,A10,' (WELL ',I3,') EXCEEDED MAXIMUM WOR.')");
    static const rt::Format MAXWGR("(5X,A10,' (WELL ',I3,') EXCEEDED MAXIMUM WGR.')");
    static const rt::Format MAXGOR("(5X,A10,' (WELL ',I3,') EXCEEDED MAXIMUM GOR.')");

    // This flag is set by the first failure. The heading therefore prints once per call, just
    // before the first failure line, and the flag gates the end check below.
    bool shut = false;
    auto fail = [&](const rt::Format& line, int w) {
        if (!shut) rt::write(IOUNIT.IUPRN, HEADING, {});
        rt::write(IOUNIT.IUPRN, line, {WELNAM.WNAME(w), w});
        shut = true;
        WELCTL.ITARG(w) = -1;
        WELRL.QTARG(w) = 0.0;
        WELRL.PTARG(w) = 0.0;
    };
    // A ratio whose divisor is not positive counts as its limit plus 1.
    auto ratio = [](double a, double b, double limit) { return b <= 0.0 ? limit + 1.0 : a / b; };

    for (int w = 1; w <= WELIDX.NWELLS; ++w) {
        if (WELIDX.IWTYPE(w) != 1 || WELIDX.IWOPEN(w) != 1) continue;
        // The rates are read once and fail never changes them, so one well can fail several limits
        // and print one line for each.
        const double qw = WELRAT.QWWEL(w), qo = WELRAT.QOWEL(w), qg = WELRAT.QGWEL(w);
        if (qo < ECOLIM.MINOIL(w)) fail(MINOIL, w);
        if (qg < ECOLIM.MINGAS(w)) fail(MINGAS, w);
        // A ratio limit of -0.5 or less switches that test off, while the two minimum-rate tests
        // above have no such switch. With MAXWOR 5 and an oil rate of 0, ratio returns 6, so the
        // well fails.
        if (ECOLIM.MAXWOR(w) > -0.5 && ratio(qw, qo, ECOLIM.MAXWOR(w)) > ECOLIM.MAXWOR(w))
            fail(MAXWOR, w);
        if (ECOLIM.MAXWGR(w) > -0.5 && ratio(qw, qg, ECOLIM.MAXWGR(w)) > ECOLIM.MAXWGR(w))
            fail(MAXWGR, w);
        if (ECOLIM.MAXGOR(w) > -0.5 && ratio(qg, qo, ECOLIM.MAXGOR(w)) > ECOLIM.MAXGOR(w))
            fail(MAXGOR, w);
    }
    // Without a shut-in in this call, the end check is skipped.
    if (!shut) return;
    // Any type-1 well still holding a positive ITARG keeps the run going, whether it is open or
    // not. A target of 0 counts the same as a shut well.
    for (int w = 1; w <= WELIDX.NWELLS; ++w)
        if (WELIDX.IWTYPE(w) == 1 && WELCTL.ITARG(w) > 0) return;
    for (int unit : {IOUNIT.IUPRN, IOUNIT.IUSUM, IOUNIT.IUDBG}) rt::write(unit, CLOSING, {});
    ISTAT = 1;
}
