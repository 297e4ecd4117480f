// KOVRA_RUN on small SI decks through the equilibration and the initial state: the initial maps,
// the volumes in place, the corrected average pressure, the active-cell line in CASE.PRN, the
// no-water warning, the warning of unsettled passes and the undefined-cell boxes in CASE.DBG;
// the capillary inversions on curves where plain false position stalls.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/format.hpp"
#include "tests/simulator/support/case_dir.hpp"
#include "tests/simulator/support/deck_run.hpp"

namespace {

using kt::map_values;
using kt::run_deck;
using kt::RunResult;

// The pieces of a deck. The header names the phases and the grid; the grid arrays give 10 x 10 m
// columns of 10 m layers from 2000 m.
struct Deck {
    std::string formulation = "OW IMPLICIT";
    std::string size = "1 1 3";
    std::string regions;  // a NREGIONS card, or none
    std::string output = "MAPSRECUR\nPRESS WSAT\n";
    std::string fluids =
        "WATPROP 1.0E5 1000.0 0.001 1.0 0.0\n"
        "OILPROP 800.0\n"
        "3.0E7 1.25 0.002 0.0 0.0 0.0\n"
        "GASPROP 1.0\n";
    std::string rock = "WATEROILPERM\n0.2 0.0 1.0 0.0\n1.0 1.0 0.0 0.0\n";
    std::string equil = "UNDERSATEQ1 2000.0 2.0E7 2015.0 1.0E7\n";
    std::string grid =
        "DXA\nALL = 10.0\nDYA\nALL = 10.0\n"
        "TDEPTH\nLAYER 1 = 2000.0\nLAYER 2 = 2010.0\nLAYER 3 = 2020.0\n"
        "GROSS\nALL = 10.0\nNET\nALL = 10.0\nPOROSITY\nALL = 0.2\n";
    std::string perms = "XPERM\nALL = 1.0E-14\nYPERM\nALL = 1.0E-14\nZPERM\nALL = 1.0E-14\n";

    std::string text() const {
        return "SIMULATOR KOVRA\nTITLE EQUILIBRATION\nSTART 1-JAN-1990\nUNITS SI\n"
               "FORMULATION " + formulation + "\n" + regions + "MODELSIZE " + size + "\n" + output +
               fluids + rock + equil + grid + perms + "TIME 1.0\nSTOP\n";
    }
};

// Oil with dissolved gas (Rs 50 at 1E7 Pa, 150 at 3E7 Pa) and a gas table whose FVF at 3E7 Pa
// is `fvf`.
std::string oil_gas_fluids(const std::string& fvf) {
    return "WATPROP 1.0E5 1000.0 0.001 1.0 0.0\nOILPROP 800.0\n"
           "1.0E7 1.25 0.002 50.0 0.0 0.0\n3.0E7 1.25 0.002 150.0 0.0 0.0\n"
           "GASPROP 1.0\n1.0E7 0.01 0.00002\n3.0E7 " + fvf + " 0.00002\n";
}

// Straight oil-gas curves over connate water 0.2.
const std::string OIL_GAS_ROCK = "WCONNATE 0.2\nOILGASPERM\n0.0 0.0 1.0 0.0\n0.8 1.0 0.0 0.0\n";

// One cell of 1000 x 1000 x 10 m from 2000 m (1,000,000 m3 of pores), no maps: its volumes in
// place show the saturations to six places.
Deck wide_cell(const std::string& formulation) {
    Deck d;
    d.formulation = formulation;
    d.size = "1 1 1";
    d.output = "";
    d.grid = "DXA\nALL = 1000.0\nDYA\nALL = 1000.0\nTDEPTH\nALL = 2000.0\n"
             "GROSS\nALL = 10.0\nNET\nALL = 10.0\nPOROSITY\nALL = 0.1\n";
    return d;
}

// The gas line of the reservoir volumes in place of a run without water (it follows the box
// directly) ends in `volume`.
void expect_reservoir_gas(const std::vector<std::string>& prn, const std::string& volume) {
    const int box = kt::find_record(prn, "     I     TOTAL RESERVOIR VOLUMES INITIALLY IN PLACE      I");
    ASSERT_GE(box, 0);
    const std::string gas = prn[box + 3];
    ASSERT_EQ(gas.size(), 5u + 6 + 12 + 18 + 14);
    EXPECT_EQ(gas.substr(0, 11), "      GAS  ");
    EXPECT_EQ(gas.substr(gas.size() - 14), volume);
}

std::string f12(double v, int d) { return rt::fmt_f(v, 12, d); }

TEST(Equilibration, WaterOilColumnWithSharpContact) {
    Deck d;
    d.output = "MAPSINITIAL\nTRANZ\nMAPSRECUR\nPRESS WSAT WATPOTEN OILPOTEN\n";
    const RunResult r = run_deck(d.text());
    // Potentials carried to the contact: water where it is mobile, oil above its residual.
    EXPECT_EQ(map_values(r.prn, "     INITIAL WATER POTENTIAL CORRECTED TO ORIGINAL WOC    (PA)    "),
              (std::vector<std::string>{"         0.0", "  20094143.8", "  20094143.8"}));
    EXPECT_EQ(map_values(r.prn, "     INITIAL OIL POTENTIAL CORRECTED TO ORIGINAL WOC    (PA)    "),
              (std::vector<std::string>{"  20094143.8", "  20094143.8", "         0.0"}));
    // Oil above the contact at 640 kg/m3 (800 / 1.25), water below it; the contact cuts cell 2.
    EXPECT_EQ(map_values(r.prn, "     INITIAL OIL PRESSURE     (PA)    "),
              (std::vector<std::string>{"  20031381.3", "  20094143.8", "  20192210.3"}));
    EXPECT_EQ(map_values(r.prn, "     INITIAL WATER SATURATION"),
              (std::vector<std::string>{"      0.2000", "      0.6000", "      1.0000"}));
    EXPECT_EQ(map_values(r.prn, "     Z - DIRECTION TRANSMISSIBILITY,   (M**3)   "),
              (std::vector<std::string>{"  0.1000E-12", "  0.1000E-12", "  0.0000E+00"}));

    const int box = kt::find_record(r.prn, "     I      TOTAL SURFACE VOLUMES INITIALLY IN PLACE       I");
    ASSERT_GE(box, 1);
    const std::vector<std::string> expected{
        "1    _______________________________________________________",
        "     I                                                     I",
        "     I      TOTAL SURFACE VOLUMES INITIALLY IN PLACE       I",
        "     I_____________________________________________________I",
        "",
        "      WATER   (M**3)                               360.",
        "      OIL     (M**3)                               192.",
        "",
        "",
        "",
        "     _______________________________________________________",
        "     I                                                     I",
        "     I     TOTAL RESERVOIR VOLUMES INITIALLY IN PLACE      I",
        "     I_____________________________________________________I",
        "",
        "      WATER   (M**3)                               360.",
        "      OIL     (M**3)                               240.",
        "      PORE VOLUME   (M**3)                         600.",
        "",
        "",
        "      AVERAGE RESERVOIR PRESSURE",
        "        CORRECTED TO ORIGINAL WOC     (PA)    20094143.8",
        "",
        "",
        "      TOTAL NUMBER OF ACTIVE CELL IN MODEL            3"};
    ASSERT_LE(box - 2 + expected.size(), r.prn.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(r.prn[box - 2 + i], expected[i]) << i;
}

TEST(Equilibration, DispersedWaterSideFollowsTheCapillaryCurve) {
    // One cell 25 m above the contact, 1,000,000 m3 of pores: the reservoir water volume shows Sw
    // to six places. Pcow runs straight from 1E5 Pa at Swc 0.2 to 0 at Sw 1; the densities differ
    // by 200 kg/m3 (water 1000, oil 800 at FVF 1).
    Deck d = wide_cell("OW IMPLICIT DISPERSED");
    d.fluids = "WATPROP 1.0E5 1000.0 0.001 1.0 0.0\nOILPROP 800.0\n3.0E7 1.0 0.002 0.0 0.0 0.0\n"
               "GASPROP 1.0\n";
    d.rock = "WATEROILPERM\n0.2 0.0 1.0 1.0E5\n1.0 1.0 0.0 0.0\n";
    d.equil = "UNDERSATEQ1 2000.0 2.0E7 2030.0 1.0E7\n";
    const RunResult r = run_deck(d.text());
    EXPECT_GE(kt::find_record(r.prn, "      WATER   (M**3)                            607734."), 0);
}

TEST(Equilibration, OilGasModelWithoutWater) {
    // Undersaturated oil without water: the contact drops to the deepest cell bottom (2030 m), so
    // every cell is above it with Sw = Swc; the datum is that contact (GOC is 0).
    Deck d;
    d.formulation = "OG IMPLICIT";
    d.output = "MAPSRECUR\nOSAT GSAT\n";
    d.fluids = oil_gas_fluids("0.005");
    d.rock = OIL_GAS_ROCK;
    d.equil = "UNDERSATEQ1 2000.0 2.0E7 2015.0 2.0E7\n";
    const RunResult r = run_deck(d.text());

    std::string banner = " ";
    for (int i = 0; i < 6; ++i) banner += "===== WARNING =====";
    const int w = kt::find_record(r.dbg, banner);
    ASSERT_GE(w, 3);
    EXPECT_EQ(r.dbg[w - 1], "");
    EXPECT_EQ(r.dbg[w + 1], "");
    EXPECT_EQ(r.dbg[w + 2], "");
    EXPECT_EQ(r.dbg[w + 3], "      MOBILE WATER IS NOT ALLOWED IN THIS MODEL             ");
    EXPECT_EQ(r.dbg[w + 4], "      WATER SATURATION IS FIXED AT CONNATE SATURATION       ");

    EXPECT_EQ(map_values(r.prn, "     INITIAL OIL SATURATION"),
              (std::vector<std::string>(3, "      0.8000")));
    EXPECT_EQ(map_values(r.prn, "     INITIAL GAS SATURATION"),
              (std::vector<std::string>(3, "      0.0000")));
    // Oil of 720 kg/m3 ((800 + 100) / 1.25) from 2E7 Pa at 2000 m down to 2030 m.
    char pav[16];
    std::snprintf(pav, sizeof pav, "%10.1f", 2.0e7 + 720.0 * 9.806650161743164 * 30.0);
    EXPECT_GE(kt::find_record(r.prn, std::string("        CORRECTED TO ORIGINAL WOC     (PA)    ") + pav), 0);
    // Without water the oil line follows the box head directly.
    const int box = kt::find_record(r.prn, "     I      TOTAL SURFACE VOLUMES INITIALLY IN PLACE       I");
    ASSERT_GE(box, 0);
    EXPECT_EQ(r.prn[box + 2].substr(0, 14), "      OIL     ");
}

TEST(Equilibration, SaturatedOilSharpContacts) {
    // Gas cap over saturated oil without water: the contact cuts cell 2 at its centre, where the
    // pressure is the contact pressure itself, so that cell keeps the contact's Rs (100) while
    // holding gas; cell 1 is all gas (oil 0, Rs printed 0).
    Deck d;
    d.formulation = "OG IMPLICIT";
    d.output = "MAPSRECUR\nPRESS OSAT GSAT RS\n";
    d.fluids = oil_gas_fluids("0.005");
    d.rock = OIL_GAS_ROCK;
    d.equil = "SATEQ1 2015.0 2100.0 2.0E7\n";
    const RunResult r = run_deck(d.text());
    EXPECT_EQ(map_values(r.prn, "     INITIAL OIL SATURATION"),
              (std::vector<std::string>{"      0.0000", "      0.4000", "      0.8000"}));
    EXPECT_EQ(map_values(r.prn, "     INITIAL GAS SATURATION"),
              (std::vector<std::string>{"      0.8000", "      0.4000", "      0.0000"}));
    EXPECT_EQ(map_values(r.prn, "     INITIAL SOLUTION GAS RATIO (M**3/M**3) "),
              (std::vector<std::string>{"         0.0", "       100.0", "       100.0"}));
    const std::vector<std::string> p = map_values(r.prn, "     INITIAL OIL PRESSURE     (PA)    ");
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[1], "  20000000.0");
    // No water: the datum is the gas-oil contact.
    EXPECT_GE(kt::find_record(r.prn, "        CORRECTED TO ORIGINAL GOC     (PA)    20000000.0"), 0);
}

TEST(Equilibration, CellCutByBothContacts) {
    // One 10 m cell from 2000 m, GOC 2001, WOC 2009, Swc 0.2: Sw = 1 - 9 x 0.8 / 10,
    // Sg = 1 x 0.8 / 10, So = 8 x 0.8 / 10. Its centre lies below the gas-oil contact and it holds
    // gas, so its Rs is the saturated Rs at its own pressure (Rs(p) = (p - 1E7) x 1E-5).
    Deck d;
    d.formulation = "OWG IMPLICIT";
    d.size = "1 1 1";
    d.output = "MAPSRECUR\nPRESS WSAT OSAT GSAT RS\n";
    d.fluids = "WATPROP 1.0E5 1000.0 0.001 1.0 0.0\nOILPROP 800.0\n"
               "1.0E7 1.25 0.002 0.0 0.0 0.0\n2.1E7 1.25 0.002 110.0 0.0 0.0\n"
               "GASPROP 1.0\n1.0E7 0.01 0.00002\n3.0E7 0.005 0.00002\n";
    d.rock = "WATEROILPERM\n0.2 0.0 1.0 0.0\n1.0 1.0 0.0 0.0\n"
             "OILGASPERM\n0.0 0.0 1.0 0.0\n0.8 1.0 0.0 0.0\n";
    d.equil = "SATEQ1 2001.0 2009.0 2.0E7\n";
    d.grid = "DXA\nALL = 10.0\nDYA\nALL = 10.0\nTDEPTH\nALL = 2000.0\n"
             "GROSS\nALL = 10.0\nNET\nALL = 10.0\nPOROSITY\nALL = 0.2\n";
    const RunResult r = run_deck(d.text());
    EXPECT_EQ(map_values(r.prn, "     INITIAL WATER SATURATION"), std::vector<std::string>{"      0.2800"});
    EXPECT_EQ(map_values(r.prn, "     INITIAL GAS SATURATION"), std::vector<std::string>{"      0.0800"});
    EXPECT_EQ(map_values(r.prn, "     INITIAL OIL SATURATION"), std::vector<std::string>{"      0.6400"});
    const std::vector<std::string> p = map_values(r.prn, "     INITIAL OIL PRESSURE     (PA)    ");
    const std::vector<std::string> rs = map_values(r.prn, "     INITIAL SOLUTION GAS RATIO (M**3/M**3) ");
    ASSERT_EQ(p.size(), 1u);
    ASSERT_EQ(rs.size(), 1u);
    const double P = std::stod(p[0]);
    EXPECT_GT(P, 2.0e7);
    EXPECT_EQ(rs[0], f12((P - 1.0e7) * 1.0e-5, 1));
    EXPECT_NE(rs[0], f12(100.0, 1));
}

TEST(Equilibration, DispersedGasSideFollowsTheCapillaryCurve) {
    // Saturated oil without water, one cell 10 m above the gas-oil contact, inside the transition
    // zone (Pcgmax 1E5 Pa over a density difference of 620 kg/m3: 16.4 m), 1,000,000 m3 of pores.
    // Pcgo runs straight from 0 at Sg 0 to 1E5 Pa at Sg 0.8, so Sg = 0.8 x Pcg* / 1E5 with
    // Pcg* = (720 - 100) x g x 10; the reservoir gas volume shows it.
    Deck d = wide_cell("OG IMPLICIT DISPERSED");
    d.fluids = oil_gas_fluids("0.01");
    d.rock = "WCONNATE 0.2\nOILGASPERM\n0.0 0.0 1.0 0.0\n0.8 1.0 0.0 1.0E5\n";
    d.equil = "SATEQ1 2015.0 2100.0 2.0E7\n";
    const RunResult r = run_deck(d.text());
    expect_reservoir_gas(r.prn, rt::fmt_f(0.8 * ((720.0 - 100.0) * 9.806650161743164 * 10.0) / 1.0e5 * 1.0e6, 14, 0));
}

// The banner of the simulator's WARNING box.
std::string warning_banner() {
    std::string banner = " ";
    for (int i = 0; i < 6; ++i) banner += "=====  WARNING  =====";
    return banner;
}

TEST(Equilibration, WaterInversionOnACurveSteepAtConnateAndNegativeBeyond) {
    // Pcow falls from 5E6 Pa at Swc 0.2 to 2E5 at 0.3, 2E4 at 0.4, 0 at 0.5 and -2E5 at 1. One
    // cell 20 m above the contact: Pcw* = 200 x g x 20 lies on the piece from 0.3 to 0.4, so
    // Sw = 0.3 + 0.1 x (2E5 - Pcw*) / 1.8E5. Plain false position stalls near 0.5 here (the oil
    // in place 18 % low); the reservoir water volume of 1,000,000 m3 of pores shows Sw.
    Deck d = wide_cell("OW IMPLICIT DISPERSED");
    d.fluids = "WATPROP 1.0E5 1000.0 0.001 1.0 0.0\nOILPROP 800.0\n3.0E7 1.0 0.002 0.0 0.0 0.0\n"
               "GASPROP 1.0\n";
    d.rock = "WATEROILPERM\n0.2 0.0 1.0 5.0E6\n0.3 0.05 0.6 2.0E5\n0.4 0.1 0.3 2.0E4\n"
             "0.5 0.2 0.1 0.0\n1.0 1.0 0.0 -2.0E5\n";
    d.equil = "UNDERSATEQ1 2000.0 2.0E7 2025.0 1.0E7\n";
    const RunResult r = run_deck(d.text());
    const double target = 200.0 * 9.806650161743164 * 20.0;
    const double sw = 0.3 + 0.1 * (2.0e5 - target) / 1.8e5;
    const int box = kt::find_record(r.prn, "     I     TOTAL RESERVOIR VOLUMES INITIALLY IN PLACE      I");
    ASSERT_GE(box, 0);
    EXPECT_EQ(r.prn[box + 3], "      WATER   (M**3)                     " + rt::fmt_f(sw * 1.0e6, 14, 0));
    EXPECT_EQ(r.prn[box + 4], "      OIL     (M**3)                     " + rt::fmt_f((1.0 - sw) * 1.0e6, 14, 0));
    EXPECT_LT(kt::find_record(r.dbg, warning_banner()), 0);
}

TEST(Equilibration, GasInversionOnACurveSteepAtItsEnd) {
    // Saturated oil without water, one cell 3 m above the gas-oil contact. Pcgo rises from 0 at
    // Sg 0 to 1E4 Pa at 0.5, 5E4 at 0.7 and 5E6 at 0.8: Pcg* = 620 x g x 3 lies on the piece
    // from 0.5 to 0.7, Sg = 0.5 + 0.2 x (Pcg* - 1E4) / 4E4; plain false position stalls near
    // Sg 0.14 here. The reservoir gas volume of 1,000,000 m3 of pores shows Sg.
    Deck d = wide_cell("OG IMPLICIT DISPERSED");
    d.fluids = oil_gas_fluids("0.01");
    d.rock = "WCONNATE 0.2\nOILGASPERM\n0.0 0.0 1.0 0.0\n0.5 0.3 0.2 1.0E4\n0.7 0.6 0.05 5.0E4\n"
             "0.8 1.0 0.0 5.0E6\n";
    d.equil = "SATEQ1 2008.0 2100.0 2.0E7\n";
    const RunResult r = run_deck(d.text());
    const double target = (720.0 - 100.0) * 9.806650161743164 * 3.0;
    const double sg = 0.5 + 0.2 * (target - 1.0e4) / 4.0e4;
    expect_reservoir_gas(r.prn, rt::fmt_f(sg * 1.0e6, 14, 0));
    EXPECT_LT(kt::find_record(r.dbg, warning_banner()), 0);
}

TEST(Equilibration, UnsettledPressureIsReportedOncePerRegionAndDepth) {
    // Water of compressibility 1E-7 1/Pa, two cells side by side 505 m below the contact: the
    // density grows so fast with pressure that the hydrostatic passes swing without settling.
    // Both cells share region and depth: one box.
    Deck d;
    d.size = "2 1 1";
    d.output = "";
    d.fluids = "WATPROP 1.0E5 1000.0 0.001 1.0 1.0E-7\nOILPROP 800.0\n3.0E7 1.0 0.002 0.0 0.0 0.0\n"
               "GASPROP 1.0\n";
    d.equil = "UNDERSATEQ1 1500.0 2.0E7 1500.0 1.0E7\n";
    d.grid = "DXA\nALL = 10.0\nDYA\nALL = 10.0\nTDEPTH\nALL = 2000.0\n"
             "GROSS\nALL = 10.0\nNET\nALL = 10.0\nPOROSITY\nALL = 0.2\n";
    const RunResult r = run_deck(d.text());
    // The steep water table also draws the fluid-table tail warning: look for this box by its text.
    const std::string unsettled = "     THE HYDROSTATIC PRESSURE OF THE EQUILIBRATION DID NOT SETTLE IN 50 PASSES";
    EXPECT_EQ(kt::count_record(r.dbg, unsettled), 1);
    const int w = kt::find_record(r.dbg, unsettled) - 3;
    ASSERT_GE(w, 3);
    EXPECT_EQ(r.dbg[w], warning_banner());
    ASSERT_LT(static_cast<std::size_t>(w + 5), r.dbg.size());
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(r.dbg[w - i], "") << i;
    EXPECT_EQ(r.dbg[w + 1], "");
    EXPECT_EQ(r.dbg[w + 2], "");
    EXPECT_EQ(r.dbg[w + 3], "     THE HYDROSTATIC PRESSURE OF THE EQUILIBRATION DID NOT SETTLE IN 50 PASSES");
    EXPECT_EQ(r.dbg[w + 4], "     IN SATURATION REGION   1 AT DEPTH    2005.000 (M)");
    EXPECT_EQ(r.dbg[w + 5].substr(0, 33), "     THE LAST VALUE IS KEPT: P = ");
    EXPECT_EQ(r.dbg[w + 5].substr(r.dbg[w + 5].size() - 5), " (PA)");
}

TEST(InitialState, UndefinedTransmissibilitiesStopInTheErrorPass) {
    // 2 x 2 x 1 without permeabilities: X and Y undefined in every cell, one box each.
    Deck d;
    d.size = "2 2 1";
    d.grid = "DXA\nALL = 10.0\nDYA\nALL = 10.0\nTDEPTH\nALL = 2000.0\n"
             "GROSS\nALL = 10.0\nNET\nALL = 10.0\nPOROSITY\nALL = 0.2\n";
    d.perms = "";
    const RunResult r = run_deck(d.text());
    EXPECT_EQ(r.status, 1);
    std::string banner = " ";
    for (int i = 0; i < 6; ++i) banner += "=====  ERROR  =====";
    int boxes = 0;
    for (std::size_t i = 0; i < r.dbg.size(); ++i) boxes += r.dbg[i] == banner;
    EXPECT_EQ(boxes, 8);
    const int c = kt::find_record(r.dbg, "     CELL     2    2    1 (ACT #    4) IS NOT COMPLETELY DEFINED.");
    ASSERT_GE(c, 3);
    const std::vector<std::string> first{"", "", banner,
                                         "     CELL     2    2    1 (ACT #    4) IS NOT COMPLETELY DEFINED.",
                                         "     X-TRANSMISSIBILITY COULD NOT BE DETERMINED.", "",
                                         "     THE RUN WILL TERMINATE AFTER PROCESSING REMAINDER OF DATA."};
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(r.dbg[c - 3 + i], first[i]) << i;
    EXPECT_EQ(r.dbg[c + 7], "     CELL     2    2    1 (ACT #    4) IS NOT COMPLETELY DEFINED.");
    EXPECT_EQ(r.dbg[c + 8], "     Y-TRANSMISSIBILITY COULD NOT BE DETERMINED.");
    // The error pass checks the recurrent data and closes the run; no initial report.
    EXPECT_GE(kt::find_record(r.prn, " ***   AN ERROR OCCURRED WHILE PROCESSING THE  ***"), 0);
    EXPECT_LT(kt::find_record(r.prn, "     I      TOTAL SURFACE VOLUMES INITIALLY IN PLACE       I"), 0);
}

TEST(InitialReport, RegionTableAndNoMaps) {
    // One material-balance region holding cells 1 and 2; cell 3 (region 0) counts only in TOTAL.
    // No map is selected: the report is the volumes and the active-cell line only.
    Deck d;
    d.regions = "NREGIONS 1 1\n";
    d.output = "";
    d.equil = "UNDERSATEQ2 2000.0 2.0E7 2015.0 0.0\n";  // no dissolved gas
    d.perms += "MBREGION\nLAYER 1 = 1\nLAYER 2 = 1\nLAYER 3 = 0\n";
    const RunResult r = run_deck(d.text());
    const int head = kt::find_record(r.prn, "     I         VOLUMES INITIALLY IN PLACE BY REGION        I");
    ASSERT_GE(head, 3);
    const std::string dashes(115, '-');
    const std::vector<std::string> expected{
        "1    _______________________________________________________",
        "     I                                                     I",
        "     I         VOLUMES INITIALLY IN PLACE BY REGION        I",
        "     I_____________________________________________________I",
        "",
        "       REGION                 SURFACE VOLUMES                             RESERVOIR VOLUMES                   PORE ",
        "       NUMBER       WATER           OIL            GAS           WATER           OIL            GAS          VOLUME",
        "                    (M**3)         (M**3)         (M**3)         (M**3)         (M**3)         (M**3)         (M**3)   ",
        "     " + dashes,
        "",
        "          1     0.160000E+03   0.192000E+03   0.000000E+00   0.160000E+03   0.240000E+03   0.000000E+00   0.400000E+03",
        "",
        "       TOTAL    0.360000E+03   0.192000E+03   0.000000E+00   0.360000E+03   0.240000E+03   0.000000E+00   0.600000E+03",
        "",
        "",
        "       AVERAGE RESERVOIR PRESSURE CORRECTED TO ORIGINAL WOC    (PA)    20094143.8",
        "",
        "",
        "      TOTAL NUMBER OF ACTIVE CELL IN MODEL            3"};
    ASSERT_LE(head - 2 + expected.size(), r.prn.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(r.prn[head - 2 + i], expected[i]) << i;
}

}  // namespace
