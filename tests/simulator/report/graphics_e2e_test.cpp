// End to end: the driver's oil-water deck on 9 x 9 x 1 cells with a 60-ft column 3 and a zero
// DXA in cell (2,1,1) (inactive), PLVINITIAL PERMX DEPTH POROS KRREG PORVOL, PLVRECUR PRESS WSAT
// OSAT WVIS WRELPERM WVEL, PLVFREQ every 2 steps, 1-day steps to 5 days: the three graphics
// files, the notes in CASE.PRN, and the same run without graphics.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"

namespace {

using Records = std::vector<std::string>;

std::string graphics_deck(const std::string& plvfreq) {
    std::string d = kt::shared_deck("driver_9x9.deck");
    d = kt::insert_before(d, "XYPLOT ",
                          plvfreq + "\nPLVINITIAL\n   PERMX DEPTH POROS KRREG PORVOL\n"
                                    "PLVRECUR\n   PRESS WSAT OSAT WVIS WRELPERM WVEL");
    std::string dxa = "DXA\n    CELLS 3 3 1 9 1 1 =\n";
    for (int j = 0; j < 9; ++j) dxa += "60.0\n";
    dxa += "DXA\n    CELLS 2 2 1 1 1 1 =\n0.0";
    d = kt::insert_before(d, "DYA", dxa);
    d = kt::replace_card(d, "TSSET", "TSSET  1.0");
    d = kt::replace_card(d, "TSLIM", "TSLIM  1.0  1.0");
    d = kt::replace_card(d, "TIME  2.75", "TIME  5.0");
    return d;
}

// The numbers of the records from..from+count-1 in the order they stand.
std::vector<double> numbers(const Records& r, int from, int count) {
    std::vector<double> v;
    for (int k = from; k < from + count; ++k) {
        std::istringstream in(r[k]);
        for (double x; in >> x;) v.push_back(x);
    }
    return v;
}

// One run with graphics every 2 steps and one with PLVFREQ 0, shared by the tests.
class GraphicsRun : public ::testing::Test {
protected:
    static std::unique_ptr<kt::CaseDir> with, without;
    static void SetUpTestSuite() {
        with = std::make_unique<kt::CaseDir>();
        with->write_deck(graphics_deck("PLVFREQ 3 2"));
        ASSERT_EQ(with->run(), 0) << with->stderr_text();
        without = std::make_unique<kt::CaseDir>();
        without->write_deck(graphics_deck("PLVFREQ 0"));
        ASSERT_EQ(without->run(), 0) << without->stderr_text();
    }
    static void TearDownTestSuite() {
        with.reset();
        without.reset();
    }
};
std::unique_ptr<kt::CaseDir> GraphicsRun::with, GraphicsRun::without;

// 80 active cells: the head, the map (81 entries, 11 records), 11 arrays of 8 records each.
TEST_F(GraphicsRun, ModelFile) {
    const Records r = with->records("CASE.GRM");
    ASSERT_EQ(r.size(), 100u);
    EXPECT_EQ(r[0], "             80              9              9              1              5"
                    "             11");
    std::vector<double> map = numbers(r, 1, 11);
    ASSERT_EQ(map.size(), 81u);
    EXPECT_EQ(map[0], 1);
    EXPECT_EQ(map[1], -1);
    for (int n = 3; n <= 81; ++n) EXPECT_EQ(map[n - 1], n - 1) << n;

    // Arrays: west, east, south, north, top, bottom, then PERMX, DEPTH, KRREG, POROS, PORVOL.
    auto array = [&](int k) { return numbers(r, 12 + 8 * k, 8); };
    for (int k = 0; k < 11; ++k) {
        EXPECT_EQ(r[12 + 8 * k].size(), 132u) << k;
        EXPECT_EQ(r[19 + 8 * k].size(), 36u) << k;
    }
    // Row 1: cell 2 inactive, its zero DX filled from cell (2,2,1); column 3 is 60 ft wide.
    EXPECT_EQ(r[12].substr(0, 36), "-0.15000E+02 0.45000E+02 0.10500E+03");
    EXPECT_EQ(r[20].substr(0, 36), " 0.15000E+02 0.10500E+03 0.13500E+03");
    const std::vector<double> west = array(0), south = array(2), north = array(3);
    EXPECT_EQ(west[8], -15.0);   // row 2 starts afresh
    EXPECT_EQ(west[10], 45.0);   // (3,2,1)
    EXPECT_EQ(south[0], -15.0);
    EXPECT_EQ(south[8], 15.0);   // (1,2,1)
    EXPECT_EQ(north[79], 255.0); // (9,9,1)
    const double fixed[][2] = {{4, 3800.0}, {5, 3820.0}, {6, 100.0}, {7, 3810.0}, {8, 1.0},
                               {9, 0.2}};
    for (auto [k, v] : fixed)
        for (double x : array(static_cast<int>(k))) EXPECT_EQ(x, v) << k;
    const std::vector<double> pv = array(10);
    EXPECT_NEAR(pv[0], 3600.0 / 5.614583, 0.05);  // 30 x 30 x 20 ft at 0.2, in barrels
    EXPECT_NEAR(pv[1], 2 * pv[0], 0.1);          // (3,1,1), 60 ft
}

TEST_F(GraphicsRun, IndexFileHead) {
    const Records r = with->records("CASE.GRI");
    const Records head = {
        "    9    9    1",
        "    5    1",
        "X PERMEABILITY      X PERM        4 0.0000000E+00 0.1000000E+04",
        "CELL CENTER DEPTH   DEPTH         2 0.1000000E+04 0.1000000E+05",
        "REL PERM REGION     KR REGION     1 0.0000000E+00 0.1000000E+01",
        "POROSITY            POROSITY     22 0.1000000E+00 0.5000000E+00",
        "PORE VOLUME         PORE VOL     17 0.0000000E+00 0.1000000E+07",
        "    5",
        "CELL OIL PRESSURE   PRESSURE      3 0.1000000E+03 0.1000000E+05",
        "WATER SATURATION    SW           22 0.0000000E+00 0.1000000E+01",
        "OIL SATURATION      SO           22 0.0000000E+00 0.1000000E+01",
        "WATER VISCOSITY     WATER VIS     6 0.1000000E+00 0.1000000E+01",
        "WATER REL PERM      WATER KR      1 0.0000000E+00 0.1000000E+01"};
    ASSERT_GE(r.size(), head.size());
    EXPECT_EQ(Records(r.begin(), r.begin() + head.size()), head);
}

// The wells' records follow the head: one well record and its completion record for each of
// PROD1 to PROD4 and INJ, in card order.
TEST_F(GraphicsRun, IndexFileWellRecords) {
    const Records r = with->records("CASE.GRI");
    ASSERT_GT(r.size(), 13u) << "no well records after the head of CASE.GRI";
    EXPECT_EQ(Records(r.begin() + 13, r.end()),
              (Records{"PROD1                        1         1",
                       "         2         2         1",
                       "PROD2                        1         1",
                       "         2         8         1",
                       "PROD3                        1         1",
                       "         8         8         1",
                       "PROD4                        1         1",
                       "         8         2         1",
                       "INJ                          1         2",
                       "         5         5         1"}));
}

// Sets at steps 0, 2, 4 and after the loop at step 5: the time, then five arrays of 80 values.
TEST_F(GraphicsRun, RecurrentFile) {
    const Records r = with->records("CASE.GRO");
    ASSERT_EQ(r.size(), 4u * 41u);
    const char* times[] = {" 0.00000E+00", " 0.20000E+01", " 0.40000E+01", " 0.50000E+01"};
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(r[41 * s], times[s]);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(numbers(r, 41 * s + 1 + 8 * k, 8).size(), 80u);
    }
    const Records prn = with->records("CASE.PRN");
    for (auto [step, days] : {std::pair{0, "0.00"}, {2, "2.00"}, {4, "4.00"}, {5, "5.00"}}) {
        const int k = kt::find_record(prn, "     GRAPHICS RECORD WRITTEN AT TIME STEP         "
                                           "       " + std::to_string(step));
        ASSERT_GE(k, 2) << step;
        EXPECT_EQ(prn[k - 2], "");
        EXPECT_EQ(prn[k - 1], "");
        EXPECT_EQ(prn[k + 1], std::string(32, ' ') + "TIME (DAYS)           " + days);
    }
    EXPECT_EQ(kt::count_record(prn, "     GRAPHICS RECORD WRITTEN AT TIME STEP                3"), 0);

    // The last set against the export: grid cell n of the export is active cell n - 1 from n = 3.
    const Records x = with->records("PreSatDataL.dat");
    const std::vector<double> p = numbers(r, 124, 8), sw = numbers(r, 132, 8),
                              so = numbers(r, 140, 8);
    for (int n = 1; n <= 81; ++n) {
        if (n == 2) continue;
        const int a = n == 1 ? 1 : n - 1;
        EXPECT_NEAR(p[a - 1], std::stod(x[n]), 0.051) << n;
        EXPECT_NEAR(sw[a - 1], std::stod(x[81 + n]), 0.00006) << n;
        EXPECT_NEAR(so[a - 1], 1.0 - sw[a - 1], 1e-5) << n;
    }
}

// PLVFREQ 0: no graphics file is written, and the model's results are those of the run with
// graphics (the fill-in of the zero DXA works on the writer's copy).
TEST_F(GraphicsRun, NoGraphicsSameResults) {
    for (const char* f : {"CASE.GRM", "CASE.GRI", "CASE.GRO"}) EXPECT_EQ(without->read(f), "") << f;
    EXPECT_EQ(without->read("PreSatDataL.dat"), with->read("PreSatDataL.dat"));
    EXPECT_EQ(without->read("CASE.SUM"), with->read("CASE.SUM"));
    EXPECT_EQ(kt::find_record(without->records("CASE.PRN"),
                              "     GRAPHICS RECORD WRITTEN AT TIME STEP                0"),
              -1);
}

}  // namespace
