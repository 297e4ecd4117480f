// The segregated relative permeabilities (PROPSK) on contact arrays set directly: the zone sums
// and contact-rate derivatives of the cells in every phase combination, the rows of the upper
// and lower mixing zones, the completions over their perforated interval and in their own region;
// and, through PROPSG, the derivatives against central differences and the faces of a
// three-phase column in its equilibrium state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <vector>

#include "simulator/props/props.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/sat_tables.hpp"
#include "simulator/state/wells.hpp"

namespace {

constexpr double DZMIX_DEFAULT = 0.10000000149011612;  // 0.1 in single precision

// End points of region 1 (region 2 holds half of each): water by zone type (types 3 and 4 take
// KRWE columns 4 and 3), oil, gas.
constexpr double KRWE[4] = {0.75, 0.5, 0.375, 0.25};
constexpr double KROE[4] = {0.875, 0.625, 0.5, 0.375};
constexpr double KRGE[4] = {0.8125, 0.6875, 0.5625, 0.4375};
constexpr double Ew[5] = {0, KRWE[0], KRWE[1], KRWE[3], KRWE[2]};
constexpr double Eo[5] = {0, KROE[0], KROE[1], KROE[2], KROE[3]};
constexpr double Eg[5] = {0, KRGE[0], KRGE[1], KRGE[2], KRGE[3]};
constexpr double SWL = 0.1, SWC = 0.2, SGCR = 0.05, SORW = 0.25, SORG = 0.15;

// The fourteen work slices of PROPER's contact plan.
struct Slices {
    std::vector<double> w = std::vector<double>(PROPER_CONTACT_WORDS);
    static constexpr long START[14] = {0,      50000,  100000, 150000, 200000,  400000,  600000,
                                       800000, 850000, 900000, 950000, 1000000, 1050000, 1150000};
    double* s(int i) { return w.data() + START[i - 1]; }
    void propsg() {
        PROPSG(s(1), s(2), s(3), s(4), s(5), s(6), s(7), s(8), s(9), s(10), s(11), s(12), s(13), s(14));
    }
    void propsk() {
        PROPSK(s(1), s(2), s(3), s(4), s(5), s(6), s(7), s(8), s(9), s(10), s(11), s(12), s(13), s(14));
    }
    void zones(int L, const double (&W)[4], const double (&O)[4], const double (&G)[4]) {
        for (int k = 0; k < 4; ++k) {
            s(5)[k + 4 * (L - 1)] = W[k];
            s(6)[k + 4 * (L - 1)] = O[k];
            s(7)[k + 4 * (L - 1)] = G[k];
        }
    }
    void types(int L, int iwz, int ioz1, int ioz2, int igz) {
        reinterpret_cast<std::int32_t*>(s(12))[L - 1] = iwz;
        reinterpret_cast<std::int32_t*>(s(13))[2 * (L - 1)] = ioz1;
        reinterpret_cast<std::int32_t*>(s(13))[2 * (L - 1) + 1] = ioz2;
        reinterpret_cast<std::int32_t*>(s(14))[L - 1] = igz;
    }
    // dzW/dSw, dzW/dSg, dzG/dSw, dzG/dSg.
    void rates(int L, double a, double b, double c, double d) {
        s(1)[L - 1] = a;
        s(2)[L - 1] = b;
        s(3)[L - 1] = c;
        s(4)[L - 1] = d;
    }
    // The contacts and the history extended by them.
    void contacts(int L, double zW, double zG, double wmx, double wmn, double gmx, double gmn) {
        WATCEL.WOCDEPTH(L) = zW;
        GASCEL.GOCDEPTH(L) = zG;
        s(8)[L - 1] = wmx;
        s(9)[L - 1] = wmn;
        s(10)[L - 1] = gmx;
        s(11)[L - 1] = gmn;
    }
};

void phases(int w, int o, int g) {
    GRIDMP.IWAT = w;
    GRIDMP.IOIL = o;
    GRIDMP.IGAS = g;
}

// A row of cells, 10 m thick from 1000 m, in region 1, with the end points above in region 1
// and half of them in region 2; no wells.
struct SegregatedKr : ::testing::Test {
    Slices sl;
    void SetUp() override { cells(1); }
    void cells(int n) {
        GRIDMP.NX = n;
        GRIDMP.NY = GRIDMP.NZ = 1;
        GRIDMP.NACT = n;
        GRIDMP.NKR = 2;
        GRIDMP.IFDIST = 2;
        phases(1, 1, 1);
        for (int L = 1; L <= n; ++L) {
            GRIDMP.IACT(L) = L;
            GRIDMP.IKRREG(L) = 1;
            DEPTHS.DEPTH(L) = 1005.0;
            DEPTHS.GROSS(L) = 10.0;
        }
        for (int r = 1; r <= 2; ++r) {
            const double f = r == 1 ? 1.0 : 0.5;
            SATTAB.SWL(r) = SWL;
            SATTAB.SWC(r) = SWC;
            SATTAB.SGCR(r) = SGCR;
            SATTAB.SORW(r) = SORW;
            SATTAB.SORG(r) = SORG;
            for (int k = 1; k <= 4; ++k) {
                SATTAB.KRWE(r, k) = f * KRWE[k - 1];
                SATTAB.KROE(r, k) = f * KROE[k - 1];
                SATTAB.KRGE(r, k) = f * KRGE[k - 1];
            }
        }
        NRTOL.DZMIX = DZMIX_DEFAULT;
        WELIDX.NWELLS = 0;
    }
};

// The nine values of a cell: KRW, KRO, KRG, DKRWW, DKRWG, DKROW, DKROG, DKRGW, DKRGG.
struct Nine {
    double v[9];
};
Nine cell_values(int L) {
    return {{WATCEL.KRW(L), OILCEL.KRO(L), GASCEL.KRG(L), WATCEL.DKRWW(L), WATCEL.DKRWG(L), OILCEL.DKROW(L),
             OILCEL.DKROG(L), GASCEL.DKRGW(L), GASCEL.DKRGG(L)}};
}
const char* const NINE[9] = {"KRW", "KRO", "KRG", "DKRWW", "DKRWG", "DKROW", "DKROG", "DKRGW", "DKRGG"};

TEST_F(SegregatedKr, CellZoneSumsAndContactRates) {
    struct Case {
        const char* name;
        int w, o, g;
        double W[4], O[4], G[4];
        int iwz, ioz1, ioz2, igz;
        double dzwdsw, dzwdsg, dzgdsw, dzgdsg;
        Nine expected;
    };
    const double h = 0.1;  // 1/H
    const Case cases[] = {
        {"never-invaded water", 1, 1, 1, {1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 1, 0, 0, 0, 0, 0, 0, 0,
         {{KRWE[0], 0, 0, 0, 0, 0, 0, 0, 0}}},
        // Water types 3 and 4 take the fourth and the third end point.
        {"water under trapped gas", 1, 1, 1, {0.3, 0.1, 0.2, 0.1}, {0.3, 0, 0, 0}, {0, 0, 0, 0}, 0, 0, 0, 0, 0, 0, 0,
         0, {{0.3 * KRWE[0] + 0.1 * KRWE[1] + 0.2 * KRWE[3] + 0.1 * KRWE[2], 0.3 * KROE[0], 0, 0, 0, 0, 0, 0, 0}}},
        {"three-phase rates", 1, 1, 1, {0.1, 0.2, 0.1, 0}, {0.2, 0.1, 0.1, 0.1}, {0.1, 0, 0.1, 0}, 3, 4, 3, 4, -15,
         2, 3, 16,
         {{0.1 * KRWE[0] + 0.2 * KRWE[1] + 0.1 * KRWE[3], 0.2 * KROE[0] + 0.1 * (KROE[1] + KROE[2] + KROE[3]),
           0.1 * KRGE[0] + 0.1 * KRGE[2], -Ew[3] * h * -15, -Ew[3] * h * 2, (Eo[4] * -15 - Eo[3] * 3) * h,
           (Eo[4] * 2 - Eo[3] * 16) * h, Eg[4] * h * 3, Eg[4] * h * 16}}},
        // Both contacts on the cell's boundaries: no rates, the zone sums stand.
        {"contacts on the boundaries", 1, 1, 1, {0.3, 0, 0, 0}, {0.5, 0, 0, 0}, {0.2, 0, 0, 0}, 1, 1, 1, 1, 0, 0, 0,
         0, {{0.3 * KRWE[0], 0.5 * KROE[0], 0.2 * KRGE[0], 0, 0, 0, 0, 0, 0}}},
        // Water-oil: the gas zone and the Sg rates are not looked at.
        {"water-oil, WOC in re-invaded oil", 1, 1, 0, {0.2, 0.1, 0, 0}, {0.4, 0.3, 0, 0}, {0.5, 0, 0, 0}, 2, 2, 3, 1,
         -15, 4, 5, 16, {{0.2 * KRWE[0] + 0.1 * KRWE[1], 0.4 * KROE[0] + 0.3 * KROE[1], 0, -KRWE[1] * h * -15, 0,
                          h * KROE[1] * -15, 0, 0, 0}}},
        {"water-oil, WOC in never-invaded oil", 1, 1, 0, {0.2, 0.1, 0, 0}, {0.7, 0, 0, 0}, {0, 0, 0, 0}, 2, 1, 0, 0,
         -15, 0, 0, 0, {{0.2 * KRWE[0] + 0.1 * KRWE[1], 0.7 * KROE[0], 0, -KRWE[1] * h * -15, 0,
                         h * KROE[0] * -15, 0, 0, 0}}},
        // Oil-gas: oil and gas types 1 and 3 only; water nothing.
        {"oil-gas", 0, 1, 1, {0.5, 0, 0, 0}, {0.2, 0.3, 0.1, 0.4}, {0.1, 0.2, 0.3, 0.4}, 1, 1, 3, 3, -15, 2, 4, 16,
         {{0, 0.2 * KROE[0] + 0.1 * KROE[2], 0.1 * KRGE[0] + 0.3 * KRGE[2], 0, 0, 0, -h * KROE[2] * 16,
           KRGE[2] * h * 4, KRGE[2] * h * 16}}},
        // A code outside the branch's set (oil type 2, gas type 2 in an oil-gas run) is end point 0.
        {"oil-gas, codes outside the set", 0, 1, 1, {0, 0, 0, 0}, {0.5, 0, 0, 0}, {0.5, 0, 0, 0}, 0, 0, 2, 2, 0, 0, 4,
         16, {{0, 0.5 * KROE[0], 0.5 * KRGE[0], 0, 0, 0, 0, 0, 0}}},
        // Water-gas: water types 1 and 4, gas types 1 and 2; no oil.
        {"water-gas", 1, 0, 1, {0.5, 0.2, 0.1, 0.2}, {0.3, 0, 0, 0}, {0.1, 0.2, 0.3, 0}, 4, 1, 1, 2, -12, 12, -12,
         12, {{0.5 * KRWE[0] + 0.2 * KRWE[2], 0, 0.1 * KRGE[0] + 0.2 * KRGE[1], -KRWE[2] * h * -12,
               -KRWE[2] * h * 12, 0, 0, KRGE[1] * h * -12, KRGE[1] * h * 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        phases(c.w, c.o, c.g);
        sl.zones(1, c.W, c.O, c.G);
        sl.types(1, c.iwz, c.ioz1, c.ioz2, c.igz);
        sl.rates(1, c.dzwdsw, c.dzwdsg, c.dzgdsw, c.dzgdsg);
        sl.contacts(1, 1005, 1002, 1005, 1005, 1002, 1002);
        sl.propsk();
        const Nine got = cell_values(1);
        for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(got.v[i], c.expected.v[i]) << NINE[i];
    }
}

// Inside one case of the contacts, the derivatives are those of the zone sums as the contacts
// move: central differences through PROPSG (Sw by Sw with Sg fixed and So taking up the change).
TEST_F(SegregatedKr, DerivativesMatchCentralDifferencesThroughTheContacts) {
    struct Case {
        const char* name;
        int w, o, g;
        double sw, sg, wmin, wmax, gmin, gmax;
        bool vary_sw, vary_sg;
    };
    const Case cases[] = {
        {"W1 G1", 1, 1, 1, 0.40, 0.18, 1006, 1009, 1001, 1003, true, true},
        {"W2 G2", 1, 1, 1, 0.22, 0.25, 1006, 1009, 1001, 1003, true, true},
        {"W4", 1, 1, 1, 0.52, 0.12, 1004, 1009, 1001, 1005, true, true},
        {"G4", 1, 1, 1, 0.30, 0.33, 1004, 1009, 1001, 1005, true, true},
        {"W10", 1, 1, 0, 0.35, 0.00, 1006, 1009, 1000, 1000, true, false},
        {"W12", 1, 1, 0, 0.60, 0.00, 1006, 1009, 1000, 1000, true, false},
        {"G10", 0, 1, 1, 0.20, 0.18, 1010, 1010, 1001, 1003, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        phases(c.w, c.o, c.g);
        WATCEL.WOCMIN(1) = c.wmin;
        WATCEL.WOCMAX(1) = c.wmax;
        GASCEL.GOCMIN(1) = c.gmin;
        GASCEL.GOCMAX(1) = c.gmax;
        auto eval = [&](double sw, double sg) {
            SOLN.WSAT(1) = sw;
            SOLN.GSAT(1) = sg;
            SOLN.OSAT(1) = 1.0 - sw - sg;
            sl.propsg();
            sl.propsk();
            return cell_values(1);
        };
        const Nine at = eval(c.sw, c.sg);
        EXPECT_GT(at.v[0] + at.v[1] + at.v[2], 0.0);
        const double h = 1e-6;
        for (int by = 0; by < 2; ++by) {
            if (!(by == 0 ? c.vary_sw : c.vary_sg)) continue;
            const Nine up = by == 0 ? eval(c.sw + h, c.sg) : eval(c.sw, c.sg + h);
            const Nine down = by == 0 ? eval(c.sw - h, c.sg) : eval(c.sw, c.sg - h);
            for (int p = 0; p < 3; ++p)
                EXPECT_NEAR((up.v[p] - down.v[p]) / (2 * h), at.v[3 + 2 * p + by], 1e-7) << NINE[3 + 2 * p + by];
        }
    }
}

// The nine face values: KRWF, KROF, KRGF, DKRWWF, DKRWGF, DKROWF, DKROGF, DKRGWF, DKRGGF.
Nine face_values(int f, int L) {
    return {{WATCEL.KRWF(f, L), OILCEL.KROF(f, L), GASCEL.KRGF(f, L), WATCEL.DKRWWF(f, L), WATCEL.DKRWGF(f, L),
             OILCEL.DKROWF(f, L), OILCEL.DKROGF(f, L), GASCEL.DKRGWF(f, L), GASCEL.DKRGGF(f, L)}};
}

TEST_F(SegregatedKr, FaceRowsOfTheMixingZones) {
    const double DZ = DZMIX_DEFAULT, HM = DZ * 10.0, ZT = 1000.0, ZB = 1010.0;
    // End point and span (times DZMIX) of each zone type at a face, three-phase numbering.
    const double Rw[5] = {0, 1.0 * DZ, (1 - SORW - SWL) * DZ, (1 - SGCR - SORW - SWL) * DZ, (1 - SGCR - SWL) * DZ};
    // min(SORW, SORG) is SORG in the oil and gas type-4 spans.
    const double Ro[5] = {0, (1 - SWC - SORW) * DZ, (1 - SWL - SORW) * DZ, (1 - SWC - SGCR - SORG) * DZ,
                          (1 - SWL - SGCR - SORG) * DZ};
    const double Rg[5] = {0, (1 - SWC - SGCR) * DZ, (1 - SWL - SGCR) * DZ, (1 - SWC - SORG - SGCR) * DZ,
                          (1 - SWL - SORG - SGCR) * DZ};
    struct Case {
        const char* name;
        int w, o, g, face;
        double zW, zG, wmx, wmn, gmx, gmn;
        Nine expected;
        double dzmix = DZMIX_DEFAULT;
    };
    const double q = 0.25 / HM, half = 0.5 / HM;
    const Case cases[] = {
        // Gas a quarter into the upper mixing zone (row 6): gas never above the face, oil that gas
        // has not reached and no water history at the face.
        {"upper row 6", 1, 1, 1, 1, 1005, ZT + 0.25, 1005, 1005, ZT + 0.25, ZT + 0.25,
         {{0, (1 - q) * Eo[3], Eg[1] * q, 0, 0, 0, -Eo[3] / Ro[3], 0, Eg[1] / Rg[1]}}},
        // The WOC on the bottom of the upper mixing zone under a GOC on the face (row 2, x = 1).
        {"upper row 2, x = 1", 1, 1, 1, 1, ZT + HM, ZT, ZT + HM, ZT + HM, ZT, ZT,
         {{0, Eo[1], 0, Ew[2] / Rw[2], 0, -Eo[1] / Ro[1], 0, 0, 0}}},
        {"upper row 4, gas over water", 1, 1, 1, 1, ZT + 0.5, ZT + 0.5, ZT + 0.5, ZT + 0.5, ZT + 0.5, ZT + 0.5,
         {{(1 - half) * Ew[3], 0, Eg[1] * half, Ew[3] / Rw[3], -Ew[3] / Rw[3], 0, 0, -Eg[1] / Rg[1],
           Eg[1] / Rg[1]}}},
        {"upper row 5, all three", 1, 1, 1, 1, ZT + 0.75, ZT + 0.25, ZT + 0.75, ZT + 0.75, ZT + 0.25, ZT + 0.25,
         {{(1 - q - half) * Ew[3], Eo[3] * half, Eg[1] * q, Ew[3] / Rw[3], 0, -Eo[3] / ((1 - q) * Ro[3]),
           -Eo[3] / ((q + half) * Ro[3]), 0, Eg[1] / Rg[1]}}},
        // A GOC on the upper face leaves no gas there; a meeting at the bottom makes the lower
        // face all gas; a GOC on the upper face with water below the mixing zone gives oil only.
        {"GOC on the upper face", 1, 1, 1, 1, 1005, ZT, 1005, 1005, ZT, ZT, {{0, Eo[1], 0, 0, 0, 0, 0, 0, 0}}},
        {"contacts met at the bottom", 1, 1, 1, 2, ZB, ZB, ZB, ZB, ZB, ZB, {{0, 0, Eg[1], 0, 0, 0, 0, 0, 0}}},
        {"WOC on the lower face", 1, 1, 1, 2, ZB, ZT, ZB, ZB, ZT, ZT, {{0, Eo[1], 0, 0, 0, 0, 0, 0, 0}}},
        // The WOC on the top of the lower mixing zone: row 2 with x = 0 in a three-phase run,
        // water only in a water-oil run.
        {"lower row 2, x = 0", 1, 1, 1, 2, ZB - HM, ZT, ZB - HM, ZB - HM, ZT, ZT,
         {{Ew[1], 0, 0, Ew[1] / Rw[1], 0, -Eo[2] / Ro[2], 0, 0, 0}}},
        {"water-oil lower row 1", 1, 1, 0, 2, ZB - HM, ZT, ZB - HM, ZB - HM, ZT, ZT,
         {{Ew[1], 0, 0, 0, 0, 0, 0, 0, 0}}},
        // All water at the upper face: its type from where the contacts have been.
        {"water that never saw oil", 1, 1, 1, 1, ZT, ZT, ZT, ZT, ZT, ZT, {{Ew[1], 0, 0, 0, 0, 0, 0, 0, 0}}},
        {"water that displaced oil", 1, 1, 1, 1, ZT, ZT, 1004, ZT, ZT, ZT, {{Ew[2], 0, 0, 0, 0, 0, 0, 0, 0}}},
        {"water that displaced oil after gas", 1, 1, 1, 1, ZT, ZT, 1004, ZT, 1002, ZT,
         {{Ew[3], 0, 0, 0, 0, 0, 0, 0, 0}}},
        // Oil at a face that gas once reached.
        {"oil with trapped gas", 1, 1, 1, 1, 1005, ZT, 1005, 1005, 1003, ZT, {{0, Eo[3], 0, 0, 0, 0, 0, 0, 0}}},
        {"oil with trapped gas and a water history", 1, 1, 1, 1, 1005, ZT, 1005, ZT, 1003, ZT,
         {{0, Eo[4], 0, 0, 0, 0, 0, 0, 0}}},
        // A lower-face history at the bottom itself is not above the face.
        {"oil under a history on the bottom", 1, 1, 1, 2, ZB, ZT, ZB, ZB, ZT, ZT, {{0, Eo[1], 0, 0, 0, 0, 0, 0, 0}}},
        {"oil-gas upper row 6", 0, 1, 1, 1, ZB, ZT + 0.25, ZB, ZB, ZT + 0.25, ZT + 0.25,
         {{0, (1 - q) * Eo[3], Eg[1] * q, 0, 0, 0, -Eo[3] / Ro[3], 0, Eg[1] / Rg[1]}}},
        {"oil-gas lower oil only", 0, 1, 1, 2, ZB, ZT + 0.25, ZB, ZB, ZT + 0.25, ZT + 0.25,
         {{0, Eo[1], 0, 0, 0, 0, 0, 0, 0}}},
        // Water-gas: the type-1 water span is 1 - SWL, the trapped-gas water takes KRWE(r,3).
        {"water-gas upper row 4", 1, 0, 1, 1, ZT + 0.5, ZT + 0.5, ZT + 0.5, ZT + 0.5, ZT + 0.5, ZT + 0.5,
         {{(1 - half) * Ew[4], 0, Eg[1] * half, Ew[4] / Rw[4], -Ew[4] / Rw[4], 0, 0, -Eg[1] / Rg[1],
           Eg[1] / Rg[1]}}},
        {"water-gas lower row 4", 1, 0, 1, 2, ZB - 0.5, ZB - 0.5, ZB - 0.5, ZB - 0.5, ZB - 0.5, ZB - 0.5,
         {{half * Ew[1], 0, (1 - half) * Eg[2], Ew[1] / ((1 - SWL) * DZ), -Ew[1] / ((1 - SWL) * DZ), 0, 0,
           -Eg[2] / Rg[2], Eg[2] / Rg[2]}}},
        // Without a mixing zone every face sees one fluid.
        {"no mixing zone", 1, 1, 1, 1, 1005, ZT + 0.25, 1005, 1005, ZT + 0.25, ZT + 0.25,
         {{0, 0, Eg[1], 0, 0, 0, 0, 0, 0}}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        phases(c.w, c.o, c.g);
        NRTOL.DZMIX = c.dzmix;
        sl.contacts(1, c.zW, c.zG, c.wmx, c.wmn, c.gmx, c.gmn);
        sl.propsk();
        const Nine got = face_values(c.face, 1);
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(got.v[i], c.expected.v[i], 1e-9) << NINE[i];
    }
}

// The nine values of a completion, in the order of Nine.
Nine completion_values(int c) {
    return {{CMPKR.KRWC(c), CMPKR.KROC(c), CMPKR.KRGC(c), CMPKR.DKRWCW(c), CMPKR.DKRWCG(c), CMPKR.DKROCW(c),
             CMPKR.DKROCG(c), CMPKR.DKRGCW(c), CMPKR.DKRGCG(c)}};
}

// One well with one completion per case, all in the same cell.
void completions(int n, int cell) {
    WELIDX.NWELLS = 1;
    WELIDX.IWCOMP(1) = 1;
    WELIDX.NWCOMP(1) = n;
    for (int c = 1; c <= n; ++c) {
        WELIDX.ICMP(c) = cell;
        WELIDX.JCMP(c) = WELIDX.KCMP(c) = 1;
        WELIDX.NCMPCL(c) = cell;
    }
}

// A three-phase cell 1000..1010 m: gas the top 2 m, water the bottom 3 m, every rate set.
struct Completions : SegregatedKr {
    static constexpr double W[4] = {0.2, 0.1, 0, 0}, O[4] = {0.3, 0.2, 0, 0}, G[4] = {0.1, 0, 0.1, 0};
    void SetUp() override {
        SegregatedKr::SetUp();
        sl.zones(1, W, O, G);
        sl.types(1, 2, 2, 3, 3);
        sl.rates(1, -15, 1.5, -2, 16);
        sl.contacts(1, 1007, 1002, 1007, 1007, 1002, 1002);
    }
};

TEST_F(Completions, PerforatedIntervalAndOwnRegion) {
    struct Case {
        const char* name;
        int region;
        double top, bottom;
    };
    const Case cases[] = {
        {"whole cell", 1, 1000, 1010},
        {"99 per cent counts whole", 1, 1000.04, 1009.96},
        {"top 4 m", 1, 1000, 1004},
        {"wholly in the gas zone", 1, 1000, 1002},
        {"ending at the WOC", 1, 1003, 1007},
        {"oil and water", 1, 1005, 1009},
        {"own region, whole cell", 2, 1000, 1010},
    };
    const int n = static_cast<int>(std::size(cases));
    completions(n, 1);
    for (int c = 1; c <= n; ++c) {
        WELCTL.KRCMP(c) = cases[c - 1].region;
        CMPKR.PERFTP(c) = cases[c - 1].top;
        CMPKR.PERFBT(c) = cases[c - 1].bottom;
    }
    sl.propsk();
    const Nine cell = cell_values(1);
    const double KRW = cell.v[0], KRO = cell.v[1], KRG = cell.v[2];
    // Mean end points of the three zones.
    const double mw = KRW / 0.3, mo = KRO / 0.5, mg = KRG / 0.2;
    const double dwg = cell.v[4], dow = cell.v[5], dog = cell.v[6], dww = cell.v[3], dgg = cell.v[8];
    const Nine expected[] = {
        cell,
        cell,
        // lg 2, lo 2, lw 0: the Sg derivatives over the perforated length, the water ones gone.
        {{0, mo * 0.5, mg * 0.5, 0, 0, 0, dog * 10 / 4, 0, dgg * 10 / 4}},
        // lg = lp: the gas zone's mean end point, no Sg derivative; no oil, no water.
        {{0, 0, mg, 0, 0, 0, 0, 0, 0}},
        // lw = 0 at the WOC, lg = 0 below the GOC: oil alone, its derivatives zeroed with the others.
        {{0, mo, 0, 0, 0, 0, 0, 0, 0}},
        // lg 0, lo 2, lw 2: the Sw derivatives over the perforated length, oil's kept.
        {{mw * 0.5, mo * 0.5, 0, dww * 10 / 4, 0, dow * 10 / 4, 0, 0, 0}},
        // Region 2 holds half of every end point.
        {{KRW / 2, KRO / 2, KRG / 2, dww / 2, dwg / 2, dow / 2, dog / 2, cell.v[7] / 2, dgg / 2}},
    };
    for (int c = 1; c <= n; ++c) {
        SCOPED_TRACE(cases[c - 1].name);
        const Nine got = completion_values(c);
        for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(got.v[i], expected[c - 1].v[i]) << NINE[i];
    }
    EXPECT_NE(dwg, 0.0);
    EXPECT_NE(cell.v[7], 0.0);
}

// A zone of no thickness with a length in the interval (contacts that meet, by rounding) leaves
// its phase at 0, not 0/0; partial water-oil intervals follow the WOC; oil-gas runs have no Sw
// derivative of gas; nothing above the last completion is written, nothing at all without wells.
TEST_F(Completions, ZeroZoneTwoPhaseRunsAndUntouchedMembers) {
    const double no_oil[4] = {0, 0, 0, 0};
    sl.zones(1, W, no_oil, G);
    completions(1, 1);
    WELCTL.KRCMP(1) = 1;
    CMPKR.PERFTP(1) = 1001;
    CMPKR.PERFBT(1) = 1008;
    CMPKR.KRWC(2) = 7.0;
    sl.propsk();
    EXPECT_EQ(CMPKR.KROC(1), 0.0);
    EXPECT_EQ(CMPKR.DKROCG(1), 0.0);
    EXPECT_EQ(CMPKR.DKROCW(1), 0.0);
    EXPECT_DOUBLE_EQ(CMPKR.KRGC(1), GASCEL.KRG(1) / 0.2 / 7);
    EXPECT_EQ(CMPKR.KRWC(2), 7.0);

    // Water-oil, the top 2 m of oil and 2 m of water below the WOC at 1007 m.
    sl.zones(1, W, O, G);
    phases(1, 1, 0);
    CMPKR.PERFTP(1) = 1005;
    CMPKR.PERFBT(1) = 1009;
    sl.propsk();
    EXPECT_DOUBLE_EQ(CMPKR.KROC(1), OILCEL.KRO(1) / 0.5 * 0.5);
    EXPECT_DOUBLE_EQ(CMPKR.KRWC(1), WATCEL.KRW(1) / 0.3 * 0.5);
    EXPECT_DOUBLE_EQ(CMPKR.DKROCW(1), OILCEL.DKROW(1) * 10 / 4);
    EXPECT_DOUBLE_EQ(CMPKR.DKRWCW(1), WATCEL.DKRWW(1) * 10 / 4);
    EXPECT_EQ(CMPKR.KRGC(1), 0.0);

    // Oil-gas in a region of its own: the cell's gas has an Sw derivative, the completion none.
    phases(0, 1, 1);
    WELCTL.KRCMP(1) = 2;
    CMPKR.PERFTP(1) = 1000;
    CMPKR.PERFBT(1) = 1010;
    sl.propsk();
    EXPECT_NE(GASCEL.DKRGW(1), 0.0);
    EXPECT_EQ(CMPKR.DKRGCW(1), 0.0);
    EXPECT_DOUBLE_EQ(CMPKR.DKRGCG(1), GASCEL.DKRGG(1) / 2);

    WELIDX.NWELLS = 0;
    CMPKR.KRWC(1) = 7.0;
    sl.propsk();
    EXPECT_EQ(CMPKR.KRWC(1), 7.0);
}

// The column of the three-phase deck in its equilibrium state (GOC 1002.5 m, WOC 1013.5 m, 8 m
// cells from 998, 1002, 1006, 1010 and 1009.5 m) with the default mixing zone: gas a little way
// into the upper mixing zone of cell 2 (row 6, x = 0.625, oil that gas has reached), the WOC in
// the lower mixing zone of cell 3 (row 2, x = 0.375, oil that displaced water).
TEST_F(SegregatedKr, EquilibriumColumnFaces) {
    cells(5);
    const double top[5] = {998, 1002, 1006, 1010, 1009.5};
    const double sw[5] = {0.25, 0.25, 0.296875, 0.671875, 0.625}, sg[5] = {0.421875, 0.046875, 0, 0, 0};
    SATTAB.SWC(1) = 0.25;
    SATTAB.SWL(1) = 0.125;
    SATTAB.SORW(1) = 0.25;
    SATTAB.SORG(1) = 0.375;
    SATTAB.SGCR(1) = 0.0625;
    for (int L = 1; L <= 5; ++L) {
        DEPTHS.DEPTH(L) = top[L - 1] + 4.0;
        DEPTHS.GROSS(L) = 8.0;
        SOLN.WSAT(L) = sw[L - 1];
        SOLN.GSAT(L) = sg[L - 1];
        SOLN.OSAT(L) = 1.0 - sw[L - 1] - sg[L - 1];
        // The equilibrium contacts in the cell, as the history starts.
        const double zw = std::clamp(1013.5, top[L - 1], top[L - 1] + 8), zg = std::clamp(1002.5, top[L - 1], top[L - 1] + 8);
        WATCEL.WOCMAX(L) = WATCEL.WOCMIN(L) = zw;
        GASCEL.GOCMAX(L) = GASCEL.GOCMIN(L) = zg;
    }
    sl.propsg();
    sl.propsk();
    const double gas[5] = {0.45703125, 0.05078125, 0, 0, 0};
    const double up[5] = {0, 0.1875, 0.875, 0.875, 0.875}, down[5] = {0.875, 0.875, 0.234375, 0, 0};
    for (int L = 1; L <= 5; ++L) {
        SCOPED_TRACE(L);
        EXPECT_NEAR(GASCEL.KRG(L), gas[L - 1], 1e-12);
        EXPECT_NEAR(OILCEL.KROF(1, L), up[L - 1], 1e-7);
        EXPECT_NEAR(OILCEL.KROF(2, L), down[L - 1], 1e-7);
    }
}

}  // namespace
