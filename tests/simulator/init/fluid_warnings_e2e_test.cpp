// KOVRA_RUN on decks whose fluid densities no fluid has in the deck's unit set: the WARNING boxes
// in CASE.DBG, the run that goes on, and the box of an oil-water model without oil in place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"

namespace {

using Records = std::vector<std::string>;

// A METRIC water-oil deck whose densities are specific gravities (1.02 and 0.84) where the set
// expects kg/m3. Its capillary pressure is 5 kPa at Sw = 1: with densities of about 1 kg/m3 the
// column cannot reach it, and every cell starts full of water.
const std::string METRIC =
    "SIMULATOR KOVRA\n"
    "TITLE METRIC WATER-OIL DECK\n"
    "START 1-JAN-2000\n"
    "UNITS METRIC\n"
    "FORMULATION OW IMPLICIT DISPERSED\n"
    "MODELSIZE 3 3 2\n"
    "IDEBUG 1\n"
    "WATPROP 20000.0 1.02 0.0005 1.01 4.4E-07\n"
    "OILPROP 0.84\n"
    "  101.3  1.10  0.002  0.0  1.5E-06  0.0\n"
    "40000.0  1.15  0.002  1.0  1.5E-06  0.0\n"
    "GASPROP 0.9\n"
    "WATEROILPERM\n"
    "0.20 0.0 0.9 100.0\n"
    "0.75 0.4 0.0 10.0\n"
    "1.00 0.5818182 0.0 5.0\n"  // krw on the line the run continues above 1 - SORW: no box
    "RCOMPRESS 5.8E-07 20000.0\n"
    "UNDERSATEQ1 2000.0 20000.0 2100.0 101.3\n"
    "DXA\nALL = 100.0\nDYA\nALL = 100.0\n"
    "TDEPTH\nLAYER 1 = 2000.0\nLAYER 2 = 2010.0\n"
    "GROSS\nALL = 10.0\nNET\nALL = 10.0\n"
    "POROSITY\nALL = 0.2\nXPERM\nALL = 100.0\nZPERM\nALL = 10.0\n"
    "TIME 1.0\nSTOP\n";

std::string warning_banner() {
    std::string b = " ";
    for (int i = 0; i < 6; ++i) b += "=====  WARNING  =====";
    return b;
}

// The message lines and the closing line of every WARNING box of CASE.DBG.
std::vector<Records> warning_boxes(const Records& dbg) {
    std::vector<Records> boxes;
    for (std::size_t i = 0; i < dbg.size(); ++i) {
        if (dbg[i] != warning_banner()) continue;
        Records box;
        for (std::size_t j = i + 3; j < dbg.size() && !dbg[j].empty(); ++j) box.push_back(dbg[j]);
        if (i + 3 + box.size() + 1 < dbg.size()) box.push_back(dbg[i + 3 + box.size() + 1]);
        boxes.push_back(box);
    }
    return boxes;
}

struct RunResult {
    int status = -1;
    Records dbg, prn;
};

RunResult run(const std::string& deck) {
    kt::CaseDir dir;
    dir.write_deck(deck);
    RunResult r;
    r.status = dir.run();
    r.dbg = dir.records("CASE.DBG");
    r.prn = dir.records("CASE.PRN");
    return r;
}

std::string with(std::string deck, const std::string& from, const std::string& to) {
    const auto at = deck.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) deck.replace(at, from.size(), to);
    return deck;
}

TEST(FluidWarnings, SpecificGravitiesInAMetricDeckAndNoOilInPlace) {
    const RunResult r = run(METRIC);
    EXPECT_EQ(r.status, 0) << "the run goes on";
    const std::vector<Records> expected = {
        {"     WATPROP CARD: WDEN = 1.0200 (KG/M**3).",
         "     NO WATER HAS THAT DENSITY: WATER LIES BETWEEN 400 AND 2000 KG/M**3.",
         "     THE METRIC UNIT SET EXPECTS WDEN IN (KG/M**3).", "     THE RUN WILL CONTINUE."},
        {"     OILPROP CARD: ODEN = 0.84000 (KG/M**3).",
         "     NO OIL HAS THAT DENSITY: OIL LIES BETWEEN 400 AND 2000 KG/M**3.",
         "     THE METRIC UNIT SET EXPECTS ODEN IN (KG/M**3).", "     THE RUN WILL CONTINUE."},
        {"     THE OIL-WATER MODEL STARTS WITH NO OIL IN PLACE.",
         "     CHECK THE FLUID DENSITIES AGAINST THE UNIT SET AND THE WATER-OIL CONTACT.",
         "     THE RUN WILL CONTINUE."},
    };
    EXPECT_EQ(warning_boxes(r.dbg), expected);
    EXPECT_GE(kt::find_record(r.prn, "      OIL     (M**3)                                 0."), 0);

    // The same deck in the unit the set expects: oil in place, no box.
    const RunResult ok = run(with(with(METRIC, "WATPROP 20000.0 1.02", "WATPROP 20000.0 1020.0"),
                            "OILPROP 0.84", "OILPROP 840.0"));
    EXPECT_EQ(ok.status, 0);
    EXPECT_TRUE(warning_boxes(ok.dbg).empty());
    EXPECT_EQ(kt::find_record(ok.prn, "      OIL     (M**3)                                 0."), -1);
}

TEST(FluidWarnings, DensitiesInTheUnitsOfAnotherSet) {
    // ENGLISH liquids are specific gravities and gas a gravity (air = 1): pounds per cubic foot
    // are no density of either. METRIC gas in kg/m3. A gas density counts only in a model with gas.
    struct Case {
        const char* what;
        std::string deck;
        Records first_lines;  // the first line of each WARNING box
    } const cases[] = {
        {"ENGLISH in lb/ft3",
         with(with(with(with(METRIC, "UNITS METRIC", "UNITS ENGLISH"), "FORMULATION OW",
                        "FORMULATION OWG"),
                   "WATPROP 20000.0 1.02", "WATPROP 20000.0 62.4"),
              "GASPROP 0.9", "GASPROP 0.0647\n  14.7  0.1666  0.008\n40000.0  0.0008  0.028"),
         {"     WATPROP CARD: WDEN = 62.400 (SP. GR.), 62338. KG/M**3.",
          "     GASPROP CARD: GDEN = 0.64700E-01 (GAS GRAV.), 0.79063E-01 KG/M**3."}},
        {"METRIC gas in g/cc, no gas phase",
         with(with(with(METRIC, "WATPROP 20000.0 1.02", "WATPROP 20000.0 1020.0"),
                   "OILPROP 0.84", "OILPROP 840.0"),
              "GASPROP 0.9", "GASPROP 0.0009"),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = run(c.deck);
        Records first;
        for (const Records& box : warning_boxes(r.dbg))
            if (box.front().find(" CARD: ") != std::string::npos) first.push_back(box.front());
        EXPECT_EQ(first, c.first_lines);
    }
}

}  // namespace
