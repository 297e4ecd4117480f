// READKR on rock-fluid sections of their own: the completed and printed tables, the look-up
// tables and end points built from them, the rock boxes and the fluid-flow banner, the check
// boxes of faulty tables and the error pass that follows; then the dispersed evaluators on the
// tables built so.
#include "simulator/init/readkr.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/init/sattab.hpp"
#include "simulator/init/unit_sets.hpp"
#include "simulator/props/cappre.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/props/props.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/wells.hpp"
#include "tests/simulator/init/deck_case.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

// Builds small rock-fluid decks, runs READKR on them in the test process and checks what it leaves
// in the global tables (SATTAB, ROCK, GRIDMP) and in the case files CASE.PRN, CASE.DBG and
// CASE.SUM. RockFluid prepends the section under test to the rest of the clean deck, sets the grid
// and phase globals READKR reads, and clears SATTAB and ROCK, so each test builds its fixture
// before calling run(). Faulty decks go through EXPECT_EXIT because the error pass ends the
// process with status 1; the tests then read the files the child left behind. The krw to krog
// wrappers, CAPPRE, PROPKR and PROPPC then read the tables READKR built, and UNSET is the IFDIST a
// fixture gets when no option is passed.
constexpr int UNSET = -99999;
// Six slices of 1003 words each, laid one after another at the head of the work array.
constexpr int SLICES = 6 * 1003;

using kt::ERROR_BANNER;

// What follows the rock-fluid section: the clean deck from its equilibration card on.
const std::string REST = [] {
    // The cut starts at the first UNDERSATEQ1 in the shared deck, so the card itself is kept and
    // every test deck goes on with the equilibration section.
    const std::string deck = kt::shared_deck("clean_3phase.deck");
    return deck.substr(deck.find("UNDERSATEQ1"));
}();

// A case folder with the deck open on the card reader and the report files on their units.
class RockFluid : public kt::DeckCase {
public:
    // A nonzero iwat, ioil or igas marks that phase present; nkr is the region count and ifdist
    // stays UNSET unless a test passes it.
    RockFluid(const std::string& section, int iwat, int ioil, int igas, int nkr = 1, int ifdist = UNSET)
        : DeckCase(section + REST) {
        // IFDCPY is 2 only when ifdist is 2, and 0 for every other value, UNSET included.
        LINBUF.IFDCPY = ifdist == 2 ? 2 : 0;
        GRIDMP.IWAT = iwat;
        GRIDMP.IOIL = ioil;
        GRIDMP.IGAS = igas;
        // IPHASE from the phases present: all three give 1, no gas gives 2, gas without oil gives
        // 3, and gas and oil without water give 4; the water-gas test (1, 0, 1) therefore gets 3.
        GRIDMP.IPHASE = iwat && ioil && igas ? 1 : !igas ? 2 : !ioil ? 3 : 4;
        GRIDMP.NKR = nkr;
        GRIDMP.NMBR = 1;
        GRIDMP.IFDIST = ifdist;
        // A 3 x 3 x 2 grid.
        GRIDMP.NX = GRIDMP.NY = 3;
        GRIDMP.NZ = 2;
        UNITCV.UTYPE = 1;
        copy_unit_set();
        // The error count and the saturation and rock tables are globals that outlive a test, so
        // each fixture clears them; tests that read KRWXR or an untouched end point as zero rely
        // on this.
        INPSTA.INPERR = 0;
        std::memset(static_cast<void*>(&SATTAB), 0, sizeof SATTAB);
        ROCK.RCOMP.fill(0.0);
        ROCK.REFP.fill(0.0);
    }

    // READKR with the slices of the static-data reader and `rest` words after them.
    void run(int rest = 100000) {
        const int nkr = GRIDMP.NKR;
        // Layout: six slices at 0, 1003, ..., 5015, then two blocks of 4012 words per region, then
        // `rest` free words passed with their length; with nkr 2 the blocks start at 6018 and
        // 14042 and the free words at 22066.
        work_.assign(SLICES + 2 * 4012 * nkr + rest, 0.0);
        // Two integer arrays of nkr entries each, the second starting at rows_.data() + nkr.
        rows_.assign(2 * nkr, 0);
        double* w = work_.data();
        READKR(w, w + 1003, w + 2006, w + 3009, w + 4012, w + 5015, w + SLICES, w + SLICES + 4012 * nkr,
               rows_.data(), rows_.data() + nkr, w + SLICES + 2 * 4012 * nkr, rest);
    }

private:
    std::vector<double> work_;
    std::vector<int> rows_;
};

// The lines of every error box in a file after its banner (empty lines dropped, 5 blanks cut),
// up to the closing line.
std::vector<std::vector<std::string>> error_boxes(const std::vector<std::string>& recs) {
    std::vector<std::vector<std::string>> out;
    // Every ERROR_BANNER opens one box, so a banner with nothing after it still adds an empty box.
    for (std::size_t i = 0; i < recs.size(); ++i) {
        if (recs[i] != ERROR_BANNER) continue;
        std::vector<std::string> box;
        // A box ends at the next banner, at the closing line, or at the end of the records.
        for (std::size_t j = i + 1; j < recs.size() && recs[j] != ERROR_BANNER; ++j) {
            if (recs[j].empty()) continue;
            if (recs[j] == "     THE RUN WILL TERMINATE AFTER PROCESSING REMAINDER OF DATA.") {
                // A curve line follows the closing line of a failed build.
                if (j + 2 < recs.size() && recs[j + 1].rfind("     ", 0) == 0 && recs[j + 1].find("CURVE") != std::string::npos)
                    box.push_back(recs[j + 1].substr(5));
                break;
            }
            // substr(5) drops the five leading blanks, so the expected box lines in the tests
            // start at the sixth column.
            box.push_back(recs[j].substr(5));
        }
        out.push_back(box);
    }
    return out;
}

// The layout of a printed table row, so a test can name a row by its four values, e.g. row(0.2,
// 0.0, 0.8, 0.0) for the first WATER_TO_08 row.
std::string row(double s, double a, double b, double p) {
    return rt::format1(rt::Format("(5X,F9.5,6X,F9.5,6X,F9.5,6X,F8.1)"), {s, a, b, p});
}

// Each wrapper returns the look-up value for region r at saturation v and discards what the call
// writes into d.
double krw(int r, double v) {
    double d;
    return look_krw(r, v, d);
}
double krow(int r, double v) {
    double d;
    return look_krow(r, v, d);
}
double krg(int r, double v) {
    double d;
    return look_krg(r, v, d);
}
double krog(int r, double v) {
    double d;
    return look_krog(r, v, d);
}

// Water table ending at Sw 0.8 (krow(1) = 0.8), gas-oil table from Sg 0.05 to 0.60, zero Pc.
const std::string WATER_TO_08 =
    "WATEROILPERM\n"
    "0.20 0.0 0.8 0.0\n"
    "0.40 0.1 0.4 0.0\n"
    "0.60 0.3 0.1 0.0\n"
    "0.70 0.4 0.0 0.0\n"
    "0.80 0.5 0.0 0.0\n";
const std::string GAS_FROM_005 =
    "OILGASPERM\n"
    "0.05 0.0 0.6 0.0\n"
    "0.20 0.1 0.4 0.0\n"
    "0.40 0.3 0.1 0.0\n"
    "0.50 0.5 0.0 0.0\n"
    "0.60 0.7 0.0 0.0\n";

TEST(Readkr, CompletedTablesRockBoxAndBannerWithoutTransitionZone) {
    // RCOMPRESS gives compressibility 4.0E-06 and reference pressure 3500; with no WCONNATE card,
    // SWC comes out equal to SWL.
    RockFluid f(WATER_TO_08 + GAS_FROM_005 + "RCOMPRESS 4.0E-06 3500\n", 1, 1, 1);
    f.run();
    EXPECT_EQ(INPSTA.INPERR, 0);
    const std::vector<std::string> prn = f.records("CASE.PRN");

    // The title line of the water-oil box; the slice below starts five records above it to take in
    // the blank lines and the box top.
    const int head = kt::find_record(prn, "     I                     WATER - OIL                     I");
    ASSERT_GE(head, 5);
    // head - 5 to head + 16 is 21 records: three blanks, the 8-line box, a blank, three header
    // lines and six rows.
    const std::vector<std::string> water(prn.begin() + head - 5, prn.begin() + head + 16);
    const std::vector<std::string> expect_water = {
        "",
        "",
        "",
        "     _______________________________________________________",
        "     I                                                     I",
        "     I                     WATER - OIL                     I",
        "     I           RELATIVE PERMEABILITY REGION  1           I",
        "     I                                                     I",
        "     I      CONNATE (INITIAL) WATER SATURATION 0.2000      I",
        "     I                                                     I",
        "     I_____________________________________________________I",
        "",
        "         SW             KRW            KROW          PCWO ",
        "                                                    (PSIA)   ",
        "      ---------      ---------      ---------      --------",
        row(0.2, 0.0, 0.8, 0.0),
        row(0.4, 0.1, 0.4, 0.0),
        row(0.6, 0.3, 0.1, 0.0),
        row(0.7, 0.4, 0.0, 0.0),
        row(0.8, 0.5, 0.0, 0.0),
        // krw extrapolated to 0.7, raised to krow of row 1
        "       1.00000        0.80000        0.00000           0.0",
    };
    EXPECT_EQ(water, expect_water);

    const int gas = kt::find_record(prn, "     I                      GAS - OIL                      I");
    ASSERT_GT(gas, head);
    // The gas box has no connate line, so its blank line lies at gas + 4, and eleven records run
    // from it through the appended row.
    const std::vector<std::string> gas_rows(prn.begin() + gas + 4, prn.begin() + gas + 15);
    const std::vector<std::string> expect_gas = {
        "",
        "         SG             KRG            KROG          PCOG ",
        "                                                    (PSIA)   ",
        "      ---------      ---------      ---------      --------",
        "       0.00000        0.00000        0.80000           0.0",  // inserted, krog = KROE(1,1)
        row(0.05, 0.0, 0.6, 0.0),
        row(0.2, 0.1, 0.4, 0.0),
        row(0.4, 0.3, 0.1, 0.0),
        row(0.5, 0.5, 0.0, 0.0),
        row(0.6, 0.7, 0.0, 0.0),
        "       0.80000        0.80000        0.00000           0.0",  // appended at 1 - SWL
    };
    EXPECT_EQ(gas_rows, expect_gas);
    EXPECT_EQ(prn[gas + 1], "     I           RELATIVE PERMEABILITY REGION  1           I");

    const int rock = kt::find_record(prn, "     I                 ROCK COMPRESSIBILITY                I");
    ASSERT_GT(rock, gas);
    EXPECT_EQ(prn[rock + 1], "     I           RELATIVE PERMEABILITY REGION  1           I");
    EXPECT_EQ(prn[rock + 2], "     I_____________________________________________________I");
    // The rock values print as given on the card, 4.0E-06 and 3500, not in the converted units
    // checked further down.
    EXPECT_EQ(prn[rock + 4], "      ROCK COMPRESSIBILITY  (1/PSI)               0.4000E-05");
    EXPECT_EQ(prn[rock + 6], "      ROCK REFERENCE PRESSURE   (PSIA)                3500.0");

    // The banner of the dispersed option without transition zone, last in the file.
    const std::vector<std::string> expect_banner = {
        "",
        "",
        "     _______________________________________________________",
        "     I                                                     I",
        "     I             DISPERSED FLUID FLOW OPTION             I",
        "     I_____________________________________________________I",
        "",
        "       POTENTIAL AND RELATIVE PERMEABILITY CALCULATIONS ",
        "       ASSUME FLUIDS ARE FULLY DISPERSED.",
        "       INITIAL FLUID SATURATIONS ARE COMPUTED USING AVERAGE",
        "       CELL SATURATIONS, CORRECTLY ACCOUNTING FOR CONTACTS",
    };
    // The last line of the banner is checked alone; the 11 records before it are compared next.
    ASSERT_EQ(prn.back(), "       IN CELLS, AND ASSUMING NO TRANSITION ZONE.");
    EXPECT_EQ(std::vector<std::string>(prn.end() - 12, prn.end() - 1), expect_banner);
    // IFDIST enters as UNSET; with no capillary pressure in either table it leaves as -1, the case
    // this banner describes.
    EXPECT_EQ(GRIDMP.IFDIST, -1);
    // CASE.DBG may be missing, or present without any error box.
    EXPECT_TRUE(f.records("CASE.DBG").empty() || error_boxes(f.records("CASE.DBG")).empty());

    // Rock terms in internal units.
    EXPECT_EQ(ROCK.RCOMP(1), 4.0E-06 / UNITCV.CFPRES);
    EXPECT_EQ(ROCK.REFP(1), 3500.0 * UNITCV.CFPRES);

    // Characteristic saturations and end points.
    EXPECT_EQ(SATTAB.SWL(1), 0.2);
    EXPECT_EQ(SATTAB.SWC(1), 0.2);
    EXPECT_EQ(SATTAB.SORW(1), 1.0 - 0.7);
    EXPECT_EQ(SATTAB.SGCR(1), 0.05);
    EXPECT_EQ(SATTAB.SORG(1), 1.0 - 0.5 - 0.2);
    EXPECT_NEAR(SATTAB.KROE(1, 1), 0.8, 1e-12);
    EXPECT_NEAR(SATTAB.KROE(1, 2), 0.8, 1e-12);
    EXPECT_NEAR(SATTAB.KRWE(1, 1), 0.7, 1e-12);  // the krw line continued, not the appended 0.8
    EXPECT_NEAR(SATTAB.KRWE(1, 2), 0.4, 1e-12);
    // 0.95 lies beyond the last row on the continued slope of 1 (0.5 at 0.8, plus 0.15); 0.65 lies
    // midway between the rows at 0.6 and 0.7.
    EXPECT_NEAR(SATTAB.KRWE(1, 3), 0.4 + 0.25, 1e-12);         // krw(0.95)
    EXPECT_NEAR(SATTAB.KRWE(1, 4), 0.3 + 0.05, 1e-12);         // krw(0.65)
    EXPECT_NEAR(SATTAB.KROE(1, 4), 0.6, 1e-12);                // krog(SGCR)
    EXPECT_NEAR(SATTAB.KROE(1, 3), 0.6, 1e-12);                // SWC = SWL
    EXPECT_NEAR(SATTAB.KRGE(1, 1), 0.5 + 0.3 * 2.0, 1e-12);   // krg(0.8) on the krg line beyond SORG
    // 1 - SWC - SORG = 1 - 0.2 - 0.3 = 0.5, the row where krg is 0.5.
    EXPECT_NEAR(SATTAB.KRGE(1, 3), 0.5, 1e-12);                // krg(1 - SWC - SORG)
}

TEST(Readkr, LookUpsAreExactlyZeroBeyondTheEndRowsAndFollowTheRowsInside) {
    // WCONNATE 0.15 lies below the table's first Sw 0.2, so SWC and SWL differ in this test.
    RockFluid f(WATER_TO_08 + "WCONNATE 0.15\n" + GAS_FROM_005, 1, 1, 1);
    f.run();
    ASSERT_EQ(INPSTA.INPERR, 0);
    // krw below SWL, krg below SGCR, krow above 1 - SORW, krog above 1 - SWL - SORG.
    for (double sw : {0.0, 0.1, 0.19, 0.199999, 0.2}) EXPECT_EQ(krw(1, sw), 0.0) << sw;
    for (double sg : {0.0, 0.03, 0.049999, 0.05}) EXPECT_EQ(krg(1, sg), 0.0) << sg;
    for (double sw : {0.7, 0.700001, 0.75, 0.9, 1.0}) EXPECT_EQ(krow(1, sw), 0.0) << sw;
    for (double sg : {0.5, 0.500001, 0.6, 0.8}) EXPECT_EQ(krog(1, sg), 0.0) << sg;
    // Inside, the tables follow the rows to within the chord of one of the 1001 segments.
    EXPECT_NEAR(krw(1, 0.6), 0.3, 1e-3);
    EXPECT_NEAR(krw(1, 0.5), 0.2, 1e-3);
    EXPECT_NEAR(krow(1, 0.4), 0.4, 1e-3);
    EXPECT_NEAR(krow(1, 0.65), 0.05, 1e-3);
    EXPECT_NEAR(krg(1, 0.4), 0.3, 1e-3);
    EXPECT_NEAR(krog(1, 0.2), 0.4, 1e-3);
    EXPECT_NEAR(krog(1, 0.0), 0.9, 1e-12);  // the inserted row, the last fitted point

    // WCONNATE 0.15 below SWL 0.2: KROE(1,1) reads the krow line continued below SWL (slope 2).
    EXPECT_EQ(SATTAB.SWC(1), 0.15);
    EXPECT_NEAR(SATTAB.KROE(1, 1), 0.9, 1e-12);
    EXPECT_NEAR(SATTAB.KROE(1, 2), 0.8, 1e-12);
    // 0.05 + 0.15 - 0.2 is SGCR + SWC - SWL = 0, so KROE(1,3) equals the inserted krog 0.9
    // exactly.
    EXPECT_NEAR(SATTAB.KROE(1, 3), krog(1, 0.05 + 0.15 - 0.2), 0.0);
    // 0.85 is 1 - SWC.
    EXPECT_NEAR(SATTAB.KRGE(1, 1), krg(1, 0.85), 0.0);
    const std::vector<std::string> prn = f.records("CASE.PRN");
    EXPECT_GE(kt::find_record(prn, "     I      CONNATE (INITIAL) WATER SATURATION 0.1500      I"), 0);
    // The inserted gas row now carries krog 0.9, and the appended row at Sg 0.8 = 1 - SWL carries
    // krg 0.9, equal to KROE(1,1), as 0.8 was in the first test.
    EXPECT_GE(kt::find_record(prn, "       0.00000        0.00000        0.90000           0.0"), 0);
    EXPECT_GE(kt::find_record(prn, "       0.80000        0.90000        0.00000           0.0"), 0);
}

TEST(Readkr, CapillaryPressuresConvertedAfterPrintingAndTheProbe) {
    // Region 1 has no capillary pressure, region 2 a Pcgo: the probe finds it (IFDIST 0).
    const std::string section =
        "WATEROILPERM 1\n0.2 0.0 1.0 0.0\n0.5 0.2 0.3 0.0\n0.8 0.6 0.0 0.0\n1.0 1.0 0.0 0.0\n"
        "WATEROILPERM 2\n0.1 0.0 1.0 30.0\n0.5 0.2 0.3 10.0\n0.9 0.6 0.0 0.0\n"
        "OILGASPERM 1\n0.0 0.0 1.0 0.0\n0.5 0.5 0.0 0.0\n0.9 1.0 0.0 0.0\n"
        "OILGASPERM 2\n0.0 0.0 1.0 0.0\n0.1 0.0 0.5 2.0\n0.6 0.5 0.0 7.0\n1.0 1.0 0.0 11.0\n";
    RockFluid f(section, 1, 1, 1, 2);
    f.run();
    ASSERT_EQ(INPSTA.INPERR, 0);
    EXPECT_EQ(GRIDMP.IFDIST, 0);
    const std::vector<std::string> prn = f.records("CASE.PRN");
    // The table prints the card's 30 psi; CAPPRE below returns the same values multiplied by
    // CFPRES.
    EXPECT_GE(kt::find_record(prn, row(0.1, 0.0, 1.0, 30.0)), 0);  // printed in psi
    EXPECT_GE(kt::find_record(prn, row(1.0, 1.0, 0.0, 0.0)), 0);   // region 2 appended row
    // Region 2's gas row at 1.0 lies beyond 1 - SWL = 0.9: moved back to 0.9 by interpolation.
    EXPECT_GE(kt::find_record(prn, row(0.9, 0.875, 0.0, 10.0)), 0);
    // With a capillary pressure present, the banner is worded differently from the
    // no-transition-zone text of the first test.
    EXPECT_EQ(prn[prn.size() - 3], "       ASSUME FLUIDS ARE FULLY DISPERSED.  INITIAL ");

    const double psi = UNITCV.CFPRES;
    double pcwo, pcgo;
    // Region 2 at Sw 0.1 and Sg 0.6 falls on table rows: Pcwo 30 and Pcgo 7.
    CAPPRE(2, 0.1, 0.6, pcwo, pcgo);
    EXPECT_NEAR(pcwo, 30.0 * psi, 1e-9);
    EXPECT_NEAR(pcgo, 7.0 * psi, 1e-9);
    // Sw 0.3 lies midway between the rows at 0.1 (Pc 30) and 0.5 (Pc 10), giving 20.
    CAPPRE(2, 0.3, 0.9, pcwo, pcgo);
    EXPECT_NEAR(pcwo, 20.0 * psi, 1e-9);
    EXPECT_NEAR(pcgo, 10.0 * psi, 1e-9);  // Pcgo ends at the row moved to 1 - SWL
    // Region 1's tables carry zero Pc, so both results are exactly zero.
    CAPPRE(1, 0.5, 0.5, pcwo, pcgo);
    EXPECT_EQ(pcwo, 0.0);
    EXPECT_EQ(pcgo, 0.0);
}

// One faulty deck: its rock-fluid section, region count and phase flags, the boxes expected in
// CASE.DBG in the form error_boxes() returns, and the tables whose title and region line reach
// CASE.PRN.
struct ErrorCase {
    const char* name;
    std::string section;
    int nkr;
    int iwat, ioil, igas;
    std::vector<std::vector<std::string>> boxes;  // CASE.DBG, in order
    std::vector<std::string> printed;             // table titles on CASE.PRN with their region line
};

// A region line as it appears in a box once error_boxes() has cut the five blanks.
std::string region(int r) { return "RELATIVE PERMEABILITY REGION " + rt::fmt_i(r, 2); }
// The line under a table title on CASE.PRN that names region r.
std::string table_region(int r) {
    return "     I           RELATIVE PERMEABILITY REGION " + rt::fmt_i(r, 2) + "           I";
}

TEST(Readkr, FaultyTablesAreAllReportedBeforeTheErrorPass) {
    // Valid tables for the regions a case does not fault.
    const std::string ok_water = "0.2 0.0 1.0 0.0\n0.5 0.2 0.3 0.0\n0.8 0.6 0.0 0.0\n";
    const std::string ok_gas = "0.0 0.0 1.0 0.0\n0.5 0.5 0.0 0.0\n0.8 1.0 0.0 0.0\n";
    const std::vector<ErrorCase> cases = {
        {"krw falling at row 3 and Sw above 1: code 2 alone; krog ending at 1E-9: code 15",
         "WATEROILPERM 1\n0.2 0.0 1.0 0.0\n0.5 0.3 0.3 0.0\n0.8 0.2 0.0 0.0\n1.05 1.0 0.0 0.0\n"
         "WATEROILPERM 2\n" + ok_water + "OILGASPERM 1\n" + ok_gas +
             "OILGASPERM 2\n0.0 0.0 1.0 0.0\n0.5 0.5 0.1 0.0\n0.8 1.0 1E-9 0.0\n",
         2, 1, 1, 1,
         {{region(1), "           INPUT WATER SATURATION > 1.0           "},
          {region(2), " SORG IS NOT CONTAINED IN INPUT GAS/OIL KR TABLE  "}},
         {"WATER - OIL 2", "GAS - OIL 1"}},
        {"one row, and no gas-oil table",
         "WATEROILPERM\n0.2 0.0 1.0 0.0\n", 1, 1, 1, 1,
         {{"RELATIVE PERMEABILITY REGION  1 TABLES MUST HAVE AT LEAST 2 ENTRIES"},
          {"GAS REL PREM TABLE WAS MISSING FOR REGION   1"}},
         {}},
        {"no water table; first krw positive; power-law data only",
         "WATEROILPERM 3\n0.2 0.1 1.0 0.0\n0.5 0.2 0.3 0.0\nWATEROILPOWER 2\n1 2 3 4 5 6\n"
         "OILGASPERM 1\n" + ok_gas + "OILGASPERM 2\n" + ok_gas + "OILGASPERM 3\n" + ok_gas,
         3, 1, 1, 1,
         {{"WATER REL PERM TABLE WAS MISSING FOR REGION   1"},
          {"WATER REL PERM TABLE WAS MISSING FOR REGION   2"},
          {region(3), " SWC IS NOT CONTAINED IN INPUT WATER/OIL KR TABLE "}},
         {"GAS - OIL 1", "GAS - OIL 2", "GAS - OIL 3"}},
        {"no mobile range in either table; a gas table starting beyond 1 - SWL",
         "WATEROILPERM 1\n0.2 0.0 1.0 0.0\n0.3 0.0 0.0 0.0\n0.5 0.2 0.0 0.0\n"
         "WATEROILPERM 2\n" + ok_water +
             "OILGASPERM 1\n0.0 0.0 1.0 0.0\n0.3 0.0 0.0 0.0\n0.5 0.5 0.0 0.0\n"
             "OILGASPERM 2\n0.85 0.0 1.0 0.0\n0.9 0.5 0.0 0.0\n",
         2, 1, 1, 1,
         {{region(1), " SORW IS NOT CONTAINED IN INPUT WATER/OIL KR TABLE"},
          {region(1), " SORG IS NOT CONTAINED IN INPUT GAS/OIL KR TABLE  "},
          {region(2), "  SGC IS NOT CONTAINED IN INPUT GAS/OIL KR TABLE  "}},
         {"WATER - OIL 2"}},
        {"a failed water region leaves KROE(r,1) = 0: the krog build fails with code 20",
         "WATEROILPERM\n0.2 0.1 1.0 0.0\n0.5 0.2 0.0 0.0\nOILGASPERM\n0.1 0.0 0.5 0.0\n0.5 0.5 0.0 0.0\n", 1, 1,
         1, 1,
         {{region(1), " SWC IS NOT CONTAINED IN INPUT WATER/OIL KR TABLE "},
          {region(1), "      ERROR IN TABLE -- INPUT VALUE WAS < 0       ",
           "OIL RELATIVE PERMEABILITY W.R.T. GAS (KROG) CURVE"}},
         {"GAS - OIL 1"}},
        {"row tests in their order: each code the last failing test",
         "WATEROILPERM 1\n-0.1 0.0 1.0 0.0\n0.5 0.2 0.3 0.0\n0.8 0.6 0.0 0.0\n"
         "WATEROILPERM 2\n0.2 0.0 1.0 0.0\n0.5 0.2 0.3 1.0\n0.8 0.6 0.0 0.0\n"
         "WATEROILPERM 3\n0.2 0.0 1.0 0.0\n0.5 0.2 1.3 0.0\n0.8 0.6 -0.1 0.0\n"
         "OILGASPERM 1\n0.0 0.0 1.0 5.0\n0.5 0.5 0.0 1.0\n0.8 1.0 0.0 0.0\n"
         "OILGASPERM 2\n0.0 -0.1 1.0 0.0\n0.5 0.5 0.0 0.0\n"
         "OILGASPERM 3\n0.0 0.0 1.0 0.0\n0.5 0.5 0.0 0.0\n0.8 0.4 0.0 0.0\n1.2 1.0 0.0 0.0\n",
         3, 1, 1, 1,
         {{region(1), "           INPUT WATER SATURATION < 0.0           "},
          {region(2), " INPUT WATER/OIL CAPILLARY PRESSURE NOT MONOTONIC "},
          {region(3), "    INPUT OIL RELATIVE PERMEABILITY IS NEGATIVE   "},
          {region(1), "  INPUT OIL/GAS CAPILLARY PRESSURE NOT MONOTONIC  "},
          {region(2), "    INPUT GAS RELATIVE PERMEABILITY IS NEGATIVE   "},
          {region(3), "            INPUT GAS SATURATION > 1.0            "}},
         {}},
    };
    for (const ErrorCase& c : cases) {
        RockFluid f(c.section, c.iwat, c.ioil, c.igas, c.nkr);
        // The error pass ends the process with status 1, so run() goes into a death-test child;
        // the case files it wrote are read after it exits.
        EXPECT_EXIT(f.run(), ::testing::ExitedWithCode(1), "") << c.name;
        const std::vector<std::string> dbg = f.records("CASE.DBG");
        const std::vector<std::string> prn = f.records("CASE.PRN");
        EXPECT_EQ(error_boxes(dbg), c.boxes) << c.name;
        std::vector<std::string> printed;
        // Collects each table title that is followed by a region line, in file order, as "WATER -
        // OIL 2" and the like.
        for (std::size_t i = 0; i + 1 < prn.size(); ++i) {
            for (const char* t : {"WATER - OIL", "GAS - OIL"}) {
                // Titles are centred in the 53-column box: "WATER - OIL" has 11 characters and
                // gets 21 blanks, "GAS - OIL" has 9 and gets 22.
                const std::string title = std::string("     I") + std::string((53 - std::strlen(t)) / 2, ' ') + t;
                if (prn[i].rfind(title, 0) == 0)
                    for (int r = 1; r <= c.nkr; ++r)
                        if (prn[i + 1] == table_region(r)) printed.push_back(std::string(t) + " " + std::to_string(r));
            }
        }
        EXPECT_EQ(printed, c.printed) << c.name;
        // The rock boxes and the banner come before the error pass, which runs to its closing box.
        const int banner = kt::find_record(prn, "     I             DISPERSED FLUID FLOW OPTION             I");
        EXPECT_GT(banner, 0) << c.name;
        // The closing line is searched from the banner on, so it must come after the banner.
        EXPECT_GT(kt::find_record(prn, " ***   AN ERROR OCCURRED WHILE PROCESSING THE  ***", banner), banner) << c.name;
    }
}

TEST(Readkr, ErrorPassResumesAtTheEquilibrationSection) {
    // A faulty equilibration card after a faulty table: the error pass reads it and reports it.
    const std::string section = "WATEROILPERM\n0.2 0.0 1.0 0.0\n";
    // igas 0 makes this a water-oil run; the card has X where a number is due and comes before the
    // REST appended by the fixture.
    RockFluid f(section + "UNDERSATEQ1 8400.0 X\n", 1, 1, 0);
    EXPECT_EXIT(f.run(), ::testing::ExitedWithCode(1), "");
    const std::vector<std::string> dbg = f.records("CASE.DBG");
    // The box for the one-row table comes first; the equilibration box must follow it, so the
    // error pass went on to read the card.
    const int few = kt::find_record(dbg, "     RELATIVE PERMEABILITY REGION  1 TABLES MUST HAVE AT LEAST 2 ENTRIES");
    ASSERT_GT(few, 0);
    bool equilibration_box = false;
    for (std::size_t i = few; i < dbg.size(); ++i)
        if (dbg[i].find("IN INPUT DECK READER: ILEQUI") != std::string::npos) equilibration_box = true;
    EXPECT_TRUE(equilibration_box);
}

TEST(Readkr, WorkspaceShortfallStopsInReadkr) {
    RockFluid f(WATER_TO_08 + GAS_FROM_005, 1, 1, 1);
    // The first build, krw on the lead point and rows 1 to 4, needs 2*5 + 2004 words.
    EXPECT_EXIT(f.run(2013), ::testing::ExitedWithCode(1), "");
    const std::vector<std::string> expect = {"1",
                                             "",
                                             "",
                                             "     INSUFFICIENT WORKSPACE AVAILABLE IN READKR",
                                             "     THE WORKSPACE REQUIRED IS                      2014",
                                             "     THE AVAILABLE WORKSPACE IS                     2013",
                                             "     THE PARAMETER MXWORK MUST BE INCREASED BY         1",
                                             "     THE PROGRAM IS STOPPING IN READKR."};
    EXPECT_EQ(f.records("CASE.SUM"), expect);
}

TEST(Readkr, WaterGasRunTakesKrgFromTheWaterTable) {
    const std::string section =
        "WATERGASPERM 1\n0.2 0.0 0.9 5.0\n0.5 0.2 0.4 2.0\n0.8 0.6 0.0 0.0\n"
        "WATERGASPERM 2\n0.3 0.0 0.7 0.0\n0.6 0.3 0.2 0.0\n0.9 0.7 0.0 0.0\n";
    // iwat 1, ioil 0, igas 1 give IPHASE 3, with two regions.
    RockFluid f(section, 1, 0, 1, 2);
    f.run();
    ASSERT_EQ(INPSTA.INPERR, 0);
    const std::vector<std::string> prn = f.records("CASE.PRN");
    const int head = kt::find_record(prn, "     I                     WATER - GAS                     I");
    ASSERT_GT(head, 0);
    // In a water-gas table the third column is headed KRG, in place of KROW.
    EXPECT_EQ(prn[head + 7], "         SW             KRW            KRG           PCWG ");
    EXPECT_EQ(kt::find_record(prn, "     I                      GAS - OIL                      I"), -1);
    EXPECT_EQ(GRIDMP.IFDIST, 0);  // region 1's Pcwg
    // End points of a water-gas run.
    EXPECT_EQ(SATTAB.SGCR(1), SATTAB.SORW(1));
    EXPECT_EQ(SATTAB.SORG(1), 0.0);
    EXPECT_EQ(SATTAB.KRGE(1, 1), SATTAB.KROE(1, 1));
    EXPECT_EQ(SATTAB.KRGE(1, 4), SATTAB.KROE(1, 2));
    EXPECT_EQ(SATTAB.KRWE(1, 3), SATTAB.KRWE(1, 2));

    // Cells of both regions and a completion of region 2 in a region-1 cell.
    GRIDMP.NACT = 2;
    GRIDMP.IKRREG(1) = 1;
    GRIDMP.IKRREG(2) = 2;
    for (int L = 1; L <= 2; ++L) {
        SOLN.WSAT(L) = 0.45;
        SOLN.GSAT(L) = 0.55;
        SOLN.OSAT(L) = 0.0;
    }
    // The well and completion entries place one completion, evaluated in region 2, in cell 1.
    WELIDX.NWELLS = 1;
    WELIDX.IWCOMP(1) = 1;
    WELIDX.NWCOMP(1) = 1;
    WELIDX.NCMPCL(1) = 1;
    WELCTL.KRCMP(1) = 2;
    // Four work arrays of 50000 words each, placed one after another.
    std::vector<double> t(4 * 50000);
    PROPKR(t.data(), t.data() + 50000, t.data() + 100000, t.data() + 150000);
    PROPPC();
    // Region 1's KRG column falls from 0.9 at Sw 0.2 to 0.4 at 0.5; Sw 0.45 lies 0.25 past 0.2, so
    // krg = 0.9 - 0.25 * 0.5 / 0.3, about 0.483.
    EXPECT_NEAR(GASCEL.KRG(1), 0.9 - 0.25 * 0.5 / 0.3, 1e-12);
    EXPECT_NEAR(GASCEL.DKRGG(1), 0.5 / 0.3, 1e-9);  // by Sg: krg falls with Sw
    EXPECT_EQ(GASCEL.DKRGW(1), 0.0);
    // Region 2 falls from 0.7 at Sw 0.3 to 0.2 at 0.6; Sw 0.45 is midway, giving 0.45.
    EXPECT_NEAR(GASCEL.KRG(2), 0.45, 1e-12);
    // The completion in cell 1 is evaluated in its own region 2.
    EXPECT_EQ(CMPKR.KRGC(1), GASCEL.KRG(2));
    EXPECT_EQ(CMPKR.DKRGCG(1), GASCEL.DKRGG(2));
    EXPECT_EQ(CMPKR.KRWC(1), WATCEL.KRW(2));
    EXPECT_NE(CMPKR.KRGC(1), GASCEL.KRG(1));
    // With no oil phase, oil relative permeability and gas-oil capillary pressure stay zero in
    // every cell.
    for (int L = 1; L <= 2; ++L) {
        EXPECT_EQ(OILCEL.KRO(L), 0.0);
        EXPECT_EQ(OILCEL.DKROW(L), 0.0);
        EXPECT_EQ(GASCEL.PCOG(L), 0.0);
        EXPECT_EQ(GASCEL.DPCOGG(L), 0.0);
    }
    // Region 1's Pc falls from 5 to 2 over Sw 0.2 to 0.5, a slope of -10: at 0.45 it is 5 - 2.5 =
    // 2.5, both value and slope scaled by CFPRES.
    EXPECT_NEAR(WATCEL.PCOW(1), 2.5 * UNITCV.CFPRES, 1e-9);
    EXPECT_NEAR(WATCEL.DPCOWW(1), -(5.0 - 2.0) / 0.3 * UNITCV.CFPRES, 1e-6);
    // The well globals outlive the test; the count goes back to zero so later code in the process
    // sees no well.
    WELIDX.NWELLS = 0;
}

// End-point mode: the cards' values as given, the twelve corner rows of a three-phase region,
// and the corners a missing oil phase makes equal.
TEST(Readkr, SegregatedEndPointsFromTheCards) {
    // KRWENDP and KROENDP carry six values and KRGENDP five; in each card the last four are the
    // corner values checked below.
    const std::string cards = "KRWENDP\n0.25 0.125 0.75 0.5 0.375 0.25\nKROENDP\n0.25 0.375 0.875 0.625 0.5 0.375\n"
                              "KRGENDP\n0.0625 0.8125 0.6875 0.5625 0.4375\nWCONNATE 0.3125\n";
    {
        RockFluid f(cards, 1, 1, 1, 1, 2);
        f.run();
        ASSERT_EQ(INPSTA.INPERR, 0);
        // SWC and SWL are KRWENDP's first two values, SORG is KROENDP's second, and SGCR is
        // KRGENDP's first.
        EXPECT_EQ(SATTAB.SWC(1), 0.25);  // KRWENDP's, not WCONNATE's
        EXPECT_EQ(SATTAB.SWL(1), 0.125);
        EXPECT_EQ(SATTAB.SORG(1), 0.375);
        EXPECT_EQ(SATTAB.SGCR(1), 0.0625);
        const double krwe[4] = {0.75, 0.5, 0.375, 0.25}, kroe[4] = {0.875, 0.625, 0.5, 0.375},
                     krge[4] = {0.8125, 0.6875, 0.5625, 0.4375};
        for (int c = 1; c <= 4; ++c) {
            EXPECT_EQ(SATTAB.KRWE(1, c), krwe[c - 1]);
            EXPECT_EQ(SATTAB.KROE(1, c), kroe[c - 1]);
            EXPECT_EQ(SATTAB.KRGE(1, c), krge[c - 1]);
        }
        // KRWXR keeps the zero that the fixture's memset gave it.
        EXPECT_EQ(SATTAB.KRWXR(1), 0.0);  // no look-up table is built
        const std::vector<std::string> prn = f.records("CASE.PRN");
        const int head = kt::find_record(prn, "     I                  WATER - OIL - GAS                  I");
        ASSERT_GT(head, 0);
        EXPECT_EQ(prn[head + 8],
                  "       MOBILE PHASE        SW           SO           SG            KRW          KRO          KRG    ");
        // As an example, the second GAS row: Sw 0.25 = SWC, Sg 0.75 = 1 - SWC, krg 0.8125 =
        // KRGE(1,1).
        const std::vector<std::string> rows{
            "           OIL            0.25000      0.75000      0.00000       0.00000      0.87500      0.00000",
            "           OIL            0.25000      0.68750      0.06250       0.00000      0.50000      0.00000",
            "           OIL            0.12500      0.87500      0.00000       0.00000      0.62500      0.00000",
            "           OIL            0.12500      0.81250      0.06250       0.00000      0.37500      0.00000",
            "           GAS            0.25000      0.37500      0.37500       0.00000      0.00000      0.56250",
            "           GAS            0.25000      0.00000      0.75000       0.00000      0.00000      0.81250",
            "           GAS            0.12500      0.37500      0.50000       0.00000      0.00000      0.43750",
            "           GAS            0.12500      0.00000      0.87500       0.00000      0.00000      0.68750",
            "          WATER           0.75000      0.25000      0.00000       0.50000      0.00000      0.00000",
            "          WATER           0.68750      0.25000      0.06250       0.25000      0.00000      0.00000",
            "          WATER           0.93750      0.00000      0.06250       0.37500      0.00000      0.00000",
            "          WATER           1.00000      0.00000      0.00000       0.75000      0.00000      0.00000"};
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(prn[head + 11 + i], rows[i]) << i;
    }
    {
        // Without oil the corners shift: KRWE(1,2) and KRWE(1,4) take the values KRWE(1,1) and
        // KRWE(1,3) had with oil, KRGE(1,3) and KRGE(1,4) take those of KRGE(1,1) and KRGE(1,2),
        // and SORW and KROE(1,1) are zero.
        RockFluid f("KRWENDP\n0.25 0.125 0.75 0.5 0.375 0.25\nKRGENDP\n0.0625 0.8125 0.6875 0.5625 0.4375\n", 1, 0,
                    1, 1, 2);
        f.run();
        ASSERT_EQ(INPSTA.INPERR, 0);
        EXPECT_EQ(SATTAB.KRWE(1, 2), 0.75);
        EXPECT_EQ(SATTAB.KRWE(1, 4), 0.375);
        EXPECT_EQ(SATTAB.KRGE(1, 3), 0.8125);
        EXPECT_EQ(SATTAB.KRGE(1, 4), 0.6875);
        EXPECT_EQ(SATTAB.SORW(1), 0.0);
        EXPECT_EQ(SATTAB.KROE(1, 1), 0.0);
        const std::vector<std::string> prn = f.records("CASE.PRN");
        const int head = kt::find_record(prn, "     I                     WATER - GAS                     I");
        ASSERT_GT(head, 0);
        // A water-gas corner row has four values, Sw, Sg, krw and krg; here Sw 0.9375 is 1 - SGCR.
        EXPECT_EQ(prn[head + 13], "          WATER           0.93750      0.06250       0.37500      0.00000");
    }
}

TEST(Readkr, SattabImageHasItsSizeInMemberOrder) {
    // Cleared, so every word not set below is zero.
    std::memset(static_cast<void*>(&SATTAB), 0, sizeof SATTAB);
    SATTAB.PCOGSL(1, 1) = 1.5;
    SATTAB.KROWIN(1001, 50) = 2.5;
    SATTAB.PCOGX0(1) = 3.5;
    SATTAB.SORG(50) = 4.5;
    SATTAB.KRGE(50, 4) = 5.5;
    rt::RecordOut out;
    put(out, SATTAB);
    // 4816400 bytes is 602050 doubles of 8 bytes each.
    ASSERT_EQ(out.data().size(), 4816400u);
    auto at = [&](std::size_t word) {
        double v;
        std::memcpy(&v, out.data().data() + 8 * word, 8);
        return v;
    };
    EXPECT_EQ(at(0), 1.5);
    // Twelve arrays of 1001 x 50 words lead the image, with KROWIN last among them and its first
    // index running fastest, so KROWIN(1001, 50) is word 12 * 50050 - 1.
    EXPECT_EQ(at(12 * 50050 - 1), 2.5);
    // PCOGX0 starts the per-region arrays of 50 words right after them.
    EXPECT_EQ(at(12 * 50050), 3.5);
    EXPECT_EQ(at(12 * 50050 + 12 * 50 + 5 * 50 - 1), 4.5);
    // KRGE(50, 4) is the last word of the image.
    EXPECT_EQ(at(602050 - 1), 5.5);
    // Read back into a cleared SATTAB, the round trip must restore the values set above.
    rt::RecordIn in(out.data());
    std::memset(static_cast<void*>(&SATTAB), 0, sizeof SATTAB);
    get(in, SATTAB);
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(SATTAB.KRGE(50, 4), 5.5);
    EXPECT_EQ(SATTAB.KROWIN(1001, 50), 2.5);
}

}  // namespace
