// FLITBL, the well-head pressure control of an injector: the rate control stands where the
// tubing of the well's flow table delivers it within the WHP, else FIITER (or the extrapolation
// above the table) finds the rate and BHP at which tubing and formation agree, and the well goes
// to BHP control. Injection rates are negative in the well model, positive on the table's axis.
#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/format.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/wells/flotab.hpp"
#include "simulator/wells/flow_table_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/wells/wellctl.hpp"
#include "simulator/state/wells.hpp"

namespace {

// Upper bound on D * Q / BHP, the relative slope of the tubing curve. At or below it a table point
// counts as stable for an injector.
constexpr double STABLE = 0.009999999776482582;  // 0.01 in single precision

// Closes the well for the step. The note is written only when LNWIT is 1, so earlier allocations
// in the same step print nothing.
void shut(int IW, int& ITGT, flow_table_note note) {
    ITGT = 0;
    WELIDX.IWOPEN(IW) = 0;
    if (JACBLK.LNWIT == 1) flow_table_shut_note(IW, note);
}

// Forward look-up of table t at the rate q, both ratios 0.0.
void lookup(int IW, int t, double q, double WHP, double& BHPT, double& D) {
    // Both ratios are 0.0 because the stream is injected. WHP is copied because FTSRCH takes it by
    // reference.
    const block::FLOTAB& A = FLOTAB;
    const block::FLOTBI& N = FLOTBI;
    double whp = WHP;
    FTSRCH(0.0, q, 0.0, whp, BHPT, &A.FLBHP(flbhp_index(1, 1, 1, 1, t)), &A.FLRAT(1, t),
           &A.FLWHP(1, t), &A.FLGOR(1, t), &A.FLCUT(1, t), N.NFLRAT(t), N.NFLWHP(t), N.NFLGOR(t),
           N.NFLCUT(t), MXFLOX, D, IW, 0);
}

// The formation at the stream rate q (positive): PB, PI and the largest buildup DB.
void inflow(int NXY, int IW, double q, double& PB, double& PI, double& DB) {
    // The rate is negated back to the model's injection sign under control 3, the stream surface
    // rate. DPA and QS are discarded.
    double DPA = 0.0, QS = 0.0;
    SPLITI(NXY, IW, 3, PB, -q, DPA, QS, PI, DB);
}

void trace_header(int IW, double WHP, bool extrapolation) {
    const int u = IOUNIT.IUDBG;
    static const rt::Format HEAD("(//5X,'WELL',A11,A,F10.3,A12,F10.2,A12,' WELL HEAD PRESSURE ')");
    const block::UNITCV& U = UNITCV;
    rt::write(u, HEAD,
              {WELNAM.WNAME(IW),
               extrapolation ? " ABOVE FLOW TABLE RANGE AT" : " FLOW TABLE ITERATIONS AT ",
               SOLN.TIME / U.CFTIME, UNITLB.LABEL(5), WHP / U.CFPRES, UNITLB.LABEL(2)});
    if (extrapolation) rt::write_record(u, "              EXTRAPOLATION ITERATIONS");
    rt::write_record(u, "     ITER    RATE      BHPQ      BHPT       SLOPE");
    rt::write_record(u, "     ----  --------  --------  --------  -----------");
    rt::write_record(u, "");
}

// Rate and slope are printed in user units through the given factor, with the slope shown as
// pressure per user rate unit.
void trace_line(int k, double q, double PB, double BHPT, double D, double factor) {
    static const rt::Format LINE("(5X,I3,3F10.3,E13.4)");
    const block::UNITCV& U = UNITCV;
    rt::write(IOUNIT.IUDBG, LINE,
              {k, q / factor, PB / U.CFPRES, BHPT / U.CFPRES, D * factor / U.CFPRES});
}

// The rate code becomes the control in force, and BHP (1) becomes its alternative. WALT2 carries
// the bottom-hole pressure at which BHP control would take over.
void rate_control_stands(int IW, int& ICN, int& ITGT, int IALT, double QVAL, double bhp) {
    block::JACBLK& J = JACBLK;
    ITGT = IALT;
    ICN = 1;
    J.WCTVAL(IW) = QVAL;
    J.WALT1(IW) = QVAL;
    J.WALT2(IW) = bhp;
}

}  // namespace

// Newton search for the rate at which the formation pressure PB(q) equals the tubing pressure
// BHPT(q). A converged, stable point switches the well to BHP control at BHPT, with the rate
// control kept as the alternative.
void FIITER(int IW, int t, int IALT, int NXY, int& ITGT, int& ICN, double FTOL, double THRESH,
            double& BHPT, double& PB, double& D, double WHP, double& Q, double CAP, double QVAL,
            double& PI, double& DB, int MAXITF) {
    const block::FLOTAB& A = FLOTAB;
    const double cf = UNITCV.CFLRAT;
    // 1.
    int k = 0;
    double m = std::abs(BHPT - PB);
    if (OUTCTL.IDEBUG >= 4) trace_header(IW, WHP, false);
    for (;;) {
        // 2. No Newton step: the curves do not meet.
        k = k + 1;
        const double q1 = Q;
        // f = PB - BHPT has slope 1/PI - D. If that slope or PI is zero, there is no Newton step,
        // so the well is shut.
        if (PI == 0.0 || 1.0 / PI - D == 0.0) return shut(IW, ITGT, flow_table_note::injector_apart);
        Q = q1 - (PB - BHPT) / (1.0 / PI - D);
        // 3.
        Q = std::min(Q, CAP);
        Q = std::max(Q, A.FLRAT(1, t));
        // 4.
        const double s = D == 0.0 ? A.FLRSTP(t) : std::min(0.25 * std::abs(m / D), A.FLRSTP(t));
        if (std::abs(Q - q1) > s) Q = q1 + std::copysign(s, Q - q1);
        // 5.
        inflow(NXY, IW, Q, PB, PI, DB);
        lookup(IW, t, Q, WHP, BHPT, D);
        if (OUTCTL.IDEBUG >= 4) trace_line(k, Q, PB, BHPT, D, cf);
        // The mismatch at the new rate bounds the next step. Convergence is tested only from the
        // second pass onward. A pass whose clamps leave Q unchanged shuts the well.
        m = std::abs(BHPT - PB);
        // 6.
        if (k == 1) continue;
        // 7.
        if (m <= FTOL) {
            if (BHPT == 0.0) return shut(IW, ITGT, flow_table_note::injector_apart);
            // D * Q / BHPT must not exceed THRESH. For example, D = -1e8, Q = 0.01 and BHPT = 2e7
            // give -0.05, so the well takes BHP control.
            if (D * Q / BHPT <= THRESH) {
                ITGT = 1;
                ICN = IALT;
                SOLN.PWF(IW) = BHPT;
                JACBLK.WALT1(IW) = QVAL;
                JACBLK.WALT2(IW) = 0.0;
            } else {
                shut(IW, ITGT, flow_table_note::unstable);
            }
            return;
        }
        // 8.
        if (Q == q1) return shut(IW, ITGT, flow_table_note::injector_apart);
        // 9.
        if (k > MAXITF) flow_table_nonconvergence(IW);
    }
}

void FLITBL(int NXY, int IW, int& ICN, int& ITGT) {
    block::JACBLK& J = JACBLK;
    const block::WELRL& R = WELRL;
    const block::FLOTAB& A = FLOTAB;
    const double FTOL = NRTOL.FTOL;

    // 1.
    const bool whp_target = ITGT == 7;
    // Under a WHP target (7), the rate control is the constraint ICN at QCONS, and the WHP is
    // PTARG. Otherwise the rate is the target, and PCONS is the WHP limit.
    const int IALT = whp_target ? ICN : ITGT;
    const double QVAL = whp_target ? R.QCONS(IW) : R.QTARG(IW);
    const double WHP = whp_target ? R.PTARG(IW) : R.PCONS(IW);
    const int t = WELCTL.IFLTAB(IW);
    J.WCTVAL(IW) = R.QTARG(IW);
    double PB = SOLN.PWF(IW);
    double DPA = 0.0, QS = 0.0, PI = 0.0, DB = R.DDMAX(IW);
    // Gives PB, PI and the buildup DB at the rate control. DB starts at DDMAX.
    SPLITI(NXY, IW, IALT, PB, QVAL, DPA, QS, PI, DB);
    // The reservoir-volume control is looked up as its value times WIRVOL (kept as it stands).
    const double QTAB = IALT == 2 ? -(QVAL * WELSTR.WIRVOL(IW)) : -QVAL;
    // QMAX is the last point of the table's rate axis. RF prints gas rates when the table's rate
    // type is 6.
    const double QMAX = A.FLRAT(FLOTBI.NFLRAT(t), t);
    const double RF = FLOTBI.IFLRTY(t) == 6 ? UNITCV.CFGRAT : UNITCV.CFLRAT;

    // A rate below the table's first point cannot be looked up, so the well is shut.
    if (QTAB < A.FLRAT(1, t)) {
        // 2.
        shut(IW, ITGT, flow_table_note::injector_below);
    } else if (QTAB <= QMAX) {
        // 3. Case A.
        double BHPT = 0.0, D = 0.0;
        lookup(IW, t, QTAB, WHP, BHPT, D);
        // The formation needs more pressure than the tubing delivers at the wanted rate. The
        // search starts at QTAB, capped at QTAB.
        if (PB > BHPT) {
            double q = QTAB;
            FIITER(IW, t, IALT, NXY, ITGT, ICN, FTOL, STABLE, BHPT, PB, D, WHP, q, QTAB, QVAL, PI,
                   DB, RUNCTL.MAXITF);
        } else if (BHPT == 0.0) {
            shut(IW, ITGT, flow_table_note::injector_apart);
        } else if (D * QTAB / BHPT <= STABLE) {
            rate_control_stands(IW, ICN, ITGT, IALT, QVAL, BHPT);
        } else {
            shut(IW, ITGT, flow_table_note::unstable);
        }
    } else {
        // 4. Case B, above the table.
        double PBM = PB;
        inflow(NXY, IW, QMAX, PBM, PI, DB);
        double BHPM = 0.0, D = 0.0;
        lookup(IW, t, QMAX, WHP, BHPM, D);
        if (BHPM == 0.0) {
            shut(IW, ITGT, flow_table_note::injector_apart);
        } else if (D * QMAX / BHPM > STABLE) {
            shut(IW, ITGT, flow_table_note::unstable);
        } else if (BHPM < PBM) {
            double q = QMAX;
            FIITER(IW, t, IALT, NXY, ITGT, ICN, FTOL, STABLE, BHPM, PBM, D, WHP, q, QMAX, QVAL, PI,
                   DB, RUNCTL.MAXITF);
        } else {
            // Extends the last table interval linearly. For example, BHPM = 2.0e7, QTAB - QMAX =
            // 0.002 and D = -5e8 give EXT = 1.9e7.
            const double EXT = BHPM + (QTAB - QMAX) * D;
            if (EXT >= PB) {
                rate_control_stands(IW, ICN, ITGT, IALT, QVAL, EXT);
            } else {
                // 5. The table extrapolated with the slope of its last interval, unclamped.
                double q = QMAX, pb = PBM, bhpt = BHPM;
                if (OUTCTL.IDEBUG >= 4) trace_header(IW, WHP, true);
                for (int k = 1;; ++k) {
                    if (PI == 0.0 || 1.0 / PI - D == 0.0) {
                        shut(IW, ITGT, flow_table_note::injector_apart);
                        break;
                    }
                    const double q_old = q;
                    // The same Newton step as in FIITER, but the tubing BHP moves along the fixed
                    // slope D, and the rate is not clamped to the table. Past 25 passes,
                    // nonconvergence is reported.
                    q = q - (pb - bhpt) / (1.0 / PI - D);
                    inflow(NXY, IW, q, pb, PI, DB);
                    bhpt = bhpt + (q - q_old) * D;
                    if (OUTCTL.IDEBUG >= 4) trace_line(k, q, pb, bhpt, D, RF);
                    if (k == 1) continue;
                    if (std::abs(bhpt - pb) <= FTOL) {
                        ITGT = 1;
                        ICN = IALT;
                        SOLN.PWF(IW) = bhpt;
                        J.WALT1(IW) = QVAL;
                        J.WALT2(IW) = bhpt;
                        break;
                    }
                    if (k > 25) flow_table_nonconvergence(IW);
                }
            }
        }
    }

    // 6. The buildup limit.
    if (ITGT > 0 && WELCTL.IDDCMP(IW) > 0) {
        // A buildup within DDMAX makes buildup (4) the second alternative of the open well.
        if (DB <= R.DDMAX(IW)) {
            J.IWALT(2, IW) = 4;
        } else if (R.DDMAX(IW) > 0.0) {
            J.IWALT(2, IW) = ICN;
            ICN = ITGT;
            ITGT = 4;
            double db = R.DDMAX(IW);
            SPLITI(NXY, IW, 4, SOLN.PWF(IW), J.WCTVAL(IW), DPA, QS, PI, db);
        } else {
            // A DDMAX of zero or less cannot be held, so the well is shut. The warning appears
            // only in the last allocation of the step.
            ITGT = 0;
            WELIDX.IWOPEN(IW) = 0;
            if (J.LNWIT == 1) well_shut_warning(IW, INJECT_EITHER);
        }
    }
}
