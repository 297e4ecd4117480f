// Unit tests of the kinds of WARNING boxes the terminal summary counts.
#include <gtest/gtest.h>

#include <string>

#include "simulator/services/stop_notes.hpp"

namespace {

// Boxes that differ only by a number, a cell or a well's name are one kind; a card's name or the
// words of the message make another.
TEST(WarningKinds, NumbersAndWellNamesAreBlanked) {
    const struct {
        const char* line;
        const char* kind;
    } cases[] = {
        {"WELL PROD1 : CONSTRAINT TYPE IS THE SAME AS THE TARGET.",
         "WELL # : CONSTRAINT TYPE IS THE SAME AS THE TARGET."},
        {"WELL INJ : CONSTRAINT TYPE IS THE SAME AS THE TARGET.",
         "WELL # : CONSTRAINT TYPE IS THE SAME AS THE TARGET."},
        {"WELL INJ, COMPLETION 12: COMPUTED PI WILL BE 0", "WELL # COMPLETION # COMPUTED PI WILL BE #"},
        {"GASPROP CARD: GDEN = 0.70000 (G/CC), 700.00 KG/M**3.",
         "GASPROP CARD: GDEN = # (G/CC), # #"},
        {"WELLCOMP CARD: PI NOT USED.", "WELLCOMP CARD: PI NOT USED."},
        {"", ""},
    };
    for (const auto& k : cases) EXPECT_EQ(warning_kind_of(k.line), k.kind) << k.line;
}

// The kinds in the order of their first box, each with its count and its first box's message.
TEST(WarningKinds, CountedInTheOrderMet) {
    constexpr int UNIT = 77;  // a unit no other note of this program uses
    note_warning_box(UNIT, {"", "WELL P1 : CONSTRAINT TYPE IS THE SAME AS THE TARGET.",
                            "THE CONSTRAINT WILL BE IGNORED.", ""});
    note_warning_box(UNIT, {"WELLCOMP CARD: PI NOT USED.", " PROD INDEX CALCULATED FROM KH, RW, SKIN."});
    note_warning_box(UNIT, {"WELL P2 : CONSTRAINT TYPE IS THE SAME AS THE TARGET."});
    const warning_boxes& w = warning_boxes_of(UNIT);
    EXPECT_EQ(w.count, 3);
    ASSERT_EQ(w.kinds.size(), 2u);
    EXPECT_EQ(w.kinds[0].count, 2);
    EXPECT_EQ(w.kinds[0].first,
              "WELL P1 : CONSTRAINT TYPE IS THE SAME AS THE TARGET. THE CONSTRAINT WILL BE IGNORED.");
    EXPECT_EQ(w.kinds[1].count, 1);
    EXPECT_EQ(w.kinds[1].first, "WELLCOMP CARD: PI NOT USED. PROD INDEX CALCULATED FROM KH, RW, SKIN.");
}

}  // namespace
