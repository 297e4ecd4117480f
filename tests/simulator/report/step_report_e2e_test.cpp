// End to end: the printed sections of the step report on the driver's kind of deck, 9 x 9 x 1,
// PROD1 to PROD4 under MINBHP 2000 psi, INJ under MAXWATINJ 500, and PROD5 at (5,1) under a
// MINBHP of 3000 psi above its cell pressure (shut by the allocation every step); 1-day steps to
// 3 days, seven material-balance regions by row (rows 7 to 9 region 7) and the well, completion
// and regional sections every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"
#include "tests/simulator/support/deck_run.hpp"

namespace {

using Records = std::vector<std::string>;

std::string report_deck() {
    std::string d = kt::shared_deck("driver_9x9.deck");
    d = kt::replace_card(d, "NREGIONS", "NREGIONS  1  7");
    d = kt::replace_card(d, "WELLFREQ", "WELLFREQ  3 1\nCOMPFREQ  3 1\nMBRFREQ  3 1");
    std::string regions = "MBREGION\nALL = 7";
    for (int j = 1; j <= 6; ++j)
        regions += "\nWINDOW 1 9 " + std::to_string(j) + " " + std::to_string(j) + " 1 1 = " +
                   std::to_string(j);
    d = kt::insert_before(d, "WATERSAT", regions);
    d = kt::replace_card(d, "TSSET", "TSSET  1.0");
    d = kt::insert_before(d, "MINBHP",
                          "WELLDEF  PROD5\nWELLCOMP  PROD5\n  5  1  1  -1  0.14585\n"
                          "MINBHP  PROD5  3000.0  TARGET");
    d = kt::replace_card(d, "TIME  2.75", "TIME  1.0\nTIME  2.0\nTIME  3.0");
    return d;
}

double num(const std::string& r, int from, int width) { return std::stod(r.substr(from, width)); }

// The record k lines after the first record at or after `from` that starts with `head`.
int find_prefix(const Records& r, const std::string& head, int from = 0) {
    for (int k = from; k < static_cast<int>(r.size()); ++k)
        if (r[k].rfind(head, 0) == 0) return k;
    return -1;
}

int count_prefix(const Records& r, const std::string& head) {
    int n = 0;
    for (const std::string& s : r) n += s.rfind(head, 0) == 0;
    return n;
}

// Values of a regional row: the first in columns 31-46, the others 17 wide.
std::vector<double> band_values(const std::string& r) {
    std::vector<double> v;
    for (std::size_t p = 30, w = 16; p + w <= r.size(); p += w, w = 17) v.push_back(num(r, p, w));
    return v;
}

class StepReport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new kt::CaseDir;
        dir->write_deck(report_deck());
        status = dir->run();
    }
    static void TearDownTestSuite() { delete dir; }
    void SetUp() override { ASSERT_EQ(status, 0) << dir->stderr_text(); }
    static Records prn() { return dir->records("CASE.PRN"); }
    static inline kt::CaseDir* dir = nullptr;
    static inline int status = -1;
};

TEST_F(StepReport, BannerOnThePrintedReportAndTheDebugFile) {
    const std::string frame = std::string(22, ' ') + std::string(78, '=');
    const std::string row = std::string(22, ' ') +
        "X    2-JAN-1990        1.00    (DAYS)    ELAPSED     TIME STEP NUMBER    1   X";
    const Records p = prn();
    const int k = kt::find_record(p, row);
    ASSERT_GE(k, 4);
    EXPECT_EQ(p[k - 4], frame);
    EXPECT_EQ(p[k - 1], std::string(22, ' ') + "X" + std::string(76, ' ') + "X");
    EXPECT_EQ(p[k + 2], frame);
    const Records d = dir->records("CASE.DBG");
    const int j = kt::find_record(d, row);
    ASSERT_GE(j, 2);
    EXPECT_EQ(Records(d.begin() + j - 2, d.begin() + j + 3), (Records{"", frame, row, frame, ""}));
    EXPECT_EQ(count_prefix(d, std::string(22, ' ') + "X    "), 3);
}

TEST_F(StepReport, ShutInBoxAndTheShutWellsRow) {
    const Records p = prn();
    EXPECT_EQ(kt::count_record(p, "     I   THE FOLLOWING WELLS WERE SHUT IN FOR THIS TIME   I"), 3);
    const int k = kt::find_record(p, "     I THE RULES SPECIFIED.  SEE DEBUG FILE FOR MORE INFO I");
    ASSERT_GE(k, 0);
    EXPECT_EQ(p[k + 1], "     I____________________________________________________I");
    EXPECT_EQ(p[k + 2], "");
    EXPECT_EQ(p[k + 3], "          PROD5      (WELL   6)");
    EXPECT_EQ(kt::count_record(p, "          PROD5      (WELL   6)"), 3);
    // Zero rates, a blank well-head column, the reference pressure twice.
    const int r = find_prefix(p, "     PROD5     ", find_prefix(p, "     I                  PRODUCTION RATES"));
    ASSERT_GE(r, 0);
    const std::string& s = p[r];
    EXPECT_EQ(s.substr(15, 48), "        0.00        0.00        0.00        0.00");
    EXPECT_EQ(s.substr(63, 12), std::string(12, ' '));
    EXPECT_EQ(s.substr(75, 12), s.substr(87, 12));
    EXPECT_GT(num(s, 75, 12), 2000.0);
    EXPECT_EQ(s.substr(s.size() - 9), "  SHUT IN");
}

TEST_F(StepReport, FieldSummaryAndBalanceAgreeWithTheStepLines) {
    const Records p = prn(), sum = dir->records("CASE.SUM"), sol = dir->records("CASE.SOL");
    // The last step lines of the two files belong to step 3.
    const std::string& last_sum = sum[find_prefix(sum, "    3     3.")];
    const std::string& last_sol = sol[find_prefix(sol, "    3     3.")];
    int k = find_prefix(p, "     FIELD PRODUCTION RATE  ");
    for (int step = 2; step <= 3; ++step) k = find_prefix(p, "     FIELD PRODUCTION RATE  ", k + 1);
    ASSERT_GE(k, 0);
    EXPECT_EQ(p[k].substr(42, 12), "  (BBL/D)   ");
    EXPECT_NEAR(num(p[k], 28, 14), num(last_sum, 65, 11), 0.051);  // water
    EXPECT_NEAR(num(p[k], 54, 14), num(last_sum, 54, 11), 0.051);  // oil
    const int c = find_prefix(p, "     CUMULATIVE PRODUCTION  ", k);
    EXPECT_NEAR(num(p[c], 54, 14), num(last_sum, 21, 11), 0.51);
    const int inj = find_prefix(p, "     FIELD INJECTION RATE", k);
    EXPECT_EQ(p[inj].substr(28, 14), "        500.00");

    // Oil-water run: no gas phase change, the DELSG cell never set.
    EXPECT_EQ(kt::count_record(p, "     DELSG(  0,  0,  0) =    0.0000"), 3);
    const int it = find_prefix(p, "     TOTAL N-R ITRTNS   =", k);
    EXPECT_EQ(num(p[it], 29, 6), num(last_sol, 31, 6));
    EXPECT_EQ(num(p[it], 76, 6), num(last_sol, 25, 6));
    // Relative errors (F12.8) times 1E6 against the F9.3 columns: oil, gas, water.
    const int w = find_prefix(p, "     WATER   (BBL)    ", k);
    ASSERT_GE(w, 0);
    EXPECT_EQ(p[w + 1].substr(0, 22), "     OIL     (STB)    ");
    EXPECT_EQ(p[w + 2].substr(0, 22), "     GAS     (MSCF)   ");
    EXPECT_NEAR(num(p[w + 1], 22, 12) * 1e6, num(last_sol, 91, 9), 0.006);
    EXPECT_NEAR(num(p[w + 2], 22, 12) * 1e6, num(last_sol, 100, 9), 0.006);
    EXPECT_NEAR(num(p[w], 22, 12) * 1e6, num(last_sol, 109, 9), 0.006);
    EXPECT_EQ(p[w - 1].substr(0, 19), "     --------------");
}

TEST_F(StepReport, RegionalBalanceInTwoBands) {
    const Records p = prn();
    const int h = kt::find_record(p, std::string(30, ' ') + "I    2-JAN-1990        1.00    (DAYS)"
                                     "    ELAPSED     TIME STEP NUMBER    1   I");
    ASSERT_GE(h, 4);
    EXPECT_EQ(p[h - 5], "1");
    int b1 = kt::find_record(p, std::string(62, ' ') + "REGION NUMBER", h);
    ASSERT_GE(b1, 0);
    std::string numbers;
    for (int r = 1; r <= 5; ++r) numbers += std::string(16, ' ') + std::to_string(r);
    EXPECT_EQ(p[b1 + 2], std::string(23, ' ') + numbers);
    EXPECT_EQ(p[b1 + 3], std::string(29, ' ') + "     ------------     ------------     ------------"
                                                "     ------------     ------------");
    const int b2 = kt::find_record(p, std::string(62, ' ') + "REGION NUMBER", b1 + 1);
    ASSERT_GE(b2, 0);
    EXPECT_EQ(p[b2 + 2], std::string(23 + 16, ' ') + "6" + std::string(16, ' ') + "7");
    EXPECT_EQ(p[b2 + 3], "");
    // Every row of the second band holds two values.
    for (int k = b2 + 4; k < b2 + 22; ++k) {
        if (p[k].size() > 30 && p[k].find("E+") != std::string::npos) {
            EXPECT_EQ(band_values(p[k]).size(), 2u) << p[k];
        }
    }
    EXPECT_EQ(p[find_prefix(p, "       AVE PRESSURE", b2) + 1], "       CORRECTED TO WOC  ");

    // The regions add up to the field balance of step 1 (six printed digits).
    const int mb = find_prefix(p, "     OIL     (STB)    ");
    const double field_produced = num(p[mb], 49, 15), field_initial = num(p[mb], 79, 15),
                 field_present = num(p[mb], 94, 15);
    auto oil_row = [&](const std::string& name) {
        double total = 0.0;
        for (int band : {b1, b2}) {
            const int oil = find_prefix(p, "       OIL   (STB)    ", band);
            for (double v : band_values(p[find_prefix(p, name, oil)])) total += v;
        }
        return total;
    };
    EXPECT_NEAR(oil_row("         PRODUCED"), field_produced, 1e-5 * field_produced);
    EXPECT_NEAR(oil_row("         INITIAL"), field_initial, 1e-5 * field_initial);
    EXPECT_NEAR(oil_row("         PRESENT"), field_present, 1e-5 * field_present);

    // After step 1 the net flux is the flux rate times the step, in SI: BBL and BWPD factors.
    const double CFLVOL = 0.15898999571800232;     // 0.15899 in single precision
    const double CFLRAT = 1.8401999568595784e-06;  // 1.8402E-6 in single precision
    const int water = find_prefix(p, "       WATER   (BBL)    ", b1);
    const std::vector<double> flux = band_values(p[find_prefix(p, "         NET FLUX", water)]);
    const std::vector<double> rate = band_values(p[find_prefix(p, "         FLUX RATE   (BWPD)", water)]);
    ASSERT_EQ(flux.size(), 5u);
    for (int r = 0; r < 5; ++r)
        EXPECT_NEAR(flux[r] * CFLVOL, rate[r] * CFLRAT * 86400.0, 1e-5 * std::fabs(flux[r] * CFLVOL))
            << r + 1;
}

TEST_F(StepReport, WellTablesWithTheirTotals) {
    const Records p = prn();
    const int h = find_prefix(p, "     I                  PRODUCTION RATES");
    const int cp = find_prefix(p, "     I               CUMULATIVE PRODUCTION", h);
    const int ir = find_prefix(p, "     I                   INJECTION RATES", h);
    const int ci = find_prefix(p, "     I                CUMULATIVE INJECTION", h);
    ASSERT_TRUE(h > 0 && h < cp && cp < ir && ir < ci);
    double oil = 0.0, res = 0.0;
    for (int w = 1; w <= 4; ++w) {
        const std::string& r = p[find_prefix(p, "     PROD" + std::to_string(w), h)];
        EXPECT_EQ(r.substr(75, 12), "     2000.00") << r;
        EXPECT_EQ(r.substr(r.size() - 9), "    BHP  ");
        oil += num(r, 27, 12);
        res += num(r, 51, 12);
    }
    const std::string& totals = p[find_prefix(p, "       TOTALS  ", h)];
    EXPECT_NEAR(num(totals, 27, 12), oil, 0.021);
    EXPECT_NEAR(num(totals, 51, 12), res, 0.021);
    const std::string& inj = p[find_prefix(p, "     INJ       ", ir)];
    const bool rate = inj.substr(15, 12) == "      500.00" && inj.substr(inj.size() - 9) == "  Q SURF ";
    const bool bhp = inj.substr(75, 12) == "     3500.00" && inj.substr(inj.size() - 9) == "    BHP  ";
    EXPECT_TRUE(rate || bhp) << inj;
}

TEST_F(StepReport, CompletionTables) {
    const Records p = prn();
    const int h = find_prefix(p, std::string(22, ' ') + "I           C O M P L E T I O N");
    ASSERT_GT(h, 0);
    // Producers indented by four, injectors by five; A10, 2X, 3I4 after the indent.
    const int prod1 = find_prefix(p, "    PROD1          2   2   1", h);
    const int inj = find_prefix(p, "     INJ            5   5   1", h);
    ASSERT_TRUE(prod1 > h && inj > prod1);
    EXPECT_EQ(find_prefix(p, "    PROD5", h), -1);
    // Rates as in the well table of the same step.
    const int wt = find_prefix(p, std::string(22, ' ') + "I      W E L L");
    const std::string& well = p[find_prefix(p, "     PROD1     ", wt)];
    EXPECT_NEAR(num(p[prod1], 41, 13), num(well, 27, 12), 0.006);
    const int it = find_prefix(p, "     I                   INJECTION RATES", wt);
    const std::string& inj_well = p[find_prefix(p, "     INJ       ", it)];
    EXPECT_NEAR(num(p[inj], 29, 13), num(inj_well, 15, 12), 0.006);
}

// Minimum output and no well, completion or regional frequency: the field summary at the one
// time card only, none of the other sections.
TEST(StepReportGates, MinimumOutputPrintsTheFieldSummaryAtTheTimeCard) {
    std::string d = report_deck();
    d = kt::replace_card(d, "IDEBUG", "IDEBUG  -1");
    d = kt::replace_card(d, "WELLFREQ", "WELLFREQ  0");
    d = kt::replace_card(d, "COMPFREQ", "COMPFREQ  0");
    d = kt::replace_card(d, "MBRFREQ", "MBRFREQ  0");
    d = kt::replace_card(d, "TIME  1.0", "");
    d = kt::replace_card(d, "TIME  2.0", "");
    kt::CaseDir dir;
    dir.write_deck(d);
    ASSERT_EQ(dir.run(), 0) << dir.stderr_text();
    const Records p = dir.records("CASE.PRN");
    EXPECT_GE(count_prefix(p, std::string(22, ' ') + "X    "), 2);
    EXPECT_EQ(kt::count_record(p, "     I         FIELD PRODUCTION/INJECTION SUMMARY         I"), 1);
    const int k = find_prefix(p, "     FIELD PRODUCTION RATE");
    ASSERT_GT(k, 0);
    EXPECT_LT(find_prefix(p, std::string(22, ' ') + "X    3-JAN-1990"), k);
    EXPECT_EQ(count_prefix(p, std::string(30, ' ') + "I     R E G I O N A L"), 0);
    EXPECT_EQ(count_prefix(p, std::string(22, ' ') + "I      W E L L"), 0);
    EXPECT_EQ(count_prefix(p, std::string(22, ' ') + "I           C O M P L E T I O N"), 0);
}

// A date is printed from the day count of the elapsed time whatever the set's time unit
// (seconds in SI, minutes in LAB): the step banners of CASE.PRN and CASE.DBG and the next
// recurrent time; the console's step lines name the set's own time unit.
TEST(StepReportDates, DatesCountDaysInSiAndLabUnits) {
    const struct Case {
        bool si;
        const char* t1;
        const char* t2;
        const char* label;       // the banner's time label
        const char* next;        // the next recurrent time's line, at the first block
        const char* first_date;  // the banner's date at t1
        const char* last_date;   // ... and at t2
        const char* word;        // the console's time word
    } cases[] = {
        // 30 and 60 days of 86,400 s.
        {true, "2592000.0", "5184000.0", "    (SEC)     ELAPSED", "( 31-JAN-2020 )",
         "31-JAN-2020  2592000.00", " 2-MAR-2020  5184000.00", " SEC"},
        // One and two days of 1,440 minutes.
        {false, "1440.0", "2880.0", "    (MIN)     ELAPSED", "(  2-JAN-2020 )",
         " 2-JAN-2020     1440.00", " 3-JAN-2020     2880.00", " MIN"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        kt::CaseDir dir;
        dir.write_deck(kt::small_unit_deck(k.si ? "SI" : "LAB", {k.t1, k.t2}));
        ASSERT_EQ(dir.run(), 0) << dir.stderr_text();
        const Records p = dir.records("CASE.PRN"), d = dir.records("CASE.DBG");
        const int next = find_prefix(p, "     NEXT RECURRENT AT");
        ASSERT_GT(next, 0);
        EXPECT_EQ(p[next + 1], std::string("     ") + k.next);
        for (const Records* r : {&p, &d}) {
            std::vector<std::string> banners;
            for (const std::string& s : *r)
                if (s.find(k.label) != std::string::npos) banners.push_back(s.substr(26, 23));
            ASSERT_GE(banners.size(), 2u);
            EXPECT_EQ(banners.back(), k.last_date);
            EXPECT_EQ(std::count(banners.begin(), banners.end(), k.first_date), 1);
        }
        const Records out = dir.records("run.stdout");
        ASSERT_FALSE(out.empty());
        for (const std::string& s : out) EXPECT_EQ(s.substr(s.size() - 4), k.word) << s;
    }
}

}  // namespace
