// SPLITD, the production of one well over its completions: the heads down the well bore from the
// completion rates, the inflow of each phase at the BHP and, under a rate or drawdown control, the
// BHP iterated until the control is met (at most 25 passes, at least two).
#include <algorithm>
#include <cmath>

#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/wells/wellctl.hpp"
#include "simulator/state/wells.hpp"
#include "simulator/wells/wlbore.hpp"

namespace {

// Productivity terms of the completions of the well of the last call with INIT = 1, by position.
struct productivity {
    // CMOB* are PI times relative permeability times the RVIS* term of the cell, per phase; CPI*
    // multiply them by the RB* term of the cell. CMOBT sums the three CMOB* over all completions
    // and is the productivity used under control 2.
    rt::Array1<double, MXWCOM> CMOBW, CMOBO, CMOBG;  // reservoir volume, m3/s/Pa
    rt::Array1<double, MXWCOM> CPIW, CPIO, CPIG;     // surface, m3/s/Pa
    rt::Array1<double, MXWCOM> CPIRS;                // dissolved gas of the oil term
    double CMOBT;
};
// T lives between calls. A call with INIT other than 1 reuses the terms of the last INIT = 1 call,
// so that call must come first for the same well.
productivity T;

// Per-pass scratch by position: well-bore flows and the new completion rates.
rt::Array1<double, MXWCOM> FW, FO, FG, QWN, QON, QGN;

int grid_cell(int j) {
    const block::WELIDX& X = WELIDX;
    return (X.KCMP(j) - 1) * GRIDMP.NX * GRIDMP.NY + (X.JCMP(j) - 1) * GRIDMP.NX + X.ICMP(j);
}

}  // namespace

// BHP is read and, under controls above 1, rewritten. DD is the drawdown target under control 8
// and on return holds the largest completion drawdown. QT is the target of the rate controls.
void SPLITD(int IW, int ICTL, int INIT, double& BHP, double QT, double& DD) {
    const block::WELIDX& X = WELIDX;
    block::WELRAT& R = WELRAT;
    block::WELCUR& C = WELCUR;
    const int NC = X.NWCOMP(IW);
    const int J0 = X.IWCOMP(IW);
    const bool dispersed = GRIDMP.IFDIST == 0;

    // 1. Productivity terms.
    if (INIT == 1) {
        // The well PIs in WELCUR are reset and summed only on INIT = 1. The gas PI includes the
        // dissolved-gas term of the oil.
        T.CMOBT = 0.0;
        C.WPIWAT = C.WPIOIL = C.WPIGAS = 0.0;
        for (int l = 1; l <= NC; ++l) {
            const int j = J0 + l - 1;
            const int n = X.NCMPCL(j);
            T.CMOBW(l) = WELRL.PI(j) * CMPKR.KRWC(j) * WATCEL.RVISW(n);
            T.CMOBO(l) = WELRL.PI(j) * CMPKR.KROC(j) * OILCEL.RVISO(n);
            T.CMOBG(l) = WELRL.PI(j) * CMPKR.KRGC(j) * GASCEL.RVISG(n);
            T.CPIW(l) = T.CMOBW(l) * WATCEL.RBW(n);
            T.CPIO(l) = T.CMOBO(l) * OILCEL.RBO(n);
            T.CPIG(l) = T.CMOBG(l) * GASCEL.RBG(n);
            T.CPIRS(l) = T.CPIO(l) * SOLN.RS(n);
            T.CMOBT = T.CMOBT + T.CMOBW(l) + T.CMOBO(l) + T.CMOBG(l);
            C.WPIWAT = C.WPIWAT + T.CPIW(l);
            C.WPIOIL = C.WPIOIL + T.CPIO(l);
            C.WPIGAS = C.WPIGAS + (T.CPIG(l) + T.CPIRS(l));
        }
        C.WPILIQ = C.WPIWAT + C.WPIOIL;
        // A shut well has no completion rates yet, so they are seeded with the surface PIs, the
        // rates at unit drawdown. This gives the first pass's well-bore flows a phase split.
        if (X.IWOPEN(IW) == 0) {
            for (int l = 1; l <= NC; ++l) {
                const int j = J0 + l - 1;
                R.QWCMP(j) = T.CPIW(l);
                R.QOCMP(j) = T.CPIO(l);
                R.QGCMP(j) = T.CPIG(l) + T.CPIRS(l);
            }
        }
    }

    // 2.
    int K = 0;
    int Z = 0;
    double QRES = 0.0, SQW = 0.0, SQO = 0.0, SQG = 0.0, DDC = 0.0;
    int LC = 0;
    // The new rates become the completion rates that the next pass uses for its well-bore flows.
    auto store_rates = [&] {
        for (int l = 1; l <= NC; ++l) {
            const int j = J0 + l - 1;
            R.QWCMP(j) = QWN(l);
            R.QOCMP(j) = QON(l);
            R.QGCMP(j) = QGN(l);
        }
    };

    for (;;) {
        // 3. Pass.
        ++K;

        // 4. Well-bore flows below each completion.
        for (int l = NC; l >= 1; --l) {
            // The loop runs from the bottom up, so F*(l) is the flow in the bore at completion l:
            // its own rate plus all below. Rates of 1, 2 and 4 give FW = 7, 6, 4.
            const int j = J0 + l - 1;
            FW(l) = R.QWCMP(j);
            FO(l) = R.QOCMP(j);
            FG(l) = R.QGCMP(j);
            if (l < NC) {
                FW(l) = FW(l) + FW(l + 1);
                FO(l) = FO(l) + FO(l + 1);
                FG(l) = FG(l) + FG(l + 1);
            }
        }

        // 5. Heads.
        if (NC >= 1) {
            // With no flow at all, the well PIs serve as the phase mix, so that WLBORE still gets
            // a nonzero composition.
            if (FW(1) + FO(1) + FG(1) == 0.0) {
                FW(1) = C.WPIWAT;
                FO(1) = C.WPIOIL;
                FG(1) = C.WPIGAS;
            }
            double P = 0.0, DP = 0.0;
            int gprev = grid_cell(J0);
            // The first segment runs from the datum to the top completion. Later segments chain P
            // down, and each CHEAD accumulates the segment heads below BHP.
            WLBORE(BHP, P, DP, WELRL.DATUM(IW), DEPTHS.DEPTH(gprev), DEPTHS.GRAV, FW(1), FO(1),
                   FG(1));
            WELSTR.CHEAD(J0) = DP;
            for (int l = 2; l <= NC; ++l) {
                const int j = J0 + l - 1;
                // A completion with no flow below it takes the mix of the segment above.
                if (FW(l) + FO(l) + FG(l) == 0.0) {
                    FW(l) = FW(l - 1);
                    FO(l) = FO(l - 1);
                    FG(l) = FG(l - 1);
                }
                const int g = grid_cell(j);
                const double Pprev = P;
                WLBORE(Pprev, P, DP, DEPTHS.DEPTH(gprev), DEPTHS.DEPTH(g), DEPTHS.GRAV, FW(l),
                       FO(l), FG(l));
                WELSTR.CHEAD(j) = WELSTR.CHEAD(j - 1) + DP;
                gprev = g;
            }
        }

        // 6. Inflow at the BHP.
        QRES = SQW = SQO = SQG = 0.0;
        double PWMAX = 0.0, POMAX = 0.0, PGMAX = 0.0;
        double DWMAX = 0.0, DOMAX = 0.0, DGMAX = 0.0;
        DDC = 0.0;
        LC = 0;
        for (int l = 1; l <= NC; ++l) {
            const int j = J0 + l - 1;
            const int n = X.NCMPCL(j);
            // The drawdown is the cell pressure less the bore pressure at the completion. When
            // IFDIST is 0, the water and gas drawdowns are shifted by the capillary pressures.
            double DPO = SOLN.PRESS(n) - (BHP + WELSTR.CHEAD(j));
            double DPW = DPO, DPG = DPO;
            if (dispersed) {
                DPG = DPO + GASCEL.PCOG(n);
                DPW = DPO - WATCEL.PCOW(n);
            }
            // Negative drawdowns are clipped to zero, so a completion never takes back-flow.
            if (DPO < 0.0) DPO = 0.0;
            if (DPW < 0.0) DPW = 0.0;
            if (DPG < 0.0) DPG = 0.0;
            QRES = QRES + DPG * T.CMOBG(l) + DPW * T.CMOBW(l) + DPO * T.CMOBO(l);
            QWN(l) = DPW * T.CPIW(l);
            QON(l) = DPO * T.CPIO(l);
            // Surface gas adds the gas dissolved in the oil inflow, DPO times CPIRS.
            QGN(l) = DPG * T.CPIG(l) + DPO * T.CPIRS(l);
            SQW = SQW + QWN(l);
            SQO = SQO + QON(l);
            SQG = SQG + QGN(l);
            // P*MAX is the highest BHP at which each phase could still flow, independent of BHP.
            // It is used when the controlled rate is zero.
            const double PO = SOLN.PRESS(n) - WELSTR.CHEAD(j);
            double PW = PO, PG = PO;
            if (dispersed) {
                PG = PO + GASCEL.PCOG(n);
                PW = PO - WATCEL.PCOW(n);
            }
            PWMAX = std::max(PWMAX, PW);
            POMAX = std::max(POMAX, PO);
            PGMAX = std::max(PGMAX, PG);
            // With dissolved gas in the cell, the oil pressure also bounds the gas.
            if (SOLN.RS(n) > 0.0) PGMAX = std::max(PGMAX, PO);
            DWMAX = std::max(DWMAX, DPW);
            DOMAX = std::max(DOMAX, DPO);
            DGMAX = std::max(DGMAX, DPG);
            if (SOLN.RS(n) > 0.0) DGMAX = std::max(DGMAX, DPO);
            // DDC is the largest drawdown so far. LC records the first completion that reaches it.
            const double ddc = std::max({DOMAX, DGMAX, DWMAX});
            if (ddc > DDC) {
                DDC = ddc;
                LC = l;
            }
        }

        // 7. BHP adjustment.
        if (K < 25 && ICTL > 1) {
            if (ICTL == 8) {
                // Under the drawdown control, BHP moves by the excess. DDC = 12 and DD = 10 raise
                // BHP by 2.
                BHP = BHP + DDC - DD;
            } else {
                double QCUR = 0.0, PIC = 0.0, PMAX = 0.0, DPC = 0.0;
                // 2 is reservoir volume, 3 liquid, 4 water, 5 oil, and any other code is gas. Each
                // gives its rate, PI, highest flowing pressure and largest drawdown.
                switch (ICTL) {
                    case 2:
                        QCUR = QRES, PIC = T.CMOBT;
                        PMAX = std::max({POMAX, PGMAX, PWMAX}), DPC = std::max({DOMAX, DGMAX, DWMAX});
                        break;
                    case 3:
                        QCUR = SQW + SQO, PIC = C.WPIWAT + C.WPIOIL;
                        PMAX = std::max(PWMAX, POMAX), DPC = std::max(DWMAX, DOMAX);
                        break;
                    case 4:
                        QCUR = SQW, PIC = C.WPIWAT, PMAX = PWMAX, DPC = DWMAX;
                        break;
                    case 5:
                        QCUR = SQO, PIC = C.WPIOIL, PMAX = POMAX, DPC = DOMAX;
                        break;
                    default:
                        QCUR = SQG, PIC = C.WPIGAS, PMAX = PGMAX, DPC = DGMAX;
                        break;
                }
                // A zero rate with BHP at or above the highest flowing pressure means no
                // completion can flow. BHP drops to ONE_PSI below that pressure and the pass
                // repeats.
                if (QCUR <= 0.0) {
                    if (PMAX <= BHP) {
                        BHP = PMAX - ONE_PSI;
                        continue;
                    }
                } else {
                    // The rate excess is divided by the PI: QCUR = 110, QT = 100 and PIC = 5 give
                    // S = 2, raising BHP by 2. The step is capped at 0.75 of the largest drawdown.
                    double S = (QCUR - QT) / PIC;
                    if (S > 0.75 * DPC) S = 0.75 * DPC;
                    BHP = BHP + S;
                    // The first time BHP falls to 0 or below, it is clamped at 0 and Z is set. If
                    // the next step lands there again, BHP is set to -1 and the well rates to
                    // zero.
                    if (BHP <= 0.0) {
                        if (Z == 1) {
                            // The target cannot be met even at a BHP of 0.
                            BHP = -1.0;
                            C.WQRES = C.WQLIQ = C.WQWAT = C.WQOIL = C.WQGAS = 0.0;
                            return;
                        }
                        // The step is shortened to the move actually made to 0.
                        S = S - BHP;
                        BHP = 0.0;
                        Z = 1;
                    } else {
                        Z = 0;
                    }
                    // Iteration stops only once the step is within 1 % of the largest drawdown.
                    if (100.0 * std::fabs(S) > DPC) {
                        store_rates();
                        continue;
                    }
                }
            }
        }

        // 8. Consistency of the flow with the heads.
        bool changed = false;
        for (int l = 1; l <= NC && !changed; ++l) {
            const int j = J0 + l - 1;
            // A rate that changed by more than 1 % of its new value forces another pass, so the
            // heads match the flow.
            if (100.0 * std::fabs(R.QWCMP(j) - QWN(l)) > QWN(l) ||
                100.0 * std::fabs(R.QOCMP(j) - QON(l)) > QON(l) ||
                100.0 * std::fabs(R.QGCMP(j) - QGN(l)) > QGN(l))
                changed = true;
        }
        store_rates();
        // There are always at least two passes, because the first heads come from the old rates.
        if ((changed && K < 25) || K == 1) continue;
        break;
    }

    // 9. Finish.
    C.WQLIQ = SQW + SQO;
    C.WQRES = QRES;
    C.WQWAT = SQW;
    C.WQOIL = SQO;
    C.WQGAS = SQG;
    DD = DDC;
    // IDDCMP is updated only when it is positive. It falls back to the top completion when no
    // completion has a drawdown.
    if (WELCTL.IDDCMP(IW) > 0) WELCTL.IDDCMP(IW) = LC > 0 ? J0 + LC - 1 : J0;
}
