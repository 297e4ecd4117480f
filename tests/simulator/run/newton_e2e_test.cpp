// Newton time-stepping end to end on 3 x 3 x 2 decks: water-oil and undersaturated three-phase
// runs under rate targets, a run that crosses the bubble point, and a run whose Newton limits
// force the cut limit; and a segregated 7 x 7 x 6 deck in two unit sets.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"

namespace {

const std::string WELLS =
    "TIME 0.0\n"
    "WELLDEF PROD\nWELLCOMP PROD\n 1 1 1 -1 0.5\n 1 1 2 -1 0.5\n"
    "WELLDEF INJ\nWELLCOMP INJ\n 3 3 2 -1 0.5\n"
    "MAXOIL PROD 20.0 TARGET\nMINBHP PROD 1000.0\n"
    "FLUIDCOMP INJ 0.0 1.0 0.0\nMAXWATINJ INJ 20.0 TARGET\nMAXBHPINJ INJ 5000.0\n";

std::string cut(std::string deck, const std::string& from, const std::string& to) {
    const auto a = deck.find(from), b = deck.find(to);
    EXPECT_NE(a, std::string::npos);
    EXPECT_NE(b, std::string::npos);
    return deck.erase(a, b - a);
}

std::string three_phase(const std::string& recurrent) {
    std::string d = kt::shared_deck("clean_3phase.deck");
    d = kt::replace_card(d, "TIME 10.0", "");
    d = kt::replace_card(d, "STOP", recurrent + "TIME 30.0\nSTOP");
    return d;
}

std::string water_oil(const std::string& recurrent) {
    std::string d = three_phase(recurrent);
    d = kt::replace_card(d, "FORMULATION", "FORMULATION OW IMPLICIT DISPERSED");
    return cut(d, "OILGASPERM", "RCOMPRESS");
}

// The iteration lines of CASE.DBG (each step's lines follow its column header) and the last
// line of every step.
struct iterations {
    std::vector<std::string> all, last;
};
iterations iteration_lines(const std::vector<std::string>& dbg) {
    iterations it;
    bool in = false;
    for (std::size_t r = 0; r < dbg.size(); ++r) {
        const std::string& s = dbg[r];
        if (s.find("RQSGOWPCON") != std::string::npos) {
            in = true;
            ++r;  // the rule under the header
            continue;
        }
        const bool line = in && s.size() > 120;
        if (line) {
            it.all.push_back(s);
            const bool next = r + 1 < dbg.size() && dbg[r + 1].size() > 120 &&
                              dbg[r + 1].find("RQSGOWPCON") == std::string::npos;
            if (!next) it.last.push_back(s), in = false;
        } else if (in) {
            in = false;
        }
    }
    return it;
}

std::string cnvstr(const std::string& line) { return line.substr(line.size() - 10); }

// The indices printed after each of the three changes lie in the 3 x 3 x 2 grid.
void expect_cells_in_grid(const std::string& line) {
    for (int at : {18, 54, 81}) {  // I J K after each of the three changes (I4 each)
        const int I = std::stoi(line.substr(at, 4)), J = std::stoi(line.substr(at + 4, 4)),
                  K = std::stoi(line.substr(at + 8, 4));
        EXPECT_TRUE(I >= 1 && I <= 3 && J >= 1 && J <= 3 && K >= 1 && K <= 2) << line;
    }
}

void expect_normal_run(const kt::CaseDir& c, int status) {
    ASSERT_EQ(status, 0) << c.stderr_text();
    const auto dbg = c.records("CASE.DBG");
    EXPECT_GE(kt::count_record(dbg, " ***     SIMULATOR RUN COMPLETED NORMALLY      ***"), 1);
    for (const auto& s : dbg) EXPECT_EQ(s.find("NEWTON ITERATION FAILED TO CONVERGE"), std::string::npos);
    const iterations it = iteration_lines(dbg);
    ASSERT_FALSE(it.last.empty());
    for (const auto& s : it.last) EXPECT_EQ(cnvstr(s).substr(1, 6), "      ") << s;
    bool moved = false;
    for (const auto& s : it.all) {
        expect_cells_in_grid(s);
        if (std::stod(s.substr(8, 10)) != 0.0) moved = true;
    }
    EXPECT_TRUE(moved);
}

TEST(Newton, WaterOilRunUnderRateTargets) {
    kt::CaseDir c;
    c.write_deck(water_oil(WELLS));
    expect_normal_run(c, c.run());
}

TEST(Newton, UndersaturatedThreePhaseRunUnderRateTargets) {
    kt::CaseDir c;
    c.write_deck(three_phase(WELLS));
    expect_normal_run(c, c.run());
}

// Every occurrence of `from` replaced by `to`; fails the test when there is none.
std::string replace_all(std::string deck, const std::string& from, const std::string& to) {
    std::size_t at = deck.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    for (; at != std::string::npos; at = deck.find(from, at + to.size())) deck.replace(at, from.size(), to);
    return deck;
}

// The producer's cells fall below the bubble point and switch to the saturated state. The gas
// table is given in RB/MSCF (the shared deck's values are RB/SCF, a thousand times too small,
// which makes the 1 % of free gas of a switch hold many times the cell's dissolved gas, so the
// next iteration takes it away again); 200 ft cells let the producer draw the pressure down.
TEST(Newton, ProducerJustAboveTheBubblePointSwitchesCells) {
    kt::CaseDir c;
    std::string d = three_phase(
        "TIME 0.0\nWELLDEF PROD\nWELLCOMP PROD\n 2 2 1 -1 0.5\n 2 2 2 -1 0.5\n"
        "MAXOIL PROD 40.0 TARGET\nMINBHP PROD 500.0\n");
    d = kt::replace_card(d, "UNDERSATEQ1", "UNDERSATEQ1 8355.0 4029.0 8500.0 4014.7");
    const std::vector<std::pair<std::string, std::string>> bg = {
        {"  14.7  0.166666  0.0080", "  14.7  166.666  0.0080"},
        {" 264.7  0.012093  0.0096", " 264.7  12.093  0.0096"},
        {" 514.7  0.006274  0.0112", " 514.7  6.274  0.0112"},
        {"1014.7  0.003197  0.0140", "1014.7  3.197  0.0140"},
        {"2014.7  0.001614  0.0189", "2014.7  1.614  0.0189"},
        {"4014.7  0.000787  0.0280", "4014.7  0.787  0.0280"}};
    for (const auto& [from, to] : bg) d = replace_all(d, from, to);
    d = replace_all(d, "ALL = 1000.0\n", "ALL = 200.0\n");
    c.write_deck(d);
    const int status = c.run();
    ASSERT_EQ(status, 0) << c.stderr_text();
    const auto dbg = c.records("CASE.DBG");
    EXPECT_GE(kt::count_record(dbg, " ***     SIMULATOR RUN COMPLETED NORMALLY      ***"), 1);
    for (const auto& s : dbg) EXPECT_EQ(s.find("NEWTON ITERATION FAILED TO CONVERGE"), std::string::npos);
    bool switched = false;
    for (const auto& s : iteration_lines(dbg).all) switched = switched || cnvstr(s)[7] == 'C';
    EXPECT_TRUE(switched);
}

TEST(Newton, TightLimitsEndInTheCutLimit) {
    kt::CaseDir c;
    c.write_deck(water_oil(WELLS + "NRCONVPARM 1 1 0.1 100.0\nNRCONVTOL 0.001 1.0E-9 1.0E-12\n"));
    ASSERT_EQ(c.run(), 2) << c.stderr_text();
    const auto dbg = c.records("CASE.DBG");
    const iterations it = iteration_lines(dbg);
    ASSERT_EQ(it.all.size(), 2u);
    for (const auto& s : it.all) EXPECT_EQ(cnvstr(s)[6], 'P') << s;
    EXPECT_EQ(kt::count_record(dbg, "     ^        NEWTON ITERATION FAILED TO CONVERGE          ^"), 1);
    bool abnormal = false;
    for (const auto& s : dbg) abnormal = abnormal || s.find("SIMULATOR RUN DID NOT TERMINATE NORMALLY") != std::string::npos;
    EXPECT_TRUE(abnormal);
}

// A segregated thin oil column whose contacts lie exactly on layer faces, in ENGLISH and in
// METRIC: the METRIC layer tops, summed from the thicknesses, fall a rounding error above the
// contacts. The cells below used to start with an oil saturation near 1E-13, whose RS change,
// growing like 1/So, carried RS to many times the oil table's top in one iteration, and the run
// stopped. Each of the two mends (the contact within rounding of a face taken as on it, RS
// stopped at the table's top on such a change) lets it run; both copies run their 30 days and
// produce alike.
TEST(Newton, SegregatedColumnWithContactsOnLayerFacesRunsAlikeInEnglishAndMetric) {
    static const std::regex LINE(
        "field production: oil ([0-9]+) ([^,]+), water ([0-9]+) [^,]+, gas ([0-9]+) ");
    struct copy {
        const char* deck;
        const char* volume;  // the unit of the liquid volumes
        double liquid, gas;  // to m3
    } copies[] = {{"segregated_faces_english.deck", "STB", 0.158987294928, 28.316846592},
                  {"segregated_faces_metric.deck", "M**3", 1.0, 1.0}};
    double oil[2], water[2], gas[2];
    for (int u = 0; u < 2; ++u) {
        SCOPED_TRACE(copies[u].deck);
        kt::CaseDir c;
        c.write_deck(kt::shared_deck(copies[u].deck));
        ASSERT_EQ(c.run(), 0) << c.stderr_text();
        const std::string err = c.stderr_text();
        EXPECT_NE(err.find("completed 30.00 DAYS"), std::string::npos) << err;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(err, m, LINE)) << err;
        EXPECT_EQ(m[2], copies[u].volume);
        oil[u] = std::stod(m[1]) * copies[u].liquid;
        water[u] = std::stod(m[3]) * copies[u].liquid;
        gas[u] = std::stod(m[4]) * copies[u].gas;
    }
    EXPECT_GT(oil[0], 2000.0);  // 500 STB/D for 30 days
    EXPECT_NEAR(oil[1], oil[0], 0.005 * oil[0]);
    EXPECT_NEAR(water[1], water[0], 0.005 * water[0] + 1.0);
    EXPECT_NEAR(gas[1], gas[0], 0.005 * gas[0]);
}

}  // namespace
