// The well terms of WELLSX against central differences: cell 1 carries smooth properties of
// (P, SW, SG, RS), the completion relative permeabilities are smooth functions of the
// saturations, and the residuals, the cell block, CPLC, CPLW and the well diagonal of every rate
// mode must be the derivatives of the rates. Then the rows that carry no rate, and REDWEL.
#include <array>
#include <cmath>

#include "tests/simulator/wells/wellctl_fixture.hpp"

namespace {

using namespace wellctl_test;
using WellEquations = Wells;

// The cell variables P, SW, SO (not used), SG, RS and the well's PWF.
using State = std::array<double, 6>;
enum { IP = 0, ISW = 1, ISG = 3, IRS = 4, IPWF = 5 };

// Properties of cell 1 and completion 1 at state x; cross-saturation terms of the completion
// relative permeabilities only with the mixed or segregated distribution.
void set_state(const State& x, bool cross) {
    const double P = x[IP] - 2.0e7, SW = x[ISW], SG = x[ISG], RS = x[IRS];
    SOLN.PRESS(1) = x[IP];
    SOLN.RS(1) = RS;
    SOLN.PWF(1) = x[IPWF];
    WATCEL.RBW(1) = 0.98 + 1.0e-10 * P, WATCEL.DRBWP(1) = 1.0e-10;
    WATCEL.RVISW(1) = 2000.0 + 1.0e-5 * P, WATCEL.DRVWP(1) = 1.0e-5;
    OILCEL.RBO(1) = 0.8 + 2.0e-10 * P + 1.0e-3 * (RS - 50.0);
    OILCEL.DRBOP(1) = 2.0e-10, OILCEL.DRBOR(1) = 1.0e-3;
    OILCEL.RVISO(1) = 800.0 + 1.0e-5 * P + 2.0 * (RS - 50.0);
    OILCEL.DRVOP(1) = 1.0e-5, OILCEL.DRVOR(1) = 2.0;
    GASCEL.RBG(1) = 80.0 + 4.0e-6 * P, GASCEL.DRBGP(1) = 4.0e-6;
    GASCEL.RVISG(1) = 5.0e4 + 1.0e-3 * P, GASCEL.DRVGP(1) = 1.0e-3;
    WATCEL.PCOW(1) = 1.0e5 * (1.0 - SW) * (1.0 - SW), WATCEL.DPCOWW(1) = -2.0e5 * (1.0 - SW);
    GASCEL.PCOG(1) = 5.0e4 * SG * SG, GASCEL.DPCOGG(1) = 1.0e5 * SG;
    const double e = cross ? 0.3 : 0.0;
    CMPKR.KRWC(1) = SW * SW + e * SW * SG;
    CMPKR.DKRWCW(1) = 2.0 * SW + e * SG, CMPKR.DKRWCG(1) = e * SW;
    CMPKR.KROC(1) = (1.0 - SW - SG) * (1.0 - SW - SG);
    CMPKR.DKROCW(1) = CMPKR.DKROCG(1) = -2.0 * (1.0 - SW - SG);
    CMPKR.KRGC(1) = SG * SG + e * SW * SG;
    CMPKR.DKRGCG(1) = 2.0 * SG + e * SW, CMPKR.DKRGCW(1) = e * SG;
}

// One call of WELLSX for cell 1 at state x: residuals, block, couplings and the well row.
struct Terms {
    double RES[3], A[3][5], CPLC[3], CPLW[5], WEQRH, WEQDG;
};

Terms evaluate(const State& x, bool cross) {
    set_state(x, cross);
    double acen[15] = {}, res[3] = {};
    JACBLK.WEQRH(1) = 0.0;
    JACBLK.WEQDG(1) = 0.0;
    WELLSX(1, rt::View2<double>(acen, 3, 5), rt::View1<double>(res, 3));
    Terms t{};
    for (int i = 0; i < 3; ++i) {
        t.RES[i] = res[i];
        t.CPLC[i] = JACBLK.CPLC(1, i + 1);
        for (int j = 0; j < 5; ++j) t.A[i][j] = acen[i + 3 * j];
    }
    for (int j = 0; j < 5; ++j) t.CPLW[j] = JACBLK.CPLW(1, j + 1);
    t.WEQRH = JACBLK.WEQRH(1);
    t.WEQDG = JACBLK.WEQDG(1);
    return t;
}

// Checks every derivative of the rates and of the well row at x against central differences.
void check_derivatives(const State& x, bool cross, bool gas_row_terms) {
    const Terms t = evaluate(x, cross);
    const double steps[6] = {1.0, 1.0e-6, 0.0, 1.0e-6, 1.0e-4, 1.0};
    for (int v : {IP, ISW, ISG, IRS, IPWF}) {
        SCOPED_TRACE(v);
        State up = x, down = x;
        up[v] += steps[v];
        down[v] -= steps[v];
        const Terms tu = evaluate(up, cross), td = evaluate(down, cross);
        auto fd = [&](double a, double b) { return (a - b) / (2.0 * steps[v]); };
        // Rounding of a difference quotient is about eps |value| / step.
        auto near = [&](double analytic, double diff, double value) {
            EXPECT_NEAR(analytic, diff, 1.0e-6 * std::fabs(diff) + 1.0e-12 * std::fabs(value) / steps[v]);
        };
        const int rows = gas_row_terms ? 3 : 2;
        for (int i = 0; i < rows; ++i) {
            const double d = fd(tu.RES[i], td.RES[i]);
            if (v == IPWF)
                near(t.CPLC[i], -d, t.RES[i]);
            else
                near(-t.A[i][v], d, t.RES[i]);
        }
        const double dw = fd(tu.WEQRH, td.WEQRH);
        if (v == IPWF)
            near(t.WEQDG, -dw, t.WEQRH);
        else
            near(t.CPLW[v], -dw, t.WEQRH);
    }
}

// The base state: all three phases flow with positive potential differences.
const State BASE = {2.0e7, 0.3, 0.0, 0.2, 60.0, 1.9e7};

TEST_F(WellEquations, ProducerRateRowsMatchCentralDifferences) {
    add_well(1, 1, {1}, "PROD1");
    for (int ifdist : {0, 2}) {
        GRIDMP.IFDIST = ifdist;
        for (int mode : {2, 3, 4, 5, 6}) {
            SCOPED_TRACE("IFDIST " + std::to_string(ifdist) + " mode " + std::to_string(mode));
            JACBLK.IWCTRL(1) = mode;
            check_derivatives(BASE, ifdist == 2, true);
        }
    }
}

TEST_F(WellEquations, InjectorRateRowsMatchCentralDifferences) {
    add_well(1, 2, {1}, "INJ1");
    WELRL.FLUIDC(1, 1) = 0.7;
    WELRL.FLUIDC(1, 3) = 0.3;
    WELSTR.CIMOB(1) = 1500.0;
    WELSTR.CIRVOL(1) = 0.9;
    WELSTR.WIRVOL(1) = 1.3;
    State x = BASE;
    x[IPWF] = 2.1e7;
    for (int mode : {2, 3}) {
        SCOPED_TRACE(mode);
        JACBLK.IWCTRL(1) = mode;
        check_derivatives(x, false, true);
    }
}

TEST_F(WellEquations, ADiagonalStaysAtZeroDrawdownAndGasTermsNeedGas) {
    add_well(1, 1, {1}, "PROD1");
    GRIDMP.IFDIST = 2;
    JACBLK.IWCTRL(1) = 5;
    State x = BASE;
    x[IPWF] = x[IP];  // no drawdown at all
    Terms t = evaluate(x, true);
    EXPECT_EQ(t.RES[1], 0.0);
    EXPECT_LT(t.WEQDG, 0.0);
    // Negative drawdown: no rate and no derivative.
    x[IPWF] = x[IP] + 1.0e5;
    t = evaluate(x, true);
    EXPECT_EQ(t.WEQDG, 0.0);
    EXPECT_EQ(t.A[1][0], 0.0);
    // Without gas in the run the gas equation is left alone.
    GRIDMP.IGAS = 0;
    JACBLK.CPLC(1, 3) = 0.0;
    t = evaluate(BASE, true);
    EXPECT_EQ(t.RES[2], 0.0);
    EXPECT_EQ(t.A[2][0], 0.0);
    EXPECT_EQ(t.CPLC[2], 0.0);
    EXPECT_NE(t.RES[1], 0.0);
}

TEST_F(WellEquations, RowsWithoutRates) {
    add_well(1, 1, {1}, "PROD1");
    add_well(2, 2, {1}, "INJ1");
    GRIDMP.IFDIST = 0;
    WELSTR.CIMOB(2) = 1500.0;
    WELSTR.CIRVOL(2) = 0.9;
    set_state(BASE, false);
    SOLN.PWF(2) = 1.9e7;  // below the cell: the injector takes nothing
    struct Row {
        int mode1, mode2;
        double WEQDG1, WEQDG2, CPLW1_1, CPLW2_1;
    };
    // Shut, BHP, and drawdown / buildup rows at completions 1 and 2.
    for (const Row& r : {Row{0, 0, 1.0, 1.0, 0.0, 0.0}, Row{1, 1, 1.0, 1.0, 0.0, 0.0},
                         Row{8, 4, 1.0, 1.0, -1.0, -1.0}}) {
        SCOPED_TRACE(r.mode1);
        WELCTL.IDDCMP(1) = 1;
        WELCTL.IDDCMP(2) = 2;
        JACBLK.IWCTRL(1) = r.mode1;
        JACBLK.IWCTRL(2) = r.mode2;
        for (int c = 1; c <= 2; ++c)
            for (int j = 1; j <= 5; ++j) JACBLK.CPLW(c, j) = JACBLK.CPLC(c, j <= 3 ? j : 1) = 9.0;
        for (int w = 1; w <= 2; ++w) JACBLK.WEQRH(w) = JACBLK.WEQDG(w) = 7.0;
        double acen[15] = {}, res[3] = {};
        WELLSX(1, rt::View2<double>(acen, 3, 5), rt::View1<double>(res, 3));
        EXPECT_EQ(JACBLK.WEQDG(1), r.WEQDG1);
        EXPECT_EQ(JACBLK.WEQDG(2), r.WEQDG2);
        EXPECT_EQ(JACBLK.WEQRH(1), 0.0);
        EXPECT_EQ(JACBLK.WEQRH(2), 0.0);
        EXPECT_EQ(JACBLK.CPLW(1, 1), r.CPLW1_1);
        EXPECT_EQ(JACBLK.CPLW(2, 1), r.CPLW2_1);
        for (int j = 2; j <= 5; ++j) EXPECT_EQ(JACBLK.CPLW(2, j), 0.0);
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(JACBLK.CPLC(2, i), 0.0);  // stale couplings gone
        if (r.mode1 == 8) {
            // The gas potential difference is the largest: the gas pressure governs.
            EXPECT_EQ(JACBLK.CPLW(1, 2), 0.0);
            EXPECT_EQ(JACBLK.CPLW(1, 4), -GASCEL.DPCOGG(1));
        }
        if (r.mode1 == 0) {
            EXPECT_EQ(res[0], 0.0);
            for (int i = 1; i <= 3; ++i) EXPECT_EQ(JACBLK.CPLC(1, i), 0.0);
        }
    }
}

TEST_F(WellEquations, RedwelEliminatesSaturationsThenFoldsRs) {
    add_well(1, 1, {1}, "PROD1");
    add_well(2, 1, {2}, "PROD2");
    JACBLK.IWCTRL(1) = 5;
    JACBLK.IWCTRL(2) = 1;  // a pressure row has no couplings to reduce
    GRIDMP.ICSTAT(1) = 1;
    SOLN.SATRES(1) = 0.01;
    SOLN.PRESS(1) = 2.0e7;
    OILCEL.PBUB(1) = 1.99e7;
    OILCEL.DPBUBR(1) = 1.0e5;
    const double in[5] = {1.0, 2.0, 0.0, 3.0, 4.0};
    for (int j = 1; j <= 5; ++j) JACBLK.CPLW(1, j) = JACBLK.CPLW(2, j) = in[j - 1];
    JACBLK.WEQRH(1) = JACBLK.WEQRH(2) = 10.0;
    REDWEL();
    EXPECT_EQ(JACBLK.CPLW(1, 3), -2.0);
    EXPECT_EQ(JACBLK.CPLW(1, 4), 1.0);
    EXPECT_EQ(JACBLK.CPLW(1, 1), 1.0 + 4.0 / 1.0e5);
    EXPECT_DOUBLE_EQ(JACBLK.WEQRH(1), 10.0 - 2.0 * 0.01 - 1.0e5 * 4.0 / 1.0e5);
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(JACBLK.CPLW(2, j), in[j - 1]);
    EXPECT_EQ(JACBLK.WEQRH(2), 10.0);
}

TEST_F(WellEquations, RedwelLeavesRsOfAFlatBubblePointCurve) {
    // A saturated cell whose bubble point does not move with RS: no division by the zero slope.
    add_well(1, 1, {1}, "PROD1");
    JACBLK.IWCTRL(1) = 5;
    GRIDMP.ICSTAT(1) = 1;
    SOLN.SATRES(1) = 0.0;
    SOLN.PRESS(1) = 2.0e7;
    OILCEL.PBUB(1) = 1.99e7;
    OILCEL.DPBUBR(1) = 0.0;
    const double in[5] = {1.0, 2.0, 0.0, 3.0, 4.0};
    for (int j = 1; j <= 5; ++j) JACBLK.CPLW(1, j) = in[j - 1];
    JACBLK.WEQRH(1) = 10.0;
    REDWEL();
    EXPECT_EQ(JACBLK.CPLW(1, 1), 1.0);
    EXPECT_EQ(JACBLK.WEQRH(1), 10.0);
}

}  // namespace
