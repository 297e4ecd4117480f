// ILPRNT: the output-control section reader.
//
// The section has no fixed card order. The card loop takes one line at a time: a card keyword
// at column 1 is read as its card; a line whose first four columns are blank (or whose first
// column is a tab) is passed over; a fluid-section card ends the section; any other line must
// continue the list named last, or the reader has lost its place. A list card reads its item
// names from the following lines (the list loop) until a card name stands first on a fresh line
// or a fluid-section card name comes.
#include "simulator/deck/ilprnt.hpp"

#include <array>
#include <string>
#include <vector>

#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/deck/rdbox.hpp"
#include "simulator/deck/rdtext.hpp"

namespace {

using std::string_view;

// ---- fixed tables ----------------------------------------------------------------------------

struct ItemName {
    string_view name;
    int valid_kovra;
    int valid_other;
};

constexpr std::array<ItemName, 23> ITEMS_STATIC{{
    {"PERMX", 1, 1},   {"PERMY", 1, 1},   {"PERMZ", 1, 1},    {"TRANX", 1, 1},
    {"TRANY", 1, 1},   {"TRANZ", 1, 1},   {"POROS", 1, 1},    {"PORTHICK", 1, 0},
    {"GROSS", 1, 1},   {"NET", 1, 1},     {"DEPTH", 1, 1},    {"PORVOL", 1, 1},
    {"IOIP", 1, 0},    {"KRREG", 1, 1},   {"MBREG", 1, 0},    {"HCONDX", 0, 1},
    {"HCONDY", 0, 1},  {"HCONDZ", 0, 1},  {"HTRANX", 0, 1},   {"HTRANY", 0, 1},
    {"HTRANZ", 0, 1},  {"HEATCP", 0, 1},  {"HEATCPVOL", 0, 1},
}};

constexpr std::array<ItemName, 33> ITEMS_RECURRENT{{
    {"WATPOTEN", 1, 0},  {"OILPOTEN", 1, 0},    {"GASPOTEN", 1, 0},  {"PRESS", 1, 1},
    {"WSAT", 1, 1},      {"OSAT", 1, 1},        {"GSAT", 1, 1},      {"WVIS", 1, 1},
    {"OVIS", 1, 1},      {"GVIS", 1, 1},        {"WRELPERM", 1, 1},  {"ORELPERM", 1, 1},
    {"GRELPERM", 1, 1},  {"WFVF", 1, 0},        {"OFVF", 1, 0},      {"GFVF", 1, 0},
    {"WDEN", 1, 1},      {"ODEN", 1, 1},        {"GDEN", 1, 1},      {"WVEL", 1, 1},
    {"OVEL", 1, 1},      {"GVEL", 1, 1},        {"RS", 1, 1},        {"BUBBLEP", 1, 1},
    {"CAPNUM", 0, 1},    {"TEMPERATURE", 0, 1}, {"WENTH", 0, 1},     {"OENTH", 0, 1},
    {"GENTH", 0, 1},     {"WOCDEPTH", 1, 0},    {"GOCDEPTH", 1, 0},  {"WOCCHANGE", 1, 0},
    {"GOCCHANGE", 1, 0},
}};

constexpr std::array<ItemName, 8> ITEMS_XY{{
    {"WELLS", 1, 1},  {"COMPLETIONS", 1, 1}, {"LAYER", 1, 0},    {"GROUP", 1, 1},
    {"FIELD", 1, 1},  {"REGION", 1, 0},      {"SOLUTION", 1, 1}, {"FRACFLOW", 0, 1},
}};

std::span<const ItemName> item_column(int column) {
    switch (column) {
        case 1: return ITEMS_STATIC;
        case 2: return ITEMS_RECURRENT;
        default: return ITEMS_XY;
    }
}

// The cards in the order they are tried at column 1. FREQ cards carry their number k, list
// cards their list number; XYPLOT must be followed by a blank or a tab (XYPLOTFREQ is tried
// before it anyway).
enum class Kind { Orient, Debug, Freq, List };
struct Card {
    string_view keyword;
    Kind kind;
    int number;
};
constexpr std::array<Card, 15> CARDS{{
    {"MAPORIENT", Kind::Orient, 0},  {"IDEBUG", Kind::Debug, 0},   {"MAPFREQ", Kind::Freq, 1},
    {"MAPSINITIAL", Kind::List, 1},  {"MAPSRECUR", Kind::List, 2}, {"WELLFREQ", Kind::Freq, 2},
    {"COMPFREQ", Kind::Freq, 3},     {"MBRFREQ", Kind::Freq, 4},   {"PLVFREQ", Kind::Freq, 5},
    {"PLVINITIAL", Kind::List, 3},   {"PLVRECUR", Kind::List, 4},  {"XYPLOTFREQ", Kind::Freq, 6},
    {"RESTARTFREQ", Kind::Freq, 7},  {"PSEUDOFREQ", Kind::Freq, 8}, {"XYPLOT", Kind::List, 5},
}};

constexpr std::array<string_view, 5> LIST_CARD{"MAPSINITIAL", "MAPSRECUR", "PLVINITIAL",
                                               "PLVRECUR", "XYPLOT"};
constexpr std::array<int, 5> LIST_COLUMN{1, 2, 1, 2, 3};

// Words that end a list when they stand first on a fresh line: the list and FREQ card names
// and IDEBUG.
constexpr std::array<string_view, 14> LIST_ENDERS{
    "MAPSINITIAL", "MAPSRECUR", "PLVINITIAL", "PLVRECUR", "XYPLOT",      "MAPFREQ",    "WELLFREQ",
    "COMPFREQ",    "MBRFREQ",   "PLVFREQ",    "XYPLOTFREQ", "RESTARTFREQ", "PSEUDOFREQ", "IDEBUG"};

// The first cards of the fluid section, in the order of the column-1 test.
constexpr std::array<string_view, 16> FLUID_CARDS{
    "MODIFIEDPREOS", "LCVD",     "VCVD",     "WATERPROP", "KVALUES", "BININTCOEF",
    "EOSPARMS",      "ENTHALPY", "PARACHOR", "GASCMP",    "OILDEN",  "GASVISC",
    "OILVISC",       "COMPONENTS", "OILPROP", "WATPROP"};

constexpr std::array<string_view, 4> PLANES{"XY", "XZ", "YZ", "XY-"};

// Component items: prefix and the base of their code.
struct Prefix {
    string_view text;
    int base;
};
constexpr std::array<Prefix, 3> COMPONENT_PREFIXES{{{"TCONC_", 300}, {"LMF_", 100}, {"VMF_", 200}}};
constexpr int WATER_COMPONENT = 99;

// ---- state kept for the whole run: the list named last and its ITMNAM column ------------------
int current_list = 0;
int current_column = 0;

// ---- helpers ----------------------------------------------------------------------------------

std::string padded(string_view s, std::size_t width) {
    std::string t(s);
    if (t.size() < width) t.append(width - t.size(), ' ');
    return t;
}

void error_box(string_view line1) { write_reader_box(rdhead::ILPRNT_ERROR, line1); }
void error_box(string_view line1, string_view line2) {
    write_reader_box(rdhead::ILPRNT_ERROR, line1, line2);
}

int simulator_type() { return LINBUF.SIMTYP == "KOVRA " ? 1 : 2; }

int item_row(string_view word, int column) {
    std::vector<string_view> names;
    for (const ItemName& item : item_column(column)) names.push_back(item.name);
    return ICHLST(word, names);
}

bool is_fluid_card_line() {
    for (string_view name : FLUID_CARDS) {
        if (card_is(name)) return true;
    }
    return false;
}

// The card of the current line, or nullptr.
const Card* card_of_line() {
    for (const Card& card : CARDS) {
        if (card.keyword == "XYPLOT") {
            const char next = LINBUF.LINE[card.keyword.size()];
            if (card_is(card.keyword) && (next == ' ' || next == '\t')) return &card;
        } else if (card_is(card.keyword)) {
            return &card;
        }
    }
    return nullptr;
}

// The arguments the list loop stores into.
struct Lists {
    rt::View2<int> LSTITM;
    rt::View1<int> NOUTLS;
    rt::View1<std::string> CMPNAM;
    int& NCMPNM;
    int MXCMPN;
};

// Stores one item (row or component code) on the current list, unless the list is full.
void store_item(Lists& out, int code, string_view word, int& status) {
    const std::string list_name = padded(LIST_CARD[current_list - 1], 11);
    int& count = out.NOUTLS(current_list);
    if (count >= out.LSTITM.n1) {
        error_box(cat({" REQUEST FOR ", list_name, " OUTPUT ", word,
                       " NOT STORED. MAXIMUM NUMBER OF OUTPUT ITEMS EXCEEDED"}));
        status = 2;
        return;
    }
    ++count;
    out.LSTITM(count, current_list) = code;
}

enum class ListEnd { EndOfDeck, CardLoop, SectionEnd };

// The list loop. With `word` non-empty the loop starts with that word, taken from the current
// line; otherwise it starts on the next line.
ListEnd list_loop(Lists& out, std::string word, int& status) {
    const std::string list_name = padded(LIST_CARD[current_list - 1], 11);
    const int type = simulator_type();
    bool fresh = true;
    bool have_word = !word.empty();
    if (!have_word) {
        if (IGETLN() == 6) return ListEnd::EndOfDeck;
    }
    for (;;) {
        if (!have_word) {
            int nchar = 0;
            if (IPOPST(word, nchar, 134) == 4) {
                if (IGETLN() == 6) return ListEnd::EndOfDeck;
                fresh = true;
                continue;
            }
        }
        have_word = false;

        // 1. an item of the list's column
        const int row = item_row(word, current_column);
        if (row > 0) {
            const ItemName& item = item_column(current_column)[row - 1];
            if ((type == 1 ? item.valid_kovra : item.valid_other) == 0) {
                error_box(cat({list_name, " CARD: OPTION ", word, " NOT VALID FOR THIS SIMULATOR"}));
                status = 2;
            } else {
                store_item(out, row, word, status);
            }
            fresh = false;
            continue;
        }

        // 2. a card name first on a fresh line ends the list
        const bool card_name = ICHLST(word, LIST_ENDERS) > 0;
        if (card_name && fresh) {
            LINBUF.ICOL = 1;
            return ListEnd::CardLoop;
        }

        if (!card_name) {
            // 3. a component item
            const Prefix* prefix = nullptr;
            for (const Prefix& p : COMPONENT_PREFIXES) {
                if (word.size() > 4 && word.starts_with(p.text)) prefix = &p;
            }
            if (prefix != nullptr) {
                if (type == 1) {
                    error_box(cat({list_name, " CARD: OPTION ", word, " NOT VALID FOR THIS SIMULATOR"}));
                    status = 2;
                    fresh = false;
                    continue;
                }
                const std::string name = word.substr(prefix->text.size());
                std::vector<string_view> known;
                for (int i = 1; i <= out.NCMPNM; ++i) known.push_back(out.CMPNAM(i));
                int number = ICHLST(name, known);
                if (number == 0 && name == "WATER") number = WATER_COMPONENT;
                if (number == 0 && out.NCMPNM < out.MXCMPN) {
                    ++out.NCMPNM;
                    out.CMPNAM(out.NCMPNM) = padded(name.substr(0, 10), 10);
                    number = out.NCMPNM;
                }
                if (number == 0) {
                    error_box(cat({" REQUEST FOR ", list_name, " OUTPUT ", word,
                                   " NOT STORED. MAXIMUM NUMBER OF COMPONENT NAMES EXCEEDED"}));
                    status = 2;
                    continue;
                }
                store_item(out, prefix->base + number, word, status);
                fresh = false;
                continue;
            }

            // 4. a fluid-section card ends the section
            if (ICHLST(word, FLUID_CARDS) > 0) {
                give_line_back();
                return ListEnd::SectionEnd;
            }
        }

        // 5. anything else
        error_box(cat({list_name, " CARD: OPTION ", word, " NOT RECOGNIZED, OPTION IGNORED."}));
        status = 2;
    }
}

// A FREQ card. A fault is a deck error like any other: the run would otherwise go on with an
// output frequency the deck did not ask for.
void read_freq_card(const Card& card, rt::View1<int> IFLAG, rt::View1<double> INTERVAL,
                    int& status) {
    const std::string name = padded(card.keyword, 11);
    const int k = card.number;
    int st = IPOPIN(IFLAG(k));
    if (st == 4) {
        error_box(cat({name, "CARD: PARAMETERS IFLAG AND INTERVAL MISSING"}));
        status = 2;
        return;
    }
    if (st == 2) {
        error_box(cat({name, "CARD: PARAMETER IFLAG CANNOT BE GOTTEN FROM "}), token_text());
        status = 2;
        return;
    }
    st = IPOPFL(INTERVAL(k));
    if (st == 4 && IFLAG(k) > 2) {
        error_box(cat({name, "CARD: PARAMETER INTERVAL MISSING"}));
        status = 2;
    } else if (st == 2) {
        error_box(cat({name, "CARD: PARAMETER INTERVAL CANNOT BE GOTTEN FROM "}), token_text());
        status = 2;
    }
}

}  // namespace

std::string_view ITMNAM(int row, int column) { return item_column(column)[row - 1].name; }

int ITMVAL(int row, int column, int type) {
    const ItemName& item = item_column(column)[row - 1];
    return type == 1 ? item.valid_kovra : item.valid_other;
}

int ILPRNT(rt::View1<int> IFLAG, rt::View1<double> INTERVAL, int& SECTYPE, rt::View2<int> LSTITM,
           rt::View1<int> NOUTLS, int& IDEBUG, rt::View1<std::string> CMPNAM, int& NCMPNM,
           int MXCMPN) {
    Lists lists{LSTITM, NOUTLS, CMPNAM, NCMPNM, MXCMPN};
    int status = 0;
    bool read_line = true;
    for (;;) {
        if (read_line && IGETLN() == 6) return 6;
        read_line = true;

        if (const Card* card = card_of_line()) {
            LINBUF.ICOL = static_cast<int>(card->keyword.size()) + 1;
            switch (card->kind) {
                case Kind::Orient: {
                    SECTYPE = 1;
                    std::string word;
                    int nchar = 0;
                    if (IPOPST(word, nchar, 134) == 4) {
                        error_box("\"MAPORIENT\" PARAMETER SECTYPE NOT FOUND");
                        status = 2;
                    } else if (const int plane = ICHLST(word, PLANES); plane > 0) {
                        SECTYPE = plane;
                    } else {
                        error_box(cat({"\"MAPORIENT\" PARAMETER: ", word, " NOT KNOWN"}));
                        status = 2;
                    }
                    break;
                }
                case Kind::Debug:
                    if (IPOPIN(IDEBUG) != 0) {
                        error_box("DEBUG PARAMETER NOT READ CORRECTLY");
                        rt::stop(1, "BAD DEBUG CARD");
                    }
                    break;
                case Kind::Freq:
                    read_freq_card(*card, IFLAG, INTERVAL, status);
                    break;
                case Kind::List: {
                    current_list = card->number;
                    current_column = LIST_COLUMN[current_list - 1];
                    NOUTLS(current_list) = 0;
                    switch (list_loop(lists, std::string(), status)) {
                        case ListEnd::EndOfDeck: return 6;
                        case ListEnd::SectionEnd: return status;
                        case ListEnd::CardLoop: read_line = false; break;
                    }
                    break;
                }
            }
            continue;
        }

        // 1. a line with its first four columns blank, or a tab in column 1
        if (LINBUF.LINE.compare(0, 4, "    ") == 0 || LINBUF.LINE[0] == '\t') continue;

        // 2. the first card of the fluid section
        if (is_fluid_card_line()) {
            give_line_back();
            return status;
        }

        // 3. a line of item names continues the list named last
        std::string word;
        int nchar = 0;
        LINBUF.ICOL = 1;
        const bool has_word = IPOPST(word, nchar, 134) == 0;
        if (current_list > 0 && has_word && item_row(word, current_column) > 0) {
            switch (list_loop(lists, word, status)) {
                case ListEnd::EndOfDeck: return 6;
                case ListEnd::SectionEnd: return status;
                case ListEnd::CardLoop: read_line = false; break;
            }
            continue;
        }
        error_box("I LOST MY PLACE WHILE READING THE ", "OUTPUT OPTIONS");
        error_box("I WILL TRY TO CHECK THE REST OF THE DECK");
        give_line_back();
        return 2;
    }
}
