// COMTYP: the computer type from the machine's own form of "AAAA"; is_separator: the token
// separators of that type.
#include <cstdint>
#include <cstring>

#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/llread.hpp"

void COMTYP() {
    std::int32_t word;
    std::memcpy(&word, "AAAA", 4);
    switch (word % 13) {  // the remainder takes the sign of the dividend
        case 6: LINBUF.ICOMPT = 1; break;    // CRAY
        case -11: LINBUF.ICOMPT = 2; break;  // IBM, EBCDIC
        case 0: LINBUF.ICOMPT = 3; break;    // VAX (ASCII, 4-byte integers)
        default: LINBUF.ICOMPT = 4; break;
    }
}

bool is_separator(char c) {
    if (LINBUF.ICOMPT == 2) return c == '\x40' || c == '\x05' || c == '\0';
    return c == ' ' || c == '\t' || c == '\0';
}
