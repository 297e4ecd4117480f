// REPROP on fluid sections of their own: the printed fluid tables, the tables built from them,
// the fluid errors reported in one pass and the error pass that follows.
#include "simulator/init/reprop.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/init/tlutab.hpp"
#include "simulator/init/unit_sets.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/props/points.hpp"
#include "simulator/props/props.hpp"
#include "simulator/state/run_control.hpp"
#include "tests/simulator/init/deck_case.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

constexpr int SLICES = 3003 + 6006 + 3003 + 6 * 1001;

using kt::ERROR_BANNER;

// The deck of the fluid tests: WATPROP only for water, oil rows 500 to 5500 psia with the bubble
// point 3500 psia at Rs 700, a gas table.
const std::string OIL_ROWS =
    "OILPROP 0.85\n"
    " 500.0  1.10  1.20  100.0  1.0E-05  0.0\n"
    "1500.0  1.20  0.95  300.0  1.0E-05  0.0\n"
    "2500.0  1.30  0.80  500.0  1.0E-05  0.0\n"
    "3500.0  1.40  0.70  700.0  1.0E-05  0.0\n"
    "4500.0  1.50  0.62  900.0  1.0E-05  0.0\n"
    "5500.0  1.60  0.56 1100.0  1.0E-05  0.0\n";
const std::string GAS_ROWS =
    "GASPROP 0.7\n"
    " 500.0  0.0060  0.013\n"
    "3500.0  0.0009  0.020\n"
    "5500.0  0.0006  0.026\n";
const std::string WATPROP = "WATPROP 3500 1.02 0.50 1.01 3.0E-06\n";

// A case folder with the deck open on the card reader and the report files on their units.
class Fluid : public kt::DeckCase {
public:
    Fluid(const std::string& deck, int iwat, int ioil, int igas, int utype = 1) : DeckCase(deck) {
        GRIDMP.IWAT = iwat;
        GRIDMP.IOIL = ioil;
        GRIDMP.IGAS = igas;
        GRIDMP.NKR = 1;
        GRIDMP.NX = GRIDMP.NY = GRIDMP.NZ = 1;
        UNITCV.UTYPE = utype;
        copy_unit_set();
        INPSTA.INPERR = 0;
        PVTWAT = {};
        PVTOIL = {};
        PVTGAS = {};
        STDDEN = {};
    }

    // REPROP with the slices of the initialization driver and `rest` words after them.
    void run(int rest = 100000) {
        work_.assign(SLICES + rest, 0.0);
        double* w = work_.data();
        REPROP(w, w + 3003, w + 9009, w + 12012, w + 13013, w + 14014, w + 15015, w + 16016, w + 17017,
               w + SLICES, rest);
    }

private:
    std::vector<double> work_;
};

// The message lines of the error boxes in a file (the line two records after each banner).
std::vector<std::string> box_texts(const std::vector<std::string>& recs) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i + 3 < recs.size(); ++i)
        if (recs[i] == ERROR_BANNER) out.push_back(recs[i + 3].substr(5));
    return out;
}

std::string row3(const std::string& p, const std::string& fvf, const std::string& visc) {
    return "    " + kt::padded("", 10 - p.size()) + p + std::string(12, ' ') + kt::padded("", 10 - fvf.size()) +
           fvf + std::string(12, ' ') + kt::padded("", 12 - visc.size()) + visc;
}

TEST(Reprop, WaterFromWatpropAndThePrintedTables) {
    Fluid f(WATPROP + OIL_ROWS + GAS_ROWS + "WATEROILPERM\n", 1, 1, 1);
    f.run();
    EXPECT_EQ(INPSTA.INPERR, 0);
    const std::vector<std::string> prn = f.records("CASE.PRN");
    EXPECT_TRUE(box_texts(f.records("CASE.DBG")).empty());

    // The water section: 15 rows from 500 in steps of 357, the row near 3500 taking 3500.
    int head = kt::find_record(prn, "     I                        WATER                        I");
    ASSERT_GT(head, 0);
    EXPECT_EQ(prn[head - 4], "1");
    EXPECT_EQ(prn[head + 3], "      SURFACE DENSITY  (SP. GR.)                       1.02");
    const int first = kt::find_record(prn, "         500.0                1.0191              0.5000E+00", head);
    ASSERT_EQ(first, head + 10);
    EXPECT_EQ(prn[head + 8], "    " + UNITLB.LABEL(2) + std::string(10, ' ') + UNITLB.LABEL(20) + std::string(11, ' ') +
                                 UNITLB.LABEL(6));
    EXPECT_EQ(prn[head + 9], "     ---------           -------------            --------- ");
    const std::vector<std::string> rows(prn.begin() + first, prn.begin() + first + 15);
    EXPECT_EQ(rows[0], "         500.0                1.0191              0.5000E+00");
    EXPECT_EQ(rows[7].substr(0, 14), "        2999.0");
    EXPECT_EQ(rows[8], row3("3500.0", "1.0100", "0.5000E+00"));
    EXPECT_EQ(rows[9].substr(0, 14), "        3713.0");
    EXPECT_EQ(rows[14].substr(0, 14), "        5498.0");
    EXPECT_EQ(kt::find_record(prn, row3("3356.0", "1.0114", "0.5000E+00")), -1);
    EXPECT_EQ(prn[first + 15], "");  // the oil section follows

    // Oil: six values per row, COMP and DVIS before RS.
    EXPECT_GE(kt::find_record(prn, "      SURFACE DENSITY OF STK OIL " + UNITLB.LABEL(9) + "          0.85"), 0);
    EXPECT_GE(kt::find_record(prn, row3("3500.0", "1.4000", "0.7000E+00") + "              0.1000E-04" +
                                       "              0.0000E+00" + "               700.00"),
              0);
    // Gas density and table.
    EXPECT_GE(kt::find_record(prn, "      GAS DENSITY  (GAS GRAV.)                      0.7000"), 0);
    EXPECT_GE(kt::find_record(prn, row3("500.0", "0.0060", "0.1300E-01")), 0);

    // The blocks: densities converted after printing, Rs at the 3500 psia bubble point.
    EXPECT_DOUBLE_EQ(STDDEN.RHOWS, 1.02 * UNITCV.CFLGRV);
    EXPECT_DOUBLE_EQ(STDDEN.RHOGS, 0.7 * UNITCV.CFGGRV);
    double rs, drs;
    SATRSX(rs, drs, 3500.0 * UNITCV.CFPRES);
    EXPECT_EQ(rt::format1(rt::Format("(F10.1)"), {rs / UNITCV.CFGOR}), "     700.0");
    double pb;
    SATPRE(pb, 700.0 * UNITCV.CFGOR);
    EXPECT_NEAR(pb / UNITCV.CFPRES, 3500.0, 1e-6);
    // The water table: the row at REFPRES holds WFVF.
    double rho, dp;
    DENWWW(rho, dp, 3500.0 * UNITCV.CFPRES);
    EXPECT_NEAR(rho, STDDEN.RHOWS / 1.01, 1e-6 * rho);
}

TEST(Reprop, OneAndTwoRowOilTables) {
    // One row with Rs 0: a second row at twice the pressure, Rs 1.7811E-6, FVF*(1 + a*p).
    {
        Fluid f("OILPROP 50.0\n2000.0 1.2 0.9 0.0 1.0E-05 0.0\nGASPROP 0.06\nEND\n", 0, 1, 0);
        f.run();
        EXPECT_EQ(INPSTA.INPERR, 0);
        const double p1 = 2000.0 * UNITCV.CFPRES;
        const double a1 = -1.0E-05 / UNITCV.CFPRES;
        EXPECT_EQ(PVTOIL.ORSMIN, 0.0);
        EXPECT_NEAR(PVTOIL.ORSRNG, 1.7811E-6, 1e-18);
        EXPECT_EQ(PVTOIL.OPMIN, p1);
        EXPECT_EQ(PVTOIL.OPRNG, p1);
        double rho, dp, dr;
        DENOOO(rho, dp, dr, 2.0 * p1, 1.7811E-6);
        const double m = STDDEN.RHOOS + STDDEN.RHOGS * 1.7811E-6;
        EXPECT_NEAR(m / rho, 1.2 * (1.0 + a1 * p1), 1e-12);
        DENOOO(rho, dp, dr, p1, 0.0);
        EXPECT_NEAR(STDDEN.RHOOS / rho, 1.2, 1e-12);
    }
    // Two rows: 1/RBO and 1/RVISO are each row's FVF and viscosity at its (p, Rs).
    {
        Fluid f("OILPROP 50.0\n1000.0 1.1 1.3 100.0 1.2E-05 2.0E-05\n3000.0 1.3 0.8 400.0 0.8E-05 4.0E-05\n"
                "GASPROP 0.06\nEND\n",
                0, 1, 0);
        f.run();
        EXPECT_EQ(INPSTA.INPERR, 0);
        GRIDMP.NACT = 2;
        const double rows[2][4] = {{1000.0, 1.1, 1.3, 100.0}, {3000.0, 1.3, 0.8, 400.0}};
        for (int L = 1; L <= 2; ++L) {
            SOLN.PRESS(L) = rows[L - 1][0] * UNITCV.CFPRES;
            SOLN.RS(L) = rows[L - 1][3] * UNITCV.CFGOR;
        }
        PROPOO();
        for (int L = 1; L <= 2; ++L) {
            EXPECT_NEAR(1.0 / OILCEL.RBO(L), rows[L - 1][1], 1e-12) << L;
            EXPECT_NEAR(1.0 / OILCEL.RVISO(L), rows[L - 1][2] * UNITCV.CFVISC, 1e-15) << L;
            EXPECT_NEAR(OILCEL.PBUB(L), SOLN.PRESS(L), 1e-6) << L;
        }
    }
}

// A water or gas table of one line gives nothing to read between lines (its one row used to be
// taken at every pressure): each is an error box of the reader and the run goes to the error
// pass. A dead oil of one line (no dissolved gas) stays a table: its row at every pressure below
// its bubble point, the compressibility above.
TEST(Reprop, OneRowWaterAndGasAreErrorsADeadOilIsNot) {
    Fluid f("WATERPROP 1.0\n3000.0 1.02 0.6\nOILPROP 0.8\n1000 1.1 1.0 0 1E-5 0\n"
            "GASPROP 0.7\n2500.0 0.001 0.02\nEND\n",
            1, 1, 1);
    EXPECT_EXIT(f.run(), ::testing::ExitedWithCode(1), "");
    const std::vector<std::string> dbg = f.records("CASE.DBG");
    const std::string head = " ====== ERROR: IN INPUT DECK READER: ILFLUB =========";
    for (const char* table : {" WATERPROP", " GASPROP"}) {
        const int at = kt::find_record(dbg, std::string(table) + " TABLE FOR REGION  1 NEEDS AT LEAST TWO LINES");
        ASSERT_GE(at, 1) << table;
        EXPECT_EQ(dbg[at - 1], head);
    }
    EXPECT_EQ(kt::find_record(dbg, " OILPROP TABLE FOR REGION  1 NEEDS AT LEAST TWO LINES"), -1);
}

TEST(Reprop, ZeroViscositySlopeInALaterRowKeepsTheRowsViscosity) {
    Fluid f("OILPROP 50.0\n1000.0 1.1 1.3 100.0 1.0E-05 3.0E-05\n2000.0 1.2 1.0 200.0 1.0E-05 0.0\n"
            "3000.0 1.3 0.8 300.0 1.0E-05 2.0E-05\nGASPROP 0.06\nEND\n",
            0, 1, 0);
    f.run();
    EXPECT_EQ(INPSTA.INPERR, 0);
    double rmuw, rmuo, rmug;
    VISCOS(rmuw, rmuo, rmug, 1000.0 * UNITCV.CFPRES, 100.0 * UNITCV.CFGOR, 0.0, 1.0, 0.0);
    EXPECT_NEAR(1.0 / rmuo, 1.3 * UNITCV.CFVISC, 1e-15);
    VISCOS(rmuw, rmuo, rmug, 3000.0 * UNITCV.CFPRES, 300.0 * UNITCV.CFGOR, 0.0, 1.0, 0.0);
    EXPECT_NEAR(1.0 / rmuo, 0.8 * UNITCV.CFVISC, 1e-15);
}

// Fluid errors: every box of the section, then the error pass from the rock-fluid section on.
struct ErrorCase {
    const char* name;
    std::string deck;
    int iwat, ioil, igas;
    std::vector<std::string> dbg, prn;  // box messages in order
};

TEST(Reprop, FluidErrorsAreAllReportedThenTheErrorPass) {
    const std::string comp = OIL_ROWS.substr(0, OIL_ROWS.find("1500.0")) +
                             "1500.0  1.20  0.95  300.0 -1.2E-05  0.0\n" + OIL_ROWS.substr(OIL_ROWS.find("2500.0"));
    const std::vector<ErrorCase> cases = {
        {"negative COMP, water-oil without gas density", WATPROP + comp, 1, 1, 0,
         {"OIL PROPERTIES TABLE HAS ZERO OR NEGATIVE OIL COMPRESSIBILITY VALUES.",
          "OIL PROPERTIES TABLE HAS ZERO OR NEGATIVE OIL FVF VALUES."},
         {"GAS SURFACE DENSITY WAS MISSING IN INPUT"}},
        {"negative COMP in row 1", WATPROP + "OILPROP 0.8\n1000 1.1 1.0 10 -1E-5 0\n2000 1.2 0.9 20 1E-5 0\n"
         "GASPROP 0.7\n",
         1, 1, 0,
         {"OIL PROPERTIES TABLE HAS ZERO OR NEGATIVE OIL COMPRESSIBILITY VALUES.",
          "OIL PROPERTIES TABLE HAS ZERO OR NEGATIVE OIL FVF VALUES."},
         {}},
        {"negative DVIS", WATPROP + "OILPROP 0.8\n1000 1.1 1.0 10 1E-5 -1E-5\n2000 1.2 0.9 20 1E-5 0\n"
         "3000 1.3 0.8 30 1E-5 0\nGASPROP 0.7\n",
         1, 1, 0, {"OIL PROPERTIES TABLE HAS ZERO OR NEGATIVE VISCOSITY VALUES."}, {}},
        {"missing tables", "WATEROILPERM\n", 1, 1, 1, {"WATER PROPERTIES TABLE WAS REQUIRED, BUT MISSING IN INPUT"},
         {"OIL PROPERTIES TABLE WAS REQUIRED, BUT MISSING IN INPUT", "GAS SURFACE DENSITY WAS MISSING IN INPUT"}},
        {"gas table missing", "GASPROP 0.0\n", 0, 1, 1, {},
         {"OIL PROPERTIES TABLE WAS REQUIRED, BUT MISSING IN INPUT",
          "GAS PROPERTIES TABLE WAS REQUIRED BUT MISSING IN INPUT"}},
        {"WATPROP range under 14 psi", "WATPROP 1000 1.0 0.5 1.0 3E-6\nOILPROP 0.8\n1000 1.1 1.0 10 1E-5 0\n"
         "1010 1.2 0.9 20 1E-5 0\nGASPROP 0.7\n",
         1, 1, 0,
         {"WATER PROPERTIES TABLE HAS NON-INCREASING PRESSURE VALUES.",
          "WATER PROPERTIES TABLE HAS NON-INCREASING PRESSURE VALUES."},
         {}},
        {"zero values", "WATERPROP 1.0\n1000 1.0 0.5\n2000 0.0 0.5\n3000 1.0 0.5\nOILPROP 0.8\n"
         "1000 1.1 1.0 10 1E-5 0\n2000 0.0 0.0 20 0.0 0\n3000 1.3 0.8 30 1E-5 0\n"
         "GASPROP 0.7\n1000 0.01 0.0\n2000 0.005 0.02\n3000 0.003 0.03\n",
         1, 1, 1,
         {"WATER PROPERTIES TABLE HAS ZERO OR NEGATIVE WATER FVF VALUES.",
          "OIL PROPERTIES TABLE HAS ZERO OR NEGATIVE VISCOSITY VALUES.",
          "OIL PROPERTIES TABLE HAS ZERO OR NEGATIVE OIL COMPRESSIBILITY VALUES.",
          "OIL PROPERTIES TABLE HAS ZERO OR NEGATIVE OIL FVF VALUES."},
         {}},
    };
    for (const ErrorCase& c : cases) {
        Fluid f(c.deck + "END\n", c.iwat, c.ioil, c.igas);
        EXPECT_EXIT(f.run(), ::testing::ExitedWithCode(1), "") << c.name;
        const std::vector<std::string> dbg = f.records("CASE.DBG");
        const std::vector<std::string> prn = f.records("CASE.PRN");
        EXPECT_EQ(box_texts(dbg), c.dbg) << c.name;
        EXPECT_EQ(box_texts(prn), c.prn) << c.name;
        // The error pass ran to its closing box.
        EXPECT_GE(kt::find_record(prn, " ***   AN ERROR OCCURRED WHILE PROCESSING THE  ***"), 0) << c.name;
        if (c.name == std::string("negative COMP, water-oil without gas density")) {
            EXPECT_EQ(kt::find_record(prn, "     I                         GAS                         I"), -1);
        }
    }
}

TEST(Reprop, WorkspaceShortfallStopsInReadit) {
    Fluid f(WATPROP + OIL_ROWS + GAS_ROWS + "END\n", 1, 1, 1);
    // The water table (15 rows) needs 2,034 words.
    EXPECT_EXIT(f.run(2033), ::testing::ExitedWithCode(1), "");
    const std::vector<std::string> sum = f.records("CASE.SUM");
    const std::vector<std::string> expect = {"1",
                                             "",
                                             "",
                                             "     INSUFFICIENT WORKSPACE AVAILABLE IN READIT",
                                             "     THE WORKSPACE REQUIRED IS                      2034",
                                             "     THE AVAILABLE WORKSPACE IS                     2033",
                                             "     THE PARAMETER MXWORK MUST BE INCREASED BY         1",
                                             "     THE PROGRAM IS STOPPING IN READIT."};
    EXPECT_EQ(sum, expect);
}

}  // namespace
