// IGETLN: reads the next deck line and echoes it; give_line_back hands it back to the deck.
// Both keep the physical line number of the deck (comment lines counted) for the terminal
// summary of a stopped run.
#include <algorithm>
#include <string>

#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/deck/rdbox.hpp"
#include "simulator/services/stop_notes.hpp"

namespace {
int physical_line = 0;  // the deck's line last read, 1-based
}  // namespace

void reset_deck_line() {
    physical_line = 0;
    note_deck_line(0, {});
}

int deck_line_number() { return physical_line; }

int IGETLN() {
    static const rt::Format ECHO("(1X,A)");
    std::string record;
    for (;;) {
        const int st = rt::read_record(LINBUF.IUIN, record);
        if (st == 1) return 6;
        if (st != 0) IRSERR(LINBUF.IUMSG, "ERROR READING INPUT FILE");
        ++physical_line;

        // Columns past LINLEN are dropped, missing columns are blanks.
        LINBUF.LINE.assign(134, ' ');
        const std::size_t n = std::min<std::size_t>(record.size(), LINBUF.LINLEN);
        LINBUF.LINE.replace(0, n, record, 0, n);

        if (LINBUF.LINE[0] == '*') continue;  // a comment line, never echoed
        note_deck_line(physical_line, record);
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
    // The line is read again by the next reader (the noted card stays the one in hand).
    if (physical_line > 0) --physical_line;
}
