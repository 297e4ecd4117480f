// The recurrent reader end to end: KOVRA_RUN on a three-phase deck whose header carries the
// error "UNITS FOO", so that the error pass reads the recurrent section block by block through
// ILRCR and writes its boxes to CASE.DBG. (The error limit over many failing blocks is tested
// with the error pass.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"

namespace {

using Lines = std::vector<std::string>;

const std::string ERROR_HEAD = " ====== ERROR READING RECURRENT DATA ===============";
const std::string WARNING51 = " ====== WARNING: IN INPUT DECK READER: ILRCR =======";
const std::string WARNING52 = " ====== WARNING: IN INPUT DECK READER: ILRCR ========";
const std::string CLOSE = " " + std::string(52, '=');
const Lines CLOSING_BOX = {"", "", "", "",
                           " *************************************************",
                           " ***                                           ***",
                           " ***   AN ERROR OCCURRED WHILE PROCESSING THE  ***",
                           " ***   INPUT FILE.  REFER TO DEBUG OUTPUT      ***",
                           " ***   FILE FOR CAUSE.                         ***",
                           " ***                                           ***",
                           " *************************************************"};

class RecurrentSection : public ::testing::Test {
protected:
    kt::CaseDir dir;
    Lines dbg;

    // Runs the clean three-phase deck with the header error "UNITS FOO", its recurrent section
    // cut down to a first block "TIME 0.0" (the line that ends the grid section, as in the
    // driver's decks) and followed by the given lines; the run ends after the error pass.
    void run(const Lines& recurrent) {
        std::string deck = kt::shared_deck("clean_3phase.deck");
        deck = kt::replace_card(deck, "UNITS", "UNITS FOO");
        deck = kt::replace_card(deck, "STOP", "");
        deck = kt::replace_card(deck, "TIME", "TIME 0.0");
        for (const std::string& l : recurrent) deck += l + "\n";
        dir.write_deck(deck);
        EXPECT_EQ(dir.run(), 1);
        dbg = dir.records("CASE.DBG");
        for (const char* f : {"CASE.SUM", "CASE.DBG", "CASE.PRN"}) {
            const Lines all = dir.records(f);
            ASSERT_GE(all.size(), CLOSING_BOX.size()) << f;
            EXPECT_EQ(Lines(all.end() - static_cast<long>(CLOSING_BOX.size()), all.end()),
                      CLOSING_BOX)
                << f;
        }
    }
    // The box (head, message lines, closing line) stands in CASE.DBG.
    void expect_box(const std::string& head, const Lines& message) const {
        Lines box = {head};
        box.insert(box.end(), message.begin(), message.end());
        box.push_back(CLOSE);
        for (std::size_t i = 0; i + box.size() <= dbg.size(); ++i) {
            if (Lines(dbg.begin() + static_cast<long>(i),
                      dbg.begin() + static_cast<long>(i + box.size())) == box) {
                return;
            }
        }
        ADD_FAILURE() << "CASE.DBG lacks the box \"" << message.front() << "\"";
    }
    int count(const std::string& line) const { return kt::count_record(dbg, line); }
};

TEST_F(RecurrentSection, PiWarningsOnlyWriteNoErrorBox) {
    run({"WELLDEF P1", "WELLDEF P2", "WELLCOMP P1", "1 1 1 -1", "1 1 2 -1", "WELLCOMP P2",
         "3 3 1 -1", "TIME 30.0", "STOP"});
    EXPECT_EQ(count(WARNING51), 3);
    EXPECT_EQ(count(" WELLCOMP CARD: PI NOT USED."), 3);
    EXPECT_EQ(count("  PROD INDEX CALCULATED FROM KH, RW, SKIN."), 3);
    expect_box(WARNING51, {" WELLCOMP CARD: PI NOT USED.", "  PROD INDEX CALCULATED FROM KH, RW, SKIN."});
    EXPECT_EQ(count(ERROR_HEAD), 0);
}

TEST_F(RecurrentSection, EveryFaultOfABlockGetsItsBox) {
    run({"WELLDEF PROD", "WELLCOMP prod", "3 3 1", "MAXOIL PROD 150.0 target", "  WELLDEF P2",
         "MAXOIL PROD", "MAXWATX PROD 10.0",  //
         "PSEUDOFREQ x", "TSSEL 2 0.05", "TSSET 1.0", "TSSET 2.0", "MAPSRECUR",
         "PRESS TEMPERATURE",  //
         "WELLDEF PROD", "WELLDEF ABCDEFGHIJKLM", "TIME ABC", "DATE 40-XYZ-1990", "TIME 30.0",
         "STOP"});
    const std::vector<std::pair<std::string, Lines>> boxes = {
        {ERROR_HEAD, {" WELLCOMP CARD: WELL NAMEprod", "  NOT RECOGNIZED. MAKE SURE IT IS DEFINED"}},
        {ERROR_HEAD, {" KEYWORD 3 NOT RECOGNIZED", " CARD IGNORED"}},
        {ERROR_HEAD, {" MAXOIL       CARD: EXPECTED EITHER ", "   KEYWORD TARGET OR BLANKS.  FOUND:target"}},
        {ERROR_HEAD, {" KEYWORD WELLDEF NOT RECOGNIZED", " CARD IGNORED"}},
        {ERROR_HEAD, {" MAXOIL        CARD: VALUE MISSING"}},
        {ERROR_HEAD, {" KEYWORD MAXWATX NOT RECOGNIZED", " CARD IGNORED"}},
        {ERROR_HEAD, {" PSEUDOFREQ  CARD: PARAMETER IFLAG CANNOT BE GOTTEN FROM ", " x"}},
        {ERROR_HEAD, {" TSSEL CARD: COULD NOT READ"}},
        {ERROR_HEAD, {" EXCEEDED MAX NUMBER OF TSSET CARDS"}},
        {ERROR_HEAD, {" MAPSRECUR CARD: OPTION TEMPERATURE NOT VALID FOR THIS SIMULATOR"}},
        {ERROR_HEAD, {" WELLDEF CARD: DUPLICATE WELL NAME"}},
        {WARNING52, {" WELLDEF CARD: EXCEEDED 10 CHARACTERS", "  IN WELL NAME."}},
        {ERROR_HEAD, {" TIME CARD: NUMBER OF DAYS NOT READABLE.", "    FOUND:ABC"}},
        {ERROR_HEAD, {" DATE CARD: DATE NOT READABLE.", "     FOUND:40-XYZ-1990"}},
    };
    for (const auto& [head, message] : boxes) expect_box(head, message);
    EXPECT_EQ(count(ERROR_HEAD), 13);
    EXPECT_EQ(count(WARNING52), 1);
}

TEST_F(RecurrentSection, AWellDefinedInOneBlockIsKnownInTheNext) {
    run({"WELLDEF P1", "DATE 11-jan-1990", "WELLCOMP P1", "3 3 1", "TIME 20.0", "STOP"});
    EXPECT_EQ(count(ERROR_HEAD), 0);
    EXPECT_EQ(count(WARNING51) + count(WARNING52), 0);
    EXPECT_GE(kt::find_record(dbg, kt::padded(" STOP", 81)), 0);  // the pass read to the end
}

}  // namespace
