// The pattern of the Newton matrix.
#include <gtest/gtest.h>

#include "tests/spardp/fixture.hpp"

using namespace spardp_test;

namespace {

std::vector<int> row(const Pattern& p, int r) {
    return std::vector<int>(p.JA.begin() + (p.IA[r - 1] - 1), p.JA.begin() + (p.IA[r] - 1));
}
std::vector<int> range(int a, int b) {
    std::vector<int> v;
    for (int i = a; i <= b; ++i) v.push_back(i);
    return v;
}

}  // namespace

TEST(Pointa, TwoCellsAndOneWell) {
    const Model m = make_model(2, 1, 1, 3, {}, {{{2, 1, 1}}});
    const Pattern p = pointa(m);
    EXPECT_EQ(p.IA, (std::vector<int>{1, 7, 13, 19, 26, 33, 40, 44}));
    EXPECT_EQ(p.NNZ, 43);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(row(p, r), range(1, 6));
    for (int r = 4; r <= 6; ++r) EXPECT_EQ(row(p, r), range(1, 7));
    EXPECT_EQ(row(p, 7), (std::vector<int>{4, 5, 6, 7}));
}

TEST(Pointa, SingleCellNoWells) {
    const Model m = make_model(1, 1, 1, 2);
    const Pattern p = pointa(m);
    EXPECT_EQ(p.NNZ, 4);
    EXPECT_EQ(p.IA, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(p.JA, (std::vector<int>{1, 2, 1, 2}));
}

TEST(Pointa, NoFalseNeighbours) {
    // 3 x 2 x 1 with the middle cell of the first line inactive: cells 1 and 3 are no neighbours
    // through it, and cell 3 (I = NX) does not reach cell 4 (the start of the next line).
    const Model m = make_model(3, 2, 1, 1, {2});
    ASSERT_EQ(m.NACT, 5);
    const Pattern p = pointa(m);
    // Active numbers: grid 1 -> 1, 3 -> 2, 4 -> 3, 5 -> 4, 6 -> 5.
    EXPECT_EQ(row(p, 1), (std::vector<int>{1, 3}));
    EXPECT_EQ(row(p, 2), (std::vector<int>{2, 5}));
    EXPECT_EQ(row(p, 3), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(row(p, 4), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(row(p, 5), (std::vector<int>{2, 4, 5}));
}

TEST(Pointa, FullStencilOrderIn3D) {
    // The centre cell of 3 x 3 x 3 sees K-1, J-1, I-1, itself, I+1, J+1, K+1, two unknowns each.
    const Model m = make_model(3, 3, 3, 2);
    const Pattern p = pointa(m);
    const int c = m.grid(2, 2, 2);
    std::vector<int> want;
    for (int d : {c - 9, c - 3, c - 1, c, c + 1, c + 3, c + 9}) {
        want.push_back(2 * d - 1);
        want.push_back(2 * d);
    }
    EXPECT_EQ(row(p, 2 * c - 1), want);
    EXPECT_EQ(row(p, 2 * c), want);
}

TEST(Pointa, WellsThreeAndOneInOneCell) {
    // Wells 1..3; well 3 is completed in cell 1 first, well 1 afterwards in the same cell; well 2
    // has no completions.
    const Model m = make_model(2, 1, 1, 2, {}, {{{1, 1, 1}}, {}, {{1, 1, 1}, {2, 1, 1}}});
    const Pattern p = pointa(m);
    EXPECT_EQ(m.NUNK(), 7);
    for (int r = 1; r <= 2; ++r) EXPECT_EQ(row(p, r), (std::vector<int>{1, 2, 3, 4, 5, 7}));
    for (int r = 3; r <= 4; ++r) EXPECT_EQ(row(p, r), (std::vector<int>{1, 2, 3, 4, 7}));
    EXPECT_EQ(row(p, 5), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(row(p, 6), (std::vector<int>{6}));  // no completions: its diagonal alone
    EXPECT_EQ(row(p, 7), (std::vector<int>{1, 2, 3, 4, 7}));
}

TEST(Pointa, WellRowFollowsCompletionOrder) {
    const Model m = make_model(3, 1, 1, 1, {}, {{{3, 1, 1}, {1, 1, 1}}});
    const Pattern p = pointa(m);
    EXPECT_EQ(row(p, 4), (std::vector<int>{3, 1, 4}));
}

TEST(Pointa, CapacityIsNeverExceeded) {
    const Model m = make_model(2, 1, 1, 3, {}, {{{2, 1, 1}}});
    std::vector<int> IA(8), JA(20, -7);
    int NNZ = 0;
    const int rc = spardp::POINTA(m.NX, m.NY, m.NZ, m.NACT, m.NEQC, m.NUNK(), m.NWELLS, m.v(m.IACT),
                                  m.v(m.LSTHED), m.v(m.LSTWEL), m.v(m.LSTCMP), m.v(m.NWCOMP),
                                  m.v(m.IWCOMP), m.v(m.NCMPCL), IView(IA.data(), 8),
                                  IView(JA.data(), 10), 10, NNZ);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(NNZ, 43);
    EXPECT_EQ(IA.back(), 44);
    for (int i = 10; i < 20; ++i) EXPECT_EQ(JA[i], -7);
}
