// End to end: the driver's oil-water deck on 9 x 9 x 1 cells with the printer maps and every x-y
// group selected, two material-balance regions (J = 1..5 and J = 6..9), MAPFREQ and XYPLOTFREQ
// every second step, and 1-day steps to 4 days: the map sections of CASE.PRN and the header and
// record sets of CASE.XYP, checked against CASE.SUM, CASE.SOL and PreSatDataL.dat.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "runtime/format.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

using Records = std::vector<std::string>;

// Replaces only the first match. A missing pattern is reported as a failure but the text is
// returned unchanged, so the deck is still built and the run goes on.
std::string replace(std::string s, const std::string& from, const std::string& to) {
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// The edits keep the shared deck's CRLF line ends. TSSET 1.0 with TSLIM 1.0 1.0 fixes every step
// at 1 day, so step n ends at n days; the checks on times 2 and 4 below rely on this.
std::string deck(const std::string& xyfreq = "XYPLOTFREQ 3 2") {
    std::string d = kt::shared_deck("driver_9x9.deck");
    d = replace(d, "MAPORIENT     XZ", "MAPORIENT     XY");
    d = replace(d, "              PRESS     WSAT      OSAT",
                "   WATPOTEN PRESS WSAT OSAT WRELPERM ORELPERM");
    d = replace(d, "    WELLS \r\n", "    WELLS COMPLETIONS LAYER FIELD REGION SOLUTION\r\n");
    d = replace(d, "NREGIONS          1                 1", "NREGIONS 1 2");
    d = replace(d, "MAPFREQ       2", "MAPFREQ 3 2");
    d = replace(d, "XYPLOTFREQ    2", xyfreq);
    d = replace(d, "TSSET         0.1", "TSSET 1.0");
    d = replace(d, "TSLIM          0.001         120.0", "TSLIM 1.0 1.0");
    d = replace(d, "TIME  2.75", "TIME  4.0");
    std::string region2;
    // Region 2 covers J = 6..9 over I = 1..9, which is 4 * 9 = 36 cells, one value per cell.
    for (int n = 0; n < 36; ++n) region2 += " 2";
    return replace(d, "WATERSAT", "MBREGION\r\nALL = 1\r\nCELLS 1 9 6 9 1 1 =\r\n" + region2 + "\r\nWATERSAT");
}

// One block of an x-y record set: the entity line and its values.
struct Entity {
    std::string line;
    std::vector<double> values;
    // Each value record adds one width. A full record of five 14-character values is 70 long, and
    // a last record of three values is 42.
    std::vector<std::size_t> widths;  // length of each value record
};
// A record set: TIME, then per group name its entities.
struct RecordSet {
    double time = 0.0;
    // The std::map orders groups by name and not by file order, so the order check below searches
    // the raw records instead.
    std::map<std::string, std::vector<Entity>> groups;
};

// A value record is a whole number of 14-character fields such as " 0.1000000E+01", holds an
// exponent and has only numeric characters.
bool value_record(const std::string& r) {
    return !r.empty() && r.size() % 14 == 0 && r.find('E') != std::string::npos &&
           r.find_first_not_of(" 0123456789.E+-") == std::string::npos;
}

// The record sets that follow the header (from the second "TIME").
std::vector<RecordSet> record_sets(const Records& x, int from) {
    // This expects x[from] to be "TIME", since every other branch writes into sets.back().
    std::vector<RecordSet> sets;
    std::string group;
    for (int k = from; k < static_cast<int>(x.size()); ++k) {
        const std::string& r = x[k];
        if (r == "TIME") {
            sets.emplace_back();
            // The record after TIME is its value and is consumed here, so it is never read as an
            // entity's value record.
            sets.back().time = std::stod(x[++k]);
        } else if (value_record(r)) {
            // Values go to the most recent entity line of the current group.
            Entity& e = sets.back().groups[group].back();
            for (std::size_t p = 0; p < r.size(); p += 14) e.values.push_back(std::stod(r.substr(p, 14)));
            e.widths.push_back(r.size());
        } else if (r.size() == 16 && sets.back().groups.count(r) == 0 &&
                   (r == "QUALITY OF SOL'N" || r == "FIELD           " ||
                    r.rfind("PROD ", 0) == 0 || r.rfind("INJ ", 0) == 0 || r == "LAYERS          " ||
                    r == "MAT BAL REGIONS ")) {
            // A 16-character group name already seen in this set is treated as an entity line
            // instead. Well lines such as "PROD1     " are 10 characters long, so they never match
            // the "PROD " test.
            group = r;
            sets.back().groups[group];
        } else {
            // Any other record opens a new entity, for example "SOLUTION QUALITY" or "PROD1
            // 2  2  1".
            sets.back().groups[group].push_back(Entity{r, {}, {}});
        }
    }
    return sets;
}

// The values of a printed map (9 x 9, XY) after heading record h: value of grid cell n at n - 1.
std::vector<double> map_values(const Records& prn, int h) {
    std::vector<double> v(81, 0.0);
    for (int J = 1; J <= 9; ++J) {
        // Row J sits J + 3 records below the heading. Its label is in columns 2..5 and cell values
        // are in 12-wide columns from column 8. For example, I = 3, J = 2 goes to index 11.
        const std::string& row = prn[h + 3 + J];
        EXPECT_EQ(std::stoi(row.substr(2, 4)), J);
        for (int I = 1; I <= 9; ++I) v[(J - 1) * 9 + I - 1] = std::stod(row.substr(8 + 12 * (I - 1), 12));
    }
    return v;
}

// The step line of `step` in CASE.SUM (131 characters) or CASE.SOL (127).
std::string step_line(const Records& r, int step, std::size_t size) {
    // For step 2 the line must start with "    2 ". The size check (131 or 127) keeps records that
    // merely start the same way from being picked.
    std::string start = " ";
    start += rt::fmt_i(step, 4);
    start += ' ';
    for (const std::string& line : r)
        if (line.size() == size && line.rfind(start, 0) == 0)
            return line;
    ADD_FAILURE() << "no step line " << step;
    // The fallback has the requested size, so the callers' substr and stod calls still work after
    // the failure has been recorded.
    return std::string(size, '0');
}

class XyplotMapsRun : public ::testing::Test {
protected:
    // The deck runs once for the whole suite and every TEST_F reads the same directory.
    static inline kt::CaseDir* dir = nullptr;
    static inline int status = -1;
    static void SetUpTestSuite() {
        dir = new kt::CaseDir;
        dir->write_deck(deck());
        status = dir->run();
    }
    static void TearDownTestSuite() { delete dir; }
    // Each test stops on a failed run and shows its stderr, rather than checking missing files.
    void SetUp() override { ASSERT_EQ(status, 0) << dir->stderr_text(); }
};

// Headings are matched as whole records, trailing spaces included.
const std::string POTENTIAL = "     WATER POTENTIAL CORRECTED TO ORIGINAL WOC   (PSIA)   ";
const std::string PRESSURE = "     OIL PRESSURE   (PSIA)   ";

TEST_F(XyplotMapsRun, MapSectionsAtSteps2And4WithTheSelectedMapsInOrder) {
    const Records prn = dir->records("CASE.PRN");
    const std::string title =
        "                      I                M A P S   O F   C E L L   V A R I A B L E S    "
        "             I";
    // Two map sections: with MAPFREQ every second step and 1-day steps to 4 days, they come at
    // steps 2 and 4.
    ASSERT_EQ(kt::count_record(prn, title), 2);
    int at = 0;
    for (const char* step : {"    3-JAN-1990        2.00    (DAYS)    ELAPSED     TIME STEP NUMBER    2   I",
                             "    5-JAN-1990        4.00    (DAYS)    ELAPSED     TIME STEP NUMBER    4   I"}) {
        at = kt::find_record(prn, title, at);
        ASSERT_GE(at, 0);
        EXPECT_EQ(prn[at + 2], std::string(22, ' ') + "I" + step);
        int h = at;
        for (const std::string& heading :
             {POTENTIAL, PRESSURE, std::string("     WATER SATURATION"), std::string("     OIL SATURATION"),
              std::string("     WATER RELATIVE PERMEABILITY"),
              std::string("     WATER-OIL CAPILLARY PRESSURE    (PSIA)   "),
              std::string("     OIL RELATIVE PERMEABILITY")}) {
            // Each search starts at the previous heading, so the headings must appear in this
            // order within the section. Each one has an empty record before it and "0" records at
            // +1 and +13, the latter just after the ninth row at +12.
            const int next = kt::find_record(prn, heading, h);
            ASSERT_GT(next, h) << heading;
            EXPECT_EQ(prn[next - 1], "");
            EXPECT_EQ(prn[next + 1], "0");
            EXPECT_EQ(prn[next + 13], "0");
            h = next;
        }
        at = h;
    }
    // No record anywhere in the printed report may contain these two texts.
    for (const std::string& r : prn) {
        EXPECT_EQ(r.find("FOR WELLS"), std::string::npos) << r;
        EXPECT_EQ(r.find("VERTICAL"), std::string::npos) << r;
    }
}

TEST_F(XyplotMapsRun, Step4MapsAgreeWithTheExport) {
    const Records prn = dir->records("CASE.PRN");
    const Records x = dir->records("PreSatDataL.dat");
    // Keeps the last occurrence of the heading, which is the step-4 map.
    auto last = [&](const std::string& heading) {
        int k = -1;
        for (int n = kt::find_record(prn, heading); n >= 0; n = kt::find_record(prn, heading, n + 1)) k = n;
        return map_values(prn, k);
    };
    const std::vector<double> pot = last(POTENTIAL), p = last(PRESSURE);
    const std::vector<double> sw = last("     WATER SATURATION"), so = last("     OIL SATURATION");
    const std::vector<double> pcow = last("     WATER-OIL CAPILLARY PRESSURE    (PSIA)   ");
    double head = 0.0;
    for (int n = 0; n < 81; ++n) {
        // The export holds 81 pressures at x[1..81] and 81 water saturations at x[82..162].
        EXPECT_NEAR(p[n], std::stod(x[1 + n]), 0.05 + 1e-9) << n;
        EXPECT_NEAR(sw[n], std::stod(x[82 + n]), 1e-9) << n;
        EXPECT_NEAR(so[n], 1.0 - std::stod(x[82 + n]), 1.0001e-4) << n;
        EXPECT_EQ(pcow[n], 0.0);
        // Cells with Sw at or below 0.2 must show a potential of 0 and are left out of the head
        // check.
        if (sw[n] <= 0.2) {
            EXPECT_EQ(pot[n], 0.0) << n;
            continue;
        }
        // The first cell above 0.2 sets the reference head, and every other such cell must match
        // it within 0.1 psi.
        if (head == 0.0) head = pot[n] - p[n];
        // The water head from the cell centres at 3810 ft to the WOC at 4000 ft.
        EXPECT_NEAR(pot[n] - p[n], head, 0.1 + 1e-9) << n;
    }
    EXPECT_GT(head, 80.0);
    EXPECT_LT(head, 83.0);
}

TEST_F(XyplotMapsRun, HeaderNamesEveryGroupAndVariable) {
    const Records x = dir->records("CASE.XYP");
    ASSERT_GT(x.size(), 50u);
    EXPECT_EQ(x[0], kt::padded("  BASE CASE", 60));
    EXPECT_EQ(x[1], kt::padded("  2D SYNTHETIC CASE: 1 INJECTOR, 4 PRODUCERS", 60));
    EXPECT_EQ(x[2], "    90.003     KOVRA");
    EXPECT_EQ(x[3].size(), 72u);
    EXPECT_EQ(x[3].substr(0, 2), " 1");
    EXPECT_EQ(x[4], "");
    EXPECT_EQ(x[5], "         8");
    EXPECT_EQ(x[6], "PROD WELLS              10");
    EXPECT_EQ(x[7], "WATER RATE PRODUCED  23 OIL RATE PRODUCED    23 GAS RATE PRODUCED    24 ");
    EXPECT_EQ(x[10], "WELL HEAD PRESSURE    3 ");
    EXPECT_EQ(x[11], "INJ WELLS                6");
    // Groups 1 to 8 in order, each with its count and ceil(count / 3) records of variables.
    int k = 6;
    for (auto [name, count] : {std::pair{"PROD WELLS      ", 10}, {"INJ WELLS       ", 6},
                               {"PROD COMPLETIONS", 6}, {"INJ COMPLETIONS ", 3},
                               {"LAYERS          ", 8}, {"MAT BAL REGIONS ", 18},
                               {"FIELD           ", 13}, {"QUALITY OF SOL'N", 28}}) {
        const std::string c = std::to_string(count);
        // Each group line is the 16-character name followed by its count right-justified in 10
        // columns.
        EXPECT_EQ(x[k], name + std::string(10 - c.size(), ' ') + c);
        // Three variables per record: PROD WELLS with 10 takes (10 + 2) / 3 = 4 records, so INJ
        // WELLS is at 6 + 1 + 4 = 11, as the check on x[11] expects.
        k += 1 + (count + 2) / 3;
    }
    EXPECT_EQ(x[k - 1], "CUMULATIVE CPU TIME   1 ");
    EXPECT_EQ(x[k], "TIME");
    EXPECT_EQ(x[k + 1], " 0.1000000E+01");
    EXPECT_EQ(x[k + 2], "TIME");
    EXPECT_EQ(x[k + 3], " 0.2000000E+01");
    // Three TIME records: the one that closes the header and one for each record set.
    EXPECT_EQ(kt::count_record(x, "TIME"), 3);
}

TEST_F(XyplotMapsRun, RecordSetsAtSteps2And4) {
    const Records x = dir->records("CASE.XYP");
    // The +2 skips the header's TIME and its value, so parsing starts at the first record set.
    const std::vector<RecordSet> sets = record_sets(x, kt::find_record(x, "TIME") + 2);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].time, 2.0);
    EXPECT_EQ(sets[1].time, 4.0);

    // Groups in the order 8, 7, 1, 2, 3, 4, 6, 5 in the records.
    int prev = -1;
    for (const char* g : {"QUALITY OF SOL'N", "FIELD           ", "PROD WELLS      ",
                          "INJ WELLS       ", "PROD COMPLETIONS", "INJ COMPLETIONS ",
                          "MAT BAL REGIONS ", "LAYERS          "}) {
        // Each search starts at the step-2 time value and finds the group's first line in the
        // first set. The strictly growing positions prove the order.
        const int at = kt::find_record(x, g, kt::find_record(x, " 0.2000000E+01"));
        EXPECT_GT(at, prev) << g;
        prev = at;
    }

    const Records sol = dir->records("CASE.SOL");
    const Records sum = dir->records("CASE.SUM");
    for (int s = 0; s < 2; ++s) {
        const int step = 2 * (s + 1);
        const auto& groups = sets[s].groups;
        const Entity& q = groups.at("QUALITY OF SOL'N").at(0);
        EXPECT_EQ(q.line, "SOLUTION QUALITY");
        // 28 values make five full records of 5 and one of 3.
        EXPECT_EQ(q.widths, (std::vector<std::size_t>{70, 70, 70, 70, 70, 42}));
        ASSERT_EQ(q.values.size(), 28u);
        EXPECT_EQ(q.values[3], 1.0);  // TIME STEP SIZE
        const std::string line = step_line(sol, step, 127);
        EXPECT_EQ(q.values[6], std::stod(line.substr(19, 6)));   // cuts
        EXPECT_EQ(q.values[4], std::stod(line.substr(25, 6)));   // Newton iterations of the step
        EXPECT_EQ(q.values[5], std::stod(line.substr(31, 6)));   // of the run
        EXPECT_NEAR(q.values[7], std::stod(line.substr(83, 8)), 0.05 + 1e-6 * std::fabs(q.values[7]));
        // The per-day changes over the elapsed time, not the step.
        for (int v = 0; v < 5; ++v)
            EXPECT_NEAR(q.values[12 + v], q.values[7 + v] / step, 1e-6 * std::fabs(q.values[7 + v]) + 1e-12);

        const Entity& f = groups.at("FIELD           ").at(0);
        EXPECT_EQ(f.line, "    FIELD TOTALS");
        ASSERT_EQ(f.values.size(), 13u);
        const std::string sl = step_line(sum, step, 131);
        // The 0.051 tolerance covers the one decimal printed in CASE.SUM's rate columns.
        EXPECT_NEAR(f.values[1], std::stod(sl.substr(54, 11)), 0.051);   // oil rate
        EXPECT_NEAR(f.values[0], std::stod(sl.substr(65, 11)), 0.051);   // water rate
        EXPECT_NEAR(f.values[6], std::stod(sl.substr(109, 11)), 0.051);  // water injected
        EXPECT_NEAR(f.values[4], std::stod(sl.substr(21, 11)), 0.51);    // cum oil

        // The layer and the two regions add up to the field.
        const Entity& layer = groups.at("LAYERS          ").at(0);
        EXPECT_EQ(layer.line, "LAYER #   1");
        // The grid has a single layer, so the layer's first three values must equal the field's.
        for (int v = 0; v < 3; ++v) EXPECT_NEAR(layer.values[v], f.values[v], 1e-6 * f.values[v]);
        const std::vector<Entity>& regions = groups.at("MAT BAL REGIONS ");
        ASSERT_EQ(regions.size(), 2u);
        EXPECT_EQ(regions[1].line, "MAT BAL REGION #   2");
        EXPECT_NEAR(regions[0].values[0] + regions[1].values[0], f.values[3], 1e-6 * f.values[3]);
        EXPECT_NEAR(regions[0].values[6] + regions[1].values[6], f.values[4], 1e-6 * f.values[4]);
        EXPECT_NEAR(regions[0].values[1] + regions[1].values[1], f.values[8], 1e-6 * f.values[8]);
        EXPECT_EQ(regions[1].values[1], 0.0);  // the injector stands in region 1

        const std::vector<Entity>& prod = groups.at("PROD WELLS      ");
        ASSERT_EQ(prod.size(), 4u);
        for (const Entity& w : prod) {
            ASSERT_EQ(w.values.size(), 10u);
            EXPECT_EQ(w.values[8], 2000.0);  // MINBHP
            EXPECT_EQ(w.values[9], 0.0);     // no flow table
        }
        EXPECT_EQ(prod[0].line, "PROD1     ");
        const std::vector<Entity>& comps = groups.at("PROD COMPLETIONS");
        ASSERT_EQ(comps.size(), 4u);
        EXPECT_EQ(comps[0].line, "PROD1        2  2  1");
        EXPECT_EQ(comps[3].line, "PROD4        8  2  1");
        EXPECT_EQ(groups.at("INJ COMPLETIONS ").at(0).line, "INJ          5  5  1");
        EXPECT_EQ(groups.at("INJ WELLS       ").at(0).values.at(0), 500.0);
    }
}

// With frequency 0 the file is still created but receives no records, not even the header.
TEST(XyplotRun, FrequencyZeroLeavesTheFileEmpty) {
    kt::CaseDir dir;
    dir.write_deck(deck("XYPLOTFREQ 0"));
    ASSERT_EQ(dir.run(), 0) << dir.stderr_text();
    EXPECT_TRUE(dir.exists("CASE.XYP"));
    EXPECT_EQ(dir.read("CASE.XYP"), "");
}

}  // namespace
