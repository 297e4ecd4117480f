// GRFDAT: the time and every selected recurrent cell variable over the active cells, in the
// deck's units, appended to CASE.GRO as one record set; the printed note goes to CASE.PRN.
#include "simulator/report/grfdat.hpp"

#include <algorithm>

#include "runtime/format.hpp"
#include "simulator/props/points.hpp"
#include "simulator/report/grf_records.hpp"
#include "simulator/report/grptab.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/field_totals.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/output_control.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/sat_tables.hpp"

namespace {

// A potential is written only above the phase's immobile saturation plus this margin.
constexpr double MARGIN = 0.0001;
// Density of a phase the run does not have, kg/m3.
constexpr double ABSENT_DENSITY = 0.001;

// 1 / B of a phase as a formation volume factor; 0 where the phase has no 1 / B.
double fvf(double rb) { return rb > 0.0 ? 1.0 / rb : 0.0; }

// The contact C held within the cell's own depth interval.
double clamp_to_cell(double C, int n) {
    const double bottom = DEPTHS.GROSS(n) / 2.0 + DEPTHS.DEPTH(n);
    const double top = DEPTHS.DEPTH(n) - DEPTHS.GROSS(n) / 2.0;
    if (C >= bottom) return bottom;
    if (C <= top) return top;
    return C;
}

// The residual oil of active cell a in region r.
double residual_oil(int a, int r) {
    const double S1 = SOLN.WSAT(a) - SATTAB.SWL(r);
    const double S2 = SOLN.GSAT(a) - SATTAB.SGCR(r);
    if (S2 > 0.0) return S1 > 0.0 ? std::min(SATTAB.SORW(r), SATTAB.SORG(r)) : SATTAB.SORG(r);
    return SATTAB.SORW(r);
}

// The potential of one phase (item 1 water, 2 oil, 3 gas) over the active cells, referred to the
// initial water-oil contact (or the gas-oil contact in a run without water that has one).
void potentials(int item, double* W) {
    double rho = ABSENT_DENSITY, d1 = 0.0, d2 = 0.0;
    const double P = FLDSUM.PAVGC;
    if (item == 1 && GRIDMP.IWAT != 0) DENWWW(rho, d1, P);
    if (item == 2 && GRIDMP.IOIL != 0) DENOOO(rho, d1, d2, P, FLDSUM.RSAVG);
    if (item == 3 && GRIDMP.IGAS != 0) DENGGG(rho, d1, P);
    const bool to_woc = GRIDMP.IWAT == 1 || DEPTHS.GOC == 0.0;
    for_grid_cells([&](int n, int, int, int) {
        const int a = GRIDMP.IACT(n);
        if (a < 1) return;
        const int r = GRIDMP.IKRREG(a);
        const double DZ = (to_woc ? DEPTHS.WOC : DEPTHS.GOC) - DEPTHS.DEPTH(n);
        const double head = rho * DZ * DEPTHS.GRAV + SOLN.PRESS(a);
        double v = 0.0;
        if (item == 1 && SOLN.WSAT(a) > SATTAB.SWL(r) + MARGIN) v = head - WATCEL.PCOW(a);
        if (item == 2 && SOLN.OSAT(a) > residual_oil(a, r) + MARGIN) v = head;
        if (item == 3 && SOLN.GSAT(a) > SATTAB.SGCR(r) + MARGIN) v = head + GASCEL.PCOG(a);
        W[a - 1] = v / UNITCV.CFPRES;
    });
}

// The change of the cell's contact from the initial contact held within the cell.
void contact_changes(int item, double* W) {
    for_grid_cells([&](int n, int, int, int) {
        const int a = GRIDMP.IACT(n);
        if (a < 1) return;
        const double v = item == 32 ? WATCEL.WOCDEPTH(a) - clamp_to_cell(DEPTHS.WOC, n)
                                    : GASCEL.GOCDEPTH(a) - clamp_to_cell(DEPTHS.GOC, n);
        W[a - 1] = v / UNITCV.CFLEN;
    });
}

double cell_value(int item, int a) {
    const block::UNITCV& u = UNITCV;
    switch (item) {
        case 4: return SOLN.PRESS(a) / u.CFPRES;
        case 5: return grf_saturation(SOLN.WSAT(a));
        case 6: return grf_saturation(SOLN.OSAT(a));
        case 7: return grf_saturation(SOLN.GSAT(a));
        case 23: return SOLN.RS(a) / u.CFGOR;
        case 24: return OILCEL.PBUB(a) / u.CFPRES;
        case 8: return (1.0 / WATCEL.RVISW(a)) / u.CFVISC;
        case 9: return (1.0 / OILCEL.RVISO(a)) / u.CFVISC;
        case 10: return (1.0 / GASCEL.RVISG(a)) / u.CFVISC;
        case 11: return WATCEL.KRW(a);
        case 12: return OILCEL.KRO(a);
        case 13: return GASCEL.KRG(a);
        case 14: return fvf(WATCEL.RBW(a));
        case 15: return fvf(OILCEL.RBO(a));
        case 16: return fvf(GASCEL.RBG(a)) / u.CFBG;
        case 17: return WATCEL.RHOW(a) / u.CFLGRV;
        case 18: return OILCEL.RHOO(a) / u.CFLGRV;
        case 19: return GASCEL.RHOG(a) / u.CFGGRV;
        case 30: return WATCEL.WOCDEPTH(a) / u.CFLEN;
        case 31: return GASCEL.GOCDEPTH(a) / u.CFLEN;
        default: return 0.0;
    }
}

}  // namespace

double grf_saturation(double S) { return S < 1.0e-10 ? 0.0 : S; }

void GRFDAT(double* W) {
    static const rt::Format NOTE(
        "(//5X,'GRAPHICS RECORD WRITTEN AT TIME STEP       ',I10/5X,'                           "
        "TIME (DAYS)     ',F10.2)");
    const double t = SOLN.TIME / UNITCV.CFTIME;

    // 1. The note (in the time unit of the unit set, labelled DAYS in each).
    rt::write(IOUNIT.IUPRN, NOTE, {RUNCTL.ITIME, t});

    // 2. The time.
    const int gro = IOUNIT.IUGRO;
    write_grf_array(gro, &t, 1);

    // 3. The selected arrays in the index order.
    const int NACT = GRIDMP.NACT;
    for (int m : grf_index_order(2)) {
        if (OUTCTL.OUTFLG(m, 4) <= 0) continue;
        if (m <= 3) {
            potentials(m, W);
        } else if (m == 32 || m == 33) {
            contact_changes(m, W);
        } else {
            for (int a = 1; a <= NACT; ++a) W[a - 1] = cell_value(m, a);
        }
        write_grf_array(gro, W, NACT);
    }
}
