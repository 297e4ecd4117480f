// The time step on prepared blocks with the solver set up for real: the Newton decision order,
// counting of iterations, cuts with the restored start of the step, the two stop paths, the
// gas-oil ratio of oil-free cells, the iteration summary and the workspace box. The model is at
// rest (no flow, no wells), so every Newton change is 0 up to rounding and the decisions follow
// from the tolerances the cases set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/phase_states.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/props/props.hpp"
#include "simulator/props/satrsx.hpp"
#include "simulator/state/field_totals.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/step_control.hpp"
#include "simulator/run/stepsx.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/state/wells.hpp"
#include "spardp/spardp.hpp"
#include "tests/simulator/props/pvt_fixture.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

using Records = std::vector<std::string>;
constexpr double DAY = 86400.0;
constexpr double RMBTOL = 0.0010000000474974513;

class Step : public ::testing::Test {
protected:
    kt::CaseDir dir;

    void SetUp() override {
        IOUNIT.IUDBG = 99;
        IOUNIT.IUPRN = 6;
        IOUNIT.IUSUM = 7;
        IOUNIT.IUSOL = 9;
        ASSERT_EQ(rt::open(9, (dir.path() / "CASE.SOL").string(), rt::Form::Text), 0);
        ASSERT_EQ(rt::open(99, (dir.path() / "CASE.DBG").string(), rt::Form::Text), 0);
        ASSERT_EQ(rt::open(6, (dir.path() / "CASE.PRN").string(), rt::Form::Text), 0);
        ASSERT_EQ(rt::open(7, (dir.path() / "CASE.SUM").string(), rt::Form::Text), 0);
        props_test::build_tables();

        // An oil-water 3 x 3 x 2 model, all cells active, no wells.
        model(3, 3, 2, 2);
        equation_table();
        WELIDX.NWELLS = 0;
        RUNCTL = {1, 15, 3, 3, 0, 0, 0, 1, 50};
        NRTOL.RMBTOL = RMBTOL;
        // The tolerances and damping limits a run starts with (limits of 0 would damp every
        // change, and a damped iteration never converges).
        NRTOL.PTOL = 10342.1396484375;
        NRTOL.PTOLW = 3.0 * NRTOL.PTOL;
        NRTOL.STOL = 0.02;
        NRTOL.MAXDP = 689476.0;
        NRTOL.MAXDS = 0.1;
        TSTEPS.DT = DAY;
        TSTEPS.TNEXT = 30.0 * DAY;
        SOLN.TIME = 0.0;
        TSCTL.DTPREV = 0.0;
        TSCTL.DTMIN = 8640.0;
        TSCTL.DTMAX = 10368000.0;
        TSCTLI.ITSHLD = -2;
        FLDSUM.FCUMWP = FLDSUM.FCUMOP = FLDSUM.FCUMGP = 0.0;
        FLDSUM.FINWAT = 1.0e6;
        FLDSUM.FINOIL = 2.0e6;
        OUTCTL.IOFREQ(9) = 1;
        UNITCV.CFPRES = 6894.7572;
        UNITCV.CFGOR = 0.1781076;
        UNITCV.CFTIME = DAY;
        UNITLB.LABEL(2) = "   (PSIA)   ";
    }

    void TearDown() override { rt::close_all(); }

    // The equations and unknowns by cell state, as the initial state sets them.
    static void equation_table() {
        EQTAB.NEQPH(1) = 3;
        EQTAB.NEQPH(2) = EQTAB.NEQPH(3) = EQTAB.NEQPH(4) = 2;
        const int rows[6][3] = {{1, 2, 3}, {1, 2, 3}, {1, 2, 0}, {1, 3, 0}, {1, 3, 0}, {1, 3, 0}};
        const int vars[6][3] = {{1, 3, 4}, {1, 3, 5}, {1, 3, 0}, {1, 4, 0}, {1, 4, 0}, {1, 5, 0}};
        EQTAB.IPOSST.fill(0);
        for (int st = 1; st <= 6; ++st)
            for (int l = 1; l <= 3; ++l) {
                EQTAB.IEQST(st, l) = rows[st - 1][l - 1];
                EQTAB.IVARST(st, l) = vars[st - 1][l - 1];
                if (vars[st - 1][l - 1] > 0) EQTAB.IPOSST(st, vars[st - 1][l - 1]) = l;
            }
    }

    // NX x NY x NZ cells, all active, at 20 MPa, water 0.3 and oil 0.7.
    static void model(int nx, int ny, int nz, int iphase) {
        GRIDMP.NX = nx;
        GRIDMP.NY = ny;
        GRIDMP.NZ = nz;
        GRIDMP.NACT = nx * ny * nz;
        GRIDMP.IPHASE = iphase;
        GRIDMP.IWAT = iphase == 4 ? 0 : 1;
        GRIDMP.IOIL = iphase == 3 ? 0 : 1;
        GRIDMP.IGAS = iphase == 2 ? 0 : 1;
        GRIDMP.IFDIST = 0;
        for (int n = 1; n <= GRIDMP.NACT; ++n) {
            GRIDMP.IACT(n) = n;
            GRIDMP.IKRREG(n) = 1;
            GRIDMP.ICSTAT(n) = iphase == 2 ? 3 : iphase == 1 ? 2 : iphase == 3 ? 4 : 6;
            SOLN.PRESS(n) = OLDSOL.POLD(n) = 2.0e7;
            SOLN.WSAT(n) = OLDSOL.SWOLD(n) = 0.3;
            SOLN.OSAT(n) = OLDSOL.SOOLD(n) = 0.7;
            SOLN.GSAT(n) = OLDSOL.SGOLD(n) = 0.0;
            SOLN.RS(n) = OLDSOL.RSOLD(n) = 0.0;
            SOLN.SATRES(n) = 0.0;
            ROCK.VBULK(n) = 1000.0;
            ROCK.PORREF(n) = 0.2;
        }
        ROCK.RCOMP(1) = 1.0e-9;
        ROCK.REFP(1) = 2.0e7;
    }

    // The main program's part: the solver set-up and the properties, then the step with its slices behind IWNEXT
    // and NW words of free space (all of the rest when NW is negative).
    static int step(std::int64_t NW = -1) {
        const int NEQC = EQTAB.NEQPH(GRIDMP.IPHASE);
        const int NUNK = NEQC * GRIDMP.NACT + WELIDX.NWELLS;
        int NZMAT = 0, IWNEXT = 1;
        auto all = [](const int* p, std::ptrdiff_t n) { return spardp::CIView(p, n); };
        spardp::GUASET(NZMAT, IWNEXT, NUNK, NEQC, GRIDMP.NX, GRIDMP.NY, GRIDMP.NZ, GRIDMP.NACT,
                       WELIDX.NWELLS, all(GRIDMP.IACT.data(), GRIDMP.NX * GRIDMP.NY * GRIDMP.NZ),
                       all(WELIDX.LSTHED.data(), MXACT), all(WELIDX.LSTWEL.data(), MXLIST),
                       all(WELIDX.LSTCMP.data(), MXLIST), all(WELIDX.NWCOMP.data(), MXWELL),
                       all(WELIDX.IWCOMP.data(), MXWELL), all(WELIDX.NCMPCL.data(), MXWCOM),
                       spardp::DView(WORKSP.WORK.data(), MXWORK), SOLSLT, 0, spardp::Units{});
        double* w = WORKSP.WORK.data();
        PROPER(w + (IWNEXT - 1), MXWORK + 1 - IWNEXT);
        const std::int64_t amat = IWNEXT - 1, rhsv = amat + NZMAT, dxv = rhsv + NUNK,
                           isw = dxv + NUNK, rest = isw + NUNK;
        int IRUNST = 0;
        STEPSX(IRUNST, 0, IWNEXT - 1, w, NZMAT, w + amat, NUNK, w + rhsv, w + dxv, w + isw,
               NW < 0 ? MXWORK - rest : NW, w + rest);
        return IRUNST;
    }

    Records file(const char* name) {
        rt::flush_all();
        return dir.records(name);
    }
};

const std::string HEAD2 =
    " ITER     (PSIA)     I   J   K      PHASE                I   J   K                  I   J "
    "  K      RESIDUAL  ITERATIONS  RQSGOWPCON";

// The iteration line of the unchanging state: every change 0 at the last cell (3, 3, 2); the
// residual (a rounding-level value of the assembly) is blanked.
std::string quiet_line(int iter, const std::string& cnvstr = std::string(10, ' ')) {
    const std::string cell = "   3   3   2";
    return " " + std::string(3 - std::to_string(iter).size(), ' ') + std::to_string(iter) +
           "     0.000E+00" + cell + "      WATER    0.000E+00" + cell + "      0.000E+00" + cell +
           "     " + std::string(10, ' ') + "      0      " + cnvstr;
}

std::string without_residual(std::string line) {
    if (line.size() >= 108) line.replace(98, 10, std::string(10, ' '));
    return line;
}

// The line without its residual, and with the rounding-level pressure and saturation changes
// of the state at rest (below 1.0E-6 as printed) shown as 0.
std::string at_rest(std::string line) {
    line = without_residual(line);
    for (std::size_t at : {9u, 45u})
        if (line.size() >= at + 9 && std::fabs(std::stod(line.substr(at, 9))) < 1.0e-6)
            line.replace(at, 9, "0.000E+00");
    return line;
}

TEST_F(Step, ConvergedStepAndItsSummary) {
    EXPECT_EQ(step(), 0);
    EXPECT_DOUBLE_EQ(SOLN.TIME, DAY);
    EXPECT_EQ(RUNCTL.ITIME, 1);
    EXPECT_EQ(RUNCTL.NITTOT, 1);
    EXPECT_DOUBLE_EQ(DTLAST.DTLAST, DAY);
    EXPECT_DOUBLE_EQ(TSTEPS.DT, DAY);  // the first accepted step holds
    EXPECT_EQ(TSCTLI.ITSHLD, -1);

    const Records dbg = file("CASE.DBG");
    const Records expected = {
        "     NEWTONIAN ITERATION SUMMARY",
        "     ---------------------------",
        "",
        " " + std::string("       LARGEST PRESSURE CHANGE       LARGEST SATURATION CHANGE   "
                          "   LARGEST SOLUTION GAS CHANGE   RELATIVE    LINEAR   CONVERGENCE"),
        HEAD2,
        " " + std::string(130, '-'),
        quiet_line(1),
    };
    // The summary, then the report's short step banner (five records).
    const std::string frame = std::string(22, ' ') + std::string(78, '=');
    ASSERT_EQ(dbg.size(), expected.size() + 5);
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) EXPECT_EQ(dbg[i], expected[i]);
    const std::string& last = dbg[expected.size() - 1];
    EXPECT_EQ(at_rest(last), expected.back());
    EXPECT_EQ(last.size(), 131u);
    EXPECT_EQ(dbg[expected.size() + 1], frame);
    EXPECT_EQ(dbg[expected.size() + 3], frame);
    // CASE.PRN: the step banner alone.
    const Records prn = file("CASE.PRN");
    ASSERT_EQ(prn.size(), 9u);
    EXPECT_EQ(prn[2], frame);
    EXPECT_EQ(prn[8], frame);
}

TEST_F(Step, DecisionOrderCountsAndTheCutLimit) {
    struct Case {
        int MINIT, MAXIT, MAXCUT;
        double rmbtol;
        int irunst, nittot, halvings;
        double days;
    };
    // A negative RMBTOL makes every update report small changes with a large residual (state 3)
    // and the residual test never accept; MINIT holds the attempt open whatever the update says.
    // A step that reaches the cut limit is not taken: the time, the step count and the step
    // size stay those of its start.
    const Case cases[] = {
        {3, 15, 3, RMBTOL, 0, 3, 0, 1.0},   // MINIT 3: three solves, then the convergence counts
        {1, 2, 1, -1.0, 1, 4, 1, 0.0},      // two solves per attempt, one cut, then the limit
        {1, 1, 2, -1.0, 1, 3, 2, 0.0},      // MAXIT 1 ends each attempt at its first residual
    };
    for (const Case& c : cases) {
        SetUp();
        RUNCTL.MINIT = c.MINIT;
        RUNCTL.MAXIT = c.MAXIT;
        RUNCTL.MAXCUT = c.MAXCUT;
        NRTOL.RMBTOL = c.rmbtol;
        EXPECT_EQ(step(), c.irunst) << c.MAXIT;
        EXPECT_EQ(RUNCTL.NITTOT, c.nittot) << c.MAXIT;
        EXPECT_DOUBLE_EQ(SOLN.TIME, c.days * DAY) << c.MAXIT;
        EXPECT_EQ(RUNCTL.ITIME, 1 - c.irunst) << c.MAXIT;
        if (c.irunst == 1) {
            EXPECT_EQ(TSTEPS.DT, DAY) << c.MAXIT;
            EXPECT_EQ(TSCTLI.ITSHLD, -2) << c.MAXIT;
            EXPECT_EQ(file("CASE.SUM"), Records{}) << c.MAXIT;  // no step line
        }

        const Records dbg = file("CASE.DBG");
        const Records prn = file("CASE.PRN");
        const std::string halved = "     ^                TIME STEP IS HALVED                  ^";
        const std::string limit = " THE MAXIMUM NUMBER OF CUTS ALLOWED IS " +
                                  std::string(9, ' ') + std::to_string(c.MAXCUT);
        EXPECT_EQ(kt::count_record(dbg, halved), c.halvings) << c.MAXIT;
        EXPECT_EQ(kt::count_record(dbg, limit), c.irunst) << c.MAXIT;
        EXPECT_EQ(kt::count_record(prn, limit), c.irunst) << c.MAXIT;
        EXPECT_EQ(kt::count_record(dbg, HEAD2), c.halvings + 1) << c.MAXIT;
        if (c.halvings > 0) {
            const int box = kt::find_record(dbg, halved);
            EXPECT_EQ(dbg[box - 6], "1");
            const int cut = kt::find_record(
                dbg, "     TIMESTEP SIZE CUT DUE TO EXCESSIVE NEWTONIAN ITERATIONS, NCUTS =  1");
            EXPECT_GT(cut, box);
            EXPECT_EQ(dbg[cut + 1], "     " + std::string(67, '-'));
            EXPECT_EQ(at_rest(dbg[cut + 6]), quiet_line(1, "R         "));  // ITER from 1
        }
        rt::close_all();
    }
}

TEST_F(Step, CutBelowMinimumEndsOnTheStartOfTheStep) {
    RUNCTL.MAXIT = 1;
    NRTOL.RMBTOL = -1.0;
    TSTEPS.DT = TSCTL.DTMIN;
    TSCTLI.ITSHLD = 3;
    SOLN.PRESS(1) = 2.1e7;  // the iterate the attempts start from
    SOLN.SATRES(1) = 0.5;
    GRIDMP.ICSTAT(1) = 1;
    for (int i = 1; i <= GRIDMP.NACT; ++i) TSCTL.PPRED(i) = 2.2e7;
    EXPECT_EQ(step(), 1);
    // Halved once to DTMIN/2, then the stop: the step is not taken. The time, the step count,
    // the step size, the hold counter and the predictors are those of the start of the step,
    // the cells are restored, and nothing is reported for it.
    EXPECT_EQ(SOLN.TIME, 0.0);
    EXPECT_EQ(RUNCTL.ITIME, 0);
    EXPECT_EQ(TSTEPS.DT, TSCTL.DTMIN);
    EXPECT_EQ(TSCTLI.ITSHLD, 3);
    EXPECT_EQ(TSCTL.PPRED(2), 2.2e7);
    EXPECT_DOUBLE_EQ(SOLN.PRESS(1), 2.0e7);
    EXPECT_DOUBLE_EQ(OLDSOL.POLD(1), 2.0e7);
    EXPECT_EQ(SOLN.SATRES(1), 0.0);
    EXPECT_EQ(GRIDMP.ICSTAT(1), 3);
    EXPECT_EQ(file("CASE.SUM"), Records{});
    EXPECT_EQ(file("CASE.SOL"), Records{});

    const Records dbg = file("CASE.DBG");
    const int second_halving = kt::find_record(
        dbg, "     ^        NEWTON ITERATION FAILED TO CONVERGE          ^",
        kt::find_record(dbg, "     ^        NEWTON ITERATION FAILED TO CONVERGE          ^") + 1);
    const int minimum = kt::find_record(dbg, " ^      TIME STEP IS CUT BELOW MINIMUM VALUE       ^");
    EXPECT_GT(second_halving, 0);
    EXPECT_GT(minimum, second_halving);  // the halving box comes first
    EXPECT_EQ(kt::count_record(file("CASE.PRN"),
                               " ^      TIME STEP IS CUT BELOW MINIMUM VALUE       ^"),
              1);
}

TEST_F(Step, GasOilRatioOfOilFreeCells) {
    // Five cells in a row, three-phase: 1 oil; 2 a trace of oil; 3 oil at the single-precision
    // 1.0E-5 (treated); 4 oil at the double 1.0E-5 (left alone); 5 gas only.
    model(5, 1, 1, 1);
    const double so[] = {0.5, 5.0e-6, 9.999999747378752e-6, 1.0e-5, 0.0};
    const double rs[] = {50.0, 10.0, 20.0, 30.0, 0.0};
    for (int i = 1; i <= 5; ++i) {
        SOLN.OSAT(i) = so[i - 1];
        SOLN.RS(i) = rs[i - 1];
        SOLN.WSAT(i) = 1.0 - so[i - 1];
    }
    SOLN.GSAT(5) = 0.3;
    SOLN.WSAT(5) = 0.7;
    double rsat = 0.0, scratch = 0.0;
    SATRSX(rsat, scratch, 2.0e7);
    ASSERT_GT(rsat, 30.0);

    EXPECT_EQ(step(), 0);
    const double rs2 = (10.0 * so[1] + 50.0 * so[0] + 20.0 * so[2]) / (so[1] + so[0] + so[2]);
    const double rs3 = (20.0 * so[2] + rs2 * so[1] + 30.0 * so[3]) / (so[2] + so[1] + so[3]);
    EXPECT_EQ(SOLN.RS(1), 50.0);
    EXPECT_EQ(SOLN.RS(2), rs2);  // in place: cell 3 sees the new value of cell 2
    EXPECT_EQ(SOLN.RS(3), rs3);
    EXPECT_EQ(SOLN.RS(4), 30.0);
    EXPECT_EQ(SOLN.RS(5), rsat);
    EXPECT_EQ(OLDSOL.RSOLD(3), rs3);

    // Above the saturated value it is cut back to it.
    SOLN.RS(2) = rsat + 5.0;
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(SOLN.RS(2), rsat);
}

TEST_F(Step, WorkspaceOneWordShort) {
    EXPECT_EXIT(step(26000 - 1), ::testing::ExitedWithCode(1), "");
    const Records box = {"1",
                         "",
                         "",
                         "     _______________________________________________________",
                         "     ^ INSUFFICIENT WORKSPACE AVAILABLE IN STEPSX          ^",
                         "     ^ THE WORKSPACE REQUIRED IS                     26000 ^",
                         "     ^ THE AVAILABLE WORKSPACE IS                    25999 ^",
                         "     ^ THE PARAMETER MXWORK MUST BE INCREASED BY         1 ^",
                         "     ^ THE PROGRAM IS STOPPING IN STEPSX                   ^",
                         "     ^_____________________________________________________^"};
    for (const char* name : {"CASE.DBG", "CASE.PRN", "CASE.SUM"}) EXPECT_EQ(dir.records(name), box);
}

TEST(Sumitr, PhaseChoiceAndCutHeadline) {
    kt::CaseDir dir;
    IOUNIT.IUDBG = 99;
    ASSERT_EQ(rt::open(99, (dir.path() / "CASE.DBG").string(), rt::Form::Text), 0);
    UNITCV.CFPRES = 2.0;
    UNITCV.CFGOR = 4.0;
    UNITLB.LABEL(2) = "    (PA)    ";
    struct Case {
        double sw, so, sg;
        const char* phase;
        double shown;
    };
    const Case cases[] = {
        {0.1, -0.1, 0.0, "  WATER  ", 0.1},  {0.1, -0.2, 0.0, "   OIL   ", -0.2},
        {0.1, -0.2, 0.2, "   OIL   ", -0.2}, {0.1, 0.05, -0.3, "   GAS   ", -0.3},
        {0.0, 0.0, 0.0, "  WATER  ", 0.0},
    };
    int iter = 0;
    for (const Case& c : cases)
        SUMITR(2, ++iter, 7, -3.0e5, 1, 2, 3, c.sw, 4, 5, 6, c.so, 7, 8, 9, c.sg, 10, 11, 12, 8.0,
               13, 14, 15, 1.5e-4, "RQ     C  ");
    rt::close(99);
    const Records dbg = dir.records("CASE.DBG");
    ASSERT_EQ(dbg.size(), 4u + 4u + 5u);
    EXPECT_EQ(dbg[2], "     TIMESTEP SIZE CUT DUE TO EXCESSIVE NEWTONIAN ITERATIONS, NCUTS =  2");
    EXPECT_EQ(dbg[3], "     " + std::string(67, '-'));
    EXPECT_EQ(dbg[6].substr(0, 19), " ITER      (PA)    ");
    const char* cells[] = {"   4   5   6", "   7   8   9", "   7   8   9", "  10  11  12",
                           "   4   5   6"};
    for (int i = 0; i < 5; ++i) {
        const std::string& line = dbg[8 + i];
        ASSERT_EQ(line.size(), 131u);
        EXPECT_EQ(line.substr(0, 30), " " + std::string(3 - std::to_string(i + 1).size(), ' ') +
                                          std::to_string(i + 1) + "    -0.150E+06   1   2   3");
        EXPECT_EQ(line.substr(34, 9), cases[i].phase);
        EXPECT_EQ(line.substr(54, 12), cells[i]) << i;
        EXPECT_EQ(line.substr(71, 22), " 0.200E+01  13  14  15");
        EXPECT_EQ(line.substr(98), " 0.150E-03      7      RQ     C  ");
    }
}

}  // namespace
