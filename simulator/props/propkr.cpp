// PROPKR, the relative permeabilities of the dispersed distribution with their derivatives by Sw
// and Sg: every active cell in its region IKRREG, every well completion in its own region KRCMP
// at the saturations of its cell, and both faces of every cell (the cell's own values). The
// three-phase oil relative permeability is Stone's second model normalised by kro at connate
// water, KROE(r,1).
#include "simulator/state/grid_map.hpp"
#include "simulator/init/sattab.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/props/props.hpp"
#include "simulator/props/three_phase_oil.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/wells.hpp"

namespace {

// A point evaluated: its region and the saturations of its cell.
struct Point {
    int r;
    double Sw, So, Sg;
};

struct CellPoints {
    int count() const { return GRIDMP.NACT; }
    Point operator()(int L) const { return {GRIDMP.IKRREG(L), SOLN.WSAT(L), SOLN.OSAT(L), SOLN.GSAT(L)}; }
};

struct CompletionPoints {
    int n;
    int count() const { return n; }
    Point operator()(int c) const {
        const int L = WELIDX.NCMPCL(c);
        return {WELCTL.KRCMP(c), SOLN.WSAT(L), SOLN.OSAT(L), SOLN.GSAT(L)};
    }
};

template <class Points, class A>
void water(const Points& pts, A& KR, A& DW, A& DG) {
    for (int i = 1; i <= pts.count(); ++i) {
        double d = 0.0;
        if (GRIDMP.IWAT == 1) {
            const Point p = pts(i);
            KR(i) = look_krw(p.r, p.Sw, d);
        } else {
            KR(i) = 0.0;
        }
        DW(i) = d;
        DG(i) = 0.0;
    }
}

template <class Points, class A>
void gas(const Points& pts, A& KR, A& DW, A& DG) {
    for (int i = 1; i <= pts.count(); ++i) {
        double d = 0.0;
        if (GRIDMP.IGAS == 1 && GRIDMP.IOIL == 1) {
            const Point p = pts(i);
            KR(i) = look_krg(p.r, p.Sg, d);
        } else if (GRIDMP.IGAS == 1) {
            // Water-gas run: krg is the krow-slot table against Sw; Sw = 1 - Sg turns the sign.
            const Point p = pts(i);
            KR(i) = look_krow(p.r, p.Sw, d);
            d = -d;
        } else {
            KR(i) = 0.0;
        }
        DG(i) = d;
        DW(i) = 0.0;
    }
}

template <class Points, class A>
void oil(const Points& pts, A& KR, A& DW, A& DG, const A& KRW_, const A& DKRWW_, const A& KRG_,
         const A& DKRGG_, double* T1, double* T2, double* T3, double* T4) {
    const int n = pts.count();
    if (GRIDMP.IOIL != 1) {
        for (int i = 1; i <= n; ++i) KR(i) = DW(i) = DG(i) = 0.0;
    } else if (GRIDMP.IGAS != 1) {
        for (int i = 1; i <= n; ++i) {
            const Point p = pts(i);
            double d = 0.0;
            KR(i) = look_krow(p.r, p.Sw, d);
            DW(i) = d;
            DG(i) = 0.0;
        }
    } else if (GRIDMP.IWAT != 1) {
        for (int i = 1; i <= n; ++i) {
            const Point p = pts(i);
            double d = 0.0;
            KR(i) = look_krog(p.r, p.Sg, d);
            DG(i) = d;
            DW(i) = 0.0;
        }
    } else {
        // Pass A: the two-phase oil values of every point; pass B: the decision.
        for (int i = 1; i <= n; ++i) {
            const Point p = pts(i);
            T1[i - 1] = look_krog(p.r, p.Sg, T2[i - 1]);
            T3[i - 1] = look_krow(p.r, p.Sw, T4[i - 1]);
        }
        for (int i = 1; i <= n; ++i) {
            const Point p = pts(i);
            three_phase_oil(p.r, p.Sw, p.So, p.Sg, KRW_(i), DKRWW_(i), KRG_(i), DKRGG_(i), T3[i - 1], T4[i - 1],
                            T1[i - 1], T2[i - 1], KR(i), DW(i), DG(i));
        }
    }
}

}  // namespace

void PROPKR(double* T1, double* T2, double* T3, double* T4) {
    const CellPoints cells;
    const CompletionPoints comps{completion_count()};

    water(cells, WATCEL.KRW, WATCEL.DKRWW, WATCEL.DKRWG);
    water(comps, CMPKR.KRWC, CMPKR.DKRWCW, CMPKR.DKRWCG);
    gas(cells, GASCEL.KRG, GASCEL.DKRGW, GASCEL.DKRGG);
    gas(comps, CMPKR.KRGC, CMPKR.DKRGCW, CMPKR.DKRGCG);
    oil(cells, OILCEL.KRO, OILCEL.DKROW, OILCEL.DKROG, WATCEL.KRW, WATCEL.DKRWW, GASCEL.KRG,
        GASCEL.DKRGG, T1, T2, T3, T4);
    oil(comps, CMPKR.KROC, CMPKR.DKROCW, CMPKR.DKROCG, CMPKR.KRWC, CMPKR.DKRWCW, CMPKR.KRGC,
        CMPKR.DKRGCG, T1, T2, T3, T4);

    // Faces: the cell's own values on both.
    for (int L = 1; L <= GRIDMP.NACT; ++L) {
        for (int f = 1; f <= 2; ++f) {
            WATCEL.KRWF(f, L) = WATCEL.KRW(L);
            WATCEL.DKRWWF(f, L) = WATCEL.DKRWW(L);
            WATCEL.DKRWGF(f, L) = WATCEL.DKRWG(L);
            OILCEL.KROF(f, L) = OILCEL.KRO(L);
            OILCEL.DKROWF(f, L) = OILCEL.DKROW(L);
            OILCEL.DKROGF(f, L) = OILCEL.DKROG(L);
            GASCEL.KRGF(f, L) = GASCEL.KRG(L);
            GASCEL.DKRGWF(f, L) = GASCEL.DKRGW(L);
            GASCEL.DKRGGF(f, L) = GASCEL.DKRGG(L);
        }
    }
}
