// ILGARR: the grid array cards (ALL, LAYER, WINDOW, CELLS, COPY) and the DX, DY, DZ lists.
#include "simulator/deck/ilgarr.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "runtime/array.hpp"
#include "runtime/format.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/ilwarr.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/deck/rdbox.hpp"
#include "simulator/services/stop_notes.hpp"

namespace {

constexpr std::array<std::string_view, 5> CARDS = {"COPY", "ALL", "LAYER", "WINDOW", "CELLS"};
constexpr std::array<std::string_view, 5> OPERATORS = {"=", "+", "-", "*", "/"};
constexpr std::array<std::string_view, 6> INDEX_NAMES = {"I1", "I2", "J1", "J2", "K1", "K2"};
constexpr std::string_view EOF_TEXT = "END OF FILE REACHED UNEXPECTEDLY";

// The layer number of the last LAYER card of the run: the layer field of the LAYER messages,
// also when a card's own number could not be read.
int last_layer = 0;

void error_box(std::string_view line1) { write_reader_box(rdhead::ILGARR_ERROR, line1); }
void error_box(std::string_view line1, std::string_view line2) {
    write_reader_box(rdhead::ILGARR_ERROR, line1, line2);
}

std::string cat(std::string_view a, std::string_view b, std::string_view c = {},
                std::string_view d = {}) {
    std::string s(a);
    s += b;
    s += c;
    s += d;
    return s;
}

std::string got_line() { return cat("GOT: ", token_text()); }

// The state of one call: the array, its face shift and the unset-cell bookkeeping.
struct call_state {
    rt::View3<double> a;
    int n[3];             // N1, N2, N3
    int shift[3];         // sx, sy, sz: 0 or -1
    bool first = true;    // no unset cell reported yet
    int unset = 0;        // unset cells met
    bool faulty = false;  // an error box that let the reading go on was written

    int lo(int d) const { return std::max(1, 1 - shift[d]); }
    int hi(int d) const { return std::min(n[d], n[d] - shift[d]); }

    // Applies operator op (1..5) with v to the cell named (i, j, k) on the card; `name` heads
    // the unset-cell note.
    void apply(int op, double v, int i, int j, int k, std::string_view name) {
        double& c = a(i + shift[0], j + shift[1], k + shift[2]);
        if (op == 1) {
            c = v;
            return;
        }
        if (c > GRID_UNSET) {
            switch (op) {
                case 2: c = v + c; break;
                case 3: c = c - v; break;
                case 4: c = v * c; break;
                default: c = c / v; break;
            }
            return;
        }
        if (first) {
            static const rt::Format F("(A,' CARD: CANNOT MODIFY UNSET VALUE AT CELL',3I5)");
            write_reader_box(rdhead::ILGARR_NOTE, rt::format1(F, {name, i, j, k}));
            first = false;
        }
        ++unset;
    }
};

// The six indexes of a WINDOW or CELLS card; 0, or 2 after its box.
int read_block(const char* card, std::string_view missing, int idx[6], const call_state& s) {
    for (int m = 0; m < 6; ++m) {
        const int st = IPOPIN(idx[m]);
        if (st == 4) {
            error_box(missing);
            return 2;
        }
        if (st == 2) {
            error_box(cat(card, " CARD: ", INDEX_NAMES[m], " NOT READ CORRECTLY"), got_line());
            return 2;
        }
    }
    static constexpr std::array<std::string_view, 3> PAIRS = {"I1 AND I2", "J1 AND J2",
                                                               "K1 AND K2"};
    for (int d = 0; d < 3; ++d) {
        const int first = idx[2 * d], last = idx[2 * d + 1];
        if (first > last || first < s.lo(d) || last > s.hi(d)) {
            error_box(cat(card, " CARD: ", PAIRS[d], " NOT IN RANGE"));
            return 2;
        }
    }
    return 0;
}

// The list form: one value per index of the list's direction.
int read_list(call_state& s) {
    const int dir = GRDKEY.LASTKY - 24;  // 0 DX, 1 DY, 2 DZ
    static constexpr std::array<std::string_view, 3> NAMES = {"DX", "DY", "DZ"};
    const std::string_view name = NAMES[dir];
    const int last_index = s.n[dir];
    note_array_card(1, s.n[0], 1, s.n[1], 1, s.n[2]);

    auto store = [&](int m, double v) {
        for (int k = 1; k <= s.n[2]; ++k) {
            for (int j = 1; j <= s.n[1]; ++j) {
                for (int i = 1; i <= s.n[0]; ++i) {
                    const int idx[3] = {i, j, k};
                    if (idx[dir] == m) s.a(i, j, k) = v;
                }
            }
        }
    };

    int result = 2;
    int m = 1;
    double last = 0.0;
    for (;;) {
        if (IGETLN() == 6) {
            error_box(EOF_TEXT);
            return 6;
        }
        bool fresh = true;
        for (;;) {
            double v = 0.0;
            const int st = IPOPFL(v);
            if (st == 4) break;  // next line
            if (st == 0) {
                store(m, v);
                fresh = false;
                if (m >= last_index) return 0;
                last = v;
                ++m;
                continue;
            }
            // A word that is not a number ends the list.
            if (m == 1) {
                error_box(cat("COULD NOT READ ANY VALUES FROM ", name, " CARD."));
                give_line_back();
                return 2;
            }
            static const rt::Format ONLY("('ONLY FOUND ',I5,' VALUES ON ',A,' CARD.')");
            static const rt::Format ONLY_USE(
                "('----ERROR-----  COULD ONLY USE ',I5,' VALUES ON ',A,' CARD.')");
            static const rt::Format REPEAT("('REPEATING VALUE ',E12.6)");
            write_reader_box(rdhead::ILGARR_NOTE, rt::format1(fresh ? ONLY : ONLY_USE, {m - 1, name}),
                             rt::format1(REPEAT, {last}));
            if (fresh) {
                result = 0;
                give_line_back();
            }
            for (int r = m; r <= last_index; ++r) store(r, last);
            return result;
        }
    }
}

// One operator word of the line: 1..5, 0 for none on the line, -1 for a word that is not one.
int pop_operator(std::string& word, int& nword) {
    if (IPOPST(word, nword) != 0) return 0;
    const int op = ICHLST(std::string_view(word).substr(0, nword), OPERATORS);
    return nword == 1 && op > 0 ? op : -1;
}

// A CELLS card after its word: the block, the operator and one value per cell.
int read_cells(call_state& s) {
    int idx[6];
    if (read_block("CELLS", "CELLS CARD:CELLS AND OP MISSING", idx, s) != 0) return 2;
    note_array_card(idx[0], idx[1], idx[2], idx[3], idx[4], idx[5]);
    std::string word;
    int nword = 0;
    const int op = pop_operator(word, nword);
    if (op == 0) {
        error_box("CELLS CARD: OPERATOR MISSING");
        return 2;
    }
    if (op < 0) {
        error_box(cat("CELLS CARD: OPERATOR ", std::string_view(word).substr(0, nword),
                      " NOT RECOGNIZED"));
        return 2;
    }
    for (int k = idx[4]; k <= idx[5]; ++k) {
        for (int j = idx[2]; j <= idx[3]; ++j) {
            for (int i = idx[0]; i <= idx[1]; ++i) {
                double v = 0.0;
                int st;
                while ((st = IPOPFL(v)) == 4) {
                    if (IGETLN() == 6) {
                        error_box("CELLS CARD: PREMATURE END OF FILE");
                        return 6;
                    }
                }
                if (st == 2) {
                    error_box("CELLS CARD: VALUE NOT READ CORRECTLY", got_line());
                    return 2;
                }
                // A zero divisor would put an infinity into the grid: the card stops here.
                if (op == 5 && v == 0.0) {
                    error_box("CELLS CARD: DIVISION BY ZERO");
                    return 2;
                }
                s.apply(op, v, i, j, k, "CELLS");
            }
        }
    }
    return 0;
}

// The card loop of the card form; returns the call's result.
int read_cards(call_state& s) {
    std::string word;
    int nword = 0;
    for (;;) {
        if (IGETLN() == 6) {
            error_box(EOF_TEXT);
            return 6;
        }
        if (IPOPST(word, nword) != 0) continue;  // a line without a word
        const std::string_view w = std::string_view(word).substr(0, nword);
        const int card = ICHLST(w, CARDS);

        if (card == 1) {  // COPY
            std::string from;
            int nfrom = 0;
            if (IPOPST(from, nfrom) != 0) {
                error_box("COPY CARD: ARRAY NAME MISSING");
                return 2;
            }
            const std::string_view f = std::string_view(from).substr(0, nfrom);
            const int key = ICHLST(f, GRDNAM);
            if ((key >= 1 && key <= 19) || key >= 31) {
                note_array_card(1, s.n[0], 1, s.n[1], 1, s.n[2]);
                return s.faulty ? 2 : -key;
            }
            error_box(cat("COPY CARD: ARRAY TYPE  ", f, " NOT RECOGNIZED"));
            return 2;
        }
        if (card == 5) {
            const int st = read_cells(s);
            if (st != 0) return st;
            continue;
        }
        if (card == 0) {  // the array's data have ended
            give_line_back();
            return s.faulty ? 2 : 0;
        }

        // ALL, LAYER, WINDOW: the block, then operator and value from the same line.
        int blk[6] = {s.lo(0), s.hi(0), s.lo(1), s.hi(1), s.lo(2), s.hi(2)};
        std::string_view name;  // the card name, 8 characters
        if (card == 2) {
            name = "ALL     ";
        } else if (card == 3) {
            name = "LAYER   ";
            const int st = IPOPIN(last_layer);
            const std::string layer = rt::fmt_i(last_layer, 2);
            if (st == 4) {
                error_box(cat(name, layer, " CARD: LAYER, OP, AND VALUE MISSING"));
                return 2;
            }
            if (st == 2) {
                error_box(cat(name, layer, " CARD: LAYER NOT READ CORRECTLY"), got_line());
                return 2;
            }
            // The card is skipped and the array read to its end, so that its other cards are
            // checked too; the array is then reported as not read.
            if (last_layer < s.lo(2) || last_layer > s.hi(2)) {
                error_box(cat(name, layer, " CARD: THAT LAYER DOES NOT EXIST"));
                s.faulty = true;
                continue;
            }
            blk[4] = blk[5] = last_layer;
        } else {
            name = "WINDOW  ";
            if (read_block("WINDOW", "WINDOW CARD:WINDOW, OP, AND VALUE MISSING", blk, s) != 0)
                return 2;
        }

        const int op = pop_operator(word, nword);
        if (op == 0) {
            error_box(cat(name, " CARD: OPERATOR AND VALUE MISSING"));
            return 2;
        }
        if (op < 0) {
            error_box(cat(name, " CARD: OPERATOR ", std::string_view(word).substr(0, nword),
                          " NOT RECOGNIZED"));
            return 2;
        }
        double v = 0.0;
        const int st = IPOPFL(v);
        if (st == 4) {
            error_box(cat(name, " CARD: VALUE MISSING"));
            return 2;
        }
        if (st == 2) {
            error_box(cat(name, " CARD: VALUE NOT READ CORRECTLY"), got_line());
            return 2;
        }
        // A zero divisor would put infinities into the grid: no cell is changed.
        if (op == 5 && v == 0.0) {
            error_box(cat(name, " CARD: DIVISION BY ZERO"));
            return 2;
        }
        for (int k = blk[4]; k <= blk[5]; ++k) {
            for (int j = blk[2]; j <= blk[3]; ++j) {
                for (int i = blk[0]; i <= blk[1]; ++i) s.apply(op, v, i, j, k, name);
            }
        }
        note_array_card(blk[0], blk[1], blk[2], blk[3], blk[4], blk[5]);
    }
}

}  // namespace

int ILGARR(double ARRAY[], int N1, int N2, int N3) {
    call_state s{rt::View3<double>(ARRAY, N1, N2, N3), {N1, N2, N3}, {0, 0, 0}};
    note_array_start();

    int result;
    if (GRDKEY.LASTKY >= 24 && GRDKEY.LASTKY <= 26) {
        result = read_list(s);
    } else {
        // Face shift of a transmissibility array read after a NEGTRANS card.
        const int key = GRDKEY.CURKEY > 30 ? GRDKEY.CURKEY - 30 : GRDKEY.CURKEY;
        if (key >= 15 && key <= 17) {
            if (LINBUF.SIMTYP != "KOVRA ") {
                error_box("UNKNOWN SIMULATOR ENCOUNTERED.", " PLEASE INFORM YOUR PROGRAMMER.");
                s.faulty = true;
            } else if (GRDKEY.NEGTRN) {
                s.shift[key - 15] = -1;
            }
        }
        result = read_cards(s);
    }

    if (s.unset >= 2) {
        static const rt::Format F("('YOU TRIED TO MODIFY AN UNSET VALUE ',I5,' TIMES')");
        write_reader_box(rdhead::ILGARR_NOTE, rt::format1(F, {s.unset}));
    }
    return result;
}
