// The words of the binary files a run writes (restart records, pseudo files), read at a byte
// offset in the file's text.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

namespace kt {

inline std::int32_t i4(const std::string& s, std::size_t at) {
    std::int32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

inline double r8(const std::string& s, std::size_t at) {
    double v;
    std::memcpy(&v, s.data() + at, 8);
    return v;
}

}  // namespace kt
