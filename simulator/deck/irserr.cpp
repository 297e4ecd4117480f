// The deck-reader message boxes: write_reader_box, IRSERR, IRWARN.
#include <string>

#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/rdbox.hpp"
#include "simulator/services/stop_notes.hpp"

namespace {
// Each box line is written as one blank followed by the text.
const rt::Format BOX_LINE("(1X,A)");

// A head names the reader ("... ERROR: IN INPUT DECK READER: ILWARR ===="): the note is the
// message with the reader's name. Notes leave the file alone.
void note_reader_box(std::string_view head, std::string_view line1, std::string_view line2 = {}) {
    // Heads with neither ERROR nor WARNING, such as the ILGARR NOTE head, are written to the file
    // but not noted.
    const bool error = head.find("ERROR") != std::string_view::npos;
    if (!error && head.find("WARNING") == std::string_view::npos) return;
    std::string text(line1);
    // Example: "UNRECOGNIZED KEYWORD: FOO" with "CARD IGNORED" becomes "UNRECOGNIZED KEYWORD: FOO;
    // CARD IGNORED (ILWARR)". A first line ending in ':' is joined to the second with a blank
    // instead.
    const auto end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    if (const auto first = line2.find_first_not_of(' '); first != std::string_view::npos)
        text += (text.ends_with(':') ? " " : "; ") + std::string(line2.substr(first));
    const std::string_view key = "READER:";
    if (const auto at = head.find(key); at != std::string_view::npos) {
        std::string_view rest = head.substr(at + key.size());
        const auto first = rest.find_first_not_of(' ');
        rest = first == std::string_view::npos ? std::string_view() : rest.substr(first);
        // The reader name ends at a blank or '=', so "ILSKIP=========" yields ILSKIP. A head
        // without "READER:" adds no name.
        rest = rest.substr(0, rest.find_first_of(" ="));
        if (!rest.empty()) text += " (" + std::string(rest) + ")";
    }
    if (error) {
        note_error(LINBUF.IUMSG, text, true);
    } else {
        note_reader_warning(LINBUF.IUMSG, text);
        note_warning_box(LINBUF.IUMSG, {line1, line2});
    }
}
}  // namespace

// The note is made before any box line is written; the box ends in 52 "=".
void write_reader_box(std::string_view head, std::string_view line1) {
    note_reader_box(head, line1);
    static const std::string last(52, '=');
    rt::write(LINBUF.IUMSG, BOX_LINE, {head});
    rt::write(LINBUF.IUMSG, BOX_LINE, {line1});
    rt::write(LINBUF.IUMSG, BOX_LINE, {last});
}

void write_reader_box(std::string_view head, std::string_view line1, std::string_view line2) {
    note_reader_box(head, line1, line2);
    static const std::string last(52, '=');
    rt::write(LINBUF.IUMSG, BOX_LINE, {head});
    rt::write(LINBUF.IUMSG, BOX_LINE, {line1});
    rt::write(LINBUF.IUMSG, BOX_LINE, {line2});
    rt::write(LINBUF.IUMSG, BOX_LINE, {last});
}

// This rule is 51 "=" long, one short of the reader boxes' last line.
void IRWARN(int IOUT, std::string_view MSG) {
    static const std::string rule(51, '=');
    rt::write(IOUT, BOX_LINE, {rule});
    rt::write(IOUT, BOX_LINE, {MSG});
    rt::write(IOUT, BOX_LINE, {rule});
}

// The message is noted and boxed before the stop, which does not return.
void IRSERR(int IOUT, std::string_view MSG) {
    note_error(IOUT, MSG, true);
    IRWARN(IOUT, MSG);
    rt::stop(1, "STOP ON ERROR");
}
