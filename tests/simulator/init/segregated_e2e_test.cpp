// KOVRA_RUN on small SI decks of the segregated distribution: the end-point tables and the
// fluid-flow banner in CASE.PRN, the initial contact and potential maps that the in-cell contacts
// and pseudo capillary pressures give, and the end-point faults reported before the error pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"
#include "tests/simulator/support/deck_run.hpp"

namespace {

using kt::fields;
using kt::map_values;
using kt::run_deck;
using kt::RunResult;

const std::string KRWENDP = "KRWENDP\n0.25 0.125 0.75 0.5 0.375 0.25\n";
const std::string KROENDP = "KROENDP\n0.25 0.375 0.875 0.625 0.5 0.375\n";
const std::string KRGENDP = "KRGENDP\n0.0625 0.8125 0.6875 0.5625 0.4375\n";

// The shared deck of cut cells with the water and oil end points, WCONNATE 0.3125 and the
// potential, saturation and contact maps.
kt::ContactDeck base_deck() {
    kt::ContactDeck d;
    d.output = "MAPSRECUR\nWATPOTEN OILPOTEN WSAT OSAT\nWOCDEPTH GOCDEPTH\n";
    d.rock = KRWENDP + KROENDP + "WCONNATE 0.3125\n";
    return d;
}

TEST(SegregatedE2E, WaterOilEndPointTableBannerAndInitialMaps) {
    const RunResult r = run_deck(base_deck().text());
    EXPECT_EQ(r.status, 0);

    const int table = kt::find_record(r.prn, "     I                     WATER - OIL                     I");
    ASSERT_GT(table, 0);
    const std::vector<std::string> expected{
        "     I                     WATER - OIL                     I",
        "     I           RELATIVE PERMEABILITY REGION  1           I",
        "     I                                                     I",
        "     I                  SEGREGATED OPTION                  I",
        "     I                                                     I",
        "     I_____________________________________________________I",
        "",
        "",
        "       MOBILE PHASE        SW           SO           KRW          KRO    ",
        "      --------------    ---------    ---------    ---------    --------- ",
        "",
        "           OIL            0.25000      0.75000       0.00000      0.87500",
        "           OIL            0.12500      0.87500       0.00000      0.62500",
        "          WATER           0.75000      0.25000       0.50000      0.00000",
        "          WATER           1.00000      0.00000       0.75000      0.00000"};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(r.prn[table + i], expected[i]) << i;
    EXPECT_GT(kt::find_record(r.prn, "     I         FULLY-SEGREGATED FLUID FLOW OPTION          I", table), table);

    // KRWENDP's connate water (0.25) stands above the contact, not WCONNATE's 0.3125.
    EXPECT_EQ(map_values(r.prn, "     INITIAL WATER SATURATION"), fields({"0.2500", "0.4375", "0.8125", "1.0000"}));
    EXPECT_EQ(map_values(r.prn, "     INITIAL DEPTH TO WATER-OIL CONTACT     (M)     "),
              fields({"1008.0", "1010.0", "1010.0", "1012.0"}));
    // Oil 640 kg/m3 over water 1000 kg/m3: centres below the contact correct the oil pressure.
    EXPECT_EQ(map_values(r.prn, "     INITIAL OIL POTENTIAL CORRECTION     (PA)    "),
              fields({"0.0", "0.0", "-7060.8", "-14121.6"}));
    EXPECT_EQ(map_values(r.prn, "     INITIAL WATER POTENTIAL CORRECTED TO ORIGINAL WOC    (PA)    "),
              fields({"0.0", "20062762.6", "20062762.6", "20062762.6"}));
    EXPECT_EQ(map_values(r.prn, "     INITIAL OIL POTENTIAL CORRECTED TO ORIGINAL WOC    (PA)    "),
              fields({"20062762.6", "20062762.6", "20062762.6", "0.0"}));
}

// A contact within rounding of a face lies on it: with the water-oil contact a unit in the last
// place below 1012 m, the top of the fourth cell, that cell starts without oil, as with the
// contact exactly on its top (a cell counted as cut would hold an oil saturation near 1E-13 and
// an oil potential).
TEST(SegregatedE2E, AContactWithinRoundingOfAFaceLiesOnIt) {
    for (const char* woc : {"1012.0", "1012.0000000000001"}) {
        SCOPED_TRACE(woc);
        kt::ContactDeck d = base_deck();
        d.equil = std::string("UNDERSATEQ1 1000.0 2.0E7 ") + woc + " 1.0E7\n";
        const RunResult r = run_deck(d.text());
        EXPECT_EQ(r.status, 0);
        const auto oil = map_values(r.prn, "     INITIAL OIL POTENTIAL CORRECTED TO ORIGINAL WOC    (PA)    ");
        ASSERT_EQ(oil.size(), 4u);
        EXPECT_EQ(oil[3], fields({"0.0"})[0]);
        EXPECT_EQ(map_values(r.prn, "     INITIAL DEPTH TO WATER-OIL CONTACT     (M)     ")[3], fields({"1012.0"})[0]);
    }
}

TEST(SegregatedE2E, ThreePhaseColumnPotentials) {
    kt::ContactDeck d = base_deck();
    d.formulation = "OWG IMPLICIT SEGREGATED";
    d.three_phase_row();
    d.output = "MAPSRECUR\nOILPOTEN GASPOTEN OSAT\n";
    d.rock = KRWENDP + KROENDP + KRGENDP;
    const RunResult r = run_deck(d.text());
    EXPECT_EQ(r.status, 0);
    EXPECT_GT(kt::find_record(r.prn, "     I                  WATER - OIL - GAS                  I"), 0);
    // Cell 1's centre lies in its gas cap, cell 4's in its water zone, cell 5's on the WOC.
    EXPECT_EQ(map_values(r.prn, "     INITIAL OIL POTENTIAL CORRECTION     (PA)    "),
              fields({"-2510.5", "0.0", "0.0", "-1765.2", "0.0"}));
    EXPECT_EQ(map_values(r.prn, "     INITIAL OIL POTENTIAL CORRECTED TO ORIGINAL WOC    (PA)    "),
              std::vector<std::string>(5, "  10069038.8"));
    EXPECT_EQ(map_values(r.prn, "     INITIAL GAS POTENTIAL CORRECTED TO ORIGINAL WOC    (PA)    "),
              fields({"10013807.8", "10013807.8", "0.0", "0.0", "0.0"}));
}

TEST(SegregatedE2E, OilGasEndPointTableShowsTheConnateWater) {
    kt::ContactDeck d = base_deck();
    d.formulation = "OG IMPLICIT SEGREGATED";
    d.size = "1 1 1";
    d.output = "";
    d.gas = kt::HEAVY_GAS;
    d.equil = "SATEQ1 1002.0 1100.0 1.0E7\n";
    d.tops = "ALL = 1000.0\n";
    // The end-point cards stand before WCONNATE in the section.
    d.rock = KROENDP + KRGENDP + "WCONNATE 0.125\n";
    const RunResult r = run_deck(d.text());
    const int table = kt::find_record(r.prn, "     I                      OIL - GAS                      I");
    ASSERT_GT(table, 0);
    EXPECT_EQ(r.prn[table + 3], "     I      CONNATE (INITIAL) WATER SATURATION 0.1250      I");
    EXPECT_EQ(r.prn[table + 4], "     I                  SEGREGATED OPTION                  I");
    EXPECT_EQ(r.prn[table + 9], "       MOBILE PHASE        SO           SG           KRO          KRG    ");
    EXPECT_EQ(r.prn[table + 12], "           OIL            0.87500      0.00000       0.87500      0.00000");
    EXPECT_EQ(r.prn[table + 13], "           OIL            0.81250      0.06250       0.50000      0.00000");
    EXPECT_EQ(r.prn[table + 14], "           GAS            0.37500      0.50000       0.00000      0.56250");
    EXPECT_EQ(r.prn[table + 15], "           GAS            0.00000      0.87500       0.00000      0.81250");
}

// End-point faults: each region's lines in CASE.DBG, then the error pass (status 1).
TEST(SegregatedE2E, EndPointFaultsEndInTheErrorPass) {
    const std::string close = "     THE RUN WILL TERMINATE AFTER PROCESSING REMAINDER OF DATA.";
    struct Case {
        const char* name;
        std::string formulation, regions, rock;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"water card twice, no oil card", "OW IMPLICIT SEGREGATED", "NREGIONS 2\n",
         KRWENDP + KRWENDP + "KRWENDP 2\n0.25 0.125 0.75 0.5 0.375 0.25\n" + KROENDP,
         {"     WATER END POINT WAS MISSING FOR REGION   1", "     OIL END POINT KR DATA WAS MISSING FOR REGION   2"}},
        {"SWL + SORW = 1", "OW IMPLICIT SEGREGATED", "",
         "KRWENDP\n0.25 0.75 0.75 0.5 0.375 0.25\n" + KROENDP,
         {"     END POINTS LEAVE NO MOBILE SATURATION RANGE FOR REGION   1"}},
        {"no gas card", "OWG IMPLICIT SEGREGATED", "", KRWENDP + KROENDP,
         {"     GAS END POINT KR DATA WAS MISSING FOR REGION   1"}},
        {"mixed, connate water at the residual oil row", "OW IMPLICIT MIXED", "",
         "WATEROILPERM\n0.2 0.0 1.0 0.0\n0.5 0.3 0.0 0.0\n1.0 1.0 0.0 0.0\nWCONNATE 0.5\n",
         {"     END POINTS LEAVE NO MOBILE SATURATION RANGE FOR REGION   1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kt::ContactDeck d = base_deck();
        d.formulation = c.formulation;
        d.regions = c.regions;
        d.rock = c.rock;
        if (c.formulation.rfind("OWG", 0) == 0) d.gas = kt::HEAVY_GAS;
        const RunResult r = run_deck(d.text());
        EXPECT_EQ(r.status, 1);
        int from = 0;
        for (const std::string& line : c.lines) {
            const int at = kt::find_record(r.dbg, line, from);
            ASSERT_GE(at, from) << line;
            EXPECT_EQ(r.dbg[at + 1], "");
            EXPECT_EQ(r.dbg[at + 2], close);
            from = at + 1;
        }
        EXPECT_GT(kt::find_record(r.prn, " ***   AN ERROR OCCURRED WHILE PROCESSING THE  ***"), 0);
    }
}

}  // namespace
