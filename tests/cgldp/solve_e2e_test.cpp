// The iterative solve in whole runs: the oil-water 9 x 9 x 1 deck with the direct solver and
// with the iterative solver's types (unreduced and reduced) agrees step by step, the print level's lines on standard error, a solve
// that cannot converge, the scratch check at the compiled limits, and the dumped Newton systems
// solved again outside the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cgldp/cgldp.hpp"
#include "tests/cgldp/support.hpp"
#include "tests/spardp/fixture.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

// Builds the 9 x 9 x 1 oil-water deck with the given EQNSOLVER card, and an IDEBUG card when
// idebug > 0. Report times 5.0 and 10.0 with TSLIM 1.0 1.0 give the ten step lines checked below.
// PROD lists (3,3,1) before (2,2,1).
std::string deck(const std::string& eqnsolver, int idebug) {
    std::ostringstream d;
    d << "SIMULATOR KOVRA\nTITLE CGL SOLVE\nSTART 1-JAN-1990\nUNITS ENGLISH\n" << eqnsolver
      << "\nFORMULATION OW IMPLICIT DISPERSED\nMODELSIZE 9 9 1\n";
    if (idebug > 0) d << "IDEBUG " << idebug << '\n';
    d << cgldp_test::OIL_WATER_CARDS
      << "XPERM\nALL = 100.0\nYPERM\nALL = 100.0\nZPERM\nALL = 10.0\nTIME 0.0\n"
         "TSLIM 1.0 1.0\nNRCONVTOL # 0.1 0.002\n"
         "WELLDEF PROD\nWELLCOMP PROD\n3 3 1 -1 0.25\n2 2 1 -1 0.25\n"
         "WELLDEF INJ\nWELLCOMP INJ\n8 8 1 -1 0.25\n"
         "MINBHP PROD 2300.0 TARGET\nFLUIDCOMP INJ 0.0 1.0 0.0\nMAXWATINJ INJ 300.0 TARGET\n"
         "MAXBHPINJ INJ 3500.0\nTIME 5.0\nTIME 10.0\nSTOP\n";
    return d.str();
}

bool holds(const std::string& text, const std::string& what) {
    return text.find(what) != std::string::npos;
}

// The step lines of CASE.SUM as numbers: step, time, average pressure, cumulatives and rates.
std::vector<std::vector<double>> step_lines(const kt::CaseDir& c) {
    std::vector<std::vector<double>> rows;
    bool in_table = false;
    for (const std::string& r : c.records("CASE.SUM")) {
        // A record beginning with the dashed rule opens a table; the rule itself is not a row.
        if (r.rfind(" ---- ------", 0) == 0) {
            in_table = true;
            continue;
        }
        if (!in_table) continue;
        std::istringstream in(r);
        std::vector<double> v;
        double x;
        while (in >> x) v.push_back(x);
        // Reading stops at the first word that is not a number, so a heading or text record yields
        // fewer than 13 values. It closes the table until the next rule, which keeps everything
        // between tables out of the rows.
        if (v.size() < 13) {
            in_table = false;
            continue;
        }
        rows.push_back(v);
    }
    return rows;
}

// The cell pressures and water saturations of PreSatDataL.dat (81 cells each).
std::vector<double> export_values(const kt::CaseDir& c) {
    // Reads 1 + 2 * 81 = 163 values. By the indexing in the test, these are a leading value, then
    // 81 pressures, then 81 saturations.
    std::istringstream in(c.read("PreSatDataL.dat"));
    std::vector<double> v(1 + 2 * 81);
    for (double& x : v) in >> x;
    return v;
}

}  // namespace

// The direct solver's run is the reference for five CGL cards: levels 0 and 1 unreduced, the bare
// card's reduced default, and types 141 and 120.
TEST(CglSolveRun, EveryTypeAgreesWithTheDirectSolver) {
    kt::CaseDir direct;
    direct.write_deck(deck("EQNSOLVER DIRECT", 0));
    ASSERT_EQ(direct.run(), 0);
    const auto ref = step_lines(direct);
    const auto ref_export = export_values(direct);
    ASSERT_EQ(ref.size(), 10u);
    for (const char* card : {"EQNSOLVER CGL 50 1.0E-4 10 10", "EQNSOLVER CGL 50 1.0E-4 10 11",
                             "EQNSOLVER CGL", "EQNSOLVER CGL 50 1.0E-4 10 141",
                             "EQNSOLVER CGL 50 1.0E-4 10 120"}) {
        kt::CaseDir c;
        c.write_deck(deck(card, 0));
        ASSERT_EQ(c.run(), 0) << card;
        EXPECT_TRUE(holds(c.read("CASE.SUM"), "SIMULATOR RUN COMPLETED NORMALLY"));
        const auto rows = step_lines(c);
        ASSERT_EQ(rows.size(), ref.size()) << card;
        for (size_t s = 0; s < rows.size(); ++s) {
            // Column 1, the time, must match exactly, so every type takes the same steps; column
            // 2, the average pressure, must be within 1.5.
            EXPECT_EQ(rows[s][1], ref[s][1]) << card << " step " << s + 1;
            EXPECT_NEAR(rows[s][2], ref[s][2], 1.5) << card << " step " << s + 1;
            // The rates (oil, water, gas produced; water, gas injected): 0.5 %, with one
            // printed digit (0.1) of slack for the small water rate.
            for (int k : {6, 7, 8, 11, 12})
                EXPECT_NEAR(rows[s][k], ref[s][k], 0.005 * std::fabs(ref[s][k]) + 0.1)
                    << card << " step " << s + 1 << " column " << k;
        }
        const auto v = export_values(c);
        // The leading export value must match exactly; each cell's pressure must be within 1.0 and
        // each saturation within 0.005.
        EXPECT_EQ(v[0], ref_export[0]);
        for (int n = 1; n <= 81; ++n) {
            EXPECT_NEAR(v[n], ref_export[n], 1.0) << card << " pressure " << n;
            EXPECT_NEAR(v[81 + n], ref_export[81 + n], 0.005) << card << " saturation " << n;
        }
    }
}

TEST(CglSolveRun, PrintLevelLinesAndASolveThatCannotConverge) {
    struct Case {
        const char* card;
        const char* fill;
        const char* words;
    } const cases[] = {
        {"EQNSOLVER CGL 50 1.0E-4 10 10",
         " CGL LEVEL 0 FILLIN:    NUMBER OF EQUATIONS =   164;   NUMBER OF NONZEROES IN A =    1490",
         " NUMBER OF WORDS USED IN INTEGER & REAL WORKSPACES =     1656    5610"},
        {"EQNSOLVER CGL 50 1.0E-4 10 11",
         " CGL LEVEL 1 FILLIN:    NUMBER OF EQUATIONS =   164;   NUMBER OF NONZEROES IN A =    2026",
         " NUMBER OF WORDS USED IN INTEGER & REAL WORKSPACES =     1656    6146"},
    };
    for (const Case& k : cases) {
        kt::CaseDir c;
        c.write_deck(deck(k.card, 5));
        EXPECT_EQ(c.run(), 0) << k.card;
        const std::string err = c.stderr_text();
        // The fill line and the workspace line come back to back. Level 1's real workspace exceeds
        // level 0's by 6146 - 5610 = 536, which is 2026 - 1490, the extra entries of the level-1
        // pattern.
        EXPECT_TRUE(holds(err, std::string("\r\n") + k.fill + "\r\n" + k.words + "\r\n")) << err;
        // The iteration table heading is followed by the line for iteration 0, and later by one
        // for iteration 1.
        EXPECT_TRUE(holds(err, "\r\n  ITS         RESMAX               RESAV        K\r\n    0 "));
        EXPECT_TRUE(holds(err, "\r\n    1 "));
        // These solver lines are written only to standard error.
        EXPECT_FALSE(holds(c.read("CASE.PRN"), "FILLIN")) << k.card;
    }
    // The reduced default: the ordering line once, the reduced system's lines at every solve.
    {
        kt::CaseDir c;
        c.write_deck(deck("EQNSOLVER CGL", 5));
        EXPECT_EQ(c.run(), 0);
        const std::string err = c.stderr_text();
        // Standard error must begin with the ordering line and then the reduced system's lines: 82
        // equations, half of the 164, with 1210 reduced entries.
        EXPECT_EQ(err.rfind(" USING ALTERNATE DIAGONAL ORDERING \r\n\r\n"
                            " CGL REDUCED SYSTEM:    NUMBER OF EQUATIONS =    82;   NUMBER OF "
                            "NONZEROES IN REDUCED MATRIX =    1210\r\n"
                            " NUMBER OF WORDS USED IN INTEGER & REAL WORKSPACES =     1950    "
                            "4818\r\n\r\n  ITS         RESMAX",
                            0),
                  0u)
            << err;
        // A search from offset 40, past the first line, finds no second ordering line, so the line
        // appears only once in the run.
        EXPECT_EQ(err.find("ORDERING", 40), std::string::npos);
        const auto prn = c.records("CASE.PRN");
        // The box of the reduced default starts one record above the matrix line. 165 is 164 + 1,
        // and 1490 is the Newton matrix size.
        const int at = kt::find_record(prn, "      SIZE OF COEFFICIENT MATRIX                       1490");
        ASSERT_GT(at, 0);
        const std::vector<std::string> box = {
            "      TOTAL NUMBER OF EQUATIONS PLUS ONE                165",
            "      SIZE OF COEFFICIENT MATRIX                       1490",
            "      SIZE OF INTEGER WORKSPACE                        1950",
            "      SIZE OF REAL WORKSPACE                           6540",
            "      SPACE RESERVED FOR MATRIX POINTERS               3719",
            "      TOTAL SPACE REQUIRED FOR LINEAR",
            "        EQUATION SOLVER                               14355"};
        EXPECT_EQ(std::vector<std::string>(prn.begin() + at - 1, prn.begin() + at + 6), box);
    }
    // IDEBUG 4: the heading and the converged test only.
    kt::CaseDir four;
    four.write_deck(deck("EQNSOLVER CGL 50 1.0E-4 10 10", 4));
    EXPECT_EQ(four.run(), 0);
    EXPECT_FALSE(holds(four.stderr_text(), "FILLIN"));
    EXPECT_FALSE(holds(four.stderr_text(), "\r\n    0 "));
    EXPECT_TRUE(holds(four.stderr_text(), "  ITS         RESMAX"));

    kt::CaseDir c;
    // One iteration at a tolerance of 1.0E-12 cannot converge. The run exits with code 2, names
    // iteration 1 on standard error and marks CASE.PRN as not terminated normally.
    c.write_deck(deck("EQNSOLVER CGL 1 1.0E-12 10 10", 0));
    EXPECT_EQ(c.run(), 2);
    EXPECT_TRUE(holds(c.stderr_text(), "\r\n CGL DID NOT CONVERGE. AT ITERATION   1\r\n"));
    EXPECT_TRUE(holds(c.read("CASE.PRN"), "SIMULATOR RUN DID NOT TERMINATE NORMALLY"));
}

TEST(CglSolveRun, SolveScratchAtTheCompiledLimits) {
    // Three phases, 50 x 50 x 20 cells, all active, no wells, IOFLAG 11 and the reduced
    // default: the set-up fits, the solve's scratch does not.
    struct Case {
        const char* card;
        const char* required;
        const char* available;
        const char* more;
    } const cases[] = {
        {"EQNSOLVER CGL 50 1.0E-4 10 11", "   9659180", "   4430966", "   5228214"},
        {"EQNSOLVER CGL", "  11968340", "   8527807", "   3440533"},
    };
    for (const Case& k : cases) {
        std::string d = kt::shared_deck("clean_3phase.deck");
        d = kt::replace_card(d, "MODELSIZE", "MODELSIZE 50 50 20");
        d = kt::replace_card(d, "LAYER 2", "");
        d = kt::insert_before(d, "FORMULATION", k.card);
        kt::CaseDir c;
        c.write_deck(d);
        // Both cases stop with exit code 1. Each of the three files must end with the six-record
        // box, where required minus available gives the increase: 9659180 - 4430966 = 5228214 for
        // IOFLAG 11, and 11968340 - 8527807 = 3440533 for the default.
        EXPECT_EQ(c.run(), 1) << k.card;
        const std::vector<std::string> box = {
            "1", "", "", "     INSUFFICIENT WORKSPACE AVAILABLE IN EQSOL3",
            std::string("     THE WORKSPACE REQUIRED IS                ") + k.required,
            std::string("     THE AVAILABLE WORKSPACE IS               ") + k.available,
            std::string("     THE PARAMETER MXWORK MUST BE INCREASED BY") + k.more,
            "     THE PROGRAM IS STOPPING IN EQSOL3."};
        for (const char* f : {"CASE.PRN", "CASE.DBG", "CASE.SUM"}) {
            const auto recs = c.records(f);
            ASSERT_GE(recs.size(), box.size()) << f;
            EXPECT_EQ(std::vector<std::string>(recs.end() - box.size(), recs.end()), box)
                << k.card << " " << f;
        }
    }
}

namespace {

// The same layout as the set-up test's dumped system.
struct System {
    int N = 0;
    std::vector<int> IA, JA;
    std::vector<double> A, B;
    double SCALE = 0.0;
};

// Reads every system in the dump until no tag word is left. Each one gives N and NZJ, IA and JA,
// then NZJ + N + 1 numbers that are split by position into A, B and SCALE.
std::vector<System> read_dumps(const std::string& text) {
    std::istringstream in(text);
    std::vector<System> all;
    std::string tag, word;
    int NZJ = 0;
    while (in >> tag) {
        System s;
        in >> s.N >> NZJ;
        s.IA.resize(s.N + 1);
        s.JA.resize(NZJ);
        for (int& v : s.IA) in >> v;
        for (int& v : s.JA) in >> v;
        for (int k = 0; k < NZJ + s.N + 1; ++k) {
            in >> word;
            const double v = std::strtod(word.c_str(), nullptr);
            if (k < NZJ) s.A.push_back(v);
            else if (k < NZJ + s.N) s.B.push_back(v);
            else s.SCALE = v;
        }
        all.push_back(std::move(s));
    }
    return all;
}

// The reduced set-up of a dumped 9 x 9 x 1 system: CGIWK as PNTRDU lays it out, with the
// counts; the pattern IA/JA stays the Newton matrix's.
struct ReducedSetUp {
    // CGIWK as PNTRDU fills it, plus ten words of information.
    std::vector<int> CGIWK, IINFCG = std::vector<int>(10);
    // PNTRDU can change IOFLAG, and the test below expects 140 to come back as 40. NUPNOD, NLOWER
    // and JADIMR are the counts it returns.
    int IOFLAG = 0, NUPNOD = 0, NLOWER = 0, JADIMR = 0;
};

ReducedSetUp reduced_setup(const System& s, int IOFLAG) {
    // Fixes the 9 x 9 x 1 layout: active cells 1..81 in order, two unknowns per cell and one per
    // well. IA and JA are passed as copies, so the System stays as dumped.
    const int NACT = 81, NWELLS = 2, NEQC = 2, N = s.N;
    ReducedSetUp r;
    r.IOFLAG = IOFLAG;
    std::vector<int> IACT(NACT), nunknd(NACT + NWELLS, NEQC), IA = s.IA, JA = s.JA;
    for (int g = 0; g < NACT; ++g) IACT[g] = g + 1;
    // The two well nodes have one unknown each, so N = 2 * 81 + 2 = 164.
    nunknd[NACT] = nunknd[NACT + 1] = 1;
    // CGIWK gets 40 * N words, 6560 for N = 164. The scratch array gets NACT + 4N + 1 + 22 * N *
    // NEQC = 81 + 656 + 1 + 7216 = 7954 words.
    r.CGIWK.assign(40 * N, 0);
    std::vector<int> srwk(NACT + 4 * N + 1 + 22 * N * NEQC);
    cgldp::PNTRDU(N, NACT, 9, 9, 1, NEQC, NWELLS, r.NUPNOD, r.NLOWER, r.JADIMR,
                  cgldp::CIView(IACT.data(), NACT), 0, cgldp::CIView(nunknd.data(), nunknd.size()),
                  cgldp::IView(IA.data(), IA.size()), cgldp::IView(JA.data(), JA.size()),
                  cgldp::IView(r.CGIWK.data(), r.CGIWK.size()), (long long)r.CGIWK.size(),
                  cgldp::IView(srwk.data(), srwk.size()), (long long)srwk.size(), 0, r.IOFLAG,
                  cgldp::IView(r.IINFCG.data(), 10));
    return r;
}

// One solve of a dumped system through the driver, as a run makes it.
std::vector<double> iterative(const System& s, int IOFLAG, double TOLCG, int MAXITC, int& IERR) {
    const int NACT = 81, NWELLS = 2, NEQC = 2, N = s.N;
    // Types 40 and above go through the reduced set-up; lower types go through the unreduced
    // pattern built by the set-up helpers.
    if (IOFLAG >= 40) {
        ReducedSetUp r = reduced_setup(s, IOFLAG);
        std::vector<int> IA = s.IA, JA = s.JA, nunknd(NACT + NWELLS, NEQC), IINFCG(10);
        nunknd[NACT] = nunknd[NACT + 1] = 1;
        std::vector<double> A = s.A, B = s.B, RINFCG(10);
        int NORTH = 10, IPRTCG = 0;
        // For N = 164 and NORTH 10 this is 4120 + 2 * JADIMR. With 1210 reduced entries it comes
        // to 6540, the real workspace in the reduced default's box.
        const int LR = (2 * NORTH + 5) * N + 2 * NORTH + 2 * r.JADIMR;
        // X starts at zero, and the weights W are all 1.0.
        std::vector<double> X(N), W(N, 1.0), RWK(LR);
        cgldp::DDRVCG(r.IOFLAG, N, NACT, NEQC, NWELLS, r.NUPNOD, r.NLOWER, r.JADIMR, NORTH,
                      MAXITC, IPRTCG, TOLCG, nunknd.data(), IA.data(), JA.data(), A.data(),
                      B.data(), X.data(), nullptr, W.data(), s.SCALE, RWK.data(), LR,
                      r.CGIWK.data(), (int)r.CGIWK.size(), IERR, cgldp::DPILU, cgldp::DPGCR, 1,
                      IINFCG.data(), RINFCG.data());
        return X;
    }
    CGLPAR.IAUXIN = 0;
    cgldp_test::SolverPattern p = cgldp_test::solver_pattern(IOFLAG, NACT, NEQC, NWELLS, s.IA, s.JA);
    // A holds the Newton coefficients in their dumped order, padded with zeros up to JADIM when
    // the pattern is longer.
    std::vector<double> A(std::max<size_t>(p.JADIM, s.A.size()));
    std::copy(s.A.begin(), s.A.end(), A.begin());
    int NORTH = 10, IPRTCG = 0;
    // This is 26 * 164 + 20 + JADIM; with 1490 entries it comes to 5774, the real workspace in the
    // 9 x 9 x 1 set-up box at level 0.
    const int LR = (2 * NORTH + 6) * N + 2 * NORTH + p.JADIM;
    std::vector<double> X(N), W(N, 1.0), RWK(LR), B = s.B;
    std::vector<int> nunknd(NACT + NWELLS, NEQC), IINFCG(10);
    std::vector<double> RINFCG(10);
    cgldp::DDRVCG(p.IOFLAG, N, NACT, NEQC, NWELLS, 0, 0, p.JADIM, NORTH, MAXITC, IPRTCG, TOLCG,
                  nunknd.data(), p.IA.data(), p.JA.data(), A.data(), B.data(), X.data(),
                  nullptr, W.data(), s.SCALE, RWK.data(), LR, p.CGIWK.data(),
                  (int)p.CGIWK.size(), IERR, cgldp::DPILU, cgldp::DPGCR, 1, IINFCG.data(),
                  RINFCG.data());
    return X;
}

}  // namespace

// The level-0 run dumps the Newton systems it solves. The reduced patterns of the first system are
// checked, then every fourth system is solved again by six types.
TEST(CglSolveRun, DumpedSystemsSolvedAgain) {
    kt::CaseDir c;
    c.write_deck(deck("EQNSOLVER CGL 50 1.0E-4 10 10", 0));
    const std::string dump = (c.path() / "systems.txt").string();
    setenv("KOVRA_CGL_DUMP", dump.c_str(), 1);
    EXPECT_EQ(c.run(), 0);
    unsetenv("KOVRA_CGL_DUMP");
    const auto systems = read_dumps(c.read("systems.txt"));
    ASSERT_GE(systems.size(), 10u);
    // The reduced pattern of level 0 is the pattern of the Schur complement: reduced row e holds
    // the second-group columns of row e and of the first-group rows that row e names.
    for (int IOFLAG : {40, 140}) {
        const System& s = systems[0];
        const ReducedSetUp r = reduced_setup(s, IOFLAG);
        // NUPPER counts the first-group unknowns. G is the one-based word where the tables of the
        // reduced rows begin.
        const int N = s.N, NUPPER = N - r.NLOWER, G = 3 * N + 83 + 1;
        // Reads CGIWK by one-based word number, as the layout's offsets are given.
        auto at = [&](int word) { return r.CGIWK[word - 1]; };
        for (int row = 1; row <= r.NLOWER; ++row) {
            // Word NUPPER + row names the Newton row e behind reduced row row. Word N + j gives
            // unknown j's new position, and positions above NUPPER belong to the second group.
            const int e = at(NUPPER + row);
            std::vector<int> want;
            auto take = [&](int i) {
                for (int k = s.IA[i - 1]; k < s.IA[i]; ++k) {
                    const int pos = at(N + s.JA[k - 1]);
                    if (pos > NUPPER) want.push_back(pos - NUPPER);
                }
            };
            // Takes row e's own second-group columns, then those of every first-group row that e
            // names. Sorting and dropping duplicates gives the expected reduced row.
            take(e);
            for (int k = s.IA[e - 1]; k < s.IA[e]; ++k)
                if (at(N + s.JA[k - 1]) <= NUPPER) take(s.JA[k - 1]);
            std::sort(want.begin(), want.end());
            want.erase(std::unique(want.begin(), want.end()), want.end());
            // Words G + NLOWER + row - 1 and G + NLOWER + row bound reduced row row's columns,
            // which are stored from word G + 2 * NLOWER on. Word G + row - 1 gives the diagonal's
            // place among them, checked next.
            const int from = at(G + r.NLOWER + row - 1), to = at(G + r.NLOWER + row);
            const std::vector<int> got(r.CGIWK.begin() + G + 2 * r.NLOWER + from - 1,
                                       r.CGIWK.begin() + G + 2 * r.NLOWER + to - 1);
            EXPECT_EQ(got, want) << IOFLAG << " row " << row;
            EXPECT_EQ(got[at(G + row - 1) - from], row) << IOFLAG << " row " << row;
        }
        // PNTRDU returns type 140 as 40.
        EXPECT_EQ(r.IOFLAG, 40);
    }
    // Every fourth dumped system, each with the 164 equations of 9 x 9 x 1.
    for (size_t n = 0; n < systems.size(); n += 4) {
        const System& s = systems[n];
        ASSERT_EQ(s.N, 164);
        for (int IOFLAG : {10, 11, 40, 41, 140, 141}) {
            // The recomputed residual, max |b - A x| times SCALE, meets the tolerance in force.
            int IERR = -1;
            // 9.999999747378752E-05 is 1.0E-4 rounded to single precision, with up to 50
            // iterations.
            const auto x = iterative(s, IOFLAG, 9.999999747378752E-05, 50, IERR);
            EXPECT_EQ(IERR, 0) << n << " " << IOFLAG;
            const auto Ax = cgldp_test::product(s.IA, s.JA, s.A, x);
            double worst = 0.0;
            for (int i = 0; i < s.N; ++i) worst = std::max(worst, std::fabs(s.B[i] - Ax[i]));
            // Allows 1 % slack over CGLPAR.TOLUSE.
            EXPECT_LE(worst * s.SCALE, 1.01 * CGLPAR.TOLUSE) << n << " " << IOFLAG;
            // A tight solve agrees with the direct answer.
            const auto tight = iterative(s, IOFLAG, 1.0e-10, 200, IERR);
            const auto exact = spardp_test::dense_solve(s.N, s.IA, s.JA, s.A, s.B);
            double diff = 0.0, size = 0.0;
            for (int i = 0; i < s.N; ++i) {
                diff = std::max(diff, std::fabs(tight[i] - exact[i]));
                size = std::max(size, std::fabs(exact[i]));
            }
            // The largest difference must be within 1e-6 times the largest exact component.
            EXPECT_LE(diff, 1e-6 * size) << n << " " << IOFLAG;
        }
    }
}
