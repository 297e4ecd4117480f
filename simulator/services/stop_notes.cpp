// The notes of the terminal summary.
#include "simulator/services/stop_notes.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "runtime/units.hpp"

namespace {

// A card's deck line number and its text with trailing blanks removed.
struct deck_card {
    int line = 0;
    std::string text;
};

// The bounds are inclusive on each axis, as note_cell_error tests them.
struct array_card {
    deck_card card;
    int block[6];  // i1, i2, j1, j2, k1, k2
};

// The one shared state N. The error, consequence, warning and closing slots each keep their first
// message; the block slot is replaced by every new, different message.
struct notes {
    int line = 0;
    std::string card;
    std::map<std::string, deck_card, std::less<>> cards;
    std::map<std::string, std::vector<array_card>, std::less<>> array_cards;
    std::string array;  // the array whose data are read
    // It starts true, so errors carry the current deck line until a caller turns this off.
    bool deck_context = true;
    stop_note error;
    stop_note consequence;
    stop_note warning;
    stop_note block;
    stop_note closing;
    // Warning-box counts kept per output unit.
    std::map<int, warning_boxes> warnings;
};
notes N;

// Runs of blanks in a message laid out by fixed-width fields become one blank.
std::string squeezed(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    return out;
}

}  // namespace

// A number of 0 or less clears the noted cards and array, and later note_card and note_array_card
// calls do nothing. A card starting with a letter is noted under its first word and its first two
// words. For example, "WELL   PROD 1" is noted as "WELL" and as "WELL PROD".
void note_deck_line(int number, std::string_view text) {
    N.line = number;
    const auto last = text.find_last_not_of(" \r\n");
    N.card = last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
    if (number <= 0) {
        N.cards.clear();
        N.array_cards.clear();
        N.array.clear();
        return;
    }
    if (N.card.empty() || !std::isalpha(static_cast<unsigned char>(N.card.front()))) return;
    // The first word, then the first two words.
    const std::string_view card = N.card;
    const auto end1 = card.find_first_of(" \t");
    note_card(card.substr(0, end1));
    if (end1 == std::string_view::npos) return;
    const auto start2 = card.find_first_not_of(" \t", end1);
    if (start2 == std::string_view::npos) return;
    const auto end2 = card.find_first_of(" \t", start2);
    std::string two(card.substr(0, end1));
    two += ' ';
    // When no blank follows the second word, npos takes the rest of the card.
    two += card.substr(start2, end2 == std::string_view::npos ? end2 : end2 - start2);
    note_card(two);
}

// A later card with the same name replaces the earlier one, so lookups find the most recent card.
void note_card(std::string_view name) {
    if (N.line <= 0 || name.empty()) return;
    auto at = N.cards.find(name);
    if (at == N.cards.end()) at = N.cards.emplace(std::string(name), deck_card{}).first;
    at->second.line = N.line;
    at->second.text = N.card;
}

bool card_noted(std::string_view name) { return N.cards.find(name) != N.cards.end(); }

noted_card last_noted_card(std::string_view name) {
    const auto at = N.cards.find(name);
    if (at == N.cards.end()) return {};
    return {at->second.line, at->second.text};
}

// This must be called while the array's own card is current, before its note_array_card calls,
// because the name is that card's first word.
void note_array_start() {
    const std::string_view card = N.card;
    N.array = std::string(card.substr(0, card.find_first_of(" \t")));
}

// Ignored outside the deck, or before any note_array_start.
void note_array_card(int i1, int i2, int j1, int j2, int k1, int k2) {
    if (N.line <= 0 || N.array.empty()) return;
    N.array_cards[N.array].push_back({{N.line, N.card}, {i1, i2, j1, j2, k1, k2}});
}

void note_deck_context(bool on) { N.deck_context = on; }

namespace {

// The note is reset first, so deck fields from an earlier message cannot survive when with_line is
// false or the line is 0.
void keep(stop_note& note, int unit, std::string_view message, bool with_line) {
    note = stop_note{};
    note.set = true;
    note.unit = unit;
    note.message = rt::trimmed(message);
    if (with_line && N.line > 0) {
        note.deck_line = N.line;
        note.deck_card = N.card;
    }
}

}  // namespace

// Only the first error of the run is kept. It gets the current deck line when the caller marks it
// as a deck error or deck context is on.
void note_error(int unit, std::string_view message, bool deck_error) {
    if (!N.error.set) keep(N.error, unit, message, deck_error || N.deck_context);
}

void note_error_at(int unit, std::string_view message, std::string_view card) {
    if (N.error.set) return;
    keep(N.error, unit, squeezed(message), false);
    if (card.empty()) return;
    if (const auto at = N.cards.find(card); at != N.cards.end()) {
        N.error.deck_line = at->second.line;
        N.error.deck_card = at->second.text;
    }
}

// The array's cards are searched newest first, so the latest card whose block contains (i, j, k)
// is named. With no such card, the error falls back to the last card named after the array itself.
void note_cell_error(int unit, std::string_view message, std::string_view array, int i, int j,
                     int k) {
    if (N.error.set) return;
    if (const auto at = N.array_cards.find(array); at != N.array_cards.end()) {
        for (auto c = at->second.rbegin(); c != at->second.rend(); ++c) {
            const int* b = c->block;
            if (i < b[0] || i > b[1] || j < b[2] || j > b[3] || k < b[4] || k > b[5]) continue;
            keep(N.error, unit, squeezed(message), false);
            N.error.deck_line = c->card.line;
            N.error.deck_card = c->card.text;
            return;
        }
    }
    note_error_at(unit, message, array);
}

void note_consequence(int unit, std::string_view message) {
    if (!N.consequence.set) keep(N.consequence, unit, squeezed(message), false);
}

void note_reader_warning(int unit, std::string_view message) {
    if (!N.warning.set) keep(N.warning, unit, message, true);
}

// Repeating the current message keeps the existing note unchanged; any different message replaces
// it.
void note_stop_block(int unit, std::string_view message) {
    if (N.block.set && N.block.message == rt::trimmed(message)) return;
    keep(N.block, unit, message, false);
}

void note_closing(int unit, std::string_view message) {
    if (!N.closing.set) keep(N.closing, unit, message, false);
}

const stop_note& first_error() { return N.error; }
const stop_note& first_consequence() { return N.consequence; }
const stop_note& first_reader_warning() { return N.warning; }
const stop_note& last_stop_block() { return N.block; }
const stop_note& closing_note() { return N.closing; }

// Words containing a digit, and the word right after "WELL", become "#". For example, "WELL P12
// SHUT AT 3" becomes "WELL # SHUT AT #", so boxes that differ only in numbers or well names share
// a kind.
std::string warning_kind_of(std::string_view line) {
    std::string kind;
    bool after_well = false;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        const std::string_view word = line.substr(at, end - at);
        const bool number =
            std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!kind.empty()) kind += ' ';
        kind += number || after_well ? std::string_view("#") : word;
        after_well = word == "WELL";
        at = end + 1;
    }
    return kind;
}

// Leading empty records and the WARNING banner are skipped, and reading stops at the first empty
// record or rule of '=' characters. Lines are joined with "; ", or with one blank after a line
// ending in '.'. A kind keeps the message of its first box only.
void note_warning_box(int unit, const std::vector<std::string>& records) {
    std::string message, first_line;
    bool started = false;
    for (const std::string& r : records) {
        const bool empty = r.find_first_not_of(' ') == std::string::npos;
        if (!started && (empty || r.find("WARNING") != std::string::npos)) continue;
        const bool rule = r.find_first_not_of("= ") == std::string::npos;
        if (empty || rule) break;
        started = true;
        const std::string line = squeezed(rt::trimmed(r));
        if (message.empty()) first_line = line;
        if (!message.empty()) message += message.back() == '.' ? " " : "; ";
        message += line;
    }
    warning_boxes& w = N.warnings[unit];
    ++w.count;
    const std::string kind = warning_kind_of(first_line);
    for (warning_kind& k : w.kinds) {
        if (k.kind == kind) {
            ++k.count;
            return;
        }
    }
    w.kinds.push_back({kind, 1, message});
}

void note_warning_box(int unit, std::initializer_list<std::string_view> records) {
    std::vector<std::string> copy;
    for (std::string_view r : records) copy.emplace_back(r);
    note_warning_box(unit, copy);
}

// operator[] creates an empty entry for a unit with no boxes, so the result is zero counts rather
// than a failure.
const warning_boxes& warning_boxes_of(int unit) { return N.warnings[unit]; }
