// SETWEL, the well rows of the Newton matrix after the cell rows: for each well the couplings of
// its completions' cells in the order of their primary unknowns, then its own diagonal, the row
// and its right-hand side scaled by 1/|diagonal|. A well without an equation ends the run.
#include <cmath>
#include <string>

#include "runtime/stop.hpp"
#include "simulator/deck/clenup.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/phase_states.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/services/services.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/wells/wellctl.hpp"
#include "simulator/state/wells.hpp"

void SETWEL(int NZMAT, double* AMAT, int NUNK, double* RHSV, int& IPOS, int& IROW) {
    const block::WELIDX& X = WELIDX;
    const block::JACBLK& J = JACBLK;
    const int q = EQTAB.NEQPH(GRIDMP.IPHASE);
    for (int w = 1; w <= X.NWELLS; ++w) {
        // 1. A well without a valid equation.
        if (J.WEQDG(w) == 0.0) {
            const std::string line = "WELL " + WELNAM.WNAME(w) + " HAS GENERATED AN INVALID WELL EQUATION";
            write_sim_box(IOUNIT.IUDBG, SimBox::Error, {line}, CLOSE_AFTER_DATA);
            CLENUP(10);
        }
        // The row must fit the structure the solver set up.
        if (IROW + 1 > NUNK || IPOS + X.NWCOMP(w) * q + 1 > NZMAT)
            rt::stop(1, "KOVRA_RUN: SETWEL: the well rows do not fit the matrix structure");

        // 2 to 4. The couplings, then the diagonal.
        IROW = IROW + 1;
        const int first = IPOS + 1;
        for (int c = X.IWCOMP(w); c < X.IWCOMP(w) + X.NWCOMP(w); ++c) {
            const int s = GRIDMP.ICSTAT(X.NCMPCL(c));
            for (int i = 1; i <= q; ++i) AMAT[IPOS + i - 1] = J.CPLW(c, EQTAB.IVARST(s, i));
            IPOS = IPOS + q;
        }
        IPOS = IPOS + 1;
        AMAT[IPOS - 1] = J.WEQDG(w);

        // 5. Scaling.
        const double f = 1.0 / std::fabs(J.WEQDG(w));
        RHSV[IROW - 1] = f * J.WEQRH(w);
        for (int k = first; k <= IPOS; ++k) AMAT[k - 1] = f * AMAT[k - 1];
    }
}
