// Numbers on the cards that no run can use, end to end: KOVRA_RUN on the clean three-phase deck
// with one card changed. Times beyond the calendar (which would step on for ever) and numbers
// beyond the double range get the reader's boxes; rock values no rock can have get the grid
// builder's boxes. Every run ends through the error pass with status 1.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"

namespace {

using Lines = std::vector<std::string>;

const std::string RECURRENT_HEAD = " ====== ERROR READING RECURRENT DATA ===============";
const std::string BOX_END = " " + std::string(52, '=');
const std::string AFTER_DATA = "     THE RUN WILL TERMINATE AFTER PROCESSING REMAINDER OF DATA.";
const std::string CLOSING = " ***   AN ERROR OCCURRED WHILE PROCESSING THE  ***";
const std::string NORMAL_END = " ***     SIMULATOR RUN COMPLETED NORMALLY      ***";

// `lines` stand one after the other in `recs`.
bool has_block(const Lines& recs, const Lines& lines) {
    for (std::size_t i = 0; i + lines.size() <= recs.size(); ++i) {
        if (Lines(recs.begin() + static_cast<long>(i),
                  recs.begin() + static_cast<long>(i + lines.size())) == lines) {
            return true;
        }
    }
    return false;
}

class DeckValues : public ::testing::Test {
protected:
    kt::CaseDir dir;
    Lines dbg;

    // Runs the deck under a time limit (a run that steps on for ever fails here instead of
    // holding the test to its own limit) and returns the status.
    int run(const std::string& deck) {
        dir.write_deck(deck);
        const std::string script = (dir.path() / "limited.sh").string();
        dir.write("limited.sh", "#!/bin/sh\nexec timeout 60 '" KOVRA_RUN_PATH "'\n");
        chmod(script.c_str(), 0755);
        const int status = dir.run(script);
        dbg = dir.records("CASE.DBG");
        return status;
    }
    // The run stopped through the error pass.
    void expect_error_pass(int status) const {
        EXPECT_EQ(status, 1);
        EXPECT_GE(kt::find_record(dir.records("CASE.SUM"), CLOSING), 0);
        EXPECT_LT(kt::find_record(dir.records("CASE.SUM"), NORMAL_END), 0);
        EXPECT_FALSE(dir.exists("PreSatDataL.dat"));
    }
    // The run of `deck` stopped through the error pass after the recurrent reader's box of the
    // message lines `box`.
    void expect_recurrent_box(const std::string& deck, const Lines& box) {
        SCOPED_TRACE(box.front());
        expect_error_pass(run(deck));
        Lines lines = {RECURRENT_HEAD};
        lines.insert(lines.end(), box.begin(), box.end());
        lines.push_back(BOX_END);
        EXPECT_TRUE(has_block(dbg, lines));
    }
};

std::string clean() { return kt::shared_deck("clean_3phase.deck"); }

// ---- time cards and numbers beyond the double range ----------------------------------------------

TEST_F(DeckValues, TimesBeyondTheCalendarOrTheDoubleRangeAreRefused) {
    const std::string beyond = " BEYOND THE CALENDAR'S LAST DAY, 31-DEC-9999.";
    struct Case {
        std::string keyword, card;
        Lines box;  // message lines
    };
    const Case cases[] = {
        {"TIME", "TIME 1E309", {" TIME CARD: NUMBER OF DAYS NOT READABLE.", "    FOUND:1E309"}},
        {"TIME", "TIME 1E300", {" TIME CARD: NUMBER OF DAYS" + beyond, "    FOUND:1E300"}},
        {"TIME", "TIME 99999999999", {" TIME CARD: NUMBER OF DAYS" + beyond, "    FOUND:99999999999"}},
        {"STOP", "TSSET 1D400\nTIME 20.0\nSTOP", {" TSSET CARD: TIME UNREADABLE.", "     FOUND:1D400"}},
        {"STOP", "TSSET 1E300\nTIME 20.0\nSTOP", {" TSSET CARD: TIME" + beyond, "     FOUND:1E300"}},
        {"STOP", "TSLIM 1E7 2E7\nTIME 20.0\nSTOP", {" TSLIM CARD: TIME LIMIT" + beyond, "     FOUND:1E7"}},
        {"STOP", "TSLIM 0.1 2E7\nTIME 20.0\nSTOP", {" TSLIM CARD: TIME LIMIT 2" + beyond, "     FOUND:2E7"}},
    };
    for (const Case& c : cases) expect_recurrent_box(kt::replace_card(clean(), c.keyword, c.card), c.box);
}

// The last day of the calendar counted from the start 1-JAN-1990 is day 2,923,649: a TIME card
// on it is taken, one a half day later is not. (The header fault makes the error pass read the
// blocks without running them.)
TEST_F(DeckValues, TheCalendarsLastDayIsTheLimit) {
    std::string deck = kt::replace_card(clean(), "UNITS", "UNITS FOO");
    deck = kt::replace_card(deck, "TIME", "TIME 2923649\nTIME 2923649.5\nTIME 2.923649+6");
    expect_error_pass(run(deck));
    EXPECT_EQ(kt::count_record(dbg, RECURRENT_HEAD), 1);
    EXPECT_GE(kt::find_record(dbg, "    FOUND:2923649.5"), 0);
}

// Pressures on the recurrent cards beyond ten times the highest pressure of the fluid tables
// (40,147 psia for the driver's deck, whose water table ends at 4014.7 psia): the card's box and
// the error pass. They used to run to status 0 with NaN rates or "Infinity" in the reports.
// TSLIM with its smallest step above its largest is refused the same way.
TEST_F(DeckValues, PressuresBeyondTheFluidTablesAndTslimOutOfOrderAreRefused) {
    const std::string deck = kt::shared_deck("driver_9x9.deck");
    const std::string limit = " BEYOND THE LIMIT  0.401470000000000E+005";
    const std::string why = " (TEN TIMES THE HIGHEST PRESSURE OF THE FLUID TABLES)";
    struct Case {
        std::string keyword, card;
        Lines box;
    };
    const Case cases[] = {
        {"MAXBHPINJ", "MAXBHPINJ INJ 1E8", {" MAXBHPINJ CARD: PRESSURE  0.100000000000000E+009" + limit, why}},
        {"MAXBHPINJ", "MAXBHPINJ INJ 1E8 TARGET", {" MAXBHPINJ CARD: PRESSURE  0.100000000000000E+009" + limit, why}},
        {"MINBHP", "MINBHP PROD1 1.7976931348623157E308", {" MINBHP CARD: PRESSURE  0.179769313486232E+309" + limit, why}},
        {"MAXBHPINJ", "MAXINJBUILDUP INJ 1E308", {" MAXINJBUILDUP CARD: PRESSURE  0.100000000000000E+309" + limit, why}},
        {"MAXBHPINJ", "MAXDRAWDOWN PROD1 -1E308", {" MAXDRAWDOWN CARD: PRESSURE -0.100000000000000E+309" + limit, why}},
        {"MAXBHPINJ", "MINWHP PROD1 1E308", {" MINWHP CARD: PRESSURE  0.100000000000000E+309" + limit, why}},
        {"MAXBHPINJ", "VOIDPRESSURE 1E308", {" VOIDPRESSURE CARD: PRESSURE  0.100000000000000E+309" + limit, why}},
        {"NRCONVTOL", "NRCONVTOL 0.001 1E308 0.02", {" NRCONVTOL CARD: PRESSURE  0.100000000000000E+309" + limit, why}},
        {"NRCONVTOL", "NRCONVTOL 0.001 1.5 0.02 1E308", {" NRCONVTOL CARD: PRESSURE  0.100000000000000E+309" + limit, why}},
        {"NRCONVPARM", "NRCONVPARM 15 3 0.1 1E308", {" NRCONVPARM CARD: PRESSURE  0.100000000000000E+309" + limit, why}},
        {"TSLIM", "TSSEL 2 0.05 1E308", {" TSSEL CARD: PRESSURE  0.100000000000000E+309" + limit, why}},
        {"TSLIM", "TSPARM 0.05 1E308", {" TSPARM CARD: PRESSURE  0.100000000000000E+309" + limit, why}},
        // A later block.
        {"TIME  2.75", "TIME 1.0\nMAXBHPINJ INJ 1E8\nTIME 2.75", {" MAXBHPINJ CARD: PRESSURE  0.100000000000000E+009" + limit, why}},
        {"TSLIM", "TSLIM 10.0 1.0", {" TSLIM CARD: THE SMALLEST STEP  0.10000E+02", " IS ABOVE THE LARGEST STEP  0.10000E+01"}},
    };
    for (const Case& c : cases) expect_recurrent_box(kt::replace_card(deck, c.keyword, c.card), c.box);
    // Within the limit, and TSLIM with equal steps: the run ends normally.
    const std::pair<const char*, const char*> accepted[] = {{"MAXBHPINJ", "MAXBHPINJ INJ 40000.0"},
                                                            {"TSLIM", "TSLIM 0.5 0.5"}};
    for (const auto& [keyword, card] : accepted) {
        SCOPED_TRACE(card);
        EXPECT_EQ(run(kt::replace_card(deck, keyword, card)), 0);
        EXPECT_EQ(dir.read("CASE.PRN").find("NaN"), std::string::npos);
    }
}

// The absolute pressures of the well rules and VOIDPRESSURE below zero are refused with the
// card's box (they used to run, a BHP of -1000.000 in the export); a value just past the limit
// prints with the digits that tell it from the limit, every exponent with its E. Zero, and
// negative differences (MAXDRAWDOWN), are taken.
TEST_F(DeckValues, NegativePressuresAreRefusedAndTheLimitBoxTellsTheNumbersApart) {
    const std::string deck = kt::shared_deck("driver_9x9.deck");
    const std::string negative = " (PRESSURES ARE ABSOLUTE: NONE CAN BE NEGATIVE)";
    const std::string limit = " BEYOND THE LIMIT  0.401470000000000E+005";
    const std::string why = " (TEN TIMES THE HIGHEST PRESSURE OF THE FLUID TABLES)";
    struct Case {
        std::string keyword, card;
        Lines box;
    };
    const Case cases[] = {
        {"MAXBHPINJ", "MAXBHPINJ INJ -1000.0", {" MAXBHPINJ CARD: PRESSURE -0.100000000000000E+004 BELOW ZERO", negative}},
        {"MINBHP", "MINBHP PROD1 -14.7 TARGET", {" MINBHP CARD: PRESSURE -0.147000000000000E+002 BELOW ZERO", negative}},
        {"MINBHP", "MINBHP PROD1 -1E300", {" MINBHP CARD: PRESSURE -0.100000000000000E+301 BELOW ZERO", negative}},
        {"MAXBHPINJ", "MINWHP PROD1 -1E-300", {" MINWHP CARD: PRESSURE -0.100000000000000E-299 BELOW ZERO", negative}},
        {"MAXBHPINJ", "MAXWHPINJ INJ -5.0", {" MAXWHPINJ CARD: PRESSURE -0.500000000000000E+001 BELOW ZERO", negative}},
        {"MAXBHPINJ", "VOIDPRESSURE -500.0", {" VOIDPRESSURE CARD: PRESSURE -0.500000000000000E+003 BELOW ZERO", negative}},
        // Past the limit by a hair: fifteen digits, or seventeen where fifteen print both alike
        // (six units in the last place past it: four are taken as the limit itself).
        {"MAXBHPINJ", "MAXBHPINJ INJ 40147.01", {" MAXBHPINJ CARD: PRESSURE  0.401470100000000E+005" + limit, why}},
        {"MAXBHPINJ", "MAXBHPINJ INJ 40147.000000000045",
         {" MAXBHPINJ CARD: PRESSURE  0.40147000000000044E+005 BEYOND THE LIMIT  0.40147000000000000E+005", why}},
        {"MAXBHPINJ", "MAXBHPINJ INJ 1E301", {" MAXBHPINJ CARD: PRESSURE  0.100000000000000E+302" + limit, why}},
    };
    for (const Case& c : cases) expect_recurrent_box(kt::replace_card(deck, c.keyword, c.card), c.box);
    const std::pair<const char*, const char*> accepted[] = {
        {"MAXBHPINJ", "MAXBHPINJ INJ 40147.0"}, {"MINBHP", "MINBHP PROD1 0.0"},
        {"MAXBHPINJ", "VOIDPRESSURE 0.0"}, {"MAXBHPINJ", "MAXDRAWDOWN PROD1 -10.0"}};
    for (const auto& [keyword, card] : accepted) {
        SCOPED_TRACE(card);
        EXPECT_EQ(run(kt::replace_card(deck, keyword, card)), 0);
        EXPECT_EQ(dir.read("CASE.DBG").find("ERROR"), std::string::npos);
    }
}

TEST_F(DeckValues, AbsolutePressureRulesGivenAsDefaultSayThatTheyHaveNone) {
    // "#" is the default marker, and these rules have no default: the box says what the card
    // holds, as the TIME card's does, not that -99999 lies below zero.
    const std::string deck = kt::shared_deck("driver_9x9.deck");
    const std::pair<const char*, const char*> cards[] = {
        {"MAXBHPINJ", "MAXBHPINJ INJ # TARGET"}, {"MAXBHPINJ", "MAXBHPINJ INJ #"},
        {"MINBHP", "MINBHP PROD1 #"},           {"MINBHP", "MINBHP PROD1 # TARGET"},
        {"MAXBHPINJ", "MINWHP PROD1 # TARGET"}, {"MAXBHPINJ", "MAXWHPINJ INJ #"}};
    for (const auto& [keyword, card] : cards) {
        const std::string word(card, std::string(card).find(' '));
        expect_recurrent_box(kt::replace_card(deck, keyword, card),
                             {" " + word + " CARD: THE PRESSURE HAS NO DEFAULT.", "    FOUND:#"});
        EXPECT_EQ(dir.read("CASE.DBG").find("BELOW ZERO"), std::string::npos) << card;
    }
}

// A dead oil of one line at 5014.7 (in the unit set's pressure unit) above the water table: the
// limit is ten times that line, as for any table, not ten times the row the tables add at twice
// its pressure (100,294, which let 100,000 through).
TEST_F(DeckValues, TheLimitOfAOneLineDeadOilIsTenTimesItsLine) {
    std::string deck = kt::shared_deck("driver_9x9.deck");
    deck = kt::replace_card(deck, "      500.00",
                            "     5014.70     1.20     0.9138    0.17474  9.28E-06    2.21E-04");
    const std::string why = " (TEN TIMES THE HIGHEST PRESSURE OF THE FLUID TABLES)";
    struct Case {
        std::string units, keyword, card, line;
    };
    const Case cases[] = {
        {"ENGLISH", "MAXBHPINJ", "MAXBHPINJ INJ 100000.0",
         " MAXBHPINJ CARD: PRESSURE  0.100000000000000E+006 BEYOND THE LIMIT  0.501470000000000E+005"},
        {"ENGLISH", "MINBHP", "MINBHP PROD1 50147.5 TARGET",
         " MINBHP CARD: PRESSURE  0.501475000000000E+005 BEYOND THE LIMIT  0.501470000000000E+005"},
        {"METRIC", "MAXBHPINJ", "MAXWHPINJ INJ 100000.0",
         " MAXWHPINJ CARD: PRESSURE  0.100000000000000E+006 BEYOND THE LIMIT  0.501470000000000E+005"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units + ": " + c.card);
        const std::string units = kt::replace_card(deck, "UNITS", "UNITS " + c.units);
        const std::string changed = kt::replace_card(units, c.keyword, c.card);
        expect_error_pass(run(changed));
        EXPECT_TRUE(has_block(dbg, {RECURRENT_HEAD, c.line, why, BOX_END})) << c.line;
    }
    EXPECT_EQ(run(kt::replace_card(deck, "MAXBHPINJ", "MAXBHPINJ INJ 50000.0")), 0);
}

// A pressure written as exactly ten times the top of the tables is taken in every unit set: ten
// times 5,014.7 came back from pascals as 50,146.999999999993 in ENGLISH and LAB, and the card
// was refused as "BEYOND THE LIMIT 0.50146999999999993E+005". A value clearly above is refused.
TEST_F(DeckValues, APressureOfExactlyTheLimitIsTakenInEveryUnitSet) {
    std::string deck = kt::shared_deck("driver_9x9.deck");
    deck = kt::replace_card(deck, "      500.00",
                            "     5014.70     1.20     0.9138    0.17474  9.28E-06    2.21E-04");
    const std::string limit = " BEYOND THE LIMIT  0.501470000000000E+005";
    const std::string why = " (TEN TIMES THE HIGHEST PRESSURE OF THE FLUID TABLES)";
    struct Card {
        const char* keyword;  // the card replaced
        std::string card;     // without its pressure
    } const cards[] = {{"MAXBHPINJ", "MAXBHPINJ INJ "},
                       {"MAXBHPINJ", "MAXDRAWDOWN PROD1 "},
                       {"NRCONVPARM", "NRCONVPARM 15 3 0.1 "}};
    for (const char* units : {"ENGLISH", "METRIC", "LAB", "SI"}) {
        const std::string in_units = kt::replace_card(deck, "UNITS", std::string("UNITS ") + units);
        for (const Card& c : cards) {
            SCOPED_TRACE(std::string(units) + ": " + c.card);
            EXPECT_EQ(run(kt::replace_card(in_units, c.keyword, c.card + "50147.0")), 0);
            EXPECT_EQ(dir.read("CASE.DBG").find("BEYOND THE LIMIT"), std::string::npos);
            std::filesystem::remove(dir.path() / "PreSatDataL.dat");
            const std::string keyword = c.card.substr(0, c.card.find(' '));
            expect_recurrent_box(kt::replace_card(in_units, c.keyword, c.card + "50148.0"),
                                 {" " + keyword + " CARD: PRESSURE  0.501480000000000E+005" + limit, why});
        }
    }
}

// A number beyond the double range on a static card gets that card's "cannot be read" box.
TEST_F(DeckValues, OverflowingNumbersOnStaticCardsAreUnreadable) {
    const int status =
        run(kt::insert_before(clean(), "FORMULATION", "EQNSOLVER CGL 50 1E-4 1E309"));
    expect_error_pass(status);
    EXPECT_TRUE(has_block(dbg, {" ====== WARNING: IN INPUT DECK READER: ILSIZE =======",
                                " \"EQNSOLVER\" PARAMETER P3 CANNOT BE GOTTEN FROM ", " 1E309",
                                BOX_END}));
}

// ---- values no rock can have ---------------------------------------------------------------------

// The clean deck with the array card `name` and its one line "ALL = ..." replaced by `cards`.
std::string set_array(const std::string& name, const std::string& cards) {
    std::string deck = clean();
    const std::size_t at = deck.find("\n" + name + "\n");
    EXPECT_NE(at, std::string::npos) << name;
    if (at == std::string::npos) return deck;
    const std::size_t values = at + name.size() + 2;
    deck.replace(values, deck.find('\n', values) - values, cards);
    return deck;
}

TEST_F(DeckValues, RockValuesNoRockCanHaveStopTheRun) {
    std::string banner = " ";
    for (int i = 0; i < 6; ++i) banner += "=====  ERROR  =====";
    struct Case {
        std::string array, cards;
        std::string first;  // the box of the first cell reported
        std::string rule;
        int boxes;  // boxes that name this array
    };
    const Case cases[] = {
        {"XPERM", "ALL = -200.0",
         "CELL     1    1    1 HAS AN INVALID X DIRECTION PERMEABILITY OF -0.2000E+03.",
         "PERMEABILITY MUST NOT BE NEGATIVE.", 18},
        {"ZPERM", "ALL = 20.0\nLAYER 2 = -1.0",
         "CELL     1    1    2 HAS AN INVALID Z DIRECTION PERMEABILITY OF -0.1000E+01.",
         "PERMEABILITY MUST NOT BE NEGATIVE.", 9},
        {"POROSITY", "ALL = 0.3\nCELLS 2 2 2 2 1 1 = 1.5",
         "CELL     2    2    1 HAS AN INVALID POROSITY OF  0.1500E+01.",
         "POROSITY MUST LIE BETWEEN 0 AND 1.", 1},
        {"POROSITY", "ALL = -0.1",
         "CELL     1    1    1 HAS AN INVALID POROSITY OF -0.1000E+00.",
         "POROSITY MUST LIE BETWEEN 0 AND 1.", 18},
        {"NET", "ALL = -40.0",
         "CELL     1    1    1 HAS AN INVALID NET SAND THICKNESS OF -0.4000E+02.",
         "THICKNESS MUST NOT BE NEGATIVE.", 18},
        {"GROSS", "ALL = 40.0\nLAYER 2 = -40.0",
         "CELL     1    1    2 HAS AN INVALID GROSS CELL THICKNESS OF -0.4000E+02.",
         "THICKNESS MUST NOT BE NEGATIVE.", 9},
        // An operator that leaves a value beyond the double range.
        {"YPERM", "ALL = 1E300\nALL * 1E300",
         "CELL     1    1    1 HAS AN INVALID Y DIRECTION PERMEABILITY OF    Infinity.",
         "THE VALUE IS NOT A FINITE NUMBER.", 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.array + ": " + c.cards);
        expect_error_pass(run(set_array(c.array, c.cards)));
        EXPECT_TRUE(has_block(dbg, {"", "", banner, "     " + c.first, "     " + c.rule, "",
                                    AFTER_DATA}))
            << c.first;
        const std::size_t from = c.first.find(" HAS");
        const std::string kind = c.first.substr(from, c.first.find(" OF") - from);
        int n = 0;
        for (const std::string& r : dbg) n += r.find(kind) != std::string::npos;
        EXPECT_EQ(n, c.boxes) << kind;
    }
}

// Zero stays allowed: a zero vertical permeability seals the layers, a zero porosity makes a
// cell inactive, and the run completes.
TEST_F(DeckValues, ZeroPermeabilityAndPorosityStayAllowed) {
    std::string deck = set_array("ZPERM", "ALL = 0.0");
    const std::string porosity = "POROSITY\nALL = 0.3";
    const std::size_t at = deck.find(porosity);
    ASSERT_NE(at, std::string::npos);
    deck.insert(at + porosity.size(), "\nCELLS 3 3 3 3 2 2 = 0.0");
    EXPECT_EQ(run(deck), 0);
    EXPECT_EQ(kt::count_record(dbg, AFTER_DATA), 0);
    EXPECT_TRUE(dir.exists("PreSatDataL.dat"));
}

}  // namespace
