// COPYAR: copies one of eleven source arrays over the destination.
#include "simulator/init/copyar.hpp"

#include <algorithm>

#include "simulator/deck/clenup.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/services/services.hpp"

// Only a KSRC of 1 to 11 reaches the lookup below, because CLENUP(8) does not return.
void COPYAR(int KSRC, int N, double* DEST, const double* A1, const double* A2, const double* A3,
            const double* A4, const double* A5, const double* A6, const double* A7,
            const double* A8, const double* A9, const double* A10, const double* A11) {
    // The pointers are in slot order, so slot KSRC is src[KSRC - 1]; for example, KSRC 3 picks A3
    // at index 2.
    const double* const src[11] = {A1, A2, A3, A4, A5, A6, A7, A8, A9, A10, A11};
    if (KSRC < 1 || KSRC > 11) {
        write_sim_box(IOUNIT.IUDBG, SimBox::Error, {"INVALID ARRAY NUMBER IN COPYAR"},
                      CLOSE_AFTER_DATA);
        CLENUP(8);
    }
    const double* from = src[KSRC - 1];
    // If the chosen source is DEST itself, the copy is skipped, because a copy from an array onto
    // itself would change nothing.
    if (from != DEST) std::copy(from, from + N, DEST);
}
