// The step lines of CASE.SUM and CASE.SOL, the last records of every call of the report.
#include "runtime/format.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/field_totals.hpp"
#include "simulator/report/wrapup.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/step_control.hpp"

// This reads step_acct and FLDSUM, so it is meaningful only after step_accounting has run for the
// step. Pressures, volumes and rates are divided by their unit factors before printing.
void write_step_lines(int NITSTP, int NCUTS, double RESREL, int LINMAX) {
    static const rt::Format SUM("(1X,I4,F7.0,F9.0,3F11.0,3F11.1,2F11.0,2F11.1)");
    static const rt::Format SOL("(1X,I4,F7.0,F7.1,4I6,F8.1,F8.0,3F8.4,F8.1,4F9.3)");
    const step_account& s = step_acct;
    const block::UNITCV& u = UNITCV;
    const block::FLDSUM& f = FLDSUM;
    rt::write(IOUNIT.IUSUM, SUM,
              {RUNCTL.ITIME, s.TIMEP, f.PAVGC / u.CFPRES, f.FCUMOP / u.CFLVOL,
               f.FCUMWP / u.CFLVOL, f.FCUMGP / u.CFGVOL, s.FQOP / u.CFLRAT, s.FQWP / u.CFLRAT,
               s.FQGP / u.CFGRAT, f.FCUMWI / u.CFLVOL, f.FCUMGI / u.CFGVOL, s.FQWI / u.CFLRAT,
               s.FQGI / u.CFGRAT});
    // The saturation changes are printed raw, and the pressure change is converted by CFPRES. The
    // balance ratios and RESREL are scaled by 1e6, so a ratio of 0.000002 prints as 2.0.
    rt::write(IOUNIT.IUSOL, SOL,
              {RUNCTL.ITIME, s.TIMEP, s.DTP, NCUTS, NITSTP, RUNCTL.NITTOT, LINMAX, CPUTIM.CPUSTP,
               CPUTIM.CPUTOT, TSCTL.DOSTEP, TSCTL.DGSTEP, TSCTL.DWSTEP, TSCTL.DPSTEP / u.CFPRES,
               s.MBROIL * 1000000.0, s.MBRGAS * 1000000.0, s.MBRWAT * 1000000.0,
               RESREL * 1000000.0});
}
