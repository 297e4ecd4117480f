// WRAPUP: the end-of-step report. The accounting first, then the sections in their fixed order,
// each behind its gate, then the economic limits, the region in-place copy and the two step
// lines.
#include "simulator/report/wrapup.hpp"

#include "simulator/state/grid_map.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/state/field_totals.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/services/ifrmtf.hpp"
#include "simulator/wells/wellctl.hpp"

namespace {

// Frequency codes in IOFREQ.
constexpr int MAPFREQ = 1, WELLFREQ = 2, COMPFREQ = 3, MBRFREQ = 4, XYPLOTFREQ = 6, FLDFREQ = 8;

// After a section has been written: a code of -9999 (next time card only) is used up.
void used(int k) {
    if (OUTCTL.IOFREQ(k) == -9999) OUTCTL.IOFREQ(k) = 0;
}

}  // namespace

int report_gate(int F, bool final) {
    if (final) return F != 0 ? 1 : 0;
    return IFRMTF(F, RUNCTL.ITIME, SOLN.TIME, TSTEPS.TNEXT);
}

void WRAPUP(int& ISTAT, int /*ITSTRT*/, int NITSTP, int NCUTS, double RESREL, int LINMAX,
            double LINAVG, double LINRES, rt::View1<double> WUMAP, rt::View1<double> WRESW,
            rt::View1<double> WRESO, rt::View1<double> WRESG, rt::View1<double> CRESW,
            rt::View1<double> CRESO, rt::View1<double> CRESG, rt::View1<double> RIPWAT,
            rt::View1<double> RIPOIL, rt::View1<double> RIPGAS, rt::View1<double> RQWP,
            rt::View1<double> RQOP, rt::View1<double> RQGP, rt::View1<double> RQWI,
            rt::View1<double> RQOI, rt::View1<double> RQGI, rt::View1<double> RPVP,
            rt::View1<double> RPV, rt::View1<double> LQWP, rt::View1<double> LQOP,
            rt::View1<double> LQGP, rt::View1<double> LQWI, rt::View1<double> LQOI,
            rt::View1<double> LQGI, rt::View1<double> LPVP, rt::View1<double> LPV) {
    const wrapup_work w{WUMAP, WRESW, WRESO, WRESG, CRESW, CRESO, CRESG, RIPWAT, RIPOIL,
                        RIPGAS, RQWP,  RQOP,  RQGP,  RQWI,  RQOI,  RQGI,  RPVP,   RPV,
                        LQWP,  LQOP,  LQGP,  LQWI,  LQOI,  LQGI,  LPVP,  LPV};
    const wrapup_call c{ISTAT, NITSTP, NCUTS, LINMAX, RESREL, LINAVG, LINRES};
    const bool final = ISTAT == 1;
    int IPRDUE = 0;

    // 1. Step accounting.
    step_accounting(w);

    // 2. The x-y record.
    IPRDUE = report_gate(OUTCTL.IOFREQ(XYPLOTFREQ), final);
    if (IPRDUE == 1) {
        xyplot_section(c, w);
        used(XYPLOTFREQ);
    }

    // 3, 4. Step banner; shut-in and free-well boxes.
    step_banner_section(c, w);
    shut_in_boxes_section(c, w);

    // 5. Field summary, field material balance and summary of changes.
    IPRDUE = report_gate(OUTCTL.IOFREQ(FLDFREQ), final);
    if (IPRDUE == 1) {
        field_summary_section(c, w);
        used(FLDFREQ);
    }

    // 6. Regional material balance.
    if (GRIDMP.NMBR >= 1) {
        IPRDUE = report_gate(OUTCTL.IOFREQ(MBRFREQ), final);
        if (IPRDUE == 1) {
            regional_balance_section(c, w);
            used(MBRFREQ);
        }
    }

    // 7. Well tables.
    IPRDUE = report_gate(OUTCTL.IOFREQ(WELLFREQ), final);
    if (IPRDUE == 1) {
        well_tables_section(c, w);
        used(WELLFREQ);
    }

    // 8. Completion summary.
    IPRDUE = report_gate(OUTCTL.IOFREQ(COMPFREQ), final);
    if (IPRDUE == 1) {
        completion_section(c, w);
        used(COMPFREQ);
    }

    // 9. Maps.
    IPRDUE = report_gate(OUTCTL.IOFREQ(MAPFREQ), final);
    if (IPRDUE == 1) {
        map_section(c, w);
        used(MAPFREQ);
    }

    // 10. Economic limits.
    ELIMIT(ISTAT);

    // 11. In place at the end of this step, for the next step's regional rates.
    for (int r = 1; r <= GRIDMP.NMBR; ++r) {
        FLDSUM.RPRWAT(r) = RIPWAT(r);
        FLDSUM.RPROIL(r) = RIPOIL(r);
        FLDSUM.RPRGAS(r) = RIPGAS(r);
    }

    // 12. The step lines.
    write_step_lines(NITSTP, NCUTS, RESREL, LINMAX);
}
