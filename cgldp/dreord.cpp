// DREORD: one Newton matrix scattered into the solver pattern; fill positions get 0.0.
#include "cgldp/cgldp.hpp"
#include "runtime/stop.hpp"

namespace cgldp {

void DREORD(int NZJ, int JADIM, int LREC, double* SAVE, double* A, int* MAP) {
    // 1.
    for (int k = 0; k < NZJ; ++k) SAVE[k] = A[k];
    for (int k = 0; k < JADIM; ++k) A[k] = 0.0;
    // 2.
    if (CGLPAR.IAUXIN != 2) {
        for (int k = 0; k < NZJ; ++k) A[MAP[k] - 1] = SAVE[k];
        return;
    }
    // 3. The map in pieces from IUCG2.
    rewind_scratch(CGLPAR.IUCG2);
    for (int P0 = 0; P0 < NZJ;) {
        const int want = NZJ - P0 < LREC ? NZJ - P0 : LREC;
        const int got = map_read(CGLPAR.IUCG2, MAP, want);
        UNIT(CGLPAR.IUCG2);
        if (got <= 0) rt::stop(1, "KOVRA_RUN: scratch unit 42: the position map ends early");
        for (int m = 0; m < got; ++m) A[MAP[m] - 1] = SAVE[P0 + m];
        P0 += got;
    }
}

}  // namespace cgldp
