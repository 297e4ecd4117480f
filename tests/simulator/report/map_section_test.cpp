// The map section on prepared blocks (a 2 x 1 x 1 grid, unit factors 1): which maps the fluid
// distribution and the region count bring, the contact named in the potential headings, the
// section heading alone, the potential of immobile water, a zero divisor, a contact change; and
// the well-head pressure of the x-y record from a flow table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "simulator/report/wrapup.hpp"
#include "simulator/report/xyplti.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/flow_tables.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/output_control.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/sat_tables.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/state/wells.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

using Records = std::vector<std::string>;

class MapSection : public ::testing::Test {
protected:
    kt::CaseDir dir;
    std::vector<double> buffer = std::vector<double>(50000, 0.0);

    void SetUp() override {
        IOUNIT.IUPRN = 6;
        ASSERT_EQ(rt::open(6, (dir.path() / "CASE.PRN").string(), rt::Form::Text), 0);
        UNITCV.CFPRES = UNITCV.CFLEN = UNITCV.CFVISC = UNITCV.CFBG = 1.0;
        UNITLB.LABEL.fill("            ");
        UNITLB.LABEL(1) = "    (FT)    ";
        UNITLB.LABEL(2) = "   (PSIA)   ";
        UNITLB.LABEL(5) = "   (DAYS)   ";
        UNITLB.LABEL(20) = "  (RB/STB)  ";
        GRIDMP.NX = 2;
        GRIDMP.NY = GRIDMP.NZ = 1;
        GRIDMP.NACT = 2;
        GRIDMP.IACT(1) = 1;
        GRIDMP.IACT(2) = 2;
        GRIDMP.IKRREG(1) = GRIDMP.IKRREG(2) = 1;
        GRIDMP.NKR = 1;
        GRIDMP.IFDIST = 0;
        GRIDMP.IWAT = GRIDMP.IOIL = 1;
        GRIDMP.IGAS = 0;
        OUTCTL.SECTYPE = 1;
        for (int k = 1; k <= 33; ++k) OUTCTL.OUTFLG(k, 2) = 0;
        DEPTHS.DEPTH(1) = DEPTHS.DEPTH(2) = 1000.0;
        DEPTHS.GROSS(1) = DEPTHS.GROSS(2) = 20.0;
        DEPTHS.WOC = 1000.0;  // the datum at the cell centres: no head term
        DEPTHS.GOC = 0.0;
        // Water of density 1000 at every pressure.
        PVTWAT.WPMIN = 0.0;
        PVTWAT.WPRNG = 1.0e4;
        PVTWAT.WFVFSL.fill(0.0);
        PVTWAT.WFVFIN.fill(1.0);
        STDDEN.RHOWS = 1000.0;
        SATTAB.SWL(1) = 0.2;
        SATTAB.SGCR(1) = 0.05;
        SATTAB.SORW(1) = 0.3;
        SATTAB.SORG(1) = 0.1;
        SOLN.PRESS(1) = SOLN.PRESS(2) = 2000.0;
        SOLN.WSAT(1) = 0.200009;  // not above SWL + EPS: immobile
        SOLN.WSAT(2) = 0.5;
        WATCEL.PCOW(1) = WATCEL.PCOW(2) = 5.0;
        WELIDX.NWELLS = 0;
        step_acct.DATTXT = " 3-JAN-1990";
        step_acct.TIMEP = 2.0;
        RUNCTL.ITIME = 2;
    }
    void TearDown() override { rt::close(6); }

    Records run(std::initializer_list<int> items) {
        for (int k : items) OUTCTL.OUTFLG(k, 2) = 1;
        wrapup_work w{};
        w.WUMAP = rt::View1<double>(buffer.data(), 50000);
        map_section(wrapup_call{}, w);
        rt::close(6);
        return dir.records("CASE.PRN");
    }
    // The map headings written (the records two after an empty pair), without their indent.
    static Records headings(const Records& r) {
        Records h;
        for (std::size_t k = 2; k + 1 < r.size(); ++k)
            if (r[k - 1].empty() && r[k - 2].empty() && r[k + 1] == "0") h.push_back(r[k].substr(5));
        return h;
    }
    // The row of values printed after heading text h.
    static std::string row_after(const Records& r, const std::string& h) {
        const int k = kt::find_record(r, "     " + h);
        EXPECT_GE(k, 0) << h;
        return k < 0 ? "" : r[k + 4];
    }
};

TEST_F(MapSection, FluidDistributionAndRegionsChooseTheRelPermMaps) {
    struct Case {
        const char* name;
        int IFDIST, NKR;
        Records expected;
    };
    const Records dispersed = {"WATER RELATIVE PERMEABILITY",
                               "WATER-OIL CAPILLARY PRESSURE    (PSIA)   ",
                               "OIL RELATIVE PERMEABILITY"};
    const Records two_regions = {"WATER RELATIVE PERMEABILITY",
                                 "WATER RELATIVE PERMEABILITY FOR WELLS",
                                 "WATER-OIL CAPILLARY PRESSURE    (PSIA)   ",
                                 "OIL RELATIVE PERMEABILITY",
                                 "OIL RELATIVE PERMEABILITY FOR WELLS"};
    const Records segregated = {"WATER RELATIVE PERMEABILITY",
                                "WATER RELATIVE PERMEABILITY FOR WELLS",
                                "VERTICAL (UP) WATER RELATIVE PERMEABILITY",
                                "VERTICAL (DOWN) WATER RELATIVE PERMEABILITY",
                                "SEGREGATED WATER POTENTIAL ADJUSTMENT    (PSIA)   ",
                                "OIL RELATIVE PERMEABILITY",
                                "OIL RELATIVE PERMEABILITY FOR WELLS",
                                "VERTICAL (UP) OIL RELATIVE PERMEABILITY",
                                "VERTICAL (DOWN) OIL RELATIVE PERMEABILITY",
                                "SEGREGATED OIL POTENTIAL ADJUSTMENT    (PSIA)   "};
    for (const Case& c : {Case{"dispersed", 0, 1, dispersed}, Case{"two regions", 0, 2, two_regions},
                          Case{"segregated", 2, 1, segregated}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GRIDMP.IFDIST = c.IFDIST;
        GRIDMP.NKR = c.NKR;
        EXPECT_EQ(headings(run({11, 12})), c.expected);
    }
}

// The completion relative permeabilities go into their cells, a later completion in the same
// cell replacing an earlier one; a cell without a completion shows 0.
TEST_F(MapSection, ForWellsMapPutsEachCompletionInItsCell) {
    GRIDMP.NKR = 2;
    WELIDX.NWELLS = 2;
    WELIDX.IWCOMP(1) = 1;
    WELIDX.NWCOMP(1) = 1;
    WELIDX.IWCOMP(2) = 2;
    WELIDX.NWCOMP(2) = 1;
    WELIDX.NCMPCL(1) = WELIDX.NCMPCL(2) = 2;
    CMPKR.KRWC(1) = 0.25;
    CMPKR.KRWC(2) = 0.5;
    const Records r = run({11});
    EXPECT_EQ(row_after(r, "WATER RELATIVE PERMEABILITY FOR WELLS"),
              "     1        0.0000      0.5000");
}

TEST_F(MapSection, GasOilRunNamesTheGocInTheOilAndGasHeadings) {
    GRIDMP.IWAT = 0;
    GRIDMP.IGAS = 1;
    DEPTHS.GOC = 990.0;
    const Records h = headings(run({1, 2, 3}));
    EXPECT_EQ(h, (Records{"WATER POTENTIAL CORRECTED TO ORIGINAL WOC   (PSIA)   ",
                          "OIL POTENTIAL CORRECTED TO ORIGINAL GOC   (PSIA)   ",
                          "GAS POTENTIAL CORRECTED TO ORIGINAL GOC   (PSIA)   "}));
}

TEST_F(MapSection, OnlyWvelPrintsTheSectionHeadingAndNoMap) {
    const Records r = run({20});
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[0], "1");
    EXPECT_EQ(r[5], std::string(22, ' ') +
                        "I    3-JAN-1990        2.00    (DAYS)    ELAPSED     TIME STEP NUMBER    2   I");
}

TEST_F(MapSection, ValuesOfPotentialFvfAndContactChange) {
    // Immobile water (Sw not above SWL + EPS) shows 0; mobile water P - PCOW.
    OILCEL.RBO(1) = 0.0;  // a divisor of 0 prints 0
    OILCEL.RBO(2) = 0.8;
    GRIDMP.IFDIST = 0;
    WATCEL.WOCDEPTH(1) = 1005.0;
    WATCEL.WOCDEPTH(2) = 995.0;
    DEPTHS.WOC = 1000.0;
    const Records r = run({1, 15, 32});
    EXPECT_EQ(row_after(r, "WATER POTENTIAL CORRECTED TO ORIGINAL WOC   (PSIA)   "),
              "     1           0.0      1995.0");
    EXPECT_EQ(row_after(r, "OIL FORMATION VOLUME FACTOR   (RB/STB)  "), "     1        0.0000      1.2500");
    EXPECT_EQ(row_after(r, "CHANGE IN DEPTH OF WATER-OIL CONTACT     (FT)    "),
              "     1           5.0        -5.0");
}

// A contact above the cell: the change is the in-cell contact's depth below the cell top.
TEST_F(MapSection, ContactAboveTheCellMeasuresFromTheTop) {
    DEPTHS.WOC = 900.0;  // cells span 990..1010
    WATCEL.WOCDEPTH(1) = 995.0;
    WATCEL.WOCDEPTH(2) = 1010.0;
    const Records r = run({32});
    EXPECT_EQ(row_after(r, "CHANGE IN DEPTH OF WATER-OIL CONTACT     (FT)    "),
              "     1           5.0        20.0");
}

// The inverse table search: a bottom-hole pressure above the table gives the last well-head
// pressure of the axis, one below it the first, one inside it the interpolated value.
TEST(XyWellHeadPressure, OutsideTheTableTakesAnEndOfTheAxis) {
    const int t = 1;
    FLOTBI.NFLRAT(t) = FLOTBI.NFLWHP(t) = FLOTBI.NFLGOR(t) = FLOTBI.NFLCUT(t) = 2;
    FLOTBI.IFLRTY(t) = 5;
    for (int k = 1; k <= 2; ++k) {
        FLOTAB.FLRAT(k, t) = k * 0.01;
        FLOTAB.FLGOR(k, t) = k * 100.0;
        FLOTAB.FLCUT(k, t) = (k - 1) * 0.5;
        FLOTAB.FLWHP(k, t) = k == 1 ? 1.0e6 : 3.0e6;
    }
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j)
            for (int k = 1; k <= 2; ++k)
                for (int l = 1; l <= 2; ++l) FLOTAB.FLBHP(flbhp_index(i, j, k, l, t)) = k * 1.0e7;
    WELIDX.NWELLS = 2;
    WELIDX.IWTYPE(1) = 1;
    WELIDX.IWTYPE(2) = 2;
    WELCTL.IFLTAB(1) = WELCTL.IFLTAB(2) = t;
    WELRAT.QOWEL(1) = 0.015;
    WELRAT.QWWEL(2) = 0.015;
    struct Case {
        double PWF, WHP;
    };
    for (int w = 1; w <= 2; ++w) {
        for (const Case& c : {Case{3.0e7, 3.0e6}, Case{0.5e7, 1.0e6}, Case{1.5e7, 2.0e6}}) {
            SOLN.PWF(w) = c.PWF;
            EXPECT_DOUBLE_EQ(xy_well_head_pressure(w), c.WHP) << w << " " << c.PWF;
        }
    }
    WELCTL.IFLTAB(1) = 0;
    EXPECT_EQ(xy_well_head_pressure(1), 0.0);
}

}  // namespace
