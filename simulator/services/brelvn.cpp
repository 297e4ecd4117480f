// BRELVN: the title banner at the head of the printed report.
#include <string>
#include <string_view>

#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "simulator/services/services.hpp"

namespace {

// The maker's name in large letters (8 lines) and the logo (33 lines), each within the 84
// columns 25 to 108 of the report.
constexpr std::string_view NAME_BLOCK[8] = {
    " XXXXXXXX    XXXXXXXX    XXXXXXXXXX  XX          XX      XX      XX      XX      XX",
    " XX     XX   XX     XX   XX          XX          XX      XX     XXXX     XXX     XX",
    " XX     XX   XX     XX   XX          XX          XX      XX    XX  XX    XXXX    XX",
    " XXXXXXXX    XXXXXXXX    XXXXXXX     XX           XX    XX    XX    XX   XX XX   XX",
    " XX     XX   XX  XX      XX          XX           XX    XX   XX      XX  XX  XX  XX",
    " XX      XX  XX   XX     XX          XX            XX  XX    XXXXXXXXXX  XX   XX XX",
    " XX     XX   XX    XX    XX          XX             XXXX     XX      XX  XX    XXXX",
    " XXXXXXXX    XX     XX   XXXXXXXXXX  XXXXXXXXXX      XX      XX      XX  XX     XXX",
};

// Each entry goes through drawing_line, which pads it to 85 characters, so the empty entries print
// as blank rows of the drawing. An entry longer than 85 characters would not be cut; it would make
// its row longer.
constexpr std::string_view LOGO[33] = {
    "                                        XXXX",
    "                                       XXXXXX",
    "                                       XXXXXX",
    "                                      XX    XX",
    "                                     XX      XX",
    "                                    XX        XX",
    "                                    XXXXXXXXXXXX",
    "                                   XX X      X XX",
    "                                  XX     XX     XX",
    "                                  XX   X    X   XX",
    "                                 XX  X        X  XX",
    "                                XXX              XXX",
    "                               XXXXXXXXXXXXXXXXXXXXXX",
    "                               XX   X          X   XX",
    "                              XX        X  X        XX",
    "                             XX        X    X        XX",
    "                             XX    X            X    XX",
    "                            XX X                    X XX",
    "                           XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
    "                          XX   X                    X   XX",
    "                          XX        X          X        XX",
    "                         XX             X  X             XX",
    "                        XX             X    X             XX",
    "                        XX        X              X        XX",
    "                       XX     X                      X     XX",
    "                      XX  X                              X  XX",
    "                      XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
    "",
    "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
    "",
    "XXXXXX      XXXXXX      XXXXXX      XXXXXX      XXXXXX      XXXXXX      XXXXXX",
    "      XXXXXX      XXXXXX      XXXXXX      XXXXXX      XXXXXX      XXXXXX      XXXXXX",
    "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
};

// Placed by interior at lead 31, its 31 characters fill columns 32 to 62 of the 94-column
// interior, with 32 blanks after them.
constexpr std::string_view TITLE_LINE = "B R E L V A N   V A N T O R I S";

// The machine line of MACHTY, without its surrounding blanks, and the blanks before it.
struct MachineLine {
    // Blanks before the text in the 94-column interior, chosen per line so that the text sits near
    // the middle.
    int lead;
    std::string_view text;
};

// Any MACHTY other than 1, 2 or 3, including 0 and negative values, gets the question-mark line.
// The lines with three-letter names are 57 characters long: at lead 18 that leaves 19 blanks after
// them. The lines with four-letter names, and the question-mark line, are 59 characters: at lead
// 17 that leaves 18 blanks.
MachineLine machine_line(int MACHTY) {
    switch (MACHTY) {
        case 1: return {17, "E X E C U T I N G   O N   T H E   C R A Y   C O M P U T E R"};
        case 2: return {18, "E X E C U T I N G   O N   T H E   I B M   C O M P U T E R"};
        case 3: return {18, "E X E C U T I N G   O N   T H E   V A X   C O M P U T E R"};
        default: return {17, "E X E C U T I N G   O N   T H E   ? ? ? ?   C O M P U T E R"};
    }
}

// A 94-character frame interior: `lead` blanks, the text, blanks to the end.
std::string interior(int lead, std::string_view text) {
    // The interior stays exactly 94 characters only while lead plus the text length is at most 94.
    // A longer text would grow the string and push the closing '>' of the frame outward.
    std::string s(94, ' ');
    s.replace(static_cast<std::size_t>(lead), text.size(), text);
    return s;
}

}  // namespace

// The banner is written in order: a page mark and two empty records, the name block, two blank
// drawing rows, the logo, four empty records, and then the seven-line frame.
void BRELVN(int IU, int MACHTY) {
    static const rt::Format DRAWING("(24X,A)");   // 24 blanks and 85 characters: 109 in all
    static const rt::Format FRAME("(18X,A,A,A)");  // 18 blanks and 96 characters

    // A "1" in the first column of a record is the carriage-control page eject, so the banner
    // starts on a new page.
    rt::write_record(IU, "1");
    rt::write_record(IU, "");
    rt::write_record(IU, "");

    // Every drawing row is padded to the same 85 characters, so each printed row has the full
    // width.
    auto drawing_line = [&](std::string_view text) {
        std::string s(85, ' ');
        s.replace(0, text.size(), text);
        rt::write(IU, DRAWING, {s});
    };
    for (std::string_view line : NAME_BLOCK) drawing_line(line);
    drawing_line("");
    drawing_line("");
    for (std::string_view line : LOGO) drawing_line(line);

    // Four empty records separate the drawing from the frame below it.
    for (int i = 0; i < 4; ++i) rt::write_record(IU, "");

    // 48 plus 48 gives 96 characters, the same width as "<", the 94-column interior and ">". This
    // keeps the top and bottom rules level with the sides.
    const std::string arrows = std::string(48, '<') + std::string(48, '>');
    const std::string empty(94, ' ');
    const MachineLine m = machine_line(MACHTY);
    // The two empty strings fill the format's second and third A fields, so the rule is the whole
    // printed text.
    rt::write(IU, FRAME, {arrows, "", ""});
    rt::write(IU, FRAME, {"<", empty, ">"});
    rt::write(IU, FRAME, {"<", interior(31, TITLE_LINE), ">"});
    rt::write(IU, FRAME, {"<", empty, ">"});
    rt::write(IU, FRAME, {"<", interior(m.lead, m.text), ">"});
    rt::write(IU, FRAME, {"<", empty, ">"});
    rt::write(IU, FRAME, {arrows, "", ""});
}
