// KOVRA_RUN on decks whose rock-fluid section is the point: the completed saturation tables, the
// rock box and the fluid-flow banner in CASE.PRN, and faulty tables reported region by region
// before the error pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"

namespace {

// The clean three-phase deck with the rock-fluid section `section`.
std::string deck_with(const std::string& section) {
    std::string deck = kt::shared_deck("clean_3phase.deck");
    const std::size_t a = deck.find("WATEROILPERM");
    deck.replace(a, deck.find("UNDERSATEQ1") - a, section);
    return deck;
}

std::string error_banner() {
    std::string b = " ";
    for (int i = 0; i < 6; ++i) b += "=====  ERROR  =====";
    return b;
}

TEST(SaturationE2E, CompletedTablesRockBoxAndTheBannerOfAnOpenDistribution) {
    std::string deck = deck_with(
        "WATEROILPERM\n0.20 0.0 0.8 0.0\n0.40 0.1 0.4 0.0\n0.60 0.3 0.1 0.0\n0.70 0.4 0.0 0.0\n0.80 0.5 0.0 0.0\n"
        "OILGASPERM\n0.05 0.0 0.6 0.0\n0.20 0.1 0.4 0.0\n0.40 0.3 0.1 0.0\n0.50 0.5 0.0 0.0\n0.60 0.7 0.0 0.0\n"
        "RCOMPRESS 4.0E-06 3500\n");
    deck = kt::replace_card(deck, "FORMULATION", "FORMULATION OWG IMPLICIT");
    kt::CaseDir dir;
    dir.write_deck(deck);
    dir.run();
    const std::vector<std::string> prn = dir.records("CASE.PRN");

    const int water = kt::find_record(prn, "     I                     WATER - OIL                     I");
    ASSERT_GT(water, 0);
    EXPECT_EQ(prn[water + 15], "       1.00000        0.80000        0.00000           0.0");
    const int gas = kt::find_record(prn, "     I                      GAS - OIL                      I", water);
    ASSERT_GT(gas, water);
    EXPECT_EQ(prn[gas + 8], "       0.00000        0.00000        0.80000           0.0");
    EXPECT_EQ(prn[gas + 14], "       0.80000        0.80000        0.00000           0.0");
    EXPECT_GT(kt::find_record(prn, "      ROCK COMPRESSIBILITY  (1/PSI)               0.4000E-05", gas), gas);
    const int banner = kt::find_record(prn, "     I             DISPERSED FLUID FLOW OPTION             I", gas);
    ASSERT_GT(banner, gas);
    EXPECT_EQ(prn[banner + 4], "       ASSUME FLUIDS ARE FULLY DISPERSED.");
    EXPECT_EQ(prn[banner + 7], "       IN CELLS, AND ASSUMING NO TRANSITION ZONE.");
    EXPECT_EQ(kt::find_record(prn, error_banner()), -1);
}

TEST(SaturationE2E, FaultyTablesOfTwoRegionsThenTheErrorPass) {
    std::string deck = deck_with(
        "WATEROILPERM 1\n0.2 0.0 1.0 0.0\n0.5 0.3 0.3 0.0\n0.8 0.2 0.0 0.0\n1.05 1.0 0.0 0.0\n"
        "WATEROILPERM 2\n0.2 0.0 1.0 0.0\n0.5 0.2 0.3 0.0\n0.8 0.6 0.0 0.0\n"
        "OILGASPERM 1\n0.0 0.0 1.0 0.0\n0.5 0.5 0.0 0.0\n0.8 1.0 0.0 0.0\n"
        "OILGASPERM 2\n0.0 0.0 1.0 0.0\n0.5 0.5 0.1 0.0\n0.8 1.0 1E-9 0.0\n"
        "RCOMPRESS 3.0E-06 14.7\n");
    deck = kt::insert_before(deck, "MODELSIZE", "NREGIONS 2");
    kt::CaseDir dir;
    dir.write_deck(deck);
    EXPECT_EQ(dir.run(), 1);
    const std::vector<std::string> dbg = dir.records("CASE.DBG");
    const std::vector<std::string> prn = dir.records("CASE.PRN");

    const int first = kt::find_record(dbg, "     RELATIVE PERMEABILITY REGION  1");
    ASSERT_GT(first, 0);
    EXPECT_EQ(dbg[first - 3], error_banner());
    EXPECT_EQ(dbg[first + 2], "     " + std::string("           INPUT WATER SATURATION > 1.0           "));
    EXPECT_EQ(kt::count_record(dbg, "     " + std::string("  INPUT WATER RELATIVE PERMEABILITY NOT MONOTONIC ")), 0);
    const int second = kt::find_record(dbg, "     RELATIVE PERMEABILITY REGION  2", first);
    ASSERT_GT(second, first);
    EXPECT_EQ(dbg[second + 2], "     " + std::string(" SORG IS NOT CONTAINED IN INPUT GAS/OIL KR TABLE  "));

    // Only region 2's water table is printed; the error pass follows the banner.
    EXPECT_EQ(kt::count_record(prn, "     I                     WATER - OIL                     I"), 1);
    const int table = kt::find_record(prn, "     I                     WATER - OIL                     I");
    EXPECT_EQ(prn[table + 1], "     I           RELATIVE PERMEABILITY REGION  2           I");
    const int banner = kt::find_record(prn, "     I             DISPERSED FLUID FLOW OPTION             I");
    ASSERT_GT(banner, table);
    EXPECT_GT(kt::find_record(prn, " ***   AN ERROR OCCURRED WHILE PROCESSING THE  ***", banner), banner);
}

TEST(SaturationE2E, OneRowTableAndMissingGasOilTable) {
    kt::CaseDir dir;
    dir.write_deck(deck_with("WATEROILPERM\n0.2 0.0 1.0 0.0\nRCOMPRESS 3.0E-06 14.7\n"));
    EXPECT_EQ(dir.run(), 1);
    const std::vector<std::string> dbg = dir.records("CASE.DBG");
    EXPECT_EQ(kt::count_record(dbg, "     RELATIVE PERMEABILITY REGION  1 TABLES MUST HAVE AT LEAST 2 ENTRIES"), 1);
    EXPECT_EQ(kt::count_record(dbg, "     GAS REL PREM TABLE WAS MISSING FOR REGION   1"), 1);
}

// WATEROILPOWER and OILGASPOWER after the tables: each writes a WARNING box that its numbers are
// not used, and the run is the run of the tables alone, file for file (the numbers used to be
// written over the first lines of the tables).
TEST(SaturationE2E, PowerLawCardsLeaveTheTablesAlone) {
    const std::string base = kt::shared_deck("driver_9x9.deck");
    std::string power = kt::insert_before(base, "RCOMPRESS", "WATEROILPOWER\n0.0 0.01 0.02 0.03 0.9 0.8");
    kt::CaseDir a, b;
    a.write_deck(base);
    b.write_deck(power);
    ASSERT_EQ(a.run(), 0) << a.stderr_text();
    ASSERT_EQ(b.run(), 0) << b.stderr_text();
    for (const char* file : {"CASE.SUM", "CASE.PRN", "CASE.SOL", "PreSatDataL.dat"})
        EXPECT_TRUE(a.read(file) == b.read(file)) << file;
    const std::vector<std::string> dbg = b.records("CASE.DBG");
    const int at = kt::find_record(dbg, " \"WATEROILPOWER\" CARD: ITS NUMBERS ARE NOT USED;");
    ASSERT_GE(at, 1);
    EXPECT_EQ(dbg[at - 1], " ====== WARNING: IN INPUT DECK READER: ILKR =======");
    EXPECT_EQ(dbg[at + 1], " THE RELATIVE PERMEABILITIES COME FROM THE TABLES ONLY");

    // The three-phase deck: OILGASPOWER after the gas-oil table leaves its printed table alone.
    const std::string three = kt::shared_deck("clean_3phase.deck");
    kt::CaseDir c, d;
    c.write_deck(three);
    d.write_deck(kt::insert_before(three, "RCOMPRESS", "OILGASPOWER\n0.0 0.1 0.2 0.9 0.8"));
    ASSERT_EQ(c.run(), 0) << c.stderr_text();
    ASSERT_EQ(d.run(), 0) << d.stderr_text();
    EXPECT_TRUE(c.read("CASE.PRN") == d.read("CASE.PRN"));
    EXPECT_GE(kt::find_record(d.records("CASE.DBG"), " \"OILGASPOWER\" CARD: ITS NUMBERS ARE NOT USED;"), 0);
}

// Dispersed and mixed runs follow krw only up to 1 - SORW (0.75 here) and krg only up to
// 1 - SWL - SORG (0.65): above, the look-up continues the line of the last two rows, whatever the
// rows there say. A table whose rows up there leave that line by more than rounding gets a WARNING
// box naming the card, the region, the saturation and, at its last such row, the row's value
// against the value used (krw 0.7471 at Sw 1, krg 1.18334 at Sg 0.8); the run goes on.
TEST(SaturationE2E, RowsAboveTheResidualOilOffTheContinuedLineGetAWarningBox) {
    const auto tables = [](const std::string& water_last, const std::string& gas_last) {
        return "WATEROILPERM\n0.20 0.0 0.9 0.0\n0.70 0.33058 0.00744 0.0\n0.75 0.4 0.0 0.0\n" + water_last +
               "OILGASPERM\n0.00 0.0 0.9 0.0\n0.60 0.67222 0.00533 0.0\n0.65 0.8 0.0 0.0\n" + gas_last +
               "RCOMPRESS 3.0E-06 14.7\n";
    };
    const std::string water_head = "     WATEROILPERM OF REGION  1: KRW ROWS ABOVE SW = 0.75000 ARE NOT USED.";
    const std::string gas_head = "     OILGASPERM OF REGION  1: KRG ROWS ABOVE SG = 0.65000 ARE NOT USED.";
    const struct {
        const char* what;
        std::string formulation, water_last, gas_last;
        bool water_box, gas_box;
    } cases[] = {
        {"rows of 1.0 and 3.0", "DISPERSED", "1.00 1.0 0.0 0.0\n", "0.80 3.0 0.0 0.0\n", true, true},
        {"the same, mixed", "MIXED", "1.00 1.0 0.0 0.0\n", "0.80 3.0 0.0 0.0\n", true, true},
        {"rows on the line", "DISPERSED", "0.90 0.60826 0.0 0.0\n1.00 0.7471 0.0 0.0\n", "0.80 1.18334 0.0 0.0\n",
         false, false},
        {"7E-7 off the line: rounding", "DISPERSED", "1.00 0.7471005 0.0 0.0\n", "", false, false},
        {"1.3E-5 off the line", "DISPERSED", "1.00 0.74711 0.0 0.0\n", "", true, false},
        {"a middle row off the line", "DISPERSED", "0.90 0.7 0.0 0.0\n1.00 0.7471 0.0 0.0\n", "", true, false},
        {"no rows above", "DISPERSED", "", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string deck = deck_with(tables(c.water_last, c.gas_last));
        deck = kt::replace_card(deck, "FORMULATION", "FORMULATION OWG IMPLICIT " + c.formulation);
        // Densities of the unit set, so that the terminal quotes these boxes.
        deck = kt::replace_card(deck, "WATPROP", "WATPROP 14.7 1.0 0.31 1.0 3.0E-06");
        deck = kt::replace_card(deck, "OILPROP", "OILPROP 0.74");
        deck = kt::replace_card(deck, "GASPROP", "GASPROP 0.7");
        kt::CaseDir dir;
        dir.write_deck(deck);
        ASSERT_EQ(dir.run(), 0) << dir.stderr_text();
        const std::vector<std::string> dbg = dir.records("CASE.DBG");
        EXPECT_EQ(kt::count_record(dbg, water_head), c.water_box ? 1 : 0);
        EXPECT_EQ(kt::count_record(dbg, gas_head), c.gas_box ? 1 : 0);
        const int water = kt::find_record(dbg, water_head);
        if (c.water_box && water > 0) {
            std::string banner = " ";
            for (int i = 0; i < 6; ++i) banner += "=====  WARNING  =====";
            EXPECT_EQ(dbg[water - 3], banner);
            EXPECT_EQ(dbg[water + 1],
                      "     ABOVE IT KRW CONTINUES THE STRAIGHT LINE THROUGH THE ROWS AT SW = 0.70000 AND 0.75000.");
            const std::string row = std::string(c.what) == "a middle row off the line"
                                        ? "AT SW = 0.90000 THE TABLE GIVES KRW = 0.7000000; THE RUN USES 0.6082600."
                                        : std::string(c.water_last).find("0.74711") != std::string::npos
                                              ? "AT SW = 1.00000 THE TABLE GIVES KRW = 0.7471100; THE RUN USES 0.7471000."
                                              : "AT SW = 1.00000 THE TABLE GIVES KRW = 1.000000; THE RUN USES 0.7471000.";
            EXPECT_EQ(dbg[water + 2], "     " + row);
            EXPECT_EQ(dbg[water + 4], "     THE RUN WILL CONTINUE.");
        }
        const int gas = kt::find_record(dbg, gas_head);
        if (c.gas_box && gas > 0) {
            EXPECT_EQ(dbg[gas + 2], "     AT SG = 0.80000 THE TABLE GIVES KRG = 3.000000; THE RUN USES 1.183340.");
        }
        // The terminal counts the boxes by kind.
        const std::string err = dir.stderr_text();
        EXPECT_EQ(err.find("WATEROILPERM OF REGION 1: KRW ROWS ABOVE") != std::string::npos, c.water_box) << err;
        if (c.water_box && c.gas_box) {
            EXPECT_NE(err.find("KOVRA_RUN: CASE.DBG holds 2 WARNING boxes of 2 kinds;"), std::string::npos) << err;
        }
    }
}

}  // namespace
