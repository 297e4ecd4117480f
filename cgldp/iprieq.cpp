// IPRIEQ: the equations of the nodes of an order, node after node, and their positions.
#include "cgldp/cgldp.hpp"

namespace cgldp {

void IPRIEQ(int N, CIView COUNTS, CIView START, CIView ORDER, IView EQORD, IView EQPOS,
            int& NEQS) {
    NEQS = 0;
    for (int t = 1; t <= N; ++t) {
        const int node = ORDER(t);
        for (int e = START(node) + 1; e <= START(node) + COUNTS(node); ++e) EQORD(++NEQS) = e;
    }
    for (int t = 1; t <= NEQS; ++t) EQPOS(EQORD(t)) = t;
}

}  // namespace cgldp
