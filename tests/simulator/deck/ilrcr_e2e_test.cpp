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

const Lines STATIC_PART = {
    "SIMULATOR KOVRA", "START 1-JAN-1990", "UNITS FOO", "FORMULATION OWG DISPERSED",
    "MODELSIZE 3 3 2", "IDEBUG 1", "WATPROP 14.7 62.4 0.5 1.0 3.0E-6", "OILPROP 45.0",
    "14.7 1.05 1.2 1.0 1.0E-5 0.0", "1000.0 1.10 1.1 200.0 1.0E-5 0.0",
    "3000.0 1.20 0.9 600.0 1.0E-5 0.0", "GASPROP 0.06", "14.7 0.9 0.012", "1000.0 0.01 0.015",
    "3000.0 0.004 0.02", "WATEROILPERM", "0.2 0.0 1.0 0.0", "0.8 1.0 0.0 0.0", "OILGASPERM",
    "0.0 0.0 1.0 0.0", "0.8 1.0 0.0 0.0", "RCOMPRESS 3.0E-6 14.7",
    "UNDERSATEQ1 5000.0 2000.0 5100.0 1500.0", "DXA", "ALL = 100.0", "DYA", "ALL = 100.0",
    "TDEPTH", "LAYER 1 = 5000.0", "LAYER 2 = 5010.0", "DZ", "10.0 10.0", "POROSITY",
    "ALL = 0.2", "XPERM", "ALL = 100.0", "YPERM", "COPY XPERM", "ZPERM", "ALL = 10.0"};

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

    // Runs the static part, a first block "TIME 0.0" (the line that ends the grid section, as in
    // the driver's decks) and the recurrent lines; the run ends after the error pass.
    void run(const Lines& recurrent) {
        const Lines first_block = {"TIME 0.0"};
        std::string deck;
        for (const Lines* part : {&STATIC_PART, &first_block, &recurrent}) {
            for (const std::string& l : *part) deck += l + "\r\n";
        }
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
