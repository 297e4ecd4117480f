// The printed sections of the step report on prepared blocks (unit factors 1, labels "<k>"
// padded to twelve characters): the field summary's voidage lines, ratio limits and free-well
// rate, the well tables' control labels and well-head pressure markers, and a completion
// summary of a step in which no well flowed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/report/wrapup.hpp"
#include "simulator/state/field_totals.hpp"
#include "simulator/state/flow_tables.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/state/wells.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

using Records = std::vector<std::string>;

class Sections : public ::testing::Test {
protected:
    kt::CaseDir dir;
    std::vector<double> work = std::vector<double>(50000 + 300 + 6000, 0.0);
    wrapup_work wk;
    const wrapup_call call{0, 3, 0, 0, 0.0, 0.0, 0.0};

    void SetUp() override {
        IOUNIT.IUPRN = 6;
        ASSERT_EQ(rt::open(6, (dir.path() / "CASE.PRN").string(), rt::Form::Text), 0);
        UNITCV.CFPRES = UNITCV.CFTIME = UNITCV.CFLVOL = UNITCV.CFGVOL = UNITCV.CFGOR = 1.0;
        UNITCV.CFLRAT = UNITCV.CFGRAT = 1.0;
        for (int k = 1; k <= 27; ++k) {
            std::string label = std::to_string(k);
            label.insert(0, 1, '<');
            label += '>';
            UNITLB.LABEL(k) = kt::padded(label, 12);
        }
        GRIDMP.IWAT = 1;
        DEPTHS.GOC = 0.0;
        step_acct = step_account{};
        step_acct.DATTXT = " 2-JAN-1990";
        step_acct.TIMEP = 1.0;
        RUNCTL.ITIME = 1;
        FLDSUM = block::FLDSUM{};
        OUTCTL.IDEBUG = 0;
        double* p = work.data();
        wk.WUMAP = rt::View1<double>(p, 50000);
        wk.WRESW = rt::View1<double>(p + 50000, 100);
        wk.WRESO = rt::View1<double>(p + 50100, 100);
        wk.WRESG = rt::View1<double>(p + 50200, 100);
        wk.CRESW = rt::View1<double>(p + 50300, 2000);
        wk.CRESO = rt::View1<double>(p + 52300, 2000);
        wk.CRESG = rt::View1<double>(p + 54300, 2000);
        WELIDX.NWELLS = 0;
        WELCTL.IFLDTG = 0;
        JACBLK.IFRBOX = 0;
    }
    void TearDown() override { rt::close(6); }
    Records printed() {
        rt::close(6);
        return dir.records("CASE.PRN");
    }

    // Well w: type, control in force, target, flow table and rates (oil only).
    static void well(int w, const char* name, int type, int IWCTRL, int KT, double qo) {
        WELIDX.NWELLS = std::max(WELIDX.NWELLS, w);
        WELNAM.WNAME(w) = kt::padded(name, 10);
        WELIDX.IWTYPE(w) = type;
        WELIDX.NWCOMP(w) = 1;
        WELIDX.IWCOMP(w) = w;
        JACBLK.IWCTRL(w) = IWCTRL;
        JACBLK.IFRSTA(w) = -1;
        WELCTL.ITARG(w) = 1;
        WELCTL.ICONS(w) = 0;
        WELCTL.IFREEW(w) = 0;
        WELCTL.IFLTAB(w) = KT;
        WELRAT.QWWEL(w) = WELRAT.QGWEL(w) = 0.0;
        WELRAT.QOWEL(w) = qo;
    }
};

TEST_F(Sections, FieldSummaryVoidageAndRatioLimits) {
    step_acct.VRFLAG = 1;
    step_acct.QVOIDOLD = 250.0;
    step_acct.PVRUSE = 2500.0;
    step_acct.GORC = 1.0e8;     // above 9.9E7: printed 0
    step_acct.GORCM = 0.0;      // no oil produced yet
    WELCTL.IFLDTG = 5;
    WELRL.QFIELD = 800.0;
    JACBLK.IFRBOX = 1;
    JACBLK.QFREE = 300.0;
    field_summary_section(call, wk);
    EXPECT_EQ(JACBLK.QFREE, 0.0);
    const Records p = printed();
    EXPECT_GE(kt::find_record(p, "     TOTAL VOIDAGE REPLACEMENT RATE                      =        250.00<14>        "), 0);
    EXPECT_GE(kt::find_record(p, "     AVERAGE PRESSURE USED TO CACLULATE REPLACED VOIDAGE =       2500.00<2>         "), 0);
    EXPECT_GE(kt::find_record(p, "     FIELD TARGET RATE                                        800.00<24>        "), 0);
    EXPECT_GE(kt::find_record(p, "     FREE WELL PRODUCTION                                       0.00<24>        "), 0);
    EXPECT_GE(kt::find_record(p, "     GAS-OIL RATIO <18>         - CUMULATIVE           0."), 0);
    EXPECT_GE(kt::find_record(p, "                                - CURRENT              0."), 0);
    EXPECT_GE(kt::find_record(p, "       TO THE ORIGINAL WOC <2>                        0.0"), 0);
}

// Without water and with a gas-oil contact the pressures are corrected to the GOC.
TEST_F(Sections, FieldSummaryContactWord) {
    GRIDMP.IWAT = 0;
    DEPTHS.GOC = 1000.0;
    field_summary_section(call, wk);
    const Records p = printed();
    EXPECT_EQ(kt::count_record(p, "       TO THE ORIGINAL GOC <2>                        0.0"), 2);
    EXPECT_EQ(kt::find_record(p, "     TOTAL VOIDAGE REPLACEMENT RATE"), -1);
}

// One table of 2 rates x 2 well-head pressures, BHP 1E6 at WHP 1E5 and 2E6 at WHP 3E5: a BHP
// above it gives "  >" with the highest WHP, below it "  <" with the lowest, inside it the
// interpolated WHP. Control labels: a negative control is shut, an index past the table blank,
// a free injector VOIDREPL even when shut.
TEST_F(Sections, WellTablesControlsAndWellHeadPressures) {
    FLOTBI.NFLRAT(1) = 2;
    FLOTBI.NFLWHP(1) = 2;
    FLOTBI.NFLGOR(1) = FLOTBI.NFLCUT(1) = 1;
    FLOTBI.IFLRTY(1) = 5;
    FLOTAB.FLRAT(1, 1) = 0.0;
    FLOTAB.FLRAT(2, 1) = 1000.0;
    FLOTAB.FLWHP(1, 1) = 1.0e5;
    FLOTAB.FLWHP(2, 1) = 3.0e5;
    for (int l = 1; l <= 2; ++l) {
        FLOTAB.FLBHP(flbhp_index(1, 1, 1, l, 1)) = 1.0e6;
        FLOTAB.FLBHP(flbhp_index(1, 1, 2, l, 1)) = 2.0e6;
    }
    struct Case {
        const char* name;
        int type, IWCTRL, KT;
        double PWF;
        std::string row;
    };
    const std::string blank(12, ' ');
    const Case cases[] = {
        {"ABOVE", 1, 1, 1, 5.0e6,
         "     ABOVE             0.00       10.00        0.00        0.00  >300000.00  5000000.00"
         "        7.00     0.00000          0.    BHP  "},
        {"BELOW", 1, 1, 1, 5.0e5,
         "     BELOW             0.00       10.00        0.00        0.00  <100000.00   500000.00"
         "        7.00     0.00000          0.    BHP  "},
        {"INSIDE", 1, 1, 1, 1.5e6,
         "     INSIDE            0.00       10.00        0.00        0.00   200000.00  1500000.00"
         "        7.00     0.00000          0.    BHP  "},
        {"NEGATIVE", 1, -1, 0, 9.0,
         "     NEGATIVE          0.00        0.00        0.00        0.00" + blank +
             "        7.00        7.00     0.00000          0.  SHUT IN"},
        {"PASTTABLE", 1, 12, 0, 9.0,
         "     PASTTABLE         0.00       10.00        0.00        0.00" + blank +
             "        9.00        7.00     0.00000          0.         "},
        {"FREEINJ", 2, 0, 0, 9.0,
         "     FREEINJ           0.00        0.00        0.00        0.00" + blank +
             "        7.00        7.00 VOIDREPL"},
    };
    int w = 0;
    for (const Case& c : cases) {
        ++w;
        well(w, c.name, c.type, c.IWCTRL, c.KT, c.type == 1 && c.IWCTRL > 0 ? 10.0 : 0.0);
        SOLN.PWF(w) = c.PWF;
        wk.WUMAP(w) = 7.0;
    }
    WELCTL.IFREEW(6) = 1;
    well_tables_section(call, wk);
    const Records p = printed();
    ASSERT_EQ(p[0], "1");
    for (const Case& c : cases) EXPECT_GE(kt::find_record(p, c.row), 0) << c.row;
}

TEST_F(Sections, CompletionSummaryOfAStepWithoutFlow) {
    well(1, "PROD1", 1, 0, 0, 0.0);
    well(2, "INJ", 2, 3, 0, 0.0);
    completion_section(call, wk);
    const Records p = printed();
    ASSERT_EQ(p.size(), 7u);
    EXPECT_EQ(p[0], "1");
    EXPECT_EQ(p[5], std::string(22, ' ') +
                        "I    2-JAN-1990        1.00 <5>          ELAPSED     TIME STEP NUMBER    1   I");
}

}  // namespace
