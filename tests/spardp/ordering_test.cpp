// The alternate-diagonal order of the direct solver and the band orders.
#include <gtest/gtest.h>

#include <numeric>

#include "tests/spardp/fixture.hpp"

using namespace spardp_test;

namespace {

// The routine's return code (which grid-shape case it picked), and one entry per active cell in
// IPOS and ICELL: IPOS is indexed by active number and gives that cell's position in the new
// order, and ICELL gives the grid cell number found at each position.
struct Order {
    int icase = 0;
    std::vector<int> IPOS, ICELL;
};

// Runs one ordering routine on a model's active-cell map. ALTD4 takes eight arguments and BAORDR
// and MINB11 take a ninth option, so `opt` is only passed on to the latter two.
template <class F>
Order order_cells(const Model& m, F routine, int opt = -1) {
    Order o;
    o.IPOS.assign(m.NACT, 0);
    o.ICELL.assign(m.NACT, 0);
    // The `if constexpr` test means the call that does not fit the routine is never instantiated,
    // so one helper compiles for both signatures.
    if constexpr (std::is_invocable_v<F, CIView, int, IView, IView, int, int, int, int>)
        o.icase = routine(m.v(m.IACT), 0, IView(o.IPOS.data(), m.NACT), IView(o.ICELL.data(), m.NACT),
                          m.NX, m.NY, m.NZ, m.NACT);
    else
        o.icase = routine(m.v(m.IACT), 0, IView(o.IPOS.data(), m.NACT), IView(o.ICELL.data(), m.NACT),
                          m.NX, m.NY, m.NZ, m.NACT, opt);
    return o;
}

}  // namespace

TEST(Altd4, ThreeByTwo) {
    const Model m = make_model(3, 2, 1, 3);
    const Order o = order_cells(m, spardp::ALTD4);
    EXPECT_EQ(o.icase, 1);
    EXPECT_EQ(o.ICELL, (std::vector<int>{1, 5, 3, 4, 2, 6}));

    // ORDERX expands the cell order to unknowns, three per cell here and with no wells. Position 2
    // holds cell 5, so PERM places unknowns 13, 14 and 15 there, each cell's unknowns staying
    // together in their natural order.
    std::vector<int> INVP(18), PERM(18), IPOS(6), ICELL(6);
    spardp::ORDERX(3, 2, 1, 6, 3, 18, 0, m.v(m.IACT), IView(INVP.data(), 18), IView(PERM.data(), 18),
                   IView(IPOS.data(), 6), IView(ICELL.data(), 6));
    EXPECT_EQ(PERM, (std::vector<int>{1, 2, 3, 13, 14, 15, 7, 8, 9, 10, 11, 12, 4, 5, 6, 16, 17, 18}));
    // INVP undoes PERM: the unknown placed at position k maps back to k, for each of the 18
    // positions.
    for (int k = 1; k <= 18; ++k) EXPECT_EQ(INVP[PERM[k - 1] - 1], k);
}

// One unknown per cell. The nine odd-sum cells take positions 1 to 9 and the nine even-sum cells
// take positions 10 to 18.
TEST(Altd4, ThreeByThreeByTwo) {
    const Model m = make_model(3, 3, 2, 1);
    const Order o = order_cells(m, spardp::ALTD4);
    EXPECT_EQ(o.icase, 2);
    EXPECT_EQ(o.ICELL, (std::vector<int>{1, 11, 13, 3, 5, 7, 15, 17, 9, 10, 2, 4, 12, 14, 16, 6, 8, 18}));
}

// The six strict orderings of NX, NY and NZ each pick a distinct case. For example, 4 x 3 x 2 (NX
// > NY > NZ) gives 1 and 2 x 4 x 3 (NY > NZ > NX) gives 6. With ties several conditions hold at
// once, and the case checked last wins.
TEST(Altd4, LastConditionThatHoldsDecides) {
    struct Case { int nx, ny, nz, icase; };
    const Case cases[] = {
        {4, 3, 2, 1}, {3, 4, 2, 2}, {3, 2, 4, 3}, {4, 2, 3, 4}, {2, 3, 4, 5}, {2, 4, 3, 6},
        {3, 3, 3, 6},  // all equal: every condition holds
        {3, 3, 2, 2},  // NX = NY > NZ
        {3, 2, 2, 4},  // NX > NY = NZ
        {2, 2, 3, 5},  // NX = NY < NZ
        {2, 3, 3, 6},  // NX < NY = NZ
        {3, 2, 3, 4},  // NY < NX = NZ: case 3 holds, case 4 too
    };
    for (const Case& c : cases) {
        const Model m = make_model(c.nx, c.ny, c.nz, 1);
        EXPECT_EQ(order_cells(m, spardp::ALTD4).icase, c.icase) << c.nx << "x" << c.ny << "x" << c.nz;
    }
}

TEST(Altd4, FirstGroupCellsAreNoNeighboursAndNumbersAreGapFree) {
    // Inactive cells take no number; odd diagonals first; no two first-group cells touch.
    for (auto [nx, ny, nz] : {std::array<int, 3>{5, 4, 3}, {2, 6, 3}, {3, 3, 4}, {7, 1, 1}}) {
        // Grid cells 2, 7 and NX*NY are made inactive, so the gaps fall inside a line and at the
        // end of the first layer.
        const Model m = make_model(nx, ny, nz, 1, {2, 7, nx * ny});
        const Order o = order_cells(m, spardp::ALTD4);
        // Sorting the positions must give exactly 1..NACT: every active cell gets one distinct
        // position and none is skipped.
        std::vector<int> sorted = o.IPOS;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> want(m.NACT);
        std::iota(want.begin(), want.end(), 1);
        ASSERT_EQ(sorted, want);
        int first = 0;
        for (int n = 1; n <= nx * ny * nz; ++n) {
            const int I = (n - 1) % nx + 1, J = ((n - 1) / nx) % ny + 1, K = (n - 1) / (nx * ny) + 1;
            if (m.IACT[n - 1] && (I + J + K) % 2 == 1) ++first;
        }
        // IACT holds each grid cell's active number, or 0 when the cell is inactive. A cell lies
        // in the first group exactly when its position is at most `first`. Face neighbours differ
        // by one in a single index, so their parities differ and no two odd cells touch.
        for (int n = 1; n <= nx * ny * nz; ++n) {
            const int a = m.IACT[n - 1];
            if (!a) continue;
            const int I = (n - 1) % nx + 1, J = ((n - 1) / nx) % ny + 1, K = (n - 1) / (nx * ny) + 1;
            EXPECT_EQ(o.IPOS[a - 1] <= first, (I + J + K) % 2 == 1);
        }
    }
}

// One cell with two unknowns and two wells, one completed in the cell and one with none, gives N =
// 2 + 2 = 4. The identity PERM places both well unknowns after the cell's.
TEST(Orderx, WellsLastAndSingleCell) {
    const Model m = make_model(1, 1, 1, 2, {}, {{{1, 1, 1}}, {}});
    std::vector<int> INVP(4), PERM(4), IPOS(1), ICELL(1);
    spardp::ORDERX(1, 1, 1, 1, 2, 4, 2, m.v(m.IACT), IView(INVP.data(), 4), IView(PERM.data(), 4),
                   IView(IPOS.data(), 1), IView(ICELL.data(), 1));
    EXPECT_EQ(PERM, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(INVP, (std::vector<int>{1, 2, 3, 4}));
}

// K varies fastest, then J, then I. With NX = 4 and NX*NY = 12, the grid numbers run 1, 13 (K =
// 2), 5, 17, 9, 21 (J = 2, 3), then 2 and 14 for I = 2.
TEST(Baordr, KFastestThenJThenI) {
    const Model m = make_model(4, 3, 2, 1);
    const Order o = order_cells(m, spardp::BAORDR, 0);
    EXPECT_EQ(o.icase, 1);
    EXPECT_EQ(std::vector<int>(o.ICELL.begin(), o.ICELL.begin() + 8),
              (std::vector<int>{1, 13, 5, 17, 9, 21, 2, 14}));
}

// The option changes the choice for some shapes only: 3 x 4 x 2 goes from case 2 to 1, and 2 x 4 x
// 3 from 5 to 6.
TEST(Baordr, CasesAndOption) {
    struct Case { int nx, ny, nz, opt, icase; };
    const Case cases[] = {
        {3, 3, 3, 0, 6}, {4, 3, 2, 0, 1}, {3, 4, 2, 0, 2}, {3, 4, 2, 1, 1}, {3, 2, 4, 0, 3},
        {4, 2, 3, 0, 4}, {2, 4, 3, 0, 5}, {2, 4, 3, 1, 6}, {2, 3, 4, 0, 6},
    };
    for (const Case& c : cases) {
        const Model m = make_model(c.nx, c.ny, c.nz, 1);
        EXPECT_EQ(order_cells(m, spardp::BAORDR, c.opt).icase, c.icase)
            << c.nx << "x" << c.ny << "x" << c.nz << " option " << c.opt;
    }
    // NX = NY = NZ: the natural grid order.
    const Model m = make_model(2, 2, 2, 1);
    const Order o = order_cells(m, spardp::BAORDR, 0);
    EXPECT_EQ(o.ICELL, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(Minb11, Cases) {
    struct Case { int nx, ny, nz, opt, icase; };
    const Case cases[] = {
        {10, 20, 5, 0, 5},  // J outer, K, I inner
        {5, 5, 5, 0, 3},    {2, 3, 4, 0, 6}, {2, 4, 3, 0, 5}, {4, 3, 2, 0, 4}, {3, 2, 4, 0, 3},
        {3, 3, 3, 1, 3},    {4, 3, 2, 1, 4}, {2, 9, 3, 1, 5}, {2, 5, 3, 1, 6}, {4, 5, 3, 1, 4},
        {4, 7, 3, 1, 5},
    };
    for (const Case& c : cases) {
        const Model m = make_model(c.nx, c.ny, c.nz, 1);
        EXPECT_EQ(order_cells(m, spardp::MINB11, c.opt).icase, c.icase)
            << c.nx << "x" << c.ny << "x" << c.nz << " option " << c.opt;
    }
    const Model m = make_model(10, 20, 5, 1);
    const Order o = order_cells(m, spardp::MINB11, 0);
    // J outer, K, I inner: the second cell is I = 2 of the same line.
    EXPECT_EQ(o.ICELL[1], 2);
    // After the ten cells I = 1..10 of line J = 1, K = 1, position 11 steps K rather than J. It
    // lands on grid(1,1,2), which is 1 + 10 * 20 = 201.
    EXPECT_EQ(o.ICELL[10], m.grid(1, 1, 2));
}
