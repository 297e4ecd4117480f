// ILPRNT on small output-control sections: values returned, boxes written, line left behind.
#include "simulator/deck/ilprnt.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/array.hpp"
#include "tests/simulator/deck/static/reader_fixture.hpp"

namespace {

using namespace deckstatic;

// E must match ILPRNT's error banner exactly, because every expected box here is built from it.
const std::string E = "====== ERROR: IN INPUT DECK READER: ILPRNT =========";

// IFLAG and INTERVAL hold one entry per FREQ card. LSTITM holds up to 50 items for each of 5
// lists. NOUTLS starts at -1 so untouched lists stand out, and IDEBUG starts at -7 so an unset
// value shows.
struct Out {
    rt::Array1<int, 8> IFLAG;
    rt::Array1<double, 8> INTERVAL;
    int SECTYPE = 0;
    rt::Array2<int, 50, 5> LSTITM;
    rt::Array1<int, 5> NOUTLS;
    int IDEBUG = -7;
    rt::Array1<std::string, 2> CMPNAM;
    int NCMPNM = 0;
    Out() {
        IFLAG.fill(0);
        INTERVAL.fill(1.0);
        LSTITM.fill(0);
        NOUTLS.fill(-1);
    }
    // mxcmpn caps the number of component names stored; CMPNAM has room for 2.
    int call(int mxcmpn = 1) {
        return ILPRNT(rt::View1<int>(IFLAG.data(), 8), rt::View1<double>(INTERVAL.data(), 8),
                      SECTYPE, rt::View2<int>(LSTITM.data(), 50, 5), rt::View1<int>(NOUTLS.data(), 5),
                      IDEBUG, rt::View1<std::string>(CMPNAM.data(), 2), NCMPNM, mxcmpn);
    }
    // This returns items 1 to NOUTLS(l) of list l. A count of -1 or 0 gives an empty vector.
    std::vector<int> list(int l) const {
        std::vector<int> v;
        for (int n = 1; n <= NOUTLS(l); ++n) v.push_back(LSTITM(n, l));
        return v;
    }
};

struct Case {
    const char* name;
    std::string deck;
    int status;
    std::vector<std::string> boxes;
    std::string next;  // the line the next reader gets
    std::function<void(const Out&)> check;
    // The default simulator type carries a trailing space. Only the last case overrides it, to let
    // component items through.
    std::string simtyp = "KOVRA ";
    int mxcmpn = 1;
};

const std::vector<Case> CASES = {
    {"empty section", "OILPROP 46.2\n", 0, {}, "OILPROP 46.2",
     [](const Out& o) {
         // An empty section resets nothing: SECTYPE, IFLAG and NOUTLS keep their start values.
         EXPECT_EQ(o.SECTYPE, 0);
         EXPECT_EQ(o.IFLAG(1), 0);
         EXPECT_EQ(o.NOUTLS(1), -1);
     }},
    {"cards and values", "IDEBUG 3\nMAPORIENT XY-\nMAPFREQ 3 5.0\nXYPLOTFREQ 2\nPSEUDOFREQ 4 2.5\nWATPROP 1\n",
     0, {}, "WATPROP 1",
     [](const Out& o) {
         EXPECT_EQ(o.IDEBUG, 3);
         EXPECT_EQ(o.SECTYPE, 4);
         // MAPFREQ fills slot 1, XYPLOTFREQ slot 6 and PSEUDOFREQ slot 8. XYPLOTFREQ gives no
         // interval, so INTERVAL(6) keeps 1.0.
         EXPECT_EQ(o.IFLAG(1), 3);
         EXPECT_EQ(o.INTERVAL(1), 5.0);
         EXPECT_EQ(o.IFLAG(6), 2);
         EXPECT_EQ(o.INTERVAL(6), 1.0);
         EXPECT_EQ(o.IFLAG(8), 4);
         EXPECT_EQ(o.INTERVAL(8), 2.5);
     }},
    {"MAPORIENT without a word", "MAPORIENT\nOILPROP\n", 2,
     {box(E, "\"MAPORIENT\" PARAMETER SECTYPE NOT FOUND")}, "OILPROP",
     [](const Out& o) { EXPECT_EQ(o.SECTYPE, 1); }},
    {"MAPORIENT unknown plane", "MAPORIENT XX\nOILPROP\n", 2,
     {box(E, "\"MAPORIENT\" PARAMETER: XX NOT KNOWN")}, "OILPROP",
     [](const Out& o) { EXPECT_EQ(o.SECTYPE, 1); }},
    {"FREQ faults are deck errors", "MAPFREQ\nWELLFREQ 3\nCOMPFREQ X\nMBRFREQ 4 Y\nRESTARTFREQ 2\nOILPROP\n", 2,
     {box(E, "MAPFREQ    CARD: PARAMETERS IFLAG AND INTERVAL MISSING"),
      box(E, "WELLFREQ   CARD: PARAMETER INTERVAL MISSING"),
      box(E, "COMPFREQ   CARD: PARAMETER IFLAG CANNOT BE GOTTEN FROM ", "X"),
      box(E, "MBRFREQ    CARD: PARAMETER INTERVAL CANNOT BE GOTTEN FROM ", "Y")},
     "OILPROP",
     [](const Out& o) {
         // WELLFREQ and MBRFREQ store their IFLAG even though the interval is missing or
         // unreadable. MAPFREQ with nothing and COMPFREQ with X store nothing.
         EXPECT_EQ(o.IFLAG(1), 0);
         EXPECT_EQ(o.IFLAG(2), 3);
         EXPECT_EQ(o.IFLAG(3), 0);
         EXPECT_EQ(o.IFLAG(4), 4);
         EXPECT_EQ(o.INTERVAL(4), 1.0);
         EXPECT_EQ(o.IFLAG(7), 2);
     }},
    {"list card line itself is ignored", "MAPSINITIAL PERMX\nPERMY\nOILPROP\n", 0, {}, "OILPROP",
     [](const Out& o) { EXPECT_EQ(o.list(1), (std::vector<int>{2})); }},
    {"word of another column", "MAPSINITIAL\nPERMX PRESS\nOILPROP\n", 2,
     {box(E, "MAPSINITIAL CARD: OPTION PRESS NOT RECOGNIZED, OPTION IGNORED.")}, "OILPROP",
     [](const Out& o) { EXPECT_EQ(o.list(1), (std::vector<int>{1})); }},
    {"card name not first on its line", "MAPSRECUR\nWVIS MAPFREQ 2\nOILPROP\n", 2,
     {box(E, "MAPSRECUR   CARD: OPTION MAPFREQ NOT RECOGNIZED, OPTION IGNORED."),
      box(E, "MAPSRECUR   CARD: OPTION 2 NOT RECOGNIZED, OPTION IGNORED.")},
     "OILPROP",
     [](const Out& o) {
         // WVIS is stored in list 2 as 8. MAPFREQ and 2 in the middle of a line are rejected as
         // options, so IFLAG is left alone.
         EXPECT_EQ(o.list(2), (std::vector<int>{8}));
         EXPECT_EQ(o.IFLAG(1), 0);
     }},
    {"card name first on a fresh line ends the list", "PLVRECUR\nPRESS PRESS\nMAPFREQ 2\nOILPROP\n", 0, {},
     "OILPROP",
     [](const Out& o) {
         // Duplicates are kept, so PRESS appears twice. MAPFREQ at the start of a line ends the
         // list and is then read as a card.
         EXPECT_EQ(o.list(4), (std::vector<int>{4, 4}));
         EXPECT_EQ(o.IFLAG(1), 2);
     }},
    {"item not valid for the simulator", "XYPLOT\nWELLS FRACFLOW FIELD\nOILPROP\n", 2,
     {box(E, "XYPLOT      CARD: OPTION FRACFLOW NOT VALID FOR THIS SIMULATOR")}, "OILPROP",
     [](const Out& o) { EXPECT_EQ(o.list(5), (std::vector<int>{1, 5})); }},
    {"list goes on after other cards; blank-indented line skipped",
     "PLVINITIAL\nDEPTH\nMAPFREQ 1\n    GROSS\n\tGROSS\nNET\nPOROS\nWATPROP\n", 0, {}, "WATPROP",
     [](const Out& o) {
         // DEPTH, NET and POROS become 11, 10 and 7. The GROSS lines, indented by spaces or a tab,
         // add nothing, and the list goes on after MAPFREQ.
         EXPECT_EQ(o.list(3), (std::vector<int>{11, 10, 7}));
         EXPECT_EQ(o.IFLAG(1), 1);
     }},
    {"repeated list card starts again", "MAPSINITIAL\nPERMX\nMAPSINITIAL\nPERMZ\nOILPROP\n", 0, {}, "OILPROP",
     [](const Out& o) { EXPECT_EQ(o.list(1), (std::vector<int>{3})); }},
    {"fluid card within a list line ends the section", "MAPSINITIAL\nPERMX OILPROP\nMORE\n", 0, {},
     "PERMX OILPROP", [](const Out& o) { EXPECT_EQ(o.list(1), (std::vector<int>{1})); }},
    {"line that cannot be placed", "MAPSINITIAL\nPERMX\nMAPFREQ 1\nGARBAGE 1\nOILPROP\n", 2,
     {box(E, "I LOST MY PLACE WHILE READING THE ", "OUTPUT OPTIONS"),
      box(E, "I WILL TRY TO CHECK THE REST OF THE DECK")},
     "GARBAGE 1", [](const Out& o) { EXPECT_EQ(o.list(1), (std::vector<int>{1})); }},
    {"end of file after errors", "MAPORIENT\nMAPSINITIAL\nPERMX\n", 6,
     {box(E, "\"MAPORIENT\" PARAMETER SECTYPE NOT FOUND")}, "<EOF>", [](const Out&) {}},
    {"component item for KOVRA", "MAPSRECUR\nTCONC_C1\nOILPROP\n", 2,
     {box(E, "MAPSRECUR   CARD: OPTION TCONC_C1 NOT VALID FOR THIS SIMULATOR")}, "OILPROP",
     [](const Out& o) {
         // Under KOVRA, TCONC_C1 is rejected: no name is stored and list 2 stays empty.
         EXPECT_EQ(o.NCMPNM, 0);
         EXPECT_EQ(o.list(2), std::vector<int>{});
     }},
    {"component items of another simulator", "MAPSRECUR\nTCONC_C1 LMF_WATER VMF_C1 VMF_C2\nOILPROP\n", 2,
     {box(E, " REQUEST FOR MAPSRECUR   OUTPUT VMF_C2 NOT STORED. MAXIMUM NUMBER OF COMPONENT NAMES EXCEEDED")},
     "OILPROP",
     [](const Out& o) {
         // C1 is stored once, padded to ten characters, and serves three items. VMF_C2 would need
         // a second name beyond mxcmpn 1, so it is refused.
         EXPECT_EQ(o.NCMPNM, 1);
         EXPECT_EQ(o.CMPNAM(1), "C1        ");
         EXPECT_EQ(o.list(2), (std::vector<int>{301, 199, 201}));
     },
     "MORLT "},
};

class Ilprnt : public ::testing::TestWithParam<Case> {};

TEST_P(Ilprnt, ReadsTheSection) {
    const Case& c = GetParam();
    // simtyp goes into the deck because it decides which items are valid.
    ReaderDeck deck(c.deck, 0, c.simtyp);
    Out out;
    EXPECT_EQ(out.call(c.mxcmpn), c.status);
    EXPECT_EQ(deck.boxes(), c.boxes);
    c.check(out);
    EXPECT_EQ(deck.next_line(), c.next);
}

// Non-alphanumeric characters become '_' for gtest, so the case names must stay distinct after the
// mapping.
INSTANTIATE_TEST_SUITE_P(Cases, Ilprnt, ::testing::ValuesIn(CASES), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return n;
});

// A list holds 50 items: the 51st is reported and not stored.
TEST(IlprntList, FiftyFirstItemIsNotStored) {
    std::string deck = "XYPLOT\n";
    // Each WELLS line adds one item to XYPLOT's list, which is list 5; the 51st goes past the
    // limit.
    for (int i = 0; i < 51; ++i) deck += "WELLS\n";
    deck += "OILPROP\n";
    ReaderDeck d(deck);
    Out out;
    EXPECT_EQ(out.call(), 2);
    // The count stops at 50 rather than 51, and the box is written once.
    EXPECT_EQ(out.NOUTLS(5), 50);
    EXPECT_EQ(d.boxes(), (std::vector<std::string>{box(
                             E, " REQUEST FOR XYPLOT      OUTPUT WELLS NOT STORED. MAXIMUM NUMBER OF "
                                "OUTPUT ITEMS EXCEEDED")}));
}

// The current list persists from one call to the next.
TEST(IlprntList, CurrentListPersistsAcrossCalls) {
    // The first call ends at the first OILPROP; the second call reads PERMY with no list card
    // before it.
    ReaderDeck d("MAPSINITIAL\nPERMX\nOILPROP\nPERMY\nOILPROP\n");
    Out out;
    EXPECT_EQ(out.call(), 0);
    EXPECT_EQ(d.next_line(), "OILPROP");  // consumed here; the second call starts on PERMY
    EXPECT_EQ(out.call(), 0);
    // PERMY is appended after PERMX, giving items 1 and 2 in list 1.
    EXPECT_EQ(out.list(1), (std::vector<int>{1, 2}));
}

}  // namespace
