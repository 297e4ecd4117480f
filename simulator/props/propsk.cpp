// PROPSK, the relative permeabilities of the segregated distribution. The fluids of a cell lie in
// layers between the in-cell contacts, and each layer holds the saturation its history left in it
// (the zone types of PROPSG). A phase's cell relative permeability is the thickness-weighted mean
// of the end points of the zone types its layer holds; a saturation change moves a contact, so
// the derivatives are the end point of the zone next to the contact times the contact's rate over
// H. Vertical flow sees the phase shares of a thin mixing zone (DZMIX*H) next to each face, and a
// completion sees only the layers its perforated interval crosses, in its own kr region.
//
// Three passes, in this order: the cell values over the active cells; the derivatives with the
// upper and the lower face over the grid cells; the completions, which copy or recompute the cell
// values of the same call.
#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/sat_tables.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/props/props.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/wells.hpp"

namespace {

enum class Branch { THREE_PHASE, WATER_OIL, OIL_GAS, WATER_GAS };

// First match on the phase flags.
Branch branch_of_run() {
    if (GRIDMP.IWAT == 1 && GRIDMP.IOIL == 1 && GRIDMP.IGAS == 1) return Branch::THREE_PHASE;
    if (GRIDMP.IOIL == 1 && GRIDMP.IWAT == 1) return Branch::WATER_OIL;
    if (GRIDMP.IOIL == 1 && GRIDMP.IGAS == 1) return Branch::OIL_GAS;
    return Branch::WATER_GAS;
}

// The zone types each branch sums, per phase (bit k set: type k).
struct TypeSets {
    unsigned water, oil, gas;
};
constexpr unsigned types(std::initializer_list<int> ks) {
    unsigned m = 0;
    for (int k : ks) m |= 1u << k;
    return m;
}
TypeSets type_sets(Branch b) {
    switch (b) {
    case Branch::THREE_PHASE: return {types({1, 2, 3, 4}), types({1, 2, 3, 4}), types({1, 2, 3, 4})};
    case Branch::WATER_OIL: return {types({1, 2}), types({1, 2}), 0};
    case Branch::OIL_GAS: return {0, types({1, 3}), types({1, 3})};
    case Branch::WATER_GAS: return {types({1, 4}), 0, types({1, 2})};
    }
    return {0, 0, 0};
}
bool holds(unsigned set, int k) { return k >= 1 && k <= 4 && (set >> k & 1u) != 0; }

// End points of the zone types of region r; a type outside the branch's set (0 included) is 0.
// The water types 3 (residual oil and trapped gas) and 4 (trapped gas) take the fourth and the
// third end point: KRWE(r,3) belongs to Sw = 1-SGCR, KRWE(r,4) to Sw = 1-SORW-SGCR.
struct EndPoints {
    int r;
    TypeSets set;
    double Ew(int k) const {
        if (!holds(set.water, k)) return 0.0;
        static constexpr int COLUMN[5] = {0, 1, 2, 4, 3};
        return SATTAB.KRWE(r, COLUMN[k]);
    }
    double Eo(int k) const { return holds(set.oil, k) ? SATTAB.KROE(r, k) : 0.0; }
    double Eg(int k) const { return holds(set.gas, k) ? SATTAB.KRGE(r, k) : 0.0; }
};

// The fourteen contact arrays of PROPSG.
struct ContactArrays {
    rt::View1<double> DZWDSW, DZWDSG, DZGDSW, DZGDSG;
    rt::View2<double> WZFRAC, OZFRAC, GZFRAC;
    rt::View1<double> WOCMXI, WOCMNI, GOCMXI, GOCMNI;
    rt::View1<std::int32_t> IWZTYP;
    rt::View2<std::int32_t> IOZTYP;
    rt::View1<std::int32_t> IGZTYP;
};

// The nine relative-permeability values of one cell or completion.
struct Kr {
    double KRW = 0.0, DKRWW = 0.0, DKRWG = 0.0;
    double KRO = 0.0, DKROW = 0.0, DKROG = 0.0;
    double KRG = 0.0, DKRGW = 0.0, DKRGG = 0.0;
};

// Zone sums of cell a with the end points e.
void zone_sums(const ContactArrays& s, const EndPoints& e, int a, Kr& k) {
    k.KRW = k.KRO = k.KRG = 0.0;
    for (int t = 1; t <= 4; ++t) {
        if (holds(e.set.water, t)) k.KRW += s.WZFRAC(t, a) * e.Ew(t);
        if (holds(e.set.oil, t)) k.KRO += s.OZFRAC(t, a) * e.Eo(t);
        if (holds(e.set.gas, t)) k.KRG += s.GZFRAC(t, a) * e.Eg(t);
    }
}

// Derivatives of cell a of thickness H: the layer next to a contact grows or shrinks at the end
// point of its zone type. Water lies below the WOC, gas above the GOC; oil gains at the WOC and
// loses at the GOC.
void zone_derivatives(const ContactArrays& s, const EndPoints& e, Branch b, int a, double H, Kr& k) {
    const double ew = e.Ew(s.IWZTYP(a)), eow = e.Eo(s.IOZTYP(1, a)), eog = e.Eo(s.IOZTYP(2, a)),
                 eg = e.Eg(s.IGZTYP(a));
    const double rH = 1.0 / H;
    k.DKRWW = k.DKRWG = k.DKROW = k.DKROG = k.DKRGW = k.DKRGG = 0.0;
    switch (b) {
    case Branch::THREE_PHASE:
    case Branch::WATER_GAS:
        k.DKRWW = -ew * rH * s.DZWDSW(a);
        k.DKRWG = -ew * rH * s.DZWDSG(a);
        k.DKRGW = eg * rH * s.DZGDSW(a);
        k.DKRGG = eg * rH * s.DZGDSG(a);
        if (b == Branch::THREE_PHASE) {
            k.DKROW = (eow * s.DZWDSW(a) - eog * s.DZGDSW(a)) * rH;
            k.DKROG = (eow * s.DZWDSG(a) - eog * s.DZGDSG(a)) * rH;
        }
        break;
    case Branch::WATER_OIL:
        k.DKRWW = -ew * rH * s.DZWDSW(a);
        k.DKROW = rH * eow * s.DZWDSW(a);
        break;
    case Branch::OIL_GAS:
        k.DKRGW = eg * rH * s.DZGDSW(a);
        k.DKRGG = eg * rH * s.DZGDSG(a);
        k.DKROG = -rH * eog * s.DZGDSG(a);
        break;
    }
}

// ---- Faces ---------------------------------------------------------------------------------

// The nine values of one face; every value a row does not name is 0.
struct FaceKr {
    double KRWF = 0.0, DKRWWF = 0.0, DKRWGF = 0.0;
    double KROF = 0.0, DKROWF = 0.0, DKROGF = 0.0;
    double KRGF = 0.0, DKRGWF = 0.0, DKRGGF = 0.0;
};

// End points Fw, Fo, Fg of the zone types at a face and their spans times DZMIX.
struct FacePhases {
    double Fw = 0.0, Fo = 0.0, Fg = 0.0;
    double Rw = 0.0, Ro = 0.0, Rg = 0.0;
};

// The rows of the mixing zone, named after the fluids in it from top to bottom.
void water_only(const FacePhases& p, FaceKr& f) { f.KRWF = p.Fw; }
void oil_over_water(const FacePhases& p, double x, FaceKr& f) {
    f.KROF = p.Fo * x;
    f.KRWF = (1.0 - x) * p.Fw;
    f.DKROWF = -p.Fo / p.Ro;
    f.DKRWWF = p.Fw / p.Rw;
}
void oil_only(const FacePhases& p, FaceKr& f) { f.KROF = p.Fo; }
void gas_over_water(const FacePhases& p, double x, FaceKr& f) {
    f.KRGF = p.Fg * x;
    f.KRWF = (1.0 - x) * p.Fw;
    f.DKRGWF = -p.Fg / p.Rg;
    f.DKRGGF = p.Fg / p.Rg;
    f.DKRWWF = p.Fw / p.Rw;
    f.DKRWGF = -p.Fw / p.Rw;
}
void gas_oil_water(const FacePhases& p, double xg, double xo, FaceKr& f) {
    f.KRGF = p.Fg * xg;
    f.KROF = p.Fo * xo;
    f.KRWF = (1.0 - xg - xo) * p.Fw;
    f.DKRGGF = p.Fg / p.Rg;
    f.DKROWF = -p.Fo / ((1.0 - xg) * p.Ro);
    f.DKROGF = -p.Fo / ((xg + xo) * p.Ro);
    f.DKRWWF = p.Fw / p.Rw;
}
void gas_over_oil(const FacePhases& p, double x, FaceKr& f) {
    f.KRGF = p.Fg * x;
    f.KROF = (1.0 - x) * p.Fo;
    f.DKRGGF = p.Fg / p.Rg;
    f.DKROGF = -p.Fo / p.Ro;
}
void gas_only(const FacePhases& p, FaceKr& f) { f.KRGF = p.Fg; }

// The zone types at a face from the extended history (above: the test of the face) and their end
// points and spans in region r.
FacePhases face_phases(Branch b, const EndPoints& e, double DZMIX, bool wmx_above, bool wmn_above,
                       bool gmx_above, bool gmn_above) {
    const int r = e.r;
    const double SWL = SATTAB.SWL(r), SWC = SATTAB.SWC(r), SGCR = SATTAB.SGCR(r), SORW = SATTAB.SORW(r),
                 SORG = SATTAB.SORG(r);
    const double SOR = std::min(SORW, SORG);
    int tw = 0, to = 0, tg = 0;
    switch (b) {
    case Branch::THREE_PHASE:
        tw = wmx_above ? 1 : gmx_above ? 2 : 3;
        to = gmx_above ? (wmn_above ? 2 : 1) : (wmn_above ? 4 : 3);
        tg = !gmn_above ? 1 : wmn_above ? 4 : 3;
        break;
    case Branch::WATER_OIL:
        tw = wmx_above ? 1 : 2;
        to = wmn_above ? 2 : 1;
        break;
    case Branch::OIL_GAS:
        to = gmx_above ? 1 : 3;
        tg = !gmn_above ? 1 : 3;
        break;
    case Branch::WATER_GAS:
        tw = wmx_above ? 1 : 4;
        tg = !gmn_above ? 1 : 2;
        break;
    }
    double sw = 0.0, so = 0.0, sg = 0.0;
    switch (tw) {
    case 1: sw = b == Branch::WATER_GAS ? 1.0 - SWL : 1.0; break;
    case 2: sw = 1.0 - SORW - SWL; break;
    case 3: sw = 1.0 - SGCR - SORW - SWL; break;
    case 4: sw = 1.0 - SGCR - SWL; break;
    }
    switch (to) {
    case 1: so = 1.0 - SWC - SORW; break;
    case 2: so = 1.0 - SWL - SORW; break;
    case 3: so = 1.0 - SWC - SGCR - SORG; break;
    case 4: so = 1.0 - SWL - SGCR - SOR; break;
    }
    switch (tg) {
    case 1: sg = 1.0 - SWC - SGCR; break;
    case 2: sg = 1.0 - SWL - SGCR; break;
    case 3: sg = 1.0 - SWC - SORG - SGCR; break;
    case 4: sg = 1.0 - SWL - SOR - SGCR; break;
    }
    FacePhases p;
    p.Fw = e.Ew(tw);
    p.Fo = e.Eo(to);
    p.Fg = e.Eg(tg);
    p.Rw = sw * DZMIX;
    p.Ro = so * DZMIX;
    p.Rg = sg * DZMIX;
    return p;
}

// The upper face: its mixing zone reaches from ZT down to ZT + HM.
FaceKr upper_face(Branch b, const FacePhases& p, double zW, double zG, double ZT, double HM) {
    FaceKr f;
    const double ZM = ZT + HM;
    switch (b) {
    case Branch::THREE_PHASE:
        if (zG <= ZT && zW <= ZT)
            water_only(p, f);
        else if (zG <= ZT && zW <= ZM)
            oil_over_water(p, (zW - ZT) / HM, f);
        else if (zG <= ZT)
            oil_only(p, f);
        else if (zG <= ZM && zW <= ZM && zW == zG)
            gas_over_water(p, (zG - ZT) / HM, f);
        else if (zG <= ZM && zW <= ZM)
            gas_oil_water(p, (zG - ZT) / HM, (zW - zG) / HM, f);
        else if (zG <= ZM)
            gas_over_oil(p, (zG - ZT) / HM, f);
        else
            gas_only(p, f);
        break;
    case Branch::WATER_OIL:
        if (zW <= ZT)
            water_only(p, f);
        else if (zW <= ZM)
            oil_over_water(p, (zW - ZT) / HM, f);
        else
            oil_only(p, f);
        break;
    case Branch::OIL_GAS:
        if (zG <= ZT)
            oil_only(p, f);
        else if (zG <= ZM)
            gas_over_oil(p, (zG - ZT) / HM, f);
        else
            gas_only(p, f);
        break;
    case Branch::WATER_GAS:
        if (zG <= ZT)
            water_only(p, f);
        else if (zG <= ZM)
            gas_over_water(p, (zG - ZT) / HM, f);
        else
            gas_only(p, f);
        break;
    }
    return f;
}

// The lower face: its mixing zone reaches from ZB - HM down to ZB, shares measured from its top.
// A WOC exactly on the top of the lower mixing zone is the oil-over-water row (x = 0) in a
// three-phase run but water only in a water-oil run.
FaceKr lower_face(Branch b, const FacePhases& p, double zW, double zG, double ZB, double HM) {
    FaceKr f;
    const double ZM = ZB - HM;
    switch (b) {
    case Branch::THREE_PHASE:
        if (zG < ZM && zW < ZM)
            water_only(p, f);
        else if (zG < ZM && zW < ZB)
            oil_over_water(p, (zW - ZB + HM) / HM, f);
        else if (zG < ZM)
            oil_only(p, f);
        else if (zG < ZB && zW < ZB && zW == zG)
            gas_over_water(p, (zG - ZB + HM) / HM, f);
        else if (zG < ZB && zW < ZB)
            gas_oil_water(p, (zG - ZB + HM) / HM, (zW - zG) / HM, f);
        else if (zG < ZB)
            gas_over_oil(p, (zG - ZB + HM) / HM, f);
        else
            gas_only(p, f);
        break;
    case Branch::WATER_OIL:
        if (zW <= ZM)
            water_only(p, f);
        else if (zW < ZB)
            oil_over_water(p, (zW - ZB + HM) / HM, f);
        else
            oil_only(p, f);
        break;
    case Branch::OIL_GAS:
        if (zG < ZM)
            oil_only(p, f);
        else if (zG < ZB)
            gas_over_oil(p, (zG - ZB + HM) / HM, f);
        else
            gas_only(p, f);
        break;
    case Branch::WATER_GAS:
        if (zG < ZM)
            water_only(p, f);
        else if (zG < ZB)
            gas_over_water(p, (zG - ZB + HM) / HM, f);
        else
            gas_only(p, f);
        break;
    }
    return f;
}

void store_face(int face, int a, const FaceKr& f) {
    WATCEL.KRWF(face, a) = f.KRWF;
    WATCEL.DKRWWF(face, a) = f.DKRWWF;
    WATCEL.DKRWGF(face, a) = f.DKRWGF;
    OILCEL.KROF(face, a) = f.KROF;
    OILCEL.DKROWF(face, a) = f.DKROWF;
    OILCEL.DKROGF(face, a) = f.DKROGF;
    GASCEL.KRGF(face, a) = f.KRGF;
    GASCEL.DKRGWF(face, a) = f.DKRGWF;
    GASCEL.DKRGGF(face, a) = f.DKRGGF;
}

// Both faces of active cell a in grid cell n, upper first.
void faces(const ContactArrays& s, const EndPoints& e, Branch b, int n, int a) {
    const double H = DEPTHS.GROSS(n);
    const double ZT = DEPTHS.DEPTH(n) - H / 2.0, ZB = DEPTHS.DEPTH(n) + H / 2.0;
    const double DZMIX = NRTOL.DZMIX;
    const double HM = DZMIX * H;
    const double zW = WATCEL.WOCDEPTH(a), zG = GASCEL.GOCDEPTH(a);

    const FacePhases up = face_phases(b, e, DZMIX, s.WOCMXI(a) <= ZT, s.WOCMNI(a) <= ZT, s.GOCMXI(a) <= ZT,
                                      s.GOCMNI(a) <= ZT);
    store_face(1, a, upper_face(b, up, zW, zG, ZT, HM));
    const FacePhases down = face_phases(b, e, DZMIX, s.WOCMXI(a) < ZB, s.WOCMNI(a) < ZB, s.GOCMXI(a) < ZB,
                                        s.GOCMNI(a) < ZB);
    store_face(2, a, lower_face(b, down, zW, zG, ZB, HM));
}

// ---- Completions ---------------------------------------------------------------------------

// Members of a completion, by the masks of the rescaling table.
enum : unsigned { WCW = 1, WCG = 2, OCW = 4, OCG = 8, GCW = 16, GCG = 32 };

struct CompKr {
    Kr k;
    double& member(unsigned m) {
        switch (m) {
        case WCW: return k.DKRWW;
        case WCG: return k.DKRWG;
        case OCW: return k.DKROW;
        case OCG: return k.DKROG;
        case GCW: return k.DKRGW;
        default: return k.DKRGG;
        }
    }
    void zero(unsigned set) {
        for (unsigned m = WCW; m <= GCG; m <<= 1)
            if (set & m) member(m) = 0.0;
    }
    void scale(unsigned set, double f) {
        for (unsigned m = WCW; m <= GCG; m <<= 1)
            if (set & m) member(m) *= f;
    }
};

// The derivative sets of each branch: zeroed with a phase that has no length in the interval, and
// rescaled to the perforated length (or zeroed when the interval lies wholly in the zone).
struct RescaleSets {
    unsigned gas_zero, sg_derivs, oil_zero, water_zero, sw_derivs;
};
RescaleSets rescale_sets(Branch b) {
    switch (b) {
    case Branch::THREE_PHASE:
        return {GCG | GCW | OCG | WCG, GCG | OCG | WCG, OCG | OCW, WCG | GCW | OCW | WCW, GCW | OCW | WCW};
    case Branch::WATER_OIL: return {0, 0, OCW, OCW | WCW, OCW | WCW};
    case Branch::OIL_GAS: return {GCG | OCG, OCG | GCG, OCG, 0, 0};
    case Branch::WATER_GAS: return {GCG | GCW | WCG, GCG | WCG, 0, WCG | GCW | OCW | WCW, GCW | WCW};
    }
    return {0, 0, 0, 0, 0};
}

// One phase of a partly perforated completion: its value becomes the mean end point of its zone
// times the share of the interval in the zone. A zone of no thickness in the cell leaves the
// phase at 0 whatever length the interval has in it (rounding where the contacts meet).
void rescale(double& kr, double zone_sum, double len, double lp, double H, CompKr& c, unsigned zero_set,
             unsigned deriv_set) {
    if (len == 0.0 || zone_sum == 0.0) {
        kr = 0.0;
        c.zero(zero_set);
        return;
    }
    kr = kr / (zone_sum / (len / lp));
    if (len < lp)
        c.scale(deriv_set, H / lp);
    else if (len == lp)
        c.zero(deriv_set);
}

void completions(const ContactArrays& s, Branch b) {
    const TypeSets set = type_sets(b);
    const RescaleSets rs = rescale_sets(b);
    const bool water = set.water != 0, oil = set.oil != 0, gas = set.gas != 0;
    const int ncompt = completion_count();
    for (int c = 1; c <= ncompt; ++c) {
        const int a = WELIDX.NCMPCL(c);
        const int n = WELIDX.ICMP(c) + (WELIDX.JCMP(c) - 1) * GRIDMP.NX +
                      (WELIDX.KCMP(c) - 1) * GRIDMP.NX * GRIDMP.NY;
        const int r = WELCTL.KRCMP(c);
        const double H = DEPTHS.GROSS(n);

        // 1. Over the whole cell thickness.
        CompKr v;
        if (r == GRIDMP.IKRREG(a)) {
            v.k = {WATCEL.KRW(a), WATCEL.DKRWW(a), WATCEL.DKRWG(a), OILCEL.KRO(a), OILCEL.DKROW(a),
                   OILCEL.DKROG(a), GASCEL.KRG(a), GASCEL.DKRGW(a), GASCEL.DKRGG(a)};
        } else {
            const EndPoints e{r, set};
            zone_sums(s, e, a, v.k);
            zone_derivatives(s, e, b, a, H, v.k);
            if (b == Branch::OIL_GAS) v.k.DKRGW = 0.0;
        }

        // 2. Partly perforated: the lengths of the interval in each zone.
        const double top = CMPKR.PERFTP(c), bottom = CMPKR.PERFBT(c);
        const double lp = bottom - top;
        if (!(lp >= H - 0.01 * H)) {
            const double zW = WATCEL.WOCDEPTH(a), zG = GASCEL.GOCDEPTH(a);
            auto clip = [lp](double x) { return std::max(std::min(x, lp), 0.0); };
            double lg = 0.0, lo = 0.0, lw = 0.0;
            switch (b) {
            case Branch::THREE_PHASE:
                lg = clip(zG - top);
                lw = clip(bottom - zW);
                lo = std::max(lp - lg - lw, 0.0);
                break;
            case Branch::WATER_OIL:
                lo = clip(zW - top);
                lw = clip(bottom - zW);
                break;
            case Branch::OIL_GAS:
                lg = clip(zG - top);
                lo = clip(bottom - zG);
                break;
            case Branch::WATER_GAS:
                lg = clip(zW - top);
                lw = clip(bottom - zW);
                break;
            }
            double sum_w = 0.0, sum_o = 0.0, sum_g = 0.0;
            for (int t = 1; t <= 4; ++t) {
                if (holds(set.water, t)) sum_w += s.WZFRAC(t, a);
                if (holds(set.oil, t)) sum_o += s.OZFRAC(t, a);
                if (holds(set.gas, t)) sum_g += s.GZFRAC(t, a);
            }
            // 3. Gas, oil, water; the oil derivatives keep their cell rate.
            if (gas) rescale(v.k.KRG, sum_g, lg, lp, H, v, rs.gas_zero, rs.sg_derivs);
            if (oil) rescale(v.k.KRO, sum_o, lo, lp, H, v, rs.oil_zero, 0);
            if (water) rescale(v.k.KRW, sum_w, lw, lp, H, v, rs.water_zero, rs.sw_derivs);
        }

        CMPKR.KRWC(c) = v.k.KRW;
        CMPKR.DKRWCW(c) = v.k.DKRWW;
        CMPKR.DKRWCG(c) = v.k.DKRWG;
        CMPKR.KROC(c) = v.k.KRO;
        CMPKR.DKROCW(c) = v.k.DKROW;
        CMPKR.DKROCG(c) = v.k.DKROG;
        CMPKR.KRGC(c) = v.k.KRG;
        CMPKR.DKRGCW(c) = v.k.DKRGW;
        CMPKR.DKRGCG(c) = v.k.DKRGG;
    }
}

}  // namespace

void PROPSK(double* S1, double* S2, double* S3, double* S4, double* S5, double* S6, double* S7, double* S8,
            double* S9, double* S10, double* S11, double* S12, double* S13, double* S14) {
    const ContactArrays s{rt::View1<double>(S1, MXACT),
                          rt::View1<double>(S2, MXACT),
                          rt::View1<double>(S3, MXACT),
                          rt::View1<double>(S4, MXACT),
                          rt::View2<double>(S5, 4, MXACT),
                          rt::View2<double>(S6, 4, MXACT),
                          rt::View2<double>(S7, 4, MXACT),
                          rt::View1<double>(S8, MXACT),
                          rt::View1<double>(S9, MXACT),
                          rt::View1<double>(S10, MXACT),
                          rt::View1<double>(S11, MXACT),
                          // The zone types are 32-bit integers in the words of their slices.
                          rt::View1<std::int32_t>(reinterpret_cast<std::int32_t*>(S12), MXACT),
                          rt::View2<std::int32_t>(reinterpret_cast<std::int32_t*>(S13), 2, MXACT),
                          rt::View1<std::int32_t>(reinterpret_cast<std::int32_t*>(S14), MXACT)};
    const Branch b = branch_of_run();
    const TypeSets set = type_sets(b);

    // Cell values.
    for (int a = 1; a <= GRIDMP.NACT; ++a) {
        Kr k;
        zone_sums(s, EndPoints{GRIDMP.IKRREG(a), set}, a, k);
        WATCEL.KRW(a) = k.KRW;
        OILCEL.KRO(a) = k.KRO;
        GASCEL.KRG(a) = k.KRG;
    }

    // Derivatives and faces.
    const int ncell = GRIDMP.NX * GRIDMP.NY * GRIDMP.NZ;
    for (int n = 1; n <= ncell; ++n) {
        const int a = GRIDMP.IACT(n);
        if (a <= 0) continue;
        const EndPoints e{GRIDMP.IKRREG(a), set};
        Kr k;
        zone_derivatives(s, e, b, a, DEPTHS.GROSS(n), k);
        WATCEL.DKRWW(a) = k.DKRWW;
        WATCEL.DKRWG(a) = k.DKRWG;
        OILCEL.DKROW(a) = k.DKROW;
        OILCEL.DKROG(a) = k.DKROG;
        GASCEL.DKRGW(a) = k.DKRGW;
        GASCEL.DKRGG(a) = k.DKRGG;
        faces(s, e, b, n, a);
    }

    // Completions, from the cell values of this call.
    completions(s, b);
}
