// The pattern tools: row sorts, level-1 fill, the position map and the scatter, in memory and
// with the map on its scratch unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cgldp/cgldp.hpp"
#include "tests/cgldp/support.hpp"

using namespace cgldp;
using cgldp_test::solver_pattern;

namespace {

IView iv(std::vector<int>& v) { return IView(v.data(), (std::ptrdiff_t)v.size()); }
CIView cv(const std::vector<int>& v) { return CIView(v.data(), (std::ptrdiff_t)v.size()); }

}  // namespace

TEST(Pattern, RowSorts) {
    // Row 5 of a pattern of N = 9 (rows 1 to 4 empty), as given, by ASCEND and by LDUORD.
    struct Case {
        std::vector<int> row, ascend, ldu;
    };
    for (const Case& c : {Case{{7, 3, 5}, {3, 5, 7}, {3, 5, 7}}, Case{{7, 5, 3}, {3, 5, 7}, {3, 5, 7}},
                          Case{{9, 7, 5, 3, 1}, {1, 3, 5, 7, 9}, {3, 1, 5, 9, 7}},
                          Case{{5, 9, 1}, {1, 5, 9}, {1, 5, 9}}}) {
        const int L = (int)c.row.size();
        std::vector<int> IA = {1, 1, 1, 1, 1, 1 + L, 1 + L, 1 + L, 1 + L, 1 + L};
        std::vector<int> out(L), w(9);
        std::vector<float> key(9);
        ASCEND(9, cv(IA), cv(c.row), iv(out), FView(key.data(), 9));
        EXPECT_EQ(out, c.ascend);
        LDUORD(9, cv(IA), cv(c.row), iv(out), iv(w));
        EXPECT_EQ(out, c.ldu);
        std::vector<int> in_place = c.row;
        LDUORD(9, cv(IA), cv(in_place), iv(in_place), iv(w));
        EXPECT_EQ(in_place, c.ldu);
    }
}

TEST(Pattern, LevelOneFill) {
    struct Case {
        const char* name;
        int NACT, NEQC;
        std::vector<int> IA, JA, IA1, JA1, ID;
    };
    const std::vector<Case> cases = {
        {"tridiagonal: no fill", 3, 1, {1, 3, 6, 8}, {1, 2, 1, 2, 3, 2, 3}, {1, 3, 6, 8},
         {1, 2, 1, 2, 3, 2, 3}, {1, 4, 7}},
        {"2 x 2 five-point", 4, 1, {1, 4, 7, 10, 13}, {1, 2, 3, 1, 2, 4, 1, 3, 4, 2, 3, 4},
         {1, 4, 8, 12, 15}, {1, 2, 3, 1, 2, 3, 4, 1, 2, 3, 4, 2, 3, 4}, {1, 5, 10, 14}},
        // Two cells of three equations in a row: the three rows of a cell share one column set.
        {"two cells, NEQC 3", 2, 3, {1, 7, 13, 19, 25, 31, 37},
         {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6,
          1, 2, 3, 4, 5, 6},
         {1, 7, 13, 19, 25, 31, 37}, {}, {1, 8, 15, 22, 29, 36}},
    };
    for (const Case& c : cases) {
        const int N = c.NACT * c.NEQC;
        std::vector<int> IA1(N + 1), JA1(100), ID(N), list(N), nunknd(c.NACT, c.NEQC);
        int JADIM = 0, IERR = -1;
        NXTLVL(N, JADIM, 100, iv(IA1), iv(JA1), iv(ID), cv(c.IA), cv(c.JA), iv(list), c.NACT,
               c.NEQC, cv(nunknd), IERR);
        EXPECT_EQ(IERR, 0) << c.name;
        EXPECT_EQ(IA1, c.IA1) << c.name;
        JA1.resize(JADIM);
        EXPECT_EQ(JA1, c.JA1.empty() ? c.JA : c.JA1) << c.name;
        EXPECT_EQ(ID, c.ID) << c.name;
        // Too little room: the equation at which it ran out.
        NXTLVL(N, JADIM, 6, iv(IA1), iv(JA1), iv(ID), cv(c.IA), cv(c.JA), iv(list), c.NACT,
               c.NEQC, cv(nunknd), IERR);
        EXPECT_EQ(IERR, c.NACT == 3 ? 3 : 2) << c.name;
    }
}

TEST(Pattern, MapAndScatter) {
    // The 2 x 2 five-point pattern at level 1: JADIM 14 against NZJ 12; the map places every
    // coefficient at its column and the fill positions get 0.0.
    const std::vector<int> IA = {1, 4, 7, 10, 13}, JA = {1, 3, 2, 4, 1, 2, 1, 3, 4, 2, 4, 3};
    CGLPAR.IAUXIN = 0;
    const auto s = solver_pattern(11, 4, 1, 0, IA, JA);
    EXPECT_EQ(s.IOFLAG, 11);
    EXPECT_EQ(s.JADIM, 14);
    EXPECT_EQ(s.IINFCG[0], 4 + 12 + 2);
    EXPECT_EQ(s.IINFCG[1], 2 * 4 + 12 + 1);  // rows 1 and 2 were out of L, D, U order: a copy
    std::vector<double> A(14, -1.0), save(12);
    for (int k = 1; k <= 12; ++k) A[k - 1] = 10.0 * k;
    std::vector<int> map(s.CGIWK.begin() + 6, s.CGIWK.begin() + 18);
    DREORD(12, 14, 0, save.data(), A.data(), map.data());
    EXPECT_EQ(std::count(A.begin(), A.end(), 0.0), 2);
    for (int i = 1; i <= 4; ++i)
        for (int k = IA[i - 1]; k < IA[i]; ++k)
            EXPECT_EQ(s.JA[s.map(k) - 1], JA[k - 1]) << k;

    // Identical patterns map to themselves.
    const auto same = solver_pattern(11, 3, 1, 0, {1, 3, 6, 8}, {1, 2, 1, 2, 3, 2, 3});
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(same.map(k), k);

    // With the map on unit 42 in records shorter than the reader's pieces, the scatter is the same.
    std::vector<double> B(14, -1.0);
    for (int k = 1; k <= 12; ++k) B[k - 1] = 10.0 * k;
    rewind_scratch(42);
    map_write(42, map.data(), 12, 5);
    CGLPAR.IAUXIN = 2;
    std::vector<int> buffer(3);
    DREORD(12, 14, 3, save.data(), B.data(), buffer.data());
    CGLPAR.IAUXIN = 0;
    EXPECT_EQ(B, A);
}

TEST(Pattern, LevelZeroSortsRowsOutOfOrder) {
    // Row 2 is out of order: the message, the sorted rows, the map and the diagonals.
    const std::vector<int> IA = {1, 3, 6, 8}, JA = {1, 2, 3, 1, 2, 2, 3};
    testing::internal::CaptureStderr();
    const auto s = solver_pattern(10, 3, 1, 0, IA, JA);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(" JA NOT IN ASCENDING ORDER WITHIN EACH ROW.\r\n"), std::string::npos);
    EXPECT_NE(err.find(" PROGRAM WILL USE        7 WORDS MORE STORAGE IN CALCULATING LEVEL 0 POINTERS"),
              std::string::npos);
    EXPECT_NE(err.find("\r\n\r\n " + std::string(120, '$') + "\r\n\r\n"), std::string::npos);
    EXPECT_EQ(s.JA, (std::vector<int>{1, 2, 1, 2, 3, 2, 3}));
    EXPECT_EQ(s.CGIWK[3], 1);  // the map flag
    EXPECT_EQ(s.CGIWK[4], 7);
    EXPECT_EQ((std::vector<int>{s.ID(1), s.ID(2), s.ID(3)}), (std::vector<int>{1, 4, 7}));
    EXPECT_EQ((std::vector<int>{s.map(3), s.map(4), s.map(5)}), (std::vector<int>{5, 3, 4}));
    EXPECT_EQ(s.IINFCG[0], 3 + 7 + 2);
    EXPECT_EQ(s.IINFCG[1], 3);

    // In order: no message, flag 0, N + 2 integer words.
    testing::internal::CaptureStderr();
    const auto t = solver_pattern(10, 3, 1, 0, IA, {1, 2, 1, 2, 3, 2, 3});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(t.CGIWK[3], 0);
    EXPECT_EQ(t.IINFCG[0], 5);
    EXPECT_EQ(t.IINFCG[1], 0);
}
