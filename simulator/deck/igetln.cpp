// IGETLN: reads the next deck line and echoes it; give_line_back hands it back to the deck.
// Both keep the physical line number of the deck (comment lines counted) for the terminal
// summary of a stopped run.
//
// Only the first LINLEN columns of a line are kept; the rest is passed over without being
// stored, so that a line of any length reads in the same small memory. What lies beyond is
// still looked at: a card line whose value runs past the last column read is an error, text
// that begins past it draws a warning. A NUL byte in a line read stops the run: a deck is text.
// (The lines after STOP, and the blocks after the time a run ends on, are not read.)
#include <algorithm>
#include <string>

#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "runtime/units.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/deck/rdbox.hpp"
#include "simulator/services/stop_notes.hpp"

namespace {
int physical_line = 0;  // the deck's line last read, 1-based
int checked_line = 0;   // the last line whose columns past LINLEN were reported on

// A whole number as the field writer writes it, without the field's leading blanks.
std::string whole(long long v) {
    const std::string s = rt::fmt_i(v, 20);
    return s.substr(s.find_first_not_of(' '));
}

std::string only_columns_read() {
    return "ONLY THE FIRST " + whole(LINBUF.LINLEN) + " COLUMNS OF A LINE ARE READ";
}

[[noreturn]] void nul_byte_stop(std::size_t column) {
    write_reader_box(rdhead::IGETLN_ERROR,
                     deck_line_words(physical_line) + " HOLDS A NUL BYTE AT COLUMN " +
                         whole(static_cast<long long>(column)),
                     "A DECK IS A TEXT FILE: THE RUN STOPS");
    rt::stop(1, "STOP ON ERROR");
}

// The columns past LINLEN of the card line just read: a value cut at the last column read is an
// error (the run stops), text that begins after it a warning.
void check_columns_past(const rt::RecordTail& tail) {
    if (tail.text_after == 0 || physical_line <= checked_line) return;
    checked_line = physical_line;
    const int last = LINBUF.LINLEN;
    const char at_last = LINBUF.LINE[static_cast<std::size_t>(last) - 1];
    if (tail.text_after == static_cast<std::size_t>(last) + 1 && !is_separator(at_last)) {
        int first = last;
        while (first > 1 && !is_separator(LINBUF.LINE[static_cast<std::size_t>(first) - 2])) --first;
        const std::string cut = LINBUF.LINE.substr(static_cast<std::size_t>(first) - 1,
                                                   static_cast<std::size_t>(last - first + 1));
        write_reader_box(rdhead::IGETLN_ERROR,
                         "LINE " + whole(physical_line) + ": \"" + cut + "\" IS CUT AT COLUMN " +
                             whole(last) + "; THE LINE GOES ON TO COLUMN " +
                             whole(static_cast<long long>(tail.length)),
                         only_columns_read());
        rt::stop(1, "STOP ON ERROR");
    }
    write_reader_box(rdhead::IGETLN_WARNING,
                     "LINE " + whole(physical_line) + ": TEXT BEGINS AT COLUMN " +
                         whole(static_cast<long long>(tail.text_after)) + " AND IS NOT READ",
                     only_columns_read());
}
}  // namespace

void reset_deck_line() {
    physical_line = 0;
    checked_line = 0;
    note_deck_line(0, {});
}

int deck_line_number() { return physical_line; }

std::string deck_line_words(int number) {
    return "LINE " + whole(number) + " OF " + std::string(DECK_FILE);
}

int IGETLN() {
    static const rt::Format ECHO("(1X,A)");
    std::string head;
    rt::RecordTail tail;
    for (;;) {
        const int st = rt::read_head(LINBUF.IUIN, head, static_cast<std::size_t>(LINBUF.LINLEN), tail);
        if (st == 1) return 6;
        if (st == 2) IRSERR(LINBUF.IUMSG, "ERROR READING INPUT FILE");
        ++physical_line;
        if (st == 3) {
            note_deck_line(physical_line, head);
            nul_byte_stop(tail.nul_column);
        }

        // Missing columns are blanks.
        LINBUF.LINE.assign(134, ' ');
        LINBUF.LINE.replace(0, head.size(), head);

        if (LINBUF.LINE[0] == '*') continue;  // a comment line, never echoed
        note_deck_line(physical_line, head);
        break;
    }
    if (!ECHOFL.NOECHI && LINBUF.IECHO == 1) {
        rt::write(LINBUF.IUMSG, ECHO, {std::string_view(LINBUF.LINE).substr(0, LINBUF.LINLEN)});
    }
    check_columns_past(tail);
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
