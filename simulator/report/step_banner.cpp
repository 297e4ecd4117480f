// The step banner of the end-of-step report: the framed banner on CASE.PRN and its short form on
// CASE.DBG, on every call.
#include "runtime/format.hpp"
#include "simulator/report/wrapup.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"

void step_banner_section(const wrapup_call&, const wrapup_work&) {
    static const rt::Format PRN(
        "(//22X,78('=')/22X,'X',76X,'X'/22X,'X',21X,'T I M E',3X,'S T E P',3X,'S U M M A R Y',"
        "22X,'X'/22X,'X',76X,'X'/22X,'X',3X,A11,2X,F10.2,1X,A12,' ELAPSED',5X,"
        "'TIME STEP NUMBER',I5,3X,'X'/22X,'X',76X,'X'/22X,78('='))");
    static const rt::Format DBG(
        "(/22X,78('=')/22X,'X',3X,A11,2X,F10.2,1X,A12,' ELAPSED',5X,'TIME STEP NUMBER',I5,3X,"
        "'X'/22X,78('=')/)");
    const step_account& s = step_acct;
    rt::write(IOUNIT.IUPRN, PRN, {s.DATTXT, s.TIMEP, UNITLB.LABEL(5), RUNCTL.ITIME});
    rt::write(IOUNIT.IUDBG, DBG, {s.DATTXT, s.TIMEP, UNITLB.LABEL(5), RUNCTL.ITIME});
}
