// The restart example in its two stages: the initial run with every report on writes its restart
// points at three time cards and every output file; the continued run, restarted from the middle
// point, writes the uninterrupted run's CASE.SUM and CASE.SOL step lines after that point and
// its PreSatDataL.dat, character for character.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/examples/support/step_files.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace fs = std::filesystem;

namespace {

using kt::CaseDir;
using kt::Records;

const std::string NORMAL = " ***     SIMULATOR RUN COMPLETED NORMALLY      ***";
constexpr std::size_t POINT = 36 + 8 + 46524500 + 8;  // one restart point, framing included
constexpr int MIDDLE = 90;                             // the step of the middle point (day 1825)

// The deck's lines that are not comments.
std::vector<std::string> cards(const std::string& deck) {
    std::vector<std::string> out;
    std::istringstream in(deck);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("*", 0) != 0) out.push_back(line);
    return out;
}

// A CASE.SOL step line with its two CPU-second columns blanked (they follow the clock).
std::string without_cpu(std::string r) {
    r.replace(43, 16, 16, ' ');
    return r;
}

std::vector<std::int32_t> point_steps(const std::string& rst) {
    std::vector<std::int32_t> steps;
    for (std::size_t at = 0; at + POINT <= rst.size(); at += POINT) {
        std::int32_t s;
        std::memcpy(&s, rst.data() + at + 8, 4);
        steps.push_back(s);
    }
    EXPECT_EQ(rst.size() % POINT, 0u);
    return steps;
}

class RestartExample : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        first = new CaseDir;
        first->write_deck(kt::example_text("restart", "KOVRA.deck"));
        first_status = first->run();
        second = new CaseDir;
        second->write_deck(kt::example_text("restart/continue", "KOVRA.deck"));
        // The old restart file, unit 4: what continue/fort.4 links to after run.sh.
        std::error_code ec;
        fs::create_hard_link(first->path() / "CASE.RST", second->path() / "fort.4", ec);
        if (ec) fs::copy_file(first->path() / "CASE.RST", second->path() / "fort.4");
        second_status = second->run();
    }
    static void TearDownTestSuite() {
        delete first;
        delete second;
        first = second = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(first_status, 0) << first->stderr_text();
        ASSERT_EQ(second_status, 0) << second->stderr_text();
    }

    static CaseDir* first;
    static CaseDir* second;
    static int first_status, second_status;
};

CaseDir* RestartExample::first = nullptr;
CaseDir* RestartExample::second = nullptr;
int RestartExample::first_status = -1;
int RestartExample::second_status = -1;

TEST_F(RestartExample, TheContinuedDeckDiffersOnlyInItsRestartCard) {
    std::vector<std::string> a = cards(kt::example_text("restart", "KOVRA.deck"));
    std::vector<std::string> b = cards(kt::example_text("restart/continue", "KOVRA.deck"));
    ASSERT_EQ(a.size(), b.size());
    int differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        ++differ;
        EXPECT_EQ(a[i], "RESTART -1 1");
        EXPECT_EQ(b[i], "RESTART " + std::to_string(MIDDLE) + " 1");
    }
    EXPECT_EQ(differ, 1);
}

TEST_F(RestartExample, BothStagesEndNormallyWithTheirRestartPoints) {
    for (const CaseDir* c : {first, second}) {
        EXPECT_EQ(kt::count_record(c->records("CASE.DBG"), NORMAL), 1);
        const Records sol = kt::step_lines(c->records("CASE.SOL"), kt::SOL_WIDTH);
        ASSERT_FALSE(sol.empty());
        for (const std::string& r : sol)
            for (double e : kt::sol_line(r).mb) EXPECT_LT(std::abs(e), 100.0) << r;
    }
    EXPECT_EQ(point_steps(first->read("CASE.RST")), (std::vector<std::int32_t>{34, MIDDLE, 132}));
    // A new file: the restored point again, then the continued run's own.
    EXPECT_EQ(point_steps(second->read("CASE.RST")), (std::vector<std::int32_t>{MIDDLE, 132}));
    const std::string rst = first->read("CASE.RST");
    EXPECT_TRUE(second->read("CASE.RST") == rst.substr(POINT));
}

TEST_F(RestartExample, TheContinuedRunRepeatsTheUninterruptedOne) {
    const Records sum1 = kt::step_lines(first->records("CASE.SUM"), kt::SUM_WIDTH);
    const Records sum2 = kt::step_lines(second->records("CASE.SUM"), kt::SUM_WIDTH);
    const Records sol1 = kt::step_lines(first->records("CASE.SOL"), kt::SOL_WIDTH);
    const Records sol2 = kt::step_lines(second->records("CASE.SOL"), kt::SOL_WIDTH);
    ASSERT_EQ(sum1.size(), 160u);
    ASSERT_EQ(sum2.size(), sum1.size() - MIDDLE);
    ASSERT_EQ(sol2.size(), sum2.size());
    EXPECT_EQ(kt::sum_line(sum1[MIDDLE - 1]).time, 1825.0);
    EXPECT_EQ(kt::sum_line(sum2.front()).step, MIDDLE + 1);
    for (std::size_t n = 0; n < sum2.size(); ++n) {
        EXPECT_EQ(sum2[n], sum1[MIDDLE + n]);
        EXPECT_EQ(without_cpu(sol2[n]), without_cpu(sol1[MIDDLE + n]));
    }
    EXPECT_EQ(second->read("PreSatDataL.dat"), first->read("PreSatDataL.dat"));
}

// Every output file of the simulator is written, and every section of the printed report.
TEST_F(RestartExample, TheInitialRunWritesEveryFileAndSection) {
    for (const char* name : {"CASE.PRN", "CASE.DBG", "CASE.SUM", "CASE.SOL", "CASE.GRI", "CASE.GRM",
                             "CASE.GRO", "CASE.XYP", "CASE.RST", "CASE.PSI", "CASE.PSR", "PreSatDataL.dat"})
        EXPECT_GT(fs::file_size(first->path() / name), 0u) << name;
    EXPECT_TRUE(first->exists("CASE.PSD"));  // run statistics only for machine type 1

    const Records prn = first->records("CASE.PRN");
    auto count_containing = [&prn](const std::string& text) {
        int n = 0;
        for (const std::string& r : prn) n += r.find(text) != std::string::npos;
        return n;
    };
    struct Section {
        const char* text;
        int at_least;
    };
    const Section sections[] = {
        {"FIELD PRODUCTION/INJECTION SUMMARY", 160},  // every step
        {"FIELD MATERIAL BALANCE SUMMARY", 160},
        {"SUMMARY OF CHANGES DURING THE TIME STEP", 160},
        {"R E G I O N A L   M A T E R I A L   B A L A N C E", 120},  // every time card
        {"W E L L   P R O D U C T I O N / I N J E C T I O N   S U M M A R Y", 120},
        {"C O M P L E T I O N   P R O D / I N J   S U M M A R Y", 121},  // and step 25
        {"M A P S   O F   C E L L   V A R I A B L E S", 4},              // steps 40, 80, 120, 160
        {"RESTART RECORD WRITTEN AT ITIME", 3},
    };
    for (const Section& s : sections) EXPECT_GE(count_containing(s.text), s.at_least) << s.text;
}

}  // namespace
