// int_part and cells_above: integers from the deck's numbers without overflow.
#include "simulator/deck/int_part.hpp"

#include <cmath>
#include <cstdint>

int int_part(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return 2147483647;
    if (x <= -2147483647.0) return -2147483647;
    return static_cast<int>(x);
}

bool cells_above(int NX, int NY, int NZ, int LIMIT) {
    if (NX < 1 || NY < 1 || NZ < 1) return false;
    if (NX > LIMIT || NY > LIMIT || NZ > LIMIT) return true;
    // Each size is at most LIMIT, a 32-bit value: a product of two fits 64 bits, and so does
    // a product of two that is itself within LIMIT by the third.
    const std::int64_t layer = std::int64_t{NX} * NY;
    return layer > LIMIT || layer * NZ > LIMIT;
}
