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

}  // namespace
