// SUMITR, one line of the Newton iteration summary on CASE.DBG, with the headline and the
// column header at the first iteration of every attempt.
#include <cmath>
#include <string>

#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/run/stepsx.hpp"

// Writes one summary row per Newton iteration. At ITER 1 it first writes a headline: the title
// when ICUT is 0, otherwise two blank lines and the cut count. Then come the two-line column
// header and a 130-dash rule.
void SUMITR(int ICUT, int ITER, int NLIN, double DPBIG, int IP, int JP, int KP, double DSWBIG,
            int IW, int JW, int KW, double DSOBIG, int IO, int JO, int KO, double DSGBIG, int IG,
            int JG, int KG, double DRSBIG, int IR, int JR, int KR, double RESSQ,
            const std::string& CNVSTR) {
    const int dbg = IOUNIT.IUDBG;
    if (ITER == 1) {
        static const rt::Format LINE("(5X,A)");
        if (ICUT == 0) {
            rt::write(dbg, LINE, {"NEWTONIAN ITERATION SUMMARY"});
            rt::write(dbg, LINE, {"---------------------------"});
        } else {
            static const rt::Format CUTS(
                "(5X,'TIMESTEP SIZE CUT DUE TO EXCESSIVE NEWTONIAN ITERATIONS, NCUTS =',I3)");
            rt::write_record(dbg, "");
            rt::write_record(dbg, "");
            rt::write(dbg, CUTS, {ICUT});
            static const std::string DASHES(67, '-');
            rt::write(dbg, LINE, {DASHES});
        }
        static const rt::Format HEAD1(
            "(1X,'       LARGEST PRESSURE CHANGE','       LARGEST SATURATION CHANGE   ',"
            "'   LARGEST SOLUTION GAS CHANGE','   RELATIVE    LINEAR   CONVERGENCE')");
        static const rt::Format HEAD2(
            "(1X,'ITER  ',A12,'  I   J   K ','     PHASE                I   J   K',"
            "'                  I   J   K   ','   RESIDUAL  ITERATIONS  RQSGOWPCON')");
        static const rt::Format RULE("(1X,A)");
        rt::write_record(dbg, "");
        rt::write(dbg, HEAD1, {});
        // HEAD2's A12 field carries the unit label LABEL(2) above the pressure-change column.
        rt::write(dbg, HEAD2, {UNITLB.LABEL(2)});
        static const std::string RULE_LINE(130, '-');
        rt::write(dbg, RULE, {RULE_LINE});
    }

    // The saturation column: water, then oil, then gas, each only when strictly larger.
    const char* phase = "  WATER  ";
    double dsbig = DSWBIG;
    int is = IW, js = JW, ks = KW;
    // Magnitudes are compared, so ties keep the earlier phase. For example, DSWBIG -0.04, DSOBIG
    // 0.04 and DSGBIG 0.01 print WATER -0.04 with IW, JW, KW.
    if (std::fabs(DSOBIG) > std::fabs(dsbig)) {
        phase = "   OIL   ";
        dsbig = DSOBIG;
        is = IO, js = JO, ks = KO;
    }
    if (std::fabs(DSGBIG) > std::fabs(dsbig)) {
        phase = "   GAS   ";
        dsbig = DSGBIG;
        is = IG, js = JG, ks = KG;
    }

    static const rt::Format ITERATION(
        "(1X,I3,4X,E10.3,3I4,4X,A9,1X,E10.3,3I4,5X,E10.3,3I4,5X,E10.3,I7,6X,A10)");
    // The pressure and solution-gas changes are divided by CFPRES and CFGOR before printing. The
    // saturation change and RESSQ are printed as passed. CNVSTR fills the final A10 field, beneath
    // the RQSGOWPCON heading.
    rt::write(dbg, ITERATION,
              {ITER, DPBIG / UNITCV.CFPRES, IP, JP, KP, phase, dsbig, is, js, ks,
               DRSBIG / UNITCV.CFGOR, IR, JR, KR, RESSQ, NLIN, CNVSTR});
}
