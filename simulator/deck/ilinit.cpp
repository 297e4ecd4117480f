// ILINIT: opens the deck and sets the card reader's state.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "runtime/stop.hpp"
#include "runtime/units.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/llread.hpp"

int ILINIT(int IUNIT, int IOUT, int LINELEN, int& ICOMP) {
    LINBUF.IECHO = 1;
    LINBUF.IUIN = IUNIT;
    LINBUF.IUMSG = IOUT;
    LINBUF.LINLEN = LINELEN;
    LINBUF.IDKOPN = 1;

    // The deck is read from its start and never created or emptied: a deck that is missing or
    // cannot be read stops the run, and so does one that is not a regular file (a device or a
    // pipe may never end; opening a pipe may wait for ever).
    const std::string deck(DECK_FILE);
    struct stat st;
    if (::stat(deck.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) rt::stop(1, DECK_NOT_REGULAR);
    const int rc = rt::open(LINBUF.IUIN, deck, rt::Form::Text, rt::Position::Read);
    if (rc == ENOENT) rt::stop(1, DECK_NOT_FOUND);
    if (rc != 0) rt::stop(1, "KOVRA_RUN: cannot open the deck \"" + deck + "\": " + std::strerror(rc));

    if (!ECHOFL.NOECHI) rt::write_record(LINBUF.IUMSG, "1");  // the top of the deck echo

    if (LINBUF.LINLEN > 134) LINBUF.LINLEN = 134;
    LINBUF.BLANKS.assign(134, ' ');
    COMTYP();

    LINBUF.ICOL = 0;
    reset_deck_line();
    LINBUF.TOKEN = LINBUF.BLANKS;
    LINBUF.LTOKEN = 0;
    ICOMP = LINBUF.ICOMPT;
    return 0;
}
