// Benchmark (not a test): one reduced-system solve of the iterative solver on a 50 x 50 x 20
// grid, three unknowns per cell, all cells active, no wells. At the compiled limits the reduced
// types do not fit the work array (the default 40 needs 11,968,340 words of solve scratch), so
// the benchmark drives the routines itself on storage of its own: POINTA's pattern, the reduced
// set-up PNTRDU, then the solve driver DDRVCG on the matrix of cgl_solve_bench (off-diagonal
// couplings of unequal strength, diagonally dominant rows, scaled as the assembly writes them).
// Prints the set-up and solve wall times, the sizes and the iterations.
//
//   build/bench/cgl_reduced_bench [IOFLAG [repeats]]      IOFLAG 40 (default), 41, 140 or 141
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_matrix.hpp"
#include "cgldp/cgldp.hpp"

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int ioflag = argc > 1 ? std::atoi(argv[1]) : 40;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
    const int NX = 50, NY = 50, NZ = 20, NEQC = 3, NACT = NX * NY * NZ, NWELLS = 0;
    const int N = NEQC * NACT + NWELLS;
    std::vector<int> IACT(NACT), none(1, 0), LSTHED(NACT, 0), NUNKND(NACT + NWELLS, NEQC);
    for (int n = 0; n < NACT; ++n) IACT[n] = n + 1;
    auto cv = [](const std::vector<int>& v) { return cgldp::CIView(v.data(), (std::ptrdiff_t)v.size()); };

    // The Newton pattern.
    std::vector<int> IA(N + 1), JA(7LL * N * NEQC);
    int NNZ = 0;
    spardp::POINTA(NX, NY, NZ, NACT, NEQC, N, NWELLS, cv(IACT), cv(LSTHED), cv(none), cv(none),
                   cv(none), cv(none), cv(none), cgldp::IView(IA.data(), N + 1),
                   cgldp::IView(JA.data(), (std::ptrdiff_t)JA.size()), (int)JA.size(), NNZ);
    JA.resize(NNZ);

    // The reduced set-up, with the set-up's own plan for the real workspace.
    std::vector<int> CGIWK(3LL * N + NACT + 1 + 2LL * N + 24LL * N * NEQC);
    const long long LB = NACT + 4LL * N + 1 + (ioflag % 100 > 40 ? 22LL * N * NEQC : 0);
    std::vector<int> CGSRWK(LB), IINFCG(10);
    int NUPNOD = 0, NLOWER = 0, JADIMR = 0, IOFLAG = ioflag;
    auto t0 = std::chrono::steady_clock::now();
    cgldp::PNTRDU(N, NACT, NX, NY, NZ, NEQC, NWELLS, NUPNOD, NLOWER, JADIMR, cv(IACT), 0,
                  cv(NUNKND), cgldp::IView(IA.data(), N + 1), cgldp::IView(JA.data(), NNZ),
                  cgldp::IView(CGIWK.data(), (std::ptrdiff_t)CGIWK.size()), (long long)CGIWK.size(),
                  cgldp::IView(CGSRWK.data(), LB), LB, 0, IOFLAG, cgldp::IView(IINFCG.data(), 10));
    const double setup = seconds_since(t0);
    std::printf("IOFLAG %d: cells %d, unknowns %d, entries %d, reduced equations %d, reduced "
                "entries %d (%.1f a row against %.1f), set-up %.3f s\n",
                ioflag, NACT, N, NNZ, NLOWER, JADIMR, (double)JADIMR / NLOWER, (double)NNZ / N,
                setup);

    int NORTH = 10;
    const int LR = (2 * NORTH + 5) * N + 2 * NORTH + 2 * JADIMR;
    std::vector<double> A(NNZ), B(N), X(N), W(N), RWK(LR), RINFCG(10);
    double best = 1e30;
    int IERR = 0;
    for (int r = 0; r < repeats; ++r) {
        bench_system(N, IA.data(), JA.data(), A.data(), B.data());
        for (int i = 1; i <= N; ++i) W[i - 1] = 1.0;
        int MAXITC = 50, IPRTCG = 0;
        double TOLCG = 9.999999747378752E-05;  // 1.0E-4 in single precision
        NORTH = 10;
        t0 = std::chrono::steady_clock::now();
        cgldp::DDRVCG(IOFLAG, N, NACT, NEQC, NWELLS, NUPNOD, NLOWER, JADIMR, NORTH, MAXITC,
                      IPRTCG, TOLCG, NUNKND.data(), IA.data(), JA.data(), A.data(), B.data(),
                      X.data(), IACT.data(), W.data(), 1.0, RWK.data(), LR, CGIWK.data(),
                      (int)CGIWK.size(), IERR, cgldp::DPILU, cgldp::DPGCR, 1, IINFCG.data(),
                      RINFCG.data());
        best = std::min(best, seconds_since(t0));
    }
    std::printf("solve: best of %d %.3f s, code %d, iterations %d, RESMAX/RESMAX0 %.3e\n",
                repeats, best, IERR, IINFCG[2], RINFCG[0] / RINFCG[2]);
    return 0;
}
