// Benchmark (not a test): one iterative solve of level 0 (IOFLAG 10) on a 50 x 50 x 20 grid,
// three unknowns per cell, all cells active, no wells: the set-up, then EQSOL3 on a
// diagonally dominant matrix with couplings of unequal strength in the Newton pattern. Prints
// the wall time of the solve and its iterations.
//
//   build/bench/cgl_solve_bench [repeats]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/bench_matrix.hpp"
#include "cgldp/cgldp.hpp"
#include "spardp/workint.hpp"

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::atoi(argv[1]) : 3;
    const int NX = 50, NY = 50, NZ = 20, NEQC = 3, NACT = NX * NY * NZ, NWELLS = 0;
    const int N = NEQC * NACT + NWELLS;
    std::vector<int> IACT(NACT);
    for (int n = 0; n < NACT; ++n) IACT[n] = n + 1;
    std::vector<int> none(1, 0), LSTHED(NACT, 0);
    auto cv = [](const std::vector<int>& v) { return spardp::CIView(v.data(), (std::ptrdiff_t)v.size()); };
    std::unique_ptr<double[]> work(new double[MXWORK]);
    double* W = work.get();
    block::SOLSLT SLT{};
    const int slots[4][2] = {{1, 11}, {12, 10}, {22, 10}, {32, NACT + NWELLS}};
    for (int s = 1; s <= 4; ++s) {
        SLT.IPSLOT(s) = slots[s - 1][0];
        SLT.LNSLOT(s) = slots[s - 1][1];
    }
    const double P[5] = {50, 1.0e-4, 10, 10, 1};
    int NZMAT = 0, IWNEXT = 0;
    cgldp::CGLSET(NZMAT, IWNEXT, N, NEQC, NX, NY, NZ, NACT, NWELLS, P, cv(IACT), cv(LSTHED),
                  cv(none), cv(none), cv(none), cv(none), cv(none), spardp::DView(W, 11),
                  spardp::IView(spardp::ints_at(W, 12), 10), spardp::DView(W + 21, 10),
                  spardp::IView(spardp::ints_at(W, 32), NACT + NWELLS),
                  spardp::DView(W, MXWORK), SLT, 0, spardp::Units{});
    const int* IA = spardp::ints_at(W, SLT.IPSLOT(5));
    const int* JA = spardp::ints_at(W, SLT.IPSLOT(6));
    double* AMAT = W + IWNEXT - 1;
    double* RHSV = AMAT + NZMAT;
    double* DXV = RHSV + N;
    double* SCR = DXV + 2LL * N;
    const std::int64_t LSCR = MXWORK - (IWNEXT + NZMAT + 3LL * N - 1);
    std::printf("cells %d, unknowns %d, entries %d, repeats %d\n", NACT, N, IA[N] - 1, repeats);

    double best = 1e30;
    int NLIN = 0, ISOLF = 0;
    double RRED = 0.0;
    for (int r = 0; r < repeats; ++r) {
        bench_system(N, IA, JA, AMAT, RHSV);
        int NLINMX = 0;
        double LINAVG = 0.0;
        const auto t0 = std::chrono::steady_clock::now();
        cgldp::EQSOL3(NACT, NX, NY, NZ, NEQC, NWELLS, IACT.data(), W, spardp::ints_at(W, 12),
                      W + 21, IWNEXT - 1, W, NZMAT, AMAT, N, RHSV, DXV, LSCR, SCR, 1.0, ISOLF,
                      NLIN, NLINMX, LINAVG, RRED, SLT, spardp::Units{});
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::printf("IOFLAG 10: solve %8.4f s  iterations %d  flag %d  ratio %.3e\n", best, NLIN,
                ISOLF, RRED);
    return 0;
}
