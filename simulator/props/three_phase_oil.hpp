// The three-phase oil relative permeability at one point: Stone's second model normalised by
// the oil relative permeability at connate water KROE(r,1), behind the rules that come first.
// PROPKR evaluates it at a cell's saturations, PROPMK at the saturations of a cell's dispersed
// middle zone.
#pragma once

#include <algorithm>

#include "simulator/state/sat_tables.hpp"

// Region r, saturations Sw, So, Sg; krw, krg and their derivatives by Sw and Sg; the two-phase
// curves krow, krog and their derivatives by Sw and Sg. The first rule that applies wins:
//   So <= min(SORW, SORG): 0;  Sg <= 0: krow;  Sw <= SWC: krog;  otherwise Stone II.
// A one-sided rule gives the derivative by the missing phase's saturation as 0, or, with
// keep_both, from that phase's two-phase curve. A result not above 0 is cut to 0 with both
// derivatives, and so is every value of a region without oil at connate water (KROE(r,1) = 0:
// there is no normaliser).
inline void three_phase_oil(int r, double Sw, double So, double Sg, double krw, double dkrw, double krg,
                            double dkrg, double krow, double dkrow, double krog, double dkrog, double& kro,
                            double& dw, double& dg, bool keep_both = false) {
    kro = dw = dg = 0.0;
    if (So <= std::min(SATTAB.SORW(r), SATTAB.SORG(r))) return;
    if (Sg <= 0.0) {
        kro = krow;
        dw = dkrow;
        if (keep_both) dg = dkrog;
    } else if (Sw <= SATTAB.SWC(r)) {
        kro = krog;
        dg = dkrog;
        if (keep_both) dw = dkrow;
    } else {
        const double cw = SATTAB.KROE(r, 1);
        if (cw == 0.0) return;
        kro = cw * ((krow / cw + krw) * (krog / cw + krg) - (krw + krg));
        dw = cw * ((dkrow / cw + dkrw) * (krog / cw + krg) - dkrw);
        dg = cw * ((krow / cw + krw) * (dkrog / cw + dkrg) - dkrg);
    }
    if (kro <= 0.0) kro = dw = dg = 0.0;
}
