// WELLSX, the completion terms of one active cell: each completion's surface rates into the
// cell's residuals, their derivatives into the cell's own block and the couplings CPLC, and the
// well row of the completion's well (WEQRH, WEQDG, CPLW) by the well's control mode.
#include "simulator/state/grid_map.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/wells/wellctl.hpp"
#include "simulator/state/wells.hpp"

namespace {

// The row of a well whose PWF is held (shut or under BHP): no residual, no coupling.
void held_row(block::JACBLK& J, int w, int c) {
    J.WEQRH(w) = 0.0;
    J.WEQDG(w) = 1.0;
    for (int j = 1; j <= 5; ++j) J.CPLW(c, j) = 0.0;
}

// The producer's row under the surface rate of one phase: its rate r, derivative a by PWF and
// derivatives by P, SW, SG and RS.
void rate_row(block::JACBLK& J, int w, int c, double r, double a, double dP, double dSW,
              double dSG, double dRS) {
    J.WEQRH(w) = J.WEQRH(w) - r;
    J.WEQDG(w) = J.WEQDG(w) + a;
    J.CPLW(c, 1) = dP;
    J.CPLW(c, 2) = dSW;
    J.CPLW(c, 3) = 0.0;
    J.CPLW(c, 4) = dSG;
    J.CPLW(c, 5) = dRS;
}

// The terms of equation i of the cell but for RS: the rate r, the coupling -a and the
// derivatives by P, SW and SG.
void cell_terms(block::JACBLK& J, rt::View2<double> ACEN, rt::View1<double> RES, int i, int c,
                double r, double a, double dP, double dSW, double dSG) {
    RES(i) = RES(i) + r;
    J.CPLC(c, i) = -a;
    ACEN(i, 1) = ACEN(i, 1) - dP;
    ACEN(i, 2) = ACEN(i, 2) - dSW;
    ACEN(i, 4) = ACEN(i, 4) - dSG;
}

}  // namespace

void WELLSX(int m, rt::View2<double> ACEN, rt::View1<double> RES) {
    const block::WELIDX& X = WELIDX;
    block::JACBLK& J = JACBLK;
    const block::WATCEL& W = WATCEL;
    const block::OILCEL& O = OILCEL;
    const block::GASCEL& G = GASCEL;
    const block::CMPKR& K = CMPKR;
    const int n = m;
    const bool dispersed = GRIDMP.IFDIST == 0;
    const double RS = SOLN.RS(n);

    for (int k = X.LSTHED(n); X.LSTWEL(k) != 0; ++k) {
        const int w = X.LSTWEL(k);
        const int c = X.LSTCMP(k);
        const int mode = J.IWCTRL(w);

        // 1. A shut well.
        if (mode == 0) {
            for (int i = 1; i <= 3; ++i) J.CPLC(c, i) = 0.0;
            held_row(J, w, c);
            continue;
        }

        // 2. Potential differences.
        const double PI = WELRL.PI(c);
        const double DP = SOLN.PRESS(n) - (SOLN.PWF(w) + WELSTR.CHEAD(c));
        double DPW = DP, DPG = DP, DPO = DP;
        if (dispersed) {
            DPW = DP - W.PCOW(n);
            DPG = DP + G.PCOG(n);
        }

        double r1 = 0.0, r2 = 0.0, r3 = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
        double d1P = 0.0, d2P = 0.0, d3P = 0.0;
        double d1SW = 0.0, d1SG = 0.0, d2SW = 0.0, d2SG = 0.0, d3SW = 0.0, d3SG = 0.0;
        double d2RS = 0.0, d3RS = 0.0;

        if (X.IWTYPE(w) == 1) {
            // 3. A producing completion; a phase with a negative potential difference has no
            // terms at all.
            double LW = PI * K.KRWC(c) * W.RVISW(n);
            double LO = PI * K.KROC(c) * O.RVISO(n);
            double LG = PI * K.KRGC(c) * G.RVISG(n);
            const double LWall = LW, LOall = LO, LGall = LG;
            // PI of a phase that has terms, 0 for one that has none.
            const double KW = DPW < 0.0 ? 0.0 : PI, KO = DPO < 0.0 ? 0.0 : PI,
                         KG = DPG < 0.0 ? 0.0 : PI;
            if (DPW < 0.0) DPW = 0.0, LW = 0.0;
            if (DPO < 0.0) DPO = 0.0, LO = 0.0;
            if (DPG < 0.0) DPG = 0.0, LG = 0.0;
            const double QW = LW * DPW * W.RBW(n);
            const double QO = LO * DPO * O.RBO(n);
            const double QG = LG * DPG * G.RBG(n);
            r1 = QW;
            r2 = QO;
            r3 = QG + RS * QO;
            a1 = -LW * W.RBW(n);
            a2 = -LO * O.RBO(n);
            a3 = RS * a2 - LG * G.RBG(n);
            d1P = KW * K.KRWC(c) * DPW * (W.RVISW(n) * W.DRBWP(n) + W.RBW(n) * W.DRVWP(n)) +
                  LW * W.RBW(n);
            d2P = KO * K.KROC(c) * DPO * (O.RVISO(n) * O.DRBOP(n) + O.RBO(n) * O.DRVOP(n)) +
                  LO * O.RBO(n);
            d3P = RS * d2P +
                  KG * K.KRGC(c) * DPG * (G.RVISG(n) * G.DRBGP(n) + G.RBG(n) * G.DRVGP(n)) +
                  LG * G.RBG(n);
            d2SW = KO * O.RVISO(n) * DPO * O.RBO(n) * K.DKROCW(c);
            d2SG = KO * O.RVISO(n) * DPO * O.RBO(n) * K.DKROCG(c);
            if (dispersed) {
                d1SW = KW * W.RVISW(n) * DPW * W.RBW(n) * K.DKRWCW(c) - LW * W.RBW(n) * W.DPCOWW(n);
                d1SG = 0.0;
                d3SW = RS * d2SW;
                d3SG = LG * G.RBG(n) * G.DPCOGG(n) + KG * G.RVISG(n) * DPG * G.RBG(n) * K.DKRGCG(c) +
                       RS * d2SG;
            } else {
                d1SW = KW * W.RVISW(n) * DPW * W.RBW(n) * K.DKRWCW(c);
                d1SG = KW * W.RVISW(n) * DPW * W.RBW(n) * K.DKRWCG(c);
                d3SW = KG * G.RVISG(n) * DPG * G.RBG(n) * K.DKRGCW(c) + RS * d2SW;
                d3SG = KG * G.RVISG(n) * DPG * G.RBG(n) * K.DKRGCG(c) + RS * d2SG;
            }
            d2RS = KO * K.KROC(c) * DPO * (O.RVISO(n) * O.DRBOR(n) + O.RBO(n) * O.DRVOR(n));
            d3RS = RS * d2RS + QO;

            // 5. The producer's well row.
            switch (mode) {
                case 1:
                    held_row(J, w, c);
                    break;
                case 2: {
                    // Reservoir rate: the mobilities of all three phases in the diagonal.
                    J.WEQRH(w) = J.WEQRH(w) - (LW * DPW + LO * DPO + LG * DPG);
                    J.WEQDG(w) = J.WEQDG(w) - (LWall + LOall + LGall);
                    J.CPLW(c, 1) = (LWall + PI * K.KRWC(c) * DPW * W.DRVWP(n)) +
                                   (LOall + PI * K.KROC(c) * DPO * O.DRVOP(n)) +
                                   (LGall + PI * K.KRGC(c) * DPG * G.DRVGP(n));
                    if (dispersed) {
                        J.CPLW(c, 2) = PI * W.RVISW(n) * DPW * K.DKRWCW(c) - LWall * W.DPCOWW(n) +
                                       PI * O.RVISO(n) * DPO * K.DKROCW(c);
                        J.CPLW(c, 4) = LGall * G.DPCOGG(n) + PI * O.RVISO(n) * DPO * K.DKROCG(c) +
                                       PI * G.RVISG(n) * DPG * K.DKRGCG(c);
                    } else {
                        J.CPLW(c, 2) = PI * (G.RVISG(n) * DPG * K.DKRGCW(c) +
                                             W.RVISW(n) * DPW * K.DKRWCW(c) +
                                             O.RVISO(n) * DPO * K.DKROCW(c));
                        J.CPLW(c, 4) = PI * (G.RVISG(n) * DPG * K.DKRGCG(c) +
                                             W.RVISW(n) * DPW * K.DKRWCG(c) +
                                             O.RVISO(n) * DPO * K.DKROCG(c));
                    }
                    J.CPLW(c, 3) = 0.0;
                    J.CPLW(c, 5) = PI * K.KROC(c) * DPO * O.DRVOR(n);
                    break;
                }
                case 3:
                    J.WEQRH(w) = J.WEQRH(w) - (r1 + r2);
                    J.WEQDG(w) = J.WEQDG(w) + a1 + a2;
                    J.CPLW(c, 1) = d1P + d2P;
                    J.CPLW(c, 2) = d1SW + d2SW;
                    J.CPLW(c, 3) = 0.0;
                    J.CPLW(c, 4) = d1SG + d2SG;
                    J.CPLW(c, 5) = d2RS;
                    break;
                case 4: rate_row(J, w, c, r1, a1, d1P, d1SW, d1SG, 0.0); break;
                case 5: rate_row(J, w, c, r2, a2, d2P, d2SW, d2SG, d2RS); break;
                case 6: rate_row(J, w, c, r3, a3, d3P, d3SW, d3SG, d3RS); break;
                default:
                    // The drawdown row, at the completion IDDCMP only: PWF follows the governing
                    // potential of that completion's cell.
                    if (c == WELCTL.IDDCMP(w)) {
                        J.WEQRH(w) = 0.0;
                        J.WEQDG(w) = 1.0;
                        J.CPLW(c, 1) = -1.0;
                        J.CPLW(c, 3) = 0.0;
                        J.CPLW(c, 5) = 0.0;
                        const bool low = GRIDMP.IFDIST <= 1;
                        const bool water = (DPW > DPG && DPW > DPO) ||
                                           (LO * O.RBO(n) == 0.0 && LG * G.RBG(n) == 0.0);
                        J.CPLW(c, 2) = low && water ? W.DPCOWW(n) : 0.0;
                        J.CPLW(c, 4) = low && DPG > DPW && DPG > DPO && LG * G.RBG(n) > 0.0
                                           ? -G.DPCOGG(n)
                                           : 0.0;
                    } else {
                        for (int j = 1; j <= 5; ++j) J.CPLW(c, j) = 0.0;
                    }
                    break;
            }
        } else {
            // 4. An injecting completion: nothing at all unless the well bore is above the cell.
            const double T = DP < 0.0 ? PI * WELSTR.CIMOB(c) * WELSTR.CIRVOL(c) : 0.0;
            const double DPi = DP < 0.0 ? DP : 0.0;
            const double fw = WELRL.FLUIDC(w, 1), fo = WELRL.FLUIDC(w, 2),
                         fg = WELRL.FLUIDC(w, 3);
            const double qW = T * fw * DPi, qO = T * fo * DPi, qG = T * fg * DPi;
            r1 = qW;
            r2 = qO;
            r3 = qG + RS * qO;
            a1 = -T * fw;
            a2 = -T * fo;
            a3 = -(T * fg + RS * T * fo);
            d1P = -a1;
            d2P = -a2;
            d3P = -a3;

            // 6. The injector's well row.
            switch (mode) {
                case 1:
                    J.WEQRH(w) = 0.0;
                    J.WEQDG(w) = 1.0;
                    J.CPLW(c, 1) = 0.0;
                    break;
                case 2: {
                    const double dq = T * (fw + fo + fg) * WELSTR.WIRVOL(w);
                    J.WEQRH(w) = J.WEQRH(w) - (qW + qO + qG) * WELSTR.WIRVOL(w);
                    J.WEQDG(w) = J.WEQDG(w) - dq;
                    J.CPLW(c, 1) = dq;
                    break;
                }
                case 3:
                    J.WEQRH(w) = J.WEQRH(w) - (r1 + r2 + r3);
                    J.WEQDG(w) = J.WEQDG(w) + a1 + a2 + a3;
                    J.CPLW(c, 1) = d1P + d2P + d3P;
                    break;
                default:
                    // The buildup row at the completion IDDCMP: PWF follows its cell pressure.
                    if (c == WELCTL.IDDCMP(w)) {
                        J.WEQRH(w) = 0.0;
                        J.WEQDG(w) = 1.0;
                        J.CPLW(c, 1) = -1.0;
                    } else {
                        J.CPLW(c, 1) = 0.0;
                    }
                    break;
            }
            for (int j = 2; j <= 5; ++j) J.CPLW(c, j) = 0.0;
        }

        // 7. Cell terms.
        cell_terms(J, ACEN, RES, 1, c, r1, a1, d1P, d1SW, d1SG);
        cell_terms(J, ACEN, RES, 2, c, r2, a2, d2P, d2SW, d2SG);
        ACEN(2, 5) = ACEN(2, 5) - d2RS;
        if (GRIDMP.IGAS == 1) {
            cell_terms(J, ACEN, RES, 3, c, r3, a3, d3P, d3SW, d3SG);
            ACEN(3, 5) = ACEN(3, 5) - d3RS;
        }
    }
}
