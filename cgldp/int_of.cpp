// The integer of an EQNSOLVER number: clamped to the 32-bit range, truncated toward zero.
#include <algorithm>
#include <cmath>

#include "cgldp/cgldp.hpp"

namespace cgldp {

int int_of(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

}  // namespace cgldp
