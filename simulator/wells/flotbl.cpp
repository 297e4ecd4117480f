// FLOTBL, the well-head pressure control of a producer: the rate control stands where the tubing
// of the well's flow table lifts it at the WHP, else FPITER (or the extrapolation above the
// table) finds the rate and BHP at which tubing and inflow agree, and the well goes to BHP
// control. Messages on CASE.DBG; the shut-in notes only in the last allocation of the step.
#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/format.hpp"
#include "simulator/deck/clenup.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/step_control.hpp"
#include "simulator/wells/flotab.hpp"
#include "simulator/wells/flow_table_control.hpp"
#include "simulator/wells/prorul_parts.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/wells/wellctl.hpp"
#include "simulator/state/wells.hpp"

namespace {

constexpr double STABLE = -0.009999999776482582;  // -0.01 in single precision
constexpr double DAMPING = 0.8999999761581421;    // 0.9 in single precision
constexpr double RETRY_BHP = 10342.0;             // Pa: a rate control out of reach

void zero_rates() {
    block::WELCUR& C = WELCUR;
    C.WQRES = C.WQLIQ = C.WQWAT = C.WQOIL = C.WQGAS = 0.0;
}

// The WELCUR rate of rate type irt (3 liquid, 4 water, 5 oil, 6 gas).
double table_rate(int irt) { return welcur_rate(irt); }

// The print factors of a producer's trace.
struct print_factors {
    double RF, GF, CF;
};
print_factors factors(int irt) {
    const block::UNITCV& U = UNITCV;
    if (irt == 6) return {U.CFGRAT, U.CFGOR, U.CFGRAT / U.CFLRAT};
    return {U.CFLRAT, 1.0 / U.CFGOR, 1.0};
}

void shut(int IW, int& ITGT, flow_table_note note) {
    ITGT = 0;
    WELIDX.IWOPEN(IW) = 0;
    if (JACBLK.LNWIT == 1) flow_table_shut_note(IW, note);
}

void trace_header(int IW, double WHP, bool extrapolation) {
    const int u = IOUNIT.IUDBG;
    static const rt::Format HEAD("(//5X,'WELL',A11,A,F10.3,A12,F10.2,A12,' WELL HEAD PRESSURE ')");
    static const rt::Format EXTRA("(5X,'         EXTRAPOLATION ITERATIONS')");
    const block::UNITCV& U = UNITCV;
    const std::string& name = WELNAM.WNAME(IW);
    rt::write(u, HEAD,
              {name, extrapolation ? " ABOVE FLOW TABLE RANGE AT" : " FLOW TABLE ITERATIONS AT ",
               SOLN.TIME / U.CFTIME, UNITLB.LABEL(5), WHP / U.CFPRES, UNITLB.LABEL(2)});
    if (extrapolation) rt::write(u, EXTRA, {});
    rt::write_record(u, std::string(extrapolation ? " ITER    OIL       LIQ       BHPQ      BHPT     SLOPE  "
                                                  : " ITER   RATE       LIQ       BHPQ      BHPT     SLOPE  ") +
                            "         GOR       CUT");
    std::string rule(1, ' ');
    rule.append(76, '-');
    rt::write_record(u, rule);
}

void trace_line(int k, double q, double PB, double BHPT, double D, double GOR, double CUT,
                const print_factors& f) {
    static const rt::Format LINE("(I3,4F10.3,E13.4,F10.3,F10.5)");
    const block::UNITCV& U = UNITCV;
    rt::write(IOUNIT.IUDBG, LINE,
              {k, q / f.RF, WELCUR.WQLIQ / U.CFLRAT, PB / U.CFPRES, BHPT / U.CFPRES,
               D * f.RF / U.CFPRES, GOR * f.GF, CUT * f.CF});
}

// The control of the last call of FLOTBL as it ends by case.
void rate_control_stands(int IW, int& ICN, int& ITGT, int IALT, double QVAL, double PB,
                         double bhp_alternative) {
    block::JACBLK& J = JACBLK;
    ITGT = IALT;
    ICN = 1;
    SOLN.PWF(IW) = PB;
    J.WCTVAL(IW) = QVAL;
    J.WALT1(IW) = QVAL;
    J.WALT2(IW) = bhp_alternative;
}

void bhp_control(int IW, int& ICN, int& ITGT, int IALT, double QVAL, double BHPT) {
    block::JACBLK& J = JACBLK;
    ITGT = 1;
    ICN = IALT;
    SOLN.PWF(IW) = BHPT;
    J.WALT1(IW) = QVAL;
    J.WALT2(IW) = BHPT;
}

}  // namespace

void FPITER(int IW, int t, int& ICN, int& ITGT, int IALT, double& PB, double& BHPT, double CAP,
            double THRESH, double FTOL, double WHP, double& GOR, double& CUT, double& Q, double& D,
            double& PI, double QVAL, double RF, double GF, double CF, double& DD, int MAXITF) {
    const block::FLOTAB& A = FLOTAB;
    const int irt = FLOTBI.IFLRTY(t);
    const print_factors f{RF, GF, CF};
    const double qmin = A.FLRAT(1, t);
    // 1.
    int k = 0;
    double q2 = 0.0, q1 = 0.0, D1 = 0.0;
    double m = std::abs(BHPT - PB);
    if (OUTCTL.IDEBUG >= 4) trace_header(IW, WHP, false);
    for (;;) {
        // 2. A productivity or a slope that gives no Newton step: the curves do not meet.
        k = k + 1;
        q2 = q1;
        q1 = Q;
        D1 = D;
        if (PI == 0.0 || 1.0 / PI + D == 0.0) return shut(IW, ITGT, flow_table_note::producer_apart);
        Q = q1 + (PB - BHPT) / (1.0 / PI + D);
        // 3.
        Q = std::min(Q, CAP);
        Q = std::max(Q, qmin);
        // 4.
        const double s = D == 0.0 ? A.FLRSTP(t) : std::min(0.25 * std::abs(m / D), A.FLRSTP(t));
        if (std::abs(Q - q1) > s) Q = q1 + std::copysign(s, Q - q1);
        // 5. Back at the rate of two steps back.
        if (Q == q2) {
            if (D < 0.0) return shut(IW, ITGT, flow_table_note::unstable);
            if (std::min(Q, q1) == qmin) return shut(IW, ITGT, flow_table_note::producer_apart);
            Q = DAMPING * Q;
        }
        // 6.
        SPLITD(IW, irt, 0, PB, Q, DD);
        FLOLKP(BHPT, Q, PI, irt, t, IW, UNITCV.CFLRAT, WHP, D, GOR, CUT, UNITCV.CFGRAT);
        if (OUTCTL.IDEBUG >= 4) trace_line(k, Q, PB, BHPT, D, GOR, CUT, f);
        m = std::abs(BHPT - PB);
        // 7.
        if (k == 1) continue;
        // 8.
        if (m <= FTOL) {
            if (BHPT == 0.0) return shut(IW, ITGT, flow_table_note::producer_apart);
            if (D * Q / BHPT >= THRESH)
                bhp_control(IW, ICN, ITGT, IALT, QVAL, BHPT);
            else
                shut(IW, ITGT, flow_table_note::unstable);
            return;
        }
        // 9.
        if (Q == q1) return shut(IW, ITGT, flow_table_note::producer_apart);
        // 10.
        if (k > MAXITF) break;
    }
    // 11.
    if (std::max(D1, D) >= 0.0) flow_table_nonconvergence(IW);
    shut(IW, ITGT, flow_table_note::unstable);
}

void FLOTBL(int IW, int& ICN, int& ITGT, int IALT, double QVAL, double WHP) {
    block::JACBLK& J = JACBLK;
    const block::FLOTAB& A = FLOTAB;
    const double FTOL = NRTOL.FTOL;

    // 1.
    J.WCTVAL(IW) = WELRL.QTARG(IW);
    double PB = SOLN.PWF(IW);
    double DD = 0.0;
    SPLITD(IW, IALT, 1, PB, QVAL, DD);
    if (PB < 0.0) {
        PB = RETRY_BHP;
        SPLITD(IW, 1, 1, PB, QVAL, DD);
    }

    // 2.
    const int t = WELCTL.IFLTAB(IW);
    const int irt = FLOTBI.IFLRTY(t);
    double GOR = 0.0, CUT = 0.0;
    const double Q = table_rate(irt);
    const print_factors f = factors(irt);
    const int nr = FLOTBI.NFLRAT(t);
    const double QMAX = A.FLRAT(nr, t);

    if (Q < A.FLRAT(1, t)) {
        // 3.
        shut(IW, ITGT, flow_table_note::producer_below);
    } else if (Q <= QMAX) {
        // 4. Case A.
        double BHPT = 0.0, D = 0.0, PI = 0.0, q = Q;
        FLOLKP(BHPT, q, PI, irt, t, IW, UNITCV.CFLRAT, WHP, D, GOR, CUT, UNITCV.CFGRAT);
        if (PB < BHPT) {
            FPITER(IW, t, ICN, ITGT, IALT, PB, BHPT, Q, STABLE, FTOL, WHP, GOR, CUT, q, D, PI, QVAL,
                   f.RF, f.GF, f.CF, DD, RUNCTL.MAXITF);
        } else if (BHPT == 0.0) {
            shut(IW, ITGT, flow_table_note::producer_apart);
        } else if (D * Q / BHPT >= STABLE) {
            rate_control_stands(IW, ICN, ITGT, IALT, QVAL, PB, BHPT);
        } else {
            shut(IW, ITGT, flow_table_note::unstable);
        }
    } else {
        // 5. Case B, above the table.
        double PBM = PB;
        SPLITD(IW, irt, 0, PBM, QMAX, DD);
        // The table at QMAX itself, so that D is the slope of its last interval: the inflow
        // solve lands only near QMAX, and a rate just above it would read a slope of 0.
        double BHPM = 0.0, D = 0.0, PI = 0.0, q = QMAX;
        flolkp_at_rate(BHPM, QMAX, PI, irt, t, IW, UNITCV.CFLRAT, WHP, D, GOR, CUT, UNITCV.CFGRAT);
        if (BHPM == 0.0) {
            shut(IW, ITGT, flow_table_note::producer_apart);
        } else if (D * QMAX / BHPM < STABLE) {
            shut(IW, ITGT, flow_table_note::unstable);
        } else if (BHPM > PBM) {
            q = QMAX;
            FPITER(IW, t, ICN, ITGT, IALT, PBM, BHPM, QMAX, STABLE, FTOL, WHP, GOR, CUT, q, D, PI,
                   QVAL, f.RF, f.GF, f.CF, DD, RUNCTL.MAXITF);
        } else {
            const double EXT = BHPM + (Q - QMAX) * D;
            if (EXT <= PB) {
                rate_control_stands(IW, ICN, ITGT, IALT, QVAL, PB, EXT);
            } else if (PI == 0.0 || 1.0 / PI + D == 0.0) {
                shut(IW, ITGT, flow_table_note::producer_apart);
            } else {
                // 6. The table extrapolated with the slope of its last interval.
                q = QMAX;
                double pb = PBM, bhpt = BHPM;
                if (OUTCTL.IDEBUG >= 4) trace_header(IW, WHP, true);
                for (int k = 1;; ++k) {
                    const double q_old = q;
                    q = q + (pb - bhpt) / (1.0 / PI + D);
                    q = std::min(q, Q);
                    q = std::max(q, QMAX);
                    SPLITD(IW, irt, 0, pb, q, DD);
                    bhpt = bhpt + (q - q_old) * D;
                    if (OUTCTL.IDEBUG >= 4) trace_line(k, q, pb, bhpt, D, GOR, CUT, f);
                    if (k == 1) continue;
                    if (std::abs(bhpt - pb) <= FTOL) {
                        bhp_control(IW, ICN, ITGT, IALT, QVAL, bhpt);
                        break;
                    }
                    if (k > 25) flow_table_nonconvergence(IW);
                }
            }
        }
    }

    // 7.
    if (ITGT == 0) {
        zero_rates();
        return;
    }

    // 8. The drawdown limit.
    const block::WELRL& R = WELRL;
    if (WELCTL.IDDCMP(IW) > 0 && DD > R.DDMAX(IW)) {
        if (R.DDMAX(IW) > 0.0) {
            J.IWALT(2, IW) = ICN;
            ICN = ITGT;
            ITGT = 8;
            double dd = R.DDMAX(IW);
            SPLITD(IW, 8, 0, SOLN.PWF(IW), J.WCTVAL(IW), dd);
        } else {
            ITGT = 0;
            WELIDX.IWOPEN(IW) = 0;
            if (J.LNWIT == 1) well_shut_warning(IW, PRODUCE_EITHER);
        }
    }
}
