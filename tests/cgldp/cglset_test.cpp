// The set-up in memory: the parameters from the EQNSOLVER numbers, the slot plan, the model size
// box and the shortfall box of a plan beyond the work array.
#include <gtest/gtest.h>

#include <vector>

#include "cgldp/cgldp.hpp"
#include "spardp/workint.hpp"
#include "tests/spardp/fixture.hpp"

using namespace spardp_test;

namespace {

struct CglLayout {
    std::vector<double> work;
    block::SOLSLT SLT{};
    int NZMAT = 0, IWNEXT = 0;
    double* RPRMCG() { return work.data(); }
    int* IINFCG() { return reinterpret_cast<int*>(work.data() + 11); }
};

void cglset(const Model& m, CglLayout& s, std::vector<double> P, int IDEBUG, std::size_t words = 200000) {
    s.work.assign(words, 0.0);
    const int slots[4][2] = {{1, 11}, {12, 10}, {22, 10}, {32, m.NACT + m.NWELLS}};
    for (int k = 1; k <= 4; ++k) {
        s.SLT.IPSLOT(k) = slots[k - 1][0];
        s.SLT.LNSLOT(k) = slots[k - 1][1];
    }
    double* W = s.work.data();
    cgldp::CGLSET(s.NZMAT, s.IWNEXT, m.NUNK(), m.NEQC, m.NX, m.NY, m.NZ, m.NACT, m.NWELLS, P.data(),
                  m.v(m.IACT), m.v(m.LSTHED), m.v(m.LSTWEL), m.v(m.LSTCMP), m.v(m.NWCOMP),
                  m.v(m.IWCOMP), m.v(m.NCMPCL), spardp::DView(W, 11),
                  spardp::IView(spardp::ints_at(W, 12), 10), spardp::DView(W + 21, 10),
                  spardp::IView(spardp::ints_at(W, 32), m.NACT + m.NWELLS),
                  spardp::DView(W, (std::ptrdiff_t)words), s.SLT, IDEBUG, spardp::Units{});
}

}  // namespace

TEST(Cglset, ParametersFromTheEqnsolverNumbers) {
    // 3 x 1 x 1, two unknowns, no wells: N = 6, NZJ = 28.
    const Model m = make_model(3, 1, 1, 2);
    struct Case {
        std::vector<double> P;
        int IDEBUG;
        double ioflag, north, maxitc, icnvcg, iprtcg;
        int nzmat;
    };
    const double tol = 9.999999747378752e-05;  // 1.0E-4 in single precision
    for (const Case& c : {Case{{50, tol, 10, 10, 1}, 0, 10, 10, 50, 1, 0, 28},
                          Case{{25.9, tol, 10, 10, 2}, 4, 10, 10, 25, 2, 1, 28},
                          Case{{50, tol, -3, 12, 1}, 7, 11, -3, 50, 1, 2, 13 * 6 * 2},
                          Case{{50, tol, 10, -3, 1.5}, -1, 11, 10, 50, 1, 0, 13 * 6 * 2}}) {
        CglLayout s;
        cglset(m, s, c.P, c.IDEBUG);
        const double* R = s.RPRMCG();
        EXPECT_EQ(R[0], c.ioflag);
        EXPECT_EQ(R[1], 0.0);
        EXPECT_EQ(R[2], 0.0);
        EXPECT_EQ(R[6], c.north);
        EXPECT_EQ(R[7], c.maxitc);
        EXPECT_EQ(R[8], c.icnvcg);
        EXPECT_EQ(R[9], c.iprtcg);
        EXPECT_EQ(R[10], tol);
        EXPECT_EQ(s.NZMAT, c.nzmat);
        // LR = (2 NORTH + 6) N + 2 NORTH + JADIM with the card's NORTH, negative or not.
        const double JADIM = R[3];
        EXPECT_EQ(R[5], (2 * c.north + 6) * 6 + 2 * c.north + JADIM);
        // Slots 5 to 7 follow slot 4 (3 words); IWNEXT ends slot 7.
        EXPECT_EQ(s.SLT.IPSLOT(5), 35);
        EXPECT_EQ(s.SLT.IPSLOT(6), 42);
        EXPECT_EQ(s.SLT.IPSLOT(7), 42 + c.nzmat);
        EXPECT_EQ(s.SLT.LNSLOT(7), (int)R[4]);
        EXPECT_EQ(s.IWNEXT, 42 + c.nzmat + (int)R[4]);
        // NUNKND
        const int* nunknd = spardp::ints_at(s.work.data(), 32);
        EXPECT_EQ(nunknd[0], 2);
        EXPECT_EQ(nunknd[2], 2);
    }
}

TEST(Cglset, InformationArraysKeepTheirLastValues) {
    // A set-up writes IINFCG(1) and (2) only and never touches RINFCG.
    const Model m = make_model(2, 2, 1, 1);
    CglLayout s;
    std::vector<double> P = {50, 1e-4, 10, 11, 1};
    s.work.assign(200000, 0.0);
    cglset(m, s, P, 0);
    double* W = s.work.data();
    int* info = s.IINFCG();
    info[2] = 7;
    W[21] = 0.25;
    // A second set-up in the same array (the work array is not cleared between set-ups).
    cgldp::CGLSET(s.NZMAT, s.IWNEXT, m.NUNK(), m.NEQC, m.NX, m.NY, m.NZ, m.NACT, m.NWELLS, P.data(),
                  m.v(m.IACT), m.v(m.LSTHED), m.v(m.LSTWEL), m.v(m.LSTCMP), m.v(m.NWCOMP),
                  m.v(m.IWCOMP), m.v(m.NCMPCL), spardp::DView(W, 11),
                  spardp::IView(spardp::ints_at(W, 12), 10), spardp::DView(W + 21, 10),
                  spardp::IView(spardp::ints_at(W, 32), m.NACT + m.NWELLS),
                  spardp::DView(W, 200000), s.SLT, 0, spardp::Units{});
    EXPECT_EQ(info[0], 4 + 12 + 2);
    EXPECT_EQ(info[1], 2 * 4 + 1);
    EXPECT_EQ(info[2], 7);
    EXPECT_EQ(W[21], 0.25);
    EXPECT_EQ(s.RPRMCG()[3], 14.0);  // JADIM of the 2 x 2 five-point pattern at level 1
}

TEST(Cglset, PlanBeyondTheWorkArrayStops) {
    // Level 1 on 3 x 1 x 1 with two unknowns: S7 = 42 + 156, LB = 3 + 24 + 1, LC = 156.
    const Model m = make_model(3, 1, 1, 2);
    const long long required = 42 + 156 + 28 + 156;
    for (long long words : {required - 1, 40LL}) {
        Reports r("cglset_short");
        EXPECT_EXIT(
            {
                r.open();
                CglLayout s;
                cglset(m, s, {50, 1e-4, 10, 11, 1}, 0, (std::size_t)words);
            },
            testing::ExitedWithCode(1), "");
        const auto lines = r.lines("CASE.PRN");
        ASSERT_GE(lines.size(), 5u);
        EXPECT_EQ(r.lines("CASE.DBG"), lines);
        EXPECT_EQ(r.lines("CASE.SUM"), lines);
        EXPECT_EQ(lines[3], "     INSUFFICIENT WORKSPACE AVAILABLE IN CGLSET");
        EXPECT_EQ(lines[5], "     THE AVAILABLE WORKSPACE IS               " + i10(words));
        if (words != 40) {
            EXPECT_EQ(lines, shortfall_box("CGLSET", required, words));
        }
    }
    // With the integer workspace's need (N + NZJ + 2 = 36 words) more it fits.
    CglLayout s;
    cglset(m, s, {50, 1e-4, 10, 11, 1}, 0, (std::size_t)required + 36);
    EXPECT_EQ(s.NZMAT, 156);
}
