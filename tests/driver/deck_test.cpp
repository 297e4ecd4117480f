// The deck writer: fixed records, grid size, cell blocks in cell order, the TIME card.
#include <gtest/gtest.h>

#include <algorithm>

#include "driver/driver.hpp"
#include "driver/parametr.hpp"
#include "tests/driver/case_files.hpp"

using namespace tcase;

namespace {

// Sets the grid in parametr and fills four maps whose values encode their cell, so a deck record
// shows which cell it came from: perm = i + 100 j + 10000 k, which gives 10102 for j = 1, i = 2, k
// = 1.
struct deck_maps {
    darray<double> perm, poro, pres, soil;
    explicit deck_maps(int nx, int ny, int nz) {
        tcase::set_grid(nx, ny, nz);
        for (darray<double>* a : {&perm, &poro, &pres, &soil}) a->allocate(ny, nx, nz);
        for (int k = 1; k <= nz; ++k)
            for (int j = 1; j <= ny; ++j)
                for (int i = 1; i <= nx; ++i) {
                    perm(j, i, k) = i + 100.0 * j + 10000.0 * k;
                    poro(j, i, k) = 0.2 + 0.00001 * i;
                    pres(j, i, k) = 2000.0 + i + 0.5 * j;
                    soil(j, i, k) = 0.7;
                }
    }
};

// Returns r.size() when text is absent, which the tests use to check that a card is missing.
std::size_t index_of(const std::vector<std::string>& r, const std::string& text) {
    return std::find(r.begin(), r.end(), text) - r.begin();
}

// Fixed cards are blank-padded to 60 or 70 columns, so the expected texts are padded the same way.
std::string pad(const std::string& s, std::size_t w) { return s + std::string(w - s.size(), ' '); }

}  // namespace

TEST(Deck, InitialRunDeck) {
    temp_dir dir;
    in_dir here(dir.path);
    deck_maps m(50, 50, 1);
    m.perm(1, 1, 1) = 98.987499;
    // The last argument 0 writes an initial-run deck, with uniform saturations and no PRESS block;
    // -1 in the next test writes per-cell blocks.
    KOVRA_INITIALIZE(m.perm, m.poro, m.pres, m.soil, 30.44, 0);
    const std::vector<std::string> r = records("KOVRA.deck");
    // 251 fixed records plus 4 cell blocks of 50 × 50 = 2500 values give 10251.
    ASSERT_EQ(r.size(), 10251u);
    std::size_t bytes = 0;
    // The +2 counts the CR LF that records strips from each record.
    for (const std::string& s : r) bytes += s.size() + 2;
    EXPECT_EQ(slurp("KOVRA.deck").size(), bytes);  // every record ends in CR LF

    EXPECT_EQ(r[0], "SIMULATOR  KOVRA");
    EXPECT_EQ(r[1], "*");
    EXPECT_EQ(r[2], pad("***********************************************************", 60));
    EXPECT_EQ(r[24], "MODELSIZE    50   50    1");
    EXPECT_EQ(r[58], pad("      500.00     1.20     0.9138    0.17474  9.28E-06    2.21E-04", 70));
    const std::string header = "  CELLS    1  50   1  50   1   1  =";
    ASSERT_EQ(header.size(), 35u);

    const std::size_t poro = index_of(r, pad("POROSITY", 60));
    EXPECT_EQ(poro, 122u);
    EXPECT_EQ(r[poro + 1], header);
    EXPECT_EQ(r[poro + 2], "   0.20001");
    const std::size_t xperm = index_of(r, pad("XPERM", 60));
    EXPECT_EQ(r[xperm + 1], header);
    EXPECT_EQ(r[xperm + 2], "    98.987");   // cell (1, 1)
    EXPECT_EQ(r[xperm + 3], " 10102.000");   // cell I = 2, J = 1: I runs fastest
    // +2 skips the card and header, and +50 moves to the next row; J = 2, I = 1 gives 1 + 200 +
    // 10000 = 10201.
    EXPECT_EQ(r[xperm + 52],  " 10201.000");  // cell I = 1, J = 2
    const std::size_t zperm = index_of(r, pad("ZPERM", 60));
    EXPECT_EQ(r[zperm + 2], "    19.798");  // single-precision 0.2 (a double 0.2 gives 19.797)

    const std::size_t ws = index_of(r, pad("WATERSAT", 60));
    EXPECT_EQ(r[ws + 1], pad("    ALL = .20", 60));
    const std::size_t os = index_of(r, pad("OILSAT", 60));
    EXPECT_EQ(r[os + 1], pad("    ALL = .80", 60));
    EXPECT_EQ(index_of(r, pad("PRESS", 60)), r.size());
    EXPECT_EQ(std::count(r.begin(), r.end(), header), 4);

    // 30.44 is written with one decimal as 30.4.
    EXPECT_EQ(r[r.size() - 2], "TIME  30.4");
    EXPECT_EQ(r.back(), "STOP");
    EXPECT_EQ(r[r.size() - 3], pad("*==============================================", 60));
}

TEST(Deck, RerunDeckAndTimeCard) {
    temp_dir dir;
    in_dir here(dir.path);
    deck_maps m(50, 50, 1);
    KOVRA_INITIALIZE(m.perm, m.poro, m.pres, m.soil, 0.04, -1);
    std::vector<std::string> r = records("KOVRA.deck");
    // The rerun deck has 7502 more records: two saturation blocks change from a one-line ALL to a
    // header plus 2500 values (+2500 each), and PRESS adds its card, header and 2500 values.
    ASSERT_EQ(r.size(), 17753u);
    const std::size_t ws = index_of(r, pad("WATERSAT", 60));
    EXPECT_EQ(r[ws + 1], "  CELLS    1  50   1  50   1   1  =");
    EXPECT_EQ(r[ws + 2], "     0.300");
    const std::size_t os = index_of(r, pad("OILSAT", 60));
    EXPECT_EQ(r[os - 1], pad("*===========================================================", 60));
    EXPECT_EQ(r[os + 2], "     0.700");
    const std::size_t pr = index_of(r, pad("PRESS", 60));
    ASSERT_LT(pr, r.size());
    // Cell (1, 1) has 2000 + 1 + 0.5 = 2001.5, and the next record is I = 2, giving 2002.5.
    EXPECT_EQ(r[pr + 2], "  2001.500");
    EXPECT_EQ(r[pr + 3], "  2002.500");
    EXPECT_EQ(r[r.size() - 2], "TIME   0.0");

    // A later initial-run deck replaces the longer rerun deck whole.
    KOVRA_INITIALIZE(m.perm, m.poro, m.pres, m.soil, 999.9, 0);
    r = records("KOVRA.deck");
    EXPECT_EQ(r.size(), 10251u);
    EXPECT_EQ(r[r.size() - 2], "TIME 999.9");
}

TEST(Deck, LayersRunOutermost) {
    temp_dir dir;
    in_dir here(dir.path);
    deck_maps m(41, 45, 2);
    KOVRA_INITIALIZE(m.perm, m.poro, m.pres, m.soil, 30.0, 0);
    const std::vector<std::string> r = records("KOVRA.deck");
    // 251 fixed records plus 4 blocks of 41 × 45 × 2 = 3690 cells.
    EXPECT_EQ(r.size(), 251u + 4u * 41 * 45 * 2);
    EXPECT_EQ(r[24], "MODELSIZE    41   45    2");
    const std::size_t xperm = index_of(r, pad("XPERM", 60));
    EXPECT_EQ(r[xperm + 1], "  CELLS    1  41   1  45   1   2  =");
    // 1 + 100 + 20000 = 20101 sits after the 41 × 45 cells of layer 1.
    EXPECT_EQ(r[xperm + 2 + 41 * 45], " 20101.000");  // first cell of layer 2
    // Every well stays completed in layer 1.
    EXPECT_LT(index_of(r, pad("    25   25    1     -1   0.14585", 60)), r.size());
    EXPECT_EQ(r[r.size() - 2], "TIME  30.0");
}
