// ILFLUB on small fluid sections: tables and densities returned, boxes written, line left behind.
#include "simulator/deck/ilflub.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/array.hpp"
#include "tests/simulator/deck/static/reader_fixture.hpp"

namespace {

using namespace deckstatic;

// E and W must match ILFLUB's banners exactly, because the expected boxes are compared as whole
// strings.
const std::string E = "====== ERROR: IN INPUT DECK READER: ILFLUB =========";
const std::string W = "====== WARNING: IN INPUT DECK READER: ILFLUB =======";
constexpr int NPVT = 2;
constexpr int ROWS = 4;  // a small line capacity, so that the limit can be met

struct Out {
    rt::Array1<double, NPVT> WDEN, ODEN, GDEN;
    rt::Array1<double, 5> WATPRP;
    // Tables are indexed (column, row, region): 3 columns for water and gas, 6 for oil, and ROWS
    // rows per region.
    rt::Array3<double, 3, ROWS, NPVT> WTAB, GTAB;
    rt::Array3<double, 6, ROWS, NPVT> OTAB;
    rt::Array1<int, NPVT> NWROW, NOROW, NGROW;
    // Densities, tables and row counts start at -1, and WATPRP at -99999.0, so an entry the reader
    // never touched is plain.
    Out() {
        for (auto* a : {&WDEN, &ODEN, &GDEN}) a->fill(-1.0);
        WATPRP.fill(-99999.0);
        WTAB.fill(-1.0);
        GTAB.fill(-1.0);
        OTAB.fill(-1.0);
        for (auto* a : {&NWROW, &NOROW, &NGROW}) a->fill(-1);
    }
    // ROWS is passed as the line capacity and npvt as the region count; each view covers npvt
    // regions only.
    int call(int npvt = 1) {
        return ILFLUB(npvt, ROWS, rt::View1<double>(WDEN.data(), npvt),
                      rt::View1<double>(ODEN.data(), npvt), rt::View1<double>(GDEN.data(), npvt),
                      rt::View1<double>(WATPRP.data(), 5), rt::View3<double>(WTAB.data(), 3, ROWS, npvt),
                      rt::View3<double>(OTAB.data(), 6, ROWS, npvt),
                      rt::View3<double>(GTAB.data(), 3, ROWS, npvt), rt::View1<int>(NWROW.data(), npvt),
                      rt::View1<int>(NOROW.data(), npvt), rt::View1<int>(NGROW.data(), npvt));
    }
};

struct Case {
    const char* name;
    std::string deck;
    int npvt;
    int status;
    std::vector<std::string> boxes;
    std::string next;
    std::function<void(const Out&)> check;
};

// OIL2 has two rows whose pressure (column 1) rises from 14.7 to 514.7 and whose RS (column 4)
// rises from 1.0 to 180.0, so both increasing checks pass.
const std::string OIL2 = "OILPROP 46.2\n14.7 1.0 1.0 1.0 0.0 0.0\n514.7 1.2 0.9 180.0 0.0 0.0\n";

const std::vector<Case> CASES = {
    {"no fluid card", "KRWENDP\n", 1, 0, {}, "KRWENDP",
     [](const Out& o) {
         // With no fluid card, the row counts are set to 0, while WATPRP keeps its fill.
         EXPECT_EQ(o.NWROW(1), 0);
         EXPECT_EQ(o.NOROW(1), 0);
         EXPECT_EQ(o.NGROW(1), 0);
         EXPECT_EQ(o.WATPRP(1), -99999.0);
     }},
    {"all four cards", "WATPROP 14.7 62.4 0.31 1.0 3.0E-06\nWATERPROP 62.4\n14.7 1.0 0.3\n" + OIL2 +
         "GASPROP 0.06 2\n# 0.17 0.008\n14.7 0.01 0.02\n2014.7 0.002 0.019 extra words\nWATEROILPERM\n",
     2, 0, {}, "WATEROILPERM",
     [](const Out& o) {
         // GASPROP names region 2 only, so region 1 keeps GDEN -1.0 and gets NGROW 0. The row
         // starting with # is still counted (3 rows) and holds -99999.0, and the trailing "extra
         // words" raise no box.
         EXPECT_EQ(o.WATPRP(5), 3.0E-06);
         EXPECT_EQ(o.WDEN(1), 62.4);
         EXPECT_EQ(o.NWROW(1), 1);
         EXPECT_EQ(o.WTAB(3, 1, 1), 0.3);
         EXPECT_EQ(o.ODEN(1), 46.2);
         EXPECT_EQ(o.NOROW(1), 2);
         EXPECT_EQ(o.OTAB(4, 2, 1), 180.0);
         EXPECT_EQ(o.GDEN(2), 0.06);
         EXPECT_EQ(o.GDEN(1), -1.0);
         EXPECT_EQ(o.NGROW(2), 3);
         EXPECT_EQ(o.NGROW(1), 0);
         EXPECT_EQ(o.GTAB(1, 1, 2), -99999.0);
         EXPECT_EQ(o.GTAB(3, 3, 2), 0.019);
     }},
    {"WATPROP values missing or unreadable", "WATPROP 14.7 X 0.31\nEND\n", 1, 2,
     {box(E, "\"WATPROP\" PARAMETER WDEN IS MISSING"), box(E, "\"WATPROP\" PARAMETER WFVF IS MISSING"),
      box(E, "\"WATPROP\" PARAMETER WCOMP IS MISSING")},
     "END", [](const Out& o) { EXPECT_EQ(o.WATPRP(3), 0.31); }},
    {"pressure and RS must increase",
     "OILPROP 46.2\n14.7 1.0 1.0 1.0 0.0 0.0\n14.7 1.2 0.9 1.0 0.0 0.0\nEND\n", 1, 2,
     {box(E, "OILPROP TABLE: PRESSURE AT LINE  2 NOT INCREASING"),
      box(E, "OILPROP TABLE: RS AT LINE  2 NOT INCREASING")},
     "END", [](const Out& o) { EXPECT_EQ(o.NOROW(1), 2); }},
    {"blank line in a table", "WATERPROP 62.4\n14.7 1.0 0.3\n\n514.7 1.0 0.3\nEND\n", 1, 2,
     {box(E, "BLANK LINE IN WATERPROP TABLE FOR REGION  1"), box(E, "WATERPROP TABLE: FVF AT LINE  2 MISSING"),
      box(E, "WATERPROP TABLE: VISC AT LINE  2 MISSING")},
     "END", [](const Out& o) { EXPECT_EQ(o.NWROW(1), 3); }},
    {"a value that is not a number", "GASPROP 0.06\n14.7 ABC 0.008\nOILPROP\n", 1, 2,
     {box(W, "GASPROP TABLE: FVF AT LINE  1: ", "ABC NOT RECOGNIZED")}, "OILPROP",
     [](const Out& o) { EXPECT_EQ(o.GTAB(2, 1, 1), -1.0); }},
    {"earlier kind after a table ends the section", OIL2 + "WATERPROP 62.4\n14.7 1.0 0.3\n", 1, 0, {},
     "WATERPROP 62.4", [](const Out& o) { EXPECT_EQ(o.NOROW(1), 2); }},
    {"second table card for a region starts again", OIL2 + "OILPROP 47.0\n100.0 1.0 1.0 1.0 0.0 0.0\nX\n",
     1, 0, {}, "X",
     [](const Out& o) {
         // The second OILPROP card for region 1 starts the table again: the new density, one row,
         // and the first row overwritten.
         EXPECT_EQ(o.ODEN(1), 47.0);
         EXPECT_EQ(o.NOROW(1), 1);
         EXPECT_EQ(o.OTAB(1, 1, 1), 100.0);
     }},
    {"REGNUM not an integer fills region 1", "WATERPROP 62.4 X\n14.7 1.0 0.3\nEND\n", 2, 0,
     {box(W, "\"WATERPROP\" PARAMETER REGNUM CANNOT BE ", "GOTTEN FROM X")}, "END",
     [](const Out& o) {
         // The unreadable REGNUM draws a warning, and the card falls to region 1 even though npvt
         // is 2.
         EXPECT_EQ(o.WDEN(1), 62.4);
         EXPECT_EQ(o.NWROW(1), 1);
     }},
    {"REGNUM out of range stores nothing", "WATERPROP 62.4 3\n14.7 1.0 0.3\nGASPROP 0.06 0\n14.7 1.0 0.3\nEND\n",
     2, 2,
     {box(E, "REGION NUMBER EXCEEDS SPECIFIED MAXIMUM"), box(E, "REGION NUMBER EXCEEDS SPECIFIED MAXIMUM")},
     "END",
     [](const Out& o) {
         // Region 3 (with npvt 2) and region 0 are both refused: nothing is stored for either
         // card, yet their table lines are still consumed, since the next line is END.
         EXPECT_EQ(o.WDEN(2), -1.0);
         EXPECT_EQ(o.WTAB(1, 1, 2), -1.0);
         EXPECT_EQ(o.NWROW(2), 0);
         EXPECT_EQ(o.GDEN(1), -1.0);
     }},
    {"density unreadable: lines read and checked only", "WATPROP 1 2 3 4 5\nOILPROP\n14.7 1.0 1.0 1.0 0.0 0.0\n10.0 1.0\nEND\n", 1, 2,
     {box(W, "\"OILPROP\" PARAMETER ODEN CANNOT BE ", "GOTTEN FROM 5"),
      box(E, "OILPROP TABLE: PRESSURE AT LINE  2 NOT INCREASING"), box(E, "OILPROP TABLE: VISC AT LINE  2 MISSING"),
      box(E, "OILPROP TABLE: RS AT LINE  2 MISSING"), box(E, "OILPROP TABLE: COMP AT LINE  2 MISSING"),
      box(E, "OILPROP TABLE: DVIS AT LINE  2 MISSING")},
     "END",
     [](const Out& o) {
         // When the density cannot be read, the table lines are still read and checked, but NOROW
         // stays 0 and OTAB keeps its fill.
         EXPECT_EQ(o.NOROW(1), 0);
         EXPECT_EQ(o.OTAB(1, 1, 1), -1.0);
     }},
    {"more lines than the capacity", "WATERPROP 62.4\n1 1 1\n2 1 1\n3 1 1\n4 1 1\n5 1 1\nEND\n", 1, 2,
     {box(E, "WATERPROP TABLE: TOO MANY LINES FOR REGION  1")}, "END",
     [](const Out& o) {
         // NWROW counts all five lines while only the first four fit the capacity, and a single
         // box reports the overflow.
         EXPECT_EQ(o.NWROW(1), 5);
         EXPECT_EQ(o.WTAB(1, 4, 1), 4.0);
         EXPECT_EQ(o.WDEN(1), 62.4);
     }},
    {"end of file inside a table", "WATERPROP 62.4\n14.7 1.0\n", 1, 6,
     {box(E, "WATERPROP TABLE: VISC AT LINE  1 MISSING")}, "<EOF>",
     [](const Out& o) { EXPECT_EQ(o.NWROW(1), 0); }},
};

class Ilflub : public ::testing::TestWithParam<Case> {};

// Each case gets a fresh deck and a fresh Out, so no values carry over from one case to the next.
TEST_P(Ilflub, ReadsTheSection) {
    const Case& c = GetParam();
    ReaderDeck deck(c.deck);
    Out out;
    EXPECT_EQ(out.call(c.npvt), c.status);
    EXPECT_EQ(deck.boxes(), c.boxes);
    c.check(out);
    EXPECT_EQ(deck.next_line(), c.next);
}

// Non-alphanumeric characters become '_', which gtest requires; names must stay distinct after
// this mapping.
INSTANTIATE_TEST_SUITE_P(Cases, Ilflub, ::testing::ValuesIn(CASES), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return n;
});

// Line numbers above 99 are written as "**" in the messages.
TEST(IlflubTable, LineTextOverflows) {
    std::string deck = "GASPROP 0.06\n";
    for (int i = 1; i <= 122; ++i) deck += std::to_string(i) + " 1 1\n";
    deck += "5 1 1\nEND\n";
    ReaderDeck d(deck);
    Out out;
    EXPECT_EQ(out.call(), 2);
    EXPECT_EQ(d.boxes(), (std::vector<std::string>{box(E, "GASPROP TABLE: TOO MANY LINES FOR REGION  1"),
                                                   box(E, "GASPROP TABLE: PRESSURE AT LINE ** NOT INCREASING")}));
    // The too-many-lines box appears once, not once per extra line, while NGROW still counts all
    // 123 lines.
    EXPECT_EQ(out.NGROW(1), 123);
}

}  // namespace
