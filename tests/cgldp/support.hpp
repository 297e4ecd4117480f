// Support of the iterative solver tests: the solver pattern of a given Newton pattern, built by
// PNTCGL in vectors, and the product of a point-CSR matrix with a vector.
#pragma once
#include <vector>

#include "cgldp/cgldp.hpp"

namespace cgldp_test {

// The oil-water decks of the whole runs (English units): the fluid, rock and equilibration cards
// and the grid arrays up to the porosity; 200 ft cells, 20 ft thick, from 4990 ft.
inline const char* const OIL_WATER_CARDS =
    "WATPROP 3000.0 1.0 0.5 1.0 1.0E-06\nOILPROP 0.85\n"
    "14.7 1.000 2.0 0.0 1.0E-06 0.0\n4014.7 1.050 2.0 10.0 1.0E-06 0.0\nGASPROP 0.7\n"
    "WATEROILPERM\n0.2 0.0 1.0 0.0\n0.5 0.1 0.3 0.0\n0.8 0.4 0.0 0.0\n"
    "RCOMPRESS 1.0E-06 3000.0\nUNDERSATEQ1 5000.0 3000.0 5100.0 14.7\n"
    "DXA\nALL = 200.0\nDYA\nALL = 200.0\nTDEPTH\nLAYER 1 = 4990.0\nGROSS\nALL = 20.0\n"
    "NET\nALL = 20.0\nPOROSITY\nALL = 0.2\n";

struct SolverPattern {
    std::vector<int> IA, JA, CGIWK, IINFCG;
    int IOFLAG = 0, JADIM = 0, NZJ = 0;
    int map(int k) const { return CGIWK[N + 2 + k - 1]; }  // IPMAP(k)
    int ID(int i) const { return CGIWK[i - 1]; }
    int N = 0;
};

// PNTCGL on the pattern IA/JA with workspaces as the set-up plans them for the kind.
inline SolverPattern solver_pattern(int IOFLAG, int NACT, int NEQC, int NWELLS,
                                    const std::vector<int>& IA, const std::vector<int>& JA) {
    SolverPattern s;
    const int N = NEQC * NACT + NWELLS;
    s.N = N;
    s.NZJ = IA[N] - 1;
    const long long room = IOFLAG == 10 ? s.NZJ : 13LL * N * NEQC;
    s.IA = IA;
    s.JA = JA;
    s.JA.resize(room > s.NZJ ? room : s.NZJ);
    s.CGIWK.assign(N + s.NZJ + 2 + 10, -1);
    std::vector<int> srwk(NACT + 4 * N + 1 + s.NZJ + 1), sawk(room);
    std::vector<int> nunknd(NACT + NWELLS, NEQC);
    for (int p = NACT; p < NACT + NWELLS; ++p) nunknd[p] = 1;
    s.IINFCG.assign(10, 0);
    std::vector<double> rinfcg(10);
    int NUPNOD = 0, NLOWER = 0;
    s.IOFLAG = IOFLAG;
    const int iact = 0;
    cgldp::PNTCGL(s.IOFLAG, N, NACT, NACT, 1, 1, NEQC, NWELLS, NUPNOD, NLOWER, s.JADIM,
                  cgldp::CIView(&iact, 1), 0, cgldp::CIView(nunknd.data(), nunknd.size()),
                  cgldp::IView(s.IA.data(), s.IA.size()), cgldp::IView(s.JA.data(), s.JA.size()),
                  (long long)s.JA.size(), cgldp::IView(s.CGIWK.data(), s.CGIWK.size()),
                  (long long)s.CGIWK.size(), cgldp::IView(srwk.data(), srwk.size()),
                  (long long)NACT + 4 * N + 1, 0, cgldp::IView(sawk.data(), sawk.size()),
                  (long long)sawk.size(), cgldp::IView(s.IINFCG.data(), 10),
                  cgldp::DView(rinfcg.data(), 10));
    s.JA.resize(s.JADIM);
    return s;
}

// y = A x for the point-CSR matrix IA/JA/A.
template <class T>
std::vector<T> product(const std::vector<int>& IA, const std::vector<int>& JA,
                       const std::vector<T>& A, const std::vector<T>& x) {
    const int N = (int)IA.size() - 1;
    std::vector<T> y(N, T(0));
    for (int i = 1; i <= N; ++i)
        for (int k = IA[i - 1]; k < IA[i]; ++k) y[i - 1] += A[k - 1] * x[JA[k - 1] - 1];
    return y;
}

}  // namespace cgldp_test
