// Unit tests of CENTER, the block images and the table of reader box heads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/units.hpp"
#include "simulator/deck/rdbox.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/services/services.hpp"

namespace {

// The expected columns fit a 132-column output where a text of L characters, after its leading and
// trailing blanks are dropped, starts at column 67 - L / 2 (integer division). For example, "RUN
// BEGINS ON  1-JAN-1990" has 25 characters, so it starts at 67 - 12 = 55 and ends at 79. Blanks
// inside the text are kept, and an all-blank line leaves the output blank.
TEST(Center, Columns) {
    struct Case {
        std::string line;
        int first, last;  // 1-based columns of OUT that get the text; 0 for none
    };
    const Case cases[] = {
        {"RUN BEGINS ON  1-JAN-1990", 55, 79},
        {std::string(80, 'X'), 27, 106},
        {"A", 67, 67},
        {"AB", 66, 67},
        {std::string(70, ' ') + "0123456789", 62, 71},
        {"  inner  blanks kept  ", 58, 75},
        {std::string(80, ' '), 0, 0},
    };
    for (const Case& k : cases) {
        std::string line = k.line;
        // Each case is padded to the 80 columns that CENTER's input line has here, so the short
        // cases keep trailing blanks that CENTER must drop.
        line.resize(80, ' ');
        std::string out(132, ' ');
        CENTER(line, out);
        // CENTER must write into the 132 columns it is given without changing the string's length.
        ASSERT_EQ(out.size(), 132u);
        const std::size_t f = out.find_first_not_of(' ');
        if (k.first == 0) {
            EXPECT_EQ(f, std::string::npos);
            continue;
        }
        // find_first_not_of gives a 0-based index, so one is added to compare with the 1-based
        // columns of the table.
        EXPECT_EQ(static_cast<int>(f) + 1, k.first) << k.line;
        EXPECT_EQ(static_cast<int>(out.find_last_not_of(' ')) + 1, k.last) << k.line;
    }
}

// Each size is the byte count that put writes for a block's record image, so adding, removing or
// resizing a member shows up here as a changed count.
TEST(Blocks, ImageSizes) {
    auto size_of = [](const auto& b) {
        rt::RecordOut r;
        put(r, b);
        return r.data().size();
    };
    EXPECT_EQ(size_of(SOLN), 2400816u);
    EXPECT_EQ(size_of(RUNCTL), 36u);
    EXPECT_EQ(size_of(NRTOL), 72u);
    EXPECT_EQ(size_of(TSTEPS), 16u);
    EXPECT_EQ(size_of(TITLES), 120u);
    EXPECT_EQ(size_of(GRIDMP), 840048u);
    EXPECT_EQ(size_of(UNITCV), 136u);
    EXPECT_EQ(size_of(UNITLB), 324u);
}

// The members set here include the last element of IACT, so the round trip only passes if put and
// get walk the arrays to their ends in the same order. A remaining count of zero means get
// consumed exactly the bytes that put wrote.
TEST(Blocks, GridmpRoundTrip) {
    GRIDMP.IACT(MXCELL) = 17;
    GRIDMP.IMBREG(1) = 3;
    GRIDMP.NX = 40;
    GRIDMP.IFDIST = -99999;
    rt::RecordOut out;
    put(out, GRIDMP);
    rt::RecordIn in(out.data());
    auto copy = std::make_unique<block::GRIDMP>();
    get(in, *copy);
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(copy->IACT(MXCELL), 17);
    EXPECT_EQ(copy->IMBREG(1), 3);
    EXPECT_EQ(copy->NX, 40);
    EXPECT_EQ(copy->IFDIST, -99999);
}

// Each reader box head must keep the exact length given, which is 50, 51 or 52 characters
// depending on the head.
TEST(ReaderBoxes, HeadLengths) {
    struct Case {
        std::string_view head;
        std::size_t length;
    };
    const Case cases[] = {
        {rdhead::ILSIZE_ERROR, 52},  {rdhead::ILSIZE_WARNING, 52}, {rdhead::ILSKIP_ERROR, 51},
        {rdhead::ILPRNT_ERROR, 52},  {rdhead::ILFLUB_ERROR, 52},   {rdhead::ILFLUB_WARNING, 52},
        {rdhead::ILKR_ERROR, 50},    {rdhead::ILKR_WARNING, 50},   {rdhead::ILEQUI_ERROR, 52},
        {rdhead::ILEQUI_WARNING, 52}, {rdhead::ILWARR_ERROR, 52},  {rdhead::ILWARR_WARNING, 52},
        {rdhead::ILGARR_ERROR, 52},  {rdhead::ILGARR_NOTE, 51},    {rdhead::ILGRAD_ERROR, 52},
        {rdhead::ILRCR_WARNING, 51}, {rdhead::ILRCR_WARNING52, 52}, {rdhead::ILRCR_ERROR, 51},
    };
    for (const Case& k : cases) EXPECT_EQ(k.head.size(), k.length) << k.head;
}

}  // namespace
