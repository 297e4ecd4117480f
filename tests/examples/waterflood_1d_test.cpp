// The waterflood-1d example run end to end and held against the Buckley-Leverett solution worked
// out here from the deck itself: its water-oil table (interpolated linearly, as the simulator
// does), the viscosities and volume factors of WATPROP and OILPROP, the grid's pore volume and the
// injection rate. Checked: a normal end with status 0, material-balance errors below 1E-4 on every
// step, the water breakthrough at the producer within 5 % of the Welge-tangent value, and the
// producer's water cut on the fractional-flow curve within 0.05 after breakthrough.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/examples/support/step_files.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

using kt::Records;

std::string example_deck() { return kt::example_text("waterflood-1d", "KOVRA.deck"); }

// ---------------------------------------------------------------------------------------------
// The deck's data (comment lines, "*" in column 1, are dropped first).

std::vector<std::string> tokens(const std::string& line) {
    std::istringstream s(line);
    std::vector<std::string> t;
    for (std::string w; s >> w;) t.push_back(w);
    return t;
}

bool is_number(const std::string& w) {
    char* end = nullptr;
    std::strtod(w.c_str(), &end);
    return !w.empty() && end == w.c_str() + w.size();
}

struct Deck {
    std::vector<std::string> lines;

    explicit Deck(const std::string& text) {
        std::istringstream s(text);
        for (std::string l; std::getline(s, l);)
            if (l.empty() || l[0] != '*') lines.push_back(l);
    }
    // Index of the first line that begins with `keyword` followed by a blank or its end.
    std::size_t card(const std::string& keyword) const {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(keyword, 0) == 0 &&
                (lines[i].size() == keyword.size() || lines[i][keyword.size()] == ' '))
                return i;
        ADD_FAILURE() << "no " << keyword << " card in the example deck";
        return lines.size();
    }
    // The k-th number on the card line (k = 0 the first after the keyword, words skipped).
    double value(const std::string& keyword, std::size_t k) const {
        const std::size_t i = card(keyword);
        if (i >= lines.size()) return NAN;
        std::vector<double> v;
        for (const std::string& w : tokens(lines[i]))
            if (is_number(w)) v.push_back(std::stod(w));
        EXPECT_LT(k, v.size()) << lines[i];
        return k < v.size() ? v[k] : NAN;
    }
    // The rows of numbers that follow a card line.
    std::vector<std::vector<double>> table(const std::string& keyword) const {
        std::vector<std::vector<double>> rows;
        for (std::size_t i = card(keyword) + 1; i < lines.size(); ++i) {
            const std::vector<std::string> t = tokens(lines[i]);
            if (t.empty() || !is_number(t[0])) break;
            std::vector<double> row;
            for (const std::string& w : t) row.push_back(std::stod(w));
            rows.push_back(row);
        }
        return rows;
    }
    // The value of an array given as "ALL = v" on the line after its name card.
    double uniform_array(const std::string& name) const {
        const std::size_t i = card(name) + 1;
        if (i >= lines.size()) return NAN;
        const std::vector<std::string> t = tokens(lines[i]);
        EXPECT_TRUE(t.size() == 3 && t[0] == "ALL" && t[1] == "=") << name << ": " << lines[i];
        return t.size() == 3 ? std::stod(t[2]) : NAN;
    }
};

constexpr double FT3_PER_BBL = 5.614583333333333;

// Buckley-Leverett for a water-oil table and two viscosities; SW interpolated linearly between
// the rows, as the simulator's look-up tables do.
struct BuckleyLeverett {
    std::vector<double> sw, krw, krow;
    double muw = 0.0, muo = 0.0;
    double swc = 0.0, sw_max = 0.0;  // first row, and the first row with KROW 0
    double front_sw = 0.0, front_fw = 0.0, pv_breakthrough = 0.0;

    static double interp(const std::vector<double>& x, const std::vector<double>& y, double v) {
        if (v <= x.front()) return y.front();
        for (std::size_t i = 1; i < x.size(); ++i)
            if (v <= x[i]) return y[i - 1] + (v - x[i - 1]) * (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
        return y.back();
    }
    double fw(double s) const {
        const double w = interp(sw, krw, s) / muw;
        const double o = interp(sw, krow, s) / muo;
        return w + o > 0.0 ? w / (w + o) : 1.0;
    }
    double dfw(double s) const {
        const double h = 1.0e-6;
        return (fw(s + h) - fw(s - h)) / (2.0 * h);
    }

    // Welge tangent from (SWC, 0): the front saturation maximises fw(S) / (S - SWC).
    void welge() {
        swc = sw.front();
        sw_max = sw.back();
        for (std::size_t i = 0; i < sw.size(); ++i)
            if (krow[i] == 0.0) {
                sw_max = sw[i];
                break;
            }
        const int n = 200000;
        double best = 0.0;
        for (int k = 1; k <= n; ++k) {
            const double s = swc + (sw_max - swc) * k / n;
            const double slope = fw(s) / (s - swc);
            if (slope > best) {
                best = slope;
                front_sw = s;
            }
        }
        front_fw = fw(front_sw);
        pv_breakthrough = 1.0 / best;
    }

    // Water cut at the outlet after breakthrough, `pvi` pore volumes injected: fw at the largest
    // saturation behind the front whose characteristic speed dfw/dS reaches 1 / pvi. The speeds
    // are sampled once, from the last mobile-oil saturation down to the front.
    double outlet_fw(double pvi) {
        const int n = 20000;
        if (behind.empty())
            for (int k = 0; k <= n; ++k) {
                const double s = sw_max - (sw_max - front_sw) * k / n;
                behind.push_back({dfw(s), fw(s)});
            }
        for (const auto& [speed, f] : behind)
            if (speed * pvi >= 1.0) return f;
        return front_fw;
    }
    std::vector<std::pair<double, double>> behind;  // (dfw/dS, fw) from sw_max down to front_sw
};

// What the Buckley-Leverett solution needs from the example deck.
struct Flood {
    BuckleyLeverett bl;
    double water_ref = 0, water_fvf = 0, water_comp = 0;  // WATPROP
    double oil_bubble = 0, oil_fvf = 0, oil_comp = 0;     // OILPROP row at the bubble point
    double pore_volume = 0;                               // RB
    double injection = 0;                                 // STB/D

    double bw(double p) const { return water_fvf * std::exp(-water_comp * (p - water_ref)); }
    double bo(double p) const { return oil_fvf * std::exp(-oil_comp * (p - oil_bubble)); }
    // Reservoir water cut of the producer in a step, from the surface rates.
    double water_cut(const kt::SumLine& s) const {
        const double w = s.water_rate * bw(s.pressure);
        const double o = s.oil_rate * bo(s.pressure);
        return w + o > 0.0 ? w / (w + o) : 0.0;
    }
    double pv_injected(const kt::SumLine& s) const { return s.cum_water_inj * bw(s.pressure) / pore_volume; }
};

Flood example_flood() {
    Flood f;
    const Deck deck(example_deck());
    for (const std::vector<double>& row : deck.table("WATEROILPERM")) {
        EXPECT_GE(row.size(), 4u);
        if (row.size() < 4) break;
        EXPECT_EQ(row[3], 0.0) << "the case has no capillary pressure";
        f.bl.sw.push_back(row[0]);
        f.bl.krw.push_back(row[1]);
        f.bl.krow.push_back(row[2]);
    }
    EXPECT_GE(f.bl.sw.size(), 10u);
    // WATPROP: REFPRES WDEN WVIS WFVF WCOMP.
    f.water_ref = deck.value("WATPROP", 0);
    f.bl.muw = deck.value("WATPROP", 2);
    f.water_fvf = deck.value("WATPROP", 3);
    f.water_comp = deck.value("WATPROP", 4);
    // Undersaturated oil: the OILPROP row at the bubble point of UNDERSATEQ1 (its fourth value)
    // gives Bo, the compressibility and the viscosity (with a zero viscosity slope).
    f.oil_bubble = deck.value("UNDERSATEQ1", 3);
    bool found = false;
    for (const std::vector<double>& row : deck.table("OILPROP"))
        if (row.size() >= 6 && row[0] == f.oil_bubble) {
            f.oil_fvf = row[1];
            f.bl.muo = row[2];
            f.oil_comp = row[4];
            EXPECT_EQ(row[5], 0.0);
            found = true;
        }
    EXPECT_TRUE(found) << "no OILPROP row at the bubble point " << f.oil_bubble;
    // Pore volume of the uniform grid.
    const double cells =
        deck.value("MODELSIZE", 0) * deck.value("MODELSIZE", 1) * deck.value("MODELSIZE", 2);
    f.pore_volume = cells * deck.uniform_array("DXA") * deck.uniform_array("DYA") *
                    deck.uniform_array("NET") * deck.uniform_array("POROSITY") / FT3_PER_BBL;
    f.injection = deck.value("MAXWATINJ", 0);  // the one injector's rate card
    if (f.bl.sw.size() >= 2 && f.bl.muw > 0.0 && f.bl.muo > 0.0) f.bl.welge();
    return f;
}

// The deck's table gives the front of the README: SF 0.575, fw 0.816, 0.459 PV of 71,243 RB.
TEST(Waterflood1DDeck, WelgeTangentOfTheTable) {
    const Flood f = example_flood();
    EXPECT_NEAR(f.bl.front_sw, 0.575, 0.001);
    EXPECT_NEAR(f.bl.front_fw, 0.816, 0.001);
    EXPECT_NEAR(f.bl.pv_breakthrough, 0.459, 0.001);
    EXPECT_NEAR(f.pore_volume, 71243.0, 1.0);
    EXPECT_EQ(f.injection, 100.0);
}

// One run of the example for the tests of the suite.
class Waterflood1D : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<kt::CaseDir>();
        dir_->write_deck(example_deck());
        status_ = dir_->run();
    }
    static void TearDownTestSuite() { dir_.reset(); }

    static std::unique_ptr<kt::CaseDir> dir_;
    static int status_;
};
std::unique_ptr<kt::CaseDir> Waterflood1D::dir_;
int Waterflood1D::status_ = -1;

// A normal end after 1400 days, one CASE.SUM and one CASE.SOL line per step, and the oil, gas
// and water material-balance errors of CASE.SOL (E-06, format (1X,I4,F7.0,F7.1,4I6,F8.1,F8.0,
// 3F8.4,F8.1,4F9.3), columns 92 to 118) below 1E-4 on every step.
TEST_F(Waterflood1D, RunsToItsNormalEndWithSmallMaterialBalanceErrors) {
    ASSERT_EQ(status_, 0) << dir_->stderr_text();
    const Records sum = dir_->records("CASE.SUM");
    ASSERT_GE(sum.size(), 5u);
    EXPECT_EQ(sum[sum.size() - 3], " ***     SIMULATOR RUN COMPLETED NORMALLY      ***");
    const Records steps = kt::step_lines(sum, kt::SUM_WIDTH);
    ASSERT_GT(steps.size(), 100u);
    EXPECT_EQ(kt::sum_line(steps.back()).time, 1400.0);

    const Records sol = kt::step_lines(dir_->records("CASE.SOL"), kt::SOL_WIDTH);
    EXPECT_EQ(sol.size(), steps.size());
    for (const std::string& s : sol)
        for (int phase = 0; phase < 3; ++phase)
            EXPECT_LT(std::fabs(kt::sol_line(s).mb[phase]), 100.0) << "phase " << phase << "\n" << s;
}

// The producer against Buckley-Leverett.
// Breakthrough: the upstream weighting smears the shock over a few cells, so the water cut rises
// through it instead of jumping; the moment it crosses half the shock's height, interpolated
// between the step ends, marks the front's arrival and must lie within 5 % of the Buckley-
// Leverett time PVbt * PV / (q Bw).
// After breakthrough: from 10 % past the Buckley-Leverett breakthrough on (once the smeared shock
// has passed the outlet), each step's water cut within 0.05 of fw at the outlet saturation for
// the pore volumes injected by then.
TEST_F(Waterflood1D, ProducerWaterCutFollowsBuckleyLeverett) {
    ASSERT_EQ(status_, 0) << dir_->stderr_text();
    Flood f = example_flood();
    std::vector<kt::SumLine> steps;
    for (const std::string& s : kt::step_lines(dir_->records("CASE.SUM"), kt::SUM_WIDTH)) steps.push_back(kt::sum_line(s));
    ASSERT_GT(steps.size(), 100u);

    const double half = 0.5 * f.bl.front_fw;
    double t_run = -1.0;
    for (std::size_t i = 1; i < steps.size() && t_run < 0.0; ++i) {
        const double f0 = f.water_cut(steps[i - 1]), f1 = f.water_cut(steps[i]);
        if (f0 < half && f1 >= half)
            t_run = steps[i - 1].time + (steps[i].time - steps[i - 1].time) * (half - f0) / (f1 - f0);
    }
    ASSERT_GT(t_run, 0.0) << "no water breakthrough at the producer";
    const double t_bl = f.bl.pv_breakthrough * f.pore_volume / (f.injection * f.bw(steps.front().pressure));
    EXPECT_NEAR(t_run / t_bl, 1.0, 0.05) << "run " << t_run << " days, Buckley-Leverett " << t_bl;
    // No water at all well before the front.
    for (const kt::SumLine& s : steps) {
        if (s.time < 0.9 * t_bl) {
            EXPECT_EQ(s.water_rate, 0.0) << "day " << s.time;
        }
    }

    int compared = 0;
    for (const kt::SumLine& s : steps) {
        const double pvi = f.pv_injected(s);
        if (pvi < 1.1 * f.bl.pv_breakthrough) continue;
        EXPECT_NEAR(f.water_cut(s), f.bl.outlet_fw(pvi), 0.05)
            << "day " << s.time << ", " << pvi << " PV injected";
        ++compared;
    }
    EXPECT_GT(compared, 300);
    // The run goes well past breakthrough: beyond 1.9 pore volumes.
    EXPECT_GT(f.pv_injected(steps.back()), 1.9);
}

}  // namespace
