// The saturation-function block SATTAB and its image serializer.
#include "simulator/state/sat_tables.hpp"

block::SATTAB SATTAB;

namespace {
template <class A>
void put_all(rt::RecordOut& r, const A& a) {
    r.array(a.data(), a.size());
}
template <class A>
void get_all(rt::RecordIn& r, A& a) {
    r.array(a.data(), a.size());
}
}  // namespace

// Three loops are needed because a braced list of pointers holds one type. They write the 12
// SatCurve tables, then the 17 per-region SatRegion vectors, then the three SatCorner arrays, each
// whole with the first index fastest.
void put(rt::RecordOut& r, const block::SATTAB& b) {
    for (const auto* a : {&b.PCOGSL, &b.PCOGIN, &b.PCOWSL, &b.PCOWIN, &b.KRGSL, &b.KRGIN, &b.KROGSL,
                          &b.KROGIN, &b.KRWSL, &b.KRWIN, &b.KROWSL, &b.KROWIN})
        put_all(r, *a);
    for (const auto* a : {&b.PCOGX0, &b.PCOGXR, &b.PCOWX0, &b.PCOWXR, &b.KRGX0, &b.KRGXR, &b.KROGX0,
                          &b.KROGXR, &b.KRWX0, &b.KRWXR, &b.KROWX0, &b.KROWXR, &b.SWL, &b.SWC, &b.SGCR,
                          &b.SORW, &b.SORG})
        put_all(r, *a);
    for (const auto* a : {&b.KRWE, &b.KROE, &b.KRGE}) put_all(r, *a);
}

// Same three groups in the same order as put.
void get(rt::RecordIn& r, block::SATTAB& b) {
    for (auto* a : {&b.PCOGSL, &b.PCOGIN, &b.PCOWSL, &b.PCOWIN, &b.KRGSL, &b.KRGIN, &b.KROGSL, &b.KROGIN,
                    &b.KRWSL, &b.KRWIN, &b.KROWSL, &b.KROWIN})
        get_all(r, *a);
    for (auto* a : {&b.PCOGX0, &b.PCOGXR, &b.PCOWX0, &b.PCOWXR, &b.KRGX0, &b.KRGXR, &b.KROGX0, &b.KROGXR,
                    &b.KRWX0, &b.KRWXR, &b.KROWX0, &b.KROWXR, &b.SWL, &b.SWC, &b.SGCR, &b.SORW, &b.SORG})
        get_all(r, *a);
    for (auto* a : {&b.KRWE, &b.KROE, &b.KRGE}) get_all(r, *a);
}

// Reads region r of the global SATTAB, so r must lie in 1..MXKREG, and the result is whatever the
// block holds at the call. Example with SWL = SWC = 0.2, SGCR = 0.05, SORW = 0.25 and SORG = 0.1:
// W1 = 0.2 - 0.75 = -0.55, W4 = 0.2 - 0.7 = -0.5, W15 = -0.75 and W2 = W16 = -0.8. For gas, G1 =
// 0.7 - 0.05 = 0.65, G2 = 0.7 and G3 = 0.75.
ContactCoefficients contact_coefficients(int r) {
    const double SWL = SATTAB.SWL(r), SWC = SATTAB.SWC(r), SGCR = SATTAB.SGCR(r);
    const double SORW = SATTAB.SORW(r), SORG = SATTAB.SORG(r);
    ContactCoefficients c;
    c.W1 = SWL - (1.0 - SORW);
    c.W2 = SWL - 1.0;
    c.W3 = SWC - (1.0 - SORW);
    c.W4 = SWL - (1.0 - SORW - SGCR);
    c.W5 = SWC - (1.0 - SORW - SGCR);
    c.W15 = SWL - (1.0 - SGCR);
    c.W16 = SWL - 1.0;
    c.W17 = SWC - (1.0 - SGCR);
    c.G1 = (1.0 - SWC - SORG) - SGCR;
    c.G2 = 1.0 - SWC - SORG;
    c.G3 = (1.0 - SWC) - SGCR;
    c.G4 = (1.0 - SWL - SORG) - SGCR;
    c.G5 = 1.0 - SWL - SORG;
    return c;
}
