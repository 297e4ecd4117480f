// The end-of-run export on prepared blocks: its records byte for byte, the time in the unit
// set's time unit, inactive cells, and decks with one well or none.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exports/exports.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/init/unit_sets.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/state/wells.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

using Records = std::vector<std::string>;

const std::string RATE_HEAD = "        QW           QL       QO          PWF";

class Export : public ::testing::Test {
protected:
    kt::CaseDir dir;
    std::filesystem::path back = std::filesystem::current_path();

    void SetUp() override {
        std::filesystem::current_path(dir.path());
        UNITCV.UTYPE = 3;
        copy_unit_set();
        GRIDMP.NX = 2;
        GRIDMP.NY = 1;
        GRIDMP.NZ = 2;
        for (int n = 1; n <= 4; ++n) {
            GRIDMP.IACT(n) = n;
            SOLN.PRESS(n) = 1000.0 * n + 0.25;
            SOLN.WSAT(n) = 0.125 * n;
        }
        SOLN.TIME = 2.75 * 86400.0;
        WELIDX.NWELLS = 3;
        for (int w = 1; w <= 3; ++w) {
            SOLN.PWF(w) = 500.0 * w;
            WELRAT.QWWEL(w) = 1.5 * w;
            WELRAT.QOWEL(w) = 2.0 * w;
        }
    }
    void TearDown() override { std::filesystem::current_path(back); }
};

TEST_F(Export, RecordsOfAnSIRun) {
    WRITEPRESATDATAL();
    EXPECT_EQ(dir.records("PreSatDataL.dat"),
              (Records{"    237600", "    1000.250", "    2000.250", "    3000.250", "    4000.250",
                       "  0.1250", "  0.2500", "  0.3750", "  0.5000", "Number of Wells     3",
                       "     PWF    ", "    1500.000", RATE_HEAD,
                       "       1.500       3.500       2.000     500.000",
                       "       3.000       7.000       4.000    1000.000"}));
}

// 2.75 days: the time is truncated toward zero in the unit set's time unit.
TEST_F(Export, TimeRecordByUnitSet) {
    for (auto [utype, time] : {std::pair{1, "         2"}, {3, "    237600"}, {4, "      3960"}}) {
        UNITCV.UTYPE = utype;
        copy_unit_set();
        WRITEPRESATDATAL();
        EXPECT_EQ(dir.records("PreSatDataL.dat").front(), time) << utype;
    }
}

// An inactive grid cell writes 0 in both of its records; the cells after it take their own
// active cells.
TEST_F(Export, InactiveCellWritesZero) {
    GRIDMP.IACT(2) = 0;
    GRIDMP.IACT(3) = 2;
    GRIDMP.IACT(4) = 3;
    const Records r = (WRITEPRESATDATAL(), dir.records("PreSatDataL.dat"));
    EXPECT_EQ(Records(r.begin() + 1, r.begin() + 9),
              (Records{"    1000.250", "       0.000", "    2000.250", "    3000.250", "  0.1250",
                       "  0.0000", "  0.2500", "  0.3750"}));
}

// One well: its pressure and the rate head, no rate record. No well: 0 in the pressure record.
TEST_F(Export, OneWellAndNoWell) {
    WELIDX.NWELLS = 1;
    WRITEPRESATDATAL();
    Records r = dir.records("PreSatDataL.dat");
    EXPECT_EQ(Records(r.begin() + 9, r.end()),
              (Records{"Number of Wells     1", "     PWF    ", "     500.000", RATE_HEAD}));
    WELIDX.NWELLS = 0;
    WRITEPRESATDATAL();
    r = dir.records("PreSatDataL.dat");
    EXPECT_EQ(Records(r.begin() + 9, r.end()),
              (Records{"Number of Wells     0", "     PWF    ", "       0.000", RATE_HEAD}));
}

}  // namespace
