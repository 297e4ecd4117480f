// Gas injection that drives the oil past the last row of its PVT table: the gas-injection
// example's fluids, rock and saturation tables on an 11 x 11 x 1 grid of 1000 ft cells, 50 ft
// thick, a central gas injector at 100 MMSCF/D with a 9014 psia BHP limit and four corner
// producers at 5000 STB/D each. The pressure climbs to about 8950 psia and gas dissolves far
// beyond the table's last Rs (1618 SCF/STB); read along the last segment, the oil viscosity
// would reach zero at 2815.5 SCF/STB (bubble point 8456 psia) and the run would stop on step cuts.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/examples/support/step_files.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

// The example deck's cards from WATPROP through RCOMPRESS (fluids, saturation tables, rock).
std::string fluid_and_rock_cards() {
    std::istringstream in(kt::example_text("gas-injection", "KOVRA.deck"));
    std::string line, out;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.rfind("WATPROP", 0) == 0) inside = true;
        if (inside && line.rfind("*", 0) != 0) out += line + "\n";
        if (line.rfind("RCOMPRESS", 0) == 0) break;
    }
    return out;
}

std::string deck() {
    std::string d =
        "SIMULATOR KOVRA\n"
        "TITLE GAS INJECTION PAST THE LAST OIL PVT ROW, 11 X 11 X 1\n"
        "START 1-JAN-2015\n"
        "UNITS ENGLISH\n"
        "EQNSOLVER DIRECT\n"
        "FORMULATION OWG IMPLICIT DISPERSED\n"
        "MODELSIZE 11 11 1\n"
        "IDEBUG 1\n" +
        fluid_and_rock_cards() +
        "UNDERSATEQ2 8400.0 4800.0 8450.0 1270.0\n"
        "DXA\nALL = 1000.0\nDYA\nALL = 1000.0\nTDEPTH\nLAYER 1 = 8325.0\n"
        "GROSS\nLAYER 1 = 50.0\nNET\nLAYER 1 = 50.0\nPOROSITY\nALL = 0.3\n"
        "XPERM\nALL = 500.0\nYPERM\nALL = 500.0\nZPERM\nALL = 500.0\n"
        "TIME 0.0\n"
        "WELLDEF INJ\nWELLCOMP INJ 8335.0\n 6 6 1 # 0.25 0.0\nFLUIDCOMP INJ 0.0 0.0 1.0\n"
        "MAXGASINJ INJ 100000.0 TARGET\nMAXBHPINJ INJ 9014.0\n";
    const char* names[4] = {"P1", "P2", "P3", "P4"};
    const int corner[4][2] = {{1, 1}, {11, 1}, {1, 11}, {11, 11}};
    for (int w = 0; w < 4; ++w) {
        const std::string n = names[w];
        d += "WELLDEF " + n + "\nWELLCOMP " + n + " 8335.0\n " + std::to_string(corner[w][0]) + " " +
             std::to_string(corner[w][1]) + " 1 # 0.25 0.0\nMAXOIL " + n + " 5000.0 TARGET\nMINBHP " + n +
             " 1000.0\n";
    }
    for (int year = 1; year <= 10; ++year) d += "TIME " + std::to_string(365 * year) + ".0\n";
    return d + "STOP\n";
}

TEST(GasInjection11x11, TenYearsPastTheLastOilRowToTheInjectorsBhpLimit) {
    kt::CaseDir c;
    c.write_deck(deck());
    ASSERT_EQ(c.run(), 0) << c.stderr_text();

    const auto dbg = c.records("CASE.DBG");
    EXPECT_EQ(kt::count_record(dbg, " ***     SIMULATOR RUN COMPLETED NORMALLY      ***"), 1);
    // The table build names the viscosity prefactor, whose tail starts below the gas table's
    // 9014.7 psia.
    EXPECT_EQ(kt::count_record(dbg, "     OIL VISCOSITY PREFACTOR: RS    2740.7  (SCF/STB)  BUBBLE POINT    8240.8  "
                                    "  (PSIA)   "),
              1);

    const auto sum = kt::step_lines(c.records("CASE.SUM"), kt::SUM_WIDTH);
    const auto sol = kt::step_lines(c.records("CASE.SOL"), kt::SOL_WIDTH);
    ASSERT_FALSE(sum.empty());
    ASSERT_EQ(sum.size(), sol.size());
    double top_pressure = 0.0;
    bool full_rate_first = false, below_target_later = false;
    for (std::size_t n = 0; n < sum.size(); ++n) {
        const kt::SumLine s = kt::sum_line(sum[n]);
        top_pressure = std::max(top_pressure, s.pressure);
        if (s.gas_inj_rate == 100000.0 && !below_target_later) full_rate_first = true;
        if (full_rate_first && s.gas_inj_rate < 99000.0) below_target_later = true;
        EXPECT_EQ(s.oil_rate, 20000.0) << sum[n];  // the producers hold their targets
        for (double e : kt::sol_line(sol[n]).mb) EXPECT_LT(std::abs(e), 100.0) << sol[n];
    }
    EXPECT_EQ(kt::sum_line(sum.back()).time, 3650.0);
    EXPECT_GT(top_pressure, 8456.0);  // past the point where the straight line would end
    EXPECT_TRUE(below_target_later);  // the injector falls off its target on the BHP limit

    // The export's well table: the injector (first well) ends at its 9014 psia limit.
    const auto pre = c.records("PreSatDataL.dat");
    const int head = kt::find_record(pre, "        QW           QL       QO          PWF");
    ASSERT_GE(head, 0);
    ASSERT_LT(head + 1, static_cast<int>(pre.size()));
    std::istringstream inj(pre[head + 1]);
    double qw = 0, ql = 0, qo = 0, pwf = 0;
    inj >> qw >> ql >> qo >> pwf;
    EXPECT_EQ(pwf, 9014.0);
}

// Without the gas table's 9014.7 psia row the tables end at 5014.7 psia and the equilibration
// names 4800 psia: the table build stays silent, and the box comes with the injector's BHP limit.
TEST(GasInjection11x11, ABhpLimitAboveTheTablesNamesTheTail) {
    std::string d = deck();
    const std::string last_gas_row = "9014.7    0.386  0.047000\n";
    const auto at = d.find(last_gas_row);
    ASSERT_NE(at, std::string::npos);
    d.erase(at, last_gas_row.size());
    kt::CaseDir c;
    c.write_deck(d);
    c.run();
    const auto dbg = c.records("CASE.DBG");
    const int box = kt::find_record(
        dbg, "     OF THEIR LAST-ROW VALUE BELOW THE HIGHEST PRESSURE OF THE DATA,     9014.0   (PSIA)   ");
    ASSERT_GE(box, 0);
    EXPECT_GT(box, kt::find_record(dbg, " MAXBHPINJ INJ 9014.0" + std::string(59, ' ')));
    EXPECT_EQ(dbg[box + 2].rfind("     OIL VISCOSITY PREFACTOR: RS    2740.7", 0), 0u) << dbg[box + 2];
    EXPECT_EQ(kt::count_record(dbg, dbg[box]), 1);
}

}  // namespace
