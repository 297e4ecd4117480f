// Unit sets, block images and active-cell numbering of the reservoir description.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "runtime/units.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/init/unit_sets.hpp"

namespace {

// Sets UTYPE before copy_unit_set so the factors and labels read afterwards belong to set utype;
// the global stays on that set until the next call, so each test picks its set again rather than
// relying on an earlier one.
void use_units(int utype) {
    UNITCV.UTYPE = utype;
    copy_unit_set();
}

// Expected values are floats widened to double: 0.3048f becomes 0.30480000376701355, so a factor
// held as the exact double 0.3048 would fail these equalities.
TEST(UnitSets, FactorsAreWidenedSinglePrecisionInMemberOrder) {
    use_units(1);
    EXPECT_EQ(1.0 * UNITCV.CFPRES, 6894.759765625);  // 1 psia in Pa
    EXPECT_EQ(UNITCV.CFLEN, 0.30480000376701355);
    EXPECT_EQ(UNITCV.CFLEN, static_cast<double>(0.3048f));
    // The members after CFGRAT are not in label order: CFLGRV is label 9, CFGGRV 10, CFKH 16.
    EXPECT_EQ(UNITCV.CFGOR, static_cast<double>(0.17811f));
    EXPECT_EQ(UNITCV.CFBG, static_cast<double>(0.0056146f));
    EXPECT_EQ(UNITCV.CFLGRV, 999.0);
    EXPECT_EQ(UNITCV.CFGGRV, static_cast<double>(1.222f));
    EXPECT_EQ(UNITCV.CFKH, static_cast<double>(3.008E-16f));
    EXPECT_EQ(UNITCV.CFANG, static_cast<double>(0.01745329f));
    EXPECT_EQ(UNITCV.CFTRAN, static_cast<double>(2.6688E-13f));

    use_units(2);
    EXPECT_EQ(UNITCV.CFPRES, 1000.0);
    EXPECT_EQ(UNITCV.CFVISC, 1.0);
    EXPECT_EQ(UNITCV.CFTIME, 86400.0);
    EXPECT_EQ(UNITCV.CFPERM, static_cast<double>(1.0E-12f));
    EXPECT_EQ(UNITCV.CFKH, static_cast<double>(9.8687E-16f));

    // Set 3 leaves each of the 17 factors at exactly 1.0.
    use_units(3);
    for (double f : {UNITCV.CFLEN, UNITCV.CFPRES, UNITCV.CFTRAN, UNITCV.CFLVOL, UNITCV.CFTIME,
                     UNITCV.CFVISC, UNITCV.CFGVOL, UNITCV.CFDENS, UNITCV.CFGOR, UNITCV.CFBG,
                     UNITCV.CFPERM, UNITCV.CFLRAT, UNITCV.CFGRAT, UNITCV.CFLGRV, UNITCV.CFGGRV,
                     UNITCV.CFKH, UNITCV.CFANG})
        EXPECT_EQ(f, 1.0);

    use_units(4);
    EXPECT_EQ(UNITCV.CFTIME, 60.0);
    EXPECT_EQ(UNITCV.CFLEN, 0.009999999776482582);  // 0.01 in single precision
    EXPECT_EQ(UNITCV.CFPRES, 6894.759765625);
    EXPECT_EQ(UNITCV.CFKH, static_cast<double>(9.8687E-18f));
    EXPECT_EQ(UNITCV.CFLGRV, 1000.0);
    EXPECT_EQ(UNITCV.UTYPE, 4);
}

// Each label is padded to 12 characters, so spaces on both sides are part of the expected text.
TEST(UnitSets, LabelsAreTwelveCharactersInLabelOrder) {
    struct Case {
        int utype, k;
        const char* label;
    };
    const Case cases[] = {
        {1, 1, "    (FT)    "}, {1, 8, " (LBM/FT**3)"}, {1, 18, " (SCF/STB)  "},
        {1, 27, "   (BWPD)   "}, {2, 2, "   (KPA)    "}, {2, 13, "(MICRON**2) "},
        {3, 5, "   (SEC)    "}, {3, 17, "   (RAD)    "}, {4, 3, "CP*CC/M/PSI "},
        {4, 26, "  (1/PSI)   "},
    };
    for (const Case& c : cases) {
        use_units(c.utype);
        EXPECT_EQ(UNITLB.LABEL(c.k), c.label) << "set " << c.utype << " label " << c.k;
    }
    // Checks the width of all 27 labels in all four sets, not just the sampled ones.
    for (int u = 1; u <= 4; ++u) {
        use_units(u);
        for (int k = 1; k <= 27; ++k) EXPECT_EQ(UNITLB.LABEL(k).size(), 12u) << u << " " << k;
    }
}

// Writes the block with put and returns the byte count, so a size equal to the sum of the member
// sizes shows the image has no padding.
template <class Block>
std::size_t image_size(const Block& b) {
    rt::RecordOut r;
    put(r, b);
    return r.data().size();
}

TEST(GridBlocks, ImagesHoldTheMembersInOrderWithoutGaps) {
    // UNITLB is 27 labels of 12 characters (324 bytes) and UNITCV is 17 doubles of 8 bytes (136
    // bytes).
    EXPECT_EQ(image_size(GRIDMP), 840048u);
    EXPECT_EQ(image_size(DEPTHS), 960024u);
    EXPECT_EQ(image_size(TRANS), 2000000u);
    EXPECT_EQ(image_size(ROCK), 1600800u);
    EXPECT_EQ(image_size(OUTCTL), 1088u);
    EXPECT_EQ(image_size(UNITLB), 324u);
    EXPECT_EQ(image_size(UNITCV), 136u);  // the 17 factors, not UTYPE

    // Members land at their offsets and come back unchanged.
    // The blocks are large: test copies live on the heap.
    auto d = std::make_unique<block::DEPTHS>();
    d->GROSS(1) = 2.5;
    d->GRAV = 9.806650161743164;
    d->GOC = 1234.5;
    rt::RecordOut out;
    put(out, *d);
    double grav = 0;
    // GRAV starts after 2 * MXCELL doubles, so the members written before it fill exactly that
    // many 8-byte slots.
    std::memcpy(&grav, out.data().data() + 8 * 2 * MXCELL, 8);
    EXPECT_EQ(grav, 9.806650161743164);
    auto back = std::make_unique<block::DEPTHS>();
    rt::RecordIn in(out.data());
    get(in, *back);
    // A false fail() means get found every byte it asked for in the image.
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(back->GROSS(1), 2.5);
    EXPECT_EQ(back->GOC, 1234.5);

    auto rock = std::make_unique<block::ROCK>();
    rock->RCOMP(MXKREG) = 4.0e-10;
    rock->PORP(1) = 0.25;
    rt::RecordOut rout;
    put(rout, *rock);
    rt::RecordIn rin(rout.data());
    auto rback = std::make_unique<block::ROCK>();
    get(rin, *rback);
    EXPECT_EQ(rback->RCOMP(MXKREG), 4.0e-10);
    EXPECT_EQ(rback->PORP(1), 0.25);
    // Zero bytes left means get reads exactly as many bytes as put writes.
    EXPECT_EQ(rin.remaining(), 0u);

    block::OUTCTL oc{};
    oc.OUTFLG(33, 5) = 1;
    oc.GRIOPN = 7;
    rt::RecordOut oout;
    put(oout, oc);
    std::int32_t last = 0;
    // 1084 is 1088 minus 4, the last int32 in the image, which is GRIOPN.
    std::memcpy(&last, oout.data().data() + 1084, 4);
    EXPECT_EQ(last, 7);
    rt::RecordIn oin(oout.data());
    block::OUTCTL oback{};
    get(oin, oback);
    EXPECT_EQ(oback.OUTFLG(33, 5), 1);
    EXPECT_EQ(oback.GRIOPN, 7);
}

TEST(GridBlocks, ActiveCellsAreNumberedInGridOrder) {
    GRIDMP.NX = 3;
    GRIDMP.NY = 3;
    GRIDMP.NZ = 2;
    // The predicate gets each cell number in grid order; with every cell active, IACT(n) equals n
    // for all 18 cells.
    number_active_cells([](int) { return true; });
    EXPECT_EQ(GRIDMP.NACT, 18);
    for (int n = 1; n <= 18; ++n) EXPECT_EQ(GRIDMP.IACT(n), n);

    // Cell 5 (I 2, J 2, K 1) inactive: the cells after it move down by one.
    number_active_cells([](int n) { return n != 5; });
    EXPECT_EQ(GRIDMP.NACT, 17);
    EXPECT_EQ(GRIDMP.IACT(4), 4);
    // An inactive cell keeps index 0, and NACT drops from 18 to 17.
    EXPECT_EQ(GRIDMP.IACT(5), 0);
    EXPECT_EQ(GRIDMP.IACT(6), 5);
    EXPECT_EQ(GRIDMP.IACT(18), 17);
}

}  // namespace
