// The band-solver entries: every road stops the run.
#include <gtest/gtest.h>

#include "tests/spardp/fixture.hpp"

using namespace spardp_test;

namespace {

// The records a band-solver entry writes to CASE.PRN before it stops: a blank record, then four
// lines, the first naming `routine`.
std::vector<std::string> band_message(const std::string& routine) {
    return {"",
            "  YOU HAVE ENTERED SUBROUTINE " + routine + ", WHICH IS USED WITH THE BAND SOLVER.",
            "  THE BAND SOLVER IS ONLY AVAILABLE ON THE CRAY-XMP.",
            "  CHOSE A DIFFERENT MATH OPTION.",
            "  PROGRAMMED STOP."};
}

// Calls BNDSET on model `m` with a work array of `words` doubles, a fresh SOLSLT and NZMAT, IWNEXT
// zeroed. Its outputs are never read, since every test expects the call to end the process.
void bndset(const Model& m, std::size_t words) {
    std::vector<double> work(words);
    block::SOLSLT slt{};
    int NZMAT = 0;
    int IWNEXT = 0;
    spardp::BNDSET(NZMAT, IWNEXT, m.NUNK(), m.NEQC, m.NX, m.NY, m.NZ, m.NACT, m.NWELLS, m.v(m.IACT),
                   m.v(m.LSTHED), m.v(m.LSTWEL), m.v(m.LSTCMP), m.v(m.NWCOMP), m.v(m.IWCOMP),
                   m.v(m.NCMPCL), 10, spardp::DView(work.data(), (std::ptrdiff_t)words), slt,
                   spardp::Units{});
}

}  // namespace

TEST(Band, BndsetStopsInDimenAfterThePattern) {
    const Model m = make_model(4, 3, 2, 3, {5}, {{{1, 1, 1}}});
    Reports r("bndset");
    // The units are opened inside the death-test block, so the child process writes the report
    // files and the parent reads them after it exits.
    EXPECT_EXIT(
        {
            r.open();
            bndset(m, 200000);
        },
        testing::ExitedWithCode(1), "");
    EXPECT_EQ(r.lines("CASE.PRN"), band_message("DIMEN"));
    EXPECT_TRUE(r.lines("CASE.DBG").empty());
    EXPECT_TRUE(r.lines("CASE.SUM").empty());
}

// 2 x 1 x 1 grid with 3 equations per cell and one well: N = 3 * 2 + 1 = 7, so 7 + 120001 = 120008
// words are needed. 120007 is one short, so the box shows 120008 required, 120007 available and an
// increase of 1.
TEST(Band, BndsetShortfall) {
    // N + 120,001 words are needed for the ordering.
    const Model m = make_model(2, 1, 1, 3, {}, {{{2, 1, 1}}});
    Reports r("bndset_short");
    EXPECT_EXIT(
        {
            r.open();
            bndset(m, 120007);
        },
        testing::ExitedWithCode(1), "");
    const auto box = shortfall_box("BNDSET", 120008, 120007);
    EXPECT_EQ(r.lines("CASE.PRN"), box);
    EXPECT_EQ(r.lines("CASE.DBG"), box);
    EXPECT_EQ(r.lines("CASE.SUM"), box);
}

TEST(Band, Eqsol2ScratchCheckThenGenbaj) {
    // M = 6, B = 4, W = 1: 2 + 24 + 10 + 10 + 2 = 48 words.
    struct Case {
        long long LSCR;
        bool shortfall;
    };
    // 47 and 48 straddle the 48-word need. The short case writes the box to all three files. The
    // exact case passes the check and stops in GENBAJ with the band message on CASE.PRN only.
    for (const Case& c : {Case{47, true}, Case{48, false}}) {
        Reports r("eqsol2");
        EXPECT_EXIT(
            {
                r.open();
                block::SOLSLT slt{};
                spardp::EQSOL2(0, nullptr, 0, nullptr, 7, nullptr, nullptr, c.LSCR, nullptr, 6, 4,
                               1, slt, spardp::Units{});
            },
            testing::ExitedWithCode(1), "");
        if (c.shortfall) {
            const auto box = shortfall_box("EQSOL2", 48, 47);
            EXPECT_EQ(r.lines("CASE.DBG"), box);
            EXPECT_EQ(r.lines("CASE.SUM"), box);
            EXPECT_EQ(r.lines("CASE.PRN"), box);
        } else {
            EXPECT_EQ(r.lines("CASE.PRN"), band_message("GENBAJ"));
            EXPECT_TRUE(r.lines("CASE.DBG").empty());
        }
    }
}

TEST(Band, BsolimMessage) {
    Reports r("bsolim");
    EXPECT_EXIT(
        {
            r.open();
            spardp::BSOLIM(6);
        },
        testing::ExitedWithCode(1), "");
    EXPECT_EQ(r.lines("CASE.PRN"), band_message("BSOLIM"));
}
