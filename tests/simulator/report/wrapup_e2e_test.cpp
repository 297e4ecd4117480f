// End to end: the driver's kind of deck on a 9 x 9 x 1 grid (PROD1 to PROD4 at (2,2), (2,8),
// (8,8), (8,2) under MINBHP 2000 psi, INJ at (5,5) under MAXWATINJ 500) run to TIME 2.75 days:
// the export, the step lines of CASE.SUM and CASE.SOL, and the economic-limit end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/format.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

using Records = std::vector<std::string>;

std::string deck() { return kt::shared_deck("driver_9x9.deck"); }

// The step lines of CASE.SUM: the records after the head's dash line that read as a step line.
Records step_lines(const Records& r, const std::string& dashes_start) {
    Records out;
    int k = 0;
    while (k < static_cast<int>(r.size()) && r[k].rfind(dashes_start, 0) != 0) ++k;
    for (++k; k < static_cast<int>(r.size()); ++k)
        if (r[k].size() > 12 && r[k][0] == ' ' && r[k][11] == '.') out.push_back(r[k]);
    return out;
}

double field(const std::string& line, int from, int width) {
    return std::stod(line.substr(from, width));
}

TEST(WrapupRun, ExportAndSummaryFilesOfTheDriverDeck) {
    kt::CaseDir dir;
    dir.write_deck(deck());
    ASSERT_EQ(dir.run(), 0) << dir.stderr_text();

    // The export.
    const Records x = dir.records("PreSatDataL.dat");
    ASSERT_EQ(x.size(), 171u);
    EXPECT_EQ(x[0], "         2");
    for (int n = 1; n <= 81; ++n) {
        EXPECT_EQ(x[n].size(), 12u);
        EXPECT_EQ(x[n][8], '.') << n;
        EXPECT_EQ(x[81 + n].size(), 8u);
        EXPECT_EQ(x[81 + n][3], '.') << n;
    }
    EXPECT_EQ(x[163], "Number of Wells     5");
    EXPECT_EQ(x[164], "     PWF    ");
    EXPECT_EQ(x[165].size(), 12u);
    EXPECT_EQ(x[166], "        QW           QL       QO          PWF");
    double qw = 0.0, qo = 0.0;
    for (int w = 0; w < 4; ++w) {
        const std::string& r = x[167 + w];
        ASSERT_EQ(r.size(), 48u);
        EXPECT_EQ(r.substr(36), "    2000.000");
        qw += field(r, 0, 12);
        qo += field(r, 24, 12);
        EXPECT_NEAR(field(r, 12, 12), field(r, 0, 12) + field(r, 24, 12), 0.0015);
    }

    // CASE.SUM: the centred titles, the head, one line per step, the last at 3 days, then the
    // normal end box.
    const Records sum = dir.records("CASE.SUM");
    const std::string title = std::string(62, ' ') + "BASE CASE" + std::string(61, ' ');
    const int t = kt::find_record(sum, title);
    ASSERT_GE(t, 0);
    EXPECT_EQ(Records(sum.begin() + t + 1, sum.begin() + t + 4), (Records{"", "", ""}));
    EXPECT_GE(kt::find_record(sum, "  NO  (DAYS)  (PSIA)    (STB)      (BBL)      (MSCF)    (STB/D)"
                                   "     (BWPD)    (MCF/D)     (BBL)      (MSCF)     (BWPD)    (MCF/D) "),
              0);
    const Records lines = step_lines(sum, " ---- ------ -------- ");
    ASSERT_FALSE(lines.empty());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k].size(), 131u);
        EXPECT_EQ(std::stoi(lines[k].substr(1, 4)), static_cast<int>(k) + 1);
    }
    EXPECT_EQ(lines.back().substr(5, 7), "     3.");
    EXPECT_NEAR(field(lines.back(), 54, 11), qo, 0.051);
    EXPECT_NEAR(field(lines.back(), 65, 11), qw, 0.051);
    EXPECT_EQ(sum[sum.size() - 3], " ***     SIMULATOR RUN COMPLETED NORMALLY      ***");

    // CASE.SOL: "1", titles, head, then only step lines, as many as in CASE.SUM.
    const Records sol = dir.records("CASE.SOL");
    EXPECT_EQ(sol[0], "1");
    EXPECT_EQ(sol[1], title);
    const Records qual = step_lines(sol, " ---- ------ ------ ----- ");
    ASSERT_EQ(qual.size(), lines.size());
    EXPECT_EQ(Records(sol.end() - qual.size(), sol.end()), qual);
    int total = 0;
    for (const std::string& q : qual) {
        ASSERT_EQ(q.size(), 127u);
        const int outer = std::stoi(q.substr(25, 6)), tot = std::stoi(q.substr(31, 6));
        EXPECT_EQ(tot, total + outer);
        total = tot;
        EXPECT_EQ(q.substr(37, 6), "     0");     // T-S INNER ITRNS, direct solver
        EXPECT_EQ(q.substr(43, 16), "     0.0      0.");  // CPU columns
    }
}

// MINOIL above what the producers can give: the economic limits shut all four after step 1; the
// box stands before the step line, the run ends abnormally and the export is still written.
TEST(WrapupRun, EconomicLimitsEndTheRun) {
    kt::CaseDir dir;
    std::string d = deck();
    for (const char* w : {"PROD1", "PROD2", "PROD3", "PROD4"})
        d = kt::insert_before(d, "FLUIDCOMP", std::string("MINOIL  ") + w + "  1000000.0");
    dir.write_deck(d);
    EXPECT_EQ(dir.run(), 2) << dir.stderr_text();

    const Records sum = dir.records("CASE.SUM");
    const int box = kt::find_record(sum, "     I  ALL OF THE PRODUCTION WELLS ARE BEING SHUTIN DUE   I");
    ASSERT_GE(box, 3);
    EXPECT_EQ(sum[box - 3], "1");
    EXPECT_EQ(sum[box + 4].substr(0, 5), "    1");
    EXPECT_EQ(sum[sum.size() - 5], " *** SIMULATOR RUN DID NOT TERMINATE NORMALLY  ***");
    EXPECT_EQ(step_lines(sum, " ---- ------ -------- ").size(), 1u);
    EXPECT_EQ(dir.records("PreSatDataL.dat").front(), "         0");
}

}  // namespace
