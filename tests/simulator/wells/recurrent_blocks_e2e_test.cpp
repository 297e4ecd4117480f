// The recurrent blocks end to end, on the deck guide's small oil-water decks (ENGLISH and LAB):
// every step ends on or before the time card of its block, whatever the block's TSSET and TSLIM
// (a landing may be shorter than the TSLIM smallest step), and the cards of a block closed by a
// time card equal to the previous one apply from that time on, as if they headed the next block.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"
#include "tests/simulator/support/deck_run.hpp"

namespace {

using kt::CaseDir;
using Records = std::vector<std::string>;

// The deck guide's ENGLISH deck: an injector and a producer from the first block at time 0,
// then `recurrent` (the time cards after TIME 0.0 and STOP).
std::string english_deck(const std::string& recurrent) {
    std::string deck = kt::small_unit_deck("ENGLISH", {});
    deck.resize(deck.size() - std::string("STOP\n").size());
    return deck + recurrent;
}

// The times of the progress lines " END OF TIMESTEP  n TIME =  t  DAYS" (in the deck's time
// unit), in order.
std::vector<double> step_times(const CaseDir& c) {
    std::vector<double> times;
    for (const std::string& r : c.records("run.stdout")) {
        const std::size_t at = r.find(" TIME =");
        if (r.rfind(" END OF TIMESTEP ", 0) == 0 && at != std::string::npos)
            times.push_back(std::stod(r.substr(at + 7)));
    }
    return times;
}

struct Landing {
    const char* name;
    std::string deck;
    std::vector<double> cards;  // the time cards after the start
    std::vector<double> steps;  // the step times, when the whole sequence is checked
    const char* completed;      // the terminal's end of run
};

// A TSSET value or a TSLIM smallest step beyond the block's card: the steps ended after the card
// (the card's report and the next block's changes passed over, the run ending late).
TEST(RecurrentBlocks, NoStepEndsAfterTheTimeCardOfItsBlock) {
    const std::string lab = kt::small_unit_deck("LAB", {});
    const auto lab_deck = [&](const std::string& first, const std::string& cards) {
        return kt::replace_card(kt::replace_card(lab, "TSSET", first), "STOP", cards + "STOP");
    };
    const Landing cases[] = {
        {"TSSET 45 in the first block", english_deck("TSSET 45.0\nTIME 30.0\nTIME 60.0\nSTOP\n"),
         {30.0, 60.0}, {30.0, 60.0}, "completed 60.00 DAYS"},
        {"TSSET 45, the deck ends at 30", english_deck("TSSET 45.0\nTIME 30.0\nSTOP\n"), {30.0}, {30.0},
         "completed 30.00 DAYS"},
        {"TSSET 100 in a later block",
         english_deck("TIME 30.0\nTSSET 100\nTIME 60\nTIME 90\nSTOP\n"), {30.0, 60.0, 90.0}, {},
         "completed 90.00 DAYS"},
        // Landings of 30 and 0.4 minutes, below the smallest step of 50.
        {"LAB TSLIM 50 100", lab_deck("TSLIM 50 100", "TIME 30\nTIME 30.4\n"), {30.0, 30.4},
         {30.0, 30.4}, "completed 30.40 MIN"},
        {"LAB TSSET 0.5 TSLIM 5 10", lab_deck("TSSET 0.5\nTSLIM 5 10", "TIME 3.0\n"), {3.0}, {3.0},
         "completed 3.00 MIN"},
    };
    for (const Landing& k : cases) {
        SCOPED_TRACE(k.name);
        CaseDir c;
        c.write_deck(k.deck);
        ASSERT_EQ(c.run(), 0) << c.stderr_text();
        EXPECT_NE(c.stderr_text().find(k.completed), std::string::npos) << c.stderr_text();
        const std::vector<double> times = step_times(c);
        ASSERT_FALSE(times.empty());
        if (!k.steps.empty()) {
            EXPECT_EQ(times, k.steps);
        }
        EXPECT_EQ(times.back(), k.cards.back());
        for (double card : k.cards) {
            bool met = false;
            for (double t : times) met = met || t == card;
            EXPECT_TRUE(met) << card;
        }
    }
}

// The step records of CASE.SUM: the step number right-aligned in columns 1 to 5, then a blank.
Records step_records(const CaseDir& d) {
    Records r;
    for (const std::string& s : d.records("CASE.SUM")) {
        const std::size_t first = s.find_first_not_of(' ');
        if (s.size() > 6 && first < 5 && s[5] == ' ' &&
            s.find_first_not_of("0123456789", first) == 5)
            r.push_back(s);
    }
    return r;
}

// A deck whose zero-length block holds cards runs as the deck with those cards at the head of
// the next block: the same step records of CASE.SUM, the same end of run on the terminal.
void expect_same_run(const std::string& deck, const std::string& equivalent) {
    CaseDir a, b;
    a.write_deck(deck);
    b.write_deck(equivalent);
    ASSERT_EQ(a.run(), 0) << a.stderr_text();
    ASSERT_EQ(b.run(), 0) << b.stderr_text();
    const Records steps = step_records(a);
    EXPECT_GT(steps.size(), 1u);
    EXPECT_EQ(steps, step_records(b));
    const auto completed = [](const CaseDir& d) {
        const std::string t = d.stderr_text();
        return t.substr(0, t.find("; wall time"));
    };
    EXPECT_EQ(completed(a), completed(b));
}

// Cards between two equal time cards were passed over without a word: wells defined before a
// TIME 0.0 repeating the start (or a DATE at the START date) never produced, a SHUTIN between
// two TIME 30.0 never shut the well, a LAB core's first TSSET and TSLIM were lost.
TEST(RecurrentBlocks, CardsOfABlockClosedAtThePreviousTimeApply) {
    const std::string plain = english_deck("TIME 30.0\nTIME 60.0\nSTOP\n");
    {
        SCOPED_TRACE("wells before a repeated TIME 0.0");
        expect_same_run(kt::replace_card(plain, "TIME 30.0", "TIME 0.0\nTIME 30.0"), plain);
    }
    {
        SCOPED_TRACE("DATE cards at the START date");
        std::string dates = kt::replace_card(plain, "TIME 0.0", "DATE 1-JAN-2020");
        dates = kt::replace_card(dates, "TIME 30.0", "DATE 1-JAN-2020\nTIME 30.0");
        expect_same_run(dates, plain);
    }
    {
        SCOPED_TRACE("SHUTIN between two TIME 30.0");
        expect_same_run(kt::replace_card(plain, "TIME 30.0", "TIME 30.0\nSHUTIN PROD\nTIME 30.0"),
                        kt::replace_card(plain, "TIME 30.0", "TIME 30.0\nSHUTIN PROD"));
    }
    {
        SCOPED_TRACE("LAB: the first block's TSSET and TSLIM");
        const std::string lab = kt::small_unit_deck("LAB", {"3.0"});
        const std::string controls = "TSSET 0.1\nTSLIM 0.01 0.5";
        expect_same_run(kt::replace_card(lab, "TSSET", controls + "\nTIME 0.0"),
                        kt::replace_card(lab, "TSSET", controls));
    }
}

// A TSLIM card in a block of no length stands at the head of the next block, so it bounds a
// TSSET of that block as a TSLIM of the block itself does: TIME 30.0, TSLIM 0.1 2.0, TIME 30.0,
// TSSET 10.0 stepped 30 -> 40 -> 50 -> 52 where the one block steps 30 -> 32 -> 34 (and the same
// with the first block at time 0). The steps and the whole of CASE.SUM are those of the one
// block. The step after a TSSET step keeps its length (it is held for one accepted step), above
// the largest step in force: 31 -> 41 -> 51, then steps of 2 days.
TEST(RecurrentBlocks, ATslimOfABlockOfNoLengthBoundsTheTssetOfTheNextBlock) {
    const std::string plain = english_deck("TIME 30.0\nTIME 60.0\nSTOP\n");
    struct Case {
        const char* name;
        std::string split, merged;
        std::vector<double> from;  // the steps from the block's start
    } const cases[] = {
        {"at day 30",
         kt::replace_card(plain, "TIME 30.0", "TIME 30.0\nTSLIM 0.1 2.0\nTIME 30.0\nTSSET 10.0"),
         kt::replace_card(plain, "TIME 30.0", "TIME 30.0\nTSLIM 0.1 2.0\nTSSET 10.0"),
         {30.0, 32.0, 34.0}},
        {"at the head of the recurrent section",
         kt::replace_card(plain, "TIME 0.0", "TIME 0.0\nTSLIM 0.1 2.0\nTIME 0.0\nTSSET 10.0"),
         kt::replace_card(plain, "TIME 0.0", "TIME 0.0\nTSLIM 0.1 2.0\nTSSET 10.0"),
         {2.0, 4.0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CaseDir a, b;
        a.write_deck(k.split);
        b.write_deck(k.merged);
        ASSERT_EQ(a.run(), 0) << a.stderr_text();
        ASSERT_EQ(b.run(), 0) << b.stderr_text();
        const std::vector<double> times = step_times(a);
        EXPECT_EQ(times, step_times(b));
        const auto at = std::find(times.begin(), times.end(), k.from.front());
        ASSERT_GE(times.end() - at, static_cast<long>(k.from.size()));
        EXPECT_EQ(std::vector<double>(at, at + static_cast<long>(k.from.size())), k.from);
        EXPECT_EQ(a.records("CASE.SUM"), b.records("CASE.SUM"));
    }
    {
        SCOPED_TRACE("the step after a TSSET step is held");
        CaseDir c;
        c.write_deck(english_deck("TSLIM 0.1 2.0\nTIME 31.0\nTSSET 10.0\nTIME 60.0\nSTOP\n"));
        ASSERT_EQ(c.run(), 0) << c.stderr_text();
        const std::vector<double> times = step_times(c);
        const auto at = std::find(times.begin(), times.end(), 31.0);
        ASSERT_GE(times.end() - at, 5);
        EXPECT_EQ(std::vector<double>(at, at + 5), (std::vector<double>{31.0, 41.0, 51.0, 53.0, 55.0}));
    }
}

}  // namespace
