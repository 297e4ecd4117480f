// The look-ups of the saturation functions held in SATTAB (simulator/state/sat_tables.hpp), by
// the look-up rule of simulator/init/tlutab.hpp.
#pragma once

#include "simulator/init/tlutab.hpp"
#include "simulator/state/sat_tables.hpp"

// Look-ups of a saturation table of region r at v; D receives the derivative by v. A table that
// was never built (XR = 0: a segregated run, or a region that failed its checks) reads 0.
inline double tlu_normal(const block::SatCurve& SL, const block::SatCurve& IN, double X0, double XR,
                         int r, double v, double& D) {
    if (XR == 0.0) {
        D = 0.0;
        return 0.0;
    }
    const double x = (v - X0) / XR;
    const int k = tlu_segment(x);
    D = SL(k, r) / XR;
    return x * SL(k, r) + IN(k, r);
}

// A table built over -v.
inline double tlu_reversed(const block::SatCurve& SL, const block::SatCurve& IN, double X0, double XR,
                           int r, double v, double& D) {
    if (XR == 0.0) {
        D = 0.0;
        return 0.0;
    }
    const double x = -(v + X0) / XR;
    const int k = tlu_segment(x);
    D = -SL(k, r) / XR;
    return x * SL(k, r) + IN(k, r);
}

// The six functions of region r.
inline double look_krw(int r, double Sw, double& D) {
    return tlu_normal(SATTAB.KRWSL, SATTAB.KRWIN, SATTAB.KRWX0(r), SATTAB.KRWXR(r), r, Sw, D);
}
inline double look_krow(int r, double Sw, double& D) {
    return tlu_reversed(SATTAB.KROWSL, SATTAB.KROWIN, SATTAB.KROWX0(r), SATTAB.KROWXR(r), r, Sw, D);
}
inline double look_pcow(int r, double Sw, double& D) {
    return tlu_reversed(SATTAB.PCOWSL, SATTAB.PCOWIN, SATTAB.PCOWX0(r), SATTAB.PCOWXR(r), r, Sw, D);
}
inline double look_krg(int r, double Sg, double& D) {
    return tlu_normal(SATTAB.KRGSL, SATTAB.KRGIN, SATTAB.KRGX0(r), SATTAB.KRGXR(r), r, Sg, D);
}
inline double look_krog(int r, double Sg, double& D) {
    return tlu_reversed(SATTAB.KROGSL, SATTAB.KROGIN, SATTAB.KROGX0(r), SATTAB.KROGXR(r), r, Sg, D);
}
inline double look_pcog(int r, double Sg, double& D) {
    return tlu_normal(SATTAB.PCOGSL, SATTAB.PCOGIN, SATTAB.PCOGX0(r), SATTAB.PCOGXR(r), r, Sg, D);
}
