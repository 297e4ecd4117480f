// End to end: the oil-water 9 x 9 x 1 driver deck with one producer PROD at (2, 2, 1) held at a
// well-head pressure of 300 psia through table 1 of the flow-table file "fort.21": the echo and
// the NOTE in CASE.DBG, the BHP the table gives in the export, the recurrent report in CASE.PRN,
// and the faulty files that stop the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"
#include "tests/simulator/support/deck_run.hpp"

namespace {

using Records = std::vector<std::string>;

const std::string CLOSING = " ***   AN ERROR OCCURRED WHILE PROCESSING THE  ***";

const std::string WHP_TARGET = "FLOWTAB PROD 1\nMINWHP PROD 300.0 TARGET\n";

std::string deck(bool min_iterations = false, const std::string& rules = WHP_TARGET) {
    std::string d = kt::shared_deck("driver_9x9.deck");
    // With at least four Newton iterations a step always reaches its last allocation, the one
    // that writes the shut-in notes.
    if (min_iterations)
        d = kt::replace_card(d, "NRCONVPARM", "NRCONVPARM   15      3      0.1   100.0   0.10  4");
    const std::size_t from = d.find("WELLDEF");
    d = d.substr(0, from) +
        "WELLDEF PROD\nWELLCOMP PROD\n 2 2 1 -1 0.14585\n" + rules +
        "TIME 5.0\nTIME 10.0\nSTOP\n";
    return kt::replace_card(d, "IDEBUG", "IDEBUG 2");
}

// Six F12.0 fields per record.
std::string values(const std::vector<std::string>& v) {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) {
        s += std::string(12 - v[i].size(), ' ') + v[i];
        if (i % 6 == 5 || i + 1 == v.size()) s += "\r\n";
    }
    return s;
}

// An oil-rate producer table (no ratio axes): WHP 100, 500, 900 psia; rates 0, 10000 (written
// without a point) and 20000 STB/D; BHP 2000, 2400, 2800 psia at every rate, or `bhp` each.
std::string table(const std::string& header = "    0    0    3    3    1    3",
                  const std::vector<std::string>& bhp = {"2000.", "2400.", "2800.", "2000.",
                                                         "2400.", "2800.", "2000.", "2400.",
                                                         "2800."}) {
    return header + "\r\n\r\n\r\n" + values({"100.0", "500.0", "900.0"}) +
           values({"0.0", "10000", "20000."}) + values(bhp);
}

struct RunResult {
    int status = -1;
    Records dbg, prn, sum, x;
};

RunResult run(const std::string& fort21, bool with_file = true, bool min_iterations = false,
              const std::string& rules = WHP_TARGET) {
    kt::CaseDir dir;
    dir.write_deck(deck(min_iterations, rules));
    if (with_file) dir.write("fort.21", fort21);
    RunResult r;
    r.status = dir.run();
    r.dbg = dir.records("CASE.DBG");
    r.prn = dir.records("CASE.PRN");
    r.sum = dir.records("CASE.SUM");
    if (dir.exists("PreSatDataL.dat")) r.x = dir.records("PreSatDataL.dat");
    return r;
}

bool holds(const Records& recs, const std::string& part) {
    for (const std::string& r : recs)
        if (r.find(part) != std::string::npos) return true;
    return false;
}

TEST(FlowTableRun, ProducerAtItsWellHeadPressureProducesAtTheTableBhp) {
    const RunResult r = run(table());
    ASSERT_EQ(r.status, 0);
    EXPECT_GE(kt::find_record(
                  r.dbg, "         1 FLOW TABLES WERE READ.  NORMAL PROCESSING CONTINUES."),
              0);
    EXPECT_GE(kt::find_record(r.dbg, "1FLOW TABLE NUMBER   1"), 0);
    EXPECT_GE(kt::find_record(r.dbg, "  10000.0         2000."), 0);
    // The table gives 2200 psia at 300 psia whatever the rate.
    const int w = kt::find_record(r.x, "     PWF    ");
    ASSERT_GE(w, 0);
    EXPECT_EQ(r.x.at(w + 1), "    2200.000");

    // The report of the block with the well; the block holding only TIME 10.0 prints nothing.
    EXPECT_GE(kt::find_record(r.prn,
                              "     PROD          2   2   1  FIXED WHP        300.00    (PSIA)     "
                              "MAX Q(OIL)     20000.00   (BBL/D)           1        NONE "),
              0);
    int next = 0;
    for (const std::string& rec : r.prn)
        if (rec.find("NEXT RECURRENT AT") != std::string::npos) {
            ++next;
            EXPECT_NE(rec.find("NEXT RECURRENT AT       5.00   (DAYS)"), std::string::npos) << rec;
        }
    EXPECT_EQ(next, 1);
    EXPECT_TRUE(holds(r.prn, "(  6-JAN-1990 )"));
}

TEST(FlowTableRun, ZeroTableBhpShutsTheWellAtEveryStep) {
    // The table gives 0 psia everywhere: no division, the well is shut with its note in the last
    // allocation of each step, and the run ends normally with PROD's first BHP in the export.
    const RunResult r = run(table("    0    0    3    3    1    3",
                                  std::vector<std::string>(9, "0.")),
                            true, true);
    ASSERT_EQ(r.status, 0);
    const std::string head = " WELL PROD       SHUT IN AT     0.000   (DAYS)    BECAUSE ";
    const int n = kt::find_record(r.dbg, head);
    ASSERT_GE(n, 0);
    EXPECT_EQ(r.dbg.at(n + 1),
              " THE FLOWTABLES PRESSURES DO NOT INTERSECT WITH PRESSURE NEEDED FOR PRODUCTION ");
    int notes = 0;
    for (const std::string& rec : r.dbg)
        if (rec.find(" THE FLOWTABLES PRESSURES DO NOT INTERSECT") == 0) ++notes;
    EXPECT_GT(notes, 1);
    const int w = kt::find_record(r.x, "     PWF    ");
    ASSERT_GE(w, 0);
    EXPECT_EQ(r.x.at(w + 1), "    2501.719");
    for (const std::string& rec : r.x) EXPECT_EQ(rec.find("NaN"), std::string::npos) << rec;
}

// Files that stop the run with status 1 and the box on CASE.DBG (then the error pass's closing).
TEST(FlowTableRun, FaultyFilesStopTheRun) {
    struct Case {
        const char* name;
        std::string file;
        std::string line;
        bool with_file = true;
    };
    // An empty record read as a sixth header: a line follows it (blank lines at the end of the
    // file end it).
    const std::string six = table() + table() + table() + table() + table() + "\r\n    0\r\n";
    std::vector<Case> cases = {
        {"one rate", "    0    0    1    1    1    3\r\n\r\n\r\n       100.0\r\n         0.0\r\n",
         "     ZERO OR ONE RATES WERE ENTERED FOR FLOW TABLE NUMBER  1"},
        {"short BHP stream", table().substr(0, table().size() - 38),
         "     END OF DATA ENCOUNTERED READING FLOW TABLES."},
        {"a sixth header, an empty record", six,
         "     REQUIRED FLOW TABLE DIMENSIONS EXCEED THOSE ALLOCATED."},
        {"a count above 10", "    0    0   11    3    1    3\r\n",
         "     REQUIRED FLOW TABLE DIMENSIONS EXCEED THOSE ALLOCATED."},
        {"empty file", "", "     WELL PROD      :  FLOW TABLE NUMBER (    1 ) EXCEEDS THE NUMBER OF"},
        {"no file", "", "     WELL PROD      :  FLOW TABLE NUMBER (    1 ) EXCEEDS THE NUMBER OF",
         false},
        {"equal rates", table("    0    0    3    3    1    3").replace(
                            table().find("       10000"), 12, "         0.0"),
         "     AXIS VALUES OF FLOW TABLE NUMBER 1 ARE NOT IN INCREASING ORDER."},
        {"rate type 5", table("    0    0    3    3    1    5"),
         "     RATE TYPE OF FLOW TABLE NUMBER 1 MUST BE 1 TO 4."},
    };
    // Values that are not finite numbers, as written or once in Pa (1E306 psia).
    for (const char* v : {"Infinity", "1E309", "-Inf", "NaN", "1E306"}) {
        std::vector<std::string> bhp(9, "2400.");
        bhp[4] = v;
        cases.push_back({v, table("    0    0    3    3    1    3", bhp),
                         "     BHP VALUES OF FLOW TABLE NUMBER 1 ARE NOT ALL FINITE."});
    }
    const std::string axis = "     AXIS VALUES OF FLOW TABLE NUMBER 1 ARE NOT ALL FINITE.";
    cases.push_back({"last rate 1E309", std::string(table()).replace(table().find("      20000."), 12,
                                                                     "       1E309"),
                     axis});
    cases.push_back({"WHP NaN", std::string(table()).replace(table().find("       500.0"), 12,
                                                             "         NaN"),
                     axis});
    for (const Case& c : cases) {
        const RunResult r = run(c.file, c.with_file);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_GE(kt::find_record(r.dbg, c.line), 0) << c.name;
        EXPECT_EQ(kt::count_record(r.sum, CLOSING), 1) << c.name;
        EXPECT_TRUE(r.x.empty()) << c.name;
        if (std::string(c.name) == "empty file" || std::string(c.name) == "no file") {
            EXPECT_GE(kt::find_record(
                          r.dbg, "         0 FLOW TABLES WERE READ.  NORMAL PROCESSING CONTINUES."),
                      0)
                << c.name;
        }
    }
}

TEST(FlowTableRun, FiveTablesAreReadAndAGasTableEchoesItsLayout) {
    // Tables 2 to 5: a gas-rate table with an OGR axis of two values (NGOR 2), the rest as table 1.
    const std::string gas = "    2    0    3    3    1    4\r\n" + values({"0.0", "1.0"}) + "\r\n" +
                            values({"100.0", "500.0", "900.0"}) +
                            values({"0.0", "1000.0", "2000.0"}) +
                            values(std::vector<std::string>(18, "2000."));
    const RunResult r = run(table() + gas + table() + table() + table());
    EXPECT_EQ(r.status, 0);
    EXPECT_GE(kt::find_record(
                  r.dbg, "         5 FLOW TABLES WERE READ.  NORMAL PROCESSING CONTINUES."),
              0);
    EXPECT_GE(kt::find_record(r.dbg, "1FLOW TABLE NUMBER   2"), 0);
    EXPECT_GE(kt::find_record(r.dbg, "      RATE TYPE ............. GAS     "), 0);
    EXPECT_GE(kt::find_record(r.dbg, "      OGR, STB/SCF ..............   0.0000  1.0000"), 0);
}

TEST(FlowTableRun, AWhpRuleNamingATableNotReadIsAnError) {
    // One table read; table 3 named by a WHP target or by a WHP constraint under a rate target:
    // both are refused in the error pass, where the constraint once left the well shut at every
    // step with a note that the curves do not meet.
    for (const char* rules : {"FLOWTAB PROD 3\nMINWHP PROD 300.0 TARGET\n",
                              "FLOWTAB PROD 3\nMAXOIL PROD 5000.0 TARGET\nMINWHP PROD 300.0\n"}) {
        const RunResult r = run(table(), true, true, rules);
        EXPECT_EQ(r.status, 1) << rules;
        EXPECT_GE(kt::find_record(
                      r.dbg, "     WELL PROD      :  FLOW TABLE NUMBER (    3 ) EXCEEDS THE NUMBER OF"),
                  0)
            << rules;
        EXPECT_EQ(kt::count_record(r.sum, CLOSING), 1) << rules;
        EXPECT_FALSE(holds(r.dbg, "DO NOT INTERSECT")) << rules;
        EXPECT_TRUE(r.x.empty()) << rules;
    }
}

// The trace lines (76 columns, the update number first) of each extrapolation above PROD's
// table, with the time of its header.
struct Extrapolation {
    std::string time;
    Records lines;
};
std::vector<Extrapolation> extrapolations(const Records& dbg) {
    std::vector<Extrapolation> out;
    const std::string head = "     WELL PROD       ABOVE FLOW TABLE RANGE AT ";
    for (std::size_t i = 0; i < dbg.size(); ++i) {
        if (dbg[i].rfind(head, 0) != 0) continue;
        Extrapolation e{dbg[i].substr(head.size(), 10), {}};
        for (std::size_t k = i + 4; k < dbg.size() && dbg[k].size() == 76 &&
                                    std::isdigit((unsigned char)dbg[k][2]);
             ++k)
            e.lines.push_back(dbg[k]);
        out.push_back(e);
    }
    return out;
}

TEST(FlowTableRun, ProducerAboveItsTableExtrapolatesWithTheSlopeOfItsLastInterval) {
    // The gas-injection example for a month, its producer's oil target of 20000 STB/D above a
    // table that ends at 10000 STB/D and rises by 0.1 psi per STB/D at the 800 psia WHP. Every
    // extrapolation uses that slope, and the allocations of a step agree on the rate, each moving
    // from the one before only as far as the Newton iteration moves the pressures (under 2.5 %
    // here): the inflow solve at the table's last rate lands just above or just below it, and a
    // slope read there once gave 0 or 0.1 by round-off (17,550 then 13,183 STB/D in the first
    // step).
    std::ifstream in(std::string(KOVRA_SOURCE_DIR) + "/examples/gas-injection/KOVRA.deck",
                     std::ios::binary);
    ASSERT_TRUE(in);
    std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    d = kt::replace_card(d, "IDEBUG", "IDEBUG 4");
    d = kt::insert_before(d, "WELLDEF INJ",
                          "FLOWTAB PROD 1\nMAXOIL PROD 20000.0 TARGET\nMINWHP PROD 800.0");
    d = d.substr(0, d.find("TIME 31.0")) + "TIME 31.0\nSTOP\n";
    kt::CaseDir dir;
    dir.write_deck(d);
    dir.write("fort.21", "    0    0    2    3    1    3\r\n\r\n\r\n" +
                             values({"200.00", "800.00"}) + values({"0.00", "5000.00", "10000.00"}) +
                             values({"1700.00", "2300.00", "2200.00", "2800.00", "2700.00",
                                     "3300.00"}));
    ASSERT_EQ(dir.run(), 0);
    const std::vector<Extrapolation> ex = extrapolations(dir.records("CASE.DBG"));
    ASSERT_GT(ex.size(), 10u);
    std::map<std::string, std::vector<double>> rates;  // last rate of each allocation, by time
    for (const Extrapolation& e : ex) {
        ASSERT_FALSE(e.lines.empty()) << e.time;
        for (const std::string& l : e.lines) EXPECT_EQ(l.substr(43, 13), "   0.1000E+00") << l;
        rates[e.time].push_back(std::stod(e.lines.back().substr(3, 10)));
    }
    for (const auto& [time, q] : rates)
        for (std::size_t k = 1; k < q.size(); ++k)
            EXPECT_LT(std::abs(q[k] - q[k - 1]), 0.025 * std::max(q[k], q[k - 1]))
                << "day " << time << ", allocation " << k + 1;
}

// ---- a well-head pressure outside the table's WHP axis -------------------------------------------

// The deck guide's small oil-water deck in `units` with the rule cards `rules` in its first block
// (PROD keeps its MINBHP card before them) and a second block at `time`, run with the file
// `fort.21` beside it: the status, CASE.DBG and the terminal's standard error.
struct UnitRun {
    int status = -1;
    Records dbg;
    std::string err;
};
UnitRun run_units(const std::string& units, const std::string& rules, const std::string& fort21,
                  const std::string& time = "10.0") {
    std::string d = kt::small_unit_deck(units, {});
    d = d.substr(0, d.rfind("STOP")) + rules + "TIME " + time + "\nSTOP\n";
    kt::CaseDir dir;
    dir.write_deck(d);
    dir.write("fort.21", fort21);
    UnitRun r;
    r.status = dir.run();
    r.dbg = dir.records("CASE.DBG");
    r.err = dir.stderr_text();
    return r;
}

// A producer table of oil rates, no ratio axes: WHP `lo` and `hi`, rates 0, `q` and 2 `q`, the
// BHP `bhp` (six values, WHP fastest); all in the deck's units.
std::string two_whp_table(const std::string& lo, const std::string& hi, const std::string& q,
                          const std::string& q2, const std::vector<std::string>& bhp,
                          const std::string& types = "    1    3") {
    return "    0    0    2    3" + types + "\r\n\r\n\r\n" + values({lo, hi}) +
           values({"0.0", q, q2}) + values(bhp);
}

// The file of each unit set: its WHP axis ends are no whole numbers in Pa.
std::string unit_table(const std::string& units) {
    if (units == "METRIC")
        return two_whp_table("1034.2", "2758.9", "8.0", "16.0",
                             {"10000.", "12000.", "11000.", "13000.", "12000.", "14000."});
    if (units == "SI")
        return two_whp_table("1.0342E6", "2.7589E6", "9.0E-5", "1.8E-4",
                             {"1.0E7", "1.2E7", "1.1E7", "1.3E7", "1.2E7", "1.4E7"});
    if (units == "LAB")
        return two_whp_table("15.3", "40.7", "0.05", "0.1", {"50.", "60.", "55.", "65.", "60.", "70."});
    return two_whp_table("150.3", "400.7", "50.0", "100.0",
                         {"1500.", "1800.", "1600.", "1900.", "1700.", "2000."});
}

const std::string OUTSIDE_HEAD =
    "     WELL PROD      :  WELL HEAD PRESSURE OUTSIDE THE AXIS OF FLOW TABLE 1.";

TEST(FlowTableRun, AWellHeadPressureOutsideTheTableAxisGetsAWarningBox) {
    // Below, at, inside and above the axis; a value written as an axis end (in any form) is on
    // it in every unit set, though neither end is a whole number in Pa.
    const struct {
        const char* units;
        const char* whp;
        bool outside;
    } cases[] = {
        {"ENGLISH", "0.0", true},       {"ENGLISH", "150.29", true},  {"ENGLISH", "150.3", false},
        {"ENGLISH", "250.0", false},    {"ENGLISH", "400.70", false}, {"ENGLISH", "4.007E2", false},
        {"ENGLISH", "400.8", true},     {"ENGLISH", "2000", true},    {"METRIC", "1034.1", true},
        {"METRIC", "1034.2", false},    {"METRIC", "2000.0", false},  {"METRIC", "2758.9", false},
        {"METRIC", "2759.0", true},     {"SI", "1.0342E+06", false},  {"SI", "2758900.0", false},
        {"SI", "2.7590E6", true},       {"LAB", "15.3", false},       {"LAB", "40.7", false},
        {"LAB", "15.2", true},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.units) + " MINWHP " + c.whp;
        const UnitRun r = run_units(
            c.units, "FLOWTAB PROD 1\nMINWHP PROD " + std::string(c.whp) + " TARGET\n",
            unit_table(c.units));
        EXPECT_EQ(kt::count_record(r.dbg, OUTSIDE_HEAD), c.outside ? 1 : 0) << what;
        // The core-scale LAB producer stops in its first step ("NONCONVERGENCE IN WELL PROD
        // CALCULATION OF BOTTOM HOLE PRESSURE USING FLOW TABLES."), after the box.
        if (std::string(c.units) == "LAB") continue;
        EXPECT_EQ(r.status, 0) << what;
        EXPECT_EQ(r.err.find("WELL PROD : WELL HEAD PRESSURE OUTSIDE THE AXIS OF FLOW TABLE 1.") !=
                      std::string::npos,
                  c.outside)
            << what << "\n" << r.err;
    }

    // The box in full: the value and the axis in the deck's unit, and the end used.
    const UnitRun r = run_units("METRIC", "FLOWTAB PROD 1\nMINWHP PROD 2759.0 TARGET\n",
                                unit_table("METRIC"));
    const int at = kt::find_record(r.dbg, OUTSIDE_HEAD);
    ASSERT_GE(at, 0);
    EXPECT_EQ(r.dbg.at(at - 3), " ===== WARNING ========== WARNING ========== WARNING ====="
                                "===== WARNING ========== WARNING ========== WARNING =====");
    EXPECT_EQ(Records(r.dbg.begin() + at + 1, r.dbg.begin() + at + 4),
              (Records{"     MINWHP TARGET:     2759.00 (KPA)",
                       "     WELL HEAD PRESSURES OF THE TABLE:     1034.20 TO     2758.90 (KPA)",
                       "     THE TABLE IS NOT EXTRAPOLATED: ITS VALUES AT THE AXIS END,     2758.90 "
                       "(KPA), ARE USED."}));
}

TEST(FlowTableRun, TheWarningComesWithEitherCardOrderAndWithATableGivenLater) {
    // Table 1 runs from 150.3 to 400.7 psia, table 2 (the same BHPs) from 500 to 900 psia; the
    // injector's table 3 (water rates) from 100 to 200 psia.
    const std::string file =
        unit_table("ENGLISH") +
        two_whp_table("500.0", "900.0", "50.0", "100.0",
                      {"1500.", "1800.", "1600.", "1900.", "1700.", "2000."}) +
        two_whp_table("100.0", "200.0", "50.0", "100.0",
                      {"3100.", "3200.", "3150.", "3250.", "3200.", "3300."}, "    2    2");
    const std::string inj = "     WELL INJ       :  WELL HEAD PRESSURE OUTSIDE THE AXIS OF FLOW TABLE 3.";
    const struct {
        const char* what;
        std::string rules;
        std::string head;
        std::string rule_line;  // the line after the head
        int boxes;
    } cases[] = {
        {"MINWHP before FLOWTAB", "MINWHP PROD 450.0 TARGET\nFLOWTAB PROD 1\n", OUTSIDE_HEAD,
         "     MINWHP TARGET:      450.00 (PSIA)", 1},
        {"a WHP constraint", "FLOWTAB PROD 1\nMAXOIL PROD 80.0 TARGET\nMINWHP PROD 100.0\n",
         OUTSIDE_HEAD, "     MINWHP CONSTRAINT:      100.00 (PSIA)", 1},
        {"a later block gives the well a table its WHP is outside",
         "FLOWTAB PROD 1\nMINWHP PROD 300.0 TARGET\nTIME 5.0\nFLOWTAB PROD 2\n",
         "     WELL PROD      :  WELL HEAD PRESSURE OUTSIDE THE AXIS OF FLOW TABLE 2.",
         "     MINWHP TARGET:      300.00 (PSIA)", 1},
        {"a later block gives the well a table its WHP is inside",
         "FLOWTAB PROD 2\nMINWHP PROD 600.0 TARGET\nTIME 5.0\nFLOWTAB PROD 1\nMINWHP PROD 200.0 TARGET\n",
         OUTSIDE_HEAD, "", 0},
        {"a value that prints as the axis end", "FLOWTAB PROD 1\nMINWHP PROD 400.701 TARGET\n",
         OUTSIDE_HEAD, "     MINWHP TARGET:  0.400701000000000E+003 (PSIA)", 1},
        {"an injector", "FLOWTAB INJ 3\nMAXWHPINJ INJ 250.0\n", inj,
         "     MAXWHPINJ CONSTRAINT:      250.00 (PSIA)", 1},
    };
    for (const auto& c : cases) {
        const UnitRun r = run_units("ENGLISH", c.rules, file);
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_EQ(kt::count_record(r.dbg, c.head), c.boxes) << c.what;
        int outside = 0;
        for (const std::string& rec : r.dbg)
            if (rec.find("WELL HEAD PRESSURE OUTSIDE") != std::string::npos) ++outside;
        EXPECT_EQ(outside, c.boxes) << c.what;
        const int at = kt::find_record(r.dbg, c.head);
        if (c.boxes > 0 && at >= 0) {
            EXPECT_EQ(r.dbg.at(at + 1), c.rule_line) << c.what;
        }
    }
}

TEST(FlowTableRun, BlankLinesAfterTheLastTableEndTheFile) {
    for (const char* tail : {"\r\n", "\r\n\r\n   \r\n", "  \t \n\n"}) {
        const RunResult r = run(table() + tail);
        EXPECT_EQ(r.status, 0) << '"' << tail << '"';
        EXPECT_GE(kt::find_record(
                      r.dbg, "         1 FLOW TABLES WERE READ.  NORMAL PROCESSING CONTINUES."),
                  0);
    }
}

TEST(FlowTableRun, FaultsNameTheLineOfTheFileAndTheAxis) {
    // table(): the header on line 1, empty ratio axes on lines 2 and 3, the WHP axis on line 4,
    // the rates on line 5, the BHP values on lines 6 and 7.
    const std::string end = "     END OF DATA ENCOUNTERED READING FLOW TABLES.";
    const std::string order = "     AXIS VALUES OF FLOW TABLE NUMBER 1 ARE NOT IN INCREASING ORDER.";
    const std::string full = table();
    const std::string bhp6 = full.substr(0, full.rfind("\r\n", full.size() - 3) + 2);
    const struct {
        const char* what;
        std::string file;
        std::string line1, line2;
    } cases[] = {
        {"one BHP line missing", bhp6, end,
         "     fort.21 ENDS AFTER LINE     6, IN THE BOTTOM HOLE PRESSURES OF FLOW TABLE NUMBER 1."},
        {"no rate line", full.substr(0, full.find("         0.0")), end,
         "     fort.21 ENDS AFTER LINE     4, IN THE RATE AXIS OF FLOW TABLE NUMBER 1."},
        {"a WHP that is no number", std::string(full).replace(full.find("       500.0"), 12, "        5O0."),
         end, "     fort.21 LINE     4: THE WELL HEAD PRESSURE AXIS OF FLOW TABLE NUMBER 1."},
        {"a second table's header", full + "    0    x\r\n", end,
         "     fort.21 LINE     8: THE FIRST LINE OF FLOW TABLE NUMBER 2."},
        {"equal rates", std::string(full).replace(full.find("       10000"), 12, "         0.0"),
         order, "     fort.21 LINE     5: THE RATE AXIS OF FLOW TABLE NUMBER 1."},
        {"falling WHPs in a second table", full + std::string(full).replace(full.find("       900.0"), 12, "       400.0"),
         "     AXIS VALUES OF FLOW TABLE NUMBER 2 ARE NOT IN INCREASING ORDER.",
         "     fort.21 LINE    11: THE WELL HEAD PRESSURE AXIS OF FLOW TABLE NUMBER 2."},
        {"a water-cut axis on its second line",
         "    0    7    1    2    1    3\r\n\r\n" +
             values({"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.45"}) + values({"100.0"}) +
             values({"0.0", "100.0"}) + values(std::vector<std::string>(14, "2000.")),
         order, "     fort.21 LINE     4: THE WATER-CUT AXIS OF FLOW TABLE NUMBER 1."},
    };
    for (const auto& c : cases) {
        const RunResult r = run(c.file);
        EXPECT_EQ(r.status, 1) << c.what;
        const int at = kt::find_record(r.dbg, c.line1);
        ASSERT_GE(at, 0) << c.what;
        EXPECT_EQ(r.dbg.at(at + 1), c.line2) << c.what;
    }
}

}  // namespace
