// KOVRA_RUN on a small SI deck of the mixed distribution: a 5 x 1 x 1 row of 8 m cells at
// different depths, a gas cap in the top cells and a water zone in the deep ones. The initial
// cell and face relative-permeability maps, and the completion map of a shut well whose
// completions lie in two regions.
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

// The rock-fluid section: the water-oil tables of every region, `wconnate`, the gas-oil tables.
// Region 1: krw = Sw - 0.25, krow = 1.75 (0.75 - Sw), krg = Sg, krog = 1.75 (0.5 - Sg);
// region 2: krw = 0.5 (Sw - 0.25), krow = 1.25 (0.75 - Sw), krg = Sg, krog = 1.25 (0.5 - Sg).
std::string rock(bool two_regions, const std::string& wconnate) {
    std::string s = "WATEROILPERM\n0.25 0.0 0.875 0.0\n0.75 0.5 0.0 0.0\n1.0 0.75 0.0 0.0\n";
    if (two_regions) s += "WATEROILPERM 2\n0.25 0.0 0.625 0.0\n0.75 0.25 0.0 0.0\n1.0 0.375 0.0 0.0\n";
    s += wconnate;
    s += "OILGASPERM\n0.0 0.0 0.875 0.0\n0.5 0.5 0.0 0.0\n0.75 0.75 0.0 0.0\n";
    if (two_regions) s += "OILGASPERM 2\n0.0 0.0 0.625 0.0\n0.5 0.5 0.0 0.0\n0.75 0.75 0.0 0.0\n";
    return s;
}

// Cells 8 m thick at tops 998, 1002, 1006, 1010 and 1009.5 m; GOC 1002.5 m, WOC 1013.5 m.
std::string deck(const std::string& regions, const std::string& rock_fluid, const std::string& wells) {
    kt::ContactDeck d;
    d.title = "MIXED";
    d.formulation = "OWG IMPLICIT MIXED";
    d.regions = regions;
    d.three_phase_row();
    d.output = "MAPSRECUR\nWRELPERM ORELPERM GRELPERM\nMAPFREQ 2\n";
    d.rock = rock_fluid;
    d.recurrent = wells + "TIME 1.0\nSTOP\n";
    return d.text();
}

// Connate water 0.375 above the residual oil row: the gas cap of cells 1 and 2 holds Sg = 0.625,
// the middle zones sit at connate water with no free gas, so every cell takes krow there. The
// step's face maps show the gas cap above cells 1 and 2 and the water zone below cells 3 to 5.
TEST(MixedE2E, CellAndFaceMaps) {
    const RunResult r = run_deck(deck("", rock(false, "WCONNATE 0.375\n"), ""));
    EXPECT_EQ(r.status, 0);
    EXPECT_GT(kt::find_record(r.prn, "     I         MIXED-SEGREGATED FLUID FLOW OPTION          I"), 0);

    EXPECT_EQ(map_values(r.prn, "     INITIAL WATER RELATIVE PERMEABILITY"),
              fields({"0.0547", "0.1172", "0.1641", "0.4766", "0.4375"}));
    EXPECT_EQ(map_values(r.prn, "     INITIAL OIL RELATIVE PERMEABILITY"),
              fields({"0.2871", "0.6152", "0.6152", "0.2871", "0.3281"}));
    EXPECT_EQ(map_values(r.prn, "     INITIAL GAS RELATIVE PERMEABILITY"),
              fields({"0.3516", "0.0391", "0.0000", "0.0000", "0.0000"}));

    // The mixing zone is 0.8 m. Up: cell 1's 4.5 m cap shows KRGE, cell 2's 0.5 m cap blends (A =
    // 0.625) with an empty middle-zone krg. Down: cells 1 and 2 have no water zone (cell values),
    // cell 3's 0.5 m zone blends with krw(SWM), cells 4 and 5 show KRWE. The initial report has
    // the same mixing zone, and nothing flows: its face maps are the step's.
    const int step = kt::find_record(r.prn, "     WATER RELATIVE PERMEABILITY");
    ASSERT_GT(step, 0);
    for (int from : {0, step}) {
        const std::string when = from == 0 ? "     INITIAL " : "     ";
        EXPECT_EQ(map_values(r.prn, when + "VERTICAL (UP) GAS RELATIVE PERMEABILITY", from),
                  fields({"0.6250", "0.3906", "0.0000", "0.0000", "0.0000"}))
            << when;
        EXPECT_EQ(map_values(r.prn, when + "VERTICAL (DOWN) WATER RELATIVE PERMEABILITY", from),
                  fields({"0.0547", "0.1172", "0.5156", "0.7500", "0.7500"}))
            << when;
    }
}

// Connate water at SWL (0.25); one shut well completed in cells 1, 3, 4 and 5, the completions
// in cells 3 and 4 in region 2, whose curves are flatter: each completion sees its whole cell
// with its own region's tables and end points.
TEST(MixedE2E, CompletionsInTheirOwnRegion) {
    const std::string wells = "TIME 0.0\nWELLDEF PROD1\nWELLCOMP PROD1\n"
                              "1 1 1 -1 0.1 0.0 # 1\n3 1 1 -1 0.1 0.0 # 2\n4 1 1 -1 0.1 0.0 # 2\n"
                              "5 1 1 -1 0.1 0.0 # 1\nSHUTIN PROD1\n";
    const RunResult r = run_deck(deck("NREGIONS 2\n", rock(true, ""), wells));
    EXPECT_EQ(r.status, 0);
    const int step = kt::find_record(r.prn, "     WATER RELATIVE PERMEABILITY");
    ASSERT_GT(step, 0);
    EXPECT_EQ(map_values(r.prn, "     WATER RELATIVE PERMEABILITY FOR WELLS", step),
              fields({"0.0000", "0.0000", "0.0234", "0.2109", "0.3750"}));
    EXPECT_EQ(map_values(r.prn, "     OIL RELATIVE PERMEABILITY FOR WELLS", step),
              fields({"0.3828", "0.0000", "0.5859", "0.2734", "0.4375"}));
    EXPECT_EQ(map_values(r.prn, "     GAS RELATIVE PERMEABILITY FOR WELLS", step),
              fields({"0.4219", "0.0000", "0.0000", "0.0000", "0.0000"}));
    // The cells themselves stay in region 1.
    EXPECT_EQ(map_values(r.prn, "     WATER RELATIVE PERMEABILITY", step),
              fields({"0.0000", "0.0000", "0.0469", "0.4219", "0.3750"}));
}

}  // namespace
