// KOVRA_RUN on small SI decks of the segregated distribution: the cell and vertical relative
// permeability maps of the initial report and of the first step, an override that moves a cell's
// contact, and the completion maps of a shut well perforated over parts of its cells and in a
// kr region of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"
#include "tests/simulator/support/deck_run.hpp"

namespace {

using kt::fields;
using kt::Records;
using kt::run_deck;
using kt::RunResult;

// The shared deck of cut cells with the water and oil end points and the maps of every step;
// `maps` are the MAPSRECUR items.
kt::ContactDeck kr_deck(const std::string& maps = "WRELPERM ORELPERM WSAT WOCDEPTH") {
    kt::ContactDeck d;
    d.title = "SEGREGATED KR";
    d.output = "MAPFREQ 3 1\nMAPSRECUR\n" + maps + "\n";
    d.rock = "KRWENDP\n0.25 0.125 0.75 0.5 0.375 0.25\nKROENDP\n0.25 0.375 0.875 0.625 0.5 0.375\n";
    return d;
}

// The values of the first map titled `title` (after its five blanks) at or after record `from`.
Records map_values(const Records& prn, const std::string& title, int from = 0) {
    return kt::map_values(prn, "     " + title, from);
}

// The first step's map section.
int step_maps(const Records& prn) {
    for (int k = 0; k < static_cast<int>(prn.size()); ++k)
        if (prn[k].find("M A P S   O F   C E L L   V A R I A B L E S") != std::string::npos) return k;
    ADD_FAILURE() << "no step maps";
    return static_cast<int>(prn.size());
}

// Water-oil, WOC 1010 m: cell 1 all oil above it, cells 3 and 4 below it. The initial
// evaluation already has the mixing zone of the run controls, so its vertical maps are the
// first step's.
TEST(SegregatedKrE2E, WaterOilCellAndVerticalMaps) {
    const RunResult r = run_deck(kr_deck().text());
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(map_values(r.prn, "INITIAL WATER RELATIVE PERMEABILITY"),
              fields({"0.0000", "0.1875", "0.5625", "0.7500"}));
    EXPECT_EQ(map_values(r.prn, "INITIAL OIL RELATIVE PERMEABILITY"),
              fields({"0.8750", "0.6562", "0.2188", "0.0000"}));
    EXPECT_EQ(map_values(r.prn, "INITIAL VERTICAL (DOWN) WATER RELATIVE PERMEABILITY"),
              fields({"0.0000", "0.7500", "0.7500", "0.7500"}));

    const int s = step_maps(r.prn);
    EXPECT_EQ(map_values(r.prn, "WATER RELATIVE PERMEABILITY", s), fields({"0.0000", "0.1875", "0.5625", "0.7500"}));
    EXPECT_EQ(map_values(r.prn, "VERTICAL (DOWN) WATER RELATIVE PERMEABILITY", s),
              fields({"0.0000", "0.7500", "0.7500", "0.7500"}));
    EXPECT_EQ(map_values(r.prn, "VERTICAL (DOWN) OIL RELATIVE PERMEABILITY", s),
              fields({"0.8750", "0.0000", "0.0000", "0.0000"}));
    EXPECT_EQ(map_values(r.prn, "VERTICAL (UP) WATER RELATIVE PERMEABILITY", s),
              fields({"0.0000", "0.0000", "0.0000", "0.7500"}));
    EXPECT_EQ(map_values(r.prn, "VERTICAL (UP) OIL RELATIVE PERMEABILITY", s),
              fields({"0.8750", "0.8750", "0.8750", "0.0000"}));
}

// Sw 0.5 put into cell (2,1,1) after the equilibration: its WOC rises to 1009 m above the
// equilibrium history of 1010 m, over water that displaced oil.
TEST(SegregatedKrE2E, OverrideMovesTheContactAndTheKr) {
    kt::ContactDeck d = kr_deck();
    d.recurrent = "WATERSAT\nCELLS 2 2 1 1 1 1 = 0.5\nOILSAT\nCELLS 2 2 1 1 1 1 = 0.5\n" + d.recurrent;
    const RunResult r = run_deck(d.text());
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(map_values(r.prn, "INITIAL WATER SATURATION"), fields({"0.2500", "0.5000", "0.8125", "1.0000"}));
    EXPECT_EQ(map_values(r.prn, "INITIAL DEPTH TO WATER-OIL CONTACT     (M)     "),
              fields({"1008.0", "1009.0", "1010.0", "1012.0"}));
    EXPECT_EQ(map_values(r.prn, "INITIAL WATER RELATIVE PERMEABILITY"),
              fields({"0.0000", "0.2500", "0.5625", "0.7500"}));
    EXPECT_EQ(map_values(r.prn, "INITIAL OIL RELATIVE PERMEABILITY"),
              fields({"0.8750", "0.5469", "0.2188", "0.0000"}));
}

// Three phases in a row of five cells (GOC 1002.5 m, WOC 1013.5 m), end points in two regions;
// one shut well perforated over the top 4 m of cells 1 and 2, the bottom 4 m of cell 3, all of
// cell 4 in region 2 and all of cell 5.
TEST(SegregatedKrE2E, ThreePhaseColumnAndCompletionMaps) {
    kt::ContactDeck d = kr_deck("WRELPERM ORELPERM GRELPERM");
    d.formulation = "OWG IMPLICIT SEGREGATED";
    d.regions = "NREGIONS 2\n";
    d.three_phase_row();
    d.rock = "KRWENDP\n0.25 0.125 0.75 0.5 0.375 0.25\nKRWENDP 2\n0.25 0.125 0.5 0.375 0.25 0.125\n"
             "KROENDP\n0.25 0.375 0.875 0.625 0.5 0.375\nKROENDP 2\n0.25 0.375 0.625 0.5 0.375 0.25\n"
             "KRGENDP\n0.0625 0.8125 0.6875 0.5625 0.4375\nKRGENDP 2\n0.0625 0.75 0.625 0.5 0.375\n";
    d.recurrent = "TIME 0.0\nWELLDEF P1\nWELLCOMP P1\n"
                  " 1 1 1 # 0.1 0.0 # 1 998.0 1002.0\n"
                  " 2 1 1 # 0.1 0.0 # 1 1002.0 1006.0\n"
                  " 3 1 1 # 0.1 0.0 # 1 1010.0 1014.0\n"
                  " 4 1 1 # 0.1 0.0 # 2\n"
                  " 5 1 1 # 0.1 0.0 # 1\n"
                  "SHUTIN P1\nTIME 1.0\nSTOP\n";
    const RunResult r = run_deck(d.text());
    ASSERT_EQ(r.status, 0);
    EXPECT_GT(kt::find_record(r.prn, " ***     SIMULATOR RUN COMPLETED NORMALLY      ***"), 0);

    EXPECT_EQ(map_values(r.prn, "INITIAL GAS RELATIVE PERMEABILITY"),
              fields({"0.4570", "0.0508", "0.0000", "0.0000", "0.0000"}));
    // The mixing zone blends the faces next to a contact: the top of cell 2 under the GOC, the
    // bottom of cell 3 over the WOC.
    EXPECT_EQ(map_values(r.prn, "INITIAL VERTICAL (UP) OIL RELATIVE PERMEABILITY"),
              fields({"0.0000", "0.1875", "0.8750", "0.8750", "0.8750"}));
    EXPECT_EQ(map_values(r.prn, "INITIAL VERTICAL (DOWN) OIL RELATIVE PERMEABILITY"),
              fields({"0.8750", "0.8750", "0.2344", "0.0000", "0.0000"}));
    EXPECT_EQ(map_values(r.prn, "INITIAL VERTICAL (UP) GAS RELATIVE PERMEABILITY"),
              fields({"0.8125", "0.5078", "0.0000", "0.0000", "0.0000"}));

    // Each completion sees its part of the layers: gas alone in cell 1, the gas cap's 0.5 m and
    // 3.5 m of oil in cell 2, 3.5 m of oil over 0.5 m of water in cell 3; region 2's end points
    // in cell 4.
    const int s = step_maps(r.prn);
    // The step moves the contacts by rounding only, so the printed values may fall on either side
    // of a tie in the last decimal.
    auto near = [&](const std::string& title, std::vector<double> expected) {
        SCOPED_TRACE(title);
        const Records got = map_values(r.prn, title, s);
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(std::stod(got[i]), expected[i], 0.00006) << i;
    };
    near("WATER RELATIVE PERMEABILITY FOR WELLS", {0, 0, 0.09375, 0.28125, 0.375});
    near("OIL RELATIVE PERMEABILITY FOR WELLS", {0, 0.765625, 0.765625, 0.2734375, 0.4375});
    near("GAS RELATIVE PERMEABILITY FOR WELLS", {0.8125, 0.1015625, 0, 0, 0});
}

}  // namespace
