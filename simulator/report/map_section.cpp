// The map section of the end-of-step report: the section heading, then every cell map of the
// recurrent map list (OUTFLG column 2) in the report's fixed order, each as its heading and a
// PRINTS block of the map buffer WUMAP (one value per active cell).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "runtime/format.hpp"
#include "simulator/props/points.hpp"
#include "simulator/report/prints.hpp"
#include "simulator/report/wrapup.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/field_totals.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/output_control.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/sat_tables.hpp"
#include "simulator/state/wells.hpp"

namespace {

// The margin above a residual saturation that potential_map requires before a dispersed phase
// counts as mobile, so a saturation sitting just at its residual prints no potential.
constexpr double EPS = 9.999999747378752e-06;      // 1.0E-5 in single precision
// Saturations below this floor, including negative residues, print as 0 in the three saturation
// maps.
constexpr double SFLOOR = 1.000000013351432e-10;  // 1.0E-10 in single precision

// Items of the recurrent map list.
enum MapItem {
    // The numbers match the slots of the recurrent table in grptab.cpp (for example, 23 is
    // SOLUTION GAS RATIO there), with the same gaps at 20 to 22 and 25 to 29.
    WATPOTEN = 1, OILPOTEN, GASPOTEN, PRESSMAP, WSATMAP, OSATMAP, GSATMAP, WVIS, OVIS, GVIS,
    WRELPERM, ORELPERM, GRELPERM, WFVF, OFVF, GFVF, WDEN, ODEN, GDEN,
    RSMAP = 23, BUBBLEP = 24, WOCMAP = 30, GOCMAP = 31, WOCCHANGE = 32, GOCCHANGE = 33
};

// Column 2 of OUTFLG holds the map choices; any positive value selects the item.
bool selected(int item) { return OUTCTL.OUTFLG(item, 2) > 0; }

// 1/b, or 0 when b is 0 or less.
double reciprocal(double b) { return b > 0.0 ? 1.0 / b : 0.0; }

// Writes the heading (its layout parsed once per text) and prints the buffer.
void print_map(const rt::View1<double>& buf, const std::string& heading, int label, int code) {
    // A cache that grows by one Format per distinct heading text and is searched linearly. f is
    // taken after any emplace_back, so a reallocation cannot leave it dangling within a call.
    static std::vector<std::pair<std::string, rt::Format>> parsed;
    const rt::Format* f = nullptr;
    for (const auto& [text, fmt] : parsed)
        if (text == heading) f = &fmt;
    if (f == nullptr) f = &parsed.emplace_back(heading, rt::Format(heading)).second;
    // label > 0 means the heading has an A12 field, which takes that unit label; label 0 headings
    // carry no field and get no arguments.
    if (label > 0) rt::write(IOUNIT.IUPRN, *f, {UNITLB.LABEL(label)});
    else rt::write(IOUNIT.IUPRN, *f, {});
    const int NX = GRIDMP.NX, NY = GRIDMP.NY;
    // NX is passed positive, so PRINTS reads buf by active-cell number. SECTYPE picks the plane,
    // and code picks the number field (1 F12.1, 2 F12.4, 3 E12.4).
    PRINTS(buf.data(), GRIDMP.IACT.data(), NX, NY, GRIDMP.NZ, NX * NY, OUTCTL.SECTYPE, code);
}

// Fills buf(a) = value(n, a) for every grid cell n with an active cell a.
template <class Value>
void fill_cells(const rt::View1<double>& buf, Value&& value) {
    // Inactive cells (IACT 0) leave buf untouched. PRINTS prints them as blanks, so stale values
    // from an earlier map never show.
    const int ncell = GRIDMP.NX * GRIDMP.NY * GRIDMP.NZ;
    for (int n = 1; n <= ncell; ++n) {
        const int a = GRIDMP.IACT(n);
        if (a > 0) buf(a) = value(n, a);
    }
}

// Depth grows downward. For example, DEPTH 5000 and GROSS 20 give a top of 4990 and a bottom of
// 5010.
double cell_top(int n) { return DEPTHS.DEPTH(n) - DEPTHS.GROSS(n) / 2.0; }
double cell_bottom(int n) { return DEPTHS.DEPTH(n) + DEPTHS.GROSS(n) / 2.0; }

// The potential maps: phase 1 water, 2 oil, 3 gas.
void potential_map(const rt::View1<double>& buf, int phase, double datum, bool goc_datum) {
    // With IFDIST <= 0, mobility comes from saturations against the table residuals of the cell's
    // region. Otherwise it comes from the cell's contact depths.
    const bool dispersed = GRIDMP.IFDIST <= 0;
    // RHO is the one density used for every cell, taken from the field averages PAVGC and RSAVG.
    // It stays 0.001 when the phase is absent from the run; d1 and d2 are discarded.
    double RHO = 0.001, d1 = 0.0, d2 = 0.0;
    if (phase == 1 && GRIDMP.IWAT != 0) DENWWW(RHO, d1, FLDSUM.PAVGC);
    if (phase == 2 && GRIDMP.IOIL != 0) DENOOO(RHO, d1, d2, FLDSUM.PAVGC, FLDSUM.RSAVG);
    if (phase == 3 && GRIDMP.IGAS != 0) DENGGG(RHO, d1, FLDSUM.PAVGC);
    fill_cells(buf, [&](int n, int a) {
        const int r = GRIDMP.IKRREG(a);
        const double Sw = SOLN.WSAT(a), So = SOLN.OSAT(a), Sg = SOLN.GSAT(a);
        bool mobile = false;
        double term = 0.0;
        if (phase == 1) {
            // Water is mobile if Sw exceeds SWL by EPS, or, when segregated, if the cell's WOC
            // lies above its bottom.
            mobile = dispersed ? Sw > SATTAB.SWL(r) + EPS : WATCEL.WOCDEPTH(a) < cell_bottom(n);
            term = -WATCEL.PCOW(a);
        } else if (phase == 2) {
            if (dispersed) {
                // The residual oil is SORW by default and SORG when only gas is above critical.
                // When water is above SWL and gas is above critical, it is the smaller of the two.
                const bool wet = Sw > SATTAB.SWL(r), gassy = Sg > SATTAB.SGCR(r);
                double SOR = SATTAB.SORW(r);
                if (wet && gassy) SOR = std::min(SATTAB.SORW(r), SATTAB.SORG(r));
                else if (gassy) SOR = SATTAB.SORG(r);
                mobile = So > SOR + EPS;
            } else {
                // In segregated mode, oil is mobile only while the WOC lies deeper than the GOC,
                // leaving an oil zone.
                mobile = WATCEL.WOCDEPTH(a) > GASCEL.GOCDEPTH(a);
            }
            term = OILCEL.PCOIL(a);
        } else {
            // Gas is mobile above SGCR plus EPS, or, when segregated, when the GOC lies below the
            // cell top.
            mobile = dispersed ? Sg > SATTAB.SGCR(r) + EPS : GASCEL.GOCDEPTH(a) > cell_top(n);
            term = GASCEL.PCOG(a);
        }
        // Cells whose phase is immobile print 0.
        if (!mobile) return 0.0;
        // The potential is the pressure plus the gravity head to the datum plus the phase's
        // capillary term. A cell 100 below the datum gets RHO*GRAV*(-100) added.
        return (SOLN.PRESS(a) + RHO * DEPTHS.GRAV * (datum - DEPTHS.DEPTH(n)) + term) /
               UNITCV.CFPRES;
    });
    static const char* const PHASE[3] = {"WATER", "OIL", "GAS"};
    // The water potential always names the WOC; oil and gas name the GOC whenever goc_datum is
    // set.
    const char* contact = phase != 1 && goc_datum ? "GOC" : "WOC";
    print_map(buf,
              std::string("(//5X,'") + PHASE[phase - 1] + " POTENTIAL CORRECTED TO ORIGINAL " +
                  contact + "',A12)",
              2, 1);
}

// The relative-permeability group of one phase (1 water, 2 oil, 3 gas).
void relperm_group(const rt::View1<double>& buf, int phase) {
    static const char* const PHASE[3] = {"WATER", "OIL", "GAS"};
    const std::string word = PHASE[phase - 1];
    // References select the phase's cell, completion and face relative permeabilities and its
    // capillary or adjustment pressure. All the maps below share one code path.
    const block::Cell& KR = phase == 1 ? WATCEL.KRW : phase == 2 ? OILCEL.KRO : GASCEL.KRG;
    const block::Comp& KRC = phase == 1 ? CMPKR.KRWC : phase == 2 ? CMPKR.KROC : CMPKR.KRGC;
    const block::Face& KRF = phase == 1 ? WATCEL.KRWF : phase == 2 ? OILCEL.KROF : GASCEL.KRGF;
    const block::Cell& PC = phase == 1 ? WATCEL.PCOW : phase == 2 ? OILCEL.PCOIL : GASCEL.PCOG;
    const int NACT = GRIDMP.NACT;

    // a. The cell relative permeability.
    for (int a = 1; a <= NACT; ++a) buf(a) = KR(a);
    print_map(buf, "(//5X,'" + word + " RELATIVE PERMEABILITY')", 0, 2);

    // b. Of the completions, in their cells (a later completion in the same cell wins).
    if (GRIDMP.NKR > 1 || GRIDMP.IFDIST > 0) {
        for (int a = 1; a <= NACT; ++a) buf(a) = 0.0;
        const int ncomp = completion_count();
        // NCMPCL gives the active cell of completion c. A later completion in the same cell
        // overwrites an earlier one.
        for (int c = 1; c <= ncomp; ++c) buf(WELIDX.NCMPCL(c)) = KRC(c);
        print_map(buf, "(//5X,'" + word + " RELATIVE PERMEABILITY FOR WELLS')", 0, 2);
    }

    // In segregated mode, face index 1 is printed as up and index 2 as down, then PC as the
    // potential adjustment.
    if (GRIDMP.IFDIST > 0) {
        // c. Through the upper and the lower face, and the potential adjustment.
        for (int a = 1; a <= NACT; ++a) buf(a) = KRF(1, a);
        print_map(buf, "(//5X,'VERTICAL (UP) " + word + " RELATIVE PERMEABILITY')", 0, 2);
        for (int a = 1; a <= NACT; ++a) buf(a) = KRF(2, a);
        print_map(buf, "(//5X,'VERTICAL (DOWN) " + word + " RELATIVE PERMEABILITY')", 0, 2);
        for (int a = 1; a <= NACT; ++a) buf(a) = PC(a) / UNITCV.CFPRES;
        print_map(buf, "(//5X,'SEGREGATED " + word + " POTENTIAL ADJUSTMENT',1X,A12)", 2, 2);
    } else if (phase != 2) {
        // d. The capillary pressure of the dispersed fluids.
        for (int a = 1; a <= NACT; ++a) buf(a) = PC(a) / UNITCV.CFPRES;
        print_map(buf,
                  phase == 1 ? "(//5X,'WATER-OIL CAPILLARY PRESSURE',1X,A12)"
                             : "(//5X,'OIL-GAS CAPILLARY PRESSURE',1X,A12)",
                  2, 2);
    }
}

// The change of an in-cell contact against the initial contact clamped into the cell.
void contact_change_map(const rt::View1<double>& buf, const block::Cell& depth, double initial,
                        const char* heading) {
    fill_cells(buf, [&](int n, int a) {
        const double TOP = cell_top(n), BOT = cell_bottom(n);
        // The initial contact is clamped into the cell. For a cell from 4990 to 5010, an initial
        // WOC of 5050 gives ref 5010, and a present WOC of 5004 prints -6/CFLEN.
        const double ref = initial >= BOT ? BOT : initial <= TOP ? TOP : initial;
        return (depth(a) - ref) / UNITCV.CFLEN;
    });
    print_map(buf, heading, 1, 1);
}

}  // namespace

// The heading is written even when no map is selected. Every map refills the one buffer WUMAP and
// prints it before the next map overwrites it.
void map_section(const wrapup_call&, const wrapup_work& w) {
    static const rt::Format HEADING(
        "('1'/22X,'__________________________________________________',"
        "'____________________________'/22X,'I                                                 ',"
        "'                           I'/22X,'I                M A P S   O F   C E L L   V A R I',"
        "' A B L E S                 I'/22X,'I                                                 ',"
        "'                           I'/22X,'I   ',A11,2X,F10.2,1X,A12,' ELAPSED     TIME STEP ',"
        "'NUMBER',I5,'   I'/22X,'I_________________________________________________',"
        "'___________________________I')");
    const step_account& s = step_acct;
    const rt::View1<double>& buf = w.WUMAP;
    const block::UNITCV& u = UNITCV;

    // 1. The section heading, maps or not.
    rt::write(IOUNIT.IUPRN, HEADING, {s.DATTXT, s.TIMEP, UNITLB.LABEL(5), RUNCTL.ITIME});

    // 2, 3. Potentials, referred to the GOC only in a run without water that has one.
    const bool goc_datum = GRIDMP.IWAT != 1 && DEPTHS.GOC != 0.0;
    // The datum is the GOC only when water is not a phase (IWAT != 1) and a GOC is set. The same
    // rule picks the caption line in the regional balance.
    const double datum = goc_datum ? DEPTHS.GOC : DEPTHS.WOC;
    for (int phase = 1; phase <= 3; ++phase)
        if (selected(WATPOTEN + phase - 1)) potential_map(buf, phase, datum, goc_datum);

    if (selected(PRESSMAP)) {
        // Pressure is converted by CFPRES and printed F12.1 with unit label 2.
        fill_cells(buf, [&](int, int a) { return SOLN.PRESS(a) / u.CFPRES; });
        print_map(buf, "(//5X,'OIL PRESSURE',A12)", 2, 1);
    }
    const block::SOLN& S = SOLN;
    struct saturation_map {
        int item;
        const rt::Array1<double, MXACT>& sat;
        const char* heading;
    };
    for (const saturation_map& m : {saturation_map{WSATMAP, S.WSAT, "(//5X,'WATER SATURATION')"},
                                    saturation_map{OSATMAP, S.OSAT, "(//5X,'OIL SATURATION')"},
                                    saturation_map{GSATMAP, S.GSAT, "(//5X,'GAS SATURATION')"}}) {
        if (!selected(m.item)) continue;
        // The floor hides tiny and negative saturations; code 2 prints F12.4.
        fill_cells(buf, [&](int, int a) { return m.sat(a) < SFLOOR ? 0.0 : m.sat(a); });
        print_map(buf, m.heading, 0, 2);
    }
    if (selected(RSMAP)) {
        // RS prints only where oil is present and 0 elsewhere, converted by CFGOR.
        fill_cells(buf, [&](int, int a) { return S.OSAT(a) > 0.0 ? S.RS(a) / u.CFGOR : 0.0; });
        print_map(buf, "(//5X,'SOLUTION GAS-OIL RATIO',1X,A12)", 18, 1);
    }
    if (selected(BUBBLEP)) {
        fill_cells(buf,
                   [&](int, int a) { return S.OSAT(a) > 0.0 ? OILCEL.PBUB(a) / u.CFPRES : 0.0; });
        print_map(buf, "(//5X,'OIL BUBBLE POINT PRESSURE',A12)", 2, 1);
    }

    // Viscosities.
    if (selected(WVIS)) {
        // The cell arrays hold reciprocal viscosities. Inverting gives the viscosity, CFVISC
        // converts it, and code 3 prints E12.4.
        fill_cells(buf, [&](int, int a) { return 1.0 / WATCEL.RVISW(a) / u.CFVISC; });
        print_map(buf, "(//5X,'WATER VISCOSITY',A12)", 6, 3);
    }
    if (selected(OVIS)) {
        fill_cells(buf, [&](int, int a) { return 1.0 / OILCEL.RVISO(a) / u.CFVISC; });
        print_map(buf, "(//5X,'OIL VISCOSITY',A12)", 6, 3);
    }
    if (selected(GVIS)) {
        fill_cells(buf, [&](int, int a) { return 1.0 / GASCEL.RVISG(a) / u.CFVISC; });
        print_map(buf, "(//5X,'GAS VISCOSITY',A12)", 6, 3);
    }

    // 4. Relative permeabilities.
    for (int phase = 1; phase <= 3; ++phase)
        if (selected(WRELPERM + phase - 1)) relperm_group(buf, phase);

    // Formation volume factors (0 where the phase has no 1/B) and densities.
    if (selected(WFVF)) {
        // The cell array holds 1/B; reciprocal returns B, or 0 where 1/B is 0 or less.
        fill_cells(buf, [&](int, int a) { return reciprocal(WATCEL.RBW(a)); });
        print_map(buf, "(//5X,'WATER FORMATION VOLUME FACTOR',1X,A12)", 20, 2);
    }
    if (selected(OFVF)) {
        fill_cells(buf, [&](int, int a) { return reciprocal(OILCEL.RBO(a)); });
        print_map(buf, "(//5X,'OIL FORMATION VOLUME FACTOR',1X,A12)", 20, 2);
    }
    if (selected(GFVF)) {
        // Gas alone is converted by CFBG and uses unit label 21 instead of 20.
        fill_cells(buf, [&](int, int a) { return reciprocal(GASCEL.RBG(a)) / u.CFBG; });
        print_map(buf, "(//5X,'GAS FORMATION VOLUME FACTOR',1X,A12)", 21, 2);
    }
    if (selected(WDEN)) {
        // Liquid densities use CFLGRV, and the gas density below uses CFGGRV.
        fill_cells(buf, [&](int, int a) { return WATCEL.RHOW(a) / u.CFLGRV; });
        print_map(buf, "(//5X,'RESERVOIR WATER DENSITY',1X,A12)", 9, 2);
    }
    if (selected(ODEN)) {
        fill_cells(buf, [&](int, int a) { return OILCEL.RHOO(a) / u.CFLGRV; });
        print_map(buf, "(//5X,'RESERVOIR OIL DENSITY',1X,A12)", 9, 2);
    }
    if (selected(GDEN)) {
        fill_cells(buf, [&](int, int a) { return GASCEL.RHOG(a) / u.CFGGRV; });
        print_map(buf, "(//5X,'RESERVOIR GAS DENSITY',1X,A12)", 10, 2);
    }

    // 5. In-cell contacts and their change.
    if (selected(WOCMAP)) {
        // The contact depth in length units, printed F12.1.
        fill_cells(buf, [&](int, int a) { return WATCEL.WOCDEPTH(a) / u.CFLEN; });
        print_map(buf, "(//5X,'DEPTH TO WATER-OIL CONTACT',1X,A12)", 1, 1);
    }
    // Measured against the initial WOC of DEPTHS, clamped into each cell.
    if (selected(WOCCHANGE))
        contact_change_map(buf, WATCEL.WOCDEPTH, DEPTHS.WOC,
                           "(//5X,'CHANGE IN DEPTH OF WATER-OIL CONTACT',1X,A12)");
    if (selected(GOCMAP)) {
        fill_cells(buf, [&](int, int a) { return GASCEL.GOCDEPTH(a) / u.CFLEN; });
        print_map(buf, "(//5X,'DEPTH TO GAS-OIL CONTACT',1X,A12)", 1, 1);
    }
    // Measured against the initial GOC of DEPTHS, clamped into each cell in the same way.
    if (selected(GOCCHANGE))
        contact_change_map(buf, GASCEL.GOCDEPTH, DEPTHS.GOC,
                           "(//5X,'CHANGE IN DEPTH OF GAS-OIL CONTACT',1X,A12)");
}
