// The heads of CASE.SUM and CASE.SOL against their one-write layouts, in every unit set: two
// empty records, the centred title with its underline, two empty records, the column heads and
// the unit line built from slices of the unit labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/init/unit_sets.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/run/step_services.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

using Records = std::vector<std::string>;

// Takes characters a to b of unit label k, counting from 1 and including both ends. For example,
// slice(5, 3, 9) gives the 7 characters from position 3 to 9, which fill an A7 field.
std::string slice(int k, int a, int b) { return UNITLB.LABEL(k).substr(a - 1, b - a + 1); }

// The '/' marks end records. The leading "//" gives the two empty records, the underline is the
// fourth record, and "///" ends it and adds two more empty records. The format is static, so it is
// parsed once and reused for all four unit sets.
Records sum_head() {
    static const rt::Format F(
        "(//41X,'FIELD PRODUCTION/INJECTION SUMMARY BY TIME STEP'/41X,"
        "'-----------------------------------------------'///"
        "' TIME  TIME  AVERAGE   CUM  OIL  CUM  WATER  CUM  GAS  ',"
        "' OIL RATE  WATER RATE  GAS RATE  CUM  WATER  CUM  GAS ',' WATER RATE  GAS RATE '/"
        "' STEP        PRESSURE  PRODUCED   PRODUCED   PRODUCED  ',"
        "' PRODUCED   PRODUCED   PRODUCED   INJECTED   INJECTED ','  INJECTED   INJECTED '/"
        "'  NO ',A7,A9,A10,9(1X,A10)/"
        "' ---- ------ -------- ---------- ---------- ---------- ',"
        "'---------- ---------- ---------- ---------- ----------',' ---------- ----------')");
    // Twelve slices fill A7, A9, A10 and the nine (1X,A10) fields in that order. The injected
    // columns reuse labels 4, 22, 27 and 15 from the produced columns, so each injected column
    // shows the same unit as its produced counterpart.
    return rt::format(F, {slice(5, 3, 9), slice(2, 3, 10), slice(19, 2, 10), slice(4, 2, 10),
                          slice(22, 2, 10), slice(24, 2, 10), slice(27, 2, 10), slice(15, 2, 10),
                          slice(4, 2, 10), slice(22, 2, 10), slice(27, 2, 10), slice(15, 2, 10)});
}

Records sol_head() {
    static const rt::Format F(
        "(//46X,'SOLUTION QUALITY SUMMARY BY TIME STEP'/46X,"
        "'-------------------------------------'///"
        "' TIME  TIME  DELTA   TIME  T-S  TOTAL  T-S  ',"
        "'  T-S    TOTAL          MAXIMUM CHANGES         ',"
        "'  MATERIAL BALANCE ERROR   NON-LIN '/"
        "' STEP         TIME   STEP OUTER OUTER INNER ',"
        "'  CPU     CPU     SO      SG      SW     PRESS  ','  OIL      GAS     WATER   RESIDUAL'/"
        "'  NO ',A7,A7,'  CUTS ITRNS ITRNS ITRNS ',' (SEC)   (SEC)                        ',A10,"
        "' (E-06)   (E-06)   (E-06)   (E-06) '/"
        "' ---- ------ ------ ----- ----- ----- ----- ',"
        "'------- ------- ------- ------- ------- ------- ','-------- -------- -------- --------')");
    // Both time columns take the same slice of label 5. Label 2 fills the single A10 under PRESS.
    return rt::format(F, {slice(5, 3, 9), slice(5, 3, 9), slice(2, 2, 10)});
}

// Each unit set gets a fresh case directory. Units 7 and 9 must be open before write_step_heads
// runs. They are closed before the files are read back, so every record is on disk.
TEST(SummaryHeads, EveryUnitSet) {
    for (int utype = 1; utype <= 4; ++utype) {
        kt::CaseDir dir;
        IOUNIT.IUSUM = 7;
        IOUNIT.IUSOL = 9;
        ASSERT_EQ(rt::open(7, (dir.path() / "CASE.SUM").string(), rt::Form::Text), 0);
        ASSERT_EQ(rt::open(9, (dir.path() / "CASE.SOL").string(), rt::Form::Text), 0);
        UNITCV.UTYPE = utype;
        copy_unit_set();
        write_step_heads();
        rt::close(7);
        rt::close(9);
        EXPECT_EQ(dir.records("CASE.SUM"), sum_head()) << utype;
        EXPECT_EQ(dir.records("CASE.SOL"), sol_head()) << utype;
        // Record 8 is the unit line, after two empty records, the title, the underline, two empty
        // records and the two head records. Unit set 1 pins it to a literal, so a fault shared by
        // sol_head and the writer still fails the test.
        if (utype == 1) {
            EXPECT_EQ(sol_head()[8],
                      "  NO  (DAYS) (DAYS)  CUTS ITRNS ITRNS ITRNS  (SEC)   (SEC)             "
                      "              (PSIA)  (E-06)   (E-06)   (E-06)   (E-06) ");
        }
    }
}

}  // namespace
