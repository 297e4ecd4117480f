// RECYLI, the radial grid builder: the radial card, the rings, sectors and the tilted model top,
// the grid arrays, centre depths and active cells, the graphics model file and the initial
// maps, SI units, regions, porosity, bulk volume, the radial, angular and vertical
// transmissibilities and the well-block terms.
#include "simulator/init/recyli.hpp"

#include <cmath>
#include <string>

#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "simulator/deck/clenup.hpp"
#include "simulator/deck/ilgrad.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/init/grid_boxes.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/init/read_grid_arrays.hpp"
#include "simulator/init/workspace.hpp"
#include "simulator/report/grfmor.hpp"
#include "simulator/report/prints.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/limits.hpp"

namespace {

constexpr double WBFACT = 0.6065300107002258;  // 0.60653 in single precision

// Work space of the graphics model file: three scratch arrays.
constexpr int GRFNEED = 3 * MXCELL;

bool defined(double v) { return v != UNDEF; }

}  // namespace

void RECYLI(double* RB_, double* DTH_, double* R_, double* THETA_, double* ZPERM_,
            double* THETAPERM_, double* RPERM_, double* POROSITY_, double* NET_, double* TOP_,
            double* AREA_, double* KRREGION_, double* MBREGION_, double* DZ_, double* RSCR,
            int& KEY, double* GW, int NFREE) {
    const int NX = GRIDMP.NX, NY = GRIDMP.NY, NZ = GRIDMP.NZ;
    const int NXY = NX * NY;
    const int ncell = NXY * NZ;
    const rt::View1<double> RB(RB_, MXCELL + 1), DTH(DTH_, MXCELL), R(R_, MXCELL),
        THETA(THETA_, MXCELL), ZPERM(ZPERM_, MXCELL), THETAPERM(THETAPERM_, MXCELL),
        RPERM(RPERM_, MXCELL), POROSITY(POROSITY_, MXCELL), NET(NET_, MXCELL), TOP(TOP_, MXCELL),
        AREA(AREA_, MXCELL), KRREGION(KRREGION_, MXCELL), MBREGION(MBREGION_, MXCELL),
        DZ(DZ_, MXCELL);
    auto& DEPTH = DEPTHS.DEPTH;
    auto& GROSS = DEPTHS.GROSS;
    auto& IACT = GRIDMP.IACT;
    const double CFANG = UNITCV.CFANG;

    // 1. Presets.
    for (int n = 1; n <= ncell; ++n) {
        POROSITY(n) = RPERM(n) = THETAPERM(n) = ZPERM(n) = UNDEF;
        GROSS(n) = NET(n) = DEPTH(n) = UNDEF;
        KRREGION(n) = 1.0;
        MBREGION(n) = 0.0;
    }

    // 2. The radial card. Values the reader did not get to stay 0; a card that could not be read
    // is a data error, and the error pass starts after the grid arrays have been read.
    double RPARM[6] = {};
    for (int k = 1; k <= NZ; ++k) DZ(k) = 0.0;
    INPSTA.IRDST = ILGRAD(RPARM, NZ, DZ_);
    if (INPSTA.IRDST != 0) INPSTA.INPERR = 2;
    const double RWEL = RPARM[0], R1 = RPARM[1], ROUT = RPARM[2], ANGLE = RPARM[3],
                 DEPTH0 = RPARM[4];
    double DIP = RPARM[5];

    // 3. The radial values.
    {
        static const rt::Format F3("(/5X,A,A12,A,F8.3)");
        static const rt::Format F1("(/5X,A,A12,A,F8.1)");
        const std::string& LEN = UNITLB.LABEL(1);
        const std::string& ANG = UNITLB.LABEL(17);
        const int iu = IOUNIT.IUPRN;
        rt::write(iu, F3, {" WELL RADIUS", LEN, " ....................", RWEL});
        rt::write(iu, F3, {" RADIUS TO FIRST PRESSURE POINT", LEN, "..", R1});
        rt::write(iu, F1, {" OUTER RADIUS OF MODEL", LEN, " ..........", ROUT});
        rt::write(iu, F1, {" TOTAL ANGULAR EXTENT OF MODEL", ANG, "...", ANGLE});
        rt::write(iu, F1, {" DEPTH TO TOP OF MODEL AT R = 0", LEN, "..", DEPTH0});
        rt::write(iu, F1, {" DIP ANGLE", ANG, " ......................", DIP});
    }

    // 4. Ring radii, spaced geometrically from R1 to ROUT.
    if (R1 <= 0.0) {
        grid_short_box(true,
                       {"DISTANCE TO FIRST PRESSURE POINT IS NOT > 0.  RUN CANNOT CONTINUE."},
                       "RADIAL");
        CLENUP(8);
    }
    // Radii that do not grow outward would give a ring of no width.
    if (NX >= 2 && ROUT <= R1) {
        grid_short_box(true, {"OUTER RADIUS OF MODEL IS NOT > RADIUS TO FIRST PRESSURE POINT.  "
                              "RUN CANNOT CONTINUE."},
                       "RADIAL");
        CLENUP(8);
    }
    if (NX == 1) {
        R(1) = ROUT;
    } else {
        // NX - 1 as a single-precision number.
        const double q = std::exp(std::log(ROUT / R1) / static_cast<float>(NX - 1));
        R(1) = R1;
        for (int i = 2; i <= NX - 1; ++i) R(i) = q * R(i - 1);
        R(NX) = ROUT;
    }

    // 5. Sector angles: half-width sectors at both edges.
    if (ANGLE <= 0.0) {
        grid_short_box(true, {"TOTAL ANGULAR EXTENT OF MODEL IS NOT > 0.  RUN CANNOT CONTINUE."},
                       "RADIAL");
        CLENUP(8);
    }
    {
        const double dtheta = NY == 1 ? 2.0 * ANGLE : ANGLE / (NY - 1);
        THETA(1) = 0.0;
        DTH(1) = dtheta / 2.0;
        for (int j = 2; j <= NY - 1; ++j) {
            THETA(j) = THETA(j - 1) + dtheta;
            DTH(j) = dtheta;
        }
        THETA(NY) = ANGLE;
        DTH(NY) = dtheta / 2.0;
    }

    // 6. Ring boundaries at the geometric means and the sector areas; the rings printed.
    {
        static const rt::Format HEAD(
            "(///5X,'           CELL RADII  ',A12/5X,'           --------------------'//"
            "5X,'BLOCK     INNER      CENTER       OUTER'/"
            "5X,'---------------------------------------')");
        static const rt::Format RING("(3X,I5,3F12.2)");
        rt::write(IOUNIT.IUPRN, HEAD, {UNITLB.LABEL(1)});
        for (int j = 1; j <= NY; ++j) {
            double b = RWEL;
            for (int i = 1; i <= NX; ++i) {
                const double B = i < NX ? std::sqrt(R(i) * R(i + 1)) : ROUT;
                AREA((j - 1) * NX + i) = (B * B - b * b) * DTH(j) * CFANG / 2.0;
                if (j == 1) {
                    RB(i) = b;
                    rt::write(IOUNIT.IUPRN, RING, {i, b, R(i), B});
                }
                b = B;
            }
        }
        RB(NX + 1) = ROUT;
    }

    // 7. The sectors.
    if (NY > 1) {
        static const rt::Format HEAD(
            "(///5X,'     CELL ANGLES (DEG)'/5X,'     -----------------'//"
            "5X,'BLOCK      TOTAL       DELTA'/5X,'----------------------------')");
        static const rt::Format SECTOR("(3X,I5,F13.2,F12.2)");
        rt::write(IOUNIT.IUPRN, HEAD, {});
        for (int j = 1; j <= NY; ++j) rt::write(IOUNIT.IUPRN, SECTOR, {j, THETA(j), DTH(j)});
    }

    // 8. The model top at each pressure point, tilted by the dip.
    for (int j = 1; j <= NY; ++j) {
        const double f = std::sin(DIP * CFANG) * std::cos(THETA(j) * CFANG);
        for (int i = 1; i <= NX; ++i) TOP((j - 1) * NX + i) = DEPTH0 - f * R(i);
    }

    // 9. The grid arrays (radial column of the dispatch table).
    {
        GridArrayTable t;
        t.target = {nullptr, nullptr, nullptr,    nullptr,    NET_,    POROSITY_, nullptr,
                    nullptr, ZPERM_,  RPERM_,     THETAPERM_, nullptr, KRREGION_, MBREGION_};
        t.refusal[0][0] = "DELTA X ENTERED FOR A RADIAL MODEL";
        t.refusal[1][0] = "DELTA Y ENTERED FOR A RADIAL MODEL";
        t.refusal[2] = {"DEPTHS ENTERED FOR A RADIAL MODEL.  DEPTHS ARE CALCULATED FROM DATA ON "
                        "THE \"RADIAL\" CARD.",
                        "THE CURRENT VERSION DOES NOT ALLOW THE CALCULATED VALUES TO BE MODIFIED."};
        t.refusal[3] = {"GROSS THICKNESS ENTERED FOR A RADIAL MODEL.  GROSS THICKNESS IS ENTERED "
                        "AS CONSTANT BY LAYER ON THE \"RADIAL\" CARD.",
                        "THE CURRENT VERSION DOES NOT ALLOW THESE VALUES TO BE MODIFIED.  NET "
                        "THICKNESS MAY BE ENTERED FOR EACH CELL"};
        t.refusal[6][0] = "XPERM ENTERED FOR A RADIAL MODEL -- USE RPERM.";
        t.refusal[7][0] = "YPERM ENTERED FOR A RADIAL MODEL -- USE THETAPERM.";
        t.scratch = RSCR;
        t.slot[4] = 5;    // NET
        t.slot[5] = 6;    // POROSITY
        t.slot[8] = 7;    // ZPERM
        t.slot[9] = 8;    // RPERM
        t.slot[10] = 9;   // THETAPERM
        t.slot[12] = 10;  // KRREGION
        t.slot[13] = 11;  // MBREGION
        // Slots 1 to 4 have no source in a radial model.
        t.source = {RSCR,     RSCR,   RSCR,       RSCR,      NET_,     POROSITY_,
                    ZPERM_,   RPERM_, THETAPERM_, KRREGION_, MBREGION_};
        t.reads_first_name = true;
        read_grid_arrays(KEY, t);
    }

    // 10.
    if (INPSTA.INPERR == 1) CLENUP(7);
    if (INPSTA.INPERR == 2) CLENUP(8);

    // 11. Thicknesses, default values, centre depths and active cells.
    number_active_cells([&](int n) {
        const int k = (n - 1) / NXY + 1;
        const int ij = (n - 1) % NXY + 1;
        GROSS(n) = DZ(k);
        if (!defined(NET(n))) NET(n) = GROSS(n);
        if (!defined(THETAPERM(n)) && defined(RPERM(n))) THETAPERM(n) = RPERM(n);
        if (!defined(RPERM(n)) && defined(THETAPERM(n))) RPERM(n) = THETAPERM(n);
        if (!defined(ZPERM(n)) && defined(RPERM(n))) ZPERM(n) = RPERM(n);
        if (k == 1) DEPTH(n) = TOP(ij) + GROSS(n) / 2.0;
        else DEPTH(n) = DEPTH(n - NXY) + (GROSS(n) + GROSS(n - NXY)) / 2.0;
        if (GROSS(n) == 0.0 || POROSITY(n) == 0.0 || NET(n) == 0.0) return false;
        check_rock((ij - 1) % NX + 1, (ij - 1) / NX + 1, k,
                   {"RADIAL DIRECTION PERMEABILITY", "THETA DIRECTION PERMEABILITY",
                    "Z DIRECTION PERMEABILITY"},
                   {RPERM(n), THETAPERM(n), ZPERM(n)}, POROSITY(n), GROSS(n), NET(n),
                   {"RPERM", "THETAPERM", "ZPERM", "RADIAL", "NET"});
        return true;
    });
    if (INPSTA.INPERR == 2) CLENUP(8);

    // 12.
    if (GRIDMP.NACT > MXACT) too_many_active_cells("RECYLI");

    // 13. The model part of the graphics file, in deck units.
    if (OUTCTL.IOFREQ(5) != 0) {
        if (NFREE < GRFNEED)
            workspace_stop("RECYLI", GRFNEED, NFREE, "THE PROGRAM IS STOPPING IN RECYLI.");
        GRFMOR(RB_, AREA_, GROSS.data(), DEPTH.data(), RPERM_, THETAPERM_, ZPERM_, POROSITY_,
               NET_, GW, GW + MXCELL, GW + 2 * MXCELL);
    }

    // 14. The initial maps, per grid cell, in deck units.
    print_grid_array_maps({
        {"R DIRECTION PERMEABILITY ", 13, 1, RPERM_, 3},
        {"THETA DIRECTION PERMEABILITY ", 13, 2, THETAPERM_, 3},
        {"Z DIRECTION PERMEABILITY ", 13, 3, ZPERM_, 3},
        {"GROSS CELL THICKNESS ", 1, 9, GROSS.data(), 1},
        {"NET SAND THICKNESS ", 1, 10, NET_, 1},
        {"CELL CENTER DEPTH ", 1, 11, DEPTH.data(), 1},
    });

    // 15. SI units; angles in radians.
    {
        const double CFLEN = UNITCV.CFLEN, CFPERM = UNITCV.CFPERM;
        for (int n = 1; n <= ncell; ++n) {
            NET(n) *= CFLEN;
            GROSS(n) *= CFLEN;
            DEPTH(n) *= CFLEN;
            for (double* v : {&RPERM(n), &THETAPERM(n), &ZPERM(n)})
                if (defined(*v)) *v *= CFPERM;
        }
        for (int i = 1; i <= NX; ++i) R(i) *= CFLEN;
        for (int i = 1; i <= NX + 1; ++i) RB(i) *= CFLEN;
        const double CFAREA = CFLEN * CFLEN;
        for (int ij = 1; ij <= NXY; ++ij) AREA(ij) *= CFAREA;
        for (int j = 1; j <= NY; ++j) {
            THETA(j) *= CFANG;
            DTH(j) *= CFANG;
        }
        DIP *= CFANG;
    }

    // 16. Cell terms, layer by layer, sector by sector, ring by ring.
    {
        bool region_error = false;
        for (int k = 1; k <= NZ; ++k) {
            for (int j = 1; j <= NY; ++j) {
                // The squared cosines of the dip seen along the ray and along the arc.
                const double tr = std::tan(DIP) * std::cos(THETA(j));
                const double FR = 1.0 / (1.0 + tr * tr);
                double FT = 0.0, delta = 0.0;
                if (j < NY) {
                    const double s = std::sin(DIP) * (std::cos(THETA(j + 1)) - std::cos(THETA(j)));
                    delta = THETA(j + 1) - THETA(j);
                    FT = delta * delta / (delta * delta + s * s);
                }
                for (int i = 1; i <= NX; ++i) {
                    const int ij = (j - 1) * NX + i;
                    const int n = ij + (k - 1) * NXY;
                    const int a = IACT(n);
                    if (a == 0) continue;

                    // 16.1
                    if (!set_cell_regions(i, j, k, a, KRREGION(n), MBREGION(n))) region_error = true;

                    // 16.2
                    ROCK.PORREF(a) = POROSITY(n);
                    ROCK.VBULK(a) = NET(n) * AREA(ij);

                    // 16.3 Radial, to the next ring.
                    TRANS.TX(a) = 0.0;
                    if (NX >= 2 && !defined(RPERM(n))) {
                        TRANS.TX(a) = UNDEF;
                    } else if (i < NX && IACT(n + 1) != 0) {
                        const int m = n + 1;
                        if (!defined(RPERM(m))) {
                            TRANS.TX(a) = UNDEF;
                        } else {
                            const double A1 = NET(n) * RPERM(n), A2 = NET(m) * RPERM(m);
                            if (A1 > 0.0 && A2 > 0.0)
                                TRANS.TX(a) = 2.0 * DTH(j) * FR /
                                              ((1.0 / A1 + 1.0 / A2) * std::log(R(i + 1) / R(i)));
                        }
                    }

                    // 16.4 Angular, to the next sector; the first ring from its pressure point.
                    TRANS.TY(a) = 0.0;
                    if (NY >= 2 && !defined(THETAPERM(n))) {
                        TRANS.TY(a) = UNDEF;
                    } else if (j < NY && IACT(n + NX) != 0) {
                        const int m = n + NX;
                        if (!defined(THETAPERM(m))) {
                            TRANS.TY(a) = UNDEF;
                        } else {
                            const double A1 = NET(n) * THETAPERM(n), A2 = NET(m) * THETAPERM(m);
                            const double L =
                                i == 1 ? std::log(RB(2) / R(1)) : std::log(RB(i + 1) / RB(i));
                            if (A1 > 0.0 && A2 > 0.0)
                                TRANS.TY(a) = 2.0 * FT * L / ((1.0 / A1 + 1.0 / A2) * delta);
                        }
                    }

                    // 16.5 Vertical, to the layer below.
                    TRANS.TZ(a) = 0.0;
                    if (NZ >= 2 && !defined(ZPERM(n))) {
                        TRANS.TZ(a) = UNDEF;
                    } else if (k < NZ && IACT(n + NXY) != 0) {
                        const int m = n + NXY;
                        if (!defined(ZPERM(m))) {
                            TRANS.TZ(a) = UNDEF;
                        } else {
                            const double A1 = ZPERM(n) * AREA(ij), A2 = ZPERM(m) * AREA(ij);
                            if (A1 > 0.0 && A2 > 0.0)
                                TRANS.TZ(a) = 2.0 / (GROSS(n) / A1 + GROSS(m) / A2);
                        }
                    }

                    // 16.6 Well-block terms: a radius only in the first ring; the KH is the
                    // sector's share of the full circle's, since a completion's index takes the
                    // whole circle around the well.
                    TRANS.CELLRE(a) = i == 1 ? WBFACT * RB(2) : UNDEF;
                    TRANS.CELLKH(a) =
                        defined(RPERM(n)) ? NET(n) * RPERM(n) * (DTH(j) / (360.0 * CFANG)) : UNDEF;
                }
            }
        }
        if (region_error) {
            INPSTA.INPERR = 2;
            CLENUP(8);
        }
    }

    // 17. Region and cell maps.
    print_region_maps(43, RSCR);
}
