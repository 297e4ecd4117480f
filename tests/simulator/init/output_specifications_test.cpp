// The output-control step: frequency codes, list flags and counts, and the report records.
#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/state/run_control.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

// The table pins freq_code case by case: flag 0 gives 0 and flag 1 gives -9999. Flag 3 truncates
// the interval toward zero (4.9 gives 4, -2.5 gives -2) and saturates at plus or minus INT_MAX.
// With flag 4 an interval of exactly 1.0 gives 1, 0.5 gives 0, and anything above 1 gives its
// truncation negated (2.7 gives -2, 1.0000001 gives -1).
TEST(FreqCode, CodesOfEveryFlag) {
    struct Case {
        int iflag;
        double interval;
        int code;
    };
    const Case cases[] = {
        {0, 5.0, 0},       {1, 1.0, -9999},  {2, 3.0, -1},     {3, 4.9, 4},
        {3, 0.5, 0},       {3, 1.0, 1},      {4, 1.0, 1},      {4, 2.7, -2},
        {4, 0.5, 0},       {4, 1.0000001, -1}, {-99999, 1.0, 1}, {7, 3.0, -3},
        {3, -2.5, -2},     {3, 1e12, INT_MAX}, {4, 1e12, -INT_MAX}, {3, -1e12, -INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(freq_code(c.iflag, c.interval), c.code) << c.iflag << " " << c.interval;
}

// Runs the step with CASE.PRN and CASE.DBG in a fresh folder and returns their records.
struct Step {
    kt::CaseDir dir;
    rt::Array1<int, 8> IFLAG{};
    rt::Array1<double, 8> INTERVAL{};
    rt::Array2<int, 50, 5> LSTITM{};
    std::vector<std::string> prn, dbg;

    // OUTCTL is a shared block, so each Step resets it before a test sets fields. Every interval
    // starts at 1.0 so a flag given without one sees 1. All three phases are present so no
    // recurrent item gets cleared.
    Step() {
        OUTCTL = block::OUTCTL{};
        OUTCTL.SECTYPE = 1;
        for (int k = 1; k <= 8; ++k) INTERVAL(k) = 1.0;
        GRIDMP.IWAT = GRIDMP.IOIL = GRIDMP.IGAS = 1;
    }
    // Rewrites list l from scratch: NOUTLS(l) ends as the count, and item k of the list is stored
    // in LSTITM(k, l).
    void list(int l, std::initializer_list<int> items) {
        OUTCTL.NOUTLS(l) = 0;
        for (int item : items) LSTITM(++OUTCTL.NOUTLS(l), l) = item;
    }
    // Both units are closed before the files are read back, so every record written by the step is
    // in the files.
    void run() {
        IOUNIT.IUPRN = 6;
        IOUNIT.IUDBG = 99;
        ASSERT_EQ(rt::open(6, (dir.path() / "CASE.PRN").string(), rt::Form::Text), 0);
        ASSERT_EQ(rt::open(99, (dir.path() / "CASE.DBG").string(), rt::Form::Text), 0);
        output_specifications(IFLAG, INTERVAL, LSTITM);
        rt::close(6);
        rt::close(99);
        prn = dir.records("CASE.PRN");
        dbg = dir.records("CASE.DBG");
    }
    // The records printed under a list header, up to the next empty record.
    std::vector<std::string> listed(const std::string& head) const {
        std::vector<std::string> out;
        int i = kt::find_record(prn, "     " + head);
        EXPECT_GE(i, 0) << head;
        if (i < 0) return out;
        // A list header is always followed by one blank record; the items start two records below
        // it.
        EXPECT_EQ(prn[static_cast<std::size_t>(i + 1)], "");
        for (std::size_t r = static_cast<std::size_t>(i + 2); r < prn.size() && !prn[r].empty(); ++r)
            out.push_back(prn[r]);
        return out;
    }
};

std::string item(const std::string& title) { return std::string(15, ' ') + kt::padded(title, 19); }
std::string value(const std::string& text) { return "+" + std::string(40, ' ') + text; }

TEST(OutputSpecifications, FrequencyReportAndCodes) {
    Step s;
    s.IFLAG(1) = 4, s.INTERVAL(1) = 2.7;  // MAPFREQ 4 2.7
    s.IFLAG(2) = 4, s.INTERVAL(2) = 1.0;  // WELLFREQ 4 1.0
    s.IFLAG(3) = 3, s.INTERVAL(3) = 0.5;  // COMPFREQ 3 0.5
    s.IFLAG(4) = 2;                       // MBRFREQ 2
    s.IFLAG(7) = 1;                       // RESTARTFREQ 1
    // SECTYPE 4 is printed as the XY- areal plane and stored back as -1 (checked below).
    OUTCTL.SECTYPE = 4;
    s.run();

    // "1" is the page mark. With the default debug level 0 no debug line appears. Each empty list
    // prints its header and two blank records.
    const std::vector<std::string> head = {
        "1",
        "",
        "     ______________________________________________________",
        "     I                                                    I",
        "     I                OUTPUT SPECIFICATIONS               I",
        "     I____________________________________________________I",
        "",
        "       OUTPUT FREQUENCY ",
        "",
        "         PRINTER MAPS ................. ",
        value("AT EVERY TIME CARD AND EVERY   2 TIMESTEPS"),
        "         WELL SUMMARIES ............... ",
        value("AT EVERY   1 TIMESTEPS"),
        "         COMPLETION SUMMARIES ......... ",
        value("AT EVERY   0 TIMESTEPS"),
        "         MATERIAL BALANCE SUMMARIES ... ",
        value("AT EVERY TIME CARD"),
        "         PLV GRAPHICS RECORDS ......... ",
        value("NEVER"),
        "         X-Y PLOT RECORDS ............. ",
        value("NEVER"),
        "         RECOVERY RECORDS ............. ",
        value("AT NEXT TIME CARD ONLY"),
        "         PSEUDO-KR RECORDS ............ ",
        value("NEVER"),
        "",
        "       MAPS WILL BE PRINTED AS AREAL XY- SECTIONS",
        "",
        "       INITIAL PRINTER MAP OPTIONS",
        "",
        "",
        "       RECURRENT PRINTER MAP OPTIONS",
        "",
    };
    ASSERT_GE(s.prn.size(), head.size());
    for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(s.prn[i], head[i]) << "record " << i;

    // The map code -2 comes from flag 4 with 2.7, and the restart code -9999 prints as AT NEXT
    // TIME CARD ONLY. Completion (code 0 from flag 3) prints AT EVERY 0 TIMESTEPS, while PLV with
    // the same code 0 from flag 0 prints NEVER, so the wording follows the flag, not the code
    // alone.
    const int codes[10] = {-2, 1, 0, -1, 0, 0, -9999, 1, 0, 0};
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(OUTCTL.IOFREQ(k), codes[k - 1]) << "IOFREQ " << k;
    EXPECT_EQ(OUTCTL.SECTYPE, -1);
    // With no initial graphics list given, NGRFIN is already 6, and no warning is written to
    // CASE.DBG.
    EXPECT_EQ(OUTCTL.NGRFIN, 6);
    EXPECT_TRUE(s.dbg.empty());
}

TEST(OutputSpecifications, DebugLevelsAndMapPlanes) {
    struct Case {
        int idebug, sectype;
        int fldfreq, dbgfreq;
        const char* line;   // the debug line, or nullptr
        const char* plane;
    };
    // IDEBUG -1 prints the minimum-output line and sets IOFREQ(8) to -1; level 2 prints its level
    // and sets IOFREQ(9) to 1; level 0 prints no line. SECTYPE 1 to 3 are kept as given.
    const Case cases[] = {
        {-1, 1, -1, 0, "       MINIMUM OUTPUT OPTION HAS BEEN SELECTED",
         "       MAPS WILL BE PRINTED AS AREAL XY SECTIONS"},
        {2, 2, 1, 1, "       DEBUG LEVEL ....................   2",
         "       MAPS WILL BE PRINTED AS VERTICAL XZ SECTIONS"},
        {0, 3, 1, 0, nullptr, "       MAPS WILL BE PRINTED AS VERTICAL YZ SECTIONS"},
    };
    for (const Case& c : cases) {
        Step s;
        OUTCTL.IDEBUG = c.idebug;
        OUTCTL.SECTYPE = c.sectype;
        s.run();
        EXPECT_EQ(OUTCTL.IOFREQ(8), c.fldfreq) << c.idebug;
        EXPECT_EQ(OUTCTL.IOFREQ(9), c.dbgfreq) << c.idebug;
        EXPECT_EQ(OUTCTL.SECTYPE, c.sectype);
        const int p = kt::find_record(s.prn, c.plane);
        ASSERT_GE(p, 2);
        // The debug line sits two records above the plane line, with blanks on each side. Without
        // it, the record two above the plane is the last frequency value.
        if (c.line) {
            EXPECT_EQ(s.prn[static_cast<std::size_t>(p - 3)], "");
            EXPECT_EQ(s.prn[static_cast<std::size_t>(p - 2)], c.line);
        } else {
            EXPECT_EQ(s.prn[static_cast<std::size_t>(p - 2)], value("NEVER"));
        }
    }
}

TEST(OutputSpecifications, TwelvePlvRecurNamesKeepTheFirstTen) {
    Step s;
    // Twelve PLVRECUR items exceed the limit of ten: a warning box goes to CASE.DBG, NOUTLS(4) is
    // cut to 10, and item 11 is never flagged.
    s.list(4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    s.list(3, {7, 1, 20});  // POROS, PERMX, and HTRANY, which has no title and is not listed
    s.run();
    const std::vector<std::string> dbg = {
        "", "", "",
        " =====  WARNING  ==========  WARNING  ==========  WARNING  ==========  WARNING  ======"
        "====  WARNING  ==========  WARNING  =====",
        "", "",
        "     MAXIMUM NUMBER OF PLVRECUR OPTIONS EXCEEDED.",
        "     ONLY THE FIRST  10 OPTIONS WILL BE PROCESSED.",
    };
    EXPECT_EQ(s.dbg, dbg);
    const std::vector<std::string> listed = s.listed("  RECURRENT GRAPHICS FILE OPTIONS");
    ASSERT_EQ(listed.size(), 10u);
    EXPECT_EQ(listed.front(), item("WATER POTENTIAL"));
    EXPECT_EQ(listed.back(), item("GAS VISCOSITY"));
    EXPECT_EQ(OUTCTL.NOUTLS(4), 10);
    EXPECT_EQ(OUTCTL.NGRFRC, 10);
    EXPECT_EQ(OUTCTL.OUTFLG(11, 4), 0);
    EXPECT_EQ(OUTCTL.OUTFLG(20, 3), 1);  // flagged, yet neither printed nor counted
    // Initial items print in the step's own order, not the list's: PERMX (1) comes before POROS
    // (7). The count rises from 6 to 8 because item 20 is flagged but not counted.
    EXPECT_EQ(s.listed("  INITIAL GRAPHICS FILE OPTIONS"),
              (std::vector<std::string>{item("X PERMEABILITY"), item("POROSITY")}));
    EXPECT_EQ(OUTCTL.NGRFIN, 8);
}

TEST(OutputSpecifications, PrintOrderOfTheRecurrentArrays) {
    Step s;
    s.list(2, {33, 24, 8, 23, 1});
    s.run();
    // The expected titles pin the fixed order in which the step prints the recurrent map arrays.
    EXPECT_EQ(s.listed("  RECURRENT PRINTER MAP OPTIONS"),
              (std::vector<std::string>{item("WATER POTENTIAL"), item("SOLUTION GAS RATIO"),
                                        item("BUBBLE POINT PRESS"), item("WATER VISCOSITY"),
                                        item("DEPTH CHANGE IN GOC")}));
}

TEST(OutputSpecifications, GroupBringsRegionUncounted) {
    Step s;
    s.list(5, {4});
    s.run();
    EXPECT_EQ(s.listed("  X-Y PLOT FILE OPTIONS"), std::vector<std::string>{item("GROUPS")});
    EXPECT_EQ(OUTCTL.OUTFLG(4, 5), 1);
    // GROUP (row 4) also sets the region flag in row 6. Only GROUPS is printed and only one item
    // is counted in NXYGRP.
    EXPECT_EQ(OUTCTL.OUTFLG(6, 5), 1);
    EXPECT_EQ(OUTCTL.NXYGRP, 1);
}

TEST(OutputSpecifications, AbsentPhasesClearTheirRecurrentItems) {
    Step s;
    // Without gas, gas items are cleared from the recurrent lists: of five map items only two
    // remain, and neither PLV item survives, so NGRFRC is 0. Rows beyond 33 and the initial list
    // (item 9 of list 1) keep their flags.
    GRIDMP.IGAS = 0;  // water-oil
    s.list(2, {4, 7, 10, 23, 31});
    s.list(4, {7, 19});
    s.list(1, {9});
    OUTCTL.OUTFLG(40, 2) = 1;  // rows beyond 33 are left as they were
    s.run();
    EXPECT_EQ(s.listed("  RECURRENT PRINTER MAP OPTIONS"),
              (std::vector<std::string>{item("CELL PRESSURE"), item("SOLUTION GAS RATIO")}));
    EXPECT_EQ(OUTCTL.OUTFLG(7, 2), 0);
    EXPECT_EQ(OUTCTL.OUTFLG(23, 2), 1);
    EXPECT_EQ(OUTCTL.OUTFLG(19, 4), 0);
    EXPECT_EQ(OUTCTL.OUTFLG(40, 2), 1);
    EXPECT_EQ(OUTCTL.NGRFRC, 0);
    EXPECT_EQ(OUTCTL.OUTFLG(9, 1), 1);
}

}  // namespace
