// EQUILX, the gravity-capillary equilibration of the initial state: the contact pressures, then
// per active cell the hydrostatic pressure, the saturations (from the capillary curves in the
// dispersed distribution, from sharp contacts inside the cell otherwise), Rs and the in-cell
// contacts, all into the start-of-step arrays of OLDSOL and the contact history. A pressure or
// saturation that does not settle keeps its last value and is reported in a warning box.
#include "simulator/init/equilx.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/init/cell_span.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/init/pc_inversion.hpp"
#include "simulator/init/sattab.hpp"
#include "simulator/props/cappre.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/props/points.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/step_control.hpp"
#include "simulator/services/services.hpp"
#include "simulator/services/stop_notes.hpp"

namespace {

constexpr double G = 9.806650161743164;  // 9.80665 in single precision
constexpr double PRESSURE_TOL = 1.4503052E-8;  // relative change that ends the pressure passes
constexpr int MAX_PASSES = 50;

double rho_w(double p) {
    double rho = 0.0, d = 0.0;
    DENWWW(rho, d, p);
    return rho;
}
double rho_g(double p) {
    double rho = 0.0, d = 0.0;
    DENGGG(rho, d, p);
    return rho;
}
double rho_o(double p, double rs) {
    double rho = 0.0, dp = 0.0, dr = 0.0;
    DENOOO(rho, dp, dr, p, rs);
    return rho;
}
double rs_sat(double p) {
    double rs = 0.0, d = 0.0;
    SATRSX(rs, d, p);
    return rs;
}

double pcow(int r, double sw) {
    double pcw = 0.0, pcg = 0.0;
    CAPPRE(r, sw, 0.0, pcw, pcg);
    return pcw;
}
double pcgo(int r, double sg) {
    double pcw = 0.0, pcg = 0.0;
    CAPPRE(r, 0.0, sg, pcw, pcg);
    return pcg;
}

// Where a sharp contact C lies against a cell from Dtop to Dbot: a bottom at C is above it, a top
// at C below it. A face within rounding of C (a few units in the last place) counts as lying on
// it: layer tops summed from the thicknesses may fall a rounding error beside a contact given on
// a face, and the cell would start with a saturation near 1E-13 of the other fluid.
enum class Side { Above, Cut, Below };
bool on_contact(double C, double d) {
    return std::abs(d - C) <= 8.0 * std::numeric_limits<double>::epsilon() * std::max(std::abs(C), std::abs(d));
}
Side side_of(double C, double dtop, double dbot) {
    if (dbot <= C || on_contact(C, dbot)) return Side::Above;
    if (dtop >= C || on_contact(C, dtop)) return Side::Below;
    return Side::Cut;
}

// The upper fluid's share of the cell thickness H scaled to Somax, by the side of contact C.
double upper_share(Side s, double C, double dtop, double H, double somax) {
    switch (s) {
    case Side::Above: return somax;
    case Side::Cut: return (C - dtop) * somax / H;
    default: return 0.0;
    }
}

// The in-cell depth of contact C: C itself in a cut cell, the bottom above it, the top below.
double cell_contact(Side s, double C, double dtop, double dbot) {
    switch (s) {
    case Side::Above: return dbot;
    case Side::Cut: return C;
    default: return dtop;
    }
}

// The pressure test of one pass: relative change, or the absolute change when P is 0.
bool settled(double P, double Pold) {
    if (P == 0.0) return std::abs(P - Pold) < PRESSURE_TOL;
    return std::abs((P - Pold) / P) < PRESSURE_TOL;
}

// A length or pressure label of the deck's unit set without its padding.
std::string unit_label(int k) {
    return rt::trimmed(UNITLB.LABEL(k));
}

// The warning of a cell whose pressure passes or saturation inversion did not settle; the last
// value stands. Cells of one layer usually share their depth and region and so their result:
// a repeat of the previous warning of the same kind (`last`, by kind) is not written again.
enum class Unsettled { Pressure, Water, Gas };
struct unsettled_place {
    int r = 0;
    double D = 0.0;
};
void unsettled_warning(unsettled_place (&last)[3], Unsettled what, int r, double D, double value) {
    unsettled_place& place = last[static_cast<int>(what)];
    if (place.r == r && place.D == D) return;
    place = {r, D};

    static const rt::Format WHERE("('IN SATURATION REGION',I4,' AT DEPTH',F12.3,1X,A)");
    static const rt::Format KEPT_SAT("('THE LAST VALUE IS KEPT: ',A2,' =',F10.6)");
    static const rt::Format KEPT_P("('THE LAST VALUE IS KEPT: P =',F14.1,1X,A)");
    static const rt::Format PASSES(
        "('THE HYDROSTATIC PRESSURE OF THE EQUILIBRATION DID NOT SETTLE IN',I3,' PASSES')");
    const std::string where = rt::format1(WHERE, {r, D / UNITCV.CFLEN, unit_label(1)});
    switch (what) {
    case Unsettled::Pressure:
        write_sim_box(IOUNIT.IUDBG, SimBox::Warning,
                      {rt::format1(PASSES, {MAX_PASSES}), where,
                       rt::format1(KEPT_P, {value / UNITCV.CFPRES, unit_label(2)})},
                      "");
        break;
    case Unsettled::Water:
        write_sim_box(IOUNIT.IUDBG, SimBox::Warning,
                      {"THE WATER SATURATION OF THE EQUILIBRATION DID NOT CONVERGE", where,
                       rt::format1(KEPT_SAT, {"SW", value})},
                      "");
        break;
    case Unsettled::Gas:
        write_sim_box(IOUNIT.IUDBG, SimBox::Warning,
                      {"THE GAS SATURATION OF THE EQUILIBRATION DID NOT CONVERGE", where,
                       rt::format1(KEPT_SAT, {"SG", value})},
                      "");
        break;
    }
}

void no_water_warning() {
    static const rt::Format BOX(
        "(///1X,6('===== WARNING =====')///"
        "5X,' MOBILE WATER IS NOT ALLOWED IN THIS MODEL             '/"
        "5X,' WATER SATURATION IS FIXED AT CONNATE SATURATION       ')");
    rt::write(IOUNIT.IUDBG, BOX, {});
    note_warning_box(IOUNIT.IUDBG, rt::format(BOX, {}));
}

}  // namespace

void EQUILX(int IRTYPE, double PINIT, double DREF, double RSINIT) {
    const int type = IRTYPE == 1 || IRTYPE == 2 ? IRTYPE : 3;
    const int IWAT = GRIDMP.IWAT;
    const bool dispersed = GRIDMP.IFDIST == 0;
    const int ncell = GRIDMP.NX * GRIDMP.NY * GRIDMP.NZ;
    double& WOC = DEPTHS.WOC;
    double& GOC = DEPTHS.GOC;

    // Step 1, set-up.
    DEPTHS.GRAV = G;
    const double g = DEPTHS.GRAV;
    double dmax = DEPTHS.DEPTH(1);
    for (int n = 1; n <= ncell; ++n) dmax = std::max(dmax, DEPTHS.DEPTH(n) + DEPTHS.GROSS(n) / 2.0);
    if (IWAT == 0) {
        no_water_warning();
        WOC = dmax;
    }

    // Step 2, contact pressures (densities evaluated once).
    double Pwoc = 0.0, Pgoc = 0.0;
    double rho_oc = 0.0, rho_wc = 0.0, rho_gc = 0.0;  // at the water-oil (gas-water) contact
    double rho_og = 0.0, rho_gg = 0.0;                // at the gas-oil contact (type 2)
    if (type == 1) {
        const double rho_ref = IWAT == 1 && DREF > WOC ? rho_w(PINIT) : rho_o(PINIT, RSINIT);
        Pwoc = PINIT + rho_ref * g * (WOC - DREF);
        rho_oc = rho_o(Pwoc, RSINIT);
        rho_wc = IWAT == 1 ? rho_w(Pwoc) : rho_oc;
    } else if (type == 2) {
        Pgoc = PINIT;
        RSINIT = rs_sat(Pgoc);
        rho_og = rho_o(Pgoc, RSINIT);
        rho_gg = rho_g(Pgoc);
        if (IWAT == 1) {
            Pwoc = Pgoc + rho_og * g * (WOC - GOC);
            rho_wc = rho_w(Pwoc);
            rho_oc = rho_o(Pwoc, RSINIT);
        } else {
            WOC = GOC;
            Pwoc = Pgoc;
            rho_oc = rho_wc = rho_og;
        }
    } else {
        const double rho_ref = DREF <= WOC ? rho_g(PINIT) : rho_w(PINIT);
        Pwoc = PINIT + rho_ref * g * (WOC - DREF);
        GOC = WOC;
        rho_wc = rho_w(Pwoc);
        rho_gc = rho_g(Pwoc);
    }

    unsettled_place last_warning[3];
    for (int n = 1; n <= ncell; ++n) {
        const int L = GRIDMP.IACT(n);
        if (L == 0) continue;
        const auto [D, H, dtop, dbot] = cell_span_of(n);
        const int r = GRIDMP.IKRREG(L);
        const double swc = SATTAB.SWC(r);
        const double somax = 1.0 - swc;

        double pcwmax = 0.0, pcgmax = 0.0;
        if (dispersed) CAPPRE(r, swc, 1.0 - swc, pcwmax, pcgmax);

        // Step 3, cell pressure.
        double hgo = 0.0;
        if (type == 2 && rho_og - rho_gg > 0.0) hgo = pcgmax / ((rho_og - rho_gg) * g);
        double P = 0.0;
        if (type == 1) {
            P = D <= WOC ? Pwoc + rho_oc * g * (D - WOC) : Pwoc + rho_wc * g * (D - WOC);
        } else if (type == 2) {
            if (D > WOC)
                P = Pwoc + rho_wc * g * (D - WOC);
            else if (D >= GOC - hgo)
                P = Pwoc + rho_oc * g * (D - WOC);
            else
                P = Pwoc + rho_oc * g * (GOC - WOC) + rho_gg * g * (D - GOC);
        } else {
            P = D <= WOC ? Pwoc + rho_gc * g * (D - WOC) : Pwoc + rho_wc * g * (D - WOC);
        }
        double Po = 0.0, Pw = 0.0, Pg = 0.0;
        bool p_settled = false;
        for (int pass = 1; pass <= MAX_PASSES && !p_settled; ++pass) {
            const double Pold = P;
            if (type == 1) {
                Po = Pwoc + rho_o(Pold, RSINIT) * g * (D - WOC);
                Pw = IWAT == 1 ? Pwoc + rho_w(Pold) * g * (D - WOC) : Po;
                P = D <= WOC ? Po : Pw;
            } else if (type == 2) {
                const double rho = rho_o(Pold, RSINIT);
                Pg = Pwoc + rho * g * (GOC - WOC) + rho_g(Pold) * g * (D - GOC);
                Po = Pwoc + rho * g * (D - WOC);
                Pw = IWAT == 1 ? Pwoc + rho_w(Pold) * g * (D - WOC) : Po;
                if (D > WOC)
                    P = Pw;
                else if (D >= GOC - hgo)
                    P = Po;
                else
                    P = Pg - pcgmax;
            } else {
                Pw = Pwoc + rho_w(Pold) * g * (D - WOC);
                Pg = Pwoc + rho_g(Pold) * g * (D - WOC);
                P = D <= WOC ? Pg : Pw;
            }
            p_settled = settled(P, Pold);
        }
        if (!p_settled) unsettled_warning(last_warning, Unsettled::Pressure, r, D, P);
        OLDSOL.POLD(L) = P;

        // Step 4, saturations.
        double sw = 0.0, so = 0.0, sg = 0.0;
        if (dispersed) {
            const double pcw_target = type == 3 ? Pg - Pw : Po - Pw;
            const bool all_water = type == 1 ? pcw_target < 0.0 : pcw_target <= 0.0;
            if (all_water)
                sw = 1.0;
            else if (pcw_target < pcwmax) {
                const pc_inversion inv =
                    invert_water([r](double s) { return pcow(r, s); }, pcw_target, swc, pcwmax);
                sw = inv.s;
                if (!inv.converged) unsettled_warning(last_warning, Unsettled::Water, r, D, sw);
            } else
                sw = swc;
            if (type == 1) {
                so = 1.0 - sw;
            } else if (type == 3) {
                sg = 1.0 - sw;
            } else {
                if (IWAT == 0) sw = swc;
                const double pcg_target = Pg - Po;
                const double sgmax = 1.0 - sw;
                const double pcgsat = pcgo(r, sgmax);
                if (pcg_target <= 0.0)
                    sg = 0.0;
                else if (pcg_target < pcgsat) {
                    const pc_inversion inv = invert_gas([r](double s) { return pcgo(r, s); },
                                                        pcg_target, sgmax, pcgsat);
                    sg = inv.s;
                    if (!inv.converged) unsettled_warning(last_warning, Unsettled::Gas, r, D, sg);
                } else
                    sg = sgmax;
                so = 1.0 - sw - sg;
            }
        } else {
            const Side at_woc = side_of(WOC, dtop, dbot);
            if (type == 1) {
                so = upper_share(at_woc, WOC, dtop, H, somax);
                sw = 1.0 - so;
            } else if (type == 2) {
                if (IWAT == 1) {
                    switch (at_woc) {
                    case Side::Above: sw = swc; break;
                    case Side::Cut: sw = 1.0 - (WOC - dtop) * somax / H; break;
                    default: sw = 1.0;
                    }
                } else {
                    sw = swc;
                }
                sg = upper_share(side_of(GOC, dtop, dbot), GOC, dtop, H, somax);
                so = 1.0 - sw - sg;
            } else {
                sg = upper_share(at_woc, WOC, dtop, H, somax);
                sw = 1.0 - sg;
            }
        }
        OLDSOL.SWOLD(L) = sw;
        OLDSOL.SOOLD(L) = so;
        OLDSOL.SGOLD(L) = sg;

        // Step 5, solution gas-oil ratio.
        double rs = 0.0;
        if (type == 1) {
            rs = RSINIT;
        } else if (type == 2) {
            if (so <= 0.0 || (P > Pgoc && sg <= 0.0) || P == Pgoc)
                rs = RSINIT;
            else
                rs = rs_sat(P);
        }
        OLDSOL.RSOLD(L) = rs;

        // Step 6, in-cell contacts (a dispersed type 1 cell takes its bottom too).
        double woc_cell = dbot, goc_cell = dtop;
        if (!dispersed) {
            if (type == 1) {
                woc_cell = cell_contact(side_of(WOC, dtop, dbot), WOC, dtop, dbot);
            } else if (type == 2) {
                if (IWAT == 1) woc_cell = cell_contact(side_of(WOC, dtop, dbot), WOC, dtop, dbot);
                goc_cell = cell_contact(side_of(GOC, dtop, dbot), GOC, dtop, dbot);
            } else {
                woc_cell = goc_cell = cell_contact(side_of(WOC, dtop, dbot), WOC, dtop, dbot);
            }
        }
        OLDSOL.WOCOLD(L) = WATCEL.WOCMAX(L) = WATCEL.WOCMIN(L) = woc_cell;
        OLDSOL.GOCOLD(L) = GASCEL.GOCMAX(L) = GASCEL.GOCMIN(L) = goc_cell;
    }

    // Step 7: a model without capillary pressure runs dispersed once initialised.
    if (GRIDMP.IFDIST == -1) GRIDMP.IFDIST = 0;
}
