// Integer arrays inside the double-precision work array: a slot starting at word w of WORK holds
// its integers packed from the first byte of that word on, two to a word.
#pragma once
#include <cstdint>

namespace spardp {

inline int* ints_at(double* work, std::int64_t word) {
    return reinterpret_cast<int*>(work + (word - 1));
}
inline const int* ints_at(const double* work, std::int64_t word) {
    return reinterpret_cast<const int*>(work + (word - 1));
}

}  // namespace spardp
