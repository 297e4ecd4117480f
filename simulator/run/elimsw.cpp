// ELIMSW, ELIMSO, ELIMRS: the column eliminations of one block by the column cell's saturation
// sum and bubble-point relation. The eliminated column keeps its values; nothing reads it after.
#include "simulator/run/jacobian.hpp"

// dSW = SATRES - dSO - dSG.
void ELIMSW(jac_block A, jac_rhs RJAC, double SATRES) {
    for (int i = 1; i <= 3; ++i) {
        A(i, 3) -= A(i, 2);
        A(i, 4) -= A(i, 2);
        RJAC(i) -= A(i, 2) * SATRES;
    }
}

// dSO = SATRES - dSW - dSG.
void ELIMSO(jac_block A, jac_rhs RJAC, double SATRES) {
    for (int i = 1; i <= 3; ++i) {
        A(i, 2) -= A(i, 3);
        A(i, 4) -= A(i, 3);
        RJAC(i) -= A(i, 3) * SATRES;
    }
}

// dRS = (PRESS - PBUB + dP) / DPBUBR: the new bubble point at the new pressure.
void ELIMRS(jac_block A, jac_rhs RJAC, double PRESS, double PBUB, double DPBUBR) {
    for (int i = 1; i <= 3; ++i) {
        A(i, 1) += A(i, 5) / DPBUBR;
        RJAC(i) -= (PRESS - PBUB) * A(i, 5) / DPBUBR;
    }
}
