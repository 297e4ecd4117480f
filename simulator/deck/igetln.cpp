// IGETLN: reads the next deck line and echoes it; give_line_back hands it back to the deck.
#include <algorithm>
#include <string>

#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/deck/rdbox.hpp"

int IGETLN() {
    static const rt::Format ECHO("(1X,A)");
    std::string record;
    for (;;) {
        const int st = rt::read_record(LINBUF.IUIN, record);
        if (st == 1) return 6;
        if (st != 0) IRSERR(LINBUF.IUMSG, "ERROR READING INPUT FILE");

        // Columns past LINLEN are dropped, missing columns are blanks.
        LINBUF.LINE.assign(134, ' ');
        const std::size_t n = std::min<std::size_t>(record.size(), LINBUF.LINLEN);
        LINBUF.LINE.replace(0, n, record, 0, n);

        if (LINBUF.LINE[0] == '*') continue;  // a comment line, never echoed
        break;
    }
    if (!ECHOFL.NOECHI && LINBUF.IECHO == 1) {
        rt::write(LINBUF.IUMSG, ECHO, {std::string_view(LINBUF.LINE).substr(0, LINBUF.LINLEN)});
    }
    LINBUF.IECHO = 1;
    LINBUF.ICOL = 1;
    return 0;
}

void give_line_back() {
    LINBUF.IECHO = 0;
    rt::backspace(LINBUF.IUIN);
}
