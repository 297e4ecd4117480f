// The well blocks as restart images (sizes and member order), and the due test IFRMTF.
#include <gtest/gtest.h>

#include "runtime/units.hpp"
#include "simulator/services/ifrmtf.hpp"
#include "simulator/state/step_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/state/wells.hpp"

namespace {

// Writes one block into a fresh record and returns the number of bytes put produced for it.
template <class T>
std::size_t image_size(const T& b) {
    rt::RecordOut r;
    put(r, b);
    return r.data().size();
}

// These byte counts fix the layout of the well and step-control blocks in a restart image; a
// change to any member's type or extent changes them.
TEST(WellBlocks, ImageSizes) {
    EXPECT_EQ(image_size(WELIDX), 265608u);
    EXPECT_EQ(image_size(WELCTL), 10004u);
    EXPECT_EQ(image_size(ECOLIM), 4000u);
    EXPECT_EQ(image_size(WELNAM), 1000u);
    EXPECT_EQ(image_size(WELRL), 24040u);
    EXPECT_EQ(image_size(WELRAT), 50400u);
    EXPECT_EQ(image_size(OLDSOL), 2800800u);
    EXPECT_EQ(image_size(TSCTLI), 8u);
    EXPECT_EQ(image_size(TSCTL), 2000088u);
}

// The four blocks are written into one record and read back in the same order, so any difference
// in member order between put and get shifts every later value.
TEST(WellBlocks, ImagesRoundTripMemberByMember) {
    WELIDX.IWOPEN(1) = 7;
    WELIDX.LSTHED(MXACT) = 11;
    WELIDX.NWELLS = 3;
    WELIDX.NLIST = 4;
    WELNAM.WNAME(2) = "PROD      ";
    WELRL.FLUIDC(100, 3) = 0.25;
    WELRL.PAVGHC = 2.5e7;
    WELCTL.IFLDTG = 6;
    rt::RecordOut r;
    put(r, WELIDX);
    put(r, WELNAM);
    put(r, WELRL);
    put(r, WELCTL);
    rt::RecordIn in(r.data());
    // The copies are static, so they start zero-initialised and do not take stack space.
    static block::WELIDX X;
    static block::WELNAM N;
    static block::WELRL R;
    static block::WELCTL C;
    get(in, X);
    get(in, N);
    get(in, R);
    get(in, C);
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(X.IWOPEN(1), 7);
    EXPECT_EQ(X.LSTHED(MXACT), 11);
    EXPECT_EQ(X.NWELLS, 3);
    EXPECT_EQ(X.NLIST, 4);
    EXPECT_EQ(N.WNAME(2), "PROD      ");
    // WNAME(3) was never set, so it must come back as ten blanks.
    EXPECT_EQ(N.WNAME(3), "          ");
    EXPECT_EQ(R.FLUIDC(100, 3), 0.25);
    EXPECT_EQ(R.PAVGHC, 2.5e7);
    EXPECT_EQ(C.IFLDTG, 6);
}

// In this table a frequency of 0 is never due, and a positive frequency is due on steps that are
// multiples of it, whatever the times. The -5 rows are due on step 10 before the report time, but
// on step 11 only once now reaches rep.
TEST(Ifrmtf, DueTable) {
    struct Case {
        int freq, step;
        double now, rep;
        int due;
    };
    const Case cases[] = {
        {0, 0, 0.0, 0.0, 0},      {3, 0, 0.0, 1.0, 1},      {3, 6, 0.0, 1.0, 1},
        {3, 4, 5.0, 1.0, 0},      {-1, 7, 1.0, 1.0, 1},     {-1, 7, 0.5, 1.0, 0},
        {-9999, 0, 0.5, 1.0, 0},  {-9999, 9999, 0.5, 1.0, 0}, {-9999, 3, 1.0, 1.0, 1},
        {-5, 10, 0.5, 1.0, 1},    {-5, 11, 0.5, 1.0, 0},    {-5, 11, 2.0, 1.0, 1},
        {-2147483647 - 1, 0, 0.5, 1.0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IFRMTF(c.freq, c.step, c.now, c.rep), c.due) << c.freq << " " << c.step;
}

}  // namespace
