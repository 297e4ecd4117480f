// PREWEL, the rate allocation before the assembly of each of the first NWIT + 1 Newton
// iterations: wells without a target shut, fixed producers under their own controls, the field
// target shared over the free producers, voidage turned into injection targets, injectors
// allocated.
#include <algorithm>

#include "runtime/format.hpp"
#include "simulator/deck/clenup.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/props/points.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/wells/wellctl.hpp"
#include "simulator/state/wells.hpp"

namespace {

// The free-well rate of the field-target phase.
double field_phase_rate() { return WELCTL.IFLDTG == 5 ? WELCUR.WQOIL : WELCUR.WQGAS; }

// This function is declared noreturn, so CLENUP(10) must end the run after the NWELLS count is
// written to the debug unit.
[[noreturn]] void too_many_passes() {
    static const rt::Format F(
        "(//' ERROR IN GROUP WELL CALCULATIONS'/' NUMBER OF ITERATIONS EXCEEDS NUMBER',43X,"
        "'OF WELLS (',I5,')'/' PROGRAMMED STOP IN PREWEL')");
    rt::write(IOUNIT.IUDBG, F, {WELIDX.NWELLS});
    CLENUP(10);
}

// Step 3: the field target left by the fixed producers, shared over the free producers.
void free_producers() {
    // IFRBOX records how the free allocation ended. It is 2 when there is no field target and free
    // producers were shut, 1 when the fixed producers already meet the target, and -1 when a pass
    // finds no members.
    block::JACBLK& J = JACBLK;
    const block::WELRL& R = WELRL;
    const int NW = WELIDX.NWELLS;
    const int IFLDTG = WELCTL.IFLDTG;
    auto is_free_producer = [&](int w) { return WELIDX.IWTYPE(w) == 1 && WELCTL.IFREEW(w) > 0; };

    J.IFRBOX = 0;
    if (IFLDTG == 0) {
        bool any = false;
        for (int w = 1; w <= NW; ++w) {
            if (!is_free_producer(w)) continue;
            J.IWCTRL(w) = 0;
            WELIDX.IWOPEN(w) = 0;
            any = true;
        }
        if (any) J.IFRBOX = 2;
        return;
    }
    // The fixed producers have used up the field target. Every well, not only the free producers,
    // gets IFRSTA = -2, and the free producers are shut.
    if (J.QFREE <= 0.0) {
        for (int w = 1; w <= NW; ++w) {
            J.IFRSTA(w) = -2;
            if (!is_free_producer(w)) continue;
            J.IWCTRL(w) = 0;
            WELIDX.IWOPEN(w) = 0;
        }
        J.IFRBOX = 1;
        return;
    }

    // The passes.
    rt::Array1<double, MXWELL> F{};
    // QSH is the amount being shared. It is reset to QFREE each time a member leaves, so the rate
    // that member takes is no longer shared out.
    double QSH = J.QFREE;
    for (int w = 1; w <= NW; ++w) {
        // A member holds its own well index in IFRSTA. Every later test reads IFRSTA > 0 as "still
        // a member".
        if (is_free_producer(w) && WELCTL.ITARG(w) >= 1) {
            J.IFRSTA(w) = w;
            F(w) = R.FREEFC(w);
        } else {
            J.IFRSTA(w) = -1;
        }
    }
    int passes = 0;
    for (;;) {
        // 1. Pass start.
        if (passes >= NW) too_many_passes();
        ++passes;
        double sum = 0.0;
        int NF = 0;
        for (int w = 1; w <= NW; ++w) {
            if (J.IFRSTA(w) <= 0) continue;
            sum = sum + F(w);
            ++NF;
        }
        // The factors are normalised again on every pass over the members that remain. Factors 2
        // and 6 become 0.25 and 0.75; if the 0.75 member leaves, the other becomes 1.0. Two zero
        // factors become 0.5 each.
        for (int w = 1; w <= NW; ++w) {
            if (J.IFRSTA(w) <= 0) continue;
            // Factors summing to exactly 0 share equally.
            F(w) = sum == 0.0 ? 1.0 / NF : F(w) / sum;
        }

        // 2. The members in well order.
        bool again = false;
        int handled = 0;
        // Counting the members handled ends the scan right after the last member.
        for (int IW = 1; IW <= NW && handled < NF; ++IW) {
            if (J.IFRSTA(IW) <= 0) continue;
            ++handled;
            const int ITGT = std::max(0, WELCTL.ITARG(IW));
            const int ICN = WELCTL.ICONS(IW);
            double& PWF = SOLN.PWF(IW);
            int TV = 0, CV = 0;

            // a. The share.
            const double QW = QSH * F(IW);
            double DD = 0.0;
            SPLITD(IW, IFLDTG, 1, PWF, QW, DD);
            // If the field phase does not flow, the well is marked as breaking both controls,
            // which sends it to PRCALC below.
            if ((IFLDTG == 5 && WELCUR.WQOIL == 0.0) || (IFLDTG == 6 && WELCUR.WQGAS == 0.0)) {
                // b. The field phase does not flow.
                TV = CV = 1;
            } else {
                // c.
                J.WCTVAL(IW) = QW;
                if (WELCTL.IDDCMP(IW) > 0 && DD > R.DDMAX(IW)) {
                    TV = CV = 1;
                } else if (ITGT == 7 || ICN == 7) {
                    // d. Well-head pressure.
                    int icn = ICN, itgt = ITGT;
                    // P and QL are the pressure and rate limits of the well's other control, and
                    // IA is that control's code.
                    double P = 0.0, QL = 0.0;
                    int IA = 0;
                    if (ITGT == 7)
                        P = R.PTARG(IW), QL = R.QCONS(IW), IA = ICN;
                    else
                        P = R.PCONS(IW), QL = R.QTARG(IW), IA = ITGT;
                    FLOTBL(IW, icn, itgt, IFLDTG, QW, P);
                    // The table shut the well. It leaves the pool without its rate being taken
                    // from QFREE, and a new pass shares QSH over the rest.
                    if (itgt == 0) {
                        J.IWCTRL(IW) = 0;
                        WELIDX.IWOPEN(IW) = 0;
                        J.IFRSTA(IW) = -1;
                        again = true;
                        break;
                    }
                    const bool checked = IA >= 3 && IA <= 6;
                    // The share is kept only if the table control left WCTVAL at QW and, for a
                    // rate code from 3 to 6, the other control's rate stays within QL. The well
                    // then stays a member and the scan goes on.
                    if (J.WCTVAL(IW) == QW && (!checked || welcur_rate(IA) <= QL)) {
                        J.IWCTRL(IW) = IFLDTG;
                        J.IWALT(1, IW) = 1;
                        if (WELCTL.IDDCMP(IW) > 0) J.IWALT(2, IW) = 8;
                        continue;
                    }
                    TV = CV = 1;
                } else {
                    // d. The target.
                    if (ITGT == 1) {
                        if (PWF < R.PTARG(IW)) {
                            PWF = R.PTARG(IW);
                            J.WALT2(IW) = R.PTARG(IW);
                            J.WALT1(IW) = R.QCONS(IW);
                            TV = 1;
                        }
                    } else if (ITGT >= 2 && ITGT <= 6) {
                        if (welcur_rate(ITGT) > R.QTARG(IW)) {
                            J.WCTVAL(IW) = R.QTARG(IW);
                            J.WALT2(IW) = R.PCONS(IW);
                            J.WALT1(IW) = R.QTARG(IW);
                            TV = 1;
                        }
                    }
                    // The constraint.
                    if (ICN == 1) {
                        if (PWF < R.PCONS(IW)) {
                            PWF = R.PCONS(IW);
                            J.WALT2(IW) = R.PCONS(IW);
                            J.WALT1(IW) = R.QTARG(IW);
                            CV = 1;
                        }
                    } else if (ICN >= 2 && ICN <= 6) {
                        if (welcur_rate(ICN) > R.QCONS(IW)) {
                            J.WCTVAL(IW) = R.QCONS(IW);
                            J.WALT2(IW) = R.PTARG(IW);
                            // A rate constraint records the rate target as WALT1 when the target
                            // is a rate, and otherwise its own limit.
                            J.WALT1(IW) = ITGT >= 2 && ITGT <= 6 ? R.QTARG(IW) : R.QCONS(IW);
                            CV = 1;
                        }
                    }
                }
            }

            // e. The decision.
            if (TV + CV == 1) {
                const int C = TV == 1 ? ITGT : ICN;
                J.IWCTRL(IW) = C;
                J.IWALT(1, IW) = TV == 1 ? ICN : ITGT;
                if (WELCTL.IDDCMP(IW) > 0) J.IWALT(2, IW) = 8;
                SPLITD(IW, C, 0, PWF, J.WCTVAL(IW), DD);
                J.IFRSTA(IW) = -1;
                J.QFREE = J.QFREE - field_phase_rate();
                QSH = J.QFREE;
                again = true;
                break;
            }
            if (TV + CV == 2) {
                // PRCALC subtracts the well's field-phase rate from QFREE itself, except when it
                // shuts the well.
                PRCALC(IW);
                J.IFRSTA(IW) = -1;
                QSH = J.QFREE;
                again = true;
                break;
            }
            // No control is broken, so the well stays under the field target with its share as
            // WALT1. The alternate is the control whose code is not the field's, and a BHP target
            // is preferred next.
            J.IWCTRL(IW) = IFLDTG;
            J.WALT1(IW) = QW;
            if (ITGT == IFLDTG) {
                J.IWALT(1, IW) = ICN;
                J.WALT2(IW) = R.PCONS(IW);
            } else if (ICN == IFLDTG) {
                J.IWALT(1, IW) = ITGT;
                J.WALT2(IW) = R.PTARG(IW);
            } else if (ITGT == 1) {
                J.IWALT(1, IW) = 1;
                J.WALT2(IW) = R.PTARG(IW);
            } else if (ICN < 2) {
                J.IWALT(1, IW) = ICN;
                J.WALT2(IW) = R.PCONS(IW);
            } else {
                J.IWALT(1, IW) = ITGT;
                J.WALT2(IW) = R.PTARG(IW);
            }
            if (WELCTL.IDDCMP(IW) > 0) J.IWALT(2, IW) = 8;
        }
        // If no member left during this pass, every remaining member has accepted its share.
        if (again) continue;
        // 3. The free allocation ends.
        if (NF == 0) J.IFRBOX = -1;
        return;
    }
}

// Step 4: the voidage target of an injector of the voidage group.
void voidage_target(int IW, double QV) {
    // A voidage injector has no constraint and no buildup limit. Its target is kept only when it
    // is negative; otherwise the well gets ITARG = 0.
    block::WELRL& R = WELRL;
    block::WELCTL& C = WELCTL;
    C.ICONS(IW) = 0;
    C.IDDCMP(IW) = 0;
    if (R.PVOID == 0.0) {
        R.QTARG(IW) = -QV * R.FREEFC(IW);
        if (R.QTARG(IW) >= 0.0) {
            C.ITARG(IW) = 0;
            R.QTARG(IW) = 0.0;
        } else {
            C.ITARG(IW) = 2;
        }
        return;
    }
    // The reservoir volume of one unit of the stream at |PVOID|.
    const double P = R.PVOID < 0.0 ? -R.PVOID : R.PVOID;
    // FLUIDC columns 1 to 3 are read as the water, oil and gas amounts of one unit of the injected
    // stream.
    const double cw = R.FLUIDC(IW, 1), co = R.FLUIDC(IW, 2), cg = R.FLUIDC(IW, 3);
    const block::STDDEN& D = STDDEN;
    double rho = 0.0, drho = 0.0, drhor = 0.0;
    double VW = 0.0, VO = 0.0, VG = 0.0;
    if (cw > 0.0) {
        DENWWW(rho, drho, P);
        VW = D.RHOWS * cw / rho;
    }
    // Gas volume is counted only when the oil amount is exactly zero. A negative oil amount adds
    // no oil or gas volume.
    if (co <= 0.0) {
        if (co == 0.0 && cg > 0.0) {
            DENGGG(rho, drho, P);
            VG = D.RHOGS * cg / rho;
        }
    } else if (cg <= 0.0) {
        DENOOO(rho, drho, drhor, P, 0.0);
        VO = D.RHOOS * co / rho;
    } else {
        const double Rr = cg / co;
        double RSAT = 0.0, drs = 0.0;
        SATRSX(RSAT, drs, P);
        // All the gas dissolves when the ratio is at or below RSAT. Above RSAT, RSAT is dissolved
        // and the excess is free gas.
        if (Rr <= RSAT) {
            DENOOO(rho, drho, drhor, P, Rr);
            VO = co * (Rr * D.RHOGS + D.RHOOS) / rho;
        } else {
            DENOOO(rho, drho, drhor, P, RSAT);
            VO = co * (RSAT * D.RHOGS + D.RHOOS) / rho;
            DENGGG(rho, drho, P);
            VG = (cg - RSAT * co) * D.RHOGS / rho;
        }
    }
    const double VT = VW + VO + VG;
    // A non-positive volume shuts the target before the division below can happen.
    if (VT <= 0.0) {
        C.ITARG(IW) = 0;
        R.QTARG(IW) = 0.0;
        return;
    }
    // For example, QV = 200, FREEFC = 0.5 and VT = 1.25 give QTARG = -80.
    R.QTARG(IW) = -QV * R.FREEFC(IW) / VT;
    if (R.QTARG(IW) >= 0.0) {
        C.ITARG(IW) = 0;
        R.QTARG(IW) = 0.0;
    } else {
        C.ITARG(IW) = 3;
    }
}

// Step 5: one injector under its target, constraint and buildup limit.
void injector(int IW, int NXY) {
    block::JACBLK& J = JACBLK;
    const block::WELRL& R = WELRL;
    double& PWF = SOLN.PWF(IW);
    const int ITGT = std::max(0, WELCTL.ITARG(IW));
    const int ICN = WELCTL.ICONS(IW);
    if (ITGT == 0) {
        J.IWCTRL(IW) = 0;
        WELIDX.IWOPEN(IW) = 0;
        return;
    }
    if (ITGT == 7 || ICN == 7) {
        int icn = ICN, itgt = ITGT;
        FLITBL(NXY, IW, icn, itgt);
        flow_table_alternates(IW, itgt, icn, 4);
        return;
    }
    J.WCTVAL(IW) = R.QTARG(IW);
    if (ITGT == 1) PWF = R.PTARG(IW);
    double DB = R.DDMAX(IW);
    double DPA = 0.0, QS = 0.0, TS = 0.0;
    SPLITI(NXY, IW, ITGT, PWF, J.WCTVAL(IW), DPA, QS, TS, DB);
    // SPLITI gave no injection under the target, so the well is shut.
    if (QS >= 0.0) {
        J.IWCTRL(IW) = 0;
        if (J.LNWIT == 1) well_shut_warning(IW, INJECT_TARGET);
        return;
    }
    int second = 0;  // the control of the second call, 0 none
    if (ICN == 0) {
        J.IWCTRL(IW) = ITGT;
        J.IWALT(1, IW) = 0;
    } else if (ICN == 1) {
        // The pressure constraint holds while PWF stays at or below PCONS.
        if (PWF <= R.PCONS(IW)) {
            target_holds(IW, ITGT, ICN);
        } else {
            PWF = R.PCONS(IW);
            J.IWCTRL(IW) = 1;
            J.WALT2(IW) = R.PCONS(IW);
            if (ITGT == 4) {
                J.IWALT(1, IW) = 0;
                J.IWALT(2, IW) = 4;
                J.WALT1(IW) = R.QCONS(IW);
            } else {
                J.IWALT(1, IW) = ITGT;
                J.WALT1(IW) = R.QTARG(IW);
            }
            second = 1;
        }
    } else {
        // Under code 2 the rate and its slope are scaled by WIRVOL before the comparison with
        // QCONS.
        const double QA = ICN == 2 ? QS * WELSTR.WIRVOL(IW) : QS;
        const double GA = ICN == 2 ? TS * WELSTR.WIRVOL(IW) : TS;
        if (QA >= R.QCONS(IW)) {
            target_holds(IW, ITGT, ICN);
        } else {
            // The step moves PWF toward the constrained rate and is bounded below by 0.75 * DPA.
            // QA = -120, QCONS = -100 and GA = -10 give S = 2; with DPA = 4 the bound raises S to
            // 3.
            double S = (QA - R.QCONS(IW)) / GA;
            if (S < 0.75 * DPA) S = 0.75 * DPA;
            PWF = PWF + S;
            rate_constraint_takes_over(IW, ITGT, ICN, 4);
            second = ICN;
        }
    }
    if (second > 0) SPLITI(NXY, IW, second, PWF, R.QCONS(IW), DPA, QS, TS, DB);

    // The buildup limit.
    if (WELCTL.IDDCMP(IW) > 0 && WELCTL.ITARG(IW) != 4) {
        if (DB <= R.DDMAX(IW)) {
            J.IWALT(2, IW) = 4;
        } else if (R.DDMAX(IW) > 0.0) {
            DB = R.DDMAX(IW);
            limit_takes_over(IW, 4);
            SPLITI(NXY, IW, 4, PWF, J.WCTVAL(IW), DPA, QS, TS, DB);
        } else {
            J.IWCTRL(IW) = 0;
            WELIDX.IWOPEN(IW) = 0;
            if (J.LNWIT == 1) well_shut_warning(IW, INJECT_EITHER);
        }
    }
}

}  // namespace

// IWALT(2) is cleared on every call, so only this call's limit checks set it. The fixed producers
// run before the free ones because PRCALC takes their rates from QFREE first.
void PREWEL(double* /*PWSCR*/[13]) {
    block::JACBLK& J = JACBLK;
    const int NW = WELIDX.NWELLS;

    // 1. Start.
    for (int w = 1; w <= NW; ++w) {
        if (WELCTL.ITARG(w) < 1) {
            J.IWCTRL(w) = 0;
            WELIDX.IWOPEN(w) = 0;
        }
        J.IWALT(2, w) = 0;
    }

    // 2. Fixed producers.
    J.QFREE = WELRL.QFIELD;
    for (int w = 1; w <= NW; ++w)
        if (WELIDX.IWTYPE(w) == 1 && WELCTL.IFREEW(w) == 0) PRCALC(w);

    // 3. Free producers.
    free_producers();

    // 4 and 5. Voidage targets and injectors, injector by injector.
    const int NXY = GRIDMP.NX * GRIDMP.NY;
    // For example, VOIDCO = 500, DT = 10 and QVOID = 20 give QV = 70.
    const double QV = WELRL.VOIDCO / TSTEPS.DT + WELRL.QVOID;
    for (int w = 1; w <= NW; ++w) {
        if (WELIDX.IWTYPE(w) != 2) continue;
        // The voidage target is set before the same injector is allocated, so the injector uses
        // it.
        if (WELCTL.IFREEW(w) > 0) voidage_target(w, QV);
        injector(w, NXY);
    }
}
