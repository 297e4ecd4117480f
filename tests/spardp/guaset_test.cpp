// The direct solver set-up: slot layout, the model size box, its stops, and the measured sizes
// of the large 2-D models.
#include <gtest/gtest.h>

#include "tests/spardp/fixture.hpp"

using namespace spardp_test;

namespace {

std::vector<std::string> model_size_box(long long n1, long long nz, long long nu, long long nl,
                                        long long used, long long total) {
    return {"     _______________________________________________________",
            "     I                                                     I",
            "     I               MODEL SIZE INFORMATION                I",
            "     I_____________________________________________________I",
            "",
            "      TOTAL NUMBER OF EQUATIONS PLUS ONE         " + i10(n1),
            "      SIZE OF COEFFICIENT MATRIX                 " + i10(nz),
            "      SIZE OF UPPER FACTORED MATRIX              " + i10(nu),
            "      SIZE OF LOWER FACTORED MATRIX              " + i10(nl),
            "      SPACE RESERVED FOR MATRIX POINTERS         " + i10(used),
            "      TOTAL SPACE REQUIRED FOR LINEAR",
            "        EQUATION SOLVER                          " + i10(total),
            ""};
}

}  // namespace

TEST(Guaset, TwoCellSlotsAndModelSizeBox) {
    const Model m = make_model(2, 1, 1, 3, {}, {{{2, 1, 1}}});
    Reports r("guaset_two");
    r.open();
    Layout s;
    guaset(m, s, 200000, 1);
    r.close();
    const int starts[] = {1, 9, 17, 25, 68, 76, 84, 102};
    const int lengths[] = {8, 8, 8, 43, 8, 8, 18, 18};
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(s.SLT.IPSLOT(k), starts[k - 1]) << "slot " << k;
        EXPECT_EQ(s.SLT.LNSLOT(k), lengths[k - 1]) << "slot " << k;
    }
    EXPECT_EQ(s.IWNEXT, 120);
    EXPECT_EQ(s.NZMAT, 43);
    EXPECT_EQ(s.ints(1, 7), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));  // INVP
    EXPECT_EQ(s.ints(2, 7), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));  // PERM
    EXPECT_EQ(s.ints(3, 8), (std::vector<int>{1, 7, 13, 19, 26, 33, 40, 44}));
    EXPECT_EQ(s.ints(5, 8), (std::vector<int>{1, 6, 10, 13, 16, 18, 19, 19}));
    EXPECT_EQ(s.ints(6, 8), (std::vector<int>{1, 1, 2, 4, 7, 11, 16, 19}));
    EXPECT_EQ(s.ints(8, 18), (std::vector<int>{1, 1, 2, 1, 2, 3, 1, 2, 3, 4, 1, 2, 3, 4, 5, 4, 5, 6}));
    EXPECT_EQ(r.lines("CASE.PRN"), model_size_box(8, 43, 18, 18, 119, 208));
    EXPECT_TRUE(r.lines("CASE.DBG").empty());
    EXPECT_TRUE(r.lines("CASE.SUM").empty());
}

TEST(Guaset, QuietWithoutDebugAndAgainFromWordOne) {
    Reports r("guaset_quiet");
    r.open();
    Layout s;
    guaset(make_model(3, 3, 2, 2, {}, {{{1, 1, 1}}}), s, 200000, 0);
    const int first = s.IWNEXT;
    // A second set-up on a smaller model starts again at word 1 and moves IWNEXT.
    s.SLT = {};
    guaset(make_model(2, 1, 1, 3, {}, {{{2, 1, 1}}}), s, 200000, -1);
    r.close();
    EXPECT_GT(first, 120);
    EXPECT_EQ(s.IWNEXT, 120);
    EXPECT_TRUE(r.lines("CASE.PRN").empty());
}

TEST(Guaset, ShortfallBoxes) {
    // The ordering areas need 2N + 120,002 words; the pattern gets the rest of the array and
    // never runs past its end; the two lists behind the factor slots need their room too.
    struct Case {
        int n, neqc;
        long long words, required;
    };
    const Model two = make_model(2, 1, 1, 3, {}, {{{2, 1, 1}}});
    const Model big = make_model(70, 70, 1, 3);  // N = 14,700, NNZ = 217,980
    for (const Case& c : {Case{2, 3, 120015, 120016}, Case{70, 3, 149402, 3 * 14700 + 3 + 217980},
                          Case{70, 3, 262093, 7 * 14700 + 7 + 217980}}) {
        const Model& m = c.n == 2 ? two : big;
        Reports r("guaset_short");
        EXPECT_EXIT(
            {
                r.open();
                Layout s;
                guaset(m, s, c.words);
            },
            testing::ExitedWithCode(1), "");
        const auto box = shortfall_box("GUASET", c.required, c.words);
        EXPECT_EQ(r.lines("CASE.PRN"), box);
        EXPECT_EQ(r.lines("CASE.DBG"), box);
        EXPECT_EQ(r.lines("CASE.SUM"), box);
    }
}

TEST(Guaset, WellCompletedTwiceStopsInSymfac) {
    const Model m = make_model(3, 1, 1, 2, {}, {{{2, 1, 1}, {2, 1, 1}}});
    Reports r("guaset_twice");
    EXPECT_EXIT(
        {
            r.open();
            Layout s;
            guaset(m, s, 200000, 1);
        },
        testing::ExitedWithCode(1), "");
    EXPECT_EQ(r.lines("CASE.PRN"), (std::vector<std::string>{"  DUPLICATE ENTRY IN EQUATION            3",
                                                             "  CHECK INPUT DATA TO SYMFAC "}));
    EXPECT_TRUE(r.lines("CASE.DBG").empty());
    EXPECT_TRUE(r.lines("CASE.SUM").empty());
}

TEST(Guaset, FillCapacitiesSplitTheFreeWords) {
    // A work array just large enough for the ordering areas leaves F free words between slot 7
    // and the two lists: NJU = F / 2, NJL = F - NJU; the lower count is checked first.
    const Model m = make_model(30, 30, 1, 3);
    const int N = m.NUNK();
    Layout big;
    guaset(m, big, 2000000);
    const int NU = big.SLT.LNSLOT(7);
    ASSERT_EQ(big.SLT.LNSLOT(8), NU);
    const long long words = 2LL * N + 120002;
    const long long F = words + 1 - 2LL * (N + 1) - big.SLT.IPSLOT(7);
    ASSERT_LT(F, 2LL * NU) << "the model must not fit";
    const long long NJU = F / 2, NJL = F - NJU;
    // The row in which the lower or the upper count first passes its capacity.
    const int* IL = big.slot(6);
    const int* IU = big.slot(5);
    int k = 1;
    bool lower = false;
    for (; k <= N; ++k) {
        if (IL[k] - 1 > NJL) { lower = true; break; }
        if (IU[k] - 1 > NJU) break;
    }
    ASSERT_LE(k, N);
    Reports r("guaset_fill");
    EXPECT_EXIT(
        {
            r.open();
            Layout s;
            guaset(m, s, words);
        },
        testing::ExitedWithCode(1), "");
    const std::string which = lower ? "JL" : "JU";
    EXPECT_EQ(r.lines("CASE.PRN"),
              (std::vector<std::string>{
                  "  DIMENSION OF " + which + " ARRAY EXCEEDED ON EQUATION " +
                      std::string(12 - std::to_string(k).size(), ' ') + std::to_string(k) + " OF " +
                      std::string(12 - std::to_string(N).size(), ' ') + std::to_string(N),
                  "  DIMENSION OF " + which + " ARRAY = " +
                      std::string(12 - std::to_string(lower ? NJL : NJU).size(), ' ') +
                      std::to_string(lower ? NJL : NJU) + " IN SYMFAC "}));
}

// The sizes measured on the 2-D models with three unknowns per cell, no wells, MXWORK words.
TEST(Guaset, Model120x120FitsAnd125x125StopsInEqsol1) {
    struct Case {
        int n, NU;
        long long total;
    };
    Layout s;
    for (const Case& c : {Case{120, 5547060, 18317345}, Case{125, 6252384, 20576282}}) {
        const Model m = make_model(c.n, c.n, 1, 3);
        const int N = m.NUNK();
        Reports r("guaset_big");
        r.open();
        guaset(m, s, MXWORK, 1);
        r.close();
        EXPECT_EQ(s.SLT.LNSLOT(7), c.NU);
        EXPECT_EQ(s.SLT.LNSLOT(8), c.NU);
        const auto lines = r.lines("CASE.PRN");
        ASSERT_EQ(lines.size(), 13u);
        EXPECT_EQ(lines[11], "        EQUATION SOLVER                          " + i10(c.total));
        const long long LSCR = MXWORK - (s.IWNEXT + (long long)s.NZMAT + 3LL * N - 1);
        if (c.n == 120) {
            EXPECT_GE(LSCR, N + c.NU);
            continue;
        }
        EXPECT_EQ(LSCR, 5722977);
        // The first solve: the scratch check stops before anything is read.
        Reports r2("eqsol1_big");
        EXPECT_EXIT(
            {
                r2.open();
                spardp::EQSOL1(s.IWNEXT - 1, s.data(), s.NZMAT, nullptr, N, nullptr, nullptr,
                               LSCR, nullptr, s.SLT, spardp::Units{});
            },
            testing::ExitedWithCode(1), "");
        const auto box = shortfall_box("EQSOL1", 6299259, 5722977);
        EXPECT_EQ(r2.lines("CASE.DBG"), box);
        EXPECT_EQ(r2.lines("CASE.PRN"), box);
        EXPECT_EQ(r2.lines("CASE.SUM"), box);
    }
}
