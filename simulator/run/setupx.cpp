// SETUPX: the reduced rows of one active cell into AMAT and RHSV in the order of the solver's
// compressed-row structure, each row scaled by 1/|diagonal| (1.0 for a zero diagonal); the
// unscaled total residual goes into RESSQ.
#include <cmath>

#include "simulator/state/grid_map.hpp"
#include "simulator/state/phase_states.hpp"
#include "simulator/run/jacobian.hpp"
#include "simulator/run/neighbours.hpp"
#include "simulator/state/wells.hpp"
#include "simulator/state/well_state.hpp"

void SETUPX(int /*NZMAT*/, double* AMAT, int /*NUNK*/, double* RHSV, int I, int J, int K, int n,
            int& IPOS, int& IROW) {
    const int m = GRIDMP.IACT(n);
    const int NEQC = EQTAB.NEQPH(GRIDMP.IPHASE);
    if (m == 1) {
        IPOS = 0;
        IROW = 0;
    }
    const auto cells = block_cells(I, J, K, n);
    const int sm = GRIDMP.ICSTAT(m);

    for (int l = 1; l <= NEQC; ++l) {
        IROW += 1;
        const int e = EQTAB.IEQST(sm, l);
        const int first = IPOS + 1;
        double scale = 1.0;
        for (int k = 1; k <= 7; ++k) {
            if (cells[k] == 0) continue;
            const int s = GRIDMP.ICSTAT(GRIDMP.IACT(cells[k]));
            for (int v = 1; v <= NEQC; ++v) AMAT[IPOS + v - 1] = JACBLK.AJAC(e, EQTAB.IVARST(s, v), k);
            if (k == 4) {
                const double diag = AMAT[IPOS + l - 1];
                if (diag != 0.0) scale = 1.0 / std::fabs(diag);
            }
            IPOS += NEQC;
        }
        if (WELIDX.LSTHED(m) > 0)
            for (int en = WELIDX.LSTHED(m); WELIDX.LSTCMP(en) > 0; ++en) {
                IPOS += 1;
                AMAT[IPOS - 1] = JACBLK.CPLC(WELIDX.LSTCMP(en), e);
            }
        RHSV[IROW - 1] = scale * JACBLK.RJAC(e);
        for (int p = first; p <= IPOS; ++p) AMAT[p - 1] *= scale;
        if (l == 1) JACBLK.RESSQ += JACBLK.RJAC(e) * JACBLK.RJAC(e);
    }
}
