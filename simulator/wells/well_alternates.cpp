// The control in force and the alternates of a well as PRCALC and PREWEL set them; LIMIT is the
// code of the well's limit, 8 drawdown for a producer, 4 buildup for an injector.
#include "simulator/state/well_state.hpp"
#include "simulator/wells/wellctl.hpp"
#include "simulator/state/wells.hpp"

void flow_table_alternates(int IW, int itgt, int icn, int LIMIT) {
    block::JACBLK& J = JACBLK;
    J.IWCTRL(IW) = itgt;
    J.IWALT(1, IW) = icn;
    // The limit joins as second alternate only when it is not already the control in force and the
    // well has its completion IDDCMP set (> 0).
    if (J.IWCTRL(IW) != LIMIT && WELCTL.IDDCMP(IW) > 0) J.IWALT(2, IW) = LIMIT;
}

void target_holds(int IW, int ITGT, int ICN) {
    block::JACBLK& J = JACBLK;
    const block::WELRL& R = WELRL;
    J.IWCTRL(IW) = ITGT;
    J.IWALT(1, IW) = ICN;
    // ICN 1 is a BHP constraint, so WALT1 holds the rate target and WALT2 the pressure constraint;
    // otherwise the slots take the rate constraint and the pressure target.
    if (ICN == 1) {
        J.WALT1(IW) = R.QTARG(IW);
        J.WALT2(IW) = R.PCONS(IW);
    } else {
        J.WALT1(IW) = R.QCONS(IW);
        J.WALT2(IW) = R.PTARG(IW);
    }
}

void rate_constraint_takes_over(int IW, int ITGT, int ICN, int LIMIT) {
    block::JACBLK& J = JACBLK;
    const block::WELRL& R = WELRL;
    J.IWCTRL(IW) = ICN;
    J.WCTVAL(IW) = R.QCONS(IW);
    // A target that is itself the limit leaves the first alternate empty (0) and stays as the
    // second.
    if (ITGT == LIMIT) {
        J.IWALT(1, IW) = 0;
        J.IWALT(2, IW) = LIMIT;
        J.WALT1(IW) = R.QCONS(IW);
        J.WALT2(IW) = R.PCONS(IW);
    } else {
        J.IWALT(1, IW) = ITGT;
        // Only rate targets 2..6 carry a value in QTARG; any other target leaves QCONS in WALT1.
        J.WALT1(IW) = ITGT >= 2 && ITGT <= 6 ? R.QTARG(IW) : R.QCONS(IW);
        J.WALT2(IW) = R.PTARG(IW);
    }
}

void limit_takes_over(int IW, int LIMIT) {
    block::JACBLK& J = JACBLK;
    const block::WELRL& R = WELRL;
    // The second alternate must take the first before the first is overwritten: IWCTRL 5 with
    // IWALT(1) = 1 becomes IWCTRL = LIMIT, IWALT = (5, 1).
    J.IWALT(2, IW) = J.IWALT(1, IW);
    J.IWALT(1, IW) = J.IWCTRL(IW);
    J.IWCTRL(IW) = LIMIT;
    if (WELCTL.ITARG(IW) == 1)
        J.WALT2(IW) = R.PTARG(IW);
    else
        J.WALT1(IW) = R.QTARG(IW);
    // ICONS 0 means no constraint, and both slots keep the target values.
    if (WELCTL.ICONS(IW) > 0) {
        if (WELCTL.ICONS(IW) == 1)
            J.WALT2(IW) = R.PCONS(IW);
        else
            J.WALT1(IW) = R.QCONS(IW);
    }
}
