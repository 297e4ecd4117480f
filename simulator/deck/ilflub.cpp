// ILFLUB: the fluid-section reader.
//
// The cards come in the order WATPROP, WATERPROP, OILPROP, GASPROP, each kind any number of
// times: after a water table only WATERPROP, OILPROP and GASPROP may follow, after an oil table
// OILPROP and GASPROP, after a gas table GASPROP. Any other line ends the section and is given
// back. A table runs until a line whose first word is not a number.
#include "simulator/deck/ilflub.hpp"

#include <array>
#include <string>
#include <string_view>

#include "runtime/format.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/deck/rdbox.hpp"
#include "simulator/deck/rdtext.hpp"
#include "simulator/services/stop_notes.hpp"

namespace {

using std::string_view;

struct TableKind {
    string_view card;        // keyword, also the table's name in messages
    string_view density;     // name of the card's density parameter
    int ncol;                // columns of a table line
    std::array<string_view, 6> column;
};

constexpr std::array<TableKind, 3> KINDS{{
    {"WATERPROP", "WDEN", 3, {"PRESSURE", "FVF", "VISC", "", "", ""}},
    {"OILPROP", "ODEN", 6, {"PRESSURE", "FVF", "VISC", "RS", "COMP", "DVIS"}},
    {"GASPROP", "GDEN", 3, {"PRESSURE", "FVF", "VISC", "", "", ""}},
}};
constexpr int OIL = 1;
constexpr int RS_COLUMN = 4;

constexpr std::array<string_view, 5> WATPROP_VALUES{"REFPRES", "WDEN", "WVIS", "WFVF", "WCOMP"};

// Kept from one card, and one call, to the next: the region of the last table card and the
// texts (I2) of the region and line numbers used in the messages.
int region = 1;
std::string region_text = " 1";
std::string line_text = "  ";

void error_box(string_view line1) { write_reader_box(rdhead::ILFLUB_ERROR, line1); }
void warning_box(string_view line1, string_view line2) {
    write_reader_box(rdhead::ILFLUB_WARNING, line1, line2);
}

std::string i2(int v) { return rt::fmt_i(v, 2); }

// Whether the run reads the table between its lines, so that it needs two lines at least: the
// table of a phase the model has, except a dead oil: the oil of a model without gas, or an oil
// line without dissolved gas (rs, the line's RS). Its one line is the oil at and above its
// bubble point, which its compressibility and viscosity slope carry.
bool read_between_lines(const TableKind& kind, double rs) {
    const block::GRIDMP& G = GRIDMP;
    if (&kind == &KINDS[OIL]) return G.IOIL == 1 && G.IGAS == 1 && rs != 0.0;
    return &kind == &KINDS[0] ? G.IWAT == 1 : G.IGAS == 1;
}

// Reads the lines of one table. `store` is false when the card chose no region (its density did
// not read, or its region is out of range): the lines are then read and checked only. Returns
// false at the end of the deck; otherwise the line that ended the table is current, column 1.
bool read_table(const TableKind& kind, bool store, int MXROW, rt::View3<double> table,
                rt::View1<int> count, int& status) {
    const std::string name(kind.card);
    int lines = 0;
    double prev_first = 0.0, prev_rs = 0.0;
    bool have_first = false, have_rs = false;
    for (;;) {
        if (IGETLN() == 6) return false;
        ++lines;
        line_text = i2(lines);
        const bool fits = store && lines <= MXROW;
        if (store && lines == MXROW + 1) {
            error_box(cat({name, " TABLE: TOO MANY LINES FOR REGION ", region_text}));
            status = 2;
        }

        double v = 0.0;
        const int st = IPOPFL(v);
        if (st == 2) {  // not a number: the table has ended at this line
            if (store) count(region) = lines - 1;
            if (lines - 1 == 1 && read_between_lines(kind, prev_rs)) {
                // The properties are read between rows: one row gives no slope to read by.
                // (A table without lines is the missing table of the fluid checks.) The reader
                // already stands on the next card: the terminal names the table's.
                const std::string text = cat({name, " TABLE FOR REGION ", region_text, " NEEDS AT LEAST TWO LINES"});
                note_error_at(LINBUF.IUMSG, cat({text, " (ILFLUB)"}), name);
                error_box(text);
                status = 2;
            }
            LINBUF.ICOL = 1;
            return true;
        }
        if (st == 4) {
            error_box(cat({"BLANK LINE IN ", name, " TABLE FOR REGION ", region_text}));
        } else {
            if (fits) table(1, lines, region) = v;
            if (have_first && v <= prev_first) {
                error_box(cat({name, " TABLE: PRESSURE AT LINE ", line_text, " NOT INCREASING"}));
                status = 2;
            }
            prev_first = v;
            have_first = true;
        }

        for (int c = 2; c <= kind.ncol; ++c) {
            const std::string text = cat({name, " TABLE: ", kind.column[c - 1], " AT LINE ", line_text});
            const int sc = IPOPFL(v);
            if (sc == 4) {
                error_box(cat({text, " MISSING"}));
                status = 2;
            } else if (sc == 2) {
                warning_box(cat({text, ": "}), cat({token_text(), " NOT RECOGNIZED"}));
                status = 2;
            } else {
                if (fits) table(c, lines, region) = v;
                if (&kind == &KINDS[OIL] && c == RS_COLUMN) {
                    if (have_rs && v <= prev_rs) {
                        error_box(cat({name, " TABLE: RS AT LINE ", line_text, " NOT INCREASING"}));
                        status = 2;
                    }
                    prev_rs = v;
                    have_rs = true;
                }
            }
        }
    }
}

}  // namespace

int ILFLUB(int NPVT, int MXROW, rt::View1<double> WDEN, rt::View1<double> ODEN,
           rt::View1<double> GDEN, rt::View1<double> WATPRP, rt::View3<double> WTAB,
           rt::View3<double> OTAB, rt::View3<double> GTAB, rt::View1<int> NWROW,
           rt::View1<int> NOROW, rt::View1<int> NGROW) {
    const std::array<rt::View1<double>, 3> density{WDEN, ODEN, GDEN};
    const std::array<rt::View3<double>, 3> table{WTAB, OTAB, GTAB};
    const std::array<rt::View1<int>, 3> count{NWROW, NOROW, NGROW};

    int status = 0;
    for (int r = 1; r <= NPVT; ++r) NWROW(r) = NOROW(r) = NGROW(r) = 0;

    // WATPROP is allowed until the first table; table kinds from `first_kind` on.
    bool watprop_allowed = true;
    int first_kind = 0;
    if (IGETLN() == 6) return 6;
    for (;;) {
        if (watprop_allowed && take_card("WATPROP")) {
            for (int i = 1; i <= 5; ++i) {
                if (IPOPFL(WATPRP(i)) != 0) {
                    error_box(cat({"\"WATPROP\" PARAMETER ", WATPROP_VALUES[i - 1], " IS MISSING"}));
                    status = 2;
                }
            }
            if (IGETLN() == 6) return 6;
            continue;
        }

        int k = first_kind;
        while (k < 3 && !card_is(KINDS[k].card)) ++k;
        if (k == 3) {
            give_line_back();
            return status;
        }
        const TableKind& kind = KINDS[k];
        take_card(kind.card);
        watprop_allowed = false;
        first_kind = k;

        bool store = true;
        double d = 0.0;
        if (IPOPFL(d) != 0) {
            warning_box(cat({"\"", kind.card, "\" PARAMETER ", kind.density, " CANNOT BE "}),
                        cat({"GOTTEN FROM ", token_text()}));
            status = 2;
            store = false;
        } else {
            int r = 1;
            if (IPOPIN(r) == 2) {
                warning_box(cat({"\"", kind.card, "\" PARAMETER REGNUM CANNOT BE "}),
                            cat({"GOTTEN FROM ", token_text()}));
                r = 1;
            }
            region = r;
            region_text = i2(r);
            if (r < 1 || r > NPVT) {
                error_box("REGION NUMBER EXCEEDS SPECIFIED MAXIMUM");
                status = 2;
                store = false;
            } else {
                density[k](r) = d;
            }
        }

        if (!read_table(kind, store, MXROW, table[k], count[k], status)) return 6;
    }
}
