// PROPMK, the relative permeabilities of the mixed distribution. The potentials see a cell's
// fluids segregated, the relative permeabilities up to three layers: a water zone below the
// effective water contact, a gas cap above the effective gas contact, and a dispersed middle
// zone between them, evaluated with the region's tables (Stone II for three-phase oil) at the
// middle-zone saturations. The effective contacts are the deepest accepted water contact and the
// shallowest accepted gas contact, or the current ones beyond them, so a zone shrinks with its
// contact but never grows back within a step. Every active cell in its region IKRREG, every
// completion over its whole cell in its own region KRCMP, then both faces of every cell.
#include <algorithm>

#include "simulator/init/sattab.hpp"
#include "simulator/props/props.hpp"
#include "simulator/props/three_phase_oil.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/wells.hpp"

namespace {

// The zones of one cell as a cell or a completion of region r sees them (nothing is stored).
struct Zones {
    int r;
    double Sw, So, Sg;
    double H, ZT, ZB;
    double ZW, ZG;      // effective water and gas contacts
    double FW, FG, FM;  // water-zone, gas-cap and middle-zone fractions of H
    double HT;          // thickness of the derivative transition beyond the contact history
    double woc, wocmax, goc, gocmin;

    double SWC() const { return SATTAB.SWC(r); }
    // Middle-zone saturations (FM > 0); not clamped, the look-ups extrapolate.
    double SWM() const { return (Sw - FW - FG * SWC()) / FM; }
    double SGM() const { return (Sg - (1.0 - SWC()) * FG) / FM; }
    double SOM() const { return So / FM; }
};

Zones zones(int n, int a, int r) {
    Zones z;
    z.r = r;
    z.Sw = SOLN.WSAT(a);
    z.So = SOLN.OSAT(a);
    z.Sg = SOLN.GSAT(a);
    z.H = DEPTHS.GROSS(n);
    z.ZT = DEPTHS.DEPTH(n) - z.H / 2.0;
    z.ZB = z.ZT + z.H;
    z.woc = WATCEL.WOCDEPTH(a);
    z.wocmax = WATCEL.WOCMAX(a);
    z.goc = GASCEL.GOCDEPTH(a);
    z.gocmin = GASCEL.GOCMIN(a);
    z.ZW = std::max(z.woc, z.wocmax);
    z.ZG = std::min(z.goc, z.gocmin);
    z.FW = z.ZW <= z.ZT ? 1.0 : z.ZW >= z.ZB ? 0.0 : (z.ZB - z.ZW) / z.H;
    z.FG = z.ZG >= z.ZB ? 1.0 : z.ZG <= z.ZT ? 0.0 : (z.ZG - z.ZT) / z.H;
    z.FM = 1.0 - z.FW - z.FG;
    z.HT = 0.019999999552965164 * z.H;  // 0.02 in single precision
    return z;
}

// f(i, zones) for every active cell i in grid order, then for every completion i.
template <class F>
void each_cell(F&& f) {
    const int ncell = GRIDMP.NX * GRIDMP.NY * GRIDMP.NZ;
    for (int n = 1; n <= ncell; ++n) {
        const int a = GRIDMP.IACT(n);
        if (a > 0) f(a, zones(n, a, GRIDMP.IKRREG(a)));
    }
}
template <class F>
void each_completion(F&& f) {
    const int ncomp = completion_count(), NX = GRIDMP.NX, NY = GRIDMP.NY;
    for (int c = 1; c <= ncomp; ++c) {
        const int n = WELIDX.ICMP(c) + (WELIDX.JCMP(c) - 1) * NX + (WELIDX.KCMP(c) - 1) * NX * NY;
        f(c, zones(n, WELIDX.NCMPCL(c), WELCTL.KRCMP(c)));
    }
}

// The derivative Dd of the dispersed middle zone turns into the contact derivative Dc over HT
// once the current contact moves beyond its history: the water contact below its deepest
// accepted depth, the gas contact above its shallowest.
double water_regime(const Zones& z, double Dd, double Dc) {
    if (z.FW == 0.0 || z.woc < z.wocmax) return Dd;
    if (z.woc <= z.wocmax + z.HT) {
        const double T = 1.0 - (z.woc - z.wocmax) / z.HT;
        return T * Dd + (1.0 - T) * Dc;
    }
    return Dc;
}
double gas_regime(const Zones& z, double Dd, double Dc) {
    if (z.FG == 0.0 || z.goc > z.gocmin) return Dd;
    if (z.goc >= z.gocmin - z.HT) {
        const double T = 1.0 - (z.gocmin - z.goc) / z.HT;
        return T * Dd + (1.0 - T) * Dc;
    }
    return Dc;
}

// The three members of one phase, of the cells or of the completions.
template <class A>
struct Members {
    A& KR;
    A& DW;  // by Sw
    A& DG;  // by Sg
};

template <class Each, class A>
void water(Each each, Members<A> m) {
    each([&](int i, const Zones& z) {
        m.DG(i) = 0.0;
        if (GRIDMP.IWAT != 1) {
            m.KR(i) = m.DW(i) = 0.0;
            return;
        }
        const double KRWE = SATTAB.KRWE(z.r, 1);
        if (z.FM <= 0.0) {
            m.KR(i) = z.FW * KRWE;
            m.DW(i) = 0.0;
            return;
        }
        double d = 0.0;
        const double krw = look_krw(z.r, z.SWM(), d);
        m.KR(i) = z.FW * KRWE + z.FM * krw;
        m.DW(i) = water_regime(z, d, KRWE / (1.0 - z.SWC()));
    });
}

template <class Each, class A>
void gas(Each each, Members<A> m) {
    each([&](int i, const Zones& z) {
        m.DW(i) = 0.0;
        if (GRIDMP.IGAS != 1) {
            m.KR(i) = m.DG(i) = 0.0;
        } else if (GRIDMP.IOIL == 1) {
            const double KRGE = SATTAB.KRGE(z.r, 1);
            if (z.FM <= 0.0) {
                m.KR(i) = z.FG * KRGE;
                m.DG(i) = 0.0;
                return;
            }
            double d = 0.0;
            const double krg = look_krg(z.r, z.SGM(), d);
            m.KR(i) = z.FG * KRGE + z.FM * krg;
            m.DG(i) = gas_regime(z, d, KRGE / (1.0 - z.SWC()));
        } else {
            // Water-gas run: krg is the krow-slot table against Sw, spread over all but the
            // water zone (no gas cap); Sg = 1 - Sw turns the sign of its slope.
            const double FM = 1.0 - z.FW;
            if (FM <= 0.0) {
                m.KR(i) = m.DG(i) = 0.0;
                return;
            }
            double d = 0.0;
            m.KR(i) = FM * look_krow(z.r, (z.Sw - z.FW) / FM, d);
            m.DG(i) = water_regime(z, -d, m.KR(i) / (1.0 - z.SWC()));
        }
    });
}

// Oil of two-phase runs, and of three-phase runs (pass A fills the scratch with the two-phase
// oil values of the middle zone at every index, pass B decides).
template <class Each, class A>
void oil(Each each, Members<A> m, double* KROGM, double* DKROGM, double* KROWM, double* DKROWM) {
    if (GRIDMP.IOIL != 1) {
        each([&](int i, const Zones&) { m.KR(i) = m.DW(i) = m.DG(i) = 0.0; });
    } else if (GRIDMP.IGAS != 1) {
        each([&](int i, const Zones& z) {
            m.DG(i) = 0.0;
            const double FM = 1.0 - z.FW;
            if (FM <= 0.0) {
                m.KR(i) = m.DW(i) = 0.0;
                return;
            }
            double d = 0.0;
            m.KR(i) = FM * look_krow(z.r, (z.Sw - z.FW) / FM, d);
            m.DW(i) = water_regime(z, d, -m.KR(i) / (1.0 - z.SWC()));
        });
    } else if (GRIDMP.IWAT != 1) {
        each([&](int i, const Zones& z) {
            m.DW(i) = 0.0;
            const double FM = 1.0 - z.FG;
            if (FM <= 0.0) {
                m.KR(i) = m.DG(i) = 0.0;
                return;
            }
            double d = 0.0;
            m.KR(i) = FM * look_krog(z.r, (z.Sg - (1.0 - z.SWC()) * z.FG) / FM, d);
            m.DG(i) = gas_regime(z, d, -m.KR(i) / (1.0 - z.SWC()));
        });
    } else {
        each([&](int i, const Zones& z) {
            const int j = i - 1;
            if (z.FM <= 0.0) {
                KROWM[j] = DKROWM[j] = KROGM[j] = DKROGM[j] = 0.0;
                return;
            }
            KROWM[j] = look_krow(z.r, z.SWM(), DKROWM[j]);
            KROGM[j] = look_krog(z.r, z.SGM(), DKROGM[j]);
        });
        each([&](int i, const Zones& z) {
            const int j = i - 1;
            double& KRO = m.KR(i);
            double& DKROW = m.DW(i);
            double& DKROG = m.DG(i);
            if (z.FM <= 0.0) {
                KRO = DKROW = DKROG = 0.0;
                return;
            }
            const double SWM = z.SWM(), SGM = z.SGM();
            double kwd = 0.0, kgd = 0.0;
            const double kw = look_krw(z.r, SWM, kwd);
            const double kg = look_krg(z.r, SGM, kgd);
            // The dispersed rules at the middle-zone saturations with the middle zone's own
            // water and gas curves; a one-sided rule keeps both two-phase derivatives.
            three_phase_oil(z.r, SWM, z.SOM(), SGM, kw, kwd, kg, kgd, KROWM[j], DKROWM[j], KROGM[j], DKROGM[j], KRO,
                            DKROW, DKROG, true);
            // The value scales with the middle zone; the derivatives do not (SWM and SGM move
            // by 1/FM per unit of Sw and Sg).
            KRO = KRO * z.FM;
            const double Dc = -KRO / (1.0 - z.SWC());
            DKROG = gas_regime(z, DKROG, Dc);
            DKROW = water_regime(z, DKROW, Dc);
            if (KRO <= 0.0) KRO = DKROW = DKROG = 0.0;
        });
    }
}

// Both faces of every active cell, from the cell values of this call: a zone thicker than the
// mixing zone HM presents its end point alone, a thinner one is blended with the middle zone in
// proportion to its share of HM, a face without a zone behind it presents the cell values.
void faces() {
    const bool water = GRIDMP.IWAT == 1, oil = GRIDMP.IOIL == 1, gas = GRIDMP.IGAS == 1;
    each_cell([&](int a, const Zones& z) {
        const int r = z.r;
        const double KRWE = SATTAB.KRWE(r, 1), KRGE = SATTAB.KRGE(r, 1);
        const double HM = NRTOL.DZMIX * z.H;
        // The middle zone's bare water and gas curves. An empty middle zone has no saturations
        // and contributes nothing; a run without oil builds no krg table.
        double mw = 0.0, dmw = 0.0, mg = 0.0, dmg = 0.0;
        if (z.FM > 0.0) {
            if (water) mw = look_krw(r, z.SWM(), dmw);
            if (gas && oil) mg = look_krg(r, z.SGM(), dmg);
        }

        struct Face {
            double KRW = 0.0, DKRWW = 0.0, DKRWG = 0.0, KRO = 0.0, DKROW = 0.0, DKROG = 0.0, KRG = 0.0,
                   DKRGW = 0.0, DKRGG = 0.0;
        };
        const Face cell{WATCEL.KRW(a), WATCEL.DKRWW(a), WATCEL.DKRWG(a), OILCEL.KRO(a), OILCEL.DKROW(a),
                        OILCEL.DKROG(a), GASCEL.KRG(a),  GASCEL.DKRGW(a), GASCEL.DKRGG(a)};
        // A blend: A of the zone's end point, B = 1 - A of the middle zone.
        const auto blend = [&](double A) {
            const double B = 1.0 - A;
            Face f;
            f.KRW = B * mw;
            f.DKRWW = B * dmw;
            f.KRO = B * cell.KRO;
            f.DKROW = B * cell.DKROW;
            f.DKROG = B * cell.DKROG;
            f.KRG = B * mg;
            f.DKRGG = B * dmg;
            return f;
        };

        Face up;
        if (z.ZW <= z.ZT) {
            up.KRW = KRWE;
        } else if (!gas) {
            up.KRW = cell.KRW;
            up.DKRWW = cell.DKRWW;
            up.KRO = cell.KRO;
            up.DKROW = cell.DKROW;
        } else if (oil && z.ZG > z.ZT + HM) {
            up.KRG = KRGE;
        } else if (oil && z.ZG > z.ZT) {
            const double A = (z.ZG - z.ZT) / HM;
            up = blend(A);
            up.KRG = A * KRGE + (1.0 - A) * mg;
        } else {
            up = cell;
        }

        Face down;
        if (z.ZG >= z.ZB) {
            down.KRG = KRGE;
        } else if (!water) {
            down.KRO = cell.KRO;
            down.DKROG = cell.DKROG;
            down.KRG = cell.KRG;
            down.DKRGG = cell.DKRGG;
        } else if (z.ZW < z.ZB - HM) {
            down.KRW = KRWE;
        } else if (z.ZW >= z.ZB) {
            down = cell;
        } else {
            const double A = (z.ZB - z.ZW) / HM;
            down = blend(A);
            down.KRW = A * KRWE + (1.0 - A) * mw;
        }

        const Face* f[3] = {nullptr, &up, &down};
        for (int k = 1; k <= 2; ++k) {
            WATCEL.KRWF(k, a) = f[k]->KRW;
            WATCEL.DKRWWF(k, a) = f[k]->DKRWW;
            WATCEL.DKRWGF(k, a) = f[k]->DKRWG;
            OILCEL.KROF(k, a) = f[k]->KRO;
            OILCEL.DKROWF(k, a) = f[k]->DKROW;
            OILCEL.DKROGF(k, a) = f[k]->DKROG;
            GASCEL.KRGF(k, a) = f[k]->KRG;
            GASCEL.DKRGWF(k, a) = f[k]->DKRGW;
            GASCEL.DKRGGF(k, a) = f[k]->DKRGG;
        }
    });
}

}  // namespace

void PROPMK(double* T1, double* T2, double* T3, double* T4) {
    const auto cells = [](auto&& f) { each_cell(f); };
    const auto comps = [](auto&& f) { each_completion(f); };
    using C = block::Cell;
    using P = block::Comp;

    water(cells, Members<C>{WATCEL.KRW, WATCEL.DKRWW, WATCEL.DKRWG});
    water(comps, Members<P>{CMPKR.KRWC, CMPKR.DKRWCW, CMPKR.DKRWCG});
    gas(cells, Members<C>{GASCEL.KRG, GASCEL.DKRGW, GASCEL.DKRGG});
    gas(comps, Members<P>{CMPKR.KRGC, CMPKR.DKRGCW, CMPKR.DKRGCG});
    oil(cells, Members<C>{OILCEL.KRO, OILCEL.DKROW, OILCEL.DKROG}, T1, T2, T3, T4);
    oil(comps, Members<P>{CMPKR.KROC, CMPKR.DKROCW, CMPKR.DKROCG}, T1, T2, T3, T4);
    faces();
}
