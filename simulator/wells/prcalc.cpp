// PRCALC, a producer under its own target and constraint: SPLITD under the target, then the
// constraint and the drawdown limit checked against the result, switching the well to the
// constraint, to its minimum BHP or to drawdown control, or shutting it for the time step.
#include "simulator/state/run_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/wells/wellctl.hpp"
#include "simulator/state/wells.hpp"

namespace {

// The test of a failed control: no reservoir flow, or no flow of the controlled phase.
bool failed(int code) {
    const block::WELCUR& C = WELCUR;
    return C.WQRES <= 0.0 || (code == 3 && C.WQLIQ == 0.0) || (code == 4 && C.WQWAT == 0.0) ||
           (code == 5 && C.WQOIL == 0.0) || (code == 6 && C.WQGAS == 0.0);
}

void shut(int IW, std::string_view reason) {
    JACBLK.IWCTRL(IW) = 0;
    WELIDX.IWOPEN(IW) = 0;
    if (JACBLK.LNWIT == 1) well_shut_warning(IW, reason);
}

}  // namespace

void PRCALC(int IW) {
    block::JACBLK& J = JACBLK;
    const block::WELRL& R = WELRL;
    double& PWF = SOLN.PWF(IW);
    int ITGT = WELCTL.ITARG(IW);
    if (ITGT < 0) ITGT = 0;
    const int ICN = WELCTL.ICONS(IW);

    // 1. A shut well.
    if (ITGT == 0) return;

    if (ITGT == 7 || ICN == 7) {
        // 2. Well-head pressure.
        int icn = ICN, itgt = ITGT;
        if (ITGT == 7)
            FLOTBL(IW, icn, itgt, ICN, R.QCONS(IW), R.PTARG(IW));
        else
            FLOTBL(IW, icn, itgt, ITGT, R.QTARG(IW), R.PCONS(IW));
        flow_table_alternates(IW, itgt, icn, 8);
    } else {
        // 3. The target.
        J.WCTVAL(IW) = R.QTARG(IW);
        if (ITGT == 1) PWF = R.PTARG(IW);
        double DD = R.DDMAX(IW);
        SPLITD(IW, ITGT, 1, PWF, R.QTARG(IW), DD);

        // 4. A failed target.
        const bool F = failed(ITGT);
        if (F && (ITGT == 1 || (ICN == 0 && WELCTL.IDDCMP(IW) == 0))) {
            shut(IW, PRODUCE_NO_CONSTRAINT);
            return;
        }

        // 5. The constraint.
        bool second = false;
        if (ICN == 0) {
            J.IWCTRL(IW) = ITGT;
            J.IWALT(1, IW) = 0;
        } else if (ICN == 1) {
            if (!F && PWF >= R.PCONS(IW)) {
                target_holds(IW, ITGT, ICN);
            } else {
                J.IWCTRL(IW) = 1;
                PWF = R.PCONS(IW);
                J.WALT2(IW) = R.PCONS(IW);
                if (ITGT == 8) {
                    J.IWALT(1, IW) = 0;
                    J.IWALT(2, IW) = 8;
                } else {
                    J.IWALT(1, IW) = ITGT;
                    J.WALT1(IW) = R.QTARG(IW);
                }
                second = true;
            }
        } else {
            if (!F && welcur_rate(ICN) <= R.QCONS(IW)) {
                target_holds(IW, ITGT, ICN);
            } else {
                rate_constraint_takes_over(IW, ITGT, ICN, 8);
                second = true;
            }
        }

        // 6. The second call, under the constraint.
        if (second) {
            SPLITD(IW, ICN, 0, PWF, R.QCONS(IW), DD);
            if (failed(ICN)) {
                shut(IW, PRODUCE_EITHER);
                return;
            }
        }

        // 7. The drawdown limit.
        if (WELCTL.IDDCMP(IW) > 0 && WELCTL.ITARG(IW) != 8) {
            if (DD <= R.DDMAX(IW)) {
                J.IWALT(2, IW) = 8;
            } else if (R.DDMAX(IW) <= 0.0) {
                shut(IW, PRODUCE_EITHER);
                return;
            } else {
                DD = R.DDMAX(IW);
                limit_takes_over(IW, 8);
                SPLITD(IW, 8, second ? 0 : 1, PWF, J.WCTVAL(IW), DD);
            }
        }
    }

    // 8. The field-target phase left for the free wells.
    if (WELCTL.IFLDTG == 5)
        J.QFREE = J.QFREE - WELCUR.WQOIL;
    else
        J.QFREE = J.QFREE - WELCUR.WQGAS;
}
