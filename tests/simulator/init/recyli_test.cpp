// RECYLI driven directly on radial grid sections: the rings, the dip factors, inactive cells,
// undefined permeabilities, the well-block terms, the permeability fill order, the copy slots,
// the pending card and the unit conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "simulator/deck/ilwarr.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/init/recyli.hpp"
#include "simulator/init/unit_sets.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"
#include "tests/simulator/init/deck_units.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace fs = std::filesystem;

namespace {

constexpr double U = -99999.0;
constexpr double CFANG = 0.01745329052209854;     // degrees to radians, single precision
constexpr double CFPERM = 9.999999960041972e-13;  // METRIC permeability factor

// Slice order of RECYLI's work plan.
enum Slice { RB, DTH, R, THETA, ZPERM, THETAPERM, RPERM, POROSITY, NET, TOP, AREA, KRREG, MBREG,
             DZ, RSCR };

class Recyli : public init_test::DeckUnitsTest {
protected:
    std::vector<double> work = std::vector<double>(15 * static_cast<std::size_t>(MXCELL) + 1);
    int KEY = 0;
    int plvfreq = 0;  // graphics frequency during the call

    // Reads the radial section `deck` (from its RADIAL card) of an NX x NY x NZ model in unit
    // set `utype` up to RECYLI's return.
    void build(const std::string& deck, int nx, int ny, int nz, int utype = 2) {
        ASSERT_NO_FATAL_FAILURE(open_deck(deck));
        GRIDMP.NX = nx, GRIDMP.NY = ny, GRIDMP.NZ = nz;
        GRIDMP.NKR = 1, GRIDMP.NMBR = 0;
        UNITCV.UTYPE = utype;
        copy_unit_set();
        OUTCTL = {};
        OUTCTL.SECTYPE = 1;
        OUTCTL.IOFREQ(5) = plvfreq;
        INPSTA = {};
        TRANS = {};
        static const std::string CMPNAM[1] = {std::string(10, ' ')};
        ASSERT_EQ(ILWARR(KEY, std::span<const std::string>(CMPNAM, 1), 0), 0);
        ASSERT_EQ(KEY, 27);
        RECYLI(at(RB), at(DTH), at(R), at(THETA), at(ZPERM), at(THETAPERM), at(RPERM),
               at(POROSITY), at(NET), at(TOP), at(AREA), at(KRREG), at(MBREG), at(DZ), at(RSCR),
               KEY, nullptr, 0);
        for (int u : {6, 7, 99}) rt::flush(u);
    }

    double* at(Slice s) {
        return work.data() + (s == RB ? 0 : MXCELL + 1 + (static_cast<std::size_t>(s) - 1) * MXCELL);
    }
    // Element i (1-based) of a slice after the call.
    double get(Slice s, int i) { return at(s)[i - 1]; }
};

const std::string PORO_PERM = "POROSITY\nALL = 0.2\nRPERM\nALL = 0.1\n";

// The edge cases of the geometry, each on its own small model.
TEST_F(Recyli, GeometryEdgeCases) {
    // One ring: its pressure point is the outer radius; no radial term, and no angular term
    // either (the ring spans no width in ln r from its pressure point out).
    build("RADIAL\n0.25 1.0 1000.0 360.0 2000.0 30.0\n10.0\n" + PORO_PERM + "TIME 1\n", 1, 3, 1);
    ASSERT_EQ(GRIDMP.NACT, 3);
    EXPECT_EQ(get(R, 1), 1000.0);
    EXPECT_EQ(get(RB, 1), 0.25);
    EXPECT_EQ(get(RB, 2), 1000.0);
    for (int a = 1; a <= 3; ++a) {
        EXPECT_EQ(TRANS.TX(a), 0.0) << a;
        EXPECT_EQ(TRANS.TY(a), 0.0) << a;
        EXPECT_EQ(TRANS.CELLRE(a), 0.6065300107002258 * 1000.0) << a;
    }

    // No dip: one top everywhere and both dip factors 1. Two rings from 1 to 100 m, two
    // sectors of 180 degrees each (half-width ends of a 360-degree step).
    build("RADIAL\n0.25 1.0 100.0 360.0 2000.0 0.0\n10.0\n" + PORO_PERM + "TIME 1\n", 2, 2, 1);
    ASSERT_EQ(GRIDMP.NACT, 4);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(DEPTHS.DEPTH(n), 2005.0) << n;
    const double A = 10.0 * 0.1 * CFPERM;  // NET * RPERM
    const double dth = 180.0 * CFANG;
    EXPECT_NEAR(TRANS.TX(1), dth * A / std::log(100.0), 1e-12 * TRANS.TX(1));
    EXPECT_EQ(TRANS.TX(3), TRANS.TX(1));
    EXPECT_EQ(TRANS.TX(2), 0.0);
    // Angular: the first ring from its pressure point (1 m) to the boundary at 10 m; the second
    // ring from 10 m to its outer radius 100 m.
    EXPECT_NEAR(TRANS.TY(1), std::log(10.0) * A / (360.0 * CFANG), 1e-12 * TRANS.TY(1));
    EXPECT_NEAR(TRANS.TY(2), std::log(10.0) * A / (360.0 * CFANG), 1e-12 * TRANS.TY(2));
    EXPECT_EQ(TRANS.TY(3), 0.0);
    // Bulk volumes: each sector holds half of the ring's annulus.
    // (360 degrees in single precision fall short of 2 pi by about 1e-7 of it)
    const double ring1 = 10.0 * std::numbers::pi * (100.0 - 0.0625);
    const double ring2 = 10.0 * std::numbers::pi * (10000.0 - 100.0);
    EXPECT_NEAR(ROCK.VBULK(1) + ROCK.VBULK(3), ring1, 1e-6 * ring1);
    EXPECT_NEAR(ROCK.VBULK(2) + ROCK.VBULK(4), ring2, 1e-6 * ring2);
    EXPECT_EQ(TRANS.CELLRE(1), 0.6065300107002258 * 10.0);
    EXPECT_EQ(TRANS.CELLRE(2), U);

    // NET 0 makes the outer ring inactive; the term of the ring inside it stays 0.
    build("RADIAL\n0.25 1.0 100.0 90.0 2000.0 0.0\n10.0\n" + PORO_PERM +
              "NET\nALL = 10\nCELLS 3 3 1 1 1 1 = 0\nTIME 1\n",
          3, 1, 1);
    ASSERT_EQ(GRIDMP.NACT, 2);
    EXPECT_EQ(GRIDMP.IACT(3), 0);
    EXPECT_GT(TRANS.TX(1), 0.0);
    EXPECT_EQ(TRANS.TX(2), 0.0);

    // No permeability at all: every term that needs one stays undefined.
    build("RADIAL\n0.25 1.0 100.0 90.0 2000.0 10.0\n10.0 10.0\nPOROSITY\nALL = 0.2\nTIME 1\n", 2,
          2, 2);
    ASSERT_EQ(GRIDMP.NACT, 8);
    for (int a = 1; a <= 8; ++a) {
        EXPECT_EQ(TRANS.TX(a), U) << a;
        EXPECT_EQ(TRANS.TY(a), U) << a;
        EXPECT_EQ(TRANS.TZ(a), U) << a;
        EXPECT_EQ(TRANS.CELLKH(a), U) << a;
    }
}

// THETAPERM alone fills RPERM and, through it, ZPERM; a COPY into NET takes a radial slot; the
// override card that ends the section is handed back.
TEST_F(Recyli, FillOrderCopiesAndPendingCard) {
    build("RADIAL\n0.25 1.0 100.0 90.0 2000.0 0.0\n10.0 20.0\n"
          "POROSITY\nALL = 0.2\nTHETAPERM\nALL = 0.5\nKRREGION\nALL = 1\nNET\nCOPY POROSITY\n"
          "NET\nALL * 20\nXTRANS\nALL = 1\n",
          2, 1, 2);
    EXPECT_EQ(KEY, 15);
    EXPECT_EQ(INPSTA.INPERR, 0);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(get(RPERM, n), 0.5 * CFPERM) << n;
        EXPECT_EQ(get(ZPERM, n), 0.5 * CFPERM) << n;
        EXPECT_EQ(get(NET, n), 4.0) << n;
        EXPECT_EQ(DEPTHS.GROSS(n), n <= 2 ? 10.0 : 20.0) << n;
    }
    EXPECT_EQ(DEPTHS.DEPTH(3), 2020.0);
    // The single sector spans 90 degrees: its cell holds a quarter of the full circle's KH.
    EXPECT_DOUBLE_EQ(TRANS.CELLKH(1), 4.0 * 0.5 * CFPERM * 0.25);
    // TZ between layers: 2 / (10/(k A) + 20/(k A)) with the cell's area.
    const double kA = 0.5 * CFPERM * get(AREA, 1);
    EXPECT_NEAR(TRANS.TZ(1), 2.0 / (10.0 / kA + 20.0 / kA), 1e-12 * TRANS.TZ(1));
}

// ENGLISH deck values: radii, depths and thicknesses in feet become metres; the prints and the
// top stay in feet until then.
TEST_F(Recyli, EnglishUnits) {
    build("RADIAL\n0.5 2.0 200.0 180.0 5000.0 0.0\n20.0\n" + PORO_PERM + "TIME 1\n", 2, 2, 1, 1);
    constexpr double FT = 0.30480000376701355;
    EXPECT_EQ(get(R, 1), 2.0 * FT);
    EXPECT_EQ(get(RB, 1), 0.5 * FT);
    EXPECT_EQ(get(RB, 3), 200.0 * FT);
    EXPECT_EQ(DEPTHS.DEPTH(1), 5010.0 * FT);
    EXPECT_EQ(DEPTHS.GROSS(1), 20.0 * FT);
    EXPECT_EQ(get(DTH, 1), 90.0 * CFANG);
    EXPECT_NEAR(get(AREA, 1), (400.0 - 0.25) * 90.0 * CFANG / 2.0 * FT * FT, 1e-12);
}

// The graphics model file needs three scratch arrays after the fixed slices: without them the
// workspace box goes to CASE.PRN (and CASE.DBG, CASE.SUM) and the run stops with status 1.
TEST_F(Recyli, GraphicsWorkspaceShortfallStops) {
    plvfreq = 1;
    EXPECT_EXIT(build("RADIAL\n0.25 1.0 100.0 90.0 2000.0 0.0\n10.0\n" + PORO_PERM + "TIME 1\n", 2,
                      1, 1),
                ::testing::ExitedWithCode(1), "");
    const std::vector<std::string> prn = dir.records("CASE.PRN");
    const int at = kt::find_record(prn, "     INSUFFICIENT WORKSPACE AVAILABLE IN RECYLI");
    ASSERT_GE(at, 3);
    EXPECT_EQ(std::vector<std::string>(prn.begin() + at - 3, prn.begin() + at + 5),
              (std::vector<std::string>{"1", "", "",
                                        "     INSUFFICIENT WORKSPACE AVAILABLE IN RECYLI",
                                        "     THE WORKSPACE REQUIRED IS                    180000",
                                        "     THE AVAILABLE WORKSPACE IS                        0",
                                        "     THE PARAMETER MXWORK MUST BE INCREASED BY    180000",
                                        "     THE PROGRAM IS STOPPING IN RECYLI."}));
}

}  // namespace
