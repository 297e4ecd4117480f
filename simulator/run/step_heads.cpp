// The table heads of CASE.SUM (field production and injection by time step) and CASE.SOL
// (solution quality by time step), written once before the time loop; the end-of-step report
// writes the lines under them.
#include <string>

#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/run/step_services.hpp"

namespace {

// Characters first..last (1-based) of unit label k.
std::string label(int k, int first, int last) {
    // Padding to 12 characters first keeps the substring inside the string for the ranges used
    // here (last at most 10). For example, label(5, 3, 9) takes offset 2, length 7, exactly
    // filling an A7 field.
    return rt::padded(UNITLB.LABEL(k), 12).substr(static_cast<std::size_t>(first - 1),
                                  static_cast<std::size_t>(last - first + 1));
}

// Writes n empty records; an n of zero writes none.
void gap(int unit, int n) {
    for (int i = 0; i < n; ++i) rt::write_record(unit, "");
}

// A table's title with its rule under it, two empty records before and after.
void title(int unit, const rt::Format& F, const char* text, const char* rule) {
    // Blank records frame the title and its rule so the table heads stand apart from what precedes
    // and follows them.
    gap(unit, 2);
    rt::write(unit, F, {text});
    rt::write(unit, F, {rule});
    gap(unit, 2);
}

}  // namespace

// Each file gets the same sequence in order: title box, two column-head lines, one line of unit
// labels, then a line of dashes. The two files are independent, so their order does not matter.
void write_step_heads() {
    static const rt::Format TEXT("(A)");

    const int sum = IOUNIT.IUSUM;
    static const rt::Format SUM_TITLE("(41X,A)");
    title(sum, SUM_TITLE, "FIELD PRODUCTION/INJECTION SUMMARY BY TIME STEP",
          "-----------------------------------------------");
    rt::write(sum, TEXT,
              {" TIME  TIME  AVERAGE   CUM  OIL  CUM  WATER  CUM  GAS  "
               " OIL RATE  WATER RATE  GAS RATE  CUM  WATER  CUM  GAS "
               " WATER RATE  GAS RATE "});
    rt::write(sum, TEXT,
              {" STEP        PRESSURE  PRODUCED   PRODUCED   PRODUCED  "
               " PRODUCED   PRODUCED   PRODUCED   INJECTED   INJECTED "
               "  INJECTED   INJECTED "});
    // Twelve labels fill the A7, A9, A10 and nine A10 fields, one per column after the step
    // number.
    static const rt::Format SUM_UNITS("('  NO ',A7,A9,A10,9(1X,A10))");
    // Labels 4, 22, 27 and 15 appear twice, because the injected columns repeat labels already
    // used for the produced ones.
    rt::write(sum, SUM_UNITS,
              {label(5, 3, 9), label(2, 3, 10), label(19, 2, 10), label(4, 2, 10),
               label(22, 2, 10), label(24, 2, 10), label(27, 2, 10), label(15, 2, 10),
               label(4, 2, 10), label(22, 2, 10), label(27, 2, 10), label(15, 2, 10)});
    rt::write(sum, TEXT,
              {" ---- ------ -------- ---------- ---------- ---------- "
               "---------- ---------- ---------- ---------- ----------"
               " ---------- ----------"});

    const int sol = IOUNIT.IUSOL;
    static const rt::Format SOL_TITLE("(46X,A)");
    title(sol, SOL_TITLE, "SOLUTION QUALITY SUMMARY BY TIME STEP",
          "-------------------------------------");
    rt::write(sol, TEXT,
              {" TIME  TIME  DELTA   TIME  T-S  TOTAL  T-S  "
               "  T-S    TOTAL          MAXIMUM CHANGES         "
               "  MATERIAL BALANCE ERROR   NON-LIN "});
    rt::write(sol, TEXT,
              {" STEP         TIME   STEP OUTER OUTER INNER "
               "  CPU     CPU     SO      SG      SW     PRESS  "
               "  OIL      GAS     WATER   RESIDUAL"});
    // Between the three label fields, literal text supplies the fixed parts of the units line: the
    // cut and iteration columns, the CPU seconds and the E-06 scaling of the balance errors.
    static const rt::Format SOL_UNITS(
        "('  NO ',A7,A7,'  CUTS ITRNS ITRNS ITRNS ',' (SEC)   (SEC)                        ',"
        "A10,' (E-06)   (E-06)   (E-06)   (E-06) ')");
    // Label 5 is used for both the TIME and the DELTA TIME column.
    rt::write(sol, SOL_UNITS, {label(5, 3, 9), label(5, 3, 9), label(2, 2, 10)});
    rt::write(sol, TEXT,
              {" ---- ------ ------ ----- ----- ----- ----- "
               "------- ------- ------- ------- ------- ------- "
               "-------- -------- -------- --------"});
}
