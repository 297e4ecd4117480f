// The notes of the terminal summary.
#include "simulator/services/stop_notes.hpp"

namespace {

struct notes {
    int line = 0;
    std::string card;
    bool deck_context = true;
    stop_note error;
    stop_note warning;
    stop_note block;
    stop_note closing;
};
notes N;

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(' ');
    return std::string(s.substr(first, last - first + 1));
}

}  // namespace

void note_deck_line(int number, std::string_view text) {
    N.line = number;
    const auto last = text.find_last_not_of(" \r\n");
    N.card = last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

void note_deck_context(bool on) { N.deck_context = on; }

namespace {

void keep(stop_note& note, int unit, std::string_view message, bool with_line) {
    note = stop_note{};
    note.set = true;
    note.unit = unit;
    note.message = trimmed(message);
    if (with_line && N.line > 0) {
        note.deck_line = N.line;
        note.deck_card = N.card;
    }
}

}  // namespace

void note_error(int unit, std::string_view message, bool deck_error) {
    if (!N.error.set) keep(N.error, unit, message, deck_error || N.deck_context);
}

void note_reader_warning(int unit, std::string_view message) {
    if (!N.warning.set) keep(N.warning, unit, message, true);
}

void note_stop_block(int unit, std::string_view message) {
    if (N.block.set && N.block.message == trimmed(message)) return;
    keep(N.block, unit, message, false);
}

void note_closing(int unit, std::string_view message) {
    if (!N.closing.set) keep(N.closing, unit, message, false);
}

const stop_note& first_error() { return N.error; }
const stop_note& first_reader_warning() { return N.warning; }
const stop_note& last_stop_block() { return N.block; }
const stop_note& closing_note() { return N.closing; }
