// What the terminal summary of a stopped run names: the first error message written to a report
// file, the unit it went to, and the deck line the card reader stood on at that moment. The
// writers of error boxes note them here; the card reader notes every physical line it reads.
// Nothing here is written to any file.
#pragma once
#include <string>
#include <string_view>

struct stop_note {
    bool set = false;
    int unit = 0;              // the report unit the message went to
    std::string message;       // its first line, without the box's frame
    int deck_line = 0;         // physical line of "KOVRA.deck" (comments counted), 0 when none
    std::string deck_card;     // that line as written, trailing blanks dropped
};

// The card reader's position: the physical line last read and its text.
void note_deck_line(int number, std::string_view text);
// Whether an error noted now is tied to the deck line (while the deck sections are read).
void note_deck_context(bool on);

// The first error of the run (later ones are ignored). `deck_error` ties it to the deck line
// even outside the deck sections (the readers' own boxes).
void note_error(int unit, std::string_view message, bool deck_error = false);
// The first warning of a deck reader: some readers count a warning as a deck error.
void note_reader_warning(int unit, std::string_view message);
// A page block of the main program or the time loop (workspace shortfall, step-cut limit): the
// last message is kept, with the first unit it went to.
void note_stop_block(int unit, std::string_view message);
// The closing words of the deck's error pass, which only point elsewhere.
void note_closing(int unit, std::string_view message);

const stop_note& first_error();
const stop_note& first_reader_warning();
const stop_note& last_stop_block();
const stop_note& closing_note();
