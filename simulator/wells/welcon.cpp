// WELCON, the control switching of the Newton iterations after the allocation: the rates of every
// open well from the current cells and PWF, and a switch to an alternative control, or a shut-in
// for the rest of the step, when a limit is broken or the control in force cannot produce.
#include <algorithm>
#include <cmath>

#include "simulator/state/grid_map.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/wells/wellctl.hpp"
#include "simulator/state/wells.hpp"

namespace {

// Well totals of step 1.
struct totals {
    double SR = 0.0, SSW = 0.0, SSO = 0.0, SSG = 0.0;  // reservoir; surface water, oil, gas
    double DDMX = 0.0;                                 // largest completion potential
    int ICMAX = 0;                                     // its completion, 0 none
};

totals well_totals(int w) {
    const block::WELIDX& X = WELIDX;
    const bool producer = X.IWTYPE(w) == 1;
    totals t;
    for (int c = X.IWCOMP(w); c < X.IWCOMP(w) + X.NWCOMP(w); ++c) {
        const int n = X.NCMPCL(c);
        const double DP = SOLN.PRESS(n) - (SOLN.PWF(w) + WELSTR.CHEAD(c));
        double DPW = DP, DPG = DP, DPO = DP;
        if (GRIDMP.IFDIST == 0) {
            DPW = DP - WATCEL.PCOW(n);
            DPG = DP + GASCEL.PCOG(n);
        }
        double RO = 0.0, RW = 0.0, RG = 0.0, QO = 0.0, QW = 0.0, QG = 0.0, potential = 0.0;
        if (producer) {
            DPO = std::max(DPO, 0.0);
            DPW = std::max(DPW, 0.0);
            DPG = std::max(DPG, 0.0);
            const double PI = WELRL.PI(c);
            RO = PI * CMPKR.KROC(c) * OILCEL.RVISO(n) * DPO;
            RW = PI * CMPKR.KRWC(c) * WATCEL.RVISW(n) * DPW;
            RG = PI * CMPKR.KRGC(c) * GASCEL.RVISG(n) * DPG;
            QO = RO * OILCEL.RBO(n);
            QW = RW * WATCEL.RBW(n);
            QG = RG * GASCEL.RBG(n) + QO * SOLN.RS(n);
            potential = std::max({DPW, DPG, DPO});
        } else {
            DPO = std::min(DP, 0.0);
            const double T = WELRL.PI(c) * WELSTR.CIMOB(c) * WELSTR.CIRVOL(c) * DPO;
            QO = T * WELRL.FLUIDC(w, 2);
            QW = T * WELRL.FLUIDC(w, 1);
            QG = T * WELRL.FLUIDC(w, 3) + QO * SOLN.RS(n);
            RO = T * WELSTR.WIRVOL(w) * WELSTR.WIFO(w);
            RW = T * WELSTR.WIRVOL(w) * WELSTR.WIFW(w);
            RG = T * WELSTR.WIRVOL(w) * WELSTR.WIFG(w);
            potential = std::fabs(DPO);
        }
        t.SR = t.SR + (RO + RW + RG);
        t.SSW = t.SSW + QW;
        t.SSO = t.SSO + QO;
        t.SSG = t.SSG + QG;
        if (potential > t.DDMX) {
            t.DDMX = potential;
            t.ICMAX = c;
        }
    }
    return t;
}

// The rate measure of control code m (an injector's is positive for injection).
double measure(int m, bool producer, const totals& t) {
    if (m == 0) return 0.0;
    if (producer) {
        switch (m) {
            case 3: return t.SSW + t.SSO;
            case 4: return t.SSW;
            case 5: return t.SSO;
            case 6: return t.SSG;
            default: return t.SR;
        }
    }
    if (m == 3) return -(t.SSW + t.SSO + t.SSG);
    return -t.SR;
}

void shut(int w, std::string_view reason) {
    well_shut_warning(w, reason);
    JACBLK.IWCTRL(w) = 0;
    WELIDX.IWOPEN(w) = 0;
}

// The switch to alternative k (1 or 2), BHP: PWF takes its value WALT2.
void to_bhp(int w, int k) {
    SOLN.PWF(w) = JACBLK.WALT2(w);
    JACBLK.IWCTRL(w) = 1;
    JACBLK.IWALT(k, w) = 0;
}

// The switch to alternative k (1 or 2), the rate control a: WALT1 becomes the control value.
void to_rate(int w, int k, int a) {
    JACBLK.WCTVAL(w) = JACBLK.WALT1(w);
    JACBLK.IWCTRL(w) = a;
    JACBLK.IWALT(k, w) = 0;
}

// The switch to the second alternative, the limit LIMIT (8 drawdown, 4 buildup), once PWF has
// moved: its row goes to the completion ICMAX of the largest potential.
void to_limit(int w, int LIMIT, int ICMAX) {
    JACBLK.IWCTRL(w) = LIMIT;
    JACBLK.IWALT(2, w) = 0;
    WELCTL.IDDCMP(w) = ICMAX;
}

// The last checks of a well: one that cannot flow and has no alternative is shut; the limit
// row follows the completion ICMAX of the largest potential.
void last_checks(int w, double QC, int a1, int a2, int LIMIT, int ICMAX) {
    if (QC == 0.0 && a1 == 0 && a2 == 0) shut(w, PRODUCE_NO_CONSTRAINT);
    if (JACBLK.IWCTRL(w) == LIMIT && ICMAX != WELCTL.IDDCMP(w)) WELCTL.IDDCMP(w) = ICMAX;
}

}  // namespace

void WELCON() {
    block::JACBLK& J = JACBLK;
    for (int w = 1; w <= WELIDX.NWELLS; ++w) {
        if (J.IWCTRL(w) < 1) continue;
        const int mode = J.IWCTRL(w);
        const int a1 = J.IWALT(1, w), a2 = J.IWALT(2, w);
        const bool producer = WELIDX.IWTYPE(w) == 1;
        double& PWF = SOLN.PWF(w);
        const double DDMAX = WELRL.DDMAX(w);

        // 1 and 2. Totals and measures.
        const totals t = well_totals(w);
        const double QC = measure(mode, producer, t);
        const double QA1 = measure(a1, producer, t);
        const double QA2 = measure(a2, producer, t);
        auto rate_switch = [&](double QA) {
            return std::fabs(J.WALT1(w)) < QA || (QC == 0.0 && QA > 0.0);
        };

        if (producer) {
            // 3. The first alternative.
            bool finished = false;
            if (a1 == 1) {
                if (QC == 0.0 || PWF < J.WALT2(w)) {
                    to_bhp(w, 1);
                    finished = true;
                }
            } else if (a1 != 0) {
                if (rate_switch(QA1)) {
                    to_rate(w, 1, a1);
                    finished = true;
                } else if (QC == 0.0 && a2 == 0) {
                    shut(w, PRODUCE_EITHER);
                    finished = true;
                }
            }
            if (finished) continue;

            // 4. The second alternative.
            if (a2 > 0) {
                if (a2 == 1) {
                    if (QC == 0.0 || PWF < J.WALT2(w)) to_bhp(w, 2);
                } else if (a2 == 8) {
                    if (QC == 0.0 || t.DDMX > DDMAX) {
                        PWF = PWF + t.DDMX - DDMAX;
                        to_limit(w, 8, t.ICMAX);
                    }
                } else if (rate_switch(QA2)) {
                    to_rate(w, 2, a2);
                } else if (QC == 0.0) {
                    shut(w, PRODUCE_EITHER);
                }
            }
            // 5 and 6. The drawdown row follows the largest potential.
            last_checks(w, QC, a1, a2, 8, t.ICMAX);
        } else {
            // 7. The first alternative.
            if (a1 > 0) {
                if (a1 == 1) {
                    if (QC == 0.0 || PWF > J.WALT2(w)) to_bhp(w, 1);
                } else if (rate_switch(QA1)) {
                    to_rate(w, 1, a1);
                } else if (QC == 0.0 && a2 == 0) {
                    shut(w, PRODUCE_EITHER);
                }
            }
            // 8. The second alternative, on the values of step 1; it overrides step 7.
            if (a2 > 0) {
                if (a2 == 1) {
                    if (QC == 0.0 || PWF > J.WALT2(w)) to_bhp(w, 2);
                } else if (a2 == 4) {
                    if (QC == 0.0 || t.DDMX > DDMAX) {
                        PWF = PWF - t.DDMX + DDMAX;
                        to_limit(w, 4, t.ICMAX);
                    }
                } else if (rate_switch(QA2)) {
                    to_rate(w, 2, a2);
                } else if (QC == 0.0) {
                    shut(w, PRODUCE_EITHER);
                }
            }
            // 9 and 10.
            last_checks(w, QC, a1, a2, 4, t.ICMAX);
        }
    }
}
