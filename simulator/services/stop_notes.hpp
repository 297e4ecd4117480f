// What the terminal summary of a stopped run names: the first error message written to a report
// file, the unit it went to, and the deck line the card reader stood on at that moment. The
// writers of error boxes note them here; the card reader notes every physical line it reads.
// Nothing here is written to any file.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct stop_note {
    bool set = false;
    int unit = 0;              // the report unit the message went to
    std::string message;       // its first line, without the box's frame
    int deck_line = 0;         // physical line of "KOVRA.deck" (comments counted), 0 when none
    std::string deck_card;     // that line as written, trailing blanks dropped
};

// The card reader's position: the physical line last read and its text. A line that begins
// with a letter is also kept as the last card of its first word and of its first two words
// ("WELLCOMP PROD"), for a check that finds the fault after the reader has moved on.
void note_deck_line(int number, std::string_view text);
// Keeps the card reader's current line as the last card of `name` (a table card of one region:
// "WATEROILPERM 2").
void note_card(std::string_view name);
// Whether a card of `name` was noted.
bool card_noted(std::string_view name);
// The last card noted for `name`: its physical line (0 when none was noted) and its text.
struct noted_card {
    int line = 0;
    std::string text;
};
noted_card last_noted_card(std::string_view name);
// The grid-array reader starts on the data of the array whose name card was read last.
void note_array_start();
// An array card of that array, on the card reader's current line, set the cells i1..i2,
// j1..j2, k1..k2.
void note_array_card(int i1, int i2, int j1, int j2, int k1, int k2);
// Whether an error noted now is tied to the deck line (while the deck sections are read).
void note_deck_context(bool on);

// The first error of the run (later ones are ignored). `deck_error` ties it to the deck line
// even outside the deck sections (the readers' own boxes).
void note_error(int unit, std::string_view message, bool deck_error = false);
// The first error of the run, tied to the last card noted for `card` (its first words, or the
// name given to note_card); no deck line when there is none or `card` is empty.
void note_error_at(int unit, std::string_view message, std::string_view card);
// The first error of the run, tied to the last array card of `array` that set cell (i, j, k), or
// else to the last card of that name.
void note_cell_error(int unit, std::string_view message, std::string_view array, int i, int j,
                     int k);
// An error that may only follow from an earlier fault (a table missing after a card the
// reader did not know): the first one is named only when no other error was noted.
void note_consequence(int unit, std::string_view message);
// The first warning of a deck reader: some readers count a warning as a deck error.
void note_reader_warning(int unit, std::string_view message);
// A page block of the main program or the time loop (workspace shortfall, step-cut limit): the
// last message is kept, with the first unit it went to.
void note_stop_block(int unit, std::string_view message);
// The closing words of the deck's error pass, which only point elsewhere.
void note_closing(int unit, std::string_view message);

// A WARNING box written to `unit`, as its records stand: the head and the empty records before
// the message are passed over, and the message ends at its first empty record or closing rule.
// Every writer of a WARNING box notes it, so that a normal end can say how many CASE.DBG holds
// of each kind and quote the first of each.
void note_warning_box(int unit, const std::vector<std::string>& records);
void note_warning_box(int unit, std::initializer_list<std::string_view> records);

// The kind of a WARNING box: the first line of its message, blanks squeezed, with every word
// that holds a digit (a number, a cell, a well such as P1) and the word after "WELL" (the well's
// name) made "#": "WELL P1 : CONSTRAINT TYPE IS ..." and "WELL INJ : CONSTRAINT TYPE IS ..." are
// one kind, "WELL # : CONSTRAINT TYPE IS ...".
std::string warning_kind_of(std::string_view first_line);

struct warning_kind {
    std::string kind;   // warning_kind_of the first line
    int count = 0;      // boxes of this kind
    std::string first;  // the first box's message, its lines joined
};
struct warning_boxes {
    int count = 0;
    std::vector<warning_kind> kinds;  // in the order their first boxes were written
};
// The WARNING boxes noted for `unit`.
const warning_boxes& warning_boxes_of(int unit);

const stop_note& first_error();
const stop_note& first_consequence();
const stop_note& first_reader_warning();
const stop_note& last_stop_block();
const stop_note& closing_note();
