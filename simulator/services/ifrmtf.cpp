// IFRMTF, the due test of an output frequency code.
#include "simulator/services/ifrmtf.hpp"

#include <cstdlib>

int IFRMTF(int IFREQ, int ISTEP, double TNOW, double TREP) {
    if (IFREQ == 0) return 0;
    if (IFREQ < 0 && TNOW >= TREP) return 1;
    // |IFREQ| in 64 bits: the most negative code has no 32-bit magnitude.
    const long long n = std::llabs(static_cast<long long>(IFREQ));
    if (IFREQ != -1 && IFREQ != -9999 && ISTEP % n == 0) return 1;
    return 0;
}
