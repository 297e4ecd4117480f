// OVERRD driven directly on override cards over prepared blocks: what it writes back, the Rs
// reset against the saturated value, the RS/BUBBLEP order, the saturation scaling and its
// warnings. A linear oil table: Rs = 50 at 1.0E7 Pa and 100 at 2.0E7 Pa (Pb the inverse).
// Error stops (which end in the error pass) are run end to end in overrides_e2e_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/ilwarr.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/init/overrd.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/init/sattab.hpp"
#include "simulator/init/unit_sets.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/step_control.hpp"
#include "tests/simulator/init/deck_units.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace fs = std::filesystem;

namespace {

using Records = std::vector<std::string>;

const std::string WARNING_BANNER = [] {
    std::string b = " ";
    for (int i = 0; i < 6; ++i) b += "===== WARNING =====";
    return b;
}();
const std::string WARNING_PB_AFTER_RS =
    "     BUBBLE-POINT PRESSURE (PB) OVERRIDES WERE ENTERED FOLLOWING SOLUTION GAS-OIL RATIO (RS) "
    "OVERRIDES.";
const std::string WARNING_RS_AFTER_PB =
    "     SOLUTION GAS-OIL RATIO (RS) OVERRIDES WERE ENTERED FOLLOWING BUBBLE-POINT PRESSURE (PB) "
    "OVERRIDES.";

class Overrd : public init_test::DeckUnitsTest {
protected:
    std::vector<double> work = std::vector<double>(11 * static_cast<std::size_t>(MXCELL));
    int KEY = 0;
    Records dbg;

    // Three cells in a row (NX = 3), all active unless `inactive` names one; SI units. Every
    // cell: bulk volume 1000 m3, porosity 0.2, TX 1.0E-12 m3, P 1.5E7 Pa with Rs 75 (saturated),
    // Sw 0.3, So 0.7, Sg 0; connate water 0.2. `prepare` changes the blocks before the call.
    void run(const std::string& cards, const std::function<void()>& prepare = {},
             int inactive = 0, int utype = 3) {
        ASSERT_NO_FATAL_FAILURE(open_deck(cards + "TIME 1\n"));
        INPSTA = {};

        GRIDMP.NX = 3, GRIDMP.NY = 1, GRIDMP.NZ = 1;
        GRIDMP.NKR = 1;
        GRIDMP.IWAT = GRIDMP.IOIL = GRIDMP.IGAS = 1;
        number_active_cells([&](int n) { return n != inactive; });
        UNITCV.UTYPE = utype;
        copy_unit_set();
        for (int L = 1; L <= GRIDMP.NACT; ++L) {
            GRIDMP.IKRREG(L) = 1;
            ROCK.VBULK(L) = 1000.0;
            ROCK.PORREF(L) = 0.2;
            TRANS.TX(L) = 1.0e-12;
            TRANS.TY(L) = 0.0;
            TRANS.TZ(L) = 2.0e-13;
            OLDSOL.POLD(L) = 1.5e7;
            OLDSOL.RSOLD(L) = 75.0;
            OLDSOL.SWOLD(L) = 0.3;
            OLDSOL.SOOLD(L) = 0.7;
            OLDSOL.SGOLD(L) = 0.0;
        }
        SATTAB.SWC(1) = 0.2;
        PVTOIL.OPMIN = 1.0e7, PVTOIL.OPRNG = 1.0e7;
        PVTOIL.ORSMIN = 50.0, PVTOIL.ORSRNG = 50.0;
        for (int k = 1; k <= MXTABL; ++k) {
            PVTOIL.ORSSL(k) = 50.0, PVTOIL.ORSIN(k) = 50.0;
            PVTOIL.OPBSL(k) = 1.0e7, PVTOIL.OPBIN(k) = 1.0e7;
        }
        if (prepare) prepare();

        static const std::string CMPNAM[1] = {std::string(10, ' ')};
        ASSERT_EQ(ILWARR(KEY, std::span<const std::string>(CMPNAM, 1), 0), 0);
        double* w[11];
        for (int i = 0; i < 11; ++i) w[i] = work.data() + static_cast<std::size_t>(i) * MXCELL;
        OVERRD(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9], w[10], KEY);
        rt::flush(99);
        dbg = dir.records("CASE.DBG");
    }

    // Working array `slot` (1 POREVOLUME .. 10 PRESS) at grid cell n after the call.
    double working(int slot, int n) const {
        return work[static_cast<std::size_t>(slot) * MXCELL + n - 1];
    }
    int count(const std::string& record) const { return kt::count_record(dbg, record); }
};

std::string cell(int i, int L) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "     CELL %5d    1    1 (ACT #%5d)", i, L);
    return buf;
}

// The first case: RS 65 then BUBBLEP 1.4E7 (warning 1, Rs 70 from the bubble point),
// reset to the saturated 50 at the overridden 1.0E7 Pa (warning 4 with the Rs before the reset);
// the saturations scaled above connate water, a sum of 1.001 included, one of 1 untouched.
TEST_F(Overrd, RsFromBubblePointResetAndSaturationsScaled) {
    run("PRESS\nALL = 1.0E7\nRS\nALL = 65\nBUBBLEP\nALL = 1.4E7\n"
        "WATERSAT\nCELLS 1 3 1 1 1 1 = 0.4 0.300 0.2\nOILSAT\nCELLS 1 3 1 1 1 1 = 0.56 0.701 0.8\n");
    EXPECT_EQ(KEY, 0);
    EXPECT_EQ(INPSTA.INPERR, 0);
    EXPECT_EQ(count(WARNING_PB_AFTER_RS), 1);
    EXPECT_EQ(count("     RS VALUES WILL BE REPLACED BY VALUES DETERMINED BY THE SATURATED OIL RS "
                    "AT PB WHERE THE DATA OVERLAP."),
              1);
    const int w4 = kt::find_record(
        dbg, cell(1, 1) + " HAS RS OF     70.000 RS OF SATURATED OIL IS     50.000.  THE RS OF THE "
                          "CELL HAS BEEN RESET.");
    ASSERT_GE(w4, 3);
    EXPECT_EQ(dbg[w4 - 1], WARNING_BANNER);
    EXPECT_EQ(dbg[w4 - 2], "");
    EXPECT_EQ(dbg[w4 - 3], "");
    EXPECT_EQ(count(WARNING_BANNER), 4);
    const double sw[3] = {0.41052631578947, 0.29987515605493, 0.2};
    const double so[3] = {0.58947368421053, 0.70012484394507, 0.8};
    for (int L = 1; L <= 3; ++L) {
        EXPECT_DOUBLE_EQ(OLDSOL.POLD(L), 1.0e7);
        EXPECT_NEAR(OLDSOL.RSOLD(L), 50.0, 1e-12);
        EXPECT_NEAR(OLDSOL.SWOLD(L), sw[L - 1], 1e-13) << L;
        EXPECT_NEAR(OLDSOL.SOOLD(L), so[L - 1], 1e-13) << L;
        EXPECT_EQ(OLDSOL.SGOLD(L), 0.0);
    }
    EXPECT_EQ(OLDSOL.SWOLD(3), 0.2);  // a sum of exactly 1 is left as it was
    // The rock and transmissibilities write back their own start values.
    EXPECT_DOUBLE_EQ(ROCK.PORREF(2), 0.2);
    EXPECT_DOUBLE_EQ(TRANS.TX(2), 1.0e-12);
    EXPECT_DOUBLE_EQ(TRANS.TZ(3), 2.0e-13);
}

// The Rs tests and the RS/BUBBLEP order, one case per row: the cells' Rs afterwards and the
// warnings written.
TEST_F(Overrd, GasOilRatioCases) {
    struct Case {
        const char* name;
        std::string cards;
        std::function<void()> prepare;
        double rs[3];
        Records present;  // records that must be in CASE.DBG
        int warnings;     // number of warning boxes
        double sw1;       // water saturation of cell 1 afterwards
    };
    const Case cases[] = {
        {"pressure alone resets the over-saturated cells and leaves the saturations",
         "PRESS\nCELLS 1 2 1 1 1 1 = 1.0E7 1.0E7\n",
         [] { OLDSOL.SWOLD(1) = 0.2; },  // a sum of 0.9: not scaled without a saturation card
         {50.0, 50.0, 75.0},
         {cell(1, 1) + " HAS RS OF     75.000 RS OF SATURATED OIL IS     50.000.  THE RS OF THE "
                       "CELL HAS BEEN RESET.",
          cell(2, 2) + " HAS RS OF     75.000 RS OF SATURATED OIL IS     50.000.  THE RS OF THE "
                       "CELL HAS BEEN RESET."},
         2, 0.2},
        {"an Rs within 0.1 % above the saturated value stays", "PRESS\nALL = 1.5E7\n",
         [] { OLDSOL.RSOLD(1) = 75.07; },
         {75.07, 75.0, 75.0}, {}, 0, 0.3},
        {"BUBBLEP then RS: the RS values win where given", "BUBBLEP\nALL = 1.2E7\nRS\nCELLS 1 1 1 1 1 1 = 55\n",
         {}, {55.0, 60.0, 60.0}, {WARNING_RS_AFTER_PB}, 1, 0.3},
        {"RS then BUBBLEP: the Rs follows the bubble point where given",
         "RS\nALL = 52\nBUBBLEP\nCELLS 2 2 1 1 1 1 = 1.3E7\nPRESS\nALL = 1.6E7\n", {},
         {52.0, 65.0, 52.0}, {WARNING_PB_AFTER_RS}, 1, 0.3},
        {"BUBBLEP 0 gives Rs 0, a negative one leaves Rs",
         "BUBBLEP\nCELLS 1 2 1 1 1 1 = 0 -1\n", {}, {0.0, 75.0, 75.0},
         {cell(1, 1) + " HAS RS OF 0.0.  RS OF SATURATED OIL IS     75.000"}, 1, 0.3},
        {"undersaturated oil beside free gas is reset",
         "GASSAT\nCELLS 1 1 1 1 1 1 = 0.1\nOILSAT\nCELLS 1 1 1 1 1 1 = 0.6\nPRESS\nALL = 1.5E7\n",
         [] { OLDSOL.RSOLD(1) = 60.0; }, {75.0, 75.0, 75.0},
         {cell(1, 1) + " HAS RS OF     60.000 AND A SG OF      0.100",
          "     ; RS OF SATURATED OIL IS     75.000.  THE RS OF THE CELL HAS BEEN RESET."},
         1, 0.3},
        {"undersaturated oil without free gas stays", "PRESS\nALL = 1.5E7\n",
         [] { OLDSOL.RSOLD(2) = 60.0; }, {75.0, 60.0, 75.0}, {}, 0, 0.3},
        {"a cell without oil is not tested", "PRESS\nALL = 1.0E7\n",
         [] { OLDSOL.SOOLD(3) = 0.0, OLDSOL.SWOLD(3) = 1.0; }, {50.0, 50.0, 75.0}, {}, 2, 0.3},
        {"transmissibilities alone set no state flag", "XTRANS\nALL = 1.0E-12\n",
         [] { OLDSOL.POLD(1) = 1.0e7; }, {75.0, 75.0, 75.0}, {}, 0, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.cards, c.prepare);
        EXPECT_EQ(INPSTA.INPERR, 0);
        for (int L = 1; L <= 3; ++L) EXPECT_NEAR(OLDSOL.RSOLD(L), c.rs[L - 1], 1e-9) << L;
        for (const std::string& r : c.present) EXPECT_EQ(count(r), 1) << r;
        EXPECT_EQ(count(WARNING_BANNER), c.warnings);
        EXPECT_DOUBLE_EQ(OLDSOL.SWOLD(1), c.sw1);
        TearDown();
        SetUp();
    }
}

// The saturation pass over one cell (cell 1 overridden, Sg given): Sw, So, Sg afterwards.
TEST_F(Overrd, SaturationCases) {
    struct Case {
        const char* name;
        double swc;
        double sw, so, sg;
        std::function<void()> prepare;
        double want_sw, want_so, want_sg;
        std::string warning;  // record of a warning box, or empty
    };
    const Case cases[] = {
        {"within 1E-5 of 1 unchanged", 0.2, 0.3, 0.700009, 0.0, {}, 0.3, 0.700009, 0.0, ""},
        {"0.96 scaled above connate water", 0.2, 0.3, 0.56, 0.1, {}, 0.2 + 0.1 / 0.76 * 0.8,
         0.56 / 0.76 * 0.8, 0.1 / 0.76 * 0.8, ""},
        {"below connate with a sum of 1: no warning", 0.2, 0.15, 0.75, 0.1, {}, 0.15, 0.75, 0.1,
         ""},
        {"below connate, scaled", 0.2, 0.15, 0.7, 0.12, {}, 0.15, 0.7 * 0.85 / 0.82,
         0.12 * 0.85 / 0.82,
         cell(1, 1) + " HAS A WATER SATURATION < CONNATE; SW, SWC =  0.1500  0.2000"},
        {"below connate with nothing to scale stays", 0.99, 0.97, 0.0, 0.0, {}, 0.97, 0.0, 0.0,
         cell(1, 1) + " HAS A WATER SATURATION < CONNATE; SW, SWC =  0.9700  0.9900"},
        {"at connate with nothing to scale stays", 0.97, 0.97, 0.0, 0.0, {}, 0.97, 0.0, 0.0, ""},
        {"no water: Sw is connate", 0.2, 0.5, 0.7, 0.1,
         [] {
             GRIDMP.IWAT = 0;
             OLDSOL.SOOLD(2) = OLDSOL.SOOLD(3) = 0.8;
         },
         0.2, 0.7, 0.1, ""},
        {"no gas: Sg is 0", 0.2, 0.3, 0.7, 0.04, [] { GRIDMP.IGAS = 0; }, 0.3, 0.7, 0.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char cards[256];
        std::snprintf(cards, sizeof cards,
                      "WATERSAT\nCELLS 1 1 1 1 1 1 = %.9g\nOILSAT\nCELLS 1 1 1 1 1 1 = %.9g\n"
                      "GASSAT\nCELLS 1 1 1 1 1 1 = %.9g\n",
                      c.sw, c.so, c.sg);
        run(cards, [&] {
            SATTAB.SWC(1) = c.swc;
            if (c.prepare) c.prepare();
        });
        EXPECT_EQ(INPSTA.INPERR, 0);
        EXPECT_FALSE(std::isnan(OLDSOL.SWOLD(1)) || std::isnan(OLDSOL.SOOLD(1)));
        EXPECT_NEAR(OLDSOL.SWOLD(1), c.want_sw, 1e-14);
        EXPECT_NEAR(OLDSOL.SOOLD(1), c.want_so, 1e-14);
        EXPECT_NEAR(OLDSOL.SGOLD(1), c.want_sg, 1e-14);
        EXPECT_EQ(count(WARNING_BANNER), c.warning.empty() ? 0 : 1);
        if (!c.warning.empty()) {
            EXPECT_EQ(count(c.warning), 1);
        }
        TearDown();
        SetUp();
    }
}

// Pore volume: into porosity with a bulk volume, into bulk volume with only a porosity, both
// from nothing; a value in an inactive cell is ignored. ENGLISH units: barrels.
TEST_F(Overrd, PoreVolumeWriteBack) {
    // Cell 1 is inactive (its value 0 is no error): the active cells are 2 (ACT 1) and 3.
    run("POREVOLUME\nCELLS 1 3 1 1 1 1 = 0 200 300\n",
        [] {
            ROCK.VBULK(1) = 0.0, ROCK.PORREF(1) = 0.0;
            ROCK.VBULK(2) = 0.0, ROCK.PORREF(2) = 0.25;
        },
        1, 1);
    const double bbl = UNITCV.CFLVOL;
    ASSERT_EQ(GRIDMP.NACT, 2);
    EXPECT_EQ(INPSTA.INPERR, 0);
    EXPECT_DOUBLE_EQ(ROCK.VBULK(1), 200.0 * bbl);
    EXPECT_EQ(ROCK.PORREF(1), 1.0);
    EXPECT_DOUBLE_EQ(ROCK.VBULK(2), 300.0 * bbl / 0.25);
    EXPECT_EQ(ROCK.PORREF(2), 0.25);
    for (int slot = 2; slot <= 10; ++slot) EXPECT_EQ(working(slot, 1), -99999.0) << slot;

    TearDown();
    SetUp();
    run("POREVOLUME\nALL = 100\n", [] { ROCK.VBULK(2) = 0.0, ROCK.PORREF(2) = 0.25; });
    EXPECT_DOUBLE_EQ(ROCK.VBULK(2), 400.0);
    EXPECT_EQ(ROCK.PORREF(2), 0.25);
    EXPECT_DOUBLE_EQ(ROCK.PORREF(1), 0.1);
}

// Start values in deck units and a COPY between override arrays: ENGLISH pressures in psi,
// XTRANS copied into YTRANS; every array's start value of an unchanged cell comes back.
TEST_F(Overrd, StartValuesInDeckUnitsAndCopies) {
    run("XTRANS\nCELLS 1 1 1 1 1 1 * 2\nYTRANS\nCOPY XTRANS\nPRESS\nCELLS 2 2 1 1 1 1 + 100\n"
        "ZTRANS\nCOPY POREVOLUME\n",
        {}, 0, 1);
    const double psi = UNITCV.CFPRES;
    const double kh = UNITCV.CFKH;
    EXPECT_DOUBLE_EQ(working(10, 1), 1.5e7 / psi);
    EXPECT_DOUBLE_EQ(working(9, 1), 1.5e7 / psi);  // Pb of the saturated Rs 75
    EXPECT_DOUBLE_EQ(working(8, 1), 75.0 / UNITCV.CFGOR);
    EXPECT_DOUBLE_EQ(TRANS.TX(1), 2.0e-12);
    EXPECT_DOUBLE_EQ(TRANS.TY(1), 2.0e-12);
    EXPECT_DOUBLE_EQ(TRANS.TY(2), 1.0e-12);
    EXPECT_DOUBLE_EQ(TRANS.TZ(3), 1000.0 * 0.2 / UNITCV.CFLVOL * kh);
    EXPECT_DOUBLE_EQ(OLDSOL.POLD(2), (1.5e7 / psi + 100.0) * psi);
    EXPECT_DOUBLE_EQ(OLDSOL.POLD(1), 1.5e7);
    EXPECT_EQ(INPSTA.INPERR, 0);
}

}  // namespace
