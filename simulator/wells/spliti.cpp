// SPLITI, the injection of one well's stream over its completions: heads, the reservoir volume
// and mobility of the stream at each completion, the well's injectivity at the BHP and, under a
// rate or buildup control, the BHP iterated until the control is met (at most 25 passes, at
// least two).
#include <algorithm>
#include <cmath>

#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/props/points.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/wells/wellctl.hpp"
#include "simulator/state/wells.hpp"
#include "simulator/wells/wlbore.hpp"

// DPA returns the negative of the largest buildup. QS sums T times A and is negative while
// injecting, and TS sums T. DB is the buildup target under control 4 and on return holds the
// largest buildup.
void SPLITI(int NXY, int IW, int ICTL, double& BHP, double QT, double& DPA, double& QS,
            double& TS, double& DB) {
    const block::WELIDX& X = WELIDX;
    block::WELSTR& S = WELSTR;
    const int NC = X.NWCOMP(IW);
    const int J0 = X.IWCOMP(IW);
    // The fixed composition of the stream drives both the well-bore heads and the flashes.
    const double cw = WELRL.FLUIDC(IW, 1), co = WELRL.FLUIDC(IW, 2), cg = WELRL.FLUIDC(IW, 3);
    auto grid_cell = [&](int j) {
        return (X.KCMP(j) - 1) * NXY + (X.JCMP(j) - 1) * GRIDMP.NX + X.ICMP(j);
    };

    int K = 0;
    double DBX = 0.0;
    int LC = 0;
    for (;;) {
        // 1. Pass.
        ++K;

        // 2. Completion terms down the well.
        double P = 0.0, DP = 0.0;
        int gprev = 0;
        for (int j = J0; j < J0 + NC; ++j) {
            const int g = grid_cell(j);
            if (j == J0) {
                WLBORE(BHP, P, DP, WELRL.DATUM(IW), DEPTHS.DEPTH(g), DEPTHS.GRAV, cw, co, cg);
                S.CHEAD(j) = DP;
            } else {
                const double Pprev = P;
                WLBORE(Pprev, P, DP, DEPTHS.DEPTH(gprev), DEPTHS.DEPTH(g), DEPTHS.GRAV, cw, co,
                       cg);
                S.CHEAD(j) = S.CHEAD(j - 1) + DP;
            }
            gprev = g;
            double VW = 0.0, VO = 0.0, VG = 0.0, RS = 0.0;
            // The flash is done at the bore pressure of the completion, and CIRVOL is the
            // reciprocal of its total volume.
            VFLASH(VW, VO, VG, RS, P, cw, co, cg);
            const double VT = VW + VO + VG;
            S.CIRVOL(j) = 1.0 / VT;
            double RVW = 0.0, RVO = 0.0, RVG = 0.0;
            VISCOS(RVW, RVO, RVG, P, RS, VW, VO, VG);
            // The mobility is the volume-weighted mean of the fourth roots of the RV terms, raised
            // to the fourth power. If all three equal r, CIMOB = r.
            const double mix =
                (std::pow(RVW, 0.25) * VW + std::pow(RVO, 0.25) * VO + std::pow(RVG, 0.25) * VG) /
                VT;
            const double mix2 = mix * mix;
            S.CIMOB(j) = mix2 * mix2;
        }

        // 3. Well terms at the BHP.
        {
            double VW = 0.0, VO = 0.0, VG = 0.0, RS = 0.0;
            VFLASH(VW, VO, VG, RS, BHP, cw, co, cg);
            S.WIRVOL(IW) = VW + VO + VG;
            // A zero total volume leaves the fractions at zero instead of dividing by it.
            if (S.WIRVOL(IW) > 0.0) {
                S.WIFW(IW) = VW / S.WIRVOL(IW);
                S.WIFO(IW) = VO / S.WIRVOL(IW);
                S.WIFG(IW) = VG / S.WIRVOL(IW);
            } else {
                S.WIFW(IW) = S.WIFO(IW) = S.WIFG(IW) = 0.0;
            }
        }

        // 4. Injectivity at the BHP.
        QS = 0.0;
        TS = 0.0;
        DBX = 0.0;
        LC = 0;
        double PMIN = 0.0;
        for (int j = J0; j < J0 + NC; ++j) {
            const int n = X.NCMPCL(j);
            // PP refers the cell pressure to BHP's depth. A is negative only when BHP exceeds it,
            // so no completion produces.
            const double PP = SOLN.PRESS(n) - S.CHEAD(j);
            PMIN = j == J0 ? PP : std::min(PMIN, PP);
            const double A = std::min(0.0, PP - BHP);
            // DBX is the largest buildup. LC holds the completion number itself, not the position
            // in the well.
            if (-A > DBX) {
                DBX = -A;
                LC = j;
            }
            const double T = WELRL.PI(j) * S.CIMOB(j) * S.CIRVOL(j);
            TS = TS + T;
            QS = QS + T * A;
        }
        DPA = -DBX;

        // 5. BHP adjustment.
        if (K < 25 && ICTL > 1) {
            // Under the buildup control, DBX = 15 and DB = 10 lower BHP by 5.
            if (ICTL == 4) {
                BHP = BHP - DBX + DB;
            } else {
                double QC = QS, G = TS;
                // Control 2 converts the rate and the transmissibility to volume at BHP.
                if (ICTL == 2) {
                    QC = QS * S.WIRVOL(IW);
                    G = TS * S.WIRVOL(IW);
                }
                // With no injection, BHP is set ONE_PSI above the lowest referred cell pressure,
                // so at least one completion takes fluid.
                if (QC >= 0.0) {
                    BHP = PMIN + ONE_PSI;
                    continue;
                }
                // QC = -120, QT = -100 and G = 10 give step = -2, lowering BHP by 2. The drop is
                // capped at 0.75 of the largest buildup.
                double step = (QC - QT) / G;
                if (step < -0.75 * DBX) step = -0.75 * DBX;
                BHP = BHP + step;
                if (100.0 * std::fabs(step) > DBX) continue;
            }
        }

        // 6.
        if (K == 1) continue;
        break;
    }
    DB = DBX;
    if (WELCTL.IDDCMP(IW) > 0) WELCTL.IDDCMP(IW) = LC > 0 ? LC : J0;
}
