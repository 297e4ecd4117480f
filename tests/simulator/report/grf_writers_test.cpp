// The graphics writers on prepared blocks: the fill-in of cell sizes, the radial geometry of
// GRFMOR, and the values GRFDAT writes at its edges (tiny saturations, a phase without 1 / B,
// the potentials' margin and their reference contact).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "simulator/init/unit_sets.hpp"
#include "simulator/report/grfdat.hpp"
#include "simulator/report/grfmoc.hpp"
#include "simulator/report/grfmor.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/field_totals.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/limits.hpp"
#include "simulator/state/output_control.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/sat_tables.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

using Records = std::vector<std::string>;

void grid(int nx, int ny, int nz) {
    GRIDMP.NX = nx;
    GRIDMP.NY = ny;
    GRIDMP.NZ = nz;
    GRIDMP.NACT = nx * ny * nz;
    for (int n = 1; n <= GRIDMP.NACT; ++n) GRIDMP.IACT(n) = n;
}

// The fill-in of DX (DY all positive) on small grids: each case lists DX in grid order before
// and after.
struct FillCase {
    const char* what;
    int nx, ny, nz;
    std::vector<double> dx, filled;
};

TEST(GrfmocFill, CellSizesInSearchOrder) {
    const FillCase cases[] = {
        {"no positive DX: every DX stays as given", 2, 2, 1, {0, -1, UNDEF, 0},
         {0, -1, UNDEF, 0}},
        {"(a) same layer and column, from J2 = 1", 2, 3, 1, {5, 0, 6, 7, 9, 8},
         {5, 7, 6, 7, 9, 8}},
        // (1,1,1) from layer 2 through (b); (1,2,1) then finds it through (a).
        {"(b) same row and column in the layers", 2, 2, 2, {0, 4, 0, 4, 3, 4, 2, 4},
         {3, 4, 3, 4, 3, 4, 2, 4}},
        {"(c) same column, any layer and row", 2, 2, 2, {0, 4, 1, 4, 0, 4, 0, 4},
         {1, 4, 1, 4, 1, 4, 1, 4}},
        {"(d) the whole grid, I fastest", 3, 1, 2, {0, 0, 0, 0, 0, 9}, {9, 9, 9, 9, 9, 9}},
        // (1,1,1) takes 8 through (b); (1,2,1) then finds it through (a) before (1,2,2)'s 3.
        {"a size filled earlier counts", 1, 2, 2, {0, 0, 8, 3}, {8, 8, 8, 3}},
    };
    for (const FillCase& c : cases) {
        grid(c.nx, c.ny, c.nz);
        std::vector<double> dx = c.dx, dy(dx.size(), 1.0);
        grfmoc_fill_sizes(dx.data(), dy.data());
        EXPECT_EQ(dx, c.filled) << c.what;
        EXPECT_EQ(dy, std::vector<double>(dx.size(), 1.0)) << c.what;
    }
    // DY: each row's DX first, then its DY; (a) for DY runs along I.
    grid(3, 2, 1);
    std::vector<double> dx(6, 1.0), dy = {0, 2, 5, 0, 0, 0};
    grfmoc_fill_sizes(dx.data(), dy.data());
    EXPECT_EQ(dy, (std::vector<double>{2, 2, 5, 2, 2, 2}));
}

class Files : public ::testing::Test {
protected:
    kt::CaseDir dir;
    std::filesystem::path back = std::filesystem::current_path();
    void SetUp() override {
        std::filesystem::current_path(dir.path());
        IOUNIT.IUGRM = 31;
        IOUNIT.IUGRO = 32;
        IOUNIT.IUPRN = 6;
        rt::open(31, "CASE.GRM", rt::Form::Text);
        rt::open(32, "CASE.GRO", rt::Form::Text);
        rt::open(6, "CASE.PRN", rt::Form::Text);
        UNITCV.UTYPE = 3;
        copy_unit_set();
        for (int m = 1; m <= 50; ++m) OUTCTL.OUTFLG(m, 3) = OUTCTL.OUTFLG(m, 4) = 0;
    }
    void TearDown() override {
        rt::close_all();
        std::filesystem::current_path(back);
    }
    Records records(const char* f) {
        rt::flush_all();
        return dir.records(f);
    }
};

std::vector<double> numbers(const std::string& rec) {
    std::vector<double> v;
    std::istringstream in(rec);
    for (double x; in >> x;) v.push_back(x);
    return v;
}

// Two rings of two sectors in two layers, the first cell inactive: every cell of a ring has the
// ring's inner and outer radius; the y faces follow the sector arcs at the middle radius.
TEST_F(Files, RadialGridRingRadii) {
    grid(2, 2, 2);
    GRIDMP.IACT(1) = 0;
    for (int n = 2; n <= 8; ++n) GRIDMP.IACT(n) = n - 1;
    GRIDMP.NACT = 7;
    OUTCTL.NGRFIN = 6;
    OUTCTL.NGRFRC = 0;
    const double R[] = {1.0, 3.0, 6.0};
    const double A[] = {8.0, 27.0, 4.0, 54.0};  // arcs 4, 9, 2, 18 at positions (1,1) .. (2,2)
    std::vector<double> g(8, 10.0), depth(8, 100.0), zero(8, 0.0);
    std::vector<double> imap(8), val(8), yrun(2);
    GRFMOR(R, A, g.data(), depth.data(), zero.data(), zero.data(), zero.data(), nullptr,
           g.data(), imap.data(), val.data(), yrun.data());
    const Records r = records("CASE.GRM");
    ASSERT_EQ(r.size(), 2u + 6u);
    EXPECT_EQ(numbers(r[1]), (std::vector<double>{-1, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(numbers(r[2]), (std::vector<double>{3, 1, 3, 1, 3, 1, 3}));  // west
    EXPECT_EQ(numbers(r[3]), (std::vector<double>{6, 3, 6, 3, 6, 3, 6}));  // east
    EXPECT_EQ(numbers(r[4]), (std::vector<double>{-4.5, 2, 4.5, -2, -4.5, 2, 4.5}));  // south
    EXPECT_EQ(numbers(r[5]), (std::vector<double>{4.5, 4, 22.5, 2, 4.5, 4, 22.5}));   // north
}

// One layer of two cells; SI units, so values are written unconverted.
class Grfdat : public Files {
protected:
    void SetUp() override {
        Files::SetUp();
        grid(2, 1, 1);
        GRIDMP.IWAT = 0;
        GRIDMP.IKRREG(1) = GRIDMP.IKRREG(2) = 1;
        SATTAB.SWL(1) = 0.2;
        DEPTHS.GRAV = 10.0;
        DEPTHS.WOC = 1100.0;
        DEPTHS.DEPTH(1) = DEPTHS.DEPTH(2) = 1000.0;
        SOLN.PRESS(1) = SOLN.PRESS(2) = 2.0e7;
        WATCEL.PCOW(1) = WATCEL.PCOW(2) = 5.0e4;
        SOLN.TIME = 86400.0;
        RUNCTL.ITIME = 3;
    }
    std::vector<double> one_array() {
        double W[2];
        GRFDAT(W);
        const Records r = records("CASE.GRO");
        EXPECT_EQ(r.size(), 2u);
        return r.size() == 2u ? numbers(r[1]) : std::vector<double>{};
    }
};

TEST_F(Grfdat, TinySaturationWrittenAsZero) {
    OUTCTL.OUTFLG(5, 4) = 1;
    SOLN.WSAT(1) = 5e-11;
    SOLN.WSAT(2) = 1e-10;
    double W[2];
    GRFDAT(W);
    const Records r = records("CASE.GRO");
    EXPECT_EQ(r, (Records{" 0.86400E+05", " 0.00000E+00 0.10000E-09"}));
    EXPECT_EQ(records("CASE.PRN"),
              (Records{"", "", "     GRAPHICS RECORD WRITTEN AT TIME STEP                3",
                       "                                TIME (DAYS)       86400.00"}));
}

// A formation volume factor of a phase without 1 / B is written as 0, not as infinity.
TEST_F(Grfdat, FormationVolumeFactorWithoutPhase) {
    OUTCTL.OUTFLG(14, 4) = 1;
    WATCEL.RBW(1) = 0.0;
    WATCEL.RBW(2) = 0.8;
    EXPECT_EQ(one_array(), (std::vector<double>{0.0, 1.25}));
}

// Water potential: 0 up to SWL + 0.0001, else referred to the water-oil contact, or to the
// gas-oil contact in a run without water that has one; an absent phase's density is 0.001.
TEST_F(Grfdat, WaterPotentialMarginAndContact) {
    OUTCTL.OUTFLG(1, 4) = 1;
    SOLN.WSAT(1) = 0.2 + 0.00009;
    SOLN.WSAT(2) = 0.2 + 0.00011;
    for (auto [goc, dz] : {std::pair{0.0, 100.0}, {1050.0, 50.0}}) {
        DEPTHS.GOC = goc;
        rt::open(32, "CASE.GRO", rt::Form::Text);
        const std::vector<double> v = one_array();
        ASSERT_EQ(v.size(), 2u);
        EXPECT_EQ(v[0], 0.0) << goc;
        EXPECT_NEAR(v[1], 0.001 * dz * 10.0 + 2.0e7 - 5.0e4, 0.00005e7) << goc;
    }
}

}  // namespace
