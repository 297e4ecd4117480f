// KOVRA_RUN on small SI decks of the segregated distribution: the end-point tables and the
// fluid-flow banner in CASE.PRN, the initial contact and potential maps that the in-cell contacts
// and pseudo capillary pressures give, and the end-point faults reported before the error pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"

namespace {

struct RunResult {
    int status = -1;
    std::vector<std::string> prn, dbg;
};

RunResult run_deck(const std::string& deck) {
    kt::CaseDir dir;
    dir.write_deck(deck);
    RunResult r;
    r.status = dir.run();
    r.prn = dir.records("CASE.PRN");
    r.dbg = dir.records("CASE.DBG");
    return r;
}

const std::string KRWENDP = "KRWENDP\n0.25 0.125 0.75 0.5 0.375 0.25\n";
const std::string KROENDP = "KROENDP\n0.25 0.375 0.875 0.625 0.5 0.375\n";
const std::string KRGENDP = "KRGENDP\n0.0625 0.8125 0.6875 0.5625 0.4375\n";

// A deck of 8 m cells, 10 m wide, with incompressible water and oil (1000 and 800 / 1.25 =
// 640 kg/m3) and a compressible rock; `tops` are the TDEPTH cards of the cells.
struct Deck {
    std::string formulation = "OW IMPLICIT SEGREGATED";
    std::string size = "2 1 2";
    std::string regions;
    std::string maps = "MAPSRECUR\nWATPOTEN OILPOTEN WSAT OSAT\nWOCDEPTH GOCDEPTH\n";
    std::string gas = "GASPROP 1.0\n";
    std::string rock = KRWENDP + KROENDP + "WCONNATE 0.3125\n";
    std::string equil = "UNDERSATEQ1 1000.0 2.0E7 1010.0 1.0E7\n";
    std::string tops = "WINDOW 1 1 1 1 1 1 = 1000.0\nWINDOW 2 2 1 1 1 1 = 1004.0\n"
                       "WINDOW 1 1 1 1 2 2 = 1008.0\nWINDOW 2 2 1 1 2 2 = 1012.0\n";

    std::string text() const {
        return "SIMULATOR KOVRA\nTITLE SEGREGATED\nSTART 1-JAN-1990\nUNITS SI\nFORMULATION " + formulation + "\n" +
               regions + "MODELSIZE " + size + "\n" + maps +
               "WATPROP 1.0E5 1000.0 0.001 1.0 0.0\nOILPROP 800.0\n3.0E7 1.25 0.002 0.0 0.0 0.0\n" + gas + rock +
               "RCOMPRESS 1.0E-9 1.0E5\n" + equil + "DXA\nALL = 10.0\nDYA\nALL = 10.0\nTDEPTH\n" + tops +
               "GROSS\nALL = 8.0\nNET\nALL = 8.0\nPOROSITY\nALL = 0.2\n"
               "XPERM\nALL = 1.0E-14\nYPERM\nALL = 1.0E-14\nZPERM\nALL = 1.0E-14\nTIME 1.0\nSTOP\n";
    }
};

// The values of a printed map in grid order: the number fields (F12.x) of its row records, section
// after section, up to the closing "0".
std::vector<std::string> map_values(const std::vector<std::string>& prn, const std::string& title) {
    std::vector<std::string> out;
    const int t = kt::find_record(prn, title);
    EXPECT_GE(t, 0) << title;
    if (t < 0) return out;
    for (std::size_t i = static_cast<std::size_t>(t) + 2; i < prn.size() && prn[i] != "0"; ++i) {
        const std::string& rec = prn[i];
        if (rec.size() < 20 || rec.compare(0, 6, "     1") != 0) continue;
        for (std::size_t p = 8; p + 12 <= rec.size(); p += 12) out.push_back(rec.substr(p, 12));
    }
    return out;
}

std::vector<std::string> fields(std::initializer_list<const char*> v) {
    std::vector<std::string> out;
    for (const char* s : v) out.push_back(kt::padded("", 12 - std::string(s).size()) + s);
    return out;
}

TEST(SegregatedE2E, WaterOilEndPointTableBannerAndInitialMaps) {
    const RunResult r = run_deck(Deck{}.text());
    EXPECT_EQ(r.status, 0);

    const int table = kt::find_record(r.prn, "     I                     WATER - OIL                     I");
    ASSERT_GT(table, 0);
    const std::vector<std::string> expected{
        "     I                     WATER - OIL                     I",
        "     I           RELATIVE PERMEABILITY REGION  1           I",
        "     I                                                     I",
        "     I                  SEGREGATED OPTION                  I",
        "     I                                                     I",
        "     I_____________________________________________________I",
        "",
        "",
        "       MOBILE PHASE        SW           SO           KRW          KRO    ",
        "      --------------    ---------    ---------    ---------    --------- ",
        "",
        "           OIL            0.25000      0.75000       0.00000      0.87500",
        "           OIL            0.12500      0.87500       0.00000      0.62500",
        "          WATER           0.75000      0.25000       0.50000      0.00000",
        "          WATER           1.00000      0.00000       0.75000      0.00000"};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(r.prn[table + i], expected[i]) << i;
    EXPECT_GT(kt::find_record(r.prn, "     I         FULLY-SEGREGATED FLUID FLOW OPTION          I", table), table);

    // KRWENDP's connate water (0.25) stands above the contact, not WCONNATE's 0.3125.
    EXPECT_EQ(map_values(r.prn, "     INITIAL WATER SATURATION"), fields({"0.2500", "0.4375", "0.8125", "1.0000"}));
    EXPECT_EQ(map_values(r.prn, "     INITIAL DEPTH TO WATER-OIL CONTACT     (M)     "),
              fields({"1008.0", "1010.0", "1010.0", "1012.0"}));
    // Oil 640 kg/m3 over water 1000 kg/m3: centres below the contact correct the oil pressure.
    EXPECT_EQ(map_values(r.prn, "     INITIAL OIL POTENTIAL CORRECTION     (PA)    "),
              fields({"0.0", "0.0", "-7060.8", "-14121.6"}));
    EXPECT_EQ(map_values(r.prn, "     INITIAL WATER POTENTIAL CORRECTED TO ORIGINAL WOC    (PA)    "),
              fields({"0.0", "20062762.6", "20062762.6", "20062762.6"}));
    EXPECT_EQ(map_values(r.prn, "     INITIAL OIL POTENTIAL CORRECTED TO ORIGINAL WOC    (PA)    "),
              fields({"20062762.6", "20062762.6", "20062762.6", "0.0"}));
}

TEST(SegregatedE2E, ThreePhaseColumnPotentials) {
    Deck d;
    d.formulation = "OWG IMPLICIT SEGREGATED";
    d.size = "5 1 1";
    d.maps = "MAPSRECUR\nOILPOTEN GASPOTEN OSAT\n";
    d.gas = "GASPROP 1.28\n1.0E7 0.01 0.00002\n3.0E7 0.01 0.00002\n";
    d.rock = KRWENDP + KROENDP + KRGENDP;
    d.equil = "SATEQ1 1002.5 1013.5 1.0E7\n";
    d.tops = "WINDOW 1 1 1 1 1 1 = 998.0\nWINDOW 2 2 1 1 1 1 = 1002.0\nWINDOW 3 3 1 1 1 1 = 1006.0\n"
             "WINDOW 4 4 1 1 1 1 = 1010.0\nWINDOW 5 5 1 1 1 1 = 1009.5\n";
    const RunResult r = run_deck(d.text());
    EXPECT_EQ(r.status, 0);
    EXPECT_GT(kt::find_record(r.prn, "     I                  WATER - OIL - GAS                  I"), 0);
    // Cell 1's centre lies in its gas cap, cell 4's in its water zone, cell 5's on the WOC.
    EXPECT_EQ(map_values(r.prn, "     INITIAL OIL POTENTIAL CORRECTION     (PA)    "),
              fields({"-2510.5", "0.0", "0.0", "-1765.2", "0.0"}));
    EXPECT_EQ(map_values(r.prn, "     INITIAL OIL POTENTIAL CORRECTED TO ORIGINAL WOC    (PA)    "),
              std::vector<std::string>(5, "  10069038.8"));
    EXPECT_EQ(map_values(r.prn, "     INITIAL GAS POTENTIAL CORRECTED TO ORIGINAL WOC    (PA)    "),
              fields({"10013807.8", "10013807.8", "0.0", "0.0", "0.0"}));
}

TEST(SegregatedE2E, OilGasEndPointTableShowsTheConnateWater) {
    Deck d;
    d.formulation = "OG IMPLICIT SEGREGATED";
    d.size = "1 1 1";
    d.maps = "";
    d.gas = "GASPROP 1.28\n1.0E7 0.01 0.00002\n3.0E7 0.01 0.00002\n";
    d.equil = "SATEQ1 1002.0 1100.0 1.0E7\n";
    d.tops = "ALL = 1000.0\n";
    // The end-point cards stand before WCONNATE in the section.
    d.rock = KROENDP + KRGENDP + "WCONNATE 0.125\n";
    const RunResult r = run_deck(d.text());
    const int table = kt::find_record(r.prn, "     I                      OIL - GAS                      I");
    ASSERT_GT(table, 0);
    EXPECT_EQ(r.prn[table + 3], "     I      CONNATE (INITIAL) WATER SATURATION 0.1250      I");
    EXPECT_EQ(r.prn[table + 4], "     I                  SEGREGATED OPTION                  I");
    EXPECT_EQ(r.prn[table + 9], "       MOBILE PHASE        SO           SG           KRO          KRG    ");
    EXPECT_EQ(r.prn[table + 12], "           OIL            0.87500      0.00000       0.87500      0.00000");
    EXPECT_EQ(r.prn[table + 13], "           OIL            0.81250      0.06250       0.50000      0.00000");
    EXPECT_EQ(r.prn[table + 14], "           GAS            0.37500      0.50000       0.00000      0.56250");
    EXPECT_EQ(r.prn[table + 15], "           GAS            0.00000      0.87500       0.00000      0.81250");
}

// End-point faults: each region's lines in CASE.DBG, then the error pass (status 1).
TEST(SegregatedE2E, EndPointFaultsEndInTheErrorPass) {
    const std::string close = "     THE RUN WILL TERMINATE AFTER PROCESSING REMAINDER OF DATA.";
    struct Case {
        const char* name;
        std::string formulation, regions, rock;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"water card twice, no oil card", "OW IMPLICIT SEGREGATED", "NREGIONS 2\n",
         KRWENDP + KRWENDP + "KRWENDP 2\n0.25 0.125 0.75 0.5 0.375 0.25\n" + KROENDP,
         {"     WATER END POINT WAS MISSING FOR REGION   1", "     OIL END POINT KR DATA WAS MISSING FOR REGION   2"}},
        {"SWL + SORW = 1", "OW IMPLICIT SEGREGATED", "",
         "KRWENDP\n0.25 0.75 0.75 0.5 0.375 0.25\n" + KROENDP,
         {"     END POINTS LEAVE NO MOBILE SATURATION RANGE FOR REGION   1"}},
        {"no gas card", "OWG IMPLICIT SEGREGATED", "", KRWENDP + KROENDP,
         {"     GAS END POINT KR DATA WAS MISSING FOR REGION   1"}},
        {"mixed, connate water at the residual oil row", "OW IMPLICIT MIXED", "",
         "WATEROILPERM\n0.2 0.0 1.0 0.0\n0.5 0.3 0.0 0.0\n1.0 1.0 0.0 0.0\nWCONNATE 0.5\n",
         {"     END POINTS LEAVE NO MOBILE SATURATION RANGE FOR REGION   1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Deck d;
        d.formulation = c.formulation;
        d.regions = c.regions;
        d.rock = c.rock;
        if (c.formulation.rfind("OWG", 0) == 0) d.gas = "GASPROP 1.28\n1.0E7 0.01 0.00002\n3.0E7 0.01 0.00002\n";
        const RunResult r = run_deck(d.text());
        EXPECT_EQ(r.status, 1);
        int from = 0;
        for (const std::string& line : c.lines) {
            const int at = kt::find_record(r.dbg, line, from);
            ASSERT_GE(at, from) << line;
            EXPECT_EQ(r.dbg[at + 1], "");
            EXPECT_EQ(r.dbg[at + 2], close);
            from = at + 1;
        }
        EXPECT_GT(kt::find_record(r.prn, " ***   AN ERROR OCCURRED WHILE PROCESSING THE  ***"), 0);
    }
}

}  // namespace
