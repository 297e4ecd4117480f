// End to end: the driver's 9 x 9 x 1 deck with well sections of its own, run to TIME 2.75 days:
// rate targets met to the last printed digit in the export, a producer that cannot flow under its
// BHP target shut in with its warning in CASE.DBG, and the economic limit on the only producer
// ending the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"

namespace {

using Records = std::vector<std::string>;

// The driver deck with its well cards (from the first WELLDEF to the closing time card) replaced
// by `wells`.
std::string deck_with_wells(const std::string& wells) {
    std::string d = kt::shared_deck("driver_9x9.deck");
    const std::size_t from = d.find("WELLDEF");
    const std::size_t to = d.find("TIME  2.75");
    EXPECT_NE(from, std::string::npos);
    EXPECT_NE(to, std::string::npos);
    return d.substr(0, from) + wells + d.substr(to);
}

std::string well(const std::string& name, const std::string& ijk) {
    return "WELLDEF " + name + "\nWELLCOMP " + name + "\n " + ijk + "  -1  0.14585\n";
}

const std::string INJECTOR = well("INJ", "5 5 1") +
                             "FLUIDCOMP INJ 0.0 1.0 0.0\n"
                             "MAXWATINJ INJ 100.0 TARGET\n"  // the rate card makes it an injector
                             "MAXBHPINJ INJ 3500.0\n";

// Well 1 a producer at MAXOIL 100 with a 500 psi floor, well 2 the injector at MAXWATINJ 100,
// well 3 a producer at 2000 psi (the export shows rates of every well but the last).
TEST(WellsRun, RateTargetsAreMetInTheExport) {
    kt::CaseDir dir;
    dir.write_deck(deck_with_wells(well("PROD1", "2 2 1") + "MAXOIL PROD1 100.0 TARGET\n"
                                   "MINBHP PROD1 500.0\n" + INJECTOR + well("PROD2", "8 8 1") +
                                   "MINBHP PROD2 2000.0 TARGET\n"));
    ASSERT_EQ(dir.run(), 0) << dir.stderr_text();

    const Records x = dir.records("PreSatDataL.dat");
    ASSERT_EQ(x.size(), 169u);
    EXPECT_EQ(x[163], "Number of Wells     3");
    EXPECT_EQ(x[165], "    2000.000");
    struct Row {
        const char* well;
        int record;
        int column;  // 0 QW, 1 QL, 2 QO
    };
    for (const Row& r : {Row{"PROD1 oil", 167, 2}, Row{"INJ water", 168, 0}}) {
        const std::string& rec = x[r.record];
        ASSERT_EQ(rec.size(), 48u) << r.well;
        EXPECT_EQ(rec.substr(12 * r.column, 12), "     100.000") << r.well << "\n" << rec;
    }
    // The producer stays above its floor, the injector below its ceiling.
    EXPECT_GT(std::stod(x[167].substr(36)), 500.0);
    EXPECT_LT(std::stod(x[168].substr(36)), 3500.0);
}

// PROD1 under a BHP target above the reservoir pressure: shut in every step with the warning in
// CASE.DBG; the other producer keeps the run going to its normal end.
TEST(WellsRun, ProducerThatCannotFlowIsShutIn) {
    kt::CaseDir dir;
    dir.write_deck(deck_with_wells(well("PROD1", "2 2 1") + "MINBHP PROD1 9000.0 TARGET\n" +
                                   well("PROD2", "8 8 1") + "MINBHP PROD2 2000.0 TARGET\n" +
                                   INJECTOR));
    ASSERT_EQ(dir.run(), 0) << dir.stderr_text();

    const Records dbg = dir.records("CASE.DBG");
    const int at = kt::find_record(dbg, "     WELL PROD1      WAS UNABLE TO PRODUCE UNDER SPECIFIED "
                                        "TARGET, AND NO CONSTRAINT WAS GIVEN.");
    ASSERT_GE(at, 6);
    EXPECT_EQ(dbg[at + 1], "     THE WELL WILL BE SHUT IN FOR THIS TIME STEP.");
    std::string warn = " ";
    for (int k = 0; k < 6; ++k) warn += "===== WARNING =====";
    EXPECT_EQ(Records(dbg.begin() + at - 6, dbg.begin() + at),
              (Records{"", "", "", warn, "", ""}));

    // Shut: no rates in the export, its PWF column still written.
    const Records x = dir.records("PreSatDataL.dat");
    ASSERT_EQ(x.size(), 169u);
    EXPECT_EQ(x[167].substr(0, 36), "       0.000       0.000       0.000");
    EXPECT_GT(std::stod(x[168].substr(24, 12)), 0.0);
}

// A rate rule whose rate is not above zero, target or constraint, producer or injector: the
// well is shut, as a SHUTIN card would, and a warning box names the card and the well (the well
// used to be shut without a word). The run goes on to its normal end.
TEST(WellsRun, ARateRuleNotAboveZeroShutsTheWellWithAWarning) {
    struct Case {
        std::string wells;
        std::string line;  // the box's first line
        int record;        // the well's record in the export
    };
    const std::string prod2 = well("PROD2", "8 8 1") + "MINBHP PROD2 2000.0 TARGET\n";
    const Case cases[] = {
        {well("PROD1", "2 2 1") + "MAXOIL PROD1 -1.5E-03 TARGET\n" + INJECTOR + prod2,
         "     WELL PROD1     :  MAXOIL CARD: RATE -0.15000E-002 IS NOT ABOVE ZERO.", 167},
        {well("PROD1", "2 2 1") + "MAXOIL PROD1 100.0 TARGET\nMAXLIQ PROD1 0.0\n" + INJECTOR + prod2,
         "     WELL PROD1     :  MAXLIQ CARD: RATE  0.00000E+000 IS NOT ABOVE ZERO.", 167},
        {well("INJ", "5 5 1") + "FLUIDCOMP INJ 0.0 1.0 0.0\nMAXWATINJ INJ 0.0 TARGET\n" + prod2,
         "     WELL INJ       :  MAXWATINJ CARD: RATE  0.00000E+000 IS NOT ABOVE ZERO.", 167},
        {INJECTOR + "TOTINJ INJ -1E-300\n" + prod2,
         "     WELL INJ       :  TOTINJ CARD: RATE -0.10000E-299 IS NOT ABOVE ZERO.", 167},
    };
    std::string warn = " ";
    for (int k = 0; k < 6; ++k) warn += "===== WARNING =====";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        kt::CaseDir dir;
        dir.write_deck(deck_with_wells(c.wells));
        ASSERT_EQ(dir.run(), 0) << dir.stderr_text();
        const Records dbg = dir.records("CASE.DBG");
        const int at = kt::find_record(dbg, c.line);
        ASSERT_GE(at, 6);
        EXPECT_EQ(dbg[at + 1], "     THE WELL IS SHUT IN.");
        EXPECT_EQ(Records(dbg.begin() + at - 6, dbg.begin() + at), (Records{"", "", "", warn, "", ""}));
        const Records x = dir.records("PreSatDataL.dat");
        ASSERT_GT(x.size(), static_cast<std::size_t>(c.record));
        EXPECT_EQ(x[c.record].substr(0, 36), "       0.000       0.000       0.000");
    }
}

// MINOIL far above what PROD1 can give, PROD1 the only producer: the heading box and the well's
// line in CASE.PRN, the closing box in CASE.SUM, and the abnormal end.
TEST(WellsRun, EconomicLimitOnTheOnlyProducerEndsTheRun) {
    kt::CaseDir dir;
    dir.write_deck(deck_with_wells(well("PROD1", "2 2 1") + "MINBHP PROD1 2000.0 TARGET\n"
                                   "MINOIL PROD1 1.0E6\n" + INJECTOR));
    EXPECT_EQ(dir.run(), 2) << dir.stderr_text();

    const Records prn = dir.records("CASE.PRN");
    const int head = kt::find_record(prn, "     I  ECONOMIC CONTSRAINT                                I");
    ASSERT_GE(head, 0);
    EXPECT_EQ(prn[head - 1], "     I  THE FOLLOWING WELLS WERE SHUT-IN FOR VIOLATING AN  I");
    EXPECT_EQ(prn[head + 1], "     I_____________________________________________________I");
    EXPECT_EQ(prn[head + 2], "");
    EXPECT_EQ(prn[head + 3], "     PROD1      (WELL   1) FAILED TO MEET MINIMUM OIL RATE.");

    const Records sum = dir.records("CASE.SUM");
    const int box = kt::find_record(sum, "     I  ALL OF THE PRODUCTION WELLS ARE BEING SHUTIN DUE   I");
    ASSERT_GE(box, 3);
    EXPECT_EQ(Records(sum.begin() + box - 3, sum.begin() + box + 4),
              (Records{"1", "     _______________________________________________________",
                       "     I                                                     I",
                       "     I  ALL OF THE PRODUCTION WELLS ARE BEING SHUTIN DUE   I",
                       "     I  TO ECONOMIC CONSTRAINTS.  THE RUN WILL BE STOPPED  I",
                       "     I  AFTER THIS TIMESTEP IS COMPLETED.                  I",
                       "     I_____________________________________________________I"}));
    EXPECT_EQ(sum[sum.size() - 5], " *** SIMULATOR RUN DID NOT TERMINATE NORMALLY  ***");
    // The console names the economic limit as the cause.
    EXPECT_EQ(dir.stderr_text(),
              "KOVRA_RUN: the run stopped with status 2; the cause is in CASE.PRN: ALL OF THE "
              "PRODUCTION WELLS ARE BEING SHUTIN DUE TO ECONOMIC CONSTRAINTS\n");
}

}  // namespace
