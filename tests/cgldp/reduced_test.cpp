// The two-group orderings, the reduced pattern and the reduced solve on small hand-made
// systems: four cells in a row, two two-equation cells with a well, one two-equation block.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cgldp/cgldp.hpp"
#include "runtime/units.hpp"

using cgldp::CIView;
using cgldp::DView;
using cgldp::IView;

namespace {

using Ints = std::vector<int>;

// A pattern from rows of columns (1-based); IA/JA as the Newton matrix keeps them.
struct Pattern {
    Ints IA{1}, JA;
    explicit Pattern(const std::vector<Ints>& rows) {
        for (const Ints& r : rows) {
            JA.insert(JA.end(), r.begin(), r.end());
            IA.push_back((int)JA.size() + 1);
        }
    }
    int N() const { return (int)IA.size() - 1; }
};

// Four cells in a row, one equation each; with `well` a well completed in cells 2 and 4.
Pattern row_of_four(bool well) {
    if (!well) return Pattern({{1, 2}, {1, 2, 3}, {2, 3, 4}, {3, 4}});
    return Pattern({{1, 2}, {1, 2, 3, 5}, {2, 3, 4}, {3, 4, 5}, {2, 4, 5}});
}

// Two cells in a row with two equations each and a well completed in cell 2 (equation 5).
Pattern two_cells_and_a_well() {
    return Pattern({{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {3, 4, 5}});
}

// PNTRDU with room to spare, and the arrays it lays out in CGIWK.
struct Reduced {
    int NEQ = 0, NNODE = 0, NUPNOD = -1, NLOWER = -1, JADIMR = -1, IOFLAG = 0;
    Ints CGIWK, IINFCG = Ints(10, 0), NUNKND;
    Pattern P{{}};
    long long G() const { return 3LL * NEQ + NNODE + 1; }
    Ints part(long long from, long long n) const {
        return Ints(CGIWK.begin() + from - 1, CGIWK.begin() + from - 1 + n);
    }
    Ints IEQORD() const { return part(1, NEQ); }
    Ints IEQPOS() const { return part(NEQ + 1, NEQ); }
    Ints IDIAG() const { return part(2LL * NEQ + 1, NEQ); }
    Ints NODORD() const { return part(3LL * NEQ + 1, NNODE); }
    Ints IDIAGR() const { return part(G(), NLOWER); }
    Ints IAR() const { return part(G() + NLOWER, NLOWER + 1); }
    Ints JAR() const { return part(G() + 2LL * NLOWER + 1, JADIMR); }
};

Reduced reduced(int IOFLAG, int NX, int NY, int NZ, int IUNKN, int NWELLS, const Pattern& P,
                int IPRTCG = 0, long long LSRWK = -1) {
    Reduced r;
    r.P = P;
    r.NEQ = P.N();
    const int NACT = NX * NY * NZ;
    r.NNODE = NACT + NWELLS;
    r.NUNKND.assign(r.NNODE, IUNKN);
    for (int k = NACT; k < r.NNODE; ++k) r.NUNKND[k] = 1;
    Ints IACT(NACT);
    for (int g = 0; g < NACT; ++g) IACT[g] = g + 1;
    r.CGIWK.assign(2000, -7);
    const long long lsr = LSRWK >= 0 ? LSRWK : 1000;
    Ints SRWK(1000);
    r.IOFLAG = IOFLAG;
    cgldp::PNTRDU(r.NEQ, NACT, NX, NY, NZ, IUNKN, NWELLS, r.NUPNOD, r.NLOWER, r.JADIMR,
                  CIView(IACT.data(), NACT), 0, CIView(r.NUNKND.data(), r.NNODE),
                  IView(r.P.IA.data(), r.P.IA.size()), IView(r.P.JA.data(), r.P.JA.size()),
                  IView(r.CGIWK.data(), r.CGIWK.size()), (long long)r.CGIWK.size(),
                  IView(SRWK.data(), SRWK.size()), lsr, IPRTCG, r.IOFLAG,
                  IView(r.IINFCG.data(), 10));
    return r;
}

}  // namespace

TEST(Orderings, AlternateDiagonalsAndRedBlack) {
    struct Case {
        int nx, ny, nz;
        Ints order;
        int NUPNOD;
    } const cases[] = {
        {3, 2, 1, {1, 5, 3, 4, 2, 6}, 3},
        {3, 3, 2, {1, 11, 13, 3, 5, 7, 15, 17, 9, 10, 2, 4, 12, 14, 16, 6, 8, 18}, 9},
        {1, 1, 1, {1}, 1},
    };
    for (const Case& c : cases) {
        const int n = c.nx * c.ny * c.nz;
        Ints IACT(n), ICELL(n), IPOS(n);
        for (int g = 0; g < n; ++g) IACT[g] = g + 1;
        int NUPNOD = -1;
        cgldp::ALTD40(CIView(IACT.data(), n), 0, IView(ICELL.data(), n), IView(IPOS.data(), n),
                      c.nx, c.ny, c.nz, n, NUPNOD);
        EXPECT_EQ(ICELL, c.order) << c.nx << "x" << c.ny << "x" << c.nz;
        EXPECT_EQ(NUPNOD, c.NUPNOD) << c.nx << "x" << c.ny << "x" << c.nz;
        for (int k = 1; k <= n; ++k) EXPECT_EQ(ICELL[IPOS[k - 1] - 1], k);
    }

    // Red-black: the well of cells 2 and 4 stays uncoloured until its turn and becomes red.
    for (bool well : {false, true}) {
        const Pattern P = row_of_four(well);
        const int N = P.N();
        Ints NUNKND(N, 1), IEQPOS(N), IEQORD(N);
        int NUPPER = -1;
        cgldp::REDBLK(N, 4, well ? 1 : 0, 1, CIView(NUNKND.data(), N), CIView(P.IA.data(), N + 1),
                      CIView(P.JA.data(), P.JA.size()), IView(IEQPOS.data(), N),
                      IView(IEQORD.data(), N), NUPPER);
        EXPECT_EQ(IEQORD, well ? (Ints{1, 3, 5, 2, 4}) : (Ints{1, 3, 2, 4}));
        EXPECT_EQ(NUPPER, well ? 3 : 2);
        for (int p = 1; p <= N; ++p) EXPECT_EQ(IEQPOS[IEQORD[p - 1] - 1], p);
    }
}

TEST(ReducedSetUp, FourCellsAndTwoCellsWithAWell) {
    // Four cells, one equation each, alternate diagonals, level 0.
    const Reduced a = reduced(40, 4, 1, 1, 1, 0, row_of_four(false));
    EXPECT_EQ(a.NODORD(), (Ints{1, 3, 2, 4}));
    EXPECT_EQ(a.IEQORD(), (Ints{1, 3, 2, 4}));
    EXPECT_EQ(a.IEQPOS(), (Ints{1, 3, 2, 4}));
    EXPECT_EQ(a.IDIAG(), (Ints{1, 4, 7, 10}));
    EXPECT_EQ(a.NUPNOD, 2);
    EXPECT_EQ(a.NLOWER, 2);
    EXPECT_EQ(a.IAR(), (Ints{1, 3, 5}));
    EXPECT_EQ(a.JAR(), (Ints{1, 2, 1, 2}));
    EXPECT_EQ(a.IDIAGR(), (Ints{1, 4}));
    EXPECT_EQ(a.JADIMR, 4);
    EXPECT_EQ(a.IINFCG[0], 25);
    EXPECT_EQ(a.IINFCG[1], 2);
    EXPECT_EQ(a.IOFLAG, 40);

    // Two cells of two equations and a well, red-black: cell 1 red, cell 2 black, the well red.
    const Reduced b = reduced(140, 2, 1, 1, 2, 1, two_cells_and_a_well());
    EXPECT_EQ(b.IEQORD(), (Ints{1, 2, 5, 3, 4}));
    EXPECT_EQ(b.NODORD(), (Ints{1, 3, 2}));
    EXPECT_EQ(b.NUPNOD, 2);
    EXPECT_EQ(b.NLOWER, 2);
    EXPECT_EQ(b.IAR(), (Ints{1, 3, 5}));
    EXPECT_EQ(b.JAR(), (Ints{1, 2, 1, 2}));
    EXPECT_EQ(b.IDIAGR(), (Ints{1, 4}));
    EXPECT_EQ(b.JADIMR, 4);
    EXPECT_EQ(b.IOFLAG, 40);
    // Alternate diagonals on the same system: the well is the last reduced equation.
    const Reduced c = reduced(40, 2, 1, 1, 2, 1, two_cells_and_a_well());
    EXPECT_EQ(c.IEQORD(), (Ints{1, 2, 3, 4, 5}));
    EXPECT_EQ(c.NODORD(), (Ints{1, 2, 3}));
    EXPECT_EQ(c.NLOWER, 3);
    EXPECT_EQ(c.IAR(), (Ints{1, 4, 7, 10}));
    EXPECT_EQ(c.IDIAGR(), (Ints{1, 5, 9}));
}

TEST(ReducedSetUp, TheTypeWordAndItsLevel) {
    // Level 1 on four cells: no fill (the reduced matrix is full), the widened pattern's words
    // Q + C - 1 with Q = 3*2 + 2 + 2. 100 is read as alternate diagonals, level 1, and stays.
    struct Case {
        int in, stored, srwk;
        Ints order;
    } const cases[] = {{40, 40, 2, {1, 3, 2, 4}},    {41, 41, 13, {1, 3, 2, 4}},
                       {100, 100, 13, {1, 3, 2, 4}}, {140, 40, 2, {1, 3, 2, 4}},
                       {141, 41, 13, {1, 3, 2, 4}},  {120, 40, 2, {1, 3, 2, 4}},
                       {101, 40, 2, {1, 3, 2, 4}}};
    for (const Case& k : cases) {
        const Reduced r = reduced(k.in, 4, 1, 1, 1, 0, row_of_four(false));
        EXPECT_EQ(r.IOFLAG, k.stored) << k.in;
        EXPECT_EQ(r.IINFCG[1], k.srwk) << k.in;
        EXPECT_EQ(r.IEQORD(), k.order) << k.in;
        EXPECT_EQ(r.JAR(), (Ints{1, 2, 1, 2})) << k.in;
    }
    // 3 x 1 x 1 with a well: in cells 1 and 3 it is reduced by both orderings (red-black
    // colours it black from cell 1); in the middle cell red-black eliminates it.
    const Pattern P({{1, 2, 4}, {1, 2, 3}, {2, 3, 4}, {1, 3, 4}});
    EXPECT_EQ(reduced(40, 3, 1, 1, 1, 1, P).IEQORD(), (Ints{1, 3, 2, 4}));
    EXPECT_EQ(reduced(40, 3, 1, 1, 1, 1, P).NLOWER, 2);
    EXPECT_EQ(reduced(140, 3, 1, 1, 1, 1, P).IEQORD(), (Ints{1, 3, 2, 4}));
    const Pattern Q({{1, 2}, {1, 2, 3, 4}, {2, 3}, {2, 4}});  // the well in the middle cell
    EXPECT_EQ(reduced(40, 3, 1, 1, 1, 1, Q).IEQORD(), (Ints{1, 3, 2, 4}));
    EXPECT_EQ(reduced(140, 3, 1, 1, 1, 1, Q).IEQORD(), (Ints{1, 3, 4, 2}));

    // The ordering line at print levels 1 and 2, nothing at 0.
    for (int level : {0, 1, 2}) {
        testing::internal::CaptureStderr();
        reduced(140, 4, 1, 1, 1, 0, row_of_four(false), level);
        reduced(41, 4, 1, 1, 1, 0, row_of_four(false), level);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, level == 0 ? "" : " USING GENERALIZED REDBLACK ORDERING \r\n"
                                         " USING ALTERNATE DIAGONAL ORDERING \r\n");
    }
}

TEST(ReducedSetUp, ShortRealWorkspaceStops) {
    EXPECT_EXIT(reduced(40, 4, 1, 1, 1, 0, row_of_four(false), 0, 1), testing::ExitedWithCode(1),
                "\\$\\$\\$\r\n\r\n SIZE OF CGL REAL WORKSPACE,         1, IS TOO SMALL\\.\r\n\r\n"
                " THE DIMENSION NEEDED FOR REDUCED, LEVEL 0 IS ESTIMATED BY: \r\n\r\n"
                " \\(7 \\+ 2\\*NORTH\\)\\* NLOWER \\+ 2\\*JADIMR \\+ NEQ \\+ 2\\*NORTH\\.\r\n\r\n"
                " NEQ,NLOWER,IUNKN =      4     2     1     NORTH IS A USER OPTION\\.\r\n\r\n"
                " JADIMR IS ESTIMATED AS 19\\*NLOWER\\*IUNKN,  7 PT;    9\\*NLOWER\\*IUNKN,  5 PT;\r\n"
                "                        25\\*NLOWER\\*IUNKN, 11 PT;   17\\*NLOWER\\*IUNKN,  9 PT \r\n"
                "(.|\r|\n)*RUN STOPPED IN CGL REDUCED SYSTEM ROUTINE PNTRDU ");
    // Level 1: the column list fits, the widened pattern's arrays do not (Q + JADIMR = 14).
    EXPECT_EXIT(reduced(41, 4, 1, 1, 1, 0, row_of_four(false), 0, 13), testing::ExitedWithCode(1),
                "SIZE OF CGL REAL WORKSPACE,        13, IS TOO SMALL(.|\r|\n)*LEVEL 1 IS ESTIMATED"
                "(.|\r|\n)*   13\\*NLOWER\\*IUNKN,  5 PT;");
}

namespace {

// The four-cell matrix with 2 on the diagonal and -1 beside it, b = 1.
struct FourCells {
    Reduced r = reduced(40, 4, 1, 1, 1, 0, row_of_four(false));
    std::vector<double> A = {2, -1, -1, 2, -1, -1, 2, -1, -1, 2}, b = {1, 1, 1, 1};
    CIView v(const Ints& x) const { return CIView(x.data(), x.size()); }
};

}  // namespace

TEST(ReducedSolve, FourCellsStepByStep) {
    FourCells f;
    const Reduced& r = f.r;
    const Ints ord = r.IEQORD(), pos = r.IEQPOS(), diag = r.IDIAG(), nod = r.NODORD();
    const Ints IAR = r.IAR(), JAR = r.JAR();
    ASSERT_EQ(cgldp::DUPDIA(2, 1, f.v(nod), f.v(ord), f.v(r.P.IA), DView(f.A.data(), 10),
                            DView(f.b.data(), 4), f.v(diag), f.v(r.NUNKND)),
              0);
    EXPECT_EQ(f.A, (std::vector<double>{1, -0.5, -1, 2, -1, -0.5, 1, -0.5, -1, 2}));
    EXPECT_EQ(f.b, (std::vector<double>{0.5, 1, 0.5, 1}));

    std::vector<double> W(4, 0.0), AR(4), BR(2);
    cgldp::DBREDU(4, 2, f.v(ord), f.v(pos), f.v(r.P.IA), f.v(r.P.JA),
                  rt::View1<const double>(f.A.data(), 10), rt::View1<const double>(f.b.data(), 4),
                  DView(W.data(), 4), f.v(IAR), f.v(JAR), DView(AR.data(), 4),
                  DView(BR.data(), 2));
    EXPECT_EQ(AR, (std::vector<double>{1.0, -0.5, -0.5, 1.5}));
    EXPECT_EQ(BR, (std::vector<double>{2.0, 1.5}));
    EXPECT_EQ(W, (std::vector<double>(4, 0.0)));

    const std::vector<double> XR = {3, 2};
    std::vector<double> x(4, 0.0);
    cgldp::DXSET(2, 2, f.v(ord), rt::View1<const double>(XR.data(), 2), DView(x.data(), 4));
    cgldp::DUPPER(2, f.v(r.P.IA), f.v(r.P.JA), rt::View1<const double>(f.A.data(), 10),
                  rt::View1<const double>(f.b.data(), 4), DView(x.data(), 4), f.v(ord),
                  f.v(diag));
    EXPECT_EQ(x, (std::vector<double>{2, 3, 3, 2}));
}

TEST(ReducedSolve, TwoEquationBlockIsInverted) {
    // Cell 1 of 2 x 1 x 1 with two equations is eliminated; its block ((2, 1), (1, 2)).
    const Pattern P({{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}});
    const Reduced r = reduced(40, 2, 1, 1, 2, 0, P);
    std::vector<double> A = {2, 1, 3, 6, 1, 2, 9, 12, 5, 6, 7, 8, 1, 2, 3, 4}, b = {3, 3, 1, 1};
    const Ints ord = r.IEQORD(), diag = r.IDIAG(), nod = r.NODORD();
    ASSERT_EQ(cgldp::DUPDIA(1, 2, CIView(nod.data(), 2), CIView(ord.data(), 4),
                            CIView(r.P.IA.data(), 5), DView(A.data(), 16), DView(b.data(), 4),
                            CIView(diag.data(), 4), CIView(r.NUNKND.data(), 2)),
              0);
    // The rest of the rows times ((2/3, -1/3), (-1/3, 2/3)): (3, 6) and (9, 12) give (-1, 0) and
    // (5, 6); b = (3, 3) gives (1, 1). The second cell's rows are untouched.
    const std::vector<double> want = {1, 0, -1, 0, 0, 1, 5, 6, 5, 6, 7, 8, 1, 2, 3, 4};
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(A[k], want[k], 1e-15) << k;
    EXPECT_NEAR(b[0], 1.0, 1e-15);
    EXPECT_NEAR(b[1], 1.0, 1e-15);

    // A zero pivot (here in the second row after the first is taken out) is reported.
    std::vector<double> S = {2, 1, 0, 0, 4, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, c(4, 1.0);
    EXPECT_EQ(cgldp::DUPDIA(1, 2, CIView(nod.data(), 2), CIView(ord.data(), 4),
                            CIView(r.P.IA.data(), 5), DView(S.data(), 16), DView(c.data(), 4),
                            CIView(diag.data(), 4), CIView(r.NUNKND.data(), 2)),
              2);
}

namespace {

// One reduced solve of the four-cell system through the driver with a real workspace of LR
// words; returns x and the error code.
std::vector<double> driver_solve(FourCells& f, int LR, int& IERR, double pivot = 2.0, int at = 0) {
    f.A[at] = pivot;
    std::vector<double> x(4, -1.0), W(4, 1.0), RWK(LR);
    int NORTH = 1, MAXITC = 50, IPRTCG = 0;
    double TOLCG = 1e-12;
    Ints IINFCG(10);
    std::vector<double> RINFCG(10);
    cgldp::DDRVCG(40, 4, 4, 1, 0, f.r.NUPNOD, f.r.NLOWER, f.r.JADIMR, NORTH, MAXITC, IPRTCG,
                  TOLCG, f.r.NUNKND.data(), f.r.P.IA.data(), f.r.P.JA.data(), f.A.data(),
                  f.b.data(), x.data(), nullptr, W.data(), 1.0, RWK.data(), LR, f.r.CGIWK.data(),
                  (int)f.r.CGIWK.size(), IERR, cgldp::DPILU, cgldp::DPGCR, 2, IINFCG.data(),
                  RINFCG.data());
    return x;
}

// Unit 99 (CASE.DBG) in a file while the test runs.
struct DebugFile {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("cgl_dbg_" + std::to_string(::getpid()));
    DebugFile() { rt::open(cgldp::IUDBG, path.string(), rt::Form::Text); }
    std::string text() {
        rt::close(cgldp::IUDBG);
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        std::filesystem::remove(path);
        return s.str();
    }
};

}  // namespace

TEST(ReducedSolve, DriverAuxiliaryStorageAndZeroPivot) {
    // NORTH 1: in memory 4 + 2*4 + 7*2 + 2 + 4 = 32 words, on file 28. Between the two the
    // message comes once, at the first solve that needs the file.
    const std::string rule = " " + std::string(120, '$') + "\r\n";
    const std::string S1 = "\r\n\r\n" + rule + "\r\n" +
        " USING AUXILIARY STORAGE ON FILES 44 AND  45 DUE TO INSUFFICIENT SPACE IN CGL REAL "
        "WORKSPACE.\r\n SIZE OF CGL REAL WORKSPACE -      30\r\n"
        " SIZE NEEDED FOR NO AUXILIARY STORAGE  -      32\r\n"
        " THIS MAY HAVE CONSIDERABLE IMPACT ON ELAPSED TIME \r\n\r\n" + rule + "\r\n\r\n";
    CGLPAR.IAUXST = 0;
    struct Case {
        int LR;
        std::string err;
        int IAUXST;
    } const cases[] = {{32, "", 0}, {30, S1, 2}, {30, "", 2}, {32, "", 0}, {30, S1, 2}};
    for (const Case& k : cases) {
        FourCells f;
        int IERR = -1;
        testing::internal::CaptureStderr();
        const auto x = driver_solve(f, k.LR, IERR);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), k.err) << k.LR;
        EXPECT_EQ(IERR, 0) << k.LR;
        const std::vector<double> want = {2, 3, 3, 2};
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(x[i], want[i], 1e-9) << k.LR;
        EXPECT_EQ(CGLPAR.IAUXST, k.IAUXST);
        // The first group's rows and right-hand side come back scaled.
        EXPECT_EQ(f.A[0], 1.0);
        EXPECT_EQ(f.b[0], 0.5);
    }
    EXPECT_EXIT(
        {
            FourCells f;
            int IERR = -1;
            driver_solve(f, 27, IERR);
        },
        testing::ExitedWithCode(1),
        " CGL REAL WORKSPACE SPACE ALLOCATION OF      27 INSUFFICIENT WHEN USING NORTH OF  1\r\n"
        " NEED AT LEAST        28 WORDS OR REDUCE NORTH\r\n\r\n"
        " NLOWER,NEQ,JADIMR =      2      4      4\r\n(.|\r|\n)*"
        " PROGRAMMED STOP IN CGL DOUBLE PRECISION REDUCED SYSTEM ROUTINE DDRVRD \r\n\r\n \\$");

    // A zero or non-finite pivot: a WARNING box on CASE.DBG naming the block row, the equation
    // and the pivot; code 4 and x = 0 in place of NaN. Rows 1 and 3 are the first group's (A(1)
    // and A(7) their diagonals).
    struct Pivot {
        double value;
        int at;
        const char* record;
    } const pivots[] = {
        {0.0, 0, "     SUBROUTINE DDRVRD: BLOCK ROW, EQUATION, PIVOT      1      1   0.00000E+00"},
        {-0.0, 0, "     SUBROUTINE DDRVRD: BLOCK ROW, EQUATION, PIVOT      1      1  -0.00000E+00"},
        {std::nan(""), 0, "     SUBROUTINE DDRVRD: BLOCK ROW, EQUATION, PIVOT      1      1           NaN"},
        {HUGE_VAL, 0, "     SUBROUTINE DDRVRD: BLOCK ROW, EQUATION, PIVOT      1      1      Infinity"},
        {0.0, 6, "     SUBROUTINE DDRVRD: BLOCK ROW, EQUATION, PIVOT      3      3   0.00000E+00"},
    };
    std::string box = "\r\n\r\n ";
    for (int i = 0; i < 6; ++i) box += "===== WARNING =====";
    box += "\r\n\r\n     CGL SOLVER, ZERO OR NON-FINITE PIVOT IN A DIAGONAL BLOCK OF THE REDUCED SYSTEM!\r\n";
    for (const Pivot& p : pivots) {
        FourCells f;
        int IERR = -1;
        DebugFile dbg;
        const auto x = driver_solve(f, 32, IERR, p.value, p.at);
        EXPECT_EQ(dbg.text(), box + p.record + "\r\n     THE LINEAR SOLVE FAILS; THE TIME STEP WILL BE CUT.\r\n");
        EXPECT_EQ(IERR, 4) << p.record;
        EXPECT_EQ(x, (std::vector<double>(4, 0.0))) << p.record;
    }
}
