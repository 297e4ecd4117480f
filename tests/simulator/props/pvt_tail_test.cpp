// The tails of the PVT tables above their last row, on the gas-injection example's oil and gas
// tables (ENGLISH deck values converted as the table build converts them): every term keeps its
// sign up to ten times the last row, equals the straight line down to 1/16 of its last-row value,
// and is continuous in value and slope where it turns geometric; the cell evaluators follow.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "simulator/state/grid_map.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/init/tlu_tail.hpp"
#include "simulator/init/tlutab.hpp"
#include "simulator/init/unit_sets.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/props/points.hpp"
#include "simulator/props/props.hpp"
#include "simulator/state/run_control.hpp"

namespace {

using Table = rt::Array1<double, MXTABL>;

std::vector<double> scratch(tlu_scratch(MXTABL, 20));
TluVec work() { return TluVec(scratch.data(), (long)scratch.size()); }
TluVec tab(Table& a) { return TluVec(a.data(), MXTABL); }

// OILPROP rows of the example: pressure (psia), FVF, viscosity (cp), Rs (SCF/STB), COMP, DVIS.
const double OIL[9][6] = {
    {14.7, 1.0620, 1.0400, 1.0, 1.4178E-05, 7.4448E-05},    {264.7, 1.1500, 0.9750, 90.5, 1.4178E-05, 7.4448E-05},
    {514.7, 1.2070, 0.9100, 180.0, 1.4178E-05, 7.4448E-05}, {1014.7, 1.2950, 0.8300, 371.0, 1.4178E-05, 7.4448E-05},
    {2014.7, 1.4350, 0.6950, 636.0, 1.4178E-05, 7.4448E-05}, {2514.7, 1.5000, 0.6410, 775.0, 1.4178E-05, 7.4448E-05},
    {3014.7, 1.5650, 0.5940, 930.0, 1.4178E-05, 7.4448E-05}, {4014.7, 1.6950, 0.5100, 1270.0, 1.4178E-05, 7.4448E-05},
    {5014.7, 1.8270, 0.4490, 1618.0, 1.2629E-05, 8.5071E-05}};
// GASPROP rows: pressure (psia), Bg (RB/MSCF), viscosity (cp).
const double GAS[10][3] = {{14.7, 166.666, 0.008},  {264.7, 12.093, 0.0096}, {514.7, 6.274, 0.0112},
                           {1014.7, 3.197, 0.014},  {2014.7, 1.614, 0.0189}, {2514.7, 1.294, 0.0208},
                           {3014.7, 1.080, 0.0228}, {4014.7, 0.811, 0.0268}, {5014.7, 0.649, 0.0309},
                           {9014.7, 0.386, 0.047}};

class PvtTail : public ::testing::Test {
protected:
    void SetUp() override {
        UNITCV.UTYPE = 1;
        copy_unit_set();
        const block::UNITCV& U = UNITCV;
        std::vector<double> p, b, v, r, ab, av;
        for (const auto& row : OIL) {
            p.push_back(row[0] * U.CFPRES);
            b.push_back(row[1]);
            v.push_back(row[2] * U.CFVISC);
            r.push_back(row[3] * U.CFGOR);
            ab.push_back(-row[4] / U.CFPRES);
            av.push_back(row[5] / U.CFPRES);
        }
        int n = 9, ierr = 0, ipos = 3;
        BLDTBL(n, MXTABL, TluVec(r.data(), 9), TluVec(p.data(), 9), PVTOIL.ORSMIN, PVTOIL.ORSRNG, tab(PVTOIL.OPBSL),
               tab(PVTOIL.OPBIN), ierr, 1, 1, 0, work());
        ASSERT_EQ(ierr, 0);
        BLDRTB(n, MXTABL, TluVec(r.data(), 9), TluVec(v.data(), 9), TluVec(av.data(), 9), TluVec(p.data(), 9),
               PVTOIL.ORSMIN, PVTOIL.ORSRNG, tab(PVTOIL.OMUASL), tab(PVTOIL.OMUAIN), tab(PVTOIL.OMUBSL),
               tab(PVTOIL.OMUBIN), ierr, ipos, 0, work());
        ASSERT_EQ(ierr, 0);
        ipos = 2;
        BLDRTB(n, MXTABL, TluVec(r.data(), 9), TluVec(b.data(), 9), TluVec(ab.data(), 9), TluVec(p.data(), 9),
               PVTOIL.ORSMIN, PVTOIL.ORSRNG, tab(PVTOIL.OFVASL), tab(PVTOIL.OFVAIN), tab(PVTOIL.OFVBSL),
               tab(PVTOIL.OFVBIN), ierr, ipos, 0, work());
        ASSERT_EQ(ierr, 0);

        std::vector<double> gp, gb, gv;
        for (const auto& row : GAS) {
            gp.push_back(row[0] * U.CFPRES);
            gb.push_back(row[1] * U.CFBG);
            gv.push_back(row[2] * U.CFVISC);
        }
        n = 10;
        BLDTBL(n, MXTABL, TluVec(gp.data(), 10), TluVec(gb.data(), 10), PVTGAS.GPMIN, PVTGAS.GPRNG, tab(PVTGAS.GFVFSL),
               tab(PVTGAS.GFVFIN), ierr, 1, 1, 0, work());
        ASSERT_EQ(ierr, 0);
        n = 10;
        BLDTBL(n, MXTABL, TluVec(gp.data(), 10), TluVec(gv.data(), 10), PVTGAS.GPMIN, PVTGAS.GPRNG, tab(PVTGAS.GVISSL),
               tab(PVTGAS.GVISIN), ierr, 1, 1, 0, work());
        ASSERT_EQ(ierr, 0);
        STDDEN.RHOWS = 1033.0;
        STDDEN.RHOOS = 859.5;
        STDDEN.RHOGS = 0.854;
        GRIDMP.IWAT = 0;
        GRIDMP.IOIL = 1;
        GRIDMP.IGAS = 1;
        GRIDMP.NACT = 1;
    }
    static double x_of_rs(double rs_scf) { return (rs_scf * UNITCV.CFGOR - PVTOIL.ORSMIN) / PVTOIL.ORSRNG; }
};

struct Term {
    const char* name;
    const Table& SL;
    const Table& IN;
};
std::vector<Term> oil_terms() {
    return {{"viscosity prefactor", PVTOIL.OMUBSL, PVTOIL.OMUBIN},
            {"viscosity exponent", PVTOIL.OMUASL, PVTOIL.OMUAIN},
            {"FVF prefactor", PVTOIL.OFVBSL, PVTOIL.OFVBIN},
            {"FVF exponent", PVTOIL.OFVASL, PVTOIL.OFVAIN}};
}

TEST_F(PvtTail, TheExampleViscosityLineWouldReachZeroPastItsLastRow) {
    // Where the straight line of the viscosity prefactor meets zero and where its tail starts.
    const double s = PVTOIL.OMUBSL(MXTABL), y1 = s + PVTOIL.OMUBIN(MXTABL);
    const double zero = (PVTOIL.ORSMIN + (1.0 - y1 / s) * PVTOIL.ORSRNG) / UNITCV.CFGOR;
    EXPECT_NEAR(zero, 2815.5, 0.1);
    const double xf = tlu_tail_switch(PVTOIL.OMUBSL, PVTOIL.OMUBIN);
    EXPECT_NEAR((PVTOIL.ORSMIN + xf * PVTOIL.ORSRNG) / UNITCV.CFGOR, 1618.0 + 15.0 / 16.0 * (2815.5 - 1618.0), 0.1);
    // The viscosity exponent rises with Rs: no tail. The FVF exponent (negative) rises to zero.
    EXPECT_EQ(tlu_tail_switch(PVTOIL.OMUASL, PVTOIL.OMUAIN), 0.0);
    EXPECT_GT(tlu_tail_switch(PVTOIL.OFVASL, PVTOIL.OFVAIN), 1.0);
}

TEST_F(PvtTail, OilTermsKeepTheirSignAndFollowTheLineDownToTheFloor) {
    const double rs_table[] = {1.0,    900.0,  1618.0, 2000.0, 2740.0, 2741.0,  2815.5,
                               3000.0, 4000.0, 5000.0, 8000.0, 12000.0, 16180.0};
    for (const Term& t : oil_terms()) {
        const double y1 = t.SL(MXTABL) + t.IN(MXTABL);
        for (double rs : rs_table) {
            const double x = x_of_rs(rs);
            const int k = tlu_segment(x);
            const double line = x * t.SL(k) + t.IN(k);
            const TluPoint v = tlu_value(x, k, t.SL, t.IN);
            SCOPED_TRACE(std::string(t.name) + " at Rs " + std::to_string(rs));
            EXPECT_GT(v.y / y1, 0.0);  // same sign as the last row, never zero
            EXPECT_TRUE(std::isfinite(v.y) && std::isfinite(v.dydx));
            if (line / y1 >= TLU_TAIL_FLOOR) {
                EXPECT_EQ(v.y, line);  // bit for bit the straight line
                EXPECT_EQ(v.dydx, t.SL(k));
            } else {
                EXPECT_LT(v.y / y1, TLU_TAIL_FLOOR);
                EXPECT_LT(std::abs(v.dydx), std::abs(t.SL(k)));  // flattens out
            }
        }
    }
}

TEST_F(PvtTail, ValueAndSlopeAreContinuousWhereTheTailStarts) {
    Table sl_g = PVTGAS.GFVFSL, in_g = PVTGAS.GFVFIN;
    std::vector<Term> terms = oil_terms();
    terms.push_back({"gas FVF", sl_g, in_g});
    int tails = 0;
    for (const Term& t : terms) {
        const double xf = tlu_tail_switch(t.SL, t.IN);
        if (xf == 0.0) continue;
        ++tails;
        SCOPED_TRACE(t.name);
        const double y1 = t.SL(MXTABL) + t.IN(MXTABL);
        const double h = 1e-7 * xf;
        const TluPoint a = tlu_value(xf - h, MXTABL, t.SL, t.IN), b = tlu_value(xf + h, MXTABL, t.SL, t.IN);
        EXPECT_NEAR(a.y / y1, TLU_TAIL_FLOOR, 1e-5);
        EXPECT_NEAR(b.y / y1, TLU_TAIL_FLOOR, 1e-5);
        EXPECT_NEAR(b.y, a.y, 4.0 * h * std::abs(t.SL(MXTABL)));
        EXPECT_NEAR(b.dydx / a.dydx, 1.0, 1e-5);
        EXPECT_EQ(a.dydx, t.SL(MXTABL));
        // The tail's slope is the derivative of its value.
        const double x = xf + 0.3;
        const double d = (tlu_value(x + 1e-6, MXTABL, t.SL, t.IN).y - tlu_value(x - 1e-6, MXTABL, t.SL, t.IN).y) / 2e-6;
        EXPECT_NEAR(tlu_value(x, MXTABL, t.SL, t.IN).dydx / d, 1.0, 1e-6);
    }
    EXPECT_EQ(tails, 3);  // viscosity and FVF prefactors, FVF exponent
}

// PROPOO on one cell at 9000 psia: positive viscosity and FVF up to ten times the last Rs, and
// its Rs derivatives match central differences in the tail as well.
TEST_F(PvtTail, CellOilPropertiesStayPositiveWithConsistentDerivatives) {
    const double p = 9000.0 * UNITCV.CFPRES;
    for (double rs : {1618.0, 2500.0, 2800.0, 3500.0, 6000.0, 16180.0}) {
        SCOPED_TRACE(rs);
        SOLN.PRESS(1) = p;
        SOLN.RS(1) = rs * UNITCV.CFGOR;
        PROPOO();
        const double rviso = OILCEL.RVISO(1), rbo = OILCEL.RBO(1);
        const double drvor = OILCEL.DRVOR(1), drbor = OILCEL.DRBOR(1);
        EXPECT_GT(rviso, 0.0);
        EXPECT_GT(rbo, 0.0);
        EXPECT_TRUE(std::isfinite(rviso) && std::isfinite(drvor));
        const double h = 1e-6 * SOLN.RS(1);
        const double r0 = SOLN.RS(1);
        SOLN.RS(1) = r0 + h;
        PROPOO();
        const double v_hi = OILCEL.RVISO(1), b_hi = OILCEL.RBO(1);
        SOLN.RS(1) = r0 - h;
        PROPOO();
        EXPECT_NEAR(drvor, (v_hi - OILCEL.RVISO(1)) / (2 * h), 1e-5 * std::abs(drvor) + 1e-12);
        EXPECT_NEAR(drbor, (b_hi - OILCEL.RBO(1)) / (2 * h), 1e-5 * std::abs(drbor) + 1e-12);

        // The well-stream viscosity and the point density read the same tails.
        double rmuw, rmuo, rmug, rho, drdp, drdr;
        VISCOS(rmuw, rmuo, rmug, p, r0, 0.0, 1.0, 0.0);
        SOLN.RS(1) = r0;
        PROPOO();
        EXPECT_DOUBLE_EQ(rmuo, OILCEL.RVISO(1));
        DENOOO(rho, drdp, drdr, p, r0);
        EXPECT_DOUBLE_EQ(rho, OILCEL.RHOO(1));
        EXPECT_DOUBLE_EQ(drdr, OILCEL.DRHOOR(1));
    }
}

// Gas FVF over pressure: its line reaches zero near 14,900 psia; the cells stay positive to ten
// times the last row.
TEST_F(PvtTail, GasFvfStaysPositiveFarAboveTheLastRow) {
    for (double psia : {9014.7, 12000.0, 14900.0, 20000.0, 90147.0}) {
        SCOPED_TRACE(psia);
        SOLN.PRESS(1) = psia * UNITCV.CFPRES;
        PROPGG();
        EXPECT_GT(GASCEL.RBG(1), 0.0);
        EXPECT_TRUE(std::isfinite(GASCEL.RBG(1)) && std::isfinite(GASCEL.DRBGP(1)));
        EXPECT_GT(GASCEL.DRBGP(1), 0.0);  // denser with pressure
        double rho, drho;
        DENGGG(rho, drho, SOLN.PRESS(1));
        EXPECT_DOUBLE_EQ(rho, GASCEL.RHOG(1));
    }
}

}  // namespace
