// Joins the pieces of a deck-reader message (card names, fixed texts, the word found) into one
// text.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

inline std::string cat(std::initializer_list<std::string_view> parts) {
    std::size_t n = 0;
    for (std::string_view p : parts) n += p.size();
    std::string s;
    s.reserve(n);
    for (std::string_view p : parts) s.append(p);
    return s;
}
