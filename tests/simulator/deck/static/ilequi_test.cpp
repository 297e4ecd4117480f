// ILEQUI on small equilibration sections: values returned, boxes written, line left behind.
#include "simulator/deck/ilequi.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/array.hpp"
#include "tests/simulator/deck/static/reader_fixture.hpp"

namespace {

using namespace deckstatic;

// E and W must equal ILEQUI's error and warning banners character for character, because each
// expected box is built from one of them and compared as a whole string.
const std::string E = "====== ERROR: IN INPUT DECK READER: ILEQUI =========";
const std::string W = "====== WARNING: IN INPUT DECK READER: ILEQUI =======";
// NREG is only the storage size of each region array; call views the first nequil entries, so with
// nequil 1 the second region is never visible to ILEQUI and keeps its fill.
constexpr int NREG = 2;

// Every output starts at a sentinel (-1.0 for values, 0 for TYPE), so a check can tell an entry
// the reader stored from one it left alone.
struct Out {
    rt::Array1<double, NREG> DEP, PRESS, WOC, GOC, IBP, IRS;
    rt::Array1<int, NREG> TYPE;
    // RESTMP starts at -1.0 so the RESTEMP case can show that no temperature was stored when the
    // value is missing.
    double RESTMP = -1.0;
    rt::Array1<double, 4> STKVAL;
    Out() {
        for (auto* a : {&DEP, &PRESS, &WOC, &GOC, &IBP, &IRS}) a->fill(-1.0);
        TYPE.fill(0);
        STKVAL.fill(-1.0);
    }
    // The region arrays are wrapped in views of length nequil, while STKVAL always gets all four
    // entries; the cases expect 0, 2 or 6 back.
    int call(int nequil = 1) {
        auto v = [nequil](auto& a) { return rt::View1<double>(a.data(), nequil); };
        return ILEQUI(nequil, v(DEP), v(PRESS), v(WOC), v(GOC), v(IBP), v(IRS),
                      rt::View1<int>(TYPE.data(), nequil), RESTMP, rt::View1<double>(STKVAL.data(), 4));
    }
};

// deck is the input text, status the expected return, boxes the expected messages in order, next
// the line the following reader gets ("<EOF>" once the deck is used up), and check inspects Out
// afterwards.
struct Case {
    const char* name;
    std::string deck;
    int nequil;
    int status;
    std::vector<std::string> boxes;
    std::string next;
    std::function<void(const Out&)> check;
};

const std::vector<Case> CASES = {
    {"no equilibration card", "DXA\n", 1, 0, {}, "DXA",
     [](const Out& o) {
         // STKVAL is 0.0, not the -1.0 fill, even though no STOCKTANK card appears.
         for (int i = 1; i <= 4; ++i) EXPECT_EQ(o.STKVAL(i), 0.0);
         EXPECT_EQ(o.TYPE(1), 0);
     }},
    {"UNDERSATEQ1 fills region 1", "UNDERSATEQ1 8400.0 4800.0 8500.0 4014.7\nDXA\n", 1, 0, {}, "DXA",
     [](const Out& o) {
         EXPECT_EQ(o.TYPE(1), 1);
         EXPECT_EQ(o.DEP(1), 8400.0);
         EXPECT_EQ(o.PRESS(1), 4800.0);
         EXPECT_EQ(o.WOC(1), 8500.0);
         EXPECT_EQ(o.IBP(1), 4014.7);
         // UNDERSATEQ1 carries four values (DEP, PRESS, WOC, IBP), so GOC and IRS keep their fill.
         EXPECT_EQ(o.GOC(1), -1.0);
         EXPECT_EQ(o.IRS(1), -1.0);
     }},
    {"cards in order, later card for a region wins",
     "UNDERSATEQ2 1 2 3 4 2\nSATEQ1 5 6 7\nSATEQ2 8 9 10 2\nRESTEMP 180.0\nSTOCKTANK 14.7 60.0 1.0 2.0\nDXA\n", 2, 0,
     {}, "DXA",
     [](const Out& o) {
         // Region 2 gets UNDERSATEQ2 first and SATEQ2 after, so TYPE becomes 4 and WOC and IRS
         // come from SATEQ2, while DEP 1.0 from the earlier card is left in place.
         EXPECT_EQ(o.TYPE(1), 3);
         EXPECT_EQ(o.GOC(1), 5.0);
         EXPECT_EQ(o.IBP(1), 7.0);
         EXPECT_EQ(o.TYPE(2), 4);
         EXPECT_EQ(o.DEP(2), 1.0);
         EXPECT_EQ(o.IRS(2), 10.0);
         EXPECT_EQ(o.WOC(2), 9.0);
         EXPECT_EQ(o.RESTMP, 180.0);
         EXPECT_EQ(o.STKVAL(4), 2.0);
     }},
    {"earlier kind after a later one ends the section", "SATEQ1 5 6 7\nUNDERSATEQ1 1 2 3 4\n", 1, 0, {},
     "UNDERSATEQ1 1 2 3 4", [](const Out& o) { EXPECT_EQ(o.TYPE(1), 3); }},
    {"STOCKTANK with two values is consumed", "STOCKTANK 14.7 60.0\nDXA\n", 1, 0, {}, "DXA",
     [](const Out& o) {
         EXPECT_EQ(o.STKVAL(1), 14.7);
         EXPECT_EQ(o.STKVAL(2), 60.0);
         // With only the two required STOCKTANK values, both optional entries are set to 0.0.
         EXPECT_EQ(o.STKVAL(3), 0.0);
         EXPECT_EQ(o.STKVAL(4), 0.0);
     }},
    {"STOCKTANK faults", "STOCKTANK X\nDXA\n", 1, 2,
     {box(E, "REQUIRED \"STOCKTANK\" PARAMETER OILPRES IS MISSING"),
      box(E, "REQUIRED \"STOCKTANK\" PARAMETER OILTEMP IS MISSING")},
     "DXA", [](const Out&) {}},
    {"STOCKTANK optional word not a number is passed over", "STOCKTANK 14.7 60.0 X 3.0\nDXA\n", 1, 0, {}, "DXA",
     [](const Out& o) {
         // The word X is passed over with no box and leaves STKVAL(3) at 0.0, yet the 3.0 after it
         // still lands in STKVAL(4).
         EXPECT_EQ(o.STKVAL(3), 0.0);
         EXPECT_EQ(o.STKVAL(4), 3.0);
     }},
    {"RESTEMP without a value", "RESTEMP\nDXA\n", 1, 2,
     {box(E, "REQUIRED \"RESTEMP\" PARAMETER TEMPERATURE IS MISSING")}, "DXA",
     [](const Out& o) { EXPECT_EQ(o.RESTMP, -1.0); }},
    {"REGNUM not an integer", "UNDERSATEQ2 1 2 3 4 X\nSATEQ2 1 2 3 Y\nDXA\n", 1, 0,
     {box(W, "\"UNDERSATEQ2\" PARAMETER REGNUM CANNOT BE", " GOTTEN FROM X"),
      box(W, "\"SATEQ2\" PARAMETER REGNUM CANNOT BE ", "GOTTEN FROM Y")},
     "DXA", [](const Out& o) { EXPECT_EQ(o.TYPE(1), 4); }},
    {"unreadable and missing values", "UNDERSATEQ1 8400.0 ABC 8500.0\nDXA\n", 1, 2,
     {box(W, "\"UNDERSATEQ1\" PARAMETER PRESS CANNOT BE ", "GOTTEN FROM ABC"),
      box(W, "\"UNDERSATEQ1\" PARAMETER IBP CANNOT BE ", "GOTTEN FROM 8500.0")},
     "DXA",
     [](const Out& o) {
         // Despite both warnings, TYPE is set, and DEP and WOC still hold the values that could be
         // read.
         EXPECT_EQ(o.TYPE(1), 1);
         EXPECT_EQ(o.DEP(1), 8400.0);
         EXPECT_EQ(o.WOC(1), 8500.0);
     }},
    {"REGNUM out of range stores nothing", "UNDERSATEQ1 1 2 3 4 2\nSATEQ1 1 2 3 #\nDXA\n", 1, 2,
     {box(E, "REGION NUMBER EXCEEDS SPECIFIED MAXIMUM"), box(E, "REGION NUMBER EXCEEDS SPECIFIED MAXIMUM")},
     "DXA",
     [](const Out& o) {
         // Neither card names a usable region, so region 1 keeps all its fill values.
         EXPECT_EQ(o.TYPE(1), 0);
         EXPECT_EQ(o.DEP(1), -1.0);
     }},
    {"end of file", "UNDERSATEQ1 1 2 3 4\n", 1, 6, {}, "<EOF>", [](const Out&) {}},
};

class Ilequi : public ::testing::TestWithParam<Case> {};

TEST_P(Ilequi, ReadsTheSection) {
    const Case& c = GetParam();
    // The deck is built before the call and kept alive through it, so boxes() and next_line()
    // report what this call wrote and left behind.
    ReaderDeck deck(c.deck);
    Out out;
    EXPECT_EQ(out.call(c.nequil), c.status);
    EXPECT_EQ(deck.boxes(), c.boxes);
    c.check(out);
    // next_line is asked last, after the status, the boxes and the values have been compared.
    EXPECT_EQ(deck.next_line(), c.next);
}

// gtest accepts only letters, digits and '_' in parameter names, so every other character becomes
// '_'; for example "end of file" becomes "end_of_file". Case names must stay distinct after this
// mapping.
INSTANTIATE_TEST_SUITE_P(Cases, Ilequi, ::testing::ValuesIn(CASES), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return n;
});

}  // namespace
