// The band solve: the scratch check, then GENBAJ, which stops the run.
#include <cstdint>

#include "spardp/spardp.hpp"

namespace spardp {

void EQSOL2(int /*NUSED*/, const double* /*SOLVST*/, int /*NZMAT*/, const double* /*AMAT*/,
            int /*NUNK*/, const double* /*RHSV*/, double* /*DXV*/, std::int64_t LSCR,
            double* /*SCR*/, int M, int B, int W, const block::SOLSLT& /*SOLSLT*/, const Units& units) {
    const std::int64_t m = M, b = B, w = W;
    const std::int64_t need = 2 * w + m * b + (m + b) * w + (m + b) + (w + 1) * w;
    if (need > LSCR) stop_on_shortfall({units.IUDBG, units.IUSUM, units.IUPRN}, "EQSOL2", need, LSCR);
    GENBAJ(units.IUPRN);
}

}  // namespace spardp
