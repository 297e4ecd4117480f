// The dispersed relative permeabilities (PROPKR) and capillary pressures (PROPPC, CAPPRE) on
// saturation tables set up directly: Stone II and its rules, derivatives against central
// differences, the runs without a phase, completions and faces, the cleared members.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "simulator/state/grid_map.hpp"
#include "simulator/init/sattab.hpp"
#include "simulator/init/tlutab.hpp"
#include "simulator/props/cappre.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/props/props.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/wells.hpp"
#include "tests/simulator/props/sat_curves.hpp"

namespace {

using props_test::fitted;
using props_test::line;

// Constant kr values of region r (constant tables), with its end points.
void constant_region(int r, double krw, double krg, double krow, double krog, double krocw) {
    // Fills region r with flat tables: each kr table holds one value over its whole range, so
    // every derivative PROPKR forms from them is 0. The oil tables span -1 to 1 and the water and
    // gas tables 0 to 1. KROE(r,1) is the oil kr at connate water that Stone II divides by. The
    // end points SWC 0.2, SORW 0.2 and SORG 0.1 decide which rule applies in each case.
    auto& S = SATTAB;
    line(S.KRWSL, S.KRWIN, S.KRWX0(r), S.KRWXR(r), r, 0.0, 1.0, krw, krw);
    line(S.KRGSL, S.KRGIN, S.KRGX0(r), S.KRGXR(r), r, 0.0, 1.0, krg, krg);
    line(S.KROWSL, S.KROWIN, S.KROWX0(r), S.KROWXR(r), r, -1.0, 1.0, krow, krow);
    line(S.KROGSL, S.KROGIN, S.KROGX0(r), S.KROGXR(r), r, -1.0, 1.0, krog, krog);
    S.KROE(r, 1) = krocw;
    S.SWC(r) = 0.2;
    S.SORW(r) = 0.2;
    S.SORG(r) = 0.1;
}

// Piecewise-linear tables of region 1 with kinks between the rows.
void fitted_region() {
    // Region 1 with four rows per kr table, so slopes change between rows. The oil and Pcow
    // abscissae are negative, running from -1 up to -0.2. The test that follows compares against
    // central differences only at points where a step of 1e-7 stays within one segment.
    auto& S = SATTAB;
    fitted(S.KRWSL, S.KRWIN, S.KRWX0(1), S.KRWXR(1), 1, {0.2, 0.4, 0.6, 0.8}, {0.0, 0.05, 0.25, 0.6});
    fitted(S.KROWSL, S.KROWIN, S.KROWX0(1), S.KROWXR(1), 1, {-0.8, -0.6, -0.4, -0.2}, {0.0, 0.15, 0.45, 0.9});
    fitted(S.KRGSL, S.KRGIN, S.KRGX0(1), S.KRGXR(1), 1, {0.05, 0.3, 0.5, 0.8}, {0.0, 0.1, 0.35, 0.9});
    fitted(S.KROGSL, S.KROGIN, S.KROGX0(1), S.KROGXR(1), 1, {-0.8, -0.5, -0.3, 0.0}, {0.0, 0.2, 0.5, 0.9});
    fitted(S.PCOWSL, S.PCOWIN, S.PCOWX0(1), S.PCOWXR(1), 1, {-1.0, -0.6, -0.2}, {0.0, 2.0e4, 9.0e4});
    fitted(S.PCOGSL, S.PCOGIN, S.PCOGX0(1), S.PCOGXR(1), 1, {0.0, 0.4, 0.8}, {0.0, 1.0e4, 5.0e4});
    S.KROE(1, 1) = 0.9;
    S.SWC(1) = 0.2;
    S.SORW(1) = 0.2;
    S.SORG(1) = 0.2;
}

void phases(int iwat, int ioil, int igas) {
    GRIDMP.IWAT = iwat;
    GRIDMP.IOIL = ioil;
    GRIDMP.IGAS = igas;
}

// Sets cell L's kr region and its water and gas saturations; oil takes the remainder, so Sw + Sg
// above 1 would give a negative So.
void cell(int L, int r, double sw, double sg) {
    GRIDMP.IKRREG(L) = r;
    SOLN.WSAT(L) = sw;
    SOLN.GSAT(L) = sg;
    SOLN.OSAT(L) = 1.0 - sw - sg;
}

class Dispersed : public ::testing::Test {
protected:
    void SetUp() override {
        // Zeroes the tables so one test's regions do not reach the next. NWELLS 0 keeps PROPKR
        // from writing completion members unless a test sets up wells.
        std::memset(static_cast<void*>(&SATTAB), 0, sizeof SATTAB);
        WELIDX.NWELLS = 0;
        GRIDMP.NACT = 0;
        phases(1, 1, 1);
    }
    // Hands PROPKR four disjoint 50000-element slices of one buffer.
    void propkr() { PROPKR(t_.data(), t_.data() + 50000, t_.data() + 100000, t_.data() + 150000); }

private:
    // The buffer is prefilled with -7.0, so values PROPKR reads back without first writing them
    // are never 0.
    std::vector<double> t_ = std::vector<double>(200000, -7.0);
};

TEST_F(Dispersed, StoneTwoAndItsRules) {
    // Worked Stone II for region 1 at Sw 0.5, Sg 0.2: 0.8*((0.4/0.8+0.1)*(0.3/0.8+0.05) - 0.1 -
    // 0.05) = 0.8*(0.6*0.425 - 0.15) = 0.084. Region 2, with no water or gas kr, gives
    // 0.8*(0.5*0.375) = 0.15. Region 3 gives (0.125+0.5)^2 - 1 < 0, which is cut to 0.
    constant_region(1, 0.1, 0.05, 0.4, 0.3, 0.8);
    constant_region(2, 0.0, 0.0, 0.4, 0.3, 0.8);
    constant_region(3, 0.5, 0.5, 0.1, 0.1, 0.8);  // Stone II below 0
    constant_region(4, 0.1, 0.05, 0.4, 0.3, 0.0);  // no oil at connate water
    struct Case {
        const char* name;
        int r;
        double sw, sg;
        double kro;
    };
    const std::vector<Case> cases = {
        {"Stone II", 1, 0.5, 0.2, 0.084},
        {"Stone II without water and gas kr: krow*krog/KROCW", 2, 0.5, 0.2, 0.15},
        {"Sg = 0: krow even at Sw <= SWC", 1, 0.1, 0.0, 0.4},
        {"Sw = SWC with gas: krog", 1, 0.2, 0.3, 0.3},
        {"So = min(SORW, SORG): 0", 1, 0.5, 0.4, 0.0},
        {"So below the residual, Sg = 0: 0", 1, 0.95, 0.0, 0.0},
        {"Stone II not above 0: cut to 0", 3, 0.5, 0.2, 0.0},
        {"KROE(r,1) = 0: 0", 4, 0.5, 0.2, 0.0},
    };
    // One cell per case, numbered from 1, so a single PROPKR call evaluates every rule at once.
    GRIDMP.NACT = static_cast<int>(cases.size());
    for (int L = 1; L <= GRIDMP.NACT; ++L) cell(L, cases[L - 1].r, cases[L - 1].sw, cases[L - 1].sg);
    propkr();
    for (int L = 1; L <= GRIDMP.NACT; ++L) {
        const Case& c = cases[L - 1];
        EXPECT_NEAR(OILCEL.KRO(L), c.kro, 1e-15) << c.name;
        // Constant tables: every derivative is 0, whatever rule applied.
        EXPECT_EQ(OILCEL.DKROW(L), 0.0) << c.name;
        EXPECT_EQ(OILCEL.DKROG(L), 0.0) << c.name;
    }
}

// kro of a one-cell three-phase run at (Sw, Sg), So taking up the difference.
double kro_at(double sw, double sg, std::vector<double>& t) {
    cell(1, 1, sw, sg);
    PROPKR(t.data(), t.data() + 50000, t.data() + 100000, t.data() + 150000);
    return OILCEL.KRO(1);
}

TEST_F(Dispersed, DerivativesMatchCentralDifferencesInsideOneSegment) {
    fitted_region();
    GRIDMP.NACT = 1;
    std::vector<double> t(200000);
    // A central difference with step h has truncation error of order h squared. The tolerance is
    // relative, 1e-6, and each point is chosen so that Sw ± h and Sg ± h stay inside one table
    // segment.
    const double h = 1e-7;
    struct Point {
        const char* rule;
        double sw, sg;
    };
    for (const Point& p : std::vector<Point>{{"Stone II", 0.45, 0.15}, {"Stone II near the oil end", 0.33, 0.42},
                                             {"krow, Sg = 0", 0.55, 0.0}, {"krog, Sw below SWC", 0.1, 0.35}}) {
        cell(1, 1, p.sw, p.sg);
        propkr();
        const double kro = OILCEL.KRO(1), dw = OILCEL.DKROW(1), dg = OILCEL.DKROG(1);
        const double dkrw = WATCEL.DKRWW(1), dkrg = GASCEL.DKRGG(1);
        ASSERT_GT(kro, 0.0) << p.rule;
        // Water and gas against their own differences.
        cell(1, 1, p.sw + h, p.sg);
        propkr();
        const double krw_up = WATCEL.KRW(1);
        cell(1, 1, p.sw - h, p.sg);
        propkr();
        EXPECT_NEAR(dkrw, (krw_up - WATCEL.KRW(1)) / (2 * h), 1e-6 * (1 + std::abs(dkrw))) << p.rule;
        cell(1, 1, p.sw, p.sg + h);
        propkr();
        const double krg_up = GASCEL.KRG(1);
        cell(1, 1, p.sw, p.sg - h);
        propkr();
        // At Sg 0 the lower step would be negative, so the gas derivative is checked only when Sg
        // exceeds h.
        if (p.sg > h) {
            EXPECT_NEAR(dkrg, (krg_up - GASCEL.KRG(1)) / (2 * h), 1e-6 * (1 + std::abs(dkrg))) << p.rule;
        }
        // Oil by Sw and by Sg.
        const double fdw = (kro_at(p.sw + h, p.sg, t) - kro_at(p.sw - h, p.sg, t)) / (2 * h);
        EXPECT_NEAR(dw, fdw, 1e-6 * (1 + std::abs(dw))) << p.rule;
        if (p.sg > h) {
            const double fdg = (kro_at(p.sw, p.sg + h, t) - kro_at(p.sw, p.sg - h, t)) / (2 * h);
            EXPECT_NEAR(dg, fdg, 1e-6 * (1 + std::abs(dg))) << p.rule;
        }
    }

    // The capillary pressures likewise, Pcow against -Sw.
    cell(1, 1, 0.45, 0.3);
    PROPPC();
    const double pcow = WATCEL.PCOW(1), dpcow = WATCEL.DPCOWW(1), dpcog = GASCEL.DPCOGG(1);
    EXPECT_LT(dpcow, 0.0);
    // Sw and Sg are stepped together. That is enough because Pcow depends only on Sw and Pcog only
    // on Sg, as the last test confirms through look_pcow and look_pcog. DPCOWW is negative because
    // the Pcow table is keyed on -Sw.
    cell(1, 1, 0.45 + h, 0.3 + h);
    PROPPC();
    const double pcow_up = WATCEL.PCOW(1), pcog_up = GASCEL.PCOG(1);
    cell(1, 1, 0.45 - h, 0.3 - h);
    PROPPC();
    EXPECT_NEAR(dpcow, (pcow_up - WATCEL.PCOW(1)) / (2 * h), 1e-6 * std::abs(dpcow));
    EXPECT_NEAR(dpcog, (pcog_up - GASCEL.PCOG(1)) / (2 * h), 1e-6 * std::abs(dpcog));
    double pcwo, pcgo;
    // CAPPRE on the same region and saturations must give exactly the value PROPPC stored.
    CAPPRE(1, 0.45, 0.3, pcwo, pcgo);
    EXPECT_EQ(pcwo, pcow);
}

TEST_F(Dispersed, CompletionsInTheirOwnRegionAndFacesTakeTheCellValues) {
    fitted_region();
    constant_region(2, 0.1, 0.05, 0.4, 0.3, 0.8);
    GRIDMP.NACT = 2;
    cell(1, 1, 0.45, 0.15);
    cell(2, 2, 0.5, 0.2);
    // Two wells: completions 1 and 2 of well 1 in cell 1 (regions 1 and 2), completion 3 of well 2 in cell 2.
    WELIDX.NWELLS = 2;
    // IWCOMP is each well's first completion and NWCOMP its count; NCMPCL maps a completion to its
    // cell and KRCMP to its kr region. Completion 2 therefore sits in cell 1 but reads region 2's
    // flat tables, which gives 0.084.
    WELIDX.IWCOMP(1) = 1;
    WELIDX.NWCOMP(1) = 2;
    WELIDX.IWCOMP(2) = 3;
    WELIDX.NWCOMP(2) = 1;
    WELIDX.NCMPCL(1) = 1;
    WELIDX.NCMPCL(2) = 1;
    WELIDX.NCMPCL(3) = 2;
    WELCTL.KRCMP(1) = 1;
    WELCTL.KRCMP(2) = 2;
    WELCTL.KRCMP(3) = 2;
    // Only three completions exist, so this sentinel must survive PROPKR.
    CMPKR.KROC(4) = 42.0;
    propkr();
    EXPECT_EQ(CMPKR.KROC(1), OILCEL.KRO(1));
    EXPECT_EQ(CMPKR.DKROCW(1), OILCEL.DKROW(1));
    EXPECT_EQ(CMPKR.KRWC(1), WATCEL.KRW(1));
    EXPECT_EQ(CMPKR.KRGC(1), GASCEL.KRG(1));
    EXPECT_NEAR(CMPKR.KROC(2), 0.8 * ((0.5 + 0.1) * (0.375 + 0.05) - 0.15), 1e-15);  // region 2 in cell 1
    EXPECT_NE(CMPKR.KROC(2), CMPKR.KROC(1));
    EXPECT_EQ(CMPKR.KRWC(2), 0.1);
    EXPECT_EQ(CMPKR.KROC(3), OILCEL.KRO(2));
    EXPECT_EQ(CMPKR.KROC(4), 42.0);  // beyond the last completion
    for (int L = 1; L <= 2; ++L) {
        // Both face slots copy the cell values and derivatives, while the cross derivatives (gas
        // by Sw, water by Sg) are 0.
        for (int f = 1; f <= 2; ++f) {
            EXPECT_EQ(WATCEL.KRWF(f, L), WATCEL.KRW(L));
            EXPECT_EQ(WATCEL.DKRWWF(f, L), WATCEL.DKRWW(L));
            EXPECT_EQ(OILCEL.KROF(f, L), OILCEL.KRO(L));
            EXPECT_EQ(OILCEL.DKROWF(f, L), OILCEL.DKROW(L));
            EXPECT_EQ(OILCEL.DKROGF(f, L), OILCEL.DKROG(L));
            EXPECT_EQ(GASCEL.KRGF(f, L), GASCEL.KRG(L));
            EXPECT_EQ(GASCEL.DKRGGF(f, L), GASCEL.DKRGG(L));
            EXPECT_EQ(GASCEL.DKRGWF(f, L), 0.0);
            EXPECT_EQ(WATCEL.DKRWGF(f, L), 0.0);
        }
    }

    // Without wells no completion member is written.
    WELIDX.NWELLS = 0;
    // Sentinels that stay 42 show that with no wells PROPKR writes none of the completion members.
    CMPKR.KROC(1) = CMPKR.KRWC(1) = CMPKR.DKRGCG(1) = 42.0;
    propkr();
    EXPECT_EQ(CMPKR.KROC(1), 42.0);
    EXPECT_EQ(CMPKR.KRWC(1), 42.0);
    EXPECT_EQ(CMPKR.DKRGCG(1), 42.0);
}

TEST_F(Dispersed, TwoPhaseRunsTakeTheTablesWithoutCutOff) {
    fitted_region();
    GRIDMP.NACT = 1;
    double d;
    // Water-oil: krow of Sw, extrapolated beyond the rows; no gas.
    phases(1, 1, 0);
    cell(1, 1, 0.1, 0.0);
    propkr();
    EXPECT_EQ(OILCEL.KRO(1), look_krow(1, 0.1, d));
    // Sw 0.1 maps to -0.1, beyond the last krow row at -0.2. The extrapolated value therefore
    // exceeds the 0.9 end value, with no cut-off at the residual or at KROE.
    EXPECT_GT(OILCEL.KRO(1), 0.9);
    EXPECT_EQ(OILCEL.DKROW(1), d);
    EXPECT_EQ(OILCEL.DKROG(1), 0.0);
    EXPECT_EQ(GASCEL.KRG(1), 0.0);
    EXPECT_EQ(GASCEL.DKRGG(1), 0.0);
    // Oil-gas: krog of Sg; no water.
    phases(0, 1, 1);
    cell(1, 1, 0.0, 0.4);
    propkr();
    EXPECT_EQ(OILCEL.KRO(1), look_krog(1, 0.4, d));
    EXPECT_EQ(OILCEL.DKROG(1), d);
    EXPECT_EQ(OILCEL.DKROW(1), 0.0);
    EXPECT_EQ(WATCEL.KRW(1), 0.0);
    EXPECT_EQ(WATCEL.DKRWW(1), 0.0);
    // Water-gas: krg from the krow slot, its derivative by Sg the negated slope by Sw; no oil.
    phases(1, 0, 1);
    cell(1, 1, 0.45, 0.55);
    propkr();
    EXPECT_EQ(GASCEL.KRG(1), look_krow(1, 0.45, d));
    // krg is read from the krow table at Sw. Since Sg = 1 - Sw here, the derivative by Sg is minus
    // the slope by Sw and comes out positive.
    EXPECT_EQ(GASCEL.DKRGG(1), -d);
    EXPECT_GT(GASCEL.DKRGG(1), 0.0);
    EXPECT_EQ(OILCEL.KRO(1), 0.0);
    EXPECT_EQ(OILCEL.DKROG(1), 0.0);
}

TEST_F(Dispersed, CapillaryPressuresClearTheSegregatedMembers) {
    fitted_region();
    GRIDMP.NACT = 3;
    for (int L = 1; L <= 3; ++L) {
        cell(L, 1, 0.3 + 0.1 * L, 0.1 * L);
        // A sentinel of 5.0 in every segregated member lets the loop below catch PROPPC writing 0
        // to each of them, in every phase set.
        for (auto* a : {&WATCEL.DPCOWG, &WATCEL.DPCOWP, &WATCEL.DPCOWR, &GASCEL.DPCOGW, &GASCEL.DPCOGP,
                        &GASCEL.DPCOGR, &OILCEL.PCOIL, &OILCEL.DPCOIW, &OILCEL.DPCOIG, &OILCEL.DPCOIP,
                        &OILCEL.DPCOIR})
            (*a)(L) = 5.0;
        // The contact depths stay at these values through every PROPPC call in the loop below.
        WATCEL.WOCDEPTH(L) = 2500.0;
        GASCEL.GOCDEPTH(L) = 2400.0;
    }
    struct Run {
        int iwat, ioil, igas;
        bool pcow, pcog;
    };
    // Pcow is looked up in the water-oil and water-gas runs, and Pcog in the three-phase and
    // oil-gas runs; each pressure not looked up must be 0 along with its derivative.
    for (const Run& run : std::vector<Run>{{1, 1, 1, true, true}, {1, 1, 0, true, false}, {0, 1, 1, false, true},
                                           {1, 0, 1, true, false}}) {
        phases(run.iwat, run.ioil, run.igas);
        PROPPC();
        for (int L = 1; L <= 3; ++L) {
            double d;
            EXPECT_EQ(WATCEL.PCOW(L), run.pcow ? look_pcow(1, SOLN.WSAT(L), d) : 0.0);
            EXPECT_EQ(GASCEL.PCOG(L), run.pcog ? look_pcog(1, SOLN.GSAT(L), d) : 0.0);
            if (!run.pcow) {
                EXPECT_EQ(WATCEL.DPCOWW(L), 0.0);
            }
            if (!run.pcog) {
                EXPECT_EQ(GASCEL.DPCOGG(L), 0.0);
            }
            for (auto* a : {&WATCEL.DPCOWG, &WATCEL.DPCOWP, &WATCEL.DPCOWR, &GASCEL.DPCOGW, &GASCEL.DPCOGP,
                            &GASCEL.DPCOGR, &OILCEL.PCOIL, &OILCEL.DPCOIW, &OILCEL.DPCOIG, &OILCEL.DPCOIP,
                            &OILCEL.DPCOIR})
                EXPECT_EQ((*a)(L), 0.0);
            EXPECT_EQ(WATCEL.WOCDEPTH(L), 2500.0);
            EXPECT_EQ(GASCEL.GOCDEPTH(L), 2400.0);
        }
        // Prefilling with -1 means a 0 can come only from CAPPRE writing it.
        double pcwo = -1.0, pcgo = -1.0;
        CAPPRE(1, 0.5, 0.3, pcwo, pcgo);
        EXPECT_EQ(pcwo == 0.0, !run.pcow);
        EXPECT_EQ(pcgo == 0.0, !run.pcog);
    }
}

}  // namespace
