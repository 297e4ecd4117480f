// The radial-coning example run end to end: a producer at the centre of a radial model over
// bottom water. Checked: a normal end with status 0 and material-balance errors below 1E-4 on
// every step; before the water reaches the well, the pressures of the rings near it on the
// logarithmic profile of steady radial flow within 2 %, the slope worked out here from the deck
// and the well's oil rate; after breakthrough, a water cut that rises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/examples/support/print_maps.hpp"
#include "tests/examples/support/step_files.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

std::string example_deck() { return kt::example_text("radial-coning", "KOVRA.deck"); }

// The deck's lines without its comment lines ("*" in column 1).
std::vector<std::string> data_lines() {
    std::vector<std::string> out;
    std::istringstream s(example_deck());
    for (std::string l; std::getline(s, l);)
        if (!l.empty() && l[0] != '*') out.push_back(l);
    return out;
}

std::vector<double> numbers(const std::string& line) {
    std::vector<double> v;
    std::istringstream s(line);
    for (std::string w; s >> w;) {
        char* end = nullptr;
        const double x = std::strtod(w.c_str(), &end);
        if (end == w.c_str() + w.size()) v.push_back(x);
    }
    return v;
}

// Index of the line that begins with `card`.
std::size_t card(const std::vector<std::string>& lines, const std::string& card) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(card, 0) == 0) return i;
    ADD_FAILURE() << "no " << card << " card";
    return lines.size() - 1;
}

// What the radial-flow profile needs from the deck, in its field units.
struct Radial {
    int rings = 0, sectors = 0;
    std::vector<double> r;                      // ring pressure points, ft
    double thickness = 0.0;                     // of each layer, ft
    double perm = 0.0;                          // RPERM, md
    double oil_bo = 0.0, oil_comp = 0.0, oil_pb = 0.0, oil_visc = 0.0;  // OILPROP first row
    double kro = 0.0;                           // oil relative permeability at connate water
    std::vector<int> layers;                    // perforated layers of the producer
    std::vector<double> times;                  // the time cards after 0, days

    double bo(double p) const { return oil_bo * std::exp(-oil_comp * (p - oil_pb)); }
};

Radial example_radial() {
    Radial d;
    const std::vector<std::string> lines = data_lines();
    const std::vector<double> size = numbers(lines[card(lines, "MODELSIZE")]);
    EXPECT_EQ(size.size(), 3u);
    d.rings = static_cast<int>(size.at(0));
    d.sectors = static_cast<int>(size.at(1));
    // RADIAL: RWEL R1 ROUT ANGLE DEPTH DIP, then the layer thicknesses.
    const std::size_t rc = card(lines, "RADIAL");
    const std::vector<double> rv = numbers(lines[rc + 1]), dz = numbers(lines[rc + 2]);
    EXPECT_EQ(rv.size(), 6u);
    EXPECT_EQ(rv.at(5), 0.0) << "no dip";
    EXPECT_EQ(dz.size(), size.at(2));
    d.thickness = dz.at(0);
    for (double t : dz) EXPECT_EQ(t, d.thickness);
    // Pressure points growing geometrically from R1 to ROUT.
    const double q = std::pow(rv.at(2) / rv.at(1), 1.0 / (d.rings - 1));
    for (int i = 0; i < d.rings; ++i) d.r.push_back(rv.at(1) * std::pow(q, i));
    d.perm = numbers(lines[card(lines, "RPERM") + 1]).at(0);
    EXPECT_EQ(numbers(lines[card(lines, "THETAPERM") + 1]).at(0), d.perm);
    const std::vector<double> oil = numbers(lines[card(lines, "OILPROP") + 1]);
    EXPECT_EQ(oil.size(), 6u);
    d.oil_pb = oil.at(0);
    d.oil_bo = oil.at(1);
    d.oil_visc = oil.at(2);
    d.oil_comp = oil.at(4);
    EXPECT_EQ(oil.at(5), 0.0) << "constant oil viscosity";
    EXPECT_EQ(numbers(lines[card(lines, "UNDERSATEQ1")]).at(3), d.oil_pb) << "dead oil";
    const std::vector<double> kr = numbers(lines[card(lines, "WATEROILPERM") + 1]);
    EXPECT_EQ(kr.at(1), 0.0);
    d.kro = kr.at(2);
    // The producer's completions: ring 1 of every sector in each perforated layer.
    for (std::size_t i = card(lines, "WELLCOMP  PROD") + 1; i < lines.size(); ++i) {
        const std::vector<double> c = numbers(lines[i]);
        if (c.size() < 3 || lines[i].find_first_not_of(" 0123456789.#") == 0) break;
        EXPECT_EQ(c[0], 1.0);
        const int k = static_cast<int>(c[2]);
        if (std::find(d.layers.begin(), d.layers.end(), k) == d.layers.end()) d.layers.push_back(k);
    }
    EXPECT_EQ(d.layers.size() * d.sectors, 12u);
    for (std::size_t i = card(lines, "TIME  0.0") + 1; i < lines.size(); ++i)
        if (lines[i].rfind("TIME", 0) == 0) d.times.push_back(numbers(lines[i]).at(0));
    return d;
}

class RadialConing : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<kt::CaseDir>();
        dir_->write_deck(example_deck());
        status_ = dir_->run();
        if (status_ != 0) return;
        for (const std::string& s : kt::step_lines(dir_->records("CASE.SUM"), kt::SUM_WIDTH))
            steps_.push_back(kt::sum_line(s));
        prn_ = dir_->records("CASE.PRN");
    }
    static void TearDownTestSuite() { dir_.reset(); }

    // Day of the first step with water at the producer (over 1 BWPD), -1 when none.
    static double breakthrough() {
        for (const kt::SumLine& s : steps_)
            if (s.water_rate > 1.0) return s.time;
        return -1.0;
    }

    static std::unique_ptr<kt::CaseDir> dir_;
    static int status_;
    static std::vector<kt::SumLine> steps_;
    static std::vector<std::string> prn_;
};
std::unique_ptr<kt::CaseDir> RadialConing::dir_;
int RadialConing::status_ = -1;
std::vector<kt::SumLine> RadialConing::steps_;
std::vector<std::string> RadialConing::prn_;

// A normal end after two years, with the oil, gas and water material-balance errors of CASE.SOL
// (E-06) below 1E-4 on every step.
TEST_F(RadialConing, RunsToItsNormalEndWithSmallMaterialBalanceErrors) {
    ASSERT_EQ(status_, 0) << dir_->stderr_text();
    const kt::Records sum = dir_->records("CASE.SUM");
    ASSERT_GE(sum.size(), 5u);
    EXPECT_EQ(sum[sum.size() - 3], " ***     SIMULATOR RUN COMPLETED NORMALLY      ***");
    ASSERT_GT(steps_.size(), 30u);
    EXPECT_EQ(steps_.back().time, 730.0);
    const kt::Records sol = kt::step_lines(dir_->records("CASE.SOL"), kt::SOL_WIDTH);
    EXPECT_EQ(sol.size(), steps_.size());
    for (const std::string& s : sol)
        for (int phase = 0; phase < 3; ++phase)
            EXPECT_LT(std::fabs(kt::sol_line(s).mb[phase]), 100.0) << "phase " << phase << "\n" << s;
}

// Steady radial flow of oil to the well through the perforated layers: with the reservoir rate
// q = QO * Bo shared by the perforated height H, the pressure at radius r is
//     p(r) = p(r1) + q * mu / (2 pi k kro H) * ln(r / r1).
// Near the well, where the flow runs along the layers, each sector's pressures of rings 2 to 4
// (out to some 15 ft), averaged over the perforated layers, lie on that profile within 2 % of the
// drop from ring 1, at every report before the water reaches the well. The oil rate is the step's
// at the report, Bo that of the ring-1 pressures.
TEST_F(RadialConing, PressureNearTheWellFollowsTheSteadyRadialProfile) {
    ASSERT_EQ(status_, 0);
    const Radial d = example_radial();
    const std::vector<kt::CellMap> maps = kt::cell_maps(prn_, "OIL PRESSURE   (PSIA)");
    ASSERT_EQ(maps.size(), d.times.size()) << "a pressure map at every time card";
    const double water = breakthrough();
    ASSERT_GT(water, 0.0);

    // Field units to SI: md, ft, cp, RB/D, psi.
    const double MD = 9.869233e-16, FT = 0.3048, CP = 1.0e-3, RB_PER_DAY = 0.158987294928 / 86400.0,
                 PSI = 6894.757293168;
    int checked = 0;
    for (std::size_t n = 0; n < maps.size() && d.times[n] < water; ++n) {
        const kt::CellMap& m = maps[n];
        auto step = std::find_if(steps_.begin(), steps_.end(), [&](const kt::SumLine& s) { return s.time == d.times[n]; });
        ASSERT_NE(step, steps_.end()) << "day " << d.times[n];
        for (int j = 1; j <= d.sectors; ++j) {
            double p1 = 0.0;
            for (int k : d.layers) p1 += m.at({1, j, k}) / d.layers.size();
            const double q = step->oil_rate * d.bo(p1) * RB_PER_DAY;
            const double h = d.thickness * d.layers.size() * FT;
            const double slope = q * d.oil_visc * CP / (2.0 * M_PI * d.perm * MD * d.kro * h) / PSI;
            for (int i = 2; i <= 4; ++i) {
                double p = 0.0;
                for (int k : d.layers) p += m.at({i, j, k}) / d.layers.size();
                const double expected = slope * std::log(d.r[i - 1] / d.r[0]);
                EXPECT_NEAR((p - p1) / expected, 1.0, 0.02)
                    << "day " << d.times[n] << ", ring " << i << ", sector " << j << ": " << p - p1 << " psi, steady flow "
                    << expected;
                ++checked;
            }
        }
    }
    EXPECT_GE(checked, 3 * 3 * d.sectors) << "at least three reports before the water came";
}

// The cone reaches the well within the first two months; from then on the producer's water cut
// rises from report to report, past a third of the liquid by the end, while the oil target holds.
TEST_F(RadialConing, WaterCutRisesAfterBreakthrough) {
    ASSERT_EQ(status_, 0);
    const Radial d = example_radial();
    const double water = breakthrough();
    ASSERT_GT(water, 0.0) << "no water at the producer";
    EXPECT_LT(water, 61.0);
    for (const kt::SumLine& s : steps_) {
        if (s.time < water) {
            EXPECT_LT(s.water_rate, 1.0) << "day " << s.time;
        }
    }
    double last = 0.0;
    int reports = 0;
    for (const kt::SumLine& s : steps_) {
        EXPECT_EQ(s.oil_rate, 1500.0) << "day " << s.time;
        if (s.time < water || std::find(d.times.begin(), d.times.end(), s.time) == d.times.end()) continue;
        const double cut = s.water_rate / (s.water_rate + s.oil_rate);
        EXPECT_GT(cut, last) << "day " << s.time;
        last = cut;
        ++reports;
    }
    EXPECT_GE(reports, 8);
    EXPECT_GT(last, 1.0 / 3.0);
}

}  // namespace
