// The symbolic factorisation: fill against a brute-force elimination, and its messages.
#include <gtest/gtest.h>

#include "tests/spardp/fixture.hpp"

using namespace spardp_test;

namespace {

// Result of one SYMCAL run: its status, the 1-based row-pointer arrays IL and IU with N+1 entries
// each, the column arrays JL and JU, and the entry counts NL and NU; row k of the lower factor is
// JL[IL[k-1]-1 .. IL[k]-2].
struct Symbolic {
    int status = 0, NL = -1, NU = -1;
    std::vector<int> IL, JL, IU, JU;
};

// Runs SYMCAL on a pattern in the order PERM (INVP its inverse) with the given capacities.
Symbolic symcal(int N, const std::vector<int>& IA, const std::vector<int>& JA,
                const std::vector<int>& PERM, int NJL, int NJU, int IUPRN = 6) {
    std::vector<int> INVP(N);
    // PERM[k-1] is the original row placed at position k, so INVP maps it back; for example, PERM
    // {2,1} gives INVP {2,1}.
    for (int k = 1; k <= N; ++k) INVP[PERM[k - 1] - 1] = k;
    Symbolic s;
    s.IL.assign(N + 1, 0);
    s.IU.assign(N + 1, 0);
    // The buffers keep at least one slot so a zero capacity still yields a valid view, while
    // SYMCAL is told the true NJL and NJU.
    s.JL.assign(std::max(NJL, 1), 0);
    s.JU.assign(std::max(NJU, 1), 0);
    // IUEND and LINK are scratch arrays that only SYMCAL uses; the test never reads them.
    std::vector<int> IUEND(N + 1), LINK(N + 1);
    auto cv = [](const std::vector<int>& v) { return CIView(v.data(), (int)v.size()); };
    auto iv = [](std::vector<int>& v) { return IView(v.data(), (int)v.size()); };
    // The nonzero count is taken from JA's size, so JA must hold exactly the entries the row
    // pointers in IA cover.
    s.status = spardp::SYMCAL(N, cv(IA), cv(JA), cv(PERM), cv(INVP), NJL, iv(s.IL), iv(s.JL), NJU,
                              iv(s.IU), iv(s.JU), iv(IUEND), iv(LINK), (int)JA.size(), s.NL, s.NU,
                              IUPRN);
    return s;
}

// Gaussian elimination on a boolean matrix in elimination order: the row patterns of the strict
// lower and upper factors.
void brute_force(int N, const std::vector<int>& IA, const std::vector<int>& JA,
                 const std::vector<int>& PERM, std::vector<std::vector<int>>& lower,
                 std::vector<std::vector<int>>& upper) {
    std::vector<int> INVP(N);
    for (int k = 1; k <= N; ++k) INVP[PERM[k - 1] - 1] = k;
    // P is a dense 0/1 matrix indexed 1..N by elimination position, not by original row or column.
    std::vector<std::vector<char>> P(N + 1, std::vector<char>(N + 1, 0));
    for (int k = 1; k <= N; ++k) {
        const int r = PERM[k - 1];
        // Row r's entries are JA[IA[r-1]-1] through JA[IA[r]-2], and each column is renumbered
        // through INVP into the permuted order.
        for (int j = IA[r - 1]; j < IA[r]; ++j) P[k][INVP[JA[j - 1] - 1]] = 1;
    }
    // Eliminating pivot k gives every later row i with an entry in column k the pattern of row k
    // beyond k; for example, entries (3,1) and (1,2) create fill at (3,2).
    for (int k = 1; k <= N; ++k)
        for (int i = k + 1; i <= N; ++i)
            if (P[i][k])
                for (int j = k + 1; j <= N; ++j)
                    if (P[k][j]) P[i][j] = 1;
    lower.assign(N + 1, {});
    upper.assign(N + 1, {});
    // The diagonal goes into neither list, and j scans upward, so each list is ascending; SYMCAL's
    // rows must come out sorted to match them.
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= N; ++j)
            if (P[i][j] && j < i) lower[i].push_back(j);
            else if (P[i][j] && j > i) upper[i].push_back(j);
}

// Only PERM from ORDERX is used; INVP, IPOS and ICELL are discarded.
std::vector<int> elimination_order(const Model& m) {
    const int N = m.NUNK();
    std::vector<int> INVP(N), PERM(N), IPOS(m.NACT), ICELL(m.NACT);
    spardp::ORDERX(m.NX, m.NY, m.NZ, m.NACT, m.NEQC, N, m.NWELLS, m.v(m.IACT),
                   IView(INVP.data(), N), IView(PERM.data(), N), IView(IPOS.data(), m.NACT),
                   IView(ICELL.data(), m.NACT));
    return PERM;
}

// 1-based natural order, for example 1, 2, 3 for n = 3.
std::vector<int> identity(int n) {
    std::vector<int> v(n);
    for (int i = 0; i < n; ++i) v[i] = i + 1;
    return v;
}

}  // namespace

// Two cells with three equations each plus one well give 7 unknowns; the well, unknown 7, couples
// only to cell 2, which is unknowns 4 to 6.
TEST(Symfac, TwoCellModelHasNoFill) {
    const Model m = make_model(2, 1, 1, 3, {}, {{{2, 1, 1}}});
    const Pattern p = pointa(m);
    const std::vector<int> PERM = elimination_order(m);
    EXPECT_EQ(PERM, identity(7));
    const Symbolic s = symcal(7, p.IA, p.JA, PERM, 100, 100);
    ASSERT_EQ(s.status, spardp::SYMFAC_OK);
    // Lower and upper mirror each other here: upper row lengths 5, 4, 3, 3, 2, 1, 0 and lower row
    // lengths 0, 1, 2, 3, 4, 5, 3 each sum to 18.
    EXPECT_EQ(s.NU, 18);
    EXPECT_EQ(s.NL, 18);
    EXPECT_EQ(s.IU, (std::vector<int>{1, 6, 10, 13, 16, 18, 19, 19}));
    EXPECT_EQ(std::vector<int>(s.JU.begin(), s.JU.begin() + 18),
              (std::vector<int>{2, 3, 4, 5, 6, 3, 4, 5, 6, 4, 5, 6, 5, 6, 7, 6, 7, 7}));
    EXPECT_EQ(s.IL, (std::vector<int>{1, 1, 2, 4, 7, 11, 16, 19}));
    EXPECT_EQ(std::vector<int>(s.JL.begin(), s.JL.begin() + 18),
              (std::vector<int>{1, 1, 2, 1, 2, 3, 1, 2, 3, 4, 1, 2, 3, 4, 5, 4, 5, 6}));
}

TEST(Symfac, FillMatchesBruteForceElimination) {
    struct Case {
        int nx, ny, nz, neqc;
        std::set<int> inactive;
        std::vector<std::vector<Cell>> wells;
        bool natural;  // grid order instead of the alternate-diagonal order
    };
    // The cases cover 1D, 2D and 3D grids, inactive cells, wells completed in several cells, and
    // one run in natural order.
    const std::vector<Case> cases = {
        {6, 1, 1, 3, {}, {{{3, 1, 1}}}, false},
        {5, 4, 1, 2, {7, 8}, {{{1, 1, 1}, {5, 4, 1}}, {{4, 2, 1}}}, false},
        {4, 4, 1, 3, {}, {{{1, 1, 1}}, {{4, 4, 1}, {2, 3, 1}}}, false},
        {3, 4, 3, 2, {5, 20}, {{{1, 1, 1}, {1, 1, 2}, {1, 1, 3}}, {}, {{3, 4, 3}}}, false},
        {7, 5, 1, 1, {}, {{{4, 3, 1}, {1, 5, 1}, {7, 1, 1}}}, false},
        {4, 3, 2, 2, {}, {{{2, 2, 1}, {3, 2, 2}}}, true},
        {8, 8, 1, 1, {}, {}, false},
    };
    for (const Case& c : cases) {
        const Model m = make_model(c.nx, c.ny, c.nz, c.neqc, c.inactive, c.wells);
        const Pattern p = pointa(m);
        const int N = m.NUNK();
        const std::vector<int> PERM = c.natural ? identity(N) : elimination_order(m);
        std::vector<std::vector<int>> lower, upper;
        brute_force(N, p.IA, p.JA, PERM, lower, upper);
        // A capacity of N*N is above the N(N-1)/2 entries a strict triangle can hold, so capacity
        // never causes a failure here.
        const Symbolic s = symcal(N, p.IA, p.JA, PERM, N * N, N * N);
        ASSERT_EQ(s.status, spardp::SYMFAC_OK);
        // For these models the test expects the lower and upper fill counts to agree.
        EXPECT_EQ(s.NL, s.NU) << c.nx << "x" << c.ny << "x" << c.nz;
        for (int k = 1; k <= N; ++k) {
            // Each row slice must match the brute-force row exactly, in the same order and with
            // the same contents.
            EXPECT_EQ(std::vector<int>(s.JL.begin() + s.IL[k - 1] - 1, s.JL.begin() + s.IL[k] - 1),
                      lower[k]) << "lower row " << k << " of " << c.nx << "x" << c.ny << "x" << c.nz;
            EXPECT_EQ(std::vector<int>(s.JU.begin() + s.IU[k - 1] - 1, s.JU.begin() + s.IU[k] - 1),
                      upper[k]) << "upper row " << k << " of " << c.nx << "x" << c.ny << "x" << c.nz;
        }
    }
}

TEST(Symfac, MessagesOnCasePrnOnly) {
    struct Case {
        const char* what;
        int N;
        std::vector<int> IA, JA, PERM;
        int NJL, NJU, status;
        std::vector<std::string> lines;
    };
    const Model two = make_model(2, 1, 1, 3, {}, {{{2, 1, 1}}});
    const Pattern p = pointa(two);
    // "null row" gives row 2 no entries, "null pivot" leaves row 2 without its diagonal, and
    // "duplicate" lists column 2 twice in row 2.
    const std::vector<Case> cases = {
        {"null row", 2, {1, 3, 3}, {1, 2}, {2, 1}, 10, 10, spardp::SYMFAC_NULL_ROW,
         {"  NULL ROW AT EQUATION            2", "  CHECK INPUT DATA TO SYMFAC "}},
        {"null pivot", 2, {1, 2, 3}, {1, 1}, {1, 2}, 10, 10, spardp::SYMFAC_NULL_PIVOT,
         {"  NULL PIVOT AT EQUATION            2", "  CHECK INPUT DATA TO SYMFAC "}},
        {"duplicate", 2, {1, 3, 5}, {1, 2, 2, 2}, {1, 2}, 10, 10, spardp::SYMFAC_DUPLICATE,
         {"  DUPLICATE ENTRY IN EQUATION            2", "  CHECK INPUT DATA TO SYMFAC "}},
        // Lower counts 0, 1, 2, 3, ...: the sixth lower entry comes in row 4.
        {"JL full", 7, p.IA, p.JA, identity(7), 5, 100, spardp::SYMFAC_JL_FULL,
         {"  DIMENSION OF JL ARRAY EXCEEDED ON EQUATION            4 OF            7",
          "  DIMENSION OF JL ARRAY =            5 IN SYMFAC "}},
        // Upper counts 5, 4, 3, ...: the eleventh upper entry comes in row 3.
        {"JU full", 7, p.IA, p.JA, identity(7), 100, 10, spardp::SYMFAC_JU_FULL,
         {"  DIMENSION OF JU ARRAY EXCEEDED ON EQUATION            3 OF            7",
          "  DIMENSION OF JU ARRAY =           10 IN SYMFAC "}},
        // Both full in row 4: the lower count is checked first.
        {"both full", 7, p.IA, p.JA, identity(7), 5, 12, spardp::SYMFAC_JL_FULL,
         {"  DIMENSION OF JL ARRAY EXCEEDED ON EQUATION            4 OF            7",
          "  DIMENSION OF JL ARRAY =            5 IN SYMFAC "}},
        // Exactly the room needed is enough.
        {"exact room", 7, p.IA, p.JA, identity(7), 18, 18, spardp::SYMFAC_OK, {}},
    };
    for (const Case& c : cases) {
        // Each case writes its report files under its own prefix, opened just before the call and
        // closed after, so the lines read back come from that one SYMCAL call.
        Reports r(std::string("symfac_") + c.what[0]);
        r.open();
        const Symbolic s = symcal(c.N, c.IA, c.JA, c.PERM, c.NJL, c.NJU);
        r.close();
        EXPECT_EQ(s.status, c.status) << c.what;
        EXPECT_EQ(r.lines("CASE.PRN"), c.lines) << c.what;
        // Errors must go to CASE.PRN only, and a successful run writes nothing there.
        EXPECT_TRUE(r.lines("CASE.DBG").empty()) << c.what;
        EXPECT_TRUE(r.lines("CASE.SUM").empty()) << c.what;
    }
}

TEST(Symfac, WellCompletedTwiceInOneCell) {
    // The duplicate shows first in the rows of that cell, named by its first equation.
    const Model m = make_model(3, 1, 1, 2, {}, {{{2, 1, 1}, {2, 1, 1}}});
    const Pattern p = pointa(m);
    const std::vector<int> PERM = elimination_order(m);
    Reports r("symfac_twice");
    r.open();
    // The large capacities rule out a JL or JU overflow, so the duplicate is the only error that
    // can occur.
    const Symbolic s = symcal(m.NUNK(), p.IA, p.JA, PERM, 1000, 1000);
    r.close();
    EXPECT_EQ(s.status, spardp::SYMFAC_DUPLICATE);
    EXPECT_EQ(r.lines("CASE.PRN"), (std::vector<std::string>{"  DUPLICATE ENTRY IN EQUATION            3",
                                                             "  CHECK INPUT DATA TO SYMFAC "}));
}
