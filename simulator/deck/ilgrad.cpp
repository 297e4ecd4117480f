// ILGRAD: the radial grid card.
#include "simulator/deck/ilgrad.hpp"

#include <array>
#include <string>
#include <string_view>

#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/deck/rdbox.hpp"

namespace {

// The six radial values as the messages name them, 6 characters each.
constexpr std::array<std::string_view, 6> RADNAM = {"RWEL  ", "R1    ", "ROUT  ",
                                                    "ANGLE ", "DEPTH ", "DIP   "};

void eof_box() { write_reader_box(rdhead::ILGRAD_ERROR, "END OF FILE REACHED UNEXPECTEDLY"); }

void got_box(std::string_view what) {
    std::string got = "GOT ";
    got += token_text();
    write_reader_box(rdhead::ILGRAD_ERROR, std::string("RADIUS CARD:  ") += what, got);
}

// Pops the next value, reading further lines while the current one has no word left:
// 0, 2 (not a number) or 6 (end of file, after its box).
int next_value(double& v) {
    int st;
    while ((st = IPOPFL(v)) == 4) {
        if (IGETLN() == 6) {
            eof_box();
            return 6;
        }
    }
    return st;
}

}  // namespace

int ILGRAD(double RPARM[6], int NZ, double DZ[]) {
    if (IGETLN() == 6) {
        eof_box();
        return 6;
    }
    for (int m = 1; m <= 6; ++m) {
        double v = 0.0;
        const int st = next_value(v);
        if (st == 6) return 6;
        if (st == 2) {
            got_box(std::string("COULD NOT READ ") += RADNAM[m - 1]);
            return 2;
        }
        RPARM[m - 1] = v;
    }
    for (int m = 1; m <= NZ; ++m) {
        double v = 0.0;
        const int st = next_value(v);
        if (st == 6) return 6;
        if (st == 2) {
            got_box("COULD NOT READ DZ ARRAY");
            return 2;
        }
        DZ[m - 1] = v;
    }
    std::string word;
    int nword = 0;
    if (IPOPST(word, nword) == 4) return 0;
    got_box("EXCESS DATA AFTER DZ ARRAY");
    return 2;
}
