// Benchmark (not a test): the iterative solver's set-up and one scatter of a Newton matrix into
// its pattern on a 50 x 50 x 20 grid, three unknowns per cell, all cells active, with four
// wells of five completions each listed from the bottom up (so level 0 sorts its rows). Prints
// the wall time of each part for IOFLAG 10 and 11.
//
//   build/bench/cgl_setup_bench [repeats]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "cgldp/cgldp.hpp"
#include "spardp/workint.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point t0) {
    return std::chrono::duration<double>(clock_type::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::atoi(argv[1]) : 3;
    const int NX = 50, NY = 50, NZ = 20, NEQC = 3, NACT = NX * NY * NZ;
    std::vector<int> IACT(NACT);
    for (int n = 0; n < NACT; ++n) IACT[n] = n + 1;
    // Wells at four corners, completed in layers 20 down to 16.
    const int NWELLS = 4;
    const int corner[4][2] = {{1, 1}, {50, 1}, {1, 50}, {50, 50}};
    std::vector<int> NWCOMP(NWELLS, 5), IWCOMP(NWELLS), NCMPCL, LSTHED(NACT, 0), LSTWEL, LSTCMP;
    for (int w = 0; w < NWELLS; ++w) {
        IWCOMP[w] = (int)NCMPCL.size() + 1;
        for (int k = 20; k >= 16; --k) {
            const int a = corner[w][0] + (corner[w][1] - 1) * NX + (k - 1) * NX * NY;
            NCMPCL.push_back(a);
            LSTHED[a - 1] = (int)LSTWEL.size() + 1;
            LSTWEL.push_back(w + 1);
            LSTCMP.push_back((int)NCMPCL.size());
            LSTWEL.push_back(0);
            LSTCMP.push_back(0);
        }
    }
    auto cv = [](const std::vector<int>& v) { return spardp::CIView(v.data(), (std::ptrdiff_t)v.size()); };
    const int N = NEQC * NACT + NWELLS;
    std::unique_ptr<double[]> work(new double[MXWORK]);
    double* W = work.get();
    block::SOLSLT SLT{};
    std::printf("cells %d, unknowns %d, repeats %d\n", NACT, N, repeats);
    for (double ioflag : {10.0, 11.0}) {
        const double P[5] = {50, 1.0e-4, 10, ioflag, 1};
        double setup = 1e30, scatter = 1e30;
        int NZMAT = 0, IWNEXT = 0;
        for (int r = 0; r < repeats; ++r) {
            const int slots[4][2] = {{1, 11}, {12, 10}, {22, 10}, {32, NACT + NWELLS}};
            for (int s = 1; s <= 4; ++s) {
                SLT.IPSLOT(s) = slots[s - 1][0];
                SLT.LNSLOT(s) = slots[s - 1][1];
            }
            auto t0 = clock_type::now();
            cgldp::CGLSET(NZMAT, IWNEXT, N, NEQC, NX, NY, NZ, NACT, NWELLS, P, cv(IACT), cv(LSTHED),
                          cv(LSTWEL), cv(LSTCMP), cv(NWCOMP), cv(IWCOMP), cv(NCMPCL),
                          spardp::DView(W, 11), spardp::IView(spardp::ints_at(W, 12), 10),
                          spardp::DView(W + 21, 10),
                          spardp::IView(spardp::ints_at(W, 32), NACT + NWELLS),
                          spardp::DView(W, MXWORK), SLT, 0, spardp::Units{});
            setup = std::min(setup, seconds_since(t0));
            // One scatter: the coefficients behind IWNEXT, the copy in the solve scratch.
            const int* CGIWK = spardp::ints_at(W, SLT.IPSLOT(7));
            const int NZJ = CGIWK[N + 1];
            const int JADIM = (int)W[3];
            double* AMAT = W + IWNEXT - 1;
            double* SAVE = AMAT + NZMAT + 3LL * N;
            for (int k = 0; k < NZJ; ++k) AMAT[k] = 1.0 + k % 7;
            t0 = clock_type::now();
            cgldp::DREORD(NZJ, JADIM, 0, SAVE, AMAT, const_cast<int*>(CGIWK + N + 2));
            scatter = std::min(scatter, seconds_since(t0));
        }
        std::printf("IOFLAG %2.0f: NZMAT %9d  IWNEXT %9d  JADIM %9.0f  set-up %8.4f s  scatter %8.4f s\n",
                    ioflag, NZMAT, IWNEXT, W[3], setup, scatter);
    }
    return 0;
}
