// ICHLST and UPCASE: the list search and upper-casing of words; card_is and take_card: the
// keyword test of the section readers.
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/llread.hpp"

namespace {
// The text without its trailing blanks: texts padded to a common length compare equal exactly
// when these do.
std::string_view unpadded(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return s.substr(0, n);
}
}  // namespace

int ICHLST(std::string_view STRING, std::span<const std::string_view> LIST) {
    const std::string_view s = unpadded(STRING);
    for (std::size_t i = 0; i < LIST.size(); ++i) {
        if (unpadded(LIST[i]) == s) return static_cast<int>(i) + 1;
    }
    return 0;
}

void UPCASE(std::string& STRING) {
    for (char& c : STRING) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
}

bool card_is(std::string_view keyword) {
    return std::string_view(LINBUF.LINE).substr(0, keyword.size()) == keyword;
}

bool take_card(std::string_view keyword) {
    if (!card_is(keyword)) return false;
    LINBUF.ICOL = static_cast<int>(keyword.size()) + 1;
    return true;
}
