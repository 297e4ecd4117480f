// CENTER: centres a line of up to 80 characters in a 132-column print line.
#include "simulator/services/services.hpp"

void CENTER(std::string_view LINE, std::string& OUT) {
    LINE = LINE.substr(0, 80);
    const std::size_t is = LINE.find_first_not_of(' ');
    if (is == std::string_view::npos) return;
    const std::size_t ie = LINE.find_last_not_of(' ');
    const int L = static_cast<int>(ie - is + 1);
    const int J1 = 67 - L / 2;
    if (OUT.size() < 132) OUT.resize(132, ' ');
    OUT.replace(static_cast<std::size_t>(J1 - 1), static_cast<std::size_t>(L), LINE.substr(is, L));
}
