// TDSOLV, a tridiagonal solve without pivoting.
#include "simulator/init/tlutab.hpp"

void TDSOLV(TluVec SUB, TluVec DIAG, TluVec SUP, int N, TluVec RHS) {
    for (int i = 2; i <= N; ++i) {
        // Each multiplier is stored over SUB(i), so the factored matrix replaces the inputs before
        // RHS is used; SUB(1) and SUP(N) are never read.
        SUB(i) = SUB(i) / DIAG(i - 1);
        DIAG(i) = DIAG(i) - SUB(i) * SUP(i - 1);
    }
    for (int i = 2; i <= N; ++i) RHS(i) = RHS(i) - SUB(i) * RHS(i - 1);
    RHS(N) = RHS(N) / DIAG(N);
    // Back substitution runs from row N upward, so RHS(i+1) already holds the solution when row i
    // is solved.
    for (int i = N - 1; i >= 1; --i) RHS(i) = (RHS(i) - SUP(i) * RHS(i + 1)) / DIAG(i);
}
