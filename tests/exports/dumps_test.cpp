// The state and flow-balance dumps on prepared blocks: the well codes and completion records of
// WRITEPRESAT (a shut producer, an injector), the face flows of FLOWTERMS, and WRITEFOWG's well
// term from the first entry of a cell's completion list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exports/exports.hpp"
#include "runtime/units.hpp"
#include "simulator/init/unit_sets.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/step_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/state/wells.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

using Records = std::vector<std::string>;

class Dump : public ::testing::Test {
protected:
    kt::CaseDir dir;
    std::filesystem::path back = std::filesystem::current_path();
    static constexpr int IU = 77;
    void SetUp() override {
        std::filesystem::current_path(dir.path());
        UNITCV.UTYPE = 3;
        copy_unit_set();
        GRIDMP.NX = 2;
        GRIDMP.NY = 1;
        GRIDMP.NZ = 1;
        GRIDMP.NACT = 2;
        GRIDMP.IACT(1) = 1;
        GRIDMP.IACT(2) = 2;
        DEPTHS.GRAV = 10.0;
        SOLN.TIME = 86400.0;
        RUNCTL.ITIME = 4;
        rt::open(IU, "dump.txt", rt::Form::Text);
    }
    void TearDown() override {
        rt::close_all();
        std::filesystem::current_path(back);
    }
    Records dump() {
        rt::close(IU);
        return dir.records("dump.txt");
    }
};

// A producer shut for the step writes zero rates and its pressure from WRKCPY; an injector
// under surface-rate control that injects water only gets code 11 and its rates negated (a
// zero rate negated prints as -0.0000).
TEST_F(Dump, StateDumpWells) {
    SOLN.PRESS(1) = 2.0e7;
    SOLN.OSAT(1) = 0.75;
    SOLN.WSAT(1) = 0.25;
    SOLN.RS(1) = 12.5;
    GRIDMP.IACT(2) = 0;  // the second cell inactive: zeros
    WELIDX.NWELLS = 2;
    WELIDX.IWTYPE(1) = 1;
    WELIDX.IWTYPE(2) = 2;
    WELIDX.IWCOMP(1) = 1;
    WELIDX.NWCOMP(1) = 1;
    WELIDX.IWCOMP(2) = 2;
    WELIDX.NWCOMP(2) = 1;
    WELIDX.ICMP(1) = 1;
    WELIDX.ICMP(2) = 2;
    WELIDX.JCMP(1) = WELIDX.JCMP(2) = WELIDX.KCMP(1) = WELIDX.KCMP(2) = 1;
    JACBLK.IWCTRL(1) = 0;
    JACBLK.IWCTRL(2) = 3;
    WELRL.PI(1) = 0.5;
    WELRL.PI(2) = 1.5;
    GEOEXP.SKIN(1) = 2.0;
    GEOEXP.SKIN(2) = 0.0;
    WELRAT.QOCMP(1) = 0.25;
    WELRAT.QWCMP(1) = 0.125;
    WELRAT.QGCMP(1) = 1.0;
    WELRAT.QOCMP(2) = 0.0;
    WELRAT.QWCMP(2) = -0.5;
    WELRAT.QGCMP(2) = 0.0;
    SOLN.PWF(1) = 1.8e7;
    SOLN.PWF(2) = 2.5e7;
    WELSTR.CHEAD(1) = 1000.0;
    WELSTR.CHEAD(2) = 2000.0;
    WRKCPY.WRKCPY(1) = 1.95e7;
    WRITEPRESAT(IU);
    EXPECT_EQ(dump(),
              (Records{" ", "      86400.000   4",
                       "20000000.000  0.7500  0.2500  0.0000    12.500",
                       "       0.000  0.0000  0.0000  0.0000     0.000", "   2",
                       "   2   1   1   1   1",
                       "    0.5000    2.000019500000.000    0.0000    0.0000    0.0000    0.0000",
                       "  11   2   1   1   1",
                       "    1.5000    0.000025002000.000   -0.0000    0.5000   -0.0000    0.5000"}));
}

// Oil flows from N down to the deeper M, gas the other way: the dissolved gas takes the Rs of
// the gas's upstream cell M. An inactive cell takes no flow.
TEST(FlowTerms, DissolvedGasTakesGasUpstreamRs) {
    GRIDMP.IACT(1) = 1;
    GRIDMP.IACT(2) = 2;
    GRIDMP.IACT(3) = 0;
    DEPTHS.GRAV = 10.0;
    DEPTHS.DEPTH(1) = 1000.0;
    DEPTHS.DEPTH(2) = 1010.0;
    SOLN.PRESS(1) = 2.0e7 - 25000.0;
    SOLN.PRESS(2) = 2.0e7;
    for (int a : {1, 2}) {
        OILCEL.RHOO(a) = 800.0;
        GASCEL.RHOG(a) = 100.0;
        WATCEL.RHOW(a) = 250.0;  // dphi 0: no water flow
        OILCEL.KRO(a) = 0.5;
        OILCEL.RVISO(a) = 1000.0;
        OILCEL.RBO(a) = 0.8 * a;
        GASCEL.KRG(a) = 0.0;
        WATCEL.KRW(a) = 1.0;
    }
    SOLN.RS(1) = 50.0;
    SOLN.RS(2) = 100.0;
    double F[3];
    FLOWTERMS(1, 2, 2.0e-12, F);
    const double fo = 2.0e-12 * 0.5 * 1000.0 * 55000.0 * 0.8;  // upstream N
    EXPECT_DOUBLE_EQ(F[0], fo);
    EXPECT_EQ(F[1], 0.0);
    EXPECT_DOUBLE_EQ(F[2], 100.0 * fo);
    FLOWTERMS(2, 3, 2.0e-12, F);
    EXPECT_EQ(F[0] + F[1] + F[2], 0.0);
}

// One cell holding completions of a producer and then an injector: only the producer's entry
// counts. Before the first step the accumulation is 0; the cell has no neighbour.
TEST_F(Dump, FlowBalanceFirstCompletionOnly) {
    GRIDMP.NX = 1;
    GRIDMP.NACT = 1;
    DTLAST.DTLAST = 0.0;
    ACCOLD.AOLDO(1) = ACCOLD.AOLDW(1) = ACCOLD.AOLDG(1) = 0.0;
    ROCK.VBULK(1) = 1000.0;
    ROCK.PORP(1) = 0.2;
    SOLN.PRESS(1) = 2.0e7;
    SOLN.RS(1) = 0.0;
    OILCEL.KRO(1) = 0.5;
    OILCEL.RVISO(1) = 1000.0;
    OILCEL.RBO(1) = 0.8;
    OILCEL.DKROW(1) = -0.25;
    OILCEL.DKROG(1) = -0.125;
    WATCEL.KRW(1) = 0.0;
    WATCEL.RVISW(1) = 2000.0;
    WATCEL.RBW(1) = 1.0;
    GASCEL.KRG(1) = 0.0;
    WELIDX.LSTHED(1) = 1;
    WELIDX.LSTWEL(1) = 1;
    WELIDX.LSTCMP(1) = 1;
    WELIDX.LSTWEL(2) = 2;
    WELIDX.LSTCMP(2) = 2;
    WELIDX.LSTWEL(3) = WELIDX.LSTCMP(3) = 0;
    WELIDX.IWTYPE(1) = 1;
    WELIDX.IWTYPE(2) = 2;
    WELRL.PI(1) = 1e-12;
    WELRL.PI(2) = 1e-9;
    SOLN.PWF(1) = 1.9e7;
    SOLN.PWF(2) = 3.0e7;
    WELSTR.CHEAD(1) = WELSTR.CHEAD(2) = 0.0;
    WRITEFOWG(IU);
    const Records r = dump();
    ASSERT_EQ(r.size(), 8u);
    EXPECT_EQ(r[1], "Itime=   4    Time=    86400.0000000000");
    EXPECT_EQ(r[2].size(), 103u);
    EXPECT_EQ(r[2].substr(0, 6), "  ijk ");
    EXPECT_EQ(r[3].substr(0, 45), "    1    1    1    1       -0.000400000000000");
    EXPECT_EQ(r[3].substr(45, 25), "        0.000000000000000");  // no injector term
    EXPECT_EQ(r[6].size(), 92u);
    EXPECT_EQ(r[7], "    1    1    1    1        0.500000000000000       -0.250000000000000"
                    "       -0.125000000000000");
}

}  // namespace
