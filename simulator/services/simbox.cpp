// The simulator message box and the main program's page block.
#include <string>
#include <vector>

#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "simulator/services/services.hpp"
#include "simulator/services/stop_notes.hpp"

namespace {
// Shared by the box and the page block: 5 blanks, then the line.
const rt::Format MESSAGE("(5X,A)");
}  // namespace

// The list's storage lives until this call returns, so the span built over it stays valid for the
// whole inner call.
void write_sim_box(int unit, SimBox kind, std::initializer_list<std::string_view> lines,
                   std::string_view closing) {
    write_sim_box(unit, kind, std::span<const std::string_view>(lines.begin(), lines.size()),
                  closing);
}

void write_sim_box(int unit, SimBox kind, std::span<const std::string_view> lines,
                   std::string_view closing) {
    // One A field for each of the six copies of the banner word.
    static const rt::Format BANNER("(1X,6A)");
    const std::string_view word = kind == SimBox::Error     ? "=====  ERROR  ====="
                                  : kind == SimBox::Warning ? "=====  WARNING  ====="
                                                            : "=====   NOTE  =====";
    // An error the run carries on after is no cause of a stop.
    if (kind == SimBox::Error && !closing.starts_with("THE RUN WILL CONTINUE")) {
        // Only the first line with any non-blank character is offered as the run's error.
        // note_error also keeps nothing once an error is already set.
        for (std::string_view line : lines) {
            if (line.find_first_not_of(' ') == std::string_view::npos) continue;
            note_error(unit, line);
            break;
        }
    }
    // Each warning box is counted by its kind before it is printed. The lines are copied into
    // strings for that count.
    if (kind == SimBox::Warning)
        note_warning_box(unit, std::vector<std::string>(lines.begin(), lines.end()));
    for (int i = 0; i < 3; ++i) rt::write_record(unit, "");
    rt::write(unit, BANNER, {word, word, word, word, word, word});
    rt::write_record(unit, "");
    rt::write_record(unit, "");
    for (std::string_view line : lines) rt::write(unit, MESSAGE, {line});
    if (!closing.empty()) {
        rt::write_record(unit, "");
        rt::write(unit, MESSAGE, {closing});
    }
}

// For example, "^   RUN IS STOPPED   ^" is noted with blanks in place of the carets. Lines made
// only of carets, underscores and blanks are skipped.
void write_page_block(int unit, std::initializer_list<std::string_view> lines) {
    // The first line with a word, without the frame of carets.
    for (std::string_view line : lines) {
        std::string text;
        for (char c : line) text += c == '^' ? ' ' : c;
        if (text.find_first_not_of(" _") == std::string::npos) continue;
        note_stop_block(unit, text);
        break;
    }
    rt::write_record(unit, "1");
    rt::write_record(unit, "");
    rt::write_record(unit, "");
    for (std::string_view line : lines) {
        // An empty entry writes an empty record rather than a line of 5 blanks.
        if (line.empty())
            rt::write_record(unit, "");
        else
            rt::write(unit, MESSAGE, {line});
    }
}
