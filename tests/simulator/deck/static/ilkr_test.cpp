// ILKR on small rock-fluid sections: values returned, boxes written, line left behind.
#include "simulator/deck/ilkr.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/array.hpp"
#include "tests/simulator/deck/static/reader_fixture.hpp"

namespace {

using namespace deckstatic;

// E and W must match ILKR's banners exactly, because the expected boxes are compared whole.
const std::string E = "====== ERROR: IN INPUT DECK READER: ILKR =========";
const std::string W = "====== WARNING: IN INPUT DECK READER: ILKR =======";
constexpr int NKR = 3;
constexpr int ROWS = 8;
// These are the ifdcpy values given to ReaderDeck: a segregated deck stops at WATEROILPERM, and a
// dispersed one stops at KRWENDP.
constexpr int DISPERSED = 0;
constexpr int SEGREGATED = 2;

struct Out {
    // Each table row has 4 columns. The end-point cards write here too: KRWENDP and KROENDP into
    // KRWTAB, and KRGENDP into KRGTAB.
    rt::Array3<double, 4, ROWS, NKR> KRWTAB, KRGTAB;
    rt::Array1<double, NKR> RCOMP, REFP, SWC;
    rt::Array1<int, NKR> KRWROW, KRGROW, ICRTYP;
    rt::Array2<double, 3, NKR> KRCOEF;
    rt::Array1<double, NKR> CR;  // both CR1 and CR2, as the builder passes them
    int IFORM = -1;              // both IWOFRM and IGOFRM, as the builder passes them
    // The -1 fills let each check tell stored entries from entries the reader left alone.
    Out() {
        KRWTAB.fill(-1.0);
        KRGTAB.fill(-1.0);
        for (auto* a : {&RCOMP, &REFP, &SWC, &CR}) a->fill(-1.0);
        for (auto* a : {&KRWROW, &KRGROW, &ICRTYP}) a->fill(-1);
        KRCOEF.fill(-1.0);
    }
    // CR and IFORM are each passed twice, so a write through either parameter lands in the same
    // place.
    int call(int nkr = NKR) {
        auto d = [nkr](auto& a) { return rt::View1<double>(a.data(), nkr); };
        auto i = [nkr](auto& a) { return rt::View1<int>(a.data(), nkr); };
        return ILKR(nkr, ROWS, rt::View3<double>(KRWTAB.data(), 4, ROWS, nkr),
                    rt::View3<double>(KRGTAB.data(), 4, ROWS, nkr), d(RCOMP), d(REFP), i(KRWROW),
                    i(KRGROW), i(ICRTYP), rt::View2<double>(KRCOEF.data(), 3, nkr), d(SWC), d(CR), d(CR),
                    IFORM, IFORM);
    }
};

// ifdcpy is passed to ReaderDeck and decides which cards end the section.
struct Case {
    const char* name;
    std::string deck;
    int ifdcpy;
    int status;
    std::vector<std::string> boxes;
    std::string next;
    std::function<void(const Out&)> check;
};

// WOTAB has three rows with SW rising 0.1, 0.5, 1.0, so it passes the increasing check and gives
// KRWROW 3 for region 1.
const std::string WOTAB = "WATEROILPERM\n0.1 0.0 1.0 4.0\n0.5 0.1 0.1 1.0\n1.0 1.0 0.0 0.0\n";

const std::vector<Case> CASES = {
    {"none of the cards", "UNDERSATEQ1 1 2 3 4\n", DISPERSED, 0, {}, "UNDERSATEQ1 1 2 3 4",
     [](const Out& o) {
         // With no card at all, the reader still sets the row counts, ICRTYP, IFORM and KRCOEF to
         // 0 for every region.
         for (int r = 1; r <= NKR; ++r) {
             EXPECT_EQ(o.KRWROW(r), 0);
             EXPECT_EQ(o.KRGROW(r), 0);
             EXPECT_EQ(o.ICRTYP(r), 0);
         }
         EXPECT_EQ(o.IFORM, 0);
         EXPECT_EQ(o.KRCOEF(1, 1), 0.0);
     }},
    {"tables, options and rock terms",
     WOTAB + "WCONNATE 0.1 2\nOILGASPERM\n0.0 0.0 1.0 0.0\n0.9 1.0 0.0 0.0\nCOREY 2.0 3.0 2\nGASHYST 4 5 6 3\n"
             "CRITPERM STONE 7\nRCOMPRESS 3.0E-06 14.7\nRCOMPRESS 4.0E-06 15.7 3\nUNDERSATEQ1\n",
     DISPERSED, 0, {}, "UNDERSATEQ1",
     [](const Out& o) {
         // KRWTAB(4,1,1) is column 4 of the first WOTAB row. WCONNATE names region 2, so SWC(1)
         // keeps its fill. COREY puts its two numbers in KRCOEF rows 2 and 3 of region 2, and
         // GASHYST its three in rows 1 to 3 of region 3.
         EXPECT_EQ(o.KRWROW(1), 3);
         EXPECT_EQ(o.KRWTAB(4, 1, 1), 4.0);
         EXPECT_EQ(o.KRWTAB(1, 3, 1), 1.0);
         EXPECT_EQ(o.SWC(2), 0.1);
         EXPECT_EQ(o.SWC(1), -1.0);
         EXPECT_EQ(o.KRGROW(1), 2);
         EXPECT_EQ(o.KRGTAB(2, 2, 1), 1.0);
         EXPECT_EQ(o.IFORM, 1 + 3);  // OILGASPERM, then one COREY line
         EXPECT_EQ(o.KRCOEF(2, 2), 2.0);
         EXPECT_EQ(o.KRCOEF(3, 2), 3.0);
         EXPECT_EQ(o.KRCOEF(1, 3), 4.0);
         EXPECT_EQ(o.KRCOEF(3, 3), 6.0);
         EXPECT_EQ(o.KRCOEF(1, 1), 0.0);
         EXPECT_EQ(o.ICRTYP(1), 1);
         EXPECT_EQ(o.ICRTYP(2), 0);
         EXPECT_EQ(o.RCOMP(1), 3.0E-06);
         EXPECT_EQ(o.REFP(3), 15.7);
     }},
    {"segregated deck stops at a table card", "WATEROILPERM\n0.1 0 1 0\n", SEGREGATED, 0, {}, "WATEROILPERM",
     [](const Out& o) { EXPECT_EQ(o.KRWROW(1), 0); }},
    {"dispersed deck stops at an end-point card", "KRWENDP\n1 2 3 4 5 6\n", DISPERSED, 0, {}, "KRWENDP",
     [](const Out& o) { EXPECT_EQ(o.KRWROW(1), 0); }},
    {"a card of an earlier step ends the section", "RCOMPRESS 3.0E-06 14.7\nWCONNATE 0.2\n", DISPERSED, 0, {},
     "WCONNATE 0.2", [](const Out& o) { EXPECT_EQ(o.RCOMP(1), 3.0E-06); }},
    {"end points", "KRWENDP 2\n1 2 3 4 5 6\nKRWENDP 2\n1 2 3 4 5 6\nKROENDP 3\n11 12 13 14 15 16\nKRGENDP\n21 22 23 24 25\nEND\n",
     SEGREGATED, 0, {}, "END",
     [](const Out& o) {
         EXPECT_EQ(o.KRWROW(2), 2);  // KRWENDP twice: the same flag as KROENDP alone
         EXPECT_EQ(o.KRWROW(3), 2);
         // The first four KRWENDP numbers fill column 2, rows 1 to 4, and the sixth goes to column
         // 3, row 2. The checked KROENDP and KRGENDP entries show the same row-and-column walk for
         // their cards.
         EXPECT_EQ(o.KRWTAB(2, 1, 2), 1.0);
         EXPECT_EQ(o.KRWTAB(2, 4, 2), 4.0);
         EXPECT_EQ(o.KRWTAB(3, 2, 2), 6.0);
         EXPECT_EQ(o.KRWTAB(1, 1, 3), 11.0);
         EXPECT_EQ(o.KRWTAB(4, 2, 3), 16.0);
         EXPECT_EQ(o.KRGROW(1), 1);
         EXPECT_EQ(o.KRGTAB(2, 3, 1), 23.0);
         EXPECT_EQ(o.KRGTAB(3, 2, 1), 25.0);
     }},
    {"end-point line one number short", "KRWENDP\n1 2 3 4 5\nEND\n", SEGREGATED, 2,
     {box(E, "REQUIRED \"KRWENDP\" PARAMETER IS MISSING")}, "END",
     [](const Out& o) {
         // The five numbers read are stored. The sixth slot keeps -1.0, and a single error box is
         // written.
         EXPECT_EQ(o.KRWTAB(3, 1, 1), 5.0);
         EXPECT_EQ(o.KRWTAB(3, 2, 1), -1.0);
     }},
    {"end-point word that is not a number", "KRWENDP\n1 2 X 4 5 6\nEND\n", SEGREGATED, 2,
     {box(W, "\"KRWENDP\" PARAMETER CANNOT BE ", "GOTTEN FROM X")}, "END",
     [](const Out& o) {
         EXPECT_EQ(o.KRWTAB(2, 3, 1), 2.0);  // the number read before it
         EXPECT_EQ(o.KRWTAB(2, 4, 1), 4.0);
     }},
    // The power-law numbers are read and checked but stored nowhere: the tables keep theirs.
    {"power-law cards", "WATEROILPOWER 2\n1 2 3 4 5 6\nOILGASPOWER\n1 2 3 4 X\nEND\n", DISPERSED, 2,
     {box(W, "\"WATEROILPOWER\" CARD: ITS NUMBERS ARE NOT USED;", "THE RELATIVE PERMEABILITIES COME FROM THE TABLES ONLY"),
      box(W, "\"OILGASPOWER\" PARAMETER CANNOT BE ", "GOTTEN FROM X"),
      box(W, "\"OILGASPOWER\" CARD: ITS NUMBERS ARE NOT USED;", "THE RELATIVE PERMEABILITIES COME FROM THE TABLES ONLY")},
     "END",
     [](const Out& o) {
         // IFORM becomes 2 from the power-law cards alone, while KRWROW stays 0 and none of their
         // numbers reach a table.
         EXPECT_EQ(o.IFORM, 2);
         EXPECT_EQ(o.KRWTAB(3, 2, 2), -1.0);
         EXPECT_EQ(o.KRWTAB(2, 1, 2), -1.0);
         EXPECT_EQ(o.KRWROW(2), 0);
         EXPECT_EQ(o.KRGTAB(3, 2, 1), -1.0);
     }},
    {"REGNUM above NKR fills region NKR", "KRWENDP 60\n1 2 3 4 5 6\nEND\n", SEGREGATED, 2,
     {box(E, "REGION NUMBER EXCEEDS SPECIFIED MAXIMUM")}, "END",
     [](const Out& o) {
         // A REGNUM of 60 is reported and then clipped to NKR, so region 3 gets the end points.
         EXPECT_EQ(o.KRWROW(3), 1);
         EXPECT_EQ(o.KRWTAB(2, 1, 3), 1.0);
     }},
    {"REGNUM below 1 stores nothing", "WCONNATE 0.2 #\nRCOMPRESS 1 2 0\nEND\n", DISPERSED, 2,
     {box(E, "REGION NUMBER EXCEEDS SPECIFIED MAXIMUM"), box(E, "REGION NUMBER EXCEEDS SPECIFIED MAXIMUM")},
     "END",
     [](const Out& o) {
         // Both region words are refused, so neither SWC nor RCOMP is stored anywhere.
         EXPECT_EQ(o.SWC(1), -1.0);
         EXPECT_EQ(o.RCOMP(1), -1.0);
     }},
    {"REGNUM not an integer: the table goes to region 1", "WATEROILPERM X\n0.1 0 1 0\nEND\n", DISPERSED, 0,
     {box(W, "\"WATEROILPERM\" PARAMETER REGNUM ", "CANNOT BE GOTTEN FROM X")}, "END",
     [](const Out& o) { EXPECT_EQ(o.KRWROW(1), 1); }},
    {"REGNUM not an integer counts for end points", "KROENDP X\n1 2 3 4 5 6\nEND\n", SEGREGATED, 2,
     {box(W, "\"KROENDP\" PARAMETER REGNUM ", "CANNOT BE GOTTEN FROM X")}, "END",
     [](const Out& o) { EXPECT_EQ(o.KRWROW(1), 2); }},
    {"REGNUM texts of WCONNATE and OILGASPERM", "WCONNATE 0.2 A\nOILGASPERM B\nEND\n", DISPERSED, 0,
     {box(W, "\"SWC\" PARAMETER REGNUM ", "CANNOT BE GOTTEN FROM A"),
      box(W, "\"OILGASPERM\" PARAMETER REGNUM CANNOT BE ", "GOTTEN FROM B")},
     "END", [](const Out& o) { EXPECT_EQ(o.SWC(1), 0.2); }},
    {"keyword directly followed by REGNUM", "WATEROILPERM2\n0.1 0 1 0\nEND\n", DISPERSED, 0, {}, "END",
     [](const Out& o) {
         // A region number glued to the keyword is honoured without any box.
         EXPECT_EQ(o.KRWROW(2), 1);
         EXPECT_EQ(o.KRWROW(1), 0);
     }},
    {"table faults", "WATEROILPERM 2\n0.1 0 1 0\n0.1 X 1\n\n# 0 0 0\nEND\n", DISPERSED, 2,
     {box(E, "WATEROILPERM TABLE: SW AT LINE  2 NOT INCREASING"),
      box(W, "WATEROILPERM TABLE: KRW AT LINE  2: ", "X NOT RECOGNIZED"),
      box(E, "WATEROILPERM TABLE: PCOW AT LINE  2 MISSING"),
      box(E, "BLANK LINE IN WATEROILPERM TABLE FOR REGION  2"),
      box(E, "WATEROILPERM TABLE: KRW AT LINE  3 MISSING"), box(E, "WATEROILPERM TABLE: KROW AT LINE  3 MISSING"),
      box(E, "WATEROILPERM TABLE: PCOW AT LINE  3 MISSING"),
      box(E, "WATEROILPERM TABLE: SW AT LINE  4 NOT INCREASING")},
     "END",
     [](const Out& o) {
         EXPECT_EQ(o.KRWROW(2), 4);
         EXPECT_EQ(o.KRWTAB(1, 4, 2), -99999.0);
     }},
    {"end marks of the other tables", "WATERGASPERM\n0.1 A B C\nOILGASPERM\n0.1 D E F\nEND\n", DISPERSED, 2,
     {box(W, "WATERGASPERM TABLE: KRW AT LINE  1:", "A NOT RECOGNIZED"),
      box(W, "WATERGASPERM TABLE: KRGW AT LINE  1:", "B NOT RECOGNIZED"),
      box(W, "WATERGASPERM TABLE: PCGW AT LINE  1:", "C NOT RECOGNIZED"),
      box(W, "OILGASPERM TABLE: KRG AT LINE  1: ", "D NOT RECOGNIZED"),
      box(W, "OILGASPERM TABLE: KROG AT LINE  1: ", "E NOT RECOGNIZED"),
      box(W, "OILGASPERM TABLE: PCOG AT LINE  1: ", "F NOT RECOGNIZED")},
     "END", [](const Out&) {}},
    {"empty and one-line tables", "WATEROILPERM\nWATEROILPERM 2\n0.1 0 1 0\nWCONNATE 0.2\nEND\n", DISPERSED, 0, {},
     "END",
     [](const Out& o) {
         // An empty table gives 0 rows without a box, and a one-row table is accepted.
         EXPECT_EQ(o.KRWROW(1), 0);
         EXPECT_EQ(o.KRWROW(2), 1);
     }},
    {"WATERGASPERM replaces WATEROILPERM", WOTAB + "WATERGASPERM\n0.2 0.0 1.0 0.0\nEND\n", DISPERSED, 0, {}, "END",
     [](const Out& o) {
         // WATERGASPERM replaces region 1's water table with its single row and sets IFORM to 1.
         EXPECT_EQ(o.KRWROW(1), 1);
         EXPECT_EQ(o.KRWTAB(1, 1, 1), 0.2);
         EXPECT_EQ(o.IFORM, 1);
     }},
    {"more lines than the capacity",
     "OILGASPERM\n1 0 0 0\n2 0 0 0\n3 0 0 0\n4 0 0 0\n5 0 0 0\n6 0 0 0\n7 0 0 0\n8 0 0 0\n9 0 0 0\nEND\n",
     DISPERSED, 2, {box(E, "OILGASPERM TABLE: TOO MANY LINES FOR REGION  1")}, "END",
     [](const Out& o) {
         // KRGROW counts all nine lines, but only the eighth and earlier rows are stored.
         EXPECT_EQ(o.KRGROW(1), 9);
         EXPECT_EQ(o.KRGTAB(1, 8, 1), 8.0);
     }},
    {"two COREY lines", "COREY 1 2\nCOREY 3 4 2\nEND\n", DISPERSED, 0, {}, "END",
     [](const Out& o) {
         // Two COREY lines give IFORM 6, the same 3 per line seen in the 1 + 3 of the case above.
         // The first line has no region and goes to region 1.
         EXPECT_EQ(o.IFORM, 6);
         EXPECT_EQ(o.KRCOEF(2, 1), 1.0);
         EXPECT_EQ(o.KRCOEF(3, 2), 4.0);
     }},
    {"COREY and GASHYST faults store nothing", "COREY\nCOREY 1 X 2\nGASHYST 1 2\nGASHYST Y\nEND\n", DISPERSED, 2,
     {box(E, "\"COREY\" FIRST PARAMETER COEFF NOT FOUND"),
      box(W, "\"COREY\" SECOND COEFF CANNOT BE ", "GOTTEN FROM X"), box(E, "\"GASHYST\" THIRD COEFF NOT FOUND"),
      box(W, "\"GASHYST\" FIRST COEFF CANNOT BE ", "GOTTEN FROM Y")},
     "END",
     [](const Out& o) {
         // Both faulty COREY lines still add to IFORM, but they store no coefficients. KRCOEF(1,1)
         // is 0.0 only because of the reset at the start.
         EXPECT_EQ(o.IFORM, 6);
         EXPECT_EQ(o.KRCOEF(2, 1), -1.0);
         EXPECT_EQ(o.KRCOEF(2, 2), -1.0);
         EXPECT_EQ(o.KRCOEF(1, 1), 0.0);
     }},
    {"COREY then GASHYST for a region", "COREY 1 2 2\nGASHYST 4 5 6 2\nEND\n", DISPERSED, 0, {}, "END",
     [](const Out& o) {
         // GASHYST after COREY for the same region overwrites KRCOEF rows 2 and 3.
         EXPECT_EQ(o.KRCOEF(2, 2), 5.0);
         EXPECT_EQ(o.KRCOEF(3, 2), 6.0);
     }},
    {"WCONNATE values", "WCONNATE #\nWCONNATE\nWCONNATE Z 2\nEND\n", DISPERSED, 2,
     {box(E, "\"WCONNATE\" PARAMETER SWC NOT FOUND"),
      box(W, "\"WCONNATE\" PARAMETER SWC CANNOT BE ", "GOTTEN FROM Z")},
     "END",
     [](const Out& o) {
         // Region 1 ends with -99999.0, not the -1.0 fill. Region 2, named after the unreadable Z,
         // is left untouched.
         EXPECT_EQ(o.SWC(1), -99999.0);
         EXPECT_EQ(o.SWC(2), -1.0);
     }},
    {"CRITPERM OAK without numbers", "CRITPERM OAK\nEND\n", DISPERSED, 2,
     {box(W, "\"CRITPERM\" PARAMETER CR1 CANNOT BE ", "GOTTEN FROM OAK"),
      box(W, "\"CRITPERM\" PARAMETER CR2 CANNOT BE ", "GOTTEN FROM OAK")},
     "END", [](const Out& o) { EXPECT_EQ(o.ICRTYP(1), 2); }},
    {"CRITPERM words", "CRITPERM CAPNO 0.5 0.7 3\nCRITPERM stone\nCRITPERM\nCRITPERM SPE3\nEND\n", DISPERSED, 2,
     // A missing or invalid word keeps the code of the CAPNO card before it, so the rest of the
     // line is read for it (and the last word taken is quoted).
     {box(E, "INVALID \"CRITYP\" PARAMETER SPECIFIED"),
      box(W, "\"CRITPERM\" PARAMETER CR1 CANNOT BE ", "GOTTEN FROM stone"),
      box(W, "\"CRITPERM\" PARAMETER CR2 CANNOT BE ", "GOTTEN FROM stone"),
      box(E, "REQUIRED \"CRITPERM\" PARAMETER CRITYP NOT FOUND"),
      box(W, "\"CRITPERM\" PARAMETER CR1 CANNOT BE ", "GOTTEN FROM stone"),
      box(W, "\"CRITPERM\" PARAMETER CR2 CANNOT BE ", "GOTTEN FROM stone")},
     "END",
     [](const Out& o) {
         EXPECT_EQ(o.ICRTYP(3), 3);
         EXPECT_EQ(o.CR(3), 0.7);  // CR1 and CR2 share the array: CR2 wins
         EXPECT_EQ(o.CR(1), 0.7);  // the value last read stands in for the missing ones
         // Region 1's final code 4 comes from the last card. Region 2 is never named and keeps the
         // 0 set at the start.
         EXPECT_EQ(o.ICRTYP(1), 4);
         EXPECT_EQ(o.ICRTYP(2), 0);
     }},
    {"RCOMPRESS faults keep the value read before", "RCOMPRESS 3.0E-06 X 2\nRCOMPRESS Y 15.0\nEND\n", DISPERSED, 2,
     {box(W, "\"RCOMPRESS\" PARAMETER REFP CANNOT BE ", "GOTTEN FROM X"),
      box(W, "\"RCOMPRESS\" PARAMETER RCOMP CANNOT BE ", "GOTTEN FROM Y")},
     "END",
     [](const Out& o) {
         // Region 2 gets 3.0E-06 in both RCOMP and REFP. Region 1 keeps the RCOMP of the first
         // card and takes REFP 15.0 from the second.
         EXPECT_EQ(o.RCOMP(2), 3.0E-06);
         EXPECT_EQ(o.REFP(2), 3.0E-06);
         EXPECT_EQ(o.RCOMP(1), 3.0E-06);
         EXPECT_EQ(o.REFP(1), 15.0);
     }},
    {"RCOMPRESS as the last line", "RCOMPRESS 3.0E-06 14.7\n", DISPERSED, 6, {}, "<EOF>",
     [](const Out& o) { EXPECT_EQ(o.RCOMP(1), 3.0E-06); }},
    {"end of file after WCONNATE", "WCONNATE 0.2\n", DISPERSED, 6, {}, "<EOF>", [](const Out&) {}},
};

class Ilkr : public ::testing::TestWithParam<Case> {};

TEST_P(Ilkr, ReadsTheSection) {
    const Case& c = GetParam();
    // ifdcpy goes into the deck, since it decides where the section ends; call always uses all NKR
    // regions.
    ReaderDeck deck(c.deck, c.ifdcpy);
    Out out;
    EXPECT_EQ(out.call(), c.status);
    EXPECT_EQ(deck.boxes(), c.boxes);
    c.check(out);
    EXPECT_EQ(deck.next_line(), c.next);
}

// Non-alphanumeric characters become '_' for gtest, so the case names must stay distinct after the
// mapping.
INSTANTIATE_TEST_SUITE_P(Cases, Ilkr, ::testing::ValuesIn(CASES), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return n;
});

}  // namespace
