// MAPJA: the position of every entry of the Newton matrix's own pattern in the solver pattern,
// then the solver pattern in place of the own one.
#include <algorithm>

#include "cgldp/cgldp.hpp"

namespace cgldp {

void MAPJA(int N, IView IA, IView JA, CIView IA1, CIView JA1, IView MAP, int LREC) {
    const int NZJ = IA(N + 1) - 1;
    // 1. Rows of the solver pattern are ascending: the first equal column by bisection. MAP may
    // be JA itself; each entry is read before it is overwritten.
    for (int i = 1; i <= N; ++i) {
        const int* row = &JA1(IA1(i));
        const int len = IA1(i + 1) - IA1(i);
        for (int k = IA(i); k < IA(i + 1); ++k) {
            const int at = static_cast<int>(std::lower_bound(row, row + len, JA(k)) - row) + 1;
            MAP(k) = IA1(i) - 1 + at;
        }
    }
    // 2.
    if (CGLPAR.IAUXIN == 2) {
        rewind_scratch(CGLPAR.IUCG2);
        map_write(CGLPAR.IUCG2, &MAP(1), NZJ, LREC);
    }
    // 3.
    const int JADIM = IA1(N + 1) - 1;
    if (IA1.data() != IA.data())
        for (int i = 1; i <= N + 1; ++i) IA(i) = IA1(i);
    for (int k = 1; k <= JADIM; ++k) JA(k) = JA1(k);
    // 4.
    if (CGLPAR.IAUXIN == 1 || CGLPAR.IAUXIN == 2) {
        rewind_scratch(CGLPAR.IUCG1);
        FRITE(CGLPAR.IUCG1, &JA(1), JADIM);
        UNIT(CGLPAR.IUCG1);
    }
}

}  // namespace cgldp
