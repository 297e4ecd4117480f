// The mixed relative permeabilities (PROPMK) on cells set up directly: the zone fractions from
// the contacts and their history, the middle-zone rule against the dispersed one, the contact
// rule of the derivatives, the runs without a phase, the water rising into a zone that does not
// grow back, derivatives against central differences, completions, and the face rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "simulator/init/sattab.hpp"
#include "simulator/init/tlutab.hpp"
#include "simulator/props/props.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/wells.hpp"
#include "tests/simulator/props/sat_curves.hpp"

namespace {

using props_test::fitted;
using props_test::line;

// Straight curves of region r: krw = Sw - 0.2, krow = 0.8 - Sw, krg = Sg, krog = 0.7 - Sg; the
// zone end points KRWE 0.9 and KRGE 0.75 (set apart from the curves so that they show), KROE
// `kroe`; SWC 0.2, SORW 0.2, SORG 0.1.
void straight_region(int r, double kroe) {
    auto& S = SATTAB;
    line(S.KRWSL, S.KRWIN, S.KRWX0(r), S.KRWXR(r), r, 0.2, 0.8, 0.0, 0.8);
    line(S.KROWSL, S.KROWIN, S.KROWX0(r), S.KROWXR(r), r, -1.0, 1.0, -0.2, 0.8);
    line(S.KRGSL, S.KRGIN, S.KRGX0(r), S.KRGXR(r), r, 0.0, 1.0, 0.0, 1.0);
    line(S.KROGSL, S.KROGIN, S.KROGX0(r), S.KROGXR(r), r, -1.0, 1.0, -0.3, 0.7);
    S.KRWE(r, 1) = 0.9;
    S.KRGE(r, 1) = 0.75;
    S.KROE(r, 1) = kroe;
    S.SWC(r) = 0.2;
    S.SORW(r) = 0.2;
    S.SORG(r) = 0.1;
}

// Active cells 1..n in a column of grid cells 1..n; each cell is set by cell().
class Mixed : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(static_cast<void*>(&SATTAB), 0, sizeof SATTAB);
        WELIDX.NWELLS = 0;
        NRTOL.DZMIX = 0.1;
        phases(1, 1, 1);
        grid(1);
    }
    static void phases(int w, int o, int g) {
        GRIDMP.IWAT = w;
        GRIDMP.IOIL = o;
        GRIDMP.IGAS = g;
    }
    static void grid(int n) {
        GRIDMP.NX = GRIDMP.NY = 1;
        GRIDMP.NZ = n;
        GRIDMP.NACT = n;
        for (int L = 1; L <= n; ++L) GRIDMP.IACT(L) = L;
    }
    // Cell L of region r, gross thickness H from `top` down; contacts, history and saturations.
    static void cell(int L, int r, double H, double top, double woc, double wocmax, double goc, double gocmin,
                     double sw, double sg) {
        GRIDMP.IKRREG(L) = r;
        DEPTHS.GROSS(L) = H;
        DEPTHS.DEPTH(L) = top + H / 2.0;
        WATCEL.WOCDEPTH(L) = woc;
        WATCEL.WOCMAX(L) = wocmax;
        GASCEL.GOCDEPTH(L) = goc;
        GASCEL.GOCMIN(L) = gocmin;
        SOLN.WSAT(L) = sw;
        SOLN.GSAT(L) = sg;
        SOLN.OSAT(L) = GRIDMP.IOIL == 1 ? 1.0 - sw - sg : 0.0;
    }
    void propmk() { PROPMK(t_.data(), t_.data() + 50000, t_.data() + 100000, t_.data() + 150000); }
    void propkr() { PROPKR(t_.data(), t_.data() + 50000, t_.data() + 100000, t_.data() + 150000); }

    // The nine cell members of cell L.
    static std::vector<double> cell_values(int L) {
        return {WATCEL.KRW(L), WATCEL.DKRWW(L), WATCEL.DKRWG(L), OILCEL.KRO(L), OILCEL.DKROW(L),
                OILCEL.DKROG(L), GASCEL.KRG(L), GASCEL.DKRGW(L), GASCEL.DKRGG(L)};
    }
    // The nine members of face f of cell L, in the same order.
    static std::vector<double> face_values(int f, int L) {
        return {WATCEL.KRWF(f, L), WATCEL.DKRWWF(f, L), WATCEL.DKRWGF(f, L), OILCEL.KROF(f, L), OILCEL.DKROWF(f, L),
                OILCEL.DKROGF(f, L), GASCEL.KRGF(f, L), GASCEL.DKRGWF(f, L), GASCEL.DKRGGF(f, L)};
    }

private:
    std::vector<double> t_ = std::vector<double>(200000, -7.0);
};

// Cells 10 m thick from 1000 m; HT = 0.2 m.
TEST_F(Mixed, ZonesMiddleZoneAndContactRule) {
    straight_region(1, 0.6);
    straight_region(2, 0.0);  // no oil at connate water
    struct Case {
        const char* name;
        int w, o, g, r;
        double woc, wocmax, goc, gocmin, sw, sg;
        double KRW, DKRWW, KRO, DKROW, DKROG, KRG, DKRGG;
    };
    const double T = 1.0 - 0.1 / (0.019999999552965164 * 10.0);  // halfway through the transition
    const Case cases[] = {
        {"water contact at its deepest: table derivative at SWM = 0.4", 1, 1, 1, 1,
         1008.0, 1008.0, 1000.0, 1000.0, 0.52, 0.0,
         0.34, 1.0, 0.32, -1.0, -1.0, 0.0, 1.0},
        {"water contact 2 % of H below its deepest: contact derivatives", 1, 1, 1, 1,
         1008.2, 1008.0, 1000.0, 1000.0, 0.508, 0.0,
         0.326, 1.125, 0.328, -0.41, -1.0, 0.0, 1.0},
        {"halfway through the transition", 1, 1, 1, 1,
         1008.1, 1008.0, 1000.0, 1000.0, 0.514, 0.0,
         0.333, T + (1.0 - T) * 1.125, 0.324, -T + (1.0 - T) * -0.405, -1.0, 0.0, 1.0},
        {"cell wholly in the water zone: end points, no oil", 1, 1, 1, 1,
         1000.0, 1000.0, 1002.5, 1002.5, 0.9, 0.1,
         0.9, 0.0, 0.0, 0.0, 0.0, 0.1875, 0.0},
        {"SOM at min(SORW, SORG): no oil", 1, 1, 1, 1,
         1010.0, 1010.0, 1000.0, 1000.0, 0.5, 0.45,
         0.3, 1.0, 0.0, 0.0, 0.0, 0.45, 1.0},
        {"gas contact above its shallowest: Stone II, gas contact derivatives", 1, 1, 1, 1,
         1010.0, 1010.0, 1001.8, 1002.0, 0.364, 0.39,
         0.164, 1.0, 0.1661866666666667, -0.9866666666666667, -0.2077333333333333, 0.381, 0.9375},
        {"KROE(r,1) = 0: no Stone II value", 1, 1, 1, 2,
         1010.0, 1010.0, 1000.0, 1000.0, 0.4, 0.2,
         0.2, 1.0, 0.0, 0.0, 0.0, 0.2, 1.0},
        {"water-oil: oil over 1 - FW, contact derivative", 1, 1, 0, 1,
         1008.5, 1008.0, 1000.0, 1000.0, 0.49, 0.0,
         0.305, 1.125, 0.34, -0.425, 0.0, 0.0, 0.0},
        {"gas-oil: oil over 1 - FG", 0, 1, 1, 1,
         1010.0, 1010.0, 1002.0, 1002.0, 0.2, 0.4,
         0.0, 0.0, 0.32, 0.0, -1.0, 0.39, 1.0},
        {"water-gas, contact never moved: FM = 0 for water", 1, 0, 1, 1,
         1004.0, 1004.0, 1004.0, 1004.0, 0.68, 0.32,
         0.54, 0.0, 0.0, 0.0, 0.0, 0.24, 1.0},
        {"water-gas, cell wholly above the contact", 1, 0, 1, 1,
         1010.0, 1010.0, 1010.0, 1010.0, 0.2, 0.8,
         0.0, 0.0, 0.0, 0.0, 0.0, 0.6, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        phases(c.w, c.o, c.g);
        cell(1, c.r, 10.0, 1000.0, c.woc, c.wocmax, c.goc, c.gocmin, c.sw, c.sg);
        propmk();
        const std::vector<double> got = cell_values(1);
        const double want[9] = {c.KRW, c.DKRWW, 0.0, c.KRO, c.DKROW, c.DKROG, c.KRG, 0.0, c.DKRGG};
        static const char* const NAMES[9] = {"KRW", "DKRWW", "DKRWG", "KRO", "DKROW",
                                             "DKROG", "KRG", "DKRGW", "DKRGG"};
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << NAMES[i];
    }
}

// Without contacts inside the cells the dispersed rule comes back, except that the one-sided
// oil rules keep both two-phase derivatives.
TEST_F(Mixed, NoContactGivesTheDispersedValues) {
    straight_region(1, 0.6);
    grid(3);
    const double sat[3][2] = {{0.4, 0.2}, {0.5, 0.0}, {0.15, 0.3}};  // Stone II, Sg = 0, Sw below SWC
    for (int L = 1; L <= 3; ++L) cell(L, 1, 10.0, 1000.0, 1010.0, 1010.0, 1000.0, 1000.0, sat[L - 1][0], sat[L - 1][1]);
    propkr();
    std::vector<std::vector<double>> dispersed;
    for (int L = 1; L <= 3; ++L) dispersed.push_back(cell_values(L));
    propmk();
    for (int L = 1; L <= 3; ++L) {
        std::vector<double> want = dispersed[L - 1];
        if (L == 2) want[5] = -1.0;  // DKROG: krog' where the dispersed rule has 0
        if (L == 3) want[4] = -1.0;  // DKROW: krow'
        EXPECT_EQ(cell_values(L), want) << L;
    }
    EXPECT_GT(OILCEL.KRO(1), 0.0);
}

// Water rose 1 m above its deepest accepted contact: the zone keeps its history size.
TEST_F(Mixed, RisingWaterStaysInTheMiddleZone) {
    phases(1, 1, 0);
    fitted(SATTAB.KRWSL, SATTAB.KRWIN, SATTAB.KRWX0(1), SATTAB.KRWXR(1), 1, {0.125, 0.5, 0.75}, {0.0, 0.1, 0.5});
    SATTAB.KRWE(1, 1) = 0.9;
    SATTAB.SWC(1) = 0.125;
    // H 8 m from 1000 m; deepest contact 2 m above the bottom, the current one 3 m.
    cell(1, 1, 8.0, 1000.0, 1005.0, 1006.0, 1000.0, 1000.0, 0.5, 0.0);
    propmk();
    const double krw = 0.1 * (1.0 / 3.0 - 0.125) / 0.375;
    EXPECT_NEAR(WATCEL.KRW(1), 0.25 * 0.9 + 0.75 * krw, 1e-9);
    EXPECT_NEAR(WATCEL.KRW(1), 0.266667, 5e-7);
    EXPECT_NEAR(WATCEL.DKRWW(1), 0.1 / 0.375, 1e-9);  // the table slope at SWM, not the contact's
    // The current contact as the zone would give 0.375 * 0.9 + 0.625 * krw(0.2) = 0.35.
    WATCEL.WOCMAX(1) = 1005.0;
    propmk();
    EXPECT_NEAR(WATCEL.KRW(1), 0.35, 1e-9);
}

// With the contacts held inside their history every derivative is the middle zone's, and it
// matches central differences of the values.
TEST_F(Mixed, DerivativesMatchCentralDifferences) {
    auto& S = SATTAB;
    fitted(S.KRWSL, S.KRWIN, S.KRWX0(1), S.KRWXR(1), 1, {0.2, 0.4, 0.6, 0.8}, {0.0, 0.05, 0.25, 0.6});
    fitted(S.KROWSL, S.KROWIN, S.KROWX0(1), S.KROWXR(1), 1, {-0.8, -0.6, -0.4, -0.2}, {0.0, 0.15, 0.45, 0.9});
    fitted(S.KRGSL, S.KRGIN, S.KRGX0(1), S.KRGXR(1), 1, {0.05, 0.3, 0.5, 0.8}, {0.0, 0.1, 0.35, 0.9});
    fitted(S.KROGSL, S.KROGIN, S.KROGX0(1), S.KROGXR(1), 1, {-0.8, -0.5, -0.3, 0.0}, {0.0, 0.2, 0.5, 0.9});
    S.KRWE(1, 1) = 0.9;
    S.KRGE(1, 1) = 0.8;
    S.KROE(1, 1) = 0.9;
    S.SWC(1) = 0.2;
    S.SORW(1) = 0.2;
    S.SORG(1) = 0.2;
    // Water 1 m and gas 1.5 m thick, both contacts back inside their history.
    const auto at = [&](double sw, double sg) {
        cell(1, 1, 10.0, 1000.0, 1008.5, 1009.0, 1002.0, 1001.5, sw, sg);
        propmk();
        return cell_values(1);
    };
    const double h = 1e-7;
    for (const auto& [sw, sg] : {std::pair{0.45, 0.3}, std::pair{0.33, 0.42}}) {
        const std::vector<double> v = at(sw, sg);
        ASSERT_GT(v[3], 0.0);
        const std::vector<double> wp = at(sw + h, sg), wm = at(sw - h, sg), gp = at(sw, sg + h), gm = at(sw, sg - h);
        const auto fd = [&](const std::vector<double>& p, const std::vector<double>& m, int i) {
            return (p[i] - m[i]) / (2 * h);
        };
        EXPECT_NEAR(v[1], fd(wp, wm, 0), 1e-6) << "DKRWW";
        EXPECT_NEAR(v[4], fd(wp, wm, 3), 1e-6) << "DKROW";
        EXPECT_NEAR(v[5], fd(gp, gm, 3), 1e-6) << "DKROG";
        EXPECT_NEAR(v[8], fd(gp, gm, 6), 1e-6) << "DKRGG";
    }
}

// Completions in the reverse order of their cells and in another region; their perforations
// play no part. The three-phase scratch follows the completion numbers.
TEST_F(Mixed, CompletionsTakeTheirWholeCellInTheirOwnRegion) {
    straight_region(1, 0.6);
    straight_region(2, 0.6);
    line(SATTAB.KRWSL, SATTAB.KRWIN, SATTAB.KRWX0(2), SATTAB.KRWXR(2), 2, 0.2, 0.8, 0.0, 0.4);  // half of region 1
    grid(2);
    cell(1, 1, 10.0, 1000.0, 1008.0, 1008.0, 1001.0, 1001.0, 0.4, 0.25);
    cell(2, 1, 10.0, 1010.0, 1020.0, 1020.0, 1010.0, 1010.0, 0.45, 0.0);
    GRIDMP.NX = 1;
    WELIDX.NWELLS = 1;
    WELIDX.IWCOMP(1) = 1;
    WELIDX.NWCOMP(1) = 3;
    const int cells[3] = {2, 1, 1}, regions[3] = {1, 1, 2};
    for (int c = 1; c <= 3; ++c) {
        WELIDX.ICMP(c) = WELIDX.JCMP(c) = 1;
        WELIDX.KCMP(c) = cells[c - 1];
        WELIDX.NCMPCL(c) = cells[c - 1];
        WELCTL.KRCMP(c) = regions[c - 1];
        CMPKR.PERFTP(c) = 1000.0 + 10.0 * (cells[c - 1] - 1) + 4.0;
        CMPKR.PERFBT(c) = CMPKR.PERFTP(c) + 1.0;
    }
    CMPKR.KRWC(4) = -3.0;
    propmk();
    const auto comp = [](int c) {
        return std::vector<double>{CMPKR.KRWC(c),  CMPKR.DKRWCW(c), CMPKR.DKRWCG(c), CMPKR.KROC(c),  CMPKR.DKROCW(c),
                                   CMPKR.DKROCG(c), CMPKR.KRGC(c),  CMPKR.DKRGCW(c), CMPKR.DKRGCG(c)};
    };
    EXPECT_EQ(comp(1), cell_values(2));
    EXPECT_EQ(comp(2), cell_values(1));
    // Region 2: FW 0.2, FM 0.7, SWM = (0.4 - 0.2 - 0.1 * 0.2) / 0.7.
    const double swm = 0.18 / 0.7;
    EXPECT_NEAR(CMPKR.KRWC(3), 0.2 * 0.9 + 0.7 * 0.5 * (swm - 0.2), 1e-12);
    EXPECT_NEAR(WATCEL.KRW(1), 0.2 * 0.9 + 0.7 * (swm - 0.2), 1e-12);
    EXPECT_NEAR(CMPKR.DKRWCW(3), 0.5, 1e-12);
    EXPECT_EQ(CMPKR.KRWC(4), -3.0);           // past the last completion
}

// The face rows: zones thicker than the mixing zone show their end points, thinner ones blend.
TEST_F(Mixed, FaceRows) {
    straight_region(1, 0.6);
    const auto only = [](int i, double v) {
        std::vector<double> f(9, 0.0);
        f[i] = v;
        return f;
    };
    const auto expect_near = [](const std::vector<double>& got, const std::vector<double>& want, const char* what) {
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << what << " member " << i;
    };

    // A gas cap exactly the 1 m mixing zone thick (DZMIX 0.125, H 8 m): the blend with A = 1.
    NRTOL.DZMIX = 0.125;
    cell(1, 1, 8.0, 1000.0, 1008.0, 1008.0, 1001.0, 1001.0, 0.2, 0.2);
    propmk();
    EXPECT_EQ(face_values(1, 1), only(6, 0.75));
    // No water zone: the lower face shows the cell values.
    EXPECT_EQ(face_values(2, 1), cell_values(1));

    // DZMIX 0.1, H 10 m, a 0.5 m cap: A = 0.5 on the upper face. FG 0.05, FM 0.95.
    NRTOL.DZMIX = 0.1;
    cell(1, 1, 10.0, 1000.0, 1010.0, 1010.0, 1000.5, 1000.5, 0.3, 0.2);
    propmk();
    const double swm = (0.3 - 0.05 * 0.2) / 0.95, sgm = (0.2 - 0.8 * 0.05) / 0.95;
    const std::vector<double> c = cell_values(1);
    expect_near(face_values(1, 1),
                {0.5 * (swm - 0.2), 0.5, 0.0, 0.5 * c[3], 0.5 * c[4], 0.5 * c[5], 0.5 * 0.75 + 0.5 * sgm, 0.0, 0.5},
                "0.5 m cap, upper");
    EXPECT_EQ(face_values(2, 1), cell_values(1));

    // The water contact at the bottom and the gas contact at the top: cell values on both faces.
    cell(1, 1, 10.0, 1000.0, 1010.0, 1009.0, 1000.0, 1001.0, 0.3, 0.2);
    propmk();
    EXPECT_EQ(face_values(1, 1), cell_values(1));
    EXPECT_EQ(face_values(2, 1), cell_values(1));

    // Wholly in the water zone: KRWE up, even with a cap reaching the top; wholly in the gas cap:
    // KRGE down, even with water reaching the bottom.
    cell(1, 1, 10.0, 1000.0, 1000.0, 1000.0, 1003.0, 1003.0, 0.8, 0.2);
    propmk();
    EXPECT_EQ(face_values(1, 1), only(0, 0.9));
    EXPECT_EQ(face_values(2, 1), only(0, 0.9));
    cell(1, 1, 10.0, 1000.0, 1000.0, 1000.0, 1010.0, 1010.0, 0.2, 0.8);
    propmk();
    EXPECT_EQ(face_values(1, 1), only(0, 0.9));
    EXPECT_EQ(face_values(2, 1), only(6, 0.75));

    // Water 2 m thick: KRWE down. A 0.5 m water zone under a cap down to 0.4 m above it leaves no
    // middle zone (FM < 0): the blend takes nothing from it.
    cell(1, 1, 10.0, 1000.0, 1008.0, 1008.0, 1000.0, 1000.0, 0.4, 0.0);
    propmk();
    EXPECT_EQ(face_values(2, 1), only(0, 0.9));
    cell(1, 1, 10.0, 1000.0, 1009.5, 1009.5, 1009.6, 1009.6, 0.1, 0.8);
    propmk();
    EXPECT_EQ(face_values(2, 1), only(0, 0.5 * 0.9));
    for (double v : face_values(1, 1)) EXPECT_TRUE(std::isfinite(v));

    // Water-oil: the upper face copies the cell's water and oil; the lower blend has no gas.
    phases(1, 1, 0);
    cell(1, 1, 10.0, 1000.0, 1009.5, 1009.5, 1000.0, 1000.0, 0.3, 0.0);
    propmk();
    const std::vector<double> wo = cell_values(1);
    EXPECT_EQ(face_values(1, 1), (std::vector<double>{wo[0], wo[1], 0.0, wo[3], wo[4], 0.0, 0.0, 0.0, 0.0}));
    const double swm_wo = (0.3 - 0.05) / 0.95;
    expect_near(face_values(2, 1), {0.5 * 0.9 + 0.5 * (swm_wo - 0.2), 0.5, 0.0, 0.5 * wo[3], 0.5 * wo[4], 0.0, 0.0, 0.0, 0.0},
                "water-oil, lower");

    // Water-gas: the lower blend never reads a krg table (such runs build none; here one is left
    // in place to show it); the upper face shows the cell values. FW 0.1, FG 0.8, SWM 0.4.
    phases(1, 0, 1);
    NRTOL.DZMIX = 0.2;
    cell(1, 1, 10.0, 1000.0, 1008.5, 1009.0, 1008.5, 1008.0, 0.3, 0.7);
    propmk();
    EXPECT_EQ(face_values(1, 1), cell_values(1));
    expect_near(face_values(2, 1), {0.5 * 0.9 + 0.5 * 0.2, 0.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, "water-gas, lower");
}

}  // namespace
