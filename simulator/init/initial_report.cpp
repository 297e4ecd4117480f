// The initial report of INITPR to CASE.PRN: the initial maps the output lists select, the
// volumes initially in place (field box, or the table by material-balance region) and the
// number of active cells.
#include <algorithm>
#include <string>

#include "runtime/format.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/init/cell_span.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/init/initpr.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/init/sattab.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/props/points.hpp"
#include "simulator/state/field_totals.hpp"
#include "simulator/report/prints.hpp"
#include "simulator/state/run_control.hpp"

namespace {

// Unit label k of the unit set.
const std::string& U(int k) { return UNITLB.LABEL(k); }

// Column 1 of OUTFLG selects the maps printed only at the start, and column 2 selects the
// recurrent maps. maps() also prints the selected recurrent maps here, with INITIAL in their
// titles.
bool initial_item(int k) { return OUTCTL.OUTFLG(k, 1) > 0; }
bool recurrent_item(int k) { return OUTCTL.OUTFLG(k, 2) > 0; }

// The map itself: one value per active cell.
void print_map(const double* A, int IFMT) {
    // A is indexed by active cell number. IACT maps each grid cell to its active number, so A
    // needs only NACT entries. IFMT is the number format, and the callers here pass 1, 2 or 3.
    const int NX = GRIDMP.NX, NY = GRIDMP.NY, NZ = GRIDMP.NZ;
    PRINTS(A, GRIDMP.IACT.data(), NX, NY, NZ, NX * NY, OUTCTL.SECTYPE, IFMT);
}

// Title record group: two empty records, then 5X, the title and, where it has one, the label.
void title(const char* text) {
    // Each format is static, so its text is parsed on the first call only.
    static const rt::Format F("(//5X,A)");
    rt::write(IOUNIT.IUPRN, F, {text});
}
void title(const char* text, const std::string& label) {
    static const rt::Format F("(//5X,A,A12)");
    rt::write(IOUNIT.IUPRN, F, {text, label});
}
void title_1x(const char* text, const std::string& label) {
    static const rt::Format F("(//5X,A,1X,A12)");
    rt::write(IOUNIT.IUPRN, F, {text, label});
}

// Fills the map scratch from the active cells and prints it.
template <class Value>
void scratch_map(double* PMAP, int IFMT, Value&& value) {
    // PMAP is zero-based and L is one-based, so active cell L goes to PMAP[L - 1]. Entries past
    // NACT keep whatever an earlier map left there.
    for (int L = 1; L <= GRIDMP.NACT; ++L) PMAP[L - 1] = value(L);
    print_map(PMAP, IFMT);
}

// The phase potentials corrected to the datum depth Z0 (maps 8 to 10).
void potential_maps(double* PMAP, double Z0, bool datum_woc) {
    // PAVGC and RSAVG must already be set. INITPR calls averages() before initial_report, so the
    // densities below are evaluated at the datum-corrected average pressure.
    const double g = DEPTHS.GRAV;
    const double PAVGC = FLDSUM.PAVGC;
    const double CFPRES = UNITCV.CFPRES;
    const int ncell = GRIDMP.NX * GRIDMP.NY * GRIDMP.NZ;
    const int IFDIST = GRIDMP.IFDIST;
    // Reference densities at the corrected average pressure; 0.001 kg/m3 for an absent phase.
    double d1 = 0.0, d2 = 0.0;
    double rho_w = 0.001, rho_o = 0.001, rho_g = 0.001;
    // d1 and d2 take the extra outputs of the density routines; they are not used here.
    if (GRIDMP.IWAT == 1) DENWWW(rho_w, d1, PAVGC);
    if (GRIDMP.IOIL == 1) DENOOO(rho_o, d1, d2, PAVGC, FLDSUM.RSAVG);
    if (GRIDMP.IGAS == 1) DENGGG(rho_g, d1, PAVGC);

    // phase 1 water, 2 oil, 3 gas
    auto fill = [&](int phase) {
        // The loop runs over grid cells rather than active cells because cell_span_of needs the
        // grid index n.
        for (int n = 1; n <= ncell; ++n) {
            const int L = GRIDMP.IACT(n);
            if (L == 0) continue;
            const auto [D, H, dtop, dbot] = cell_span_of(n);
            // H0 is positive for a cell above the datum. For example, Z0 = 2000 and D = 1950 give
            // H0 = 50, so rho*g*50 is added to the pressure.
            const double H0 = Z0 - D;
            const int r = GRIDMP.IKRREG(L);
            const double sw = SOLN.WSAT(L), so = SOLN.OSAT(L), sg = SOLN.GSAT(L);
            double v = 0.0;
            if (phase == 1) {
                // Water counts as present if the WOC lies above the cell bottom (contact
                // distributions) or if sw exceeds SWL by more than 0.0001. Otherwise the map shows
                // 0.
                if ((IFDIST > 0 && WATCEL.WOCDEPTH(L) < dbot) ||
                    (IFDIST == 0 && sw > SATTAB.SWL(r) + 0.0001))
                    v = (SOLN.PRESS(L) - WATCEL.PCOW(L) + rho_w * g * H0) / CFPRES;
            } else if (phase == 2) {
                double sor = 0.0;
                // The residual oil depends on which other phase can move. Immobile gas gives SORW,
                // immobile water gives SORG, and with both mobile the smaller of the two is used.
                if (sg - SATTAB.SGCR(r) <= 0.0)
                    sor = SATTAB.SORW(r);
                else if (sw - SATTAB.SWL(r) <= 0.0)
                    sor = SATTAB.SORG(r);
                else
                    sor = std::min(SATTAB.SORW(r), SATTAB.SORG(r));
                // Oil counts as present if its saturation exceeds that residual by more than
                // 0.0001. With contacts, it counts as present where the cell's GOC lies above its
                // WOC.
                if ((IFDIST == 0 && so > sor + 0.0001) ||
                    (IFDIST > 0 && GASCEL.GOCDEPTH(L) < WATCEL.WOCDEPTH(L)))
                    v = (SOLN.PRESS(L) + OILCEL.PCOIL(L) + rho_o * g * H0) / CFPRES;
            } else {
                // With contacts, gas counts as present where the cell top lies above the GOC.
                // Otherwise its saturation must exceed SGCR by more than 0.0001.
                if ((IFDIST > 0 && dtop < GASCEL.GOCDEPTH(L)) ||
                    (IFDIST == 0 && sg > SATTAB.SGCR(r) + 0.0001))
                    v = (SOLN.PRESS(L) + GASCEL.PCOG(L) + rho_g * g * H0) / CFPRES;
            }
            // A cell where the phase does not count as present prints 0, not an undefined value.
            PMAP[L - 1] = v;
        }
        print_map(PMAP, 1);
    };
    // The oil and gas titles name the contact that supplied Z0. The water title always names the
    // WOC.
    const char* to = datum_woc ? "CORRECTED TO ORIGINAL WOC" : "CORRECTED TO ORIGINAL GOC";
    if (recurrent_item(1)) {
        static const rt::Format F("(//5X,'INITIAL ','WATER POTENTIAL CORRECTED TO ORIGINAL WOC',A12)");
        rt::write(IOUNIT.IUPRN, F, {U(2)});
        fill(1);
    }
    if (recurrent_item(2)) {
        static const rt::Format F("(//5X,'INITIAL ','OIL POTENTIAL ',A,A12)");
        rt::write(IOUNIT.IUPRN, F, {to, U(2)});
        fill(2);
    }
    if (recurrent_item(3)) {
        static const rt::Format F("(//5X,'INITIAL ','GAS POTENTIAL ',A,A12)");
        rt::write(IOUNIT.IUPRN, F, {to, U(2)});
        fill(3);
    }
}

// PMAP is shared by every map and overwritten by each one in turn, so a map must be printed before
// the next one is filled. The order of the blocks below is the order of the printed report.
void maps(double* PMAP, double Z0, bool datum_woc) {
    const block::UNITCV& C = UNITCV;
    if (initial_item(4)) {
        title("X - DIRECTION TRANSMISSIBILITY,", U(16));
        // Each value is divided by its UNITCV factor, which converts the stored internal value to
        // the reporting units.
        scratch_map(PMAP, 3, [&](int L) { return TRANS.TX(L) / C.CFKH; });
    }
    if (initial_item(5)) {
        title("Y - DIRECTION TRANSMISSIBILITY,", U(16));
        scratch_map(PMAP, 3, [&](int L) { return TRANS.TY(L) / C.CFKH; });
    }
    if (initial_item(6)) {
        title("Z - DIRECTION TRANSMISSIBILITY,", U(16));
        scratch_map(PMAP, 3, [&](int L) { return TRANS.TZ(L) / C.CFKH; });
    }
    if (initial_item(7)) {
        title("POROSITY, (VOID FRACTION)");
        // PORREF is already indexed by active cell, so it is printed directly without the scratch
        // array.
        print_map(ROCK.PORREF.data(), 2);
    }
    if (initial_item(8)) {
        title("POROSITY*GROSS THICKNESS,", U(1));
        // PORREF(L)*GROSS(n) needs the grid cell of each active cell.
        const int ncell = GRIDMP.NX * GRIDMP.NY * GRIDMP.NZ;
        // GROSS is indexed by grid cell and PORREF by active cell, so this map walks the grid and
        // skips inactive cells.
        for (int n = 1; n <= ncell; ++n) {
            const int L = GRIDMP.IACT(n);
            if (L != 0) PMAP[L - 1] = ROCK.PORREF(L) * DEPTHS.GROSS(n) / C.CFLEN;
        }
        print_map(PMAP, 2);
    }
    if (initial_item(12)) {
        title("PORE VOLUME,", U(4));
        scratch_map(PMAP, 3, [&](int L) { return ROCK.VBULK(L) * ROCK.PORP(L) / C.CFLVOL; });
    }
    if (initial_item(13)) {
        title_1x("INITIAL SURFACE OIL VOLUME IN PLACE", U(19));
        // RBO is the reciprocal of the oil formation volume factor (item 15 prints 1/RBO), so
        // multiplying by it turns reservoir oil into surface oil.
        scratch_map(PMAP, 3, [&](int L) {
            return ROCK.VBULK(L) * ROCK.PORP(L) * SOLN.OSAT(L) * OILCEL.RBO(L) / C.CFLVOL;
        });
    }
    // The three potential maps come between the initial-only maps and the recurrent pressure map.
    potential_maps(PMAP, Z0, datum_woc);
    if (recurrent_item(4)) {
        title_1x("INITIAL OIL PRESSURE", U(2));
        scratch_map(PMAP, 1, [&](int L) { return SOLN.PRESS(L) / C.CFPRES; });
    }
    if (recurrent_item(5)) {
        title("INITIAL WATER SATURATION");
        print_map(SOLN.WSAT.data(), 2);
    }
    // IFDIST > 0 marks the mixed and segregated distributions, which have per-cell contact depths
    // and vertical face arrays.
    const bool contacts = GRIDMP.IFDIST > 0;
    if (recurrent_item(6)) {
        title("INITIAL OIL SATURATION");
        print_map(SOLN.OSAT.data(), 2);
        if (contacts) {
            title_1x("INITIAL OIL POTENTIAL CORRECTION", U(2));
            scratch_map(PMAP, 1, [&](int L) { return OILCEL.PCOIL(L) / C.CFPRES; });
        }
    }
    if (recurrent_item(7)) {
        title("INITIAL GAS SATURATION");
        print_map(SOLN.GSAT.data(), 2);
    }
    if (recurrent_item(23)) {
        title_1x("INITIAL SOLUTION GAS RATIO", U(18));
        // Cells without oil print 0 instead of their stored RS. The bubble-point map below follows
        // the same rule.
        scratch_map(PMAP, 1, [&](int L) { return SOLN.OSAT(L) <= 0.0 ? 0.0 : SOLN.RS(L) / C.CFGOR; });
    }
    if (recurrent_item(24)) {
        title_1x("INITIAL BUBBLE POINT PRESSURE", U(2));
        scratch_map(PMAP, 1,
                    [&](int L) { return SOLN.OSAT(L) <= 0.0 ? 0.0 : OILCEL.PBUB(L) / C.CFPRES; });
    }
    if (recurrent_item(8)) {
        title_1x("INITIAL WATER VISCOSITY", U(6));
        // The RVIS arrays hold reciprocal viscosities, so the value is inverted before conversion.
        scratch_map(PMAP, 3, [&](int L) { return (1.0 / WATCEL.RVISW(L)) / C.CFVISC; });
    }
    if (recurrent_item(9)) {
        title_1x("INITIAL OIL VISCOSITY", U(6));
        scratch_map(PMAP, 3, [&](int L) { return (1.0 / OILCEL.RVISO(L)) / C.CFVISC; });
    }
    if (recurrent_item(10)) {
        title_1x("INITIAL GAS VISCOSITY", U(6));
        scratch_map(PMAP, 3, [&](int L) { return (1.0 / GASCEL.RVISG(L)) / C.CFVISC; });
    }
    // Relative permeabilities, with the vertical ones of the face arrays in a mixed or
    // segregated run.
    auto kr_maps = [&](const char* cell, const char* up, const char* down, const block::Cell& KR,
                       const block::Face& KRF) {
        title(cell);
        print_map(KR.data(), 2);
        // Without contacts only the cell array is printed.
        if (!contacts) return;
        title(up);
        // Row 1 of the face array is the up direction and row 2 is the down direction, matching
        // the titles.
        scratch_map(PMAP, 2, [&](int L) { return KRF(1, L); });
        title(down);
        scratch_map(PMAP, 2, [&](int L) { return KRF(2, L); });
    };
    if (recurrent_item(11))
        kr_maps("INITIAL WATER RELATIVE PERMEABILITY",
                "INITIAL VERTICAL (UP) WATER RELATIVE PERMEABILITY",
                "INITIAL VERTICAL (DOWN) WATER RELATIVE PERMEABILITY", WATCEL.KRW, WATCEL.KRWF);
    if (recurrent_item(12))
        kr_maps("INITIAL OIL RELATIVE PERMEABILITY", "INITIAL VERTICAL (UP) OIL RELATIVE PERMEABILITY",
                "INITIAL VERTICAL (DOWN) OIL RELATIVE PERMEABILITY", OILCEL.KRO, OILCEL.KROF);
    if (recurrent_item(13))
        kr_maps("INITIAL GAS RELATIVE PERMEABILITY", "INITIAL VERTICAL (UP) GAS RELATIVE PERMEABILITY",
                "INITIAL VERTICAL (DOWN) GAS RELATIVE PERMEABILITY", GASCEL.KRG, GASCEL.KRGF);
    if (recurrent_item(14)) {
        title_1x("INITIAL WATER FORMATION VOLUME FACTOR", U(20));
        // RBW is a reciprocal factor like RBO. The water and oil factors are printed without a
        // unit factor, and the gas factor is divided by CFBG.
        scratch_map(PMAP, 2, [&](int L) { return 1.0 / WATCEL.RBW(L); });
    }
    if (recurrent_item(15)) {
        title_1x("INITIAL OIL FORMATION VOLUME FACTOR", U(20));
        scratch_map(PMAP, 2, [&](int L) { return 1.0 / OILCEL.RBO(L); });
    }
    if (recurrent_item(16)) {
        title_1x("INITIAL GAS FORMATION VOLUME FACTOR", U(21));
        scratch_map(PMAP, 2, [&](int L) { return (1.0 / GASCEL.RBG(L)) / C.CFBG; });
    }
    if (recurrent_item(17)) {
        title_1x("INITIAL RESERVOIR WATER DENSITY", U(9));
        // Liquid densities are converted with CFLGRV and gas density with CFGGRV.
        scratch_map(PMAP, 2, [&](int L) { return WATCEL.RHOW(L) / C.CFLGRV; });
    }
    if (recurrent_item(18)) {
        title_1x("INITIAL RESERVOIR OIL DENSITY", U(9));
        scratch_map(PMAP, 2, [&](int L) { return OILCEL.RHOO(L) / C.CFLGRV; });
    }
    if (recurrent_item(19)) {
        title_1x("INITIAL RESERVOIR GAS DENSITY", U(10));
        scratch_map(PMAP, 2, [&](int L) { return GASCEL.RHOG(L) / C.CFGGRV; });
    }
    if (recurrent_item(30)) {
        title_1x("INITIAL DEPTH TO WATER-OIL CONTACT", U(1));
        scratch_map(PMAP, 1, [&](int L) { return WATCEL.WOCDEPTH(L) / C.CFLEN; });
    }
    if (recurrent_item(31)) {
        title_1x("INITIAL DEPTH TO GAS-OIL CONTACT", U(1));
        scratch_map(PMAP, 1, [&](int L) { return GASCEL.GOCDEPTH(L) / C.CFLEN; });
    }
}

// The field box of the volumes in place (no material-balance regions).
void field_volumes(bool datum_woc) {
    const int IU = IOUNIT.IUPRN;
    const block::FLDSUM& F = FLDSUM;
    const block::UNITCV& C = UNITCV;
    // Surface gas uses the gas volume factor CFGVOL. The reservoir volumes are pore volumes, so
    // all three use the liquid factor CFLVOL. FINGAS also holds the gas dissolved in the oil,
    // which fluids_in_place adds through RS.
    const double Ws = F.FINWAT / C.CFLVOL, Os = F.FINOIL / C.CFLVOL, Gs = F.FINGAS / C.CFGVOL;
    const double Wr = F.FPVWAT / C.CFLVOL, Or = F.FPVOIL / C.CFLVOL, Gr = F.FPVGAS / C.CFLVOL;
    // PVt is the sum of the three phase pore volumes, not a separate pore-volume total.
    const double PVt = Wr + Or + Gr;
    const double Pav = F.PAVGC / C.CFPRES;

    static const rt::Format SURFACE_BOX(
        "('1',4X,'_______________________________________________________'/"
        "5X,'I                                                     I'/"
        "5X,'I      TOTAL SURFACE VOLUMES INITIALLY IN PLACE       I'/"
        "5X,'I_____________________________________________________I')");
    static const rt::Format RESERVOIR_BOX(
        "(///5X,'_______________________________________________________'/"
        "5X,'I                                                     I'/"
        "5X,'I     TOTAL RESERVOIR VOLUMES INITIALLY IN PLACE      I'/"
        "5X,'I_____________________________________________________I')");
    // F14.0 prints each volume with no decimal digits.
    static const rt::Format WATER("(/5X,' WATER',A12,18X,F14.0)");
    static const rt::Format OIL("(5X,' OIL  ',A12,18X,F14.0)");
    static const rt::Format GAS("(5X,' GAS  ',A12,18X,F14.0)");
    static const rt::Format PORE("(5X,' PORE VOLUME',A12,12X,F14.0)");
    static const rt::Format AVERAGE("(//5X,' AVERAGE RESERVOIR PRESSURE'/5X,A,A12,F10.1)");

    // Only the phases present in the run get a line. The gas label is U(7) for surface volumes and
    // U(4) for reservoir volumes.
    auto phase_lines = [&](double w, double o, double g, const std::string& gas_label) {
        if (GRIDMP.IWAT == 1) rt::write(IU, WATER, {U(4), w});
        if (GRIDMP.IOIL == 1) rt::write(IU, OIL, {U(4), o});
        if (GRIDMP.IGAS == 1) rt::write(IU, GAS, {gas_label, g});
    };
    rt::write(IU, SURFACE_BOX, {});
    phase_lines(Ws, Os, Gs, U(7));
    rt::write(IU, RESERVOIR_BOX, {});
    phase_lines(Wr, Or, Gr, U(4));
    // The pore volume line is printed whichever phases are present.
    rt::write(IU, PORE, {U(4), PVt});
    rt::write(IU, AVERAGE,
              {datum_woc ? "   CORRECTED TO ORIGINAL WOC " : "   CORRECTED TO ORIGINAL GOC ", U(2), Pav});
}

// The table of the volumes in place by material-balance region, with the field totals.
void region_volumes(bool datum_woc, const double* PVTOT, const double* PVWAT, const double* PVOIL,
                    const double* PVGAS) {
    const int IU = IOUNIT.IUPRN;
    const block::FLDSUM& F = FLDSUM;
    const block::UNITCV& C = UNITCV;
    static const rt::Format HEAD(
        "('1',4X,'_______________________________________________________'/"
        "5X,'I                                                     I'/"
        "5X,'I         VOLUMES INITIALLY IN PLACE BY REGION        I'/"
        "5X,'I_____________________________________________________I'//"
        "5X,'  REGION                 SURFACE VOLUMES               ',"
        "'              RESERVOIR VOLUMES                   PORE '/"
        "5X,'  NUMBER       WATER           OIL            GAS      ',"
        "'     WATER           OIL            GAS          VOLUME'/"
        "17X,A12,6(3X,A12)/5X,115('-')/)");
    static const rt::Format ROW("(5X,I6,2X,7E15.6)");
    static const rt::Format TOTAL("(/5X,'  TOTAL ',7E15.6)");
    static const rt::Format AVERAGE("(//5X,'  AVERAGE RESERVOIR PRESSURE',A,A12,F10.1)");

    // HEAD takes one label per volume column: U(4), U(19) and U(22) for the surface water, oil and
    // gas, then U(4) for the three reservoir columns and the pore volume.
    rt::write(IU, HEAD, {U(4), U(19), U(22), U(4), U(4), U(4), U(4)});
    // Regions run from 1 to NMBR. The region sums are zero-based arrays, while the RIN arrays are
    // one-based.
    for (int i = 1; i <= GRIDMP.NMBR; ++i) {
        rt::write(IU, ROW,
                  {i, F.RINWAT(i) / C.CFLVOL, F.RINOIL(i) / C.CFLVOL, F.RINGAS(i) / C.CFGVOL,
                   PVWAT[i - 1] / C.CFLVOL, PVOIL[i - 1] / C.CFLVOL, PVGAS[i - 1] / C.CFLVOL,
                   PVTOT[i - 1] / C.CFLVOL});
    }
    // The total row uses the field sums, not the sum of the region rows. A cell with IMBREG 0
    // counts in the field sums but in no region, so the two can differ.
    const double Wr = F.FPVWAT / C.CFLVOL, Or = F.FPVOIL / C.CFLVOL, Gr = F.FPVGAS / C.CFLVOL;
    rt::write(IU, TOTAL,
              {F.FINWAT / C.CFLVOL, F.FINOIL / C.CFLVOL, F.FINGAS / C.CFGVOL, Wr, Or, Gr,
               Wr + Or + Gr});
    rt::write(IU, AVERAGE,
              {datum_woc ? " CORRECTED TO ORIGINAL WOC" : " CORRECTED TO ORIGINAL GOC", U(2),
               F.PAVGC / C.CFPRES});
}

}  // namespace

void initial_report(double* PMAP, const double* PVTOT, const double* PVWAT, const double* PVOIL,
                    const double* PVGAS) {
    // This is the same datum rule averages() uses, so the pressure label and PAVGC agree. With
    // water present, or with GOC equal to 0, the datum is the WOC; otherwise it is the GOC.
    const bool datum_woc = GRIDMP.IWAT == 1 || DEPTHS.GOC == 0.0;
    const double Z0 = datum_woc ? DEPTHS.WOC : DEPTHS.GOC;
    maps(PMAP, Z0, datum_woc);
    // With no material-balance regions the field box is printed; otherwise the region table with
    // its total row is printed.
    if (GRIDMP.NMBR < 1)
        field_volumes(datum_woc);
    else
        region_volumes(datum_woc, PVTOT, PVWAT, PVOIL, PVGAS);
    // The active cell count is the last line of the report.
    static const rt::Format ACTIVE("(//5X,' TOTAL NUMBER OF ACTIVE CELL IN MODEL   ',I10)");
    rt::write(IOUNIT.IUPRN, ACTIVE, {GRIDMP.NACT});
}
