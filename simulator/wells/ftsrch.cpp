// FTSRCH, the interpolation of one flow table: forward, the BHP and its slope by rate from a gas
// ratio, a rate, a water ratio and the WHP; inverse, the WHP that gives a BHP. FLOLKP, the
// producer's entry: the ratios, rate and productivity of the table's rate type from WELCUR.
// flolkp_at_rate, the same look-up at a given rate.
#include <algorithm>
#include <string>

#include "runtime/format.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/wells/flotab.hpp"
#include "simulator/wells/prorul_parts.hpp"
#include "simulator/state/well_state.hpp"

namespace {

// Clamp, interval and weight of value v on the axis a(1..n).
struct axis_point {
    double v = 0.0;  // the clamped value
    int i = 1;       // interval
    double f = 0.0;  // weight
};

axis_point locate(double v, const double* a, int n) {
    axis_point p;
    p.v = std::max(std::min(v, a[n - 1]), a[0]);
    if (n - 1 < 2) {
        p.i = 1;
    } else {
        p.i = n - 1;
        for (int k = 1; k <= n - 1; ++k)
            if (p.v <= a[k]) {
                p.i = k;
                break;
            }
    }
    if (n >= 2) p.f = (p.v - a[p.i - 1]) / (a[p.i] - a[p.i - 1]);
    return p;
}

double lerp(double lo, double hi, double f) { return lo + (hi - lo) * f; }

// The table's BHP interpolated along the water and gas ratios at WHP point w and rate point r.
double ratio_value(const double* B, int LD, const axis_point& g, const axis_point& c, int w,
                   int r) {
    auto at = [&](int gi, int ci) {
        return B[(gi - 1) + LD * ((ci - 1) + LD * ((w - 1) + LD * (r - 1)))];
    };
    const double lo = lerp(at(g.i, c.i), at(g.i, c.i + 1), c.f);
    const double hi = lerp(at(g.i + 1, c.i), at(g.i + 1, c.i + 1), c.f);
    return lerp(lo, hi, g.f);
}

void range_warning(int IW, const char* axis, double GOR, double RATE, double CUT, const char* last,
                   double value) {
    static const rt::Format F(
        "(5X,'WELL ',A10,' OUT OF ',A4,' TABLE RANGE'/"
        "5X,'RATE = ',F10.1,'  GOR = ',F10.1,'  CUT = ',F10.4,A,F10.1)");
    const block::UNITCV& U = UNITCV;
    well_warning(F, {well_name(IW), axis, RATE / U.CFLRAT, GOR / U.CFGOR, CUT, last,
                     value / U.CFPRES});
}

}  // namespace

void FTSRCH(double GOR, double RATE, double CUT, double& WHP, double& BHP, const double* BHPTAB,
            const double* RATAX, const double* WHPAX, const double* GORAX, const double* CUTAX,
            int NRAT, int NWHP, int NGOR, int NCUT, int LD, double& DBDQ, int IW, int MODE) {
    const axis_point r = locate(RATE, RATAX, NRAT);
    const axis_point g = locate(GOR, GORAX, NGOR);
    const axis_point c = locate(CUT, CUTAX, NCUT);
    bool whp_out = false;
    if (MODE == 0) {
        const axis_point w = locate(WHP, WHPAX, NWHP);
        whp_out = NWHP > 1 && w.v != WHP;
        auto at_rate = [&](int ri) {
            return lerp(ratio_value(BHPTAB, LD, g, c, w.i, ri),
                        ratio_value(BHPTAB, LD, g, c, w.i + 1, ri), w.f);
        };
        const double Br = at_rate(r.i);
        const double Br1 = at_rate(r.i + 1);
        BHP = Br + (Br1 - Br) * r.f;
        const double dr = RATAX[r.i] - RATAX[r.i - 1];
        DBDQ = dr == 0.0 ? 0.0 : (Br1 - Br) / dr;
        if (RATE < RATAX[0] || RATE > RATAX[NRAT - 1]) DBDQ = 0.0;
    } else {
        DBDQ = 0.0;
        int iw = NWHP < 2 ? 1 : NWHP - 1;
        for (;;) {
            const double Blo = lerp(ratio_value(BHPTAB, LD, g, c, iw, r.i),
                                    ratio_value(BHPTAB, LD, g, c, iw, r.i + 1), r.f);
            const double Bhi = lerp(ratio_value(BHPTAB, LD, g, c, iw + 1, r.i),
                                    ratio_value(BHPTAB, LD, g, c, iw + 1, r.i + 1), r.f);
            if (BHP > Bhi) {
                WHP = -1.0;
                break;
            }
            if (BHP >= Blo) {
                // BHP flat over the interval (and equal to the given BHP): every WHP of it
                // gives that BHP; the top one is taken, as for a BHP equal to Bhi.
                if (Bhi == Blo)
                    WHP = WHPAX[iw];
                else
                    WHP = WHPAX[iw - 1] + (WHPAX[iw] - WHPAX[iw - 1]) * (BHP - Blo) / (Bhi - Blo);
                break;
            }
            if (iw == 1) {
                WHP = -2.0;
                break;
            }
            iw = iw - 1;
        }
    }

    if (OUTCTL.IDEBUG < 4) return;
    auto axis = [&](const char* name) { range_warning(IW, name, GOR, RATE, CUT, "  WHP = ", WHP); };
    if (NRAT > 1 && r.v != RATE) axis("RATE");
    if (NGOR > 1 && g.v != GOR) axis("GOR ");
    if (NCUT > 1 && c.v != CUT) axis("CUT ");
    if (MODE == 0 && whp_out) axis("WHP ");
    if (MODE != 0 && (WHP == -1.0 || WHP == -2.0))
        range_warning(IW, "BHP ", GOR, RATE, CUT, "  BHP = ", BHP);
}

namespace {

// FLOLKP's steps 1 to 3: the ratios, and the rate and productivity of rate type IRTYPE, from
// the rates of WELCUR.
void welcur_ratios(double& RATE, double& PI, int IRTYPE, double QREFO, double& GOR, double& CUT,
                   double QREFG) {
    const block::WELCUR& C = WELCUR;
    // 1, 2.
    if (C.WQOIL > 0.009999999776482582 * QREFO) GOR = C.WQGAS / C.WQOIL;  // 0.01 single
    CUT = C.WQLIQ == 0.0 ? 0.0 : C.WQWAT / C.WQLIQ;
    // 3.
    switch (IRTYPE) {
        case 3:
            RATE = C.WQLIQ, PI = C.WPILIQ;
            break;
        case 4:
            RATE = C.WQWAT, PI = C.WPIWAT;
            break;
        case 5:
            RATE = C.WQOIL, PI = C.WPIOIL;
            break;
        case 6:
            RATE = C.WQGAS, PI = C.WPIGAS;
            if (C.WQGAS > 0.009999999776482582 * QREFG) {  // 0.01 single
                GOR = C.WQOIL / C.WQGAS;
                CUT = C.WQWAT / C.WQGAS;
            }
            break;
        default:
            break;
    }
}

// FLOLKP's step 4: FTSRCH forward on table t.
void forward(double& BHP, double RATE, int t, int IW, double WHP, double& DBDQ, double GOR,
             double CUT) {
    const block::FLOTAB& A = FLOTAB;
    const block::FLOTBI& N = FLOTBI;
    double whp = WHP;
    FTSRCH(GOR, RATE, CUT, whp, BHP, &A.FLBHP(flbhp_index(1, 1, 1, 1, t)), &A.FLRAT(1, t),
           &A.FLWHP(1, t), &A.FLGOR(1, t), &A.FLCUT(1, t), N.NFLRAT(t), N.NFLWHP(t), N.NFLGOR(t),
           N.NFLCUT(t), MXFLOX, DBDQ, IW, 0);
}

}  // namespace

void FLOLKP(double& BHP, double& RATE, double& PI, int IRTYPE, int t, int IW, double QREFO,
            double WHP, double& DBDQ, double& GOR, double& CUT, double QREFG) {
    welcur_ratios(RATE, PI, IRTYPE, QREFO, GOR, CUT, QREFG);
    forward(BHP, RATE, t, IW, WHP, DBDQ, GOR, CUT);
}

void flolkp_at_rate(double& BHP, double RATE, double& PI, int IRTYPE, int t, int IW,
                    double QREFO, double WHP, double& DBDQ, double& GOR, double& CUT,
                    double QREFG) {
    double rate = 0.0;
    welcur_ratios(rate, PI, IRTYPE, QREFO, GOR, CUT, QREFG);
    forward(BHP, RATE, t, IW, WHP, DBDQ, GOR, CUT);
}
