// REFLOT on small flow-table files in the ENGLISH unit set: fields with and without a decimal
// point, an empty axis that still takes its record, the SI conversion by rate type, FLRSTP, and
// the NOTE that ends a file read without fault. The faults that stop the run are end to end
// (flow_table_e2e_test.cpp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/init/unit_sets.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/wells/flotab.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

class Reflot : public ::testing::Test {
protected:
    kt::CaseDir dir;

    void SetUp() override {
        IOUNIT.IUDBG = 99;
        IOUNIT.IUFLOT = 21;
        ASSERT_EQ(rt::open(99, (dir.path() / "CASE.DBG").string(), rt::Form::Text), 0);
        UNITCV.UTYPE = 1;
        copy_unit_set();
        OUTCTL.IDEBUG = 0;
        FLOTAB = block::FLOTAB{};
        FLOTBI = block::FLOTBI{};
    }
    void TearDown() override {
        rt::close(21);
        rt::close(99);
        ::unsetenv("FORT21");
    }
    // Reads `text` as the flow-table file; returns the records of CASE.DBG.
    std::vector<std::string> read(const std::string& text) {
        dir.write("tables.txt", text);
        ::setenv("FORT21", (dir.path() / "tables.txt").string().c_str(), 1);
        REFLOT();
        rt::close(99);
        return dir.records("CASE.DBG");
    }
};

const std::string NOTE2 = "         2 FLOW TABLES WERE READ.  NORMAL PROCESSING CONTINUES.";

TEST_F(Reflot, FieldsAxesAndConversionOfALiquidAndAGasTable) {
    // Table 1: oil rate, no ratio axes (the gas-ratio record holds a stray value that must not
    // become the WHP), WHP 100 psia, rates 0, 500 and 1000 STB/D, BHP 1500 written without a
    // point, with a trailing point and as 1500.0, and one blank field (0.0).
    // Table 2: gas rate (type 4), OGR 0.5 and WGR 0.2 in deck units, WHP 100 and 200, rates 0
    // and 1000 MSCF/D; its rate type stored as 6.
    const std::string file =
        "    0    0    1    3    1    3\r\n"
        "       999.0\r\n"
        "\r\n"
        "         100\r\n"
        "           0        500.       1000.\r\n"
        "        1500       1500.      1500.0\r\n"
        "    1    1    2    2    2    4\r\n"
        "         0.5\r\n"
        "         0.2\r\n"
        "       100.0       200.0\r\n"
        "         0.0      1000.0\r\n"
        "      2000.0      2100.0      2500.0\r\n";
    const std::vector<std::string> dbg = read(file);
    const block::UNITCV& U = UNITCV;
    const block::FLOTAB& A = FLOTAB;
    const block::FLOTBI& N = FLOTBI;

    ASSERT_EQ(N.NFLOT, 2);
    EXPECT_GE(kt::find_record(dbg, NOTE2), 0);
    for (const std::string& r : dbg) EXPECT_EQ(r.find("FLOW TABLE NUMBER"), std::string::npos);

    EXPECT_EQ(N.NFLGOR(1), 1);
    EXPECT_EQ(N.NFLCUT(1), 1);
    EXPECT_EQ(A.FLGOR(1, 1), 0.0);
    EXPECT_EQ(A.FLCUT(1, 1), 0.0);
    EXPECT_EQ(N.NFLWHP(1), 1);
    EXPECT_EQ(A.FLWHP(1, 1), 100.0 * U.CFPRES);
    EXPECT_EQ(N.IFLRTY(1), 5);
    EXPECT_EQ(N.IFLWTY(1), 1);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(A.FLBHP(flbhp_index(1, 1, 1, r, 1)), 1500.0 * U.CFPRES) << r;
    EXPECT_EQ(A.FLRAT(2, 1), 500.0 * U.CFLRAT);
    // One tenth of the rate range, 100 STB/D in m3/s, by the single-precision 0.1.
    EXPECT_EQ(A.FLRSTP(1), 0.10000000149011612 * (1000.0 * U.CFLRAT));
    EXPECT_NEAR(A.FLRSTP(1), 100.0 * U.CFLRAT, 1e-7 * 100.0 * U.CFLRAT);

    EXPECT_EQ(N.IFLRTY(2), 6);
    EXPECT_EQ(N.IFLWTY(2), 2);
    EXPECT_EQ(A.FLGOR(1, 2), 0.5 / U.CFGOR);
    EXPECT_EQ(A.FLCUT(1, 2), 0.2 / U.CFGOR);
    EXPECT_EQ(A.FLWHP(2, 2), 200.0 * U.CFPRES);
    EXPECT_EQ(A.FLRAT(2, 2), 1000.0 * U.CFGRAT);
    EXPECT_EQ(A.FLBHP(flbhp_index(1, 1, 1, 2, 2)), 2500.0 * U.CFPRES);  // the 3rd value
    EXPECT_EQ(A.FLBHP(flbhp_index(1, 1, 2, 2, 2)), 0.0);                // blank field
    EXPECT_EQ(A.FLRSTP(2), 0.10000000149011612 * (1000.0 * U.CFGRAT));
}

TEST_F(Reflot, RateTypeZeroIsLiquidAndAnEmptyFileHasNoTables) {
    const std::vector<std::string> dbg = read(
        "    0    0    1    2    1    0\r\n\r\n\r\n       100.0\r\n         0.0       10.0\r\n"
        "      1000.0      1200.0\r\n");
    EXPECT_EQ(FLOTBI.NFLOT, 1);
    EXPECT_EQ(FLOTBI.IFLRTY(1), 3);
    EXPECT_GE(kt::find_record(
                  dbg, "         1 FLOW TABLES WERE READ.  NORMAL PROCESSING CONTINUES."),
              0);

    ASSERT_EQ(rt::open(99, (dir.path() / "CASE.DBG").string(), rt::Form::Text), 0);
    rt::close(21);
    const std::vector<std::string> empty = read("");
    EXPECT_EQ(FLOTBI.NFLOT, 0);
    EXPECT_EQ(FLOTBI.NFLRAT(1), 0);
    EXPECT_GE(kt::find_record(
                  empty, "         0 FLOW TABLES WERE READ.  NORMAL PROCESSING CONTINUES."),
              0);
}

}  // namespace
