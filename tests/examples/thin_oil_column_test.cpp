// The thin-oil-column example run end to end in its three fluid distributions: dispersed, mixed
// and segregated. Checked: a normal end with status 0 and material-balance errors below 1E-4 on
// every step for each; three different answers within the well's limits, the segregated one
// producing its free gas last; and every in-cell contact of the mixed and segregated runs inside
// its cell, with the contacts of the well's cells drawn towards the perforations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/examples/support/print_maps.hpp"
#include "tests/examples/support/step_files.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

const std::vector<std::string> VARIANTS = {"dispersed", "mixed", "segregated"};

std::string deck_of(const std::string& variant) {
    return kt::example_text("thin-oil-column/" + variant, "KOVRA.deck");
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream s(text);
    for (std::string l; std::getline(s, l);) out.push_back(l);
    return out;
}

// The value after "=" of each "LAYER k = v" line under the deck's `name` card, by layer.
std::map<int, double> layer_values(const std::string& deck, const std::string& name) {
    std::map<int, double> v;
    const std::vector<std::string> lines = lines_of(deck);
    auto at = std::find(lines.begin(), lines.end(), name);
    EXPECT_NE(at, lines.end()) << name;
    if (at == lines.end()) return v;
    for (++at; at != lines.end(); ++at) {
        std::istringstream s(*at);
        std::string word, eq;
        int k = 0;
        double value = 0.0;
        if (!(s >> word >> k >> eq >> value) || word != "LAYER" || eq != "=") break;
        v[k] = value;
    }
    return v;
}

// The perforated cells of the producer: the completion lines under "WELLCOMP  PROD".
std::vector<kt::Cell> well_cells(const std::string& deck) {
    std::vector<kt::Cell> cells;
    const std::vector<std::string> lines = lines_of(deck);
    auto at = std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("WELLCOMP  PROD", 0) == 0; });
    EXPECT_NE(at, lines.end());
    if (at == lines.end()) return cells;
    for (++at; at != lines.end(); ++at) {
        if (!at->empty() && (*at)[0] == '*') continue;
        std::istringstream s(*at);
        int i = 0, j = 0, k = 0;
        if (!(s >> i >> j >> k)) break;
        cells.push_back({i, j, k});
    }
    return cells;
}

struct VariantRun {
    std::unique_ptr<kt::CaseDir> dir;
    int status = -1;
    std::vector<kt::SumLine> steps;
    std::vector<std::string> prn;
};

// One run of each variant for every test of the suite.
class ThinOilColumn : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const std::string& v : VARIANTS) {
            VariantRun& r = runs_[v];
            r.dir = std::make_unique<kt::CaseDir>();
            r.dir->write_deck(deck_of(v));
            r.status = r.dir->run();
            if (r.status != 0) continue;
            for (const std::string& s : kt::step_lines(r.dir->records("CASE.SUM"), kt::SUM_WIDTH))
                r.steps.push_back(kt::sum_line(s));
            r.prn = r.dir->records("CASE.PRN");
        }
    }
    static void TearDownTestSuite() { runs_.clear(); }

    static std::map<std::string, VariantRun> runs_;
};
std::map<std::string, VariantRun> ThinOilColumn::runs_;

// The mixed and dispersed decks are one deck: only the FORMULATION card differs.
TEST(ThinOilColumnDecks, DispersedIsTheMixedDeckWithOneCardChanged) {
    const std::vector<std::string> mixed = lines_of(deck_of("mixed")), dispersed = lines_of(deck_of("dispersed"));
    ASSERT_EQ(mixed.size(), dispersed.size());
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < mixed.size(); ++i)
        if (mixed[i] != dispersed[i]) changed.push_back(mixed[i] + " | " + dispersed[i]);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], "FORMULATION   OWG   IMPLICIT   MIXED | FORMULATION   OWG   IMPLICIT   DISPERSED");
}

// Each variant ends normally after its 1095 days, with the oil, gas and water material-balance
// errors of CASE.SOL (E-06) below 1E-4 on every step.
TEST_F(ThinOilColumn, EachVariantRunsToItsNormalEndWithSmallMaterialBalanceErrors) {
    for (const std::string& v : VARIANTS) {
        SCOPED_TRACE(v);
        const VariantRun& r = runs_[v];
        ASSERT_EQ(r.status, 0) << r.dir->stderr_text();
        const kt::Records sum = r.dir->records("CASE.SUM");
        ASSERT_GE(sum.size(), 5u);
        EXPECT_EQ(sum[sum.size() - 3], " ***     SIMULATOR RUN COMPLETED NORMALLY      ***");
        ASSERT_GT(r.steps.size(), 20u);
        EXPECT_EQ(r.steps.back().time, 1095.0);
        const kt::Records sol = kt::step_lines(r.dir->records("CASE.SOL"), kt::SOL_WIDTH);
        EXPECT_EQ(sol.size(), r.steps.size());
        for (const std::string& s : sol)
            for (int phase = 0; phase < 3; ++phase)
                EXPECT_LT(std::fabs(kt::sol_line(s).mb[phase]), 100.0) << "phase " << phase << "\n" << s;
    }
}

// Day of the first step whose producing gas-oil ratio is 1.5 times that of the first step (the
// solution gas of the rim): free gas has reached the well. -1 when it never does.
double gas_breakthrough(const std::vector<kt::SumLine>& steps) {
    const double initial = steps.front().gas_rate / steps.front().oil_rate;
    for (const kt::SumLine& s : steps)
        if (s.gas_rate > 1.5 * initial * s.oil_rate) return s.time;
    return -1.0;
}

// Three plausible answers: the well holds its limits (1000 STB/D of oil, 3000 MSCF/D of gas, the
// average pressure between the bottom-hole limit and the initial pressure and falling overall),
// gas cones into every variant within the three years, and the answers differ: the cumulative
// oil of any two by more than 5 %, and the segregated run, whose gas cap reaches the
// perforations only when its in-cell contact passes them, produces its free gas last.
TEST_F(ThinOilColumn, ThreeDifferentPlausibleAnswers) {
    std::map<std::string, double> cum_oil, breakthrough;
    for (const std::string& v : VARIANTS) {
        SCOPED_TRACE(v);
        const VariantRun& r = runs_[v];
        ASSERT_EQ(r.status, 0);
        ASSERT_GT(r.steps.size(), 20u);
        for (const kt::SumLine& s : r.steps) {
            EXPECT_LE(s.oil_rate, 1000.05) << "day " << s.time;
            EXPECT_LE(s.gas_rate, 3000.0 * 1.001) << "day " << s.time;
            EXPECT_GT(s.oil_rate, 0.0) << "day " << s.time;
            EXPECT_GT(s.pressure, 1500.0) << "day " << s.time;
            EXPECT_LT(s.pressure, 3610.0) << "day " << s.time;
            EXPECT_EQ(s.water_inj_rate, 0.0);
            EXPECT_EQ(s.gas_inj_rate, 0.0);
        }
        EXPECT_LT(r.steps.back().pressure, r.steps.front().pressure - 500.0);
        cum_oil[v] = r.steps.back().cum_oil;
        breakthrough[v] = gas_breakthrough(r.steps);
        EXPECT_GT(breakthrough[v], 0.0) << "no free gas at the well";
        // The gas limit takes over once the gas has come.
        EXPECT_NEAR(r.steps.back().gas_rate, 3000.0, 3.0);
        EXPECT_LT(r.steps.back().oil_rate, 500.0);
    }
    for (std::size_t a = 0; a < VARIANTS.size(); ++a)
        for (std::size_t b = a + 1; b < VARIANTS.size(); ++b) {
            const double x = cum_oil[VARIANTS[a]], y = cum_oil[VARIANTS[b]];
            EXPECT_GT(std::fabs(x - y), 0.05 * std::max(x, y)) << VARIANTS[a] << " " << x << ", " << VARIANTS[b] << " " << y;
        }
    EXPECT_GT(breakthrough["segregated"], breakthrough["dispersed"]);
    EXPECT_GT(breakthrough["segregated"], breakthrough["mixed"]);
}

// The in-cell contacts of the mixed and segregated runs, as the maps of CASE.PRN print them (the
// initial water-oil contact and both contacts at every time card): each lies between the top and
// the bottom of its cell. At the start they stand where the equilibration put them (the GOC of
// 8047 ft in layer 3, the WOC of 8078 ft in layer 5, the cells above a contact at their bottom and
// those below at their top); by the last map the gas cap has come down into the well's cells
// and the water has risen into them.
TEST_F(ThinOilColumn, EveryInCellContactLiesInsideItsCell) {
    const std::string deck = deck_of("mixed");
    const std::map<int, double> top = layer_values(deck, "TDEPTH"), gross = layer_values(deck, "GROSS");
    ASSERT_EQ(top.size(), 8u);
    ASSERT_EQ(gross.size(), 8u);
    const std::vector<kt::Cell> wells = well_cells(deck);
    ASSERT_EQ(wells.size(), 5u);
    const std::string woc = "DEPTH TO WATER-OIL CONTACT     (FT)", goc = "DEPTH TO GAS-OIL CONTACT     (FT)";
    for (const std::string v : {"mixed", "segregated"}) {
        SCOPED_TRACE(v);
        const VariantRun& r = runs_[v];
        ASSERT_EQ(r.status, 0);
        const std::vector<kt::CellMap> initial = kt::cell_maps(r.prn, "INITIAL " + woc);
        const std::vector<kt::CellMap> wocs = kt::cell_maps(r.prn, woc), gocs = kt::cell_maps(r.prn, goc);
        ASSERT_EQ(initial.size(), 1u);
        ASSERT_EQ(wocs.size(), 12u);  // one per time card
        ASSERT_EQ(gocs.size(), 12u);
        std::vector<kt::CellMap> all = initial;
        all.insert(all.end(), wocs.begin(), wocs.end());
        all.insert(all.end(), gocs.begin(), gocs.end());
        for (const kt::CellMap& m : all) {
            ASSERT_EQ(m.size(), 5u * 9u * 8u);
            for (const auto& [cell, depth] : m) {
                const int k = std::get<2>(cell);
                EXPECT_GE(depth, top.at(k)) << "cell " << std::get<0>(cell) << " " << std::get<1>(cell) << " " << k;
                EXPECT_LE(depth, top.at(k) + gross.at(k)) << "cell " << std::get<0>(cell) << " " << std::get<1>(cell) << " " << k;
            }
        }
        // The initial water-oil contact: in layer 5 at 8078 ft, at the bottom of the oil layers
        // above it and at the top of the aquifer below.
        for (const auto& [cell, depth] : initial[0]) {
            const int k = std::get<2>(cell);
            const double expected = k < 5 ? top.at(k) + gross.at(k) : k == 5 ? 8078.0 : top.at(k);
            EXPECT_EQ(depth, expected) << "layer " << k;
        }
        // The well's cells at the last time card: both contacts have moved towards the hole.
        for (const kt::Cell& c : wells) {
            const int k = std::get<2>(c);
            EXPECT_GT(gocs.back().at(c), top.at(k) + 1.0) << "gas-oil contact of the well's cell";
            EXPECT_LT(wocs.back().at(c), top.at(k) + gross.at(k) - 1.0) << "water-oil contact of the well's cell";
            EXPECT_LE(gocs.back().at(c), wocs.back().at(c));
        }
    }
}

}  // namespace
