// The set-up in whole runs: deck A (oil-water 5 x 7 x 2, cell (3,3,1) inactive, three wells, P2's
// cells listed out of order), a 9 x 9 x 1 deck whose wells list their cells ascending, and the
// plan check at the compiled limits. The runs of every type go on to complete normally. The
// dumped systems check the scatter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cgldp/cgldp.hpp"
#include "tests/cgldp/support.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

// A well for the deck builder: its name, its completion cells as (i, j, k), and the rule text
// written after all the well blocks. An empty rule writes nothing.
struct Well {
    std::string name;
    std::vector<std::array<int, 3>> cells;
    std::string rule;
};

// Builds a whole deck as text. It writes the header with the given EQNSOLVER card, MODELSIZE, the
// shared oil-water cards, the inactive-cell text as given (empty for none) and fixed
// permeabilities. Then come the wells, their rules, one report time at 10.0 and STOP.
std::string deck(int NX, int NY, int NZ, const std::string& eqnsolver, int idebug,
                 const std::string& inactive, const std::vector<Well>& wells) {
    std::ostringstream d;
    d << "SIMULATOR KOVRA\nTITLE CGL SET-UP\nSTART 1-JAN-1990\nUNITS ENGLISH\n"
      << eqnsolver << "\nFORMULATION OW IMPLICIT DISPERSED\nMODELSIZE " << NX << ' ' << NY << ' '
      << NZ << '\n';
    // With idebug 0 no IDEBUG card is written, which is how the quiet runs below end up without a
    // model-size box in CASE.PRN.
    if (idebug > 0) d << "IDEBUG " << idebug << '\n';
    d << cgldp_test::OIL_WATER_CARDS << inactive << "XPERM\nALL = 100.0\nYPERM\nALL = 100.0\nZPERM\nALL = 10.0\nTIME 0.0\n";
    for (const Well& w : wells) {
        d << "WELLDEF " << w.name << '\n';
        // A well with no cells gets WELLDEF only, with no WELLCOMP card; P3 in deck A is such a
        // well.
        if (w.cells.empty()) continue;
        d << "WELLCOMP " << w.name << '\n';
        // Each completion is written as i j k followed by the fixed fields -1 and 0.25, in the
        // order the cells are listed, so an unsorted list reaches the run unsorted.
        for (const auto& c : w.cells) d << c[0] << ' ' << c[1] << ' ' << c[2] << " -1 0.25\n";
    }
    // The rules follow every WELLDEF and WELLCOMP block, so each rule names a well that is already
    // defined.
    for (const Well& w : wells)
        if (!w.rule.empty()) d << w.rule << '\n';
    // One report time after TIME 0.0, so each run covers a single period from 0.0 to 10.0.
    d << "TIME 10.0\nSTOP\n";
    return d.str();
}

// 5 x 7 x 2 gives 70 cells, and the CELLS card zeroes (3,3,1), leaving the 69 active cells the
// scatter test uses. With three wells the system has 2 * 69 + 3 = 141 equations. P2 lists (4,5,1)
// before (2,3,1), a cell it shares with P1.
std::string deck_a(const std::string& eqnsolver, int idebug) {
    return deck(5, 7, 2, eqnsolver, idebug, "CELLS 3 3 3 3 1 1 = 0\n",
                {{"P1", {{2, 3, 1}, {2, 3, 2}}, "MINBHP P1 2000.0 TARGET"},
                 {"P2", {{4, 5, 1}, {2, 3, 1}}, "MINBHP P2 2000.0 TARGET"},
                 {"P3", {}, ""}});
}

// All 81 cells are active and there are two wells, so 2 * 81 + 2 = 164 equations. PROD lists its
// cells in ascending order. INJ's rule string carries three cards joined by newlines.
std::string deck_9x9(const std::string& eqnsolver, int idebug) {
    return deck(9, 9, 1, eqnsolver, idebug, "",
                {{"PROD", {{2, 2, 1}, {3, 3, 1}}, "MINBHP PROD 2300.0 TARGET"},
                 {"INJ", {{8, 8, 1}}, "FLUIDCOMP INJ 0.0 1.0 0.0\nMAXWATINJ INJ 300.0 TARGET\n"
                                      "MAXBHPINJ INJ 3500.0"}});
}

// Right-justifies a number in ten columns, as the box prints it: 142 becomes seven spaces and
// "142". A number of ten or more digits is left unpadded.
std::string i10(long long v) {
    std::string s = std::to_string(v);
    return std::string(s.size() < 10 ? 10 - s.size() : 0, ' ') + s;
}

// The 13 records expected from the top frame line down: four frame lines, a blank, the six values
// with the last split over two records, and a trailing blank. n1 is the equation count plus one,
// e.g. 142 for deck A's 141 equations.
std::vector<std::string> model_size_box(long long n1, long long nz, long long li, long long lr,
                                        long long used, long long total) {
    return {"     _______________________________________________________",
            "     I                                                     I",
            "     I               MODEL SIZE INFORMATION                I",
            "     I_____________________________________________________I",
            "",
            "      TOTAL NUMBER OF EQUATIONS PLUS ONE         " + i10(n1),
            "      SIZE OF COEFFICIENT MATRIX                 " + i10(nz),
            "      SIZE OF INTEGER WORKSPACE                  " + i10(li),
            "      SIZE OF REAL WORKSPACE                     " + i10(lr),
            "      SPACE RESERVED FOR MATRIX POINTERS         " + i10(used),
            "      TOTAL SPACE REQUIRED FOR LINEAR",
            "        EQUATION SOLVER                          " + i10(total),
            ""};
}

// The box in CASE.PRN, or an empty list when there is none.
std::vector<std::string> box_of(const kt::CaseDir& c) {
    const auto recs = c.records("CASE.PRN");
    const int at = kt::find_record(recs, "     I               MODEL SIZE INFORMATION                I");
    // The title is the third record of the box, so the box runs from two records above it to ten
    // below, 13 in all. A title too near the start or end of the file gives an empty list, which
    // the quiet runs expect.
    if (at < 2 || at + 11 > (int)recs.size()) return {};
    return std::vector<std::string>(recs.begin() + at - 2, recs.begin() + at + 11);
}

// Expected on standard error for deck A at level 0. The 1463 in MORE_WORDS is the same number as
// deck A's coefficient matrix size in the box below.
const char* const NOT_ASCENDING = " JA NOT IN ASCENDING ORDER WITHIN EACH ROW.";
const char* const MORE_WORDS =
    " PROGRAM WILL USE     1463 WORDS MORE STORAGE IN CALCULATING LEVEL 0 POINTERS";

bool holds(const std::string& text, const std::string& what) {
    return text.find(what) != std::string::npos;
}

}  // namespace

// Deck A, IOFLAG 10, IDEBUG 1: the unsorted P2 row shows up as both messages on standard error,
// each ending in CR LF. CASE.PRN and CASE.DBG carry neither message nor a "$$$$$" line.
TEST(CglSetupRun, DeckALevelZeroSortsItsRows) {
    kt::CaseDir c;
    c.write_deck(deck_a("EQNSOLVER CGL 50 1.0E-4 10 10", 1));
    EXPECT_EQ(c.run(), 0);
    const std::string err = c.stderr_text();
    EXPECT_TRUE(holds(err, std::string(NOT_ASCENDING) + "\r\n")) << err;
    EXPECT_TRUE(holds(err, std::string(MORE_WORDS) + "\r\n")) << err;
    // 142 is the 141 equations plus one; 1463 matches the word count named in MORE_WORDS.
    EXPECT_EQ(box_of(c), model_size_box(142, 1463, 1606, 5149, 3314, 12096));
    for (const char* f : {"CASE.PRN", "CASE.DBG"}) {
        EXPECT_FALSE(holds(c.read(f), "ASCENDING ORDER")) << f;
        EXPECT_FALSE(holds(c.read(f), "$$$$$")) << f;
    }

    kt::CaseDir quiet;
    quiet.write_deck(deck_a("EQNSOLVER CGL 50 1.0E-4 10 10", 0));
    EXPECT_EQ(quiet.run(), 0);
    // Without an IDEBUG card the box is not printed at all, yet the storage message still reaches
    // standard error.
    EXPECT_TRUE(box_of(quiet).empty());
    EXPECT_TRUE(holds(quiet.stderr_text(), MORE_WORDS));  // the message whatever the print level
}

// Level 1 under flags 11, 12 and -3 alike gives the same box, with 3666 coefficient entries
// against level 0's 1463, and no ascending-order message.
TEST(CglSetupRun, LevelOneAndTheAscendingDeck) {
    for (const char* card : {"EQNSOLVER CGL 50 1.0E-4 10 11", "EQNSOLVER CGL 50 1.0E-4 10 12",
                             "EQNSOLVER CGL 50 1.0E-4 10 -3"}) {
        kt::CaseDir c;
        c.write_deck(deck_a(card, 1));
        EXPECT_EQ(c.run(), 0) << card;
        EXPECT_EQ(box_of(c), model_size_box(142, 3666, 1606, 5975, 5517, 17328)) << card;
        EXPECT_FALSE(holds(c.stderr_text(), NOT_ASCENDING)) << card;
    }
    kt::CaseDir c;
    c.write_deck(deck_9x9("EQNSOLVER CGL 50 1.0E-4 10 10", 1));
    EXPECT_EQ(c.run(), 0);
    // The ascending 9 x 9 x 1 deck: 165 is 164 + 1, and standard error holds no "$$$" line.
    EXPECT_EQ(box_of(c), model_size_box(165, 1490, 166, 5774, 1935, 10021));
    EXPECT_FALSE(holds(c.stderr_text(), "$$$")) << c.stderr_text();
}

TEST(CglSetupRun, ReducedTypesOnDeckA) {
    // One reduced case: the card, its IDEBUG, the box expected (empty skips that check) and the
    // line standard error must begin with, or null when no ordering line may appear anywhere.
    struct Case {
        const char* card;
        int idebug;
        std::vector<std::string> box;
        const char* line;
    } const cases[] = {
        {"EQNSOLVER CGL 50 1.0E-4 10 140", 4,
         model_size_box(142, 1463, 2007, 6283, 3715, 14032),
         " USING GENERALIZED REDBLACK ORDERING \r\n"},
        {"EQNSOLVER CGL 50 1.0E-4 10 41", 1, model_size_box(142, 6204, 2595, 7451, 9044, 25858),
         nullptr},
        {"EQNSOLVER CGL", 4, {}, " USING ALTERNATE DIAGONAL ORDERING \r\n"},
    };
    for (const Case& k : cases) {
        kt::CaseDir c;
        c.write_deck(deck_a(k.card, k.idebug));
        EXPECT_EQ(c.run(), 0) << k.card;
        if (!k.box.empty()) {
            EXPECT_EQ(box_of(c), k.box) << k.card;
        }
        const std::string err = c.stderr_text();
        if (k.line) {
            // rfind from position 0 returns 0 only when standard error begins with the ordering
            // line.
            EXPECT_EQ(err.rfind(k.line, 0), 0u) << err;
        } else {
            EXPECT_FALSE(holds(err, "ORDERING")) << err;
        }
        // The ordering line goes only to standard error, never to CASE.PRN.
        EXPECT_FALSE(holds(c.read("CASE.PRN"), "ORDERING")) << k.card;
    }
    // The default type is printed as 40 in the solver box.
    kt::CaseDir c;
    // The bare card with IDEBUG 0: no model-size box, but the solver box still names the default
    // flag.
    c.write_deck(deck_a("EQNSOLVER CGL", 0));
    EXPECT_EQ(c.run(), 0);
    const auto prn = c.records("CASE.PRN");
    EXPECT_GE(kt::find_record(prn, "         ORDER AND FILL TYPE FLAG ..............  40."), 0);
    EXPECT_TRUE(box_of(c).empty());
}

TEST(CglSetupRun, PlanBeyondTheWorkArrayAtTheLimits) {
    // Three phases, 50 x 50 x 20 cells, all active, no wells, IOFLAG 41: the reduced level-1
    // plan needs 20,650,035 words.
    std::string d = kt::shared_deck("clean_3phase.deck");
    // Enlarges the shared three-phase deck to 50 x 50 x 20 and drops its LAYER 2 card; the
    // EQNSOLVER card is then put in front of FORMULATION.
    d = kt::replace_card(d, "MODELSIZE", "MODELSIZE 50 50 20");
    d = kt::replace_card(d, "LAYER 2", "");
    d = kt::insert_before(d, "FORMULATION", "EQNSOLVER CGL 50 1.0E-4 10 41");
    kt::CaseDir c;
    c.write_deck(d);
    // The run stops with exit code 1. Each of CASE.PRN, CASE.DBG and CASE.SUM must end with the
    // same six records, where the shortfall is 20650035 - 20000000 = 650035.
    EXPECT_EQ(c.run(), 1);
    const std::vector<std::string> box = {
        "1", "", "", "     INSUFFICIENT WORKSPACE AVAILABLE IN CGLSET",
        "     THE WORKSPACE REQUIRED IS                  20650035",
        "     THE AVAILABLE WORKSPACE IS                 20000000",
        "     THE PARAMETER MXWORK MUST BE INCREASED BY    650035",
        "     THE PROGRAM IS STOPPING IN CGLSET."};
    for (const char* f : {"CASE.PRN", "CASE.DBG", "CASE.SUM"}) {
        const auto recs = c.records(f);
        ASSERT_GE(recs.size(), box.size()) << f;
        EXPECT_EQ(std::vector<std::string>(recs.end() - box.size(), recs.end()), box) << f;
    }
}

namespace {

// One dumped system: N equations, one-based row starts IA (N + 1 of them), column indices JA,
// coefficients A, right side B and the scale factor.
struct System {
    int N = 0;
    std::vector<int> IA, JA;
    std::vector<double> A, B;
    double SCALE = 0.0;
};

// Reads only the first system of the dump: a tag word, N and NZJ, then N + 1 row starts, NZJ
// columns, NZJ coefficients, N right-side values and SCALE. The real values are read as words and
// converted with strtod.
System read_dump(const std::string& text) {
    std::istringstream in(text);
    System s;
    std::string tag;
    int NZJ = 0;
    in >> tag >> s.N >> NZJ;
    s.IA.resize(s.N + 1);
    s.JA.resize(NZJ);
    for (int& v : s.IA) in >> v;
    for (int& v : s.JA) in >> v;
    std::string word;
    for (int k = 0; k < NZJ; ++k) {
        in >> word;
        s.A.push_back(std::strtod(word.c_str(), nullptr));
    }
    for (int i = 0; i < s.N; ++i) {
        in >> word;
        s.B.push_back(std::strtod(word.c_str(), nullptr));
    }
    in >> word;
    s.SCALE = std::strtod(word.c_str(), nullptr);
    return s;
}

}  // namespace

// For each deck the run dumps its Newton systems. The first system is scattered into the solver's
// level-0 and level-1 patterns, and the matrix-vector product must come out unchanged.
TEST(CglSetupRun, ScatterKeepsTheProductOfTheDumpedSystems) {
    struct Case {
        const char* name;
        std::string deck;
        int NACT, NWELLS;
    };
    for (const Case& k : {Case{"deck A", deck_a("EQNSOLVER CGL 50 1.0E-4 10 10", 0), 69, 3},
                          Case{"9 x 9 x 1", deck_9x9("EQNSOLVER CGL 50 1.0E-4 10 10", 0), 81, 2}}) {
        kt::CaseDir c;
        c.write_deck(k.deck);
        const std::string dump = (c.path() / "systems.txt").string();
        setenv("KOVRA_CGL_DUMP", dump.c_str(), 1);
        EXPECT_EQ(c.run(), 0);
        unsetenv("KOVRA_CGL_DUMP");
        const System s = read_dump(c.read("systems.txt"));
        // Two unknowns per active cell and one per well: 2 * 69 + 3 = 141 for deck A and 2 * 81 +
        // 2 = 164 for 9 x 9 x 1.
        ASSERT_EQ(s.N, 2 * k.NACT + k.NWELLS) << k.name;
        // IA is one-based, so its last entry is NZJ + 1.
        ASSERT_EQ((int)s.A.size(), s.IA.back() - 1);
        EXPECT_GT(s.SCALE, 0.0);
        const int NZJ = (int)s.JA.size();
        // Integer-valued coefficients in the dumped matrix's places (its sign, a size from the
        // position) and an integer x: both products are exact.
        std::vector<double> A(NZJ), x(s.N);
        // The magnitude cycles over 1..19: position 1 gives 1 + 37 % 19 = 19, and position 2 gives
        // 1 + 74 % 19 = 18. For x, row 1 gets 13 % 11 - 5 = -3, and every entry lies in -5..5.
        for (int k2 = 0; k2 < NZJ; ++k2)
            A[k2] = (s.A[k2] < 0 ? -1.0 : 1.0) * (1 + (k2 * 37) % 19);
        for (int i = 0; i < s.N; ++i) x[i] = (i * 13) % 11 - 5;
        const auto y = cgldp_test::product(s.IA, s.JA, A, x);
        for (int ioflag : {10, 11}) {
            CGLPAR.IAUXIN = 0;
            const auto p = cgldp_test::solver_pattern(ioflag, k.NACT, 2, k.NWELLS, s.IA, s.JA);
            // AS holds JADIM slots, the solver pattern's length. The Newton coefficients fill its
            // first NZJ slots and the rest start at zero.
            std::vector<double> AS(p.JADIM), save(NZJ);
            std::copy(A.begin(), A.end(), AS.begin());
            // The NZJ words of CGIWK from zero-based offset N + 2 are the map that DREORD is given
            // to place each Newton coefficient in the solver pattern.
            std::vector<int> map(p.CGIWK.begin() + s.N + 2, p.CGIWK.begin() + s.N + 2 + NZJ);
            // The scatter runs at level 1 always, but at level 0 only when the flag word CGIWK[N]
            // is 1, which the check below expects for deck A alone. Otherwise AS stays in Newton
            // order, and the product check needs that order to fit the pattern as it is.
            if (ioflag == 11 || p.CGIWK[s.N] == 1)
                cgldp::DREORD(NZJ, p.JADIM, 0, save.data(), AS.data(), map.data());
            // Equality is exact because every value is an integer. A coefficient moved to a wrong
            // column, or a fill slot left nonzero, would change y.
            EXPECT_EQ(cgldp_test::product(p.IA, p.JA, AS, x), y) << k.name << " " << ioflag;
            EXPECT_EQ(p.CGIWK[s.N], ioflag == 10 && k.NWELLS == 3 ? 1 : 0) << k.name << ioflag;
            for (int i = 1; i <= s.N; ++i) {
                // Rows ascending with the diagonal at ID; every level-1 row holds its Newton row.
                EXPECT_EQ(p.JA[p.ID(i) - 1], i);
                EXPECT_TRUE(std::is_sorted(p.JA.begin() + p.IA[i - 1] - 1, p.JA.begin() + p.IA[i] - 1));
                // The binary search relies on the ascending order checked just above.
                for (int m = s.IA[i - 1]; m < s.IA[i]; ++m)
                    EXPECT_TRUE(std::binary_search(p.JA.begin() + p.IA[i - 1] - 1,
                                                   p.JA.begin() + p.IA[i] - 1, s.JA[m - 1]));
            }
            if (ioflag == 11) {
                // The level-1 pattern sizes; 2026 for 9 x 9 x 1 is also the nonzero count the
                // solve runs print at level 1.
                EXPECT_EQ(p.JADIM, k.NWELLS == 3 ? 2289 : 2026) << k.name;
            }
        }
    }
}
