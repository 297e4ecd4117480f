// The end-of-step report on prepared blocks: a 2 x 1 x 1 oil-water grid with one producer (cell
// 1, region 1) and one water injector (cell 2, region 0). Every expected value below is worked
// out by hand from the fixture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/field_totals.hpp"
#include "simulator/report/wrapup.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/step_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/state/wells.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

using Records = std::vector<std::string>;

const std::string WARNING_ROW = " " + [] {
    std::string s;
    for (int i = 0; i < 6; ++i) s += "===== WARNING =====";
    return s;
}();

class Wrapup : public ::testing::Test {
protected:
    kt::CaseDir dir;
    std::vector<double> work = std::vector<double>(50000 + 300 + 6000 + 550 + 8, 0.0);

    void SetUp() override {
        IOUNIT.IUPRN = 6;
        IOUNIT.IUSUM = 7;
        IOUNIT.IUSOL = 9;
        IOUNIT.IUDBG = 99;
        for (auto [unit, name] : {std::pair{6, "CASE.PRN"}, {7, "CASE.SUM"}, {9, "CASE.SOL"},
                                  {99, "CASE.DBG"}})
            ASSERT_EQ(rt::open(unit, (dir.path() / name).string(), rt::Form::Text), 0);
        fixture();
    }
    void TearDown() override {
        for (int unit : {6, 7, 9, 99}) rt::close(unit);
    }

    Records records(const char* name, int unit) {
        rt::close(unit);
        return dir.records(name);
    }

    static void fixture() {
        UNITCV.CFPRES = UNITCV.CFTIME = UNITCV.CFLVOL = UNITCV.CFGVOL = 1.0;
        UNITCV.CFLRAT = UNITCV.CFGRAT = 1.0;
        GRIDMP.NX = 2;
        GRIDMP.NY = 1;
        GRIDMP.NZ = 1;
        GRIDMP.NACT = 2;
        GRIDMP.IACT(1) = 1;
        GRIDMP.IACT(2) = 2;
        GRIDMP.IWAT = 1;
        GRIDMP.IOIL = 1;
        GRIDMP.IGAS = 0;
        GRIDMP.IFDIST = 0;
        GRIDMP.NMBR = 1;
        GRIDMP.IMBREG(1) = 1;
        GRIDMP.IMBREG(2) = 0;
        DEPTHS.DEPTH(1) = DEPTHS.DEPTH(2) = 1000.0;
        DEPTHS.GRAV = 10.0;
        DEPTHS.WOC = 1010.0;
        DEPTHS.GOC = 0.0;
        for (int i = 1; i <= 2; ++i) {
            ROCK.VBULK(i) = 1000.0;
            ROCK.PORP(i) = 0.25;
            WATCEL.RBW(i) = 1.0;
            OILCEL.RBO(i) = 0.5;
            GASCEL.RBG(i) = 0.0;
            WATCEL.RVISW(i) = 256.0;
            OILCEL.RVISO(i) = 128.0;
            GASCEL.RVISG(i) = 1.0;
            WATCEL.RHOW(i) = 1000.0;
            OILCEL.RHOO(i) = 800.0;
            GASCEL.RHOG(i) = 0.0;
            WATCEL.PCOW(i) = 0.0;
            GASCEL.PCOG(i) = 0.0;
            SOLN.GSAT(i) = OLDSOL.SGOLD(i) = 0.0;
            SOLN.RS(i) = 50.0;
        }
        SOLN.PRESS(1) = 2.0e7;
        SOLN.PRESS(2) = 2.1e7;
        SOLN.WSAT(1) = 0.25;
        SOLN.WSAT(2) = 0.5;
        SOLN.OSAT(1) = 0.75;
        SOLN.OSAT(2) = 0.5;
        OLDSOL.POLD(1) = 2.0e7 - 1000.0;
        OLDSOL.POLD(2) = 2.1e7 + 3000.0;
        OLDSOL.SWOLD(1) = 0.125;
        OLDSOL.SWOLD(2) = 0.5;
        OLDSOL.SOOLD(1) = 0.875;
        OLDSOL.SOOLD(2) = 0.5;
        OLDSOL.RSOLD(1) = 0.0;   // a large So*Rs change that must not count
        OLDSOL.RSOLD(2) = 40.0;  // 0.5*50 - 0.5*40 = 5
        SOLN.TIME = 2.5;
        TSTEPS.DT = 2.0;
        TSTEPS.TNEXT = 100.0;
        RUNCTL.ITIME = 3;
        RUNCTL.NITTOT = 7;
        CPUTIM.MACHTY = 3;

        WELIDX.NWELLS = 2;
        WELNAM.WNAME(1) = "PROD1     ";
        WELNAM.WNAME(2) = "INJ       ";
        WELIDX.IWTYPE(1) = 1;
        WELIDX.IWTYPE(2) = 2;
        for (int w = 1; w <= 2; ++w) {
            WELIDX.NWCOMP(w) = 1;
            WELIDX.IWCOMP(w) = w;
            WELIDX.ICMP(w) = w;
            WELIDX.JCMP(w) = 1;
            WELIDX.KCMP(w) = 1;
            WELIDX.NCMPCL(w) = w;
            WELIDX.IWOPEN(w) = 1;
            WELSTR.CHEAD(w) = 0.0;
            WELRL.PI(w) = 0.0078125;
            WELRL.DATUM(w) = 1000.0;
            WELCTL.IFREEW(w) = 0;
            ECOLIM.MINOIL(w) = ECOLIM.MINGAS(w) = -1.0;
            ECOLIM.MAXWOR(w) = ECOLIM.MAXWGR(w) = ECOLIM.MAXGOR(w) = -1.0;
        }
        // Producer: MW = 2^-7 * 0.5 * 256 = 1, MO = 2^-7 * 0.25 * 128 = 0.25, drawdown 1000.
        JACBLK.IWCTRL(1) = 1;
        WELCTL.ITARG(1) = 1;
        SOLN.PWF(1) = 2.0e7 - 1000.0;
        CMPKR.KRWC(1) = 0.5;
        CMPKR.KROC(1) = 0.25;
        CMPKR.KRGC(1) = 0.0;
        // Injector: MT = 2^-7 * 256 = 2, q = -2 * 0.5 * (-2000) = 2000 of water.
        JACBLK.IWCTRL(2) = 3;
        WELCTL.ITARG(2) = 3;
        SOLN.PWF(2) = 2.1e7 + 2000.0;
        WELSTR.CIMOB(2) = 256.0;
        WELSTR.CIRVOL(2) = 0.5;
        WELRL.FLUIDC(2, 1) = 1.0;
        WELRL.FLUIDC(2, 2) = 0.0;
        WELRL.FLUIDC(2, 3) = 0.0;
        WELSTR.WIRVOL(2) = 1.0;
        WELSTR.WIFW(2) = 1.0;
        WELSTR.WIFO(2) = WELSTR.WIFG(2) = 0.0;
        WELRL.PVOID = 0.0;
        WELRL.QVOID = 0.0;

        FLDSUM = block::FLDSUM{};
        FLDSUM.FINWAT = 1000.0;
        FLDSUM.FINOIL = 406.25;
        step_acct = step_account{};
        TSCTL.DPSTEP = TSCTL.DWSTEP = TSCTL.DOSTEP = TSCTL.DGSTEP = 0.0;
        OUTCTL.IOFREQ.fill(0);
    }

    wrapup_work slices() {
        double* p = work.data();
        auto take = [&](std::ptrdiff_t n) {
            rt::View1<double> v(p, n);
            p += n;
            return v;
        };
        wrapup_work w;
        w.WUMAP = take(50000);
        for (auto* v : {&w.WRESW, &w.WRESO, &w.WRESG}) *v = take(100);
        for (auto* v : {&w.CRESW, &w.CRESO, &w.CRESG}) *v = take(2000);
        for (auto* v : {&w.RIPWAT, &w.RIPOIL, &w.RIPGAS, &w.RQWP, &w.RQOP, &w.RQGP, &w.RQWI,
                        &w.RQOI, &w.RQGI, &w.RPVP, &w.RPV})
            *v = take(50);
        for (auto* v : {&w.LQWP, &w.LQOP, &w.LQGP, &w.LQWI, &w.LQOI, &w.LQGI, &w.LPVP, &w.LPV})
            *v = take(1);
        return w;
    }

    void wrapup(int& ISTAT, int NITSTP = 4, int NCUTS = 1, double RESREL = 1.5e-6) {
        const wrapup_work w = slices();
        WRAPUP(ISTAT, 0, NITSTP, NCUTS, RESREL, 0, 0.0, 0.0, w.WUMAP, w.WRESW, w.WRESO, w.WRESG,
               w.CRESW, w.CRESO, w.CRESG, w.RIPWAT, w.RIPOIL, w.RIPGAS, w.RQWP, w.RQOP, w.RQGP,
               w.RQWI, w.RQOI, w.RQGI, w.RPVP, w.RPV, w.LQWP, w.LQOP, w.LQGP, w.LQWI, w.LQOI,
               w.LQGI, w.LPVP, w.LPV);
    }
};

TEST_F(Wrapup, AccountingOfOneStep) {
    const wrapup_work w = slices();
    step_accounting(w);
    const step_account& s = step_acct;

    // Maxima with their cells; the cell with RSOLD 0 does not set DSOLG.
    EXPECT_EQ(TSCTL.DPSTEP, -3000.0);
    EXPECT_EQ(TSCTL.DWSTEP, 0.125);
    EXPECT_EQ(TSCTL.DOSTEP, -0.125);
    EXPECT_EQ(TSCTL.DGSTEP, 0.0);
    EXPECT_EQ(s.DSOLG, 5.0);
    EXPECT_EQ(std::vector<int>(s.LOCDP, s.LOCDP + 3), (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(std::vector<int>(s.LOCDW, s.LOCDW + 3), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(std::vector<int>(s.LOCDRS, s.LOCDRS + 3), (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(std::vector<int>(s.LOCDG, s.LOCDG + 3), (std::vector<int>{0, 0, 0}));

    // Averages: head (1010 - 1000) * 10 * 800 = 80000 Pa on both cells.
    EXPECT_EQ(FLDSUM.PAVGC, 2.058e7);
    EXPECT_EQ(WELRL.PAVGHC, 2.04e7);
    EXPECT_EQ(s.PHCCOR, 2.048e7);
    EXPECT_EQ(FLDSUM.RSAVG, 50.0);
    EXPECT_EQ(w.RPV(1), 250.0);
    EXPECT_EQ(w.RPVP(1), 250.0 * 2.008e7);
    EXPECT_EQ(w.LPV(1), 500.0);

    // In place; region 1 holds cell 1 only.
    EXPECT_EQ(s.FWATIP, 187.5);
    EXPECT_EQ(s.FOILIP, 156.25);
    EXPECT_EQ(s.FGASIP, 7812.5);
    EXPECT_EQ(w.RIPWAT(1), 62.5);
    EXPECT_EQ(w.RIPOIL(1), 93.75);

    // Wells.
    EXPECT_EQ(WELRAT.QWWEL(1), 1000.0);
    EXPECT_EQ(WELRAT.QOWEL(1), 125.0);
    EXPECT_EQ(WELRAT.QGWEL(1), 6250.0);
    EXPECT_EQ(w.WRESO(1), 250.0);
    EXPECT_EQ(WELRAT.QWWEL(2), 2000.0);
    EXPECT_EQ(WELRAT.QOWEL(2), 0.0);
    EXPECT_EQ(w.CRESW(2), 2000.0);
    EXPECT_EQ(w.WUMAP(1), 2.0e7);
    EXPECT_EQ(w.WUMAP(2), 2.1e7);
    EXPECT_EQ(WELIDX.IWOPEN(1), 1);
    EXPECT_EQ(w.LQWP(1), 1000.0);
    EXPECT_EQ(w.LQWI(1), 2000.0);
    EXPECT_EQ(w.RQWP(1), 1000.0);
    EXPECT_EQ(w.RQWI(1), 0.0);  // the injector's cell is in no region

    // Field and cumulatives after DT = 2 s.
    EXPECT_EQ(s.FQOP, 125.0);
    EXPECT_EQ(s.FRWI, 2000.0);
    EXPECT_EQ(s.FRFIXI, 2000.0);
    EXPECT_EQ(FLDSUM.FCUMWP, 2000.0);
    EXPECT_EQ(FLDSUM.FCUMOP, 250.0);
    EXPECT_EQ(FLDSUM.FCUMGP, 12500.0);
    EXPECT_EQ(FLDSUM.FCUMWI, 4000.0);
    EXPECT_EQ(FLDSUM.FCUMWV, 4000.0);
    EXPECT_EQ(FLDSUM.WCUMWP(1), 2000.0);
    EXPECT_EQ(FLDSUM.WCUMWI(2), 4000.0);
    EXPECT_EQ(FLDSUM.RCUMWP(1), 2000.0);
    EXPECT_EQ(FLDSUM.RCUMWI(1), 0.0);
    EXPECT_EQ(s.WCUTC, 1000.0 / 1125.0);
    EXPECT_EQ(s.GORC, 50.0);

    // Voidage, material balance (FINGAS 0: no relative gas error), time.
    EXPECT_EQ(WELRL.QVOID, -750.0);
    EXPECT_EQ(s.PVRUSE, 0.0);
    EXPECT_EQ(s.MBEWAT, -2812.5);
    EXPECT_EQ(s.MBRWAT, -0.5625);
    EXPECT_EQ(s.MBEOIL, 0.0);
    EXPECT_EQ(s.MBEGAS, 20312.5);
    EXPECT_EQ(s.MBRGAS, 0.0);
    EXPECT_EQ(s.TIMEP, 2.5);
    EXPECT_EQ(s.DTP, 2.0);
    EXPECT_EQ(CPUTIM.CPUSTP, 0.0);
}

// The step maxima are recomputed every call but their cells change only with a larger change.
TEST_F(Wrapup, UnchangedStepKeepsTheMaximaCells) {
    step_accounting(slices());
    for (int i = 1; i <= 2; ++i) {
        OLDSOL.POLD(i) = SOLN.PRESS(i);
        OLDSOL.SWOLD(i) = SOLN.WSAT(i);
        OLDSOL.SOOLD(i) = SOLN.OSAT(i);
        OLDSOL.RSOLD(i) = SOLN.RS(i);
    }
    step_accounting(slices());
    EXPECT_EQ(TSCTL.DPSTEP, 0.0);
    EXPECT_EQ(TSCTL.DWSTEP, 0.0);
    EXPECT_EQ(step_acct.DSOLG, 0.0);
    EXPECT_EQ(std::vector<int>(step_acct.LOCDP, step_acct.LOCDP + 3), (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(std::vector<int>(step_acct.LOCDRS, step_acct.LOCDRS + 3),
              (std::vector<int>{2, 1, 1}));
}

// Negative voidage pressure: replaced at the hydrocarbon average, refreshed for the next step.
TEST_F(Wrapup, VoidageAtAveragePressure) {
    WELRL.PVOID = -1.0e7;
    step_accounting(slices());
    EXPECT_EQ(step_acct.PVRUSE, 1.0e7);
    EXPECT_EQ(WELRL.PVOID, -2.04e7);
}

TEST_F(Wrapup, BackflowingProducerIsShutForTheStep) {
    SOLN.PWF(1) = 2.0e7 + 500.0;
    step_accounting(slices());
    EXPECT_EQ(WELRAT.QWWEL(1), 0.0);
    EXPECT_EQ(WELRAT.QOWEL(1), 0.0);
    EXPECT_EQ(WELIDX.IWOPEN(1), 0);
    EXPECT_EQ(JACBLK.IWCTRL(1), 0);
    EXPECT_EQ(JACBLK.IWCTRL(2), 3);
    EXPECT_EQ(records("CASE.DBG", 99),
              (Records{"", "", "", WARNING_ROW, "", "",
                       "     WELL PROD1      WAS UNABLE TO PRODUCE BECAUSE ALL COMPLETIONS WERE "
                       "BACKFLOWING.",
                       "     THE WELL WILL BE SHUT IN FOR THIS TIME STEP."}));
}

TEST_F(Wrapup, BackflowingInjectorLosesItsControl) {
    SOLN.PWF(2) = 2.1e7 - 100.0;
    step_accounting(slices());
    EXPECT_EQ(WELRAT.QWWEL(2), 0.0);
    EXPECT_EQ(JACBLK.IWCTRL(2), 0);
    EXPECT_EQ(WELIDX.IWOPEN(2), 1);
    const Records dbg = records("CASE.DBG", 99);
    ASSERT_EQ(dbg.size(), 8u);
    EXPECT_EQ(dbg[6],
              "     WELL INJ        WAS UNABLE TO INJECT BECAUSE ALL COMPLETIONS WERE BACKFLOWING.");
}

// A shut producer: reference pressure through the well bore (datum at the cell's depth, no
// column), no rate, no cumulative, its completion rates left as they were.
TEST_F(Wrapup, ShutProducerOnlyGivesItsReferencePressure) {
    JACBLK.IWCTRL(1) = 0;
    WELIDX.IWOPEN(1) = 0;
    WELRAT.QWCMP(1) = 7.0;
    WATCEL.RBW(1) = OILCEL.RBO(1) = 0.0;  // no stream: the column has no weight
    const wrapup_work w = slices();
    w.CRESW(1) = 9.0;
    step_accounting(w);
    EXPECT_EQ(w.WUMAP(1), 2.0e7);
    EXPECT_EQ(WELRAT.QWWEL(1), 0.0);
    EXPECT_EQ(WELRAT.QWCMP(1), 7.0);
    EXPECT_EQ(w.CRESW(1), 9.0);
    EXPECT_EQ(FLDSUM.FCUMWP, 0.0);
    EXPECT_EQ(WELIDX.IWOPEN(1), 0);
    EXPECT_EQ(records("CASE.DBG", 99), Records{});
}

TEST_F(Wrapup, StepLines) {
    int ISTAT = 0;
    wrapup(ISTAT);
    EXPECT_EQ(ISTAT, 0);
    EXPECT_EQ(records("CASE.SUM", 7),
              (Records{"    3     2.20580000.       250.      2000.     12500.      125.0     1000.0"
                       "     6250.0      4000.         0.     2000.0        0.0"}));
    EXPECT_EQ(records("CASE.SOL", 9),
              (Records{"    3     2.    2.0     1     4     7     0     0.0      0. -0.1250  0.0000"
                       "  0.1250 -3000.0    0.000    0.000*********    1.500"}));
    EXPECT_EQ(FLDSUM.RPRWAT(1), 62.5);
    EXPECT_EQ(FLDSUM.RPROIL(1), 93.75);
    // Every frequency 0: the printed report holds the step banner alone. Its time is in the
    // unit set's unit (seconds here), its date from the day count: 2.5 s is still the day of
    // the reference (day 0 of year 0, no START card here).
    const Records prn = records("CASE.PRN", 6);
    ASSERT_EQ(prn.size(), 9u);
    EXPECT_EQ(prn[6].substr(22, 27), "X    0-JAN- 0          2.50");
}

// The shared writer's number forms: the point of F7.0, ties to even, the sign of a negative
// value that rounds to zero.
TEST_F(Wrapup, StepLineNumberForms) {
    struct Case {
        double TIMEP, DPSTEP;
        std::string time, press;
    };
    for (const Case& c : {Case{365.0, 1.0, "   365.", "     1.0"}, Case{2.5, -0.01, "     2.", "    -0.0"},
                          Case{3.5, 0.04, "     4.", "     0.0"}}) {
        step_acct.TIMEP = c.TIMEP;
        TSCTL.DPSTEP = c.DPSTEP;
        write_step_lines(1, 0, 0.0, 0);
    }
    const Records sum = records("CASE.SUM", 7), sol = records("CASE.SOL", 9);
    ASSERT_EQ(sol.size(), 3u);
    const Case want[] = {{0, 0, "   365.", "     1.0"}, {0, 0, "     2.", "    -0.0"},
                         {0, 0, "     4.", "     0.0"}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(sum[k].substr(5, 7), want[k].time);
        EXPECT_EQ(sol[k].substr(5, 7), want[k].time);
        EXPECT_EQ(sol[k].substr(83, 8), want[k].press);
    }
}

// MINOIL above the producer's rate: the economic limits shut the only producer; their box stands
// right before the step line in CASE.SUM and the run status becomes 1. They run after the
// sections, so the well table of the step still shows the producer open.
TEST_F(Wrapup, EconomicLimitBoxPrecedesTheStepLine) {
    ECOLIM.MINOIL(1) = 1.0e6;
    OUTCTL.IOFREQ(2) = 1;  // WELLFREQ
    int ISTAT = 0;
    wrapup(ISTAT);
    EXPECT_EQ(ISTAT, 1);
    EXPECT_EQ(WELCTL.ITARG(1), -1);
    const Records sum = records("CASE.SUM", 7);
    ASSERT_EQ(sum.size(), 8u);
    EXPECT_EQ(sum[0], "1");
    EXPECT_EQ(sum[3], "     I  ALL OF THE PRODUCTION WELLS ARE BEING SHUTIN DUE   I");
    EXPECT_EQ(sum[6], "     I_____________________________________________________I");
    EXPECT_EQ(sum[7].substr(0, 12), "    3     2.");
    const Records prn = records("CASE.PRN", 6);
    const int box = kt::find_record(prn, "     I  ECONOMIC CONTSRAINT                                I");
    ASSERT_GE(box, 0);
    EXPECT_EQ(prn[box + 3], "     PROD1      (WELL   1) FAILED TO MEET MINIMUM OIL RATE.");
    int row = -1;
    for (int k = box - 1; k >= 0; --k)  // the first PROD1 row: the production-rate table
        if (prn[k].rfind("     PROD1     ", 0) == 0) row = k;
    ASSERT_GE(row, 0);
    EXPECT_EQ(prn[row].substr(prn[row].size() - 9), "    BHP  ");
}

// The print decision of a section.
TEST(ReportGate, Table) {
    struct Case {
        int F;
        bool final;
        int ITIME;
        double TIME, TNEXT;
        int due;
    };
    const Case cases[] = {
        {0, false, 4, 10.0, 10.0, 0},     {0, true, 4, 10.0, 10.0, 0},
        {2, false, 4, 5.0, 10.0, 1},      {2, false, 3, 10.0, 10.0, 0},
        {2, true, 3, 5.0, 10.0, 1},       {-1, false, 4, 5.0, 10.0, 0},
        {-1, false, 5, 10.0, 10.0, 1},    {-2, false, 4, 5.0, 10.0, 1},
        {-9999, false, 4, 5.0, 10.0, 0},  {-9999, false, 4, 10.0, 10.0, 1},
        {-9999, true, 4, 5.0, 10.0, 1},
    };
    for (const Case& c : cases) {
        RUNCTL.ITIME = c.ITIME;
        SOLN.TIME = c.TIME;
        TSTEPS.TNEXT = c.TNEXT;
        EXPECT_EQ(report_gate(c.F, c.final), c.due) << c.F << " " << c.final << " " << c.ITIME;
    }
}

// A -9999 code is used once, at the first step that reaches the time card, then acts as 0.
TEST_F(Wrapup, NextTimeCardCodeIsUsedOnce) {
    OUTCTL.IOFREQ(1) = -9999;  // MAPFREQ
    OUTCTL.IOFREQ(2) = 2;      // WELLFREQ stays
    int ISTAT = 0;
    TSTEPS.TNEXT = 10.0;
    SOLN.TIME = 5.0;
    wrapup(ISTAT);
    EXPECT_EQ(OUTCTL.IOFREQ(1), -9999);
    SOLN.TIME = 10.0;
    RUNCTL.ITIME = 4;
    wrapup(ISTAT);
    EXPECT_EQ(OUTCTL.IOFREQ(1), 0);
    EXPECT_EQ(OUTCTL.IOFREQ(2), 2);
    EXPECT_EQ(records("CASE.SOL", 9).size(), 2u);
}

}  // namespace

namespace {

// The image of FLDSUM: 1,517 doubles in member order, read back whole.
TEST(Fldsum, ImageOrderAndRoundTrip) {
    block::FLDSUM a{};
    a.WCUMWP(1) = 1.0;
    a.WCUMGV(100) = 2.0;
    a.RCUMWP(1) = 3.0;
    a.RPRGAS(50) = 4.0;
    a.FCUMWP = 5.0;
    a.RSAVG = 6.0;
    rt::RecordOut out;
    put(out, a);
    ASSERT_EQ(out.data().size(), 12136u);
    rt::RecordIn in(out.data());
    std::vector<double> v(1517);
    in.array(v.data(), v.size());
    EXPECT_EQ(v[0], 1.0);
    EXPECT_EQ(v[899], 2.0);
    EXPECT_EQ(v[900], 3.0);
    EXPECT_EQ(v[1499], 4.0);
    EXPECT_EQ(v[1500], 5.0);
    EXPECT_EQ(v[1516], 6.0);
    block::FLDSUM b{};
    rt::RecordIn again(out.data());
    get(again, b);
    EXPECT_FALSE(again.fail());
    EXPECT_EQ(again.remaining(), 0u);
    EXPECT_EQ(b.WCUMGV(100), 2.0);
    EXPECT_EQ(b.RPRGAS(50), 4.0);
    EXPECT_EQ(b.RSAVG, 6.0);
}

}  // namespace
