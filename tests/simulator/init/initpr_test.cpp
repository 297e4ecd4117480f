// INITPR driven directly on prepared blocks: the transmissibility fill-in, the solution state,
// the averages, the cleared well bookkeeping, the cell states, the control defaults of each
// fluid distribution and the equation table. The error boxes of the cell checks, which end in
// the error pass, and the printed report are run end to end in equilibration_e2e_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "runtime/units.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/phase_states.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/init/initpr.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/init/sattab.hpp"
#include "simulator/init/unit_sets.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/field_totals.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/step_control.hpp"
#include "simulator/state/wells.hpp"
#include "tests/simulator/props/pvt_fixture.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace fs = std::filesystem;

namespace {

class Initpr : public ::testing::Test {
protected:
    kt::CaseDir dir;
    fs::path old_dir;
    std::vector<double> work = std::vector<double>(MXCELL + 200 + 1200000);

    void SetUp() override {
        old_dir = fs::current_path();
        fs::current_path(dir.path());
        IOUNIT.IUDBG = 99;
        IOUNIT.IUPRN = 6;
        IOUNIT.IUSUM = 7;
        ASSERT_EQ(rt::open(99, "CASE.DBG", rt::Form::Text), 0);
        ASSERT_EQ(rt::open(6, "CASE.PRN", rt::Form::Text), 0);
        ASSERT_EQ(rt::open(7, "CASE.SUM", rt::Form::Text), 0);
        UNITCV.UTYPE = 3;
        copy_unit_set();
        props_test::build_tables();
        SATTAB = {};
        OUTCTL = {};
        INPSTA = {};
        // Three cells in a row at 2000 m, 10 m thick, above a contact at 2100 m; 200 m3 of
        // pores each; 2E7 Pa, Rs 50, Sw 0.3; cell 1 holds a trace of free gas, cell 3 some.
        GRIDMP.IPHASE = 1;
        props_test::set_phases(1, 1, 1);
        GRIDMP.NX = 3;
        GRIDMP.NY = GRIDMP.NZ = 1;
        GRIDMP.NACT = 3;
        GRIDMP.NKR = 1;
        GRIDMP.NMBR = 0;
        const double sg[3] = {1.0e-30, 0.0, 0.1};
        for (int L = 1; L <= 3; ++L) {
            GRIDMP.IACT(L) = L;
            GRIDMP.IKRREG(L) = 1;
            GRIDMP.IMBREG(L) = 0;
            DEPTHS.DEPTH(L) = 2000.0;
            DEPTHS.GROSS(L) = 10.0;
            ROCK.VBULK(L) = 1000.0;
            ROCK.PORREF(L) = 0.2;
            OLDSOL.POLD(L) = 2.0e7;
            OLDSOL.SWOLD(L) = 0.3;
            OLDSOL.SGOLD(L) = sg[L - 1];
            OLDSOL.SOOLD(L) = 0.7 - sg[L - 1];
            OLDSOL.RSOLD(L) = 50.0;
            OLDSOL.WOCOLD(L) = 2010.0;
            OLDSOL.GOCOLD(L) = 1990.0;
        }
        DEPTHS.GRAV = 9.806650161743164;
        DEPTHS.WOC = 2100.0;
        DEPTHS.GOC = 0.0;
        ROCK.RCOMP(1) = 0.0;
        // Cell 1 has only TX, cell 2 only TY, cell 3 all three.
        TRANS.TX(1) = 1.0e-12;
        TRANS.TY(1) = TRANS.TZ(1) = UNDEF;
        TRANS.TY(2) = 2.0e-12;
        TRANS.TX(2) = TRANS.TZ(2) = UNDEF;
        TRANS.TX(3) = 0.0;
        TRANS.TY(3) = 3.0e-12;
        TRANS.TZ(3) = 4.0e-12;
        // Left-overs that INITPR must clear.
        FLDSUM.FCUMOP = FLDSUM.WCUMGV(100) = 7.0;
        WELIDX.NWELLS = 4;
        WELIDX.NLIST = 9;
        WELIDX.LSTHED(2) = 5;
        ECOLIM.MAXWGR(100) = 3.0;
        WELRL.QFIELD = 1.0;
    }
    void TearDown() override {
        rt::close_all();
        fs::current_path(old_dir);
    }
    void run() {
        double* w = work.data();
        INITPR(w, w + MXCELL, w + MXCELL + 50, w + MXCELL + 100, w + MXCELL + 150, w + MXCELL + 200,
               1200000);
    }
};

TEST_F(Initpr, StateWellsAndAverages) {
    GRIDMP.IFDIST = 0;
    run();
    // TY and TZ from TX; TX from TY, then TZ from the new TX; a full cell unchanged.
    EXPECT_EQ(TRANS.TY(1), 1.0e-12);
    EXPECT_EQ(TRANS.TZ(1), 1.0e-12);
    EXPECT_EQ(TRANS.TX(2), 2.0e-12);
    EXPECT_EQ(TRANS.TZ(2), 2.0e-12);
    EXPECT_EQ(TRANS.TX(3), 0.0);
    EXPECT_EQ(TRANS.TY(3), 3.0e-12);
    EXPECT_EQ(TRANS.TZ(3), 4.0e-12);
    EXPECT_EQ(INPSTA.INPERR, 0);

    for (int L = 1; L <= 3; ++L) {
        EXPECT_EQ(SOLN.PRESS(L), OLDSOL.POLD(L));
        EXPECT_EQ(SOLN.GSAT(L), OLDSOL.SGOLD(L));
        EXPECT_EQ(SOLN.RS(L), 50.0);
        EXPECT_EQ(WATCEL.WOCDEPTH(L), 2010.0);
        EXPECT_EQ(GASCEL.GOCDEPTH(L), 1990.0);
        EXPECT_EQ(SOLN.SATRES(L), 0.0);
    }
    // A trace of free gas makes a cell saturated.
    EXPECT_EQ(GRIDMP.ICSTAT(1), 1);
    EXPECT_EQ(GRIDMP.ICSTAT(2), 2);
    EXPECT_EQ(GRIDMP.ICSTAT(3), 1);

    // Every cell above the contact, no gas-oil contact: carried to WOC by the oil density.
    const double rho = OILCEL.RHOO(1);
    EXPECT_DOUBLE_EQ(FLDSUM.PAVGC, 2.0e7 + 100.0 * 9.806650161743164 * rho);
    EXPECT_EQ(WELRL.PAVGHC, 2.0e7);
    EXPECT_EQ(WELRL.PVOID, -2.0e7);
    EXPECT_EQ(FLDSUM.RSAVG, 50.0);
    EXPECT_DOUBLE_EQ(FLDSUM.FPVWAT, 180.0);
    EXPECT_DOUBLE_EQ(FLDSUM.FPVGAS, 20.0);
    EXPECT_DOUBLE_EQ(FLDSUM.FINWAT, 180.0 * WATCEL.RBW(1));

    EXPECT_EQ(FLDSUM.FCUMOP, 0.0);
    EXPECT_EQ(FLDSUM.WCUMGV(100), 0.0);
    EXPECT_EQ(WELIDX.NWELLS, 0);
    EXPECT_EQ(WELIDX.NLIST, 0);
    EXPECT_EQ(WELIDX.LSTHED(2), 0);
    EXPECT_EQ(ECOLIM.MAXWGR(100), -1.0);
    EXPECT_EQ(ECOLIM.MINOIL(1), -1.0);
    EXPECT_EQ(WELRL.QFIELD, 0.0);
}

TEST_F(Initpr, OilGasCellStates) {
    GRIDMP.IFDIST = 0;
    GRIDMP.IPHASE = 4;
    props_test::set_phases(0, 1, 1);
    run();
    EXPECT_EQ(GRIDMP.ICSTAT(1), 5);
    EXPECT_EQ(GRIDMP.ICSTAT(2), 6);
    EXPECT_EQ(GRIDMP.ICSTAT(3), 5);
}

TEST_F(Initpr, ControlDefaultsByFluidDistribution) {
    struct Case {
        int IFDIST, MAXIT, MAXCUT;
        double MAXDS, EPMOL;
    };
    const Case cases[] = {{0, 15, 3, 0.10000000149011612, 0.25},
                          {2, 8, 5, 0.05000000074505806, 0.10000000149011612}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.IFDIST);
        GRIDMP.IFDIST = c.IFDIST;
        RUNCTL = {};
        NRTOL = {};
        TSCTL.DTMIN = 0.0;
        run();
        EXPECT_EQ(RUNCTL.MAXIT, c.MAXIT);
        EXPECT_EQ(RUNCTL.MAXCUT, c.MAXCUT);
        EXPECT_EQ(NRTOL.MAXDS, c.MAXDS);
        EXPECT_EQ(TSCTL.EPMOL, c.EPMOL);
        EXPECT_EQ(RUNCTL.ITIME, 0);
        EXPECT_EQ(RUNCTL.NWIT, 3);
        EXPECT_EQ(RUNCTL.MINIT, 1);
        EXPECT_EQ(RUNCTL.MAXITF, 50);
        EXPECT_EQ(NRTOL.PTOL, 10342.1396484375);
        EXPECT_EQ(NRTOL.PTOLW, 31026.4189453125);
        EXPECT_EQ(NRTOL.FTOL, 31026.4189453125);
        EXPECT_EQ(NRTOL.STOL, 0.019999999552965164);
        EXPECT_EQ(NRTOL.RMBTOL, 0.0010000000474974513);
        EXPECT_EQ(NRTOL.MAXDP, 689476.0);
        EXPECT_EQ(NRTOL.DRSMAX, 5.0 * PVTOIL.ORSRNG);
        EXPECT_EQ(NRTOL.DZMIX, 0.10000000149011612);
        EXPECT_EQ(SOLN.TIME, 0.0);
        EXPECT_EQ(TSTEPS.DT, 86400.0);
        EXPECT_EQ(TSCTL.DTMIN, 8640.0);
        EXPECT_EQ(TSCTL.DTMAX, 10368000.0);
        EXPECT_EQ(TSCTL.DPERR, 34473.796875);
        EXPECT_EQ(TSCTL.DSERR, 0.029999999329447746);
        EXPECT_EQ(TSCTL.EPT, 2068427.875);
        EXPECT_EQ(TSCTLI.ITSNRM, 0);
        EXPECT_EQ(TSCTLI.ITSHLD, -2);
    }
}

TEST_F(Initpr, EquationTableAndItsImage) {
    GRIDMP.IFDIST = 0;
    run();
    const int ieqst[6][3] = {{1, 2, 3}, {1, 2, 3}, {1, 2, 0}, {1, 3, 0}, {1, 3, 0}, {1, 3, 0}};
    const int ivarst[6][3] = {{1, 3, 4}, {1, 3, 5}, {1, 3, 0}, {1, 4, 0}, {1, 4, 0}, {1, 5, 0}};
    const int iposst[6][5] = {{1, 0, 2, 3, 0}, {1, 0, 2, 0, 3}, {1, 0, 2, 0, 0},
                              {1, 0, 0, 2, 0}, {1, 0, 0, 2, 0}, {1, 0, 0, 0, 2}};
    for (int s = 1; s <= 6; ++s) {
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(EQTAB.IEQST(s, k), ieqst[s - 1][k - 1]) << s << k;
            EXPECT_EQ(EQTAB.IVARST(s, k), ivarst[s - 1][k - 1]) << s << k;
        }
        for (int v = 1; v <= 5; ++v) EXPECT_EQ(EQTAB.IPOSST(s, v), iposst[s - 1][v - 1]) << s << v;
    }
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(EQTAB.NEQPH(p), p == 1 ? 3 : 2);

    // The image: 70 integers, IEQST, IVARST, IPOSST, NEQPH, first index fastest.
    rt::RecordOut rec;
    put(rec, EQTAB);
    const std::vector<unsigned char>& bytes = rec.data();
    ASSERT_EQ(bytes.size(), 280u);
    auto word = [&](int i) {
        int v = 0;
        for (int b = 3; b >= 0; --b) v = v * 256 + bytes[4 * i + b];
        return v;
    };
    EXPECT_EQ(word(0), 1);            // IEQST(1,1)
    EXPECT_EQ(word(6 + 2), 2);        // IEQST(3,2)
    EXPECT_EQ(word(18 + 6 + 5), 5);   // IVARST(6,2)
    EXPECT_EQ(word(36 + 24 + 1), 3);  // IPOSST(2,5)
    EXPECT_EQ(word(66), 3);           // NEQPH(1)
    EXPECT_EQ(word(69), 2);           // NEQPH(4)
}

}  // namespace
