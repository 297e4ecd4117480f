// The frequency code of a FREQ card (output-control section and recurrent FREQ cards).
#include <cmath>

#include "simulator/init/outctl.hpp"

namespace {

// INT(x): truncation toward zero, within the 32-bit range (a value beyond it takes the nearest
// end; its code prints as asterisks in any case).
int int_part(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return 2147483647;
    if (x <= -2147483647.0) return -2147483647;
    return static_cast<int>(x);
}

}  // namespace

int freq_code(int IFLAG, double INTERVAL) {
    switch (IFLAG) {
        case 0: return 0;
        case 1: return -9999;
        case 2: return -1;
        case 3: return int_part(INTERVAL);
        default: return INTERVAL == 1.0 ? 1 : -int_part(INTERVAL);
    }
}
