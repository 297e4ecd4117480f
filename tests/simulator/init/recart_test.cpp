// RECART driven directly on grid sections: the numbers it builds (transmissibilities with their
// dip factor, well-block terms, volumes, regions, tops from neighbours, unit conversion, export
// copies) and the array loop (list forms, copies, the pending card).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/ilwarr.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/init/recart.hpp"
#include "simulator/init/unit_sets.hpp"
#include "simulator/state/run_control.hpp"
#include "tests/simulator/init/deck_units.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace fs = std::filesystem;

namespace {

constexpr double U = -99999.0;

class Recart : public init_test::DeckUnitsTest {
protected:
    std::vector<double> work = std::vector<double>(10 * static_cast<std::size_t>(MXCELL));
    int KEY = 0;
    int plvfreq = 0;  // graphics frequency during the call
    int nfree = 0;    // words after the fixed slices

    // Reads the grid section `deck` of an NX x NY x NZ model in unit set `utype` up to RECART's
    // return. Region counts NKR, NMBR.
    void build(const std::string& deck, int nx, int ny, int nz, int utype = 3, int nkr = 1,
               int nmbr = 0) {
        ASSERT_NO_FATAL_FAILURE(open_deck(deck));
        GRIDMP.NX = nx, GRIDMP.NY = ny, GRIDMP.NZ = nz;
        GRIDMP.NKR = nkr, GRIDMP.NMBR = nmbr;
        UNITCV.UTYPE = utype;
        copy_unit_set();
        OUTCTL = {};
        OUTCTL.SECTYPE = 1;
        OUTCTL.IOFREQ(5) = plvfreq;
        INPSTA = {};
        static const std::string CMPNAM[1] = {std::string(10, ' ')};
        ASSERT_EQ(ILWARR(KEY, std::span<const std::string>(CMPNAM, 1), 0), 0);
        double* w[10];
        for (int i = 0; i < 10; ++i) w[i] = work.data() + static_cast<std::size_t>(i) * MXCELL;
        std::vector<double> rest(static_cast<std::size_t>(nfree));
        RECART(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9], KEY, rest.data(), nfree);
        for (int u : {6, 7, 99}) rt::flush(u);
    }

    // Working arrays after the call (SI).
    double dxa(int n) const { return work[static_cast<std::size_t>(MXCELL) + n - 1]; }
    double net(int n) const { return work[6 * static_cast<std::size_t>(MXCELL) + n - 1]; }
};

const std::string TWO_CELLS =
    "DXA\nALL = 10\nDYA\nALL = 5\nTDEPTH\nALL = 1000\nGROSS\nALL = 2\nPOROSITY\nALL = 0.2\n"
    "XPERM\nALL = 1.0E-13\n";

// Two 10 x 5 x 2 m cells side by side: TX = k A / L; centres 10 m apart halve it.
TEST_F(Recart, LateralTransmissibilityWithDipFactor) {
    build(TWO_CELLS + "TIME 1\n", 2, 1, 1);
    ASSERT_EQ(GRIDMP.NACT, 2);
    EXPECT_DOUBLE_EQ(TRANS.TX(1), 1.0e-13);
    EXPECT_EQ(TRANS.TX(2), 0.0);
    EXPECT_EQ(TRANS.TY(1), 0.0);
    EXPECT_EQ(TRANS.TZ(1), 0.0);
    EXPECT_EQ(KEY, 0);

    build(TWO_CELLS + "TDEPTH\nCELLS 1 2 1 1 1 1 = 1000 1010\nTIME 1\n", 2, 1, 1);
    EXPECT_DOUBLE_EQ(TRANS.TX(1), 5.0e-14);
    EXPECT_DOUBLE_EQ(DEPTHS.DEPTH(2) - DEPTHS.DEPTH(1), 10.0);
}

// Vertical neighbours, and two columns of them at different depths: TZ has no dip factor.
TEST_F(Recart, VerticalTransmissibilityHasNoDipFactor) {
    build("DXA\nALL = 10\nDYA\nALL = 5\nTDEPTH\nLAYER 1 = 1000\nWINDOW 2 2 1 1 1 1 = 1010\n"
          "GROSS\nALL = 2\nPOROSITY\nALL = 0.2\nXPERM\nALL = 1.0E-13\nTIME 1\n",
          2, 1, 2);
    ASSERT_EQ(GRIDMP.NACT, 4);
    // 2 / (2 / (10*5*k) + 2 / (10*5*k)) = 50 k / 2
    EXPECT_DOUBLE_EQ(TRANS.TZ(1), 2.5e-12);
    EXPECT_DOUBLE_EQ(TRANS.TZ(2), 2.5e-12);
    EXPECT_EQ(TRANS.TZ(3), 0.0);
    EXPECT_DOUBLE_EQ(TRANS.TX(1), 5.0e-14);
    EXPECT_DOUBLE_EQ(TRANS.TX(3), 5.0e-14);
    EXPECT_DOUBLE_EQ(DEPTHS.DEPTH(3), 1003.0);
}

// Well-block permeability-thickness and radius of one 100 x 100 x 2 m cell.
TEST_F(Recart, WellBlockTerms) {
    struct Case {
        const char* perms;
        double kh, re;
    };
    const Case cases[] = {
        {"XPERM\nALL = 1.0E-13\n", 2.0e-13, 19.8506},
        {"XPERM\nALL = 4.0E-13\nYPERM\nALL = 1.0E-13\n", 4.0e-13, 20.9244},
        {"XPERM\nALL = 0\nYPERM\nALL = 1.0E-13\n", 0.0, 19.799},
        {"ZPERM\nALL = 1.0E-13\n", U, 19.799},
    };
    for (const Case& c : cases) {
        build(std::string("DXA\nALL = 100\nDYA\nALL = 100\nTDEPTH\nALL = 1000\nGROSS\nALL = 2\n") +
                  c.perms + "TIME 1\n",
              1, 1, 1);
        ASSERT_EQ(GRIDMP.NACT, 1) << c.perms;
        EXPECT_DOUBLE_EQ(TRANS.CELLKH(1), c.kh) << c.perms;
        EXPECT_NEAR(TRANS.CELLRE(1), c.re, 5e-5) << c.perms;
    }
    // Equal permeabilities: 0.28073 sqrt(DX^2 + DY^2) / 2 exactly; the 0.14 form is single.
    build("DXA\nALL = 100\nDYA\nALL = 100\nTDEPTH\nALL = 1000\nGROSS\nALL = 2\nXPERM\nALL = 1\n"
          "TIME 1\n",
          1, 1, 1);
    EXPECT_DOUBLE_EQ(TRANS.CELLRE(1), 0.28073 * std::sqrt(20000.0) / 2.0);
    build("DXA\nALL = 100\nDYA\nALL = 100\nTDEPTH\nALL = 1000\nGROSS\nALL = 2\nTIME 1\n", 1, 1, 1);
    EXPECT_EQ(TRANS.CELLRE(1), 0.14000000059604645 * std::sqrt(20000.0));
}

// Defaults of an active cell, the undefined value carried into every term that needs it, unit
// conversion and the export copies of every grid cell (an inactive one included).
TEST_F(Recart, DefaultsUndefinedValuesAndExportCopies) {
    // ENGLISH, 3 x 1 x 1: cell 3 has POROSITY 0 (inactive); XPERM only in cell 1.
    build("DXA\nALL = 100\nDYA\nALL = 50\nTDEPTH\nALL = 5000\nGROSS\nALL = 20\nNET\n"
          "CELLS 2 2 1 1 1 1 = 10\nPOROSITY\nALL = 0.25\nCELLS 3 3 1 1 1 1 = 0\n"
          "XPERM\nCELLS 1 1 1 1 1 1 = 100\nTIME 1\n",
          3, 1, 1, 1);
    const double ft = 0.30480000376701355;
    ASSERT_EQ(GRIDMP.NACT, 2);
    EXPECT_EQ(GRIDMP.IACT(3), 0);
    // Cell 1: YPERM and ZPERM from XPERM, NET from GROSS.
    EXPECT_EQ(GEOEXP.GKX(1), 100.0 * UNITCV.CFPERM);
    EXPECT_EQ(GEOEXP.GKY(1), 100.0 * UNITCV.CFPERM);
    EXPECT_EQ(GEOEXP.GKZ(1), 100.0 * UNITCV.CFPERM);
    EXPECT_EQ(net(1), 20.0 * ft);
    EXPECT_EQ(net(2), 10.0 * ft);
    EXPECT_EQ(ROCK.VBULK(1), (100.0 * ft) * (50.0 * ft) * (20.0 * ft));
    EXPECT_EQ(ROCK.PORREF(2), 0.25);
    // Cell 2 never had a permeability: its own terms are undefined, and so is cell 1's TX.
    EXPECT_EQ(GEOEXP.GKX(2), U);
    EXPECT_EQ(TRANS.TX(1), U);
    EXPECT_EQ(TRANS.TX(2), U);
    EXPECT_EQ(TRANS.CELLKH(2), U);
    EXPECT_EQ(TRANS.CELLKH(1), 100.0 * UNITCV.CFPERM * 20.0 * ft);
    // Depth in metres at the centre; the inactive cell keeps its top.
    EXPECT_EQ(DEPTHS.DEPTH(1), (5000.0 + 10.0) * ft);
    EXPECT_EQ(DEPTHS.DEPTH(3), 5000.0 * ft);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(GEOEXP.GDX(n), 100.0 * ft);
        EXPECT_EQ(GEOEXP.GDY(n), 50.0 * ft);
        EXPECT_EQ(GEOEXP.GDZ(n), 20.0 * ft);
        EXPECT_EQ(dxa(n), 100.0 * ft);
    }
}

// Tops and thicknesses from neighbours: one top in layer 3 fills the column upward through GROSS
// or NET, and downward; given tops without GROSS give the differences.
TEST_F(Recart, TopsFromNeighbours) {
    // Column 1: TDEPTH in layer 3 only; layer 1 has only NET, layers 2 to 4 GROSS.
    // Column 2: TDEPTH in every layer, GROSS in the last one only.
    build("DXA\nALL = 10\nDYA\nALL = 10\nPOROSITY\nALL = 0.2\nXPERM\nALL = 1\n"
          "TDEPTH\nCELLS 1 1 1 1 3 3 = 2000\nCELLS 2 2 1 1 1 4 = 1000 1004 1010 1015\n"
          "NET\nCELLS 1 1 1 1 1 1 = 3\nGROSS\nCELLS 1 1 1 1 2 4 = 5 6 7\nCELLS 2 2 1 1 4 4 = 9\n"
          "TIME 1\n",
          2, 1, 4);
    ASSERT_EQ(GRIDMP.NACT, 8);
    // Column 1: tops 1992, 1995, 2000, 2006.
    EXPECT_EQ(DEPTHS.GROSS(1), 3.0);
    EXPECT_EQ(DEPTHS.DEPTH(1), 1992.0 + 1.5);
    EXPECT_EQ(DEPTHS.DEPTH(3), 1995.0 + 2.5);
    EXPECT_EQ(DEPTHS.DEPTH(5), 2000.0 + 3.0);
    EXPECT_EQ(DEPTHS.DEPTH(7), 2006.0 + 3.5);
    // Column 2: thicknesses 4, 6, 5 from the tops, 9 given.
    const double gross[4] = {4, 6, 5, 9};
    const double top[4] = {1000, 1004, 1010, 1015};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(DEPTHS.GROSS(2 * k), gross[k - 1]) << k;
        EXPECT_EQ(DEPTHS.DEPTH(2 * k), top[k - 1] + gross[k - 1] / 2) << k;
    }
}

// Regions truncated toward zero; above the region count a warning and region 1.
TEST_F(Recart, RegionNumbers) {
    build("DXA\nALL = 10\nDYA\nALL = 10\nTDEPTH\nALL = 1000\nGROSS\nALL = 2\n"
          "KRREGION\nCELLS 1 3 1 1 1 1 = 2.9 3 4\nMBREGION\nCELLS 1 3 1 1 1 1 = 0 1.5 7\nTIME 1\n",
          3, 1, 1, 3, 3, 2);
    ASSERT_EQ(GRIDMP.NACT, 3);
    EXPECT_EQ(GRIDMP.IKRREG(1), 2);
    EXPECT_EQ(GRIDMP.IKRREG(2), 3);
    EXPECT_EQ(GRIDMP.IKRREG(3), 1);
    EXPECT_EQ(GRIDMP.IMBREG(1), 0);
    EXPECT_EQ(GRIDMP.IMBREG(2), 1);
    EXPECT_EQ(GRIDMP.IMBREG(3), 1);
    const auto dbg = dir.records("CASE.DBG");
    EXPECT_GE(kt::find_record(dbg, "     CELL     3    1    1 (ACT #    3) RELATIVE PERMEABILITY "
                                   "REGION #    4 EXCEEDS MAXIMUM (    3)."),
              0);
    EXPECT_GE(kt::find_record(dbg, "     CELL     3    1    1 (ACT #    3) MATERIAL BALANCE "
                                   "REGION #    7 EXCEEDS MAXIMUM (    2)."),
              0);
    EXPECT_EQ(kt::count_record(dbg, "     IT WILL BE RESET TO 1"), 2);
    EXPECT_EQ(kt::count_record(dbg, "     THE RUN WILL TERMINATE AFTER PROCESSING REMAINDER OF DATA."),
              0);
}

// The array loop: DX/DY/DZ lists, a COPY of a source still at its presets, the same array twice,
// and an override card that ends the loop and stays pending.
TEST_F(Recart, ArrayLoop) {
    build("DX\n10 20\nDY\n5\nDZ\n2 3\nTDEPTH\nLAYER 1 = 1000\nPOROSITY\nALL = 0.2\nPOROSITY\nALL * 0.5\n"
          "XPERM\nALL = 1\nZPERM\nCOPY XPERM\nNET\nCOPY KRREGION\nPOREVOLUME\nALL = 1\n",
          2, 1, 2);
    EXPECT_EQ(KEY, 12);
    EXPECT_EQ(INPSTA.INPERR, 0);
    ASSERT_EQ(GRIDMP.NACT, 4);
    EXPECT_EQ(dxa(1), 10.0);
    EXPECT_EQ(dxa(2), 20.0);
    EXPECT_EQ(GEOEXP.GDY(3), 5.0);
    EXPECT_EQ(DEPTHS.GROSS(1), 2.0);
    EXPECT_EQ(DEPTHS.GROSS(3), 3.0);
    EXPECT_EQ(ROCK.PORREF(1), 0.1);
    EXPECT_EQ(GEOEXP.GKZ(4), 1.0);
    EXPECT_EQ(net(1), 1.0);
}

// The stops: a graphics frequency with less than three scratch arrays of work space, and more
// active cells than MXACT. Each box goes to CASE.PRN, CASE.DBG and CASE.SUM; exit status 1.
TEST_F(Recart, Stops) {
    const std::string one_layer = "DXA\nALL = 10\nDYA\nALL = 10\nTDEPTH\nALL = 1000\nGROSS\nALL = 2\n"
                                  "TIME 1\n";
    plvfreq = -1;
    nfree = 179999;
    EXPECT_EXIT(build(one_layer, 2, 1, 1), ::testing::ExitedWithCode(1), "");
    for (const char* file : {"CASE.PRN", "CASE.DBG", "CASE.SUM"}) {
        const auto recs = dir.records(file);
        const int at = kt::find_record(recs, "     INSUFFICIENT WORKSPACE AVAILABLE IN RECART");
        ASSERT_GE(at, 3) << file;
        EXPECT_EQ(std::vector<std::string>(recs.begin() + at - 3, recs.begin() + at + 5),
                  (std::vector<std::string>{
                      "1", "", "", "     INSUFFICIENT WORKSPACE AVAILABLE IN RECART",
                      "     THE WORKSPACE REQUIRED IS                    180000",
                      "     THE AVAILABLE WORKSPACE IS                   179999",
                      "     THE PARAMETER MXWORK MUST BE INCREASED BY         1",
                      "     THE PROGRAM IS STOPPING IN RECART."}))
            << file;
    }
    // Exactly enough: the model part of the graphics file is written.
    nfree = 180000;
    build(one_layer, 2, 1, 1);
    EXPECT_EQ(GRIDMP.NACT, 2);

    plvfreq = 0;
    nfree = 0;
    EXPECT_EXIT(build(one_layer, 250, 240, 1), ::testing::ExitedWithCode(1), "");
    const std::string banner = [] {
        std::string b = " ";
        for (int i = 0; i < 6; ++i) b += "=====  ERROR  =====";
        return b;
    }();
    for (const char* file : {"CASE.PRN", "CASE.DBG", "CASE.SUM"}) {
        const auto recs = dir.records(file);
        const int at = kt::find_record(recs, banner);
        ASSERT_GE(at, 3) << file;
        EXPECT_EQ(std::vector<std::string>(recs.begin() + at - 3, recs.begin() + at + 6),
                  (std::vector<std::string>{
                      "", "", "", banner, "", "",
                      "     THE NUMBER OF ACTIVE CELLS IS      60000.THIS EXCEEDS THE MAXIMUM "
                      "NUMBER OF ACTIVE CELLS ALLOWED.",
                      "     INCREASE THE VALUE OF THE PARAMETER MXACT TO      60000.",
                      "     THE PROGRAM IS STOPPING IN RECART."}))
            << file;
        EXPECT_EQ(static_cast<int>(recs.size()), at + 6) << file;
    }
}

}  // namespace
