// SETWEL on the small well fixture: the couplings of each completion cell in the order of its
// primary unknowns, then the diagonal, the row scaled so that the diagonal is -1 for a rate row
// and +1 for every other row; a shut well keeps its PWF (row 1 x dPWF = 0).
#include <vector>

#include "simulator/state/phase_states.hpp"
#include "tests/simulator/wells/wellctl_fixture.hpp"

namespace {

using namespace wellctl_test;
using Setwel = Wells;

TEST_F(Setwel, ScaledRowsInTheOrderOfThePrimaryUnknowns) {
    EQTAB.NEQPH(1) = 3;
    EQTAB.IVARST(2, 1) = 1, EQTAB.IVARST(2, 2) = 3, EQTAB.IVARST(2, 3) = 5;  // P SO RS
    add_well(1, 1, {1, 2}, "PROD1");
    add_well(2, 2, {3}, "INJ1");
    add_well(3, 1, {3}, "SHUT");
    for (int c = 1; c <= 4; ++c)
        for (int j = 1; j <= 5; ++j) JACBLK.CPLW(c, j) = 10.0 * c + j;
    JACBLK.WEQDG(1) = -4.0, JACBLK.WEQRH(1) = 2.0;   // a rate row
    JACBLK.WEQDG(2) = -0.5, JACBLK.WEQRH(2) = -1.0;  // an injector's rate row
    JACBLK.WEQDG(3) = 1.0, JACBLK.WEQRH(3) = 0.0;    // shut
    for (int j = 1; j <= 5; ++j) JACBLK.CPLW(4, j) = 0.0;
    std::vector<double> A(20, -9.0), RHS(4, -9.0);
    int IPOS = 2, IROW = 1;
    SETWEL(20, A.data(), 4, RHS.data(), IPOS, IROW);
    EXPECT_EQ(IPOS, 2 + 7 + 4 + 4);
    EXPECT_EQ(IROW, 4);
    const std::vector<double> row1 = {11 / 4.0, 13 / 4.0, 15 / 4.0, 21 / 4.0, 23 / 4.0, 25 / 4.0, -1.0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(A[2 + i], row1[i]);
    EXPECT_EQ(RHS[1], 0.5);
    EXPECT_EQ(A[2 + 7 + 3], -1.0);
    EXPECT_EQ(A[2 + 7], 31 / 0.5);
    EXPECT_EQ(RHS[2], -2.0);
    EXPECT_EQ(A[2 + 7 + 4 + 3], 1.0);
    EXPECT_EQ(A[2 + 7 + 4], 0.0);
    EXPECT_EQ(RHS[3], 0.0);
    EXPECT_EQ(A[0], -9.0);
    EXPECT_EQ(RHS[0], -9.0);
}

}  // namespace
