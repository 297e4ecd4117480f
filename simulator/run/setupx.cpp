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
    // The state of each block's column cell.
    int state[8] = {};
    for (int k = 1; k <= 7; ++k)
        if (cells[k] != 0) state[k] = GRIDMP.ICSTAT(GRIDMP.IACT(cells[k]));

    for (int l = 1; l <= NEQC; ++l) {
        IROW += 1;
        const int e = EQTAB.IEQST(sm, l);
        // The scale comes from the diagonal (row l of the cell's own block), so each entry is
        // scaled as it is written.
        double scale = 1.0;
        const double diag = JACBLK.AJAC(e, EQTAB.IVARST(sm, l), 4);
        if (diag != 0.0) scale = 1.0 / std::fabs(diag);
        for (int k = 1; k <= 7; ++k) {
            if (cells[k] == 0) continue;
            const int s = state[k];
            for (int v = 1; v <= NEQC; ++v)
                AMAT[IPOS + v - 1] = JACBLK.AJAC(e, EQTAB.IVARST(s, v), k) * scale;
            IPOS += NEQC;
        }
        if (WELIDX.LSTHED(m) > 0)
            for (int en = WELIDX.LSTHED(m); WELIDX.LSTCMP(en) > 0; ++en) {
                IPOS += 1;
                AMAT[IPOS - 1] = JACBLK.CPLC(WELIDX.LSTCMP(en), e) * scale;
            }
        RHSV[IROW - 1] = scale * JACBLK.RJAC(e);
        if (l == 1) JACBLK.RESSQ += JACBLK.RJAC(e) * JACBLK.RJAC(e);
    }
}
