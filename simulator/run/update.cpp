// UPDATE: the next Newton iterate. Expansion, one damping factor for all changes, clamps of the
// saturations and RS, bubble-point switches, the saturation-sum residual, the largest changes,
// the convergence string, the iteration summary when due and the convergence state (never
// converged after a damped iteration).
#include <algorithm>
#include <cmath>
#include <string>

#include "simulator/state/grid_map.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/props/satpre.hpp"
#include "simulator/props/satrsx.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/services/ifrmtf.hpp"
#include "simulator/run/jacobian.hpp"
#include "simulator/run/stepsx.hpp"
#include "simulator/state/wells.hpp"

namespace {

constexpr double TINY = 1.000000013351432e-10;     // 1.0E-10 in single precision
constexpr double PCT = 0.009999999776482582;       // 0.01 in single precision

// Phase code of positions 9 and 10: W, O, +, G, &, *, ! for the flags raised (blank for none).
char phase_code(bool w, bool o, bool g) {
    static const char codes[8] = {' ', 'W', 'O', '+', 'G', '&', '*', '!'};
    return codes[(w ? 1 : 0) + (o ? 2 : 0) + (g ? 4 : 0)];
}

}  // namespace

std::string UPDATE_CNVSTR(10, ' ');

void UPDATE(int ICUT, int ITER, int NLIN, int& ICONV, int& IUPEVT, int NUNK, double RESSQ,
            rt::View1<int> ISWCNT, rt::View1<const double> DXV, rt::View1<double> DXP,
            rt::View1<double> DXSW, rt::View1<double> DXSO, rt::View1<double> DXSG,
            rt::View1<double> DXRS, rt::View1<double> DXPWF, rt::View1<double> SOPREV) {
    const int NACT = GRIDMP.NACT, NWELLS = WELIDX.NWELLS, IPHASE = GRIDMP.IPHASE;

    // 1-2. Expansion; the event word and the state.
    EXPAND(NUNK, DXV, DXP, DXSW, DXSO, DXSG, DXRS, DXPWF);
    IUPEVT = IUPEVT + 1;
    ICONV = 1;

    // 3. Damping factor (magnitudes taken before tiny saturation changes are dropped).
    double PMAX = NRTOL.MAXDP, SMAX = NRTOL.MAXDS;
    const double drop = TINY * NRTOL.RMBTOL;
    for (int i = 1; i <= NACT; ++i) {
        const double a = std::fabs(DXSW(i)), b = std::fabs(DXSO(i)), c = std::fabs(DXSG(i));
        const double d = std::fabs(DXP(i));
        if (a < drop) DXSW(i) = 0.0;
        if (b < drop) DXSO(i) = 0.0;
        if (c < drop) DXSG(i) = 0.0;
        PMAX = std::max(PMAX, d);
        SMAX = std::max({SMAX, a, b, c});
    }
    for (int w = 1; w <= NWELLS; ++w) PMAX = std::max(PMAX, std::fabs(DXPWF(w)));
    const double DAMP = std::min(NRTOL.MAXDP / PMAX, NRTOL.MAXDS / SMAX);

    // 4. Damped changes applied.
    for (int i = 1; i <= NACT; ++i) {
        SOPREV(i) = SOLN.OSAT(i);
        DXP(i) *= DAMP;
        DXSW(i) *= DAMP;
        DXSO(i) *= DAMP;
        DXSG(i) *= DAMP;
        DXRS(i) *= DAMP;
        SOLN.PRESS(i) += DXP(i);
        SOLN.WSAT(i) += DXSW(i);
        SOLN.OSAT(i) += DXSO(i);
        SOLN.GSAT(i) += DXSG(i);
        SOLN.RS(i) += DXRS(i);
    }

    // 5-6. Clamps of the saturations and RS.
    std::string CNVSTR(10, ' ');
    bool below[3] = {false, false, false}, above[3] = {false, false, false};
    const double SLO = -(PCT * NRTOL.STOL);
    const double SHI = 1.0 + PCT * NRTOL.STOL;
    // The oil table's largest RS and the pressure of its last row.
    const double RSTOP = PVTOIL.ORSMIN + PVTOIL.ORSRNG;
    const double PTOP = PVTOIL.OPMIN + PVTOIL.OPRNG;
    for (int i = 1; i <= NACT; ++i) {
        double* sat[3] = {&SOLN.WSAT(i), &SOLN.OSAT(i), &SOLN.GSAT(i)};
        for (int p = 0; p < 3; ++p)
            if (*sat[p] < 0.0) {
                if (*sat[p] < SLO) {
                    below[p] = true;
                    IUPEVT = -1;
                }
                *sat[p] = 0.0;
            }
        for (int p = 0; p < 3; ++p)
            if (*sat[p] > 1.0) {
                if (*sat[p] > SHI) {
                    above[p] = true;
                    IUPEVT = -1;
                }
                *sat[p] = 1.0;
            }
        if (std::fabs(DXRS(i)) > NRTOL.DRSMAX) {
            if (DXRS(i) < 0.0)
                SOLN.RS(i) = (SOLN.RS(i) - DXRS(i)) - NRTOL.DRSMAX;
            else
                SOLN.RS(i) = (SOLN.RS(i) - DXRS(i)) + NRTOL.DRSMAX;
        }
        // A change of RS larger than the oil table's whole range that carries an undersaturated
        // cell (RS its own unknown) within the table's pressures past the table's top stops at
        // the top. Such a change comes from a cell of next to no oil, whose RS change grows like
        // 1/So; taken whole it would read every oil property far off the table's end. Smaller
        // overshoots, which the bubble-point switch below settles, and cells above the last
        // row's pressure, whose saturated RS itself lies beyond the top, keep their RS.
        const int s = GRIDMP.ICSTAT(i);
        if ((s == 2 || s == 6) && std::fabs(DXRS(i)) > PVTOIL.ORSRNG && SOLN.PRESS(i) <= PTOP &&
            SOLN.RS(i) > RSTOP)
            SOLN.RS(i) = RSTOP;
        if (SOLN.RS(i) < 0.0) SOLN.RS(i) = 0.0;
    }

    // 7. Overshoot codes.
    CNVSTR[9] = phase_code(below[0], below[1], below[2]);
    CNVSTR[8] = phase_code(above[0], above[1], above[2]);

    // 8. Bubble-point switching.
    if (IPHASE == 1 || IPHASE == 4) {
        for (int i = 1; i <= NACT; ++i) {
            const int s = GRIDMP.ICSTAT(i);
            if (SOLN.OSAT(i) > 0.0 && (s == 2 || s == 6)) {
                SATPRE(OILCEL.PBUB(i), SOLN.RS(i));
                if (SOLN.PRESS(i) < OILCEL.PBUB(i)) {
                    if (ISWCNT(i) < 3) {
                        ISWCNT(i) = ISWCNT(i) + 1;
                        IUPEVT = -1;
                        SOLN.GSAT(i) = PCT * SOLN.OSAT(i);
                        SOLN.OSAT(i) = SOLN.OSAT(i) - SOLN.GSAT(i);
                        CNVSTR[7] = 'C';
                    } else if (OILCEL.PBUB(i) - SOLN.PRESS(i) > 5.0 * NRTOL.PTOL) {
                        double scratch = 0.0;
                        SATRSX(SOLN.RS(i), scratch, SOLN.PRESS(i));
                        ICONV = 4;
                        CNVSTR[7] = '!';
                    }
                }
            }
            if (SOPREV(i) == 0.0 && SOLN.OSAT(i) > 0.0 && SOLN.GSAT(i) > 0.0) {
                const double RSMIX = SOLN.GSAT(i) * GASCEL.RBG(i) / (SOLN.OSAT(i) * OILCEL.RBO(i));
                double Rsat = 0.0, scratch = 0.0;
                SATRSX(Rsat, scratch, SOLN.PRESS(i));
                if (Rsat < RSMIX) {
                    SOLN.RS(i) = Rsat;
                } else {
                    SOLN.RS(i) = RSMIX;
                    SOLN.GSAT(i) = 0.0;
                }
            }
        }
    }

    // 9. Cell states.
    if (IPHASE == 1 || IPHASE == 4) {
        const int sat = IPHASE == 1 ? 1 : 5;
        for (int i = 1; i <= NACT; ++i) {
            if (SOLN.GSAT(i) == 0.0) {
                if (GRIDMP.ICSTAT(i) == sat) CNVSTR[7] = 'U';
                GRIDMP.ICSTAT(i) = sat + 1;
            } else {
                GRIDMP.ICSTAT(i) = sat;
            }
        }
    }

    // 10. Saturation-sum residual.
    for (int i = 1; i <= NACT; ++i)
        SOLN.SATRES(i) = 1.0 - SOLN.WSAT(i) - SOLN.OSAT(i) - SOLN.GSAT(i);

    // 11. Largest cell changes (the later cell wins ties).
    struct record {
        double v = 0.0;
        int I = 0, J = 0, K = 0;
        void take(double x, int i, int j, int k) {
            if (std::fabs(x) >= std::fabs(v)) v = x, I = i, J = j, K = k;
        }
    } P, SW, SO, SG, RSX;
    const int NX = GRIDMP.NX, NY = GRIDMP.NY, NZ = GRIDMP.NZ;
    for (int K = 1; K <= NZ; ++K)
        for (int J = 1; J <= NY; ++J)
            for (int I = 1; I <= NX; ++I) {
                const int i = GRIDMP.IACT(I + (J - 1) * NX + (K - 1) * NX * NY);
                if (i <= 0) continue;
                double X = DXRS(i) * SOLN.OSAT(i);
                if (GRIDMP.IOIL > 0 && GRIDMP.IGAS > 0) X = X * (OILCEL.RBO(i) / GASCEL.RBG(i));
                P.take(DXP(i), I, J, K);
                SW.take(DXSW(i), I, J, K);
                SO.take(DXSO(i), I, J, K);
                SG.take(DXSG(i), I, J, K);
                RSX.take(X, I, J, K);
            }

    // 12. Wells (the first well wins ties).
    double DPWBIG = 0.0;
    for (int w = 1; w <= NWELLS; ++w) {
        DXPWF(w) = DAMP * DXPWF(w);
        SOLN.PWF(w) = SOLN.PWF(w) + DXPWF(w);
        if (std::fabs(DXPWF(w)) > std::fabs(DPWBIG)) DPWBIG = DXPWF(w);
    }

    // 13. Positions 1 to 7.
    if (RESSQ > NRTOL.RMBTOL) CNVSTR[0] = 'R';
    if (std::fabs(DPWBIG) > NRTOL.PTOLW) CNVSTR[1] = 'Q';
    if (std::fabs(RSX.v) > NRTOL.STOL) CNVSTR[2] = 'S';
    if (std::fabs(SG.v) > NRTOL.STOL) CNVSTR[3] = 'G';
    if (std::fabs(SO.v) > NRTOL.STOL) CNVSTR[4] = 'O';
    if (std::fabs(SW.v) > NRTOL.STOL) CNVSTR[5] = 'W';
    if (std::fabs(P.v) > NRTOL.PTOL) CNVSTR[6] = 'P';

    // 14. Iteration summary.
    if (IFRMTF(OUTCTL.IOFREQ(9), RUNCTL.ITIME, SOLN.TIME, TSTEPS.TNEXT) == 1)
        SUMITR(ICUT, ITER, NLIN, P.v, P.I, P.J, P.K, SW.v, SW.I, SW.J, SW.K, SO.v, SO.I, SO.J,
               SO.K, SG.v, SG.I, SG.J, SG.K, RSX.v, RSX.I, RSX.J, RSX.K, RESSQ, CNVSTR);

    UPDATE_CNVSTR = CNVSTR;

    // 15. Convergence state. A damped iteration never converges: its changes are a cut-down
    // part of the Newton step, so their smallness says nothing of how far the iterate still is
    // from the solution (a MAXDP or MAXDS below the tolerances would accept any iterate). The
    // next iteration, or the cut at MAXIT, decides.
    if (ICONV == 1) {
        if (std::fabs(P.v) > NRTOL.PTOL || std::fabs(SW.v) > NRTOL.STOL ||
            std::fabs(SO.v) > NRTOL.STOL || std::fabs(SG.v) > NRTOL.STOL ||
            std::fabs(RSX.v) > NRTOL.STOL || std::fabs(DPWBIG) > NRTOL.PTOLW || IUPEVT < 0 ||
            DAMP < 1.0)
            ICONV = 2;
        if (ICONV == 1 && RESSQ > NRTOL.RMBTOL) ICONV = 3;
    }
}
