// RECART, the Cartesian grid builder: grid arrays, tops, active cells and thickness checks,
// initial maps, SI units, regions, porosity, bulk volume, transmissibilities and well-block terms.
#include "simulator/init/recart.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "runtime/units.hpp"
#include "simulator/deck/clenup.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/init/grid_boxes.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/init/read_grid_arrays.hpp"
#include "simulator/report/grfmoc.hpp"
#include "simulator/report/prints.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/limits.hpp"
#include "simulator/services/services.hpp"

namespace {

// Tolerances of the thickness check in step 4, where a gross thickness is compared with 1% and 10%
// of the depth difference to the cell below; F014 also scales the cell diagonal into the
// well-block radius when a horizontal permeability is zero or undefined.
constexpr double F001 = 0.009999999776482582;  // 0.01 in single precision
constexpr double F01 = 0.10000000149011612;    // 0.1 in single precision
constexpr double F014 = 0.14000000059604645;   // 0.14 in single precision
// Scales the well-block radius of a cell whose X and Y permeabilities are both nonzero (step
// 10.6).
constexpr double WBFACT = 0.28073;

// Work space of the graphics model file: three scratch arrays.
constexpr int GRFNEED = 3 * MXCELL;

// The graphics writer gets copies of the cell sizes, so that it never changes the model's.
rt::Array1<double, MXCELL> dx_copy;
rt::Array1<double, MXCELL> dy_copy;

// Exact comparison with the sentinel: a value stays undefined from the presets until the deck or a
// derivation below sets it.
bool defined(double v) { return v != UNDEF; }

}  // namespace

// The steps run in a fixed order: maps are printed before the SI conversion so they show deck
// units, and transmissibilities come after it so they use SI values.
void RECART(double* DYA_, double* DXA_, double* ZPERM_, double* YPERM_, double* XPERM_,
            double* POROSITY_, double* NET_, double* KRREGION_, double* MBREGION_, double* RSCR,
            int& KEY, double* GW, int NFREE) {
    const int NX = GRIDMP.NX, NY = GRIDMP.NY, NZ = GRIDMP.NZ;
    const int NXY = NX * NY;
    const int ncell = NXY * NZ;
    const rt::View1<double> DYA(DYA_, MXCELL), DXA(DXA_, MXCELL), ZPERM(ZPERM_, MXCELL),
        YPERM(YPERM_, MXCELL), XPERM(XPERM_, MXCELL), POROSITY(POROSITY_, MXCELL),
        NET(NET_, MXCELL), KRREGION(KRREGION_, MXCELL), MBREGION(MBREGION_, MXCELL);
    auto& DEPTH = DEPTHS.DEPTH;
    auto& GROSS = DEPTHS.GROSS;
    auto& IACT = GRIDMP.IACT;
    // Example: NX=4, NY=3 (NXY=12), n=17 gives i=16%4+1=1, j=16/4%3+1=2, k=16/12+1=2, and
    // 1+(2-1)*4+(2-1)*12=17.
    auto ijk = [&](int n, int& i, int& j, int& k) {
        i = (n - 1) % NX + 1;
        j = (n - 1) / NX % NY + 1;
        k = (n - 1) / NXY + 1;
    };

    // 1. Presets.
    for (int n = 1; n <= ncell; ++n) {
        // Everything starts undefined so the later steps can tell deck values from missing ones;
        // regions default to 1 and 0, and every cell starts inactive.
        DYA(n) = DXA(n) = ZPERM(n) = YPERM(n) = XPERM(n) = POROSITY(n) = NET(n) = UNDEF;
        DEPTH(n) = GROSS(n) = UNDEF;
        KRREGION(n) = 1.0;
        MBREGION(n) = 0.0;
        IACT(n) = 0;
    }

    // 2. The grid arrays (Cartesian column of the dispatch table).
    {
        GridArrayTable t;
        t.target = {DXA_, DYA_, DEPTH.data(), GROSS.data(), NET_, POROSITY_, XPERM_, YPERM_,
                    ZPERM_, nullptr, nullptr, nullptr, KRREGION_, MBREGION_};
        // The radial and theta permeability entries have no target here and are refused with these
        // messages.
        t.refusal[9][0] = "RADIAL DIRECTION PERMEABILITY ENTERED FOR A CARTESIAN MODEL";
        t.refusal[10][0] = "THETA DIRECTION PERMEABILITY ENTERED FOR A CARTESIAN MODEL";
        t.scratch = RSCR;
        // Table entries 1 to 9 read into sources 1 to 9, and entries 13 and 14 read into KRREGION
        // and MBREGION (sources 10 and 11).
        for (int n = 1; n <= 9; ++n) t.slot[n - 1] = n;
        t.slot[12] = 10;
        t.slot[13] = 11;
        t.source = {DXA_, DYA_, DEPTH.data(), GROSS.data(), NET_, POROSITY_, XPERM_, YPERM_,
                    ZPERM_, KRREGION_, MBREGION_};
        read_grid_arrays(KEY, t);
    }

    // 3. Tops from the neighbours, column by column, K ascending.
    for (int j = 1; j <= NY; ++j) {
        for (int i = 1; i <= NX; ++i) {
            for (int k = 1; k <= NZ; ++k) {
                const int n = i + (j - 1) * NX + (k - 1) * NXY;
                if (!defined(DEPTH(n))) continue;
                // 3.1 Upward.
                for (int m = n; m > NXY;) {
                    const int p = m - NXY;
                    if (defined(DEPTH(p))) {
                        // An upper cell that already has a depth takes the depth difference as its
                        // missing gross thickness.
                        if (!defined(GROSS(p))) GROSS(p) = DEPTH(m) - DEPTH(p);
                        break;
                    }
                    if (!defined(GROSS(p))) {
                        // Net thickness stands in for a missing gross thickness.
                        if (!defined(NET(p))) break;
                        GROSS(p) = NET(p);
                    }
                    DEPTH(p) = DEPTH(m) - GROSS(p);
                    m = p;
                }
                // 3.2 Downward.
                if (k < NZ) {
                    const int q = n + NXY;
                    if (!defined(DEPTH(q))) {
                        if (!defined(GROSS(n)) && defined(NET(n))) GROSS(n) = NET(n);
                        if (defined(GROSS(n))) DEPTH(q) = DEPTH(n) + GROSS(n);
                    } else if (!defined(GROSS(n))) {
                        GROSS(n) = DEPTH(q) - DEPTH(n);
                    }
                }
            }
        }
    }

    // 4. Active cells and thickness checks.
    {
        static const rt::Format NOT_DEFINED("('CELL ',3I5,' IS NOT COMPLETELY DEFINED.')");
        static const rt::Format GAP("('THICKNESS FOR CELL ',3I5,' CAUSES GAP BETWEEN CELL BELOW.')");
        static const rt::Format OVERLAP_SMALL(
            "('THICKNESS FOR CELL ',3I5,' CAUSES OVERLAP WITH CELL BELOW THAT IS BETWEEN 1% AND "
            "10% OF THE GROSS THICKNESS.')");
        static const rt::Format OVERLAP_LARGE(
            "('THICKNESS FOR CELL ',3I5,' CAUSES OVERLAP WITH CELL BELOW THAT IS GREATER THAN 10% "
            "OF THE GROSS THICKNESS.')");
        number_active_cells([&](int n) {
            int i, j, k;
            ijk(n, i, j, k);
            // These zero tests come before the undefined test, so a zero-sized cell is made
            // inactive without an error even when its depth is unknown; UNDEF is not zero, so
            // undefined values pass this test.
            if (GROSS(n) == 0.0 || DYA(n) == 0.0 || DXA(n) == 0.0 || POROSITY(n) == 0.0 ||
                NET(n) == 0.0)
                return false;
            // A cell with nonzero sizes whose depth or gross thickness could not be derived is a
            // level-2 error.
            if (!defined(DEPTH(n)) || !defined(GROSS(n))) {
                grid_short_box(true, {rt::format1(NOT_DEFINED, {i, j, k}),
                                      "DEPTH OF THICKNESS COULD NOT BE DETERMINED."});
                INPSTA.INPERR = 2;
                return false;
            }
            // Order matters: Y takes X, then X takes Y, then Z takes X. A deck that gives only Y
            // permeability therefore fills all three directions.
            if (!defined(NET(n))) NET(n) = GROSS(n);
            if (!defined(YPERM(n)) && defined(XPERM(n))) YPERM(n) = XPERM(n);
            if (!defined(XPERM(n)) && defined(YPERM(n))) XPERM(n) = YPERM(n);
            if (!defined(ZPERM(n)) && defined(XPERM(n))) ZPERM(n) = XPERM(n);
            check_rock(i, j, k, {"X DIRECTION PERMEABILITY", "Y DIRECTION PERMEABILITY",
                                 "Z DIRECTION PERMEABILITY"},
                       {XPERM(n), YPERM(n), ZPERM(n)}, POROSITY(n), DEPTHS.GROSS(n), NET(n),
                       {"XPERM", "YPERM", "ZPERM", "GROSS", "NET"});
            if (k < NZ) {
                // D is the difference between the tops of the two cells, since no depth has yet
                // been moved to a centre at this point. Example with D=10: gross below 9.9 gives
                // only a gap warning; above 11 is an error and is reset to 10; 10.1 to 11 gives a
                // warning and is reset; 10 to 10.1 is reset without a message.
                const double D = DEPTH(n + NXY) - DEPTH(n);
                if (GROSS(n) < D - F001 * D) {
                    grid_short_box(false,
                                   {rt::format1(GAP, {i, j, k}),
                                    "SIMULATOR WILL NOT AUTOMATICALLY SET TRANSMISSIBILITY TO "
                                    "ZERO.  USER MUST USE OVERRIDES TO DO THIS."});
                } else if (GROSS(n) > D + F01 * D) {
                    grid_short_box(true, {rt::format1(OVERLAP_LARGE, {i, j, k})}, "GROSS");
                    INPSTA.INPERR = 2;
                    GROSS(n) = D;
                } else if (GROSS(n) > D + F001 * D) {
                    grid_short_box(false,
                                   {rt::format1(OVERLAP_SMALL, {i, j, k}),
                                    "GROSS THICKNESS WILL BE RESET TO THE DIFFERENCE IN DEPTH."});
                    GROSS(n) = D;
                } else if (GROSS(n) > D) {
                    GROSS(n) = D;
                }
            }
            // Turns the top into the centre depth once the checks have used the top.
            DEPTH(n) = DEPTH(n) + GROSS(n) / 2.0;
            return true;
        });
    }

    // 5.
    if (INPSTA.INPERR == 1) CLENUP(7);
    if (INPSTA.INPERR == 2) CLENUP(8);

    // 6.
    if (GRIDMP.NACT > MXACT) too_many_active_cells("RECART");

    // 7. The model part of the graphics file, in deck units.
    if (OUTCTL.IOFREQ(5) != 0) {
        // The three scratch arrays are GW, GW+MXCELL and GW+2*MXCELL; the message reports the
        // shortfall GRFNEED - NFREE words.
        if (NFREE < GRFNEED) {
            static const rt::Format REQUIRED("('THE WORKSPACE REQUIRED IS                ',I10)");
            static const rt::Format AVAILABLE("('THE AVAILABLE WORKSPACE IS               ',I10)");
            static const rt::Format INCREASE("('THE PARAMETER MXWORK MUST BE INCREASED BY',I10)");
            const std::string required = rt::format1(REQUIRED, {GRFNEED});
            const std::string available = rt::format1(AVAILABLE, {NFREE});
            const std::string increase = rt::format1(INCREASE, {GRFNEED - NFREE});
            for (int iu : {IOUNIT.IUPRN, IOUNIT.IUDBG, IOUNIT.IUSUM})
                write_page_block(iu, {"INSUFFICIENT WORKSPACE AVAILABLE IN RECART", required,
                                      available, increase, "THE PROGRAM IS STOPPING IN RECART."});
            rt::stop(1);
        }
        std::copy(DXA_, DXA_ + ncell, dx_copy.data());
        std::copy(DYA_, DYA_ + ncell, dy_copy.data());
        GRFMOC(dx_copy.data(), dy_copy.data(), GROSS.data(), DEPTH.data(), XPERM_, YPERM_, ZPERM_,
               NET_, GW, GW + MXCELL, GW + 2 * MXCELL);
    }

    // 8. The initial maps, per grid cell, in deck units.
    print_grid_array_maps({
        {"DELTA X ", 1, 0, DXA_, 1},
        {"DELTA Y ", 1, 0, DYA_, 1},
        {"X DIRECTION PERMEABILITY ", 13, 1, XPERM_, 3},
        {"Y DIRECTION PERMEABILITY ", 13, 2, YPERM_, 3},
        {"Z DIRECTION PERMEABILITY ", 13, 3, ZPERM_, 3},
        {"GROSS CELL THICKNESS ", 1, 9, GROSS.data(), 1},
        {"NET SAND THICKNESS ", 1, 10, NET_, 1},
        {"CELL CENTER DEPTH ", 1, 11, DEPTH.data(), 1},
    });

    // 9. SI units.
    for (int n = 1; n <= ncell; ++n) {
        // Undefined values are skipped so the sentinel survives the conversion; porosity and
        // region numbers carry no units.
        for (double* v : {&DXA(n), &DYA(n), &GROSS(n), &DEPTH(n), &NET(n)})
            if (defined(*v)) *v *= UNITCV.CFLEN;
        for (double* v : {&XPERM(n), &YPERM(n), &ZPERM(n)})
            if (defined(*v)) *v *= UNITCV.CFPERM;
    }

    // 10. Cell terms.
    {
        // Collected over all cells so that every region fault is reported before the error pass.
        bool region_error = false;
        for (int n = 1; n <= ncell; ++n) {
            // The geometry copies are filled for every cell, active or not, already in SI units.
            GEOEXP.GDX(n) = DXA(n);
            GEOEXP.GDY(n) = DYA(n);
            GEOEXP.GDZ(n) = GROSS(n);
            GEOEXP.GKX(n) = XPERM(n);
            GEOEXP.GKY(n) = YPERM(n);
            GEOEXP.GKZ(n) = ZPERM(n);
            const int a = IACT(n);
            if (a == 0) continue;
            int i, j, k;
            ijk(n, i, j, k);

            // 10.1 Regions. A number below the tables' range is a data error.
            if (!set_cell_regions(i, j, k, a, KRREGION(n), MBREGION(n))) region_error = true;

            // 10.2
            ROCK.PORREF(a) = POROSITY(n);
            // Bulk volume uses the net thickness, which step 4 always defines for an active cell.
            ROCK.VBULK(a) = (!defined(DXA(n)) || !defined(DYA(n))) ? UNDEF : DXA(n) * DYA(n) * NET(n);

            // 10.3 to 10.5 Transmissibilities to the I+1, J+1 and K+1 neighbours; the lateral
            // ones reduced by the dip factor h^2 / (h^2 + dz^2).
            auto lateral = [&](int m, const rt::View1<double>& L, const rt::View1<double>& W,
                               const rt::View1<double>& P) {
                // An undefined neighbour permeability makes the connection undefined. The dip
                // factor uses the centre-depth difference; for example, lengths of 100 and dz=10
                // give c=10000/10100, about 0.990.
                if (!defined(P(m))) return UNDEF;
                const double dz = std::abs(DEPTH(n) - DEPTH(m));
                const double h = (L(n) + L(m)) / 2.0;
                const double c = h * h / (h * h + dz * dz);
                const double A1 = W(n) * P(n) * NET(n);
                const double A2 = W(m) * P(m) * NET(m);
                // A zero area gives a closed connection instead of a division by zero.
                if (A1 == 0.0 || A2 == 0.0) return 0.0;
                return 2.0 * c / (L(n) / A1 + L(m) / A2);
            };
            TRANS.TX(a) = 0.0;
            // With more than one column, an undefined permeability marks TX undefined even in the
            // last column; otherwise the last column, or an inactive neighbour, leaves it at 0.
            if (NX >= 2 && !defined(XPERM(n))) TRANS.TX(a) = UNDEF;
            else if (i < NX && IACT(n + 1) != 0) TRANS.TX(a) = lateral(n + 1, DXA, DYA, XPERM);
            TRANS.TY(a) = 0.0;
            if (NY >= 2 && !defined(YPERM(n))) TRANS.TY(a) = UNDEF;
            else if (j < NY && IACT(n + NX) != 0) TRANS.TY(a) = lateral(n + NX, DYA, DXA, YPERM);
            TRANS.TZ(a) = 0.0;
            if (NZ >= 2 && !defined(ZPERM(n))) {
                TRANS.TZ(a) = UNDEF;
            } else if (k < NZ && IACT(n + NXY) != 0) {
                const int m = n + NXY;
                if (!defined(ZPERM(m))) {
                    TRANS.TZ(a) = UNDEF;
                } else {
                    // The vertical term uses the cross-section DX*DY and the gross thicknesses,
                    // with no dip factor; a zero area leaves TZ at 0.
                    const double A1 = DXA(n) * DYA(n) * ZPERM(n);
                    const double A2 = DXA(m) * DYA(m) * ZPERM(m);
                    if (A1 != 0.0 && A2 != 0.0) TRANS.TZ(a) = 2.0 / (GROSS(n) / A1 + GROSS(m) / A2);
                }
            }

            // 10.6 Well-block terms.
            const double kx = XPERM(n), ky = YPERM(n);
            // An undefined kx gives an undefined KH and a zero kx or ky gives 0; the radius is
            // then 0.14 times the cell diagonal, for example 0.14*141.4, about 19.8, for
            // DX=DY=100.
            if (!defined(kx) || kx == 0.0 || ky == 0.0) {
                TRANS.CELLKH(a) = defined(kx) ? 0.0 : UNDEF;
                TRANS.CELLRE(a) = F014 * std::sqrt(DXA(n) * DXA(n) + DYA(n) * DYA(n));
            } else {
                // KH is the geometric-mean permeability times the net thickness. When kx equals ky
                // the radius reduces to WBFACT*sqrt(DX^2+DY^2)/2, for example about 19.85 for
                // DX=DY=100.
                TRANS.CELLKH(a) = std::sqrt(kx * ky) * NET(n);
                TRANS.CELLRE(a) = WBFACT *
                                  std::sqrt(std::sqrt(kx / ky) * (DYA(n) * DYA(n)) +
                                            std::sqrt(ky / kx) * (DXA(n) * DXA(n))) /
                                  (std::pow(ky / kx, 0.25) + std::pow(kx / ky, 0.25));
            }
        }
        // Only one error pass after all cells have been checked.
        if (region_error) {
            INPSTA.INPERR = 2;
            CLENUP(8);
        }
    }

    // 11. Region and cell maps.
    print_region_maps(41, RSCR);
}
