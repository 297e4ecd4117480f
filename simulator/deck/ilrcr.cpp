// ILRCR: the recurrent section, one block per call (see ilrcr.hpp for the record layouts).
//
// The reader never gives a line back to the deck: a card that stops at a line which is not its
// data hands that line to the dispatch of the same call. The line that ends a block (TIME, DATE,
// STOP) is consumed by the block.
#include "simulator/deck/ilrcr.hpp"

#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/format.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/calendar.hpp"
#include "simulator/deck/ilprnt.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/deck/rdbox.hpp"
#include "simulator/state/grid_map.hpp"  // UNITCV: the deck's time unit

// Run-long reader state that every call shares. TLAST is the value of the last accepted TIME or
// DATE card, in deck units or days. TPREV and PREVCARD hold that card's time in seconds and its
// text for the order checks. NRESTORED and REDEFINED let each restored well be defined once more.
ilrcr_state ILRCR_STATE;
// PMAX is the pressure limit in pascals read by usable_pressure. While it is not above zero, no
// pressure is checked against a limit.
ilrcr_limits ILRCR_LIMITS;

// Empties every buffer by zeroing its record count; the stored values stay in place and are
// overwritten as records are appended again.
void recur_buffers::reset() {
    for (card_buffer* b : {&TIME, &STOP, &TSST, &TSLM, &TSSL, &NRTL, &NRPR, &CMP, &STG, &FRQ, &RUL,
                           &DAT, &WSP, &GCY, &IST, &WAG, &VDG, &RCP, &VDP, &MAP}) {
        b->count = 0;
    }
    // SEP is a separate buffer type with a name list, so its count is cleared apart from the loop.
    SEP.count = 0;
    // Element 2 of every FRQ record slot is preset to an interval of 1.0. freq_card_ writes that
    // element only when the card gives a readable interval, so a card without one keeps the 1.0.
    for (int k = 1; k <= FRQ.R.n2; ++k) FRQ.R(2, k) = 1.0;
}

namespace {

// Views a fixed two-dimensional array with its own extents, so R(e, k) addresses element e of
// record k.
template <class T, int N1, int N2>
rt::View2<T> view(rt::Array2<T, N1, N2>& a) {
    return rt::View2<T>(a.data(), N1, N2);
}
// Views a one-dimensional array as records of n1 elements each, N / n1 records in all. With the
// default n1 = 1, each element is one record; with N = 10 and n1 = 3 there are 3 records, and
// element 10 is never addressed.
template <class T, int N>
rt::View2<T> view(rt::Array1<T, N>& a, int n1 = 1) {
    return rt::View2<T>(a.data(), n1, N / n1);
}
// A record is one column of the real view, so the buffer's capacity is that view's second extent.
// The integer view may be left empty for cards that store no integers.
card_buffer buffer(rt::View2<double> r, rt::View2<int> i = {}) {
    card_buffer b;
    b.R = r;
    b.I = i;
    b.capacity = static_cast<int>(r.n2);
    return b;
}

}  // namespace

// Binds every buffer to its fixed arrays, so the buffers never own memory. The closing reset is
// needed: it leaves all counts at zero and the FRQ intervals at 1.0 before the first block is
// read.
recur_storage::recur_storage() {
    B.TIME = buffer(view(TIMEBF), view(TIMEFL));
    // Only one separator name fits, so a second SEPDEF gets the overflow box.
    B.SEP.NAME = rt::View1<std::string>(SEPNAM.data(), 1);
    B.SEP.capacity = 1;
    B.STOP = buffer(view(STOPBF));
    B.TSST = buffer(view(TSSTBF));
    B.TSLM = buffer(view(TSLMBF));
    B.TSSL = buffer(view(TSSLBF));
    B.NRTL = buffer(view(NRTLBF));
    B.NRPR = buffer(view(NRPRBF));
    B.CMP = buffer(view(CMPRBF), view(CMPIBF));
    B.STG = buffer(view(STGRBF), view(STGIBF));
    B.FRQ = buffer(view(FRQRBF), view(FRQIBF));
    B.RUL = buffer(view(RULRBF), view(RULIBF));
    B.DAT = buffer(view(DATRBF), view(DATIBF));
    B.WSP = buffer(view(WSPRBF), view(WSPIBF));
    B.GCY = buffer(view(GCYRBF), view(GCYIBF));
    B.IST = buffer(view(ISTRBF), view(ISTIBF));
    // NSTCMP sets how many values INJGASCOMP and STMQUALITY records may hold. With 1, an
    // INJGASCOMP record takes at most 3 values in elements 2 to 4.
    B.NSTCMP = 1;
    B.WAG = buffer(view(WAGRBF), view(WAGIBF));
    B.VDG = buffer(view(VDGRBF), view(VDGIBF));
    B.RCP = buffer(view(RCPRBF));
    B.VDP = buffer(view(VDPRBF));
    B.MAP = buffer(view(MAPRBF), view(MAPIBF));
    B.reset();
}

namespace {

constexpr double DEFAULT = -99999.0;  // the default marker of a real field
constexpr int IDEFAULT = -99999;      // and of an integer field
constexpr double STMMRK = -99.9000015258789;  // -99.9 in single precision: STMQUALITY marker

// Error-box fragments reused by several cards. The FOUND prefixes differ only in leading blanks,
// which set where the offending token starts on the box's second line.
constexpr std::string_view NOT_DEFINED = " NOT RECOGNIZED. MAKE SURE IT IS DEFINED";
constexpr std::string_view TOO_MANY_RULES = "TOO MANY PRODUCING RULE (TARGET,CONSTRAINT,FLUIDCOMP,ETC.) CARDS.";
constexpr std::string_view FOUND3 = "   FOUND:";
constexpr std::string_view FOUND4 = "    FOUND:";
constexpr std::string_view FOUND6 = "      FOUND:";

// The 24 rule keywords in a field of 13 characters; the row is the rule code.
constexpr std::array<std::string_view, 24> RULNAM = {
    "MAXOIL       ", "MAXWAT       ", "MAXLIQ       ", "MAXGAS       ", "MAXVOL       ",
    "MINBHP       ", "MAXBHPINJ    ", "MAXWATINJ    ", "MAXGASINJ    ", "TOTINJ       ",
    "MAXGOR       ", "MAXWOR       ", "MINOIL       ", "MINGAS       ", "FIELDGAS     ",
    "FIELDOIL     ", "FREEWELL     ", "MINWHP       ", "MAXWHPINJ    ", "MAXWGR       ",
    "MAXSTMINJ    ", "MAXBHTINJ    ", "MAXDRAWDOWN  ", "MAXINJBUILDUP"};

// The eight FREQ keywords in a field of 12 characters, with the IOFREQ element each sets.
struct freq_card {
    std::string_view name;
    int index;
};
// Rows 1 to 7 set the IOFREQ element of their own number. PSEUDOFREQ, row 8, sets element 10, so
// no card here sets elements 8 or 9.
constexpr std::array<freq_card, 8> FRQNAM = {{{"MAPFREQ     ", 1},
                                              {"WELLFREQ    ", 2},
                                              {"COMPFREQ    ", 3},
                                              {"MBRFREQ     ", 4},
                                              {"PLVFREQ     ", 5},
                                              {"XYPLOTFREQ  ", 6},
                                              {"RESTARTFREQ ", 7},
                                              {"PSEUDOFREQ  ", 10}}};

// The 33 output items of the recurrent maps (column 2 of the output item names); the row is the
// item number.
constexpr int NMAPIT = 33;
// The names are taken once, on the first call, from column 2 of the output-control item table. A
// MAPSRECUR item number therefore equals the row that ITMVAL checks and that the output-control
// lists use. The views point into constant storage, so keeping them in a static array is valid.
std::span<const std::string_view> map_items() {
    static const std::array<std::string_view, NMAPIT> names = [] {
        std::array<std::string_view, NMAPIT> n;
        for (int row = 1; row <= NMAPIT; ++row) n[row - 1] = ITMNAM(row, 2);
        return n;
    }();
    return names;
}

// The cards of the recurrent section in the order of the keyword test.
enum card_kind {
    K_TIME, K_DATE, K_WELLDEF, K_WELLCOMP, K_WELLHEATCOEF, K_SEPDEF, K_SEPSTAGE, K_WELLSEP,
    K_GASCYCL, K_VOIDAGE, K_VOIDPRESSURE, K_WAG, K_INJGASCOMP, K_STMQUALITY, K_TSSET, K_TSLIM,
    K_TSSEL, K_TSPARM, K_NRCONVTOL, K_RECALCPHYSPROP, K_NRCONVPARM, K_STOP, K_RULE, K_FLOWTAB,
    K_FLUIDCOMP, K_FIELD, K_SHUTIN, K_FREQ, K_MAPSRECUR
};
struct keyword {
    std::string_view word;
    card_kind kind;
    int arg;  // rule code (K_RULE, K_FIELD) or FRQNAM row (K_FREQ)
};
// Dispatch takes the first entry whose word is a prefix of the line at column 1, with nothing
// required after it. TIMESTEP would therefore be read as TIME. Only MAXWAT and MAXGAS need a blank
// or tab after them, since they are prefixes of MAXWATINJ and MAXGASINJ. The order of entries
// therefore decides which card a line is.
constexpr std::array<keyword, 58> KEYWORDS = {{
    {"TIME", K_TIME, 0},
    {"DATE", K_DATE, 0},
    {"WELLDEF", K_WELLDEF, 0},
    {"WELLCOMP", K_WELLCOMP, 0},
    {"WELLHEATCOEF", K_WELLHEATCOEF, 0},
    {"SEPDEF", K_SEPDEF, 0},
    {"SEPSTAGE", K_SEPSTAGE, 0},
    {"WELLSEP", K_WELLSEP, 0},
    {"GASCYCL", K_GASCYCL, 0},
    {"VOIDAGE", K_VOIDAGE, 0},
    {"VOIDPRESSURE", K_VOIDPRESSURE, 0},
    {"WAG", K_WAG, 0},
    {"INJGASCOMP", K_INJGASCOMP, 0},
    {"STMQUALITY", K_STMQUALITY, 0},
    {"TSSET", K_TSSET, 0},
    {"TSLIM", K_TSLIM, 0},
    {"TSSEL", K_TSSEL, 0},
    {"TSPARM", K_TSPARM, 0},
    {"NRCONVTOL", K_NRCONVTOL, 0},
    {"RECALCPHYSPROP", K_RECALCPHYSPROP, 0},
    {"NRCONVPARM", K_NRCONVPARM, 0},
    {"STOP", K_STOP, 0},
    {"MAXOIL", K_RULE, 1},
    {"MAXWAT", K_RULE, 2},  // with a following blank or tab
    {"MAXLIQ", K_RULE, 3},
    {"MAXGAS", K_RULE, 4},  // with a following blank or tab
    {"MAXVOL", K_RULE, 5},
    {"MINBHP", K_RULE, 6},
    {"MAXBHPINJ", K_RULE, 7},
    {"MAXBHTINJ", K_RULE, 22},
    {"MAXWATINJ", K_RULE, 8},
    {"MAXGASINJ", K_RULE, 9},
    {"TOTINJ", K_RULE, 10},
    {"MAXGOR", K_RULE, 11},
    {"MAXWOR", K_RULE, 12},
    {"MINOIL", K_RULE, 13},
    {"MINGAS", K_RULE, 14},
    {"MAXWGR", K_RULE, 20},
    {"FREEWELL", K_RULE, 17},
    {"MINWHP", K_RULE, 18},
    {"MAXWHPINJ", K_RULE, 19},
    {"MAXSTMINJ", K_RULE, 21},
    {"MAXDRAWDOWN", K_RULE, 23},
    {"MAXINJBUILDUP", K_RULE, 24},
    {"FLOWTAB", K_FLOWTAB, 0},
    {"FLUIDCOMP", K_FLUIDCOMP, 0},
    {"FIELDGAS", K_FIELD, 15},
    {"FIELDOIL", K_FIELD, 16},
    {"SHUTIN", K_SHUTIN, 0},
    {"MAPFREQ", K_FREQ, 1},
    {"WELLFREQ", K_FREQ, 2},
    {"COMPFREQ", K_FREQ, 3},
    {"MBRFREQ", K_FREQ, 4},
    {"PLVFREQ", K_FREQ, 5},
    {"XYPLOTFREQ", K_FREQ, 6},
    {"RESTARTFREQ", K_FREQ, 7},
    {"PSEUDOFREQ", K_FREQ, 8},
    {"MAPSRECUR", K_MAPSRECUR, 0},
}};

// What the reader does after a card.
enum class next {
    read,      // read the next line
    dispatch,  // dispatch the current line as a card (it ended the card's data lines)
    done       // the call returns its status
};

std::string text(std::string_view a, std::string_view b) {
    std::string s(a);
    s += b;
    return s;
}

// Times and step lengths reach at most the calendar's last day: a run towards a later time
// would have no date to report and, step after step, would not end.
constexpr std::string_view LAST_DATE = "31-DEC-9999";

}  // namespace

// Converts a deck time to seconds. DATE values are day counts. TIME values use the deck's time
// unit, and a day when CFTIME is not set above zero: TIME 30 with no unit gives 30 ×
// SECONDS_PER_DAY.
double time_card_seconds(double value, bool date) {
    const double cftime = UNITCV.CFTIME > 0.0 ? UNITCV.CFTIME : SECONDS_PER_DAY;
    return value * (date ? SECONDS_PER_DAY : cftime);
}

// The value is taken in the TIME unit and compared with the day number of LAST_DATE in seconds.
// TSSET and TSLIM step lengths are checked the same way as TIME values.
bool beyond_calendar(double value) {
    double last = 0.0;
    DATDAY(LAST_DATE, last);
    return time_card_seconds(value, false) > last * SECONDS_PER_DAY;
}

// An earlier time is refused and leaves TPREV and PREVCARD unchanged. An equal time passes,
// because only a smaller value fails, and it becomes the new previous card.
bool time_card_in_order(double seconds, std::string_view card) {
    ilrcr_state& S = ILRCR_STATE;
    if (seconds < S.TPREV) return false;
    S.TPREV = seconds;
    S.PREVCARD = std::string(card);
    return true;
}

std::string order_box_line1(std::string_view keyword) {
    return std::string(keyword) + " CARD: " + std::string(keyword) + " EARLIER THAN THE PREVIOUS TIME.";
}

// Only a strictly positive gap below MIN_CARD_GAP counts. A repeat of the same time, or a step
// back, is left to time_card_in_order. The check runs first, so a too-close card never moves
// TPREV.
bool time_card_too_close(double seconds) {
    const double gap = seconds - ILRCR_STATE.TPREV;
    return gap > 0.0 && gap < MIN_CARD_GAP;
}

std::string close_box_line1(std::string_view keyword) {
    return std::string(keyword) + " CARD: " + std::string(keyword) +
           " LESS THAN A MILLISECOND AFTER THE PREVIOUS TIME.";
}

// The deck's default mark; a TIME card has no default time.
bool default_time(std::string_view token) { return token == "#"; }

// Before any time card has been accepted, the previous time is the start of the run. Its DAYDAT
// text, with leading and trailing blanks removed, follows the word START.
std::string order_box_line2(std::string_view found) {
    std::string previous = ILRCR_STATE.PREVCARD;
    if (previous.empty()) {
        // No time card yet: the start of the run.
        std::string start;
        DAYDAT(0.0, start);
        previous = "START " + start.substr(start.find_first_not_of(' '));
        while (previous.back() == ' ') previous.pop_back();
    }
    return "   FOUND:" + std::string(found) + "; PREVIOUS: " + previous;
}

namespace {

// One call of the reader.
class reader {
public:
    reader(recur_buffers& b, rt::View1<std::string> wname, int& nwells)
        : B(b), WNAME(wname), NWELLS(nwells) {
        const int type = LINBUF.ICOMPT;
        tab = (type == 1 || type == 3) ? '\t' : (type == 2 ? '\x05' : '\0');
        simtype = (LINBUF.SIMTYP == "KOVRA ") ? 1 : 2;
    }

    // Any nonzero IGETLN result ends the call with 6. A card that stopped at a line it does not
    // own returns dispatch, and that same line is dispatched again with no new read. Only done
    // ends the call, with the status the cards left.
    int run() {
        for (;;) {
            if (IGETLN() != 0) return 6;
            next n;
            do {
                n = dispatch();
            } while (n == next::dispatch);
            if (n == next::done) return status;
        }
    }

private:
    recur_buffers& B;
    rt::View1<std::string> WNAME;
    int& NWELLS;
    char tab = '\t';
    int simtype = 1;
    int status = 0;
    // This binds to the shared state, so a block with no time card stamps its records with the
    // time of the last accepted card of an earlier call.
    double& TLAST = ILRCR_STATE.TLAST;

    // ---- boxes --------------------------------------------------------------------------------
    void error(std::string_view line1) {
        // Every error box sets the call's status to 2. The card that raised it decides on its own
        // whether to go on.
        write_reader_box(rdhead::ILRCR_ERROR, line1);
        status = 2;
    }
    void error(std::string_view line1, std::string_view line2) {
        write_reader_box(rdhead::ILRCR_ERROR, line1, line2);
        status = 2;
    }
    // An unreadable value: the card's text and the token behind the given FOUND: prefix.
    void unreadable(std::string_view line1, std::string_view found = FOUND4) {
        error(line1, text(found, token_text()));
    }

    // ---- tokens and look-ups ------------------------------------------------------------------
    static int pop_word(std::string& s) {
        int n = 0;
        return IPOPST(s, n);
    }
    // Compares at most MXWELL defined names and gives the 1-based well number, or 0 when no name
    // matches.
    int find_well(std::string_view name) const {
        std::array<std::string_view, MXWELL> list;
        const int n = std::min<int>(NWELLS, MXWELL);
        for (int i = 1; i <= n; ++i) list[i - 1] = WNAME(i);
        return ICHLST(name, std::span<const std::string_view>(list.data(), n));
    }
    // Zero or one name goes through a fixed one-element array; more names go through a vector of
    // views into the stored names.
    int find_separator(std::string_view name) const {
        std::array<std::string_view, 1> one;
        const int n = std::min<int>(B.SEP.count, static_cast<int>(B.SEP.NAME.size()));
        if (n <= 1) {
            if (n == 1) one[0] = B.SEP.NAME(1);
            return ICHLST(name, std::span<const std::string_view>(one.data(), n));
        }
        std::vector<std::string_view> list(B.SEP.NAME.data(), B.SEP.NAME.data() + n);
        return ICHLST(name, list);
    }
    // The well named first on the card: its number, or 0 after the box of a missing name
    // (MISSING) or of a name that is not defined (HEAD and the name, then LINE2).
    int card_well(std::string_view missing, std::string_view head, std::string_view line2 = NOT_DEFINED) {
        std::string name;
        if (pop_word(name) != 0) {
            error(missing);
            return 0;
        }
        const int iw = find_well(name);
        if (iw == 0) error(text(head, name), line2);
        return iw;
    }
    // The records argument lets FLUIDCOMP make sure all three of its records fit before storing
    // any of them.
    static bool full(const card_buffer& b, int records = 1) { return b.count + records > b.capacity; }
    // Appends a record and returns its number.
    static int append(card_buffer& b) { return ++b.count; }
    // Appends a record of the card time, the real values r behind it and the integers i; a full
    // buffer gets the overflow box instead. Returns whether the record was stored.
    bool store(card_buffer& b, std::string_view overflow, std::initializer_list<double> r,
               std::initializer_list<int> i = {}) {
        if (full(b)) {
            error(overflow);
            return false;
        }
        const int k = append(b);
        b.R(1, k) = TLAST;
        int e = 1;
        for (double v : r) b.R(++e, k) = v;
        e = 0;
        for (int v : i) b.I(++e, k) = v;
        return true;
    }
    // The status of a value the card needs: false after the box of a missing (4) or unreadable
    // (2) value.
    bool required(int st, std::string_view missing, std::string_view not_read,
                  std::string_view found = FOUND4) {
        if (st == 4) {
            error(missing);
            return false;
        }
        if (st == 2) {
            unreadable(not_read, found);
            return false;
        }
        return true;
    }
    // A value the card may leave out: an unreadable one gets its box and the default marker.
    void optional(double& x, std::string_view not_read) {
        if (IPOPFL(x) == 2) {
            unreadable(not_read);
            x = DEFAULT;
        }
    }

    // A pressure value of the card (deck unit) within ILRCR_LIMITS.PMAX; false after the error
    // box. The default marker passes. The value and the limit are compared, and printed, in the
    // deck's unit: fifteen digits show a value as it was typed, seventeen (where fifteen print
    // both alike) tell any two apart. The limit comes back from pascals a few units in the last
    // place off ten times the table's top as written (50,146.999999999993 for 5,014.7 psia): a
    // value within four such units of it is taken as the limit itself.
    bool usable_pressure(std::string_view card, double v) {
        constexpr double AT_THE_LIMIT = 1.0 + 4.0 * std::numeric_limits<double>::epsilon();
        static const rt::Format LINE1("(A,' CARD: PRESSURE',E24.15E3,' BEYOND THE LIMIT',E24.15E3)");
        static const rt::Format LINE1_ALL("(A,' CARD: PRESSURE',E26.17E3,' BEYOND THE LIMIT',E26.17E3)");
        static const rt::Format FIELD("(E24.15E3)");
        static constexpr std::string_view LINE2 = "(TEN TIMES THE HIGHEST PRESSURE OF THE FLUID TABLES)";
        const double cfpres = UNITCV.CFPRES;
        // No check is made while either the limit or the unit factor is unset, and the default
        // marker always passes.
        if (!(ILRCR_LIMITS.PMAX > 0.0 && cfpres > 0.0) || v == DEFAULT) return true;
        // PMAX is in pascals and CFPRES is pascals per deck unit, so the limit is in the unit the
        // value was typed in.
        const double limit = ILRCR_LIMITS.PMAX / cfpres;
        // The magnitude is compared, so a large negative value is also refused. The negated test
        // lets any value that is not strictly above the widened limit pass.
        if (!(std::abs(v) > limit * AT_THE_LIMIT)) return true;
        // When both numbers print alike with 15 digits, the 17-digit format is used, so the box
        // shows how they differ.
        const bool alike = rt::format1(FIELD, {std::abs(v)}) == rt::format1(FIELD, {limit});
        error(rt::format1(alike ? LINE1_ALL : LINE1, {card, v, limit}), LINE2);
        return false;
    }
    // A value that is an absolute pressure (deck unit): false after the error box when it is
    // below zero. Zero passes (a limit of no effect, or VOIDPRESSURE's injector BHP).
    bool absolute_pressure(std::string_view card, double v) {
        static const rt::Format LINE1("(A,' CARD: PRESSURE',E24.15E3,' BELOW ZERO')");
        static constexpr std::string_view LINE2 = "(PRESSURES ARE ABSOLUTE: NONE CAN BE NEGATIVE)";
        if (!(v < 0.0)) return true;
        error(rt::format1(LINE1, {card, v}), LINE2);
        return false;
    }

    next dispatch();
    next unknown_card();
    next time_card();
    next date_card();
    next stop_card();
    next welldef();
    next wellcomp(bool heat);
    next shutin();
    next rule_card(int code);
    next flowtab();
    next fluidcomp();
    next field_card(int code);
    next tsset();
    next tslim();
    next tssel();
    next tsparm();
    next nrconvtol();
    next nrconvparm();
    next recalcphysprop();
    next freq_card_(int row);
    next mapsrecur();
    next sepdef();
    next sepstage();
    next wellsep();
    next gascycl();
    next voidage();
    next voidpressure();
    next wag();
    next injgascomp();
    next stmquality();
};

// ---- dispatch -----------------------------------------------------------------------------------

next reader::dispatch() {
    // Each keyword is compared with the start of the raw line, so a card must begin in column 1
    // and match case exactly.
    const std::string_view line(LINBUF.LINE);
    for (const keyword& k : KEYWORDS) {
        std::size_t n = k.word.size();
        if (line.substr(0, n) != k.word) continue;
        if (k.kind == K_RULE && (k.arg == 2 || k.arg == 4)) {
            // MAXWAT and MAXGAS: seven characters, the keyword and a blank or tab.
            if (line[n] != ' ' && line[n] != tab) continue;
            n += 1;
        }
        // Token reading for the card starts just past its keyword. For MAXWAT and MAXGAS it also
        // starts past the separator, so the well name is the first token.
        LINBUF.ICOL = static_cast<int>(n) + 1;
        switch (k.kind) {
            case K_TIME: return time_card();
            case K_DATE: return date_card();
            case K_WELLDEF: return welldef();
            case K_WELLCOMP: return wellcomp(false);
            case K_WELLHEATCOEF: return wellcomp(true);
            case K_SEPDEF: return sepdef();
            case K_SEPSTAGE: return sepstage();
            case K_WELLSEP: return wellsep();
            case K_GASCYCL: return gascycl();
            case K_VOIDAGE: return voidage();
            case K_VOIDPRESSURE: return voidpressure();
            case K_WAG: return wag();
            case K_INJGASCOMP: return injgascomp();
            case K_STMQUALITY: return stmquality();
            case K_TSSET: return tsset();
            case K_TSLIM: return tslim();
            case K_TSSEL: return tssel();
            case K_TSPARM: return tsparm();
            case K_NRCONVTOL: return nrconvtol();
            case K_RECALCPHYSPROP: return recalcphysprop();
            case K_NRCONVPARM: return nrconvparm();
            case K_STOP: return stop_card();
            case K_RULE: return rule_card(k.arg);
            case K_FLOWTAB: return flowtab();
            case K_FLUIDCOMP: return fluidcomp();
            case K_FIELD: return field_card(k.arg);
            case K_SHUTIN: return shutin();
            case K_FREQ: return freq_card_(k.arg);
            case K_MAPSRECUR: return mapsrecur();
        }
    }
    return unknown_card();
}

// A line that matches no keyword: its first token from column 1; a blank line is skipped.
next reader::unknown_card() {
    // The first token is taken from column 1 so that the box names the word that failed to match.
    // A line with no token at all is passed over without a box.
    LINBUF.ICOL = 1;
    std::string word;
    if (pop_word(word) != 0) return next::read;
    error(text(text("KEYWORD ", word), " NOT RECOGNIZED"), "CARD IGNORED");
    return next::read;
}

// ---- time cards ---------------------------------------------------------------------------------

next reader::time_card() {
    double t = 0.0;
    if (!required(IPOPFL(t), "TIME CARD: NUMBER OF DAYS MISSING", "TIME CARD: NUMBER OF DAYS NOT READABLE.",
                  FOUND3)) {
        return next::read;
    }
    // The "#" test runs after IPOPFL accepted the token, so the default mark is refused here
    // instead of being taken as a time.
    if (default_time(token_text())) {
        unreadable("TIME CARD: NUMBER OF DAYS NOT READABLE.", FOUND3);
        return next::read;
    }
    if (beyond_calendar(t)) {
        unreadable(text("TIME CARD: NUMBER OF DAYS", BEYOND_CALENDAR), FOUND3);
        return next::read;
    }
    if (time_card_too_close(time_card_seconds(t, false))) {
        error(close_box_line1("TIME"), order_box_line2(token_text()));
        return next::read;
    }
    if (!time_card_in_order(time_card_seconds(t, false), text("TIME ", token_text()))) {
        error(order_box_line1("TIME"), order_box_line2(token_text()));
        return next::read;
    }
    // TLAST keeps the value as typed in the deck's time unit. The seconds are used only for the
    // order checks.
    TLAST = t;
    B.TIME.count = 1;
    B.TIME.R(1, 1) = TLAST;
    B.TIME.I(1, 1) = 0;
    return next::done;
}

// A number d is read as years and becomes d × 365 days before DAADAT turns it into date text; any
// other token is taken as date text in upper case. DATDAY then gives the day count stored in
// TLAST, with flag 1 marking a DATE record.
next reader::date_card() {
    double d = 0.0;
    const int st = IPOPFL(d);
    if (st == 4) {
        error("DATE CARD: DATE MISSING");
        return next::read;
    }
    std::string date;
    if (st == 0) {
        DAADAT(d * 365.0, date);  // a calendar year with fraction
    } else {
        date = std::string(token_text());
        UPCASE(date);
    }
    double days = 0.0;
    if (!DATDAY(date, days)) {
        const std::string_view fault = date_fault(date);
        // A numeric input, or text that is no date at all, gets the general box. Other text gets
        // the fault that date_fault names, such as a day out of range.
        if (st == 0 || fault == NOT_A_DATE)
            unreadable("DATE CARD: DATE NOT READABLE.", FOUND4);
        else
            unreadable(text(text("DATE CARD: ", fault), "."), FOUND4);
        return next::read;
    }
    if (time_card_too_close(time_card_seconds(days, true))) {
        error(close_box_line1("DATE"), order_box_line2(token_text()));
        return next::read;
    }
    if (!time_card_in_order(time_card_seconds(days, true), text("DATE ", token_text()))) {
        error(order_box_line1("DATE"), order_box_line2(token_text()));
        return next::read;
    }
    TLAST = days;
    B.TIME.count = 1;
    B.TIME.R(1, 1) = TLAST;
    B.TIME.I(1, 1) = 1;
    return next::done;
}

// The STOP record takes the current TLAST, which may come from an earlier block, and ends the
// block.
next reader::stop_card() {
    B.STOP.count = 1;
    B.STOP.R(1, 1) = TLAST;
    return next::done;
}

// ---- wells and completions ----------------------------------------------------------------------

next reader::welldef() {
    std::string name;
    if (pop_word(name) != 0) {
        error("WELLDEF CARD: WELL NAME MISSING");
        return next::read;
    }
    UPCASE(name);
    const bool too_long = name.size() > 10;
    if (too_long) name.resize(10);
    if (const int iw = find_well(name); iw != 0) {
        // A well of a restored state, defined by a block read again: once, not a duplicate.
        ilrcr_state& S = ILRCR_STATE;
        // Wells numbered up to NRESTORED came from a restored state. The first WELLDEF for each of
        // them is accepted silently and marked, and a second one is a duplicate.
        if (iw <= S.NRESTORED) {
            S.REDEFINED.resize(static_cast<std::size_t>(S.NRESTORED), false);
            if (!S.REDEFINED[static_cast<std::size_t>(iw - 1)]) {
                S.REDEFINED[static_cast<std::size_t>(iw - 1)] = true;
                return next::read;
            }
        }
        error("WELLDEF CARD: DUPLICATE WELL NAME");
        return next::read;
    }
    if (NWELLS >= WNAME.size()) {
        error("WELLDEF CARD: EXCEEDED MAX NUMBER OF WELLS");
        return next::read;
    }
    NWELLS += 1;
    if (too_long) {
        write_reader_box(rdhead::ILRCR_WARNING52, "WELLDEF CARD: EXCEEDED 10 CHARACTERS",
                         " IN WELL NAME.");
    }
    // Stored names are padded with blanks to 10 characters.
    name.resize(10, ' ');
    WNAME(NWELLS) = name;
    return next::read;
}

// WELLCOMP (heat = false) and WELLHEATCOEF (heat = true): the card, then one data line per
// completion; the first line whose first token is not an integer ends them and is dispatched.
next reader::wellcomp(bool heat) {
    const std::string_view card = heat ? "WELLHEATCOEF CARD:" : "WELLCOMP CARD:";
    const int iw = card_well(text(card, " WELL NAME MISSING"), text(card, " WELL NAME"));
    if (iw == 0) return next::read;

    // Only WELLCOMP takes a datum depth on the card line. A missing depth stores nothing, and an
    // unreadable one gets a box while the completion lines are still read.
    if (!heat) {
        double datum = 0.0;
        const int st = IPOPFL(datum);
        if (st == 2) {
            unreadable("WELLCOMP CARD: DATUM DEPTH NOT READ.", FOUND4);
        } else if (st == 0) {
            store(B.DAT, "WELLCOMP CARD: MAXIMUM NUMBER OFDATUM DEPTHS EXCEEDED", {datum}, {iw});
        }
    }

    // Completions of the same well earlier in this block: one box per record.
    for (int k = B.CMP.count; k >= 1; --k) {
        if (B.CMP.I(1, k) == iw) {
            error(text(card, " TWO RECOMPLETIONS FOR"),
                  "THE SAME WELL CANNOT BE SPECIFIED AT THE SAME TIMESTEP.");
        }
    }

    const int first = B.CMP.count;
    for (;;) {
        const bool none_yet = B.CMP.count == first;
        // Reaching the end of the deck after at least one completion ends the call with 6. Before
        // any completion it ends the call with the error status 2.
        if (IGETLN() != 0) {
            if (!none_yet) {
                status = 6;
                return next::done;
            }
            error(text(card, " END OF FILE REACHEDBEFORE COMPLETION DATA FOUND"));
            status = 2;
            return next::done;
        }
        int i = 0, j = 0, kk = 0;
        const int sti = IPOPIN(i);
        if (sti != 0) {
            if (none_yet) error(text(card, " END OF DATA REACHEDBEFORE COMPLETION DATA FOUND"));
            // A line whose first token is missing (blank) is consumed and ends the card. A line
            // whose first token is not an integer, such as the next keyword, is handed to
            // dispatch.
            return sti == 4 ? next::read : next::dispatch;
        }
        const int stj = IPOPIN(j);
        const int stk = IPOPIN(kk);
        // A line without both J and K gets a box and ends the card. Its later completion lines
        // then go through dispatch and get the unrecognized-keyword box.
        if (stj != 0 || stk != 0) {
            // Both J and K are required (a line with one of them missing is not taken either).
            error(text(card, " COMPLETION NOT READ"));
            return next::read;
        }

        if (heat) {
            double coef = 0.0;
            if (IPOPFL(coef) == 2) {
                unreadable("WELLHEATCOEF CARD: HEAT TRANSFER COEFFICIENT NOT READ.", FOUND3);
                coef = 0.0;
            }
            // Heat records share the CMP buffer. The fifth integer, -17, marks them apart from
            // completion records, whose fifth integer is the rock region.
            if (!store(B.CMP, "WELLHEATCOEF CARD: EXCEEDED MAX NUMBER OF COMPLETIONS", {coef},
                       {iw, i, j, kk, -17})) {
                // A full buffer ends the card's data at this line; the lines after it are
                // dispatched as cards.
                return next::read;
            }
            continue;
        }

        // Values left out of the line keep the default marker in the record.
        double pi = DEFAULT, rw = DEFAULT, skin = DEFAULT, kh = DEFAULT, top = DEFAULT,
               bottom = DEFAULT;
        int region = IDEFAULT;
        int st = IPOPFL(pi);
        if (st == 2) {
            unreadable("WELLCOMP CARD:PROD. INDEX NOT READ.", FOUND3);
        } else if (st == 0 && pi <= 0.0) {
            write_reader_box(rdhead::ILRCR_WARNING, "WELLCOMP CARD: PI NOT USED.",
                             " PROD INDEX CALCULATED FROM KH, RW, SKIN.");
        }
        st = IPOPFL(rw);
        if (st == 2) {
            unreadable("WELLCOMP CARD:WELL BORE RADIUS NOT READ.", FOUND3);
        } else if (st == 0 && rw <= 0.0) {
            // A radius of zero or below becomes 1.0.
            rw = 1.0;
        }
        st = IPOPFL(skin);
        if (st == 2) {
            unreadable("WELLCOMP CARD:SKIN FACTOR NOT READ.", FOUND3);
        } else if (st == 0 && skin == DEFAULT) {
            skin = 0.0;
        }
        if (IPOPFL(kh) == 2) unreadable("WELLCOMP CARD:KH FACTOR NOT READ.", FOUND3);
        if (IPOPIN(region) == 2) unreadable("WELLCOMP CARD:ROCK REGION NOT READ.", FOUND3);
        if (IPOPFL(top) == 2) unreadable("WELLCOMP CARD: TOP PERF NOT READ.", FOUND4);
        if (IPOPFL(bottom) == 2) unreadable("WELLCOMP CARD:BOTTOM PERF NOT READ.", FOUND3);

        // The real record holds TLAST, PI, top, bottom, radius, skin and KH, in that order. The
        // integers are the well, I, J, K and the region.
        if (!store(B.CMP, "WELLCOMP CARD: EXCEEDED MAX NUMBER OF COMPLETIONS",
                   {pi, top, bottom, rw, skin, kh}, {iw, i, j, kk, region})) {
            return next::read;
        }
    }
}

next reader::shutin() {
    const int iw = card_well("SHUTIN CARD: WELL NAME MISSING", "SHUTIN CARD: WELL NAME ");
    if (iw == 0) return next::read;
    // SHUTIN, FLOWTAB and FLUIDCOMP records put -1 where a rule code stands and give their meaning
    // in the third integer: 8 shut-in, 9 flow table, 5 to 7 fluid shares.
    store(B.RUL, TOO_MANY_RULES, {0.0}, {iw, -1, 8});
    return next::read;
}

// ---- rules --------------------------------------------------------------------------------------

next reader::rule_card(int code) {
    const std::string_view field = RULNAM[code - 1];
    const int iw = card_well(text(field, " CARD: WELL NAME MISSING"), text(field, " CARD:WELL NAME "),
                             "   NOT RECOGNIZED. MAKE SURE IT IS DEFINED");
    if (iw == 0) return next::read;
    double value = 0.0;
    if (!required(IPOPFL(value), text(field, " CARD: VALUE MISSING"), text(field, "CARD: VALUE NOT READ."))) {
        return next::read;
    }
    // MINBHP, MAXBHPINJ, MINWHP, MAXWHPINJ, MAXDRAWDOWN, MAXINJBUILDUP: pressures, the first four
    // absolute ones (the last two are differences).
    const bool absolute = code == 6 || code == 7 || code == 18 || code == 19;
    const bool pressure = absolute || code == 23 || code == 24;
    // The keyword is the padded field cut at its first blank, for example "MINBHP       " becomes
    // "MINBHP".
    const std::string_view keyword = field.substr(0, field.find(' '));
    if (absolute && token_text() == "#") {
        // "#" stands for the default, and an absolute pressure rule has none.
        error(text(keyword, " CARD: THE PRESSURE HAS NO DEFAULT."), text(FOUND3, token_text()));
        return next::read;
    }
    if (absolute && !absolute_pressure(keyword, value)) return next::read;
    if (pressure && !usable_pressure(keyword, value)) return next::read;
    int kind = 2;
    // MAXGOR, MAXWOR, MINOIL, MINGAS and MAXWGR are always economic limits, and FREEWELL is always
    // a target. The other rules are constraints unless the next word is exactly TARGET. Any other
    // word gets a box, and the card is not stored.
    if (code == 11 || code == 12 || code == 13 || code == 14 || code == 20) {
        kind = 3;  // economic limits
    } else if (code == 17) {
        kind = 1;  // FREEWELL
    } else {
        std::string word;
        if (pop_word(word) == 0) {
            if (word != "TARGET") {
                error(text(field, "CARD: EXPECTED EITHER "),
                      text("  KEYWORD TARGET OR BLANKS.  FOUND:", word));
                return next::read;
            }
            kind = 1;
        }
    }
    store(B.RUL, "TOO MANY PRODUCING RULE (TARGET,CONSTRAINT) CARDS.", {value}, {iw, code, kind});
    return next::read;
}

next reader::flowtab() {
    const int iw = card_well("FLOWTAB CARD: WELL NAME MISSING", "FLOWTAB CARD: WELL NAME");
    if (iw == 0) return next::read;
    // The table number is stored as a real in the record's value element.
    int table = 0;
    if (!required(IPOPIN(table), "FLOWTAB CARD: VALUE MISSING", "FLOWTAB CARD: VALUE NOT READ.", FOUND6)) {
        return next::read;
    }
    store(B.RUL, "TOO MANY PRODUCING RULE CARDS.", {static_cast<double>(table)}, {iw, -1, 9});
    return next::read;
}

next reader::fluidcomp() {
    const int iw = card_well("FLUIDCOMP CARD:WELLNAME,OIL,WATER,GAS MISSING", "FLUIDCOMP CARD: WELL NAME");
    if (iw == 0) return next::read;
    static constexpr std::string_view MISSING[3] = {"FLUIDCOMP CARD: OIL, WATER, GAS MISSING",
                                                    "FLUIDCOMP CARD: WATER, GAS MISSING",
                                                    "FLUIDCOMP CARD: GAS MISSING"};
    static constexpr std::string_view NOT_READ[3] = {"FLUIDCOMP CARD: OIL VALUE NOT READ.",
                                                     "FLUIDCOMP CARD: WATER VALUE NOT READ.",
                                                     "FLUIDCOMP CARD: GAS VALUE NOT READ."};
    double share[3] = {0.0, 0.0, 0.0};
    for (int n = 0; n < 3; ++n) {
        if (!required(IPOPFL(share[n]), MISSING[n], NOT_READ[n])) return next::read;
    }
    // All three shares must fit before any is stored, so a card never leaves one or two of its
    // records behind.
    if (full(B.RUL, 3)) {
        error(TOO_MANY_RULES);
        return next::read;
    }
    // The third integer tells the phase apart: 5 oil, 6 water, 7 gas.
    for (int n = 0; n < 3; ++n) store(B.RUL, TOO_MANY_RULES, {share[n]}, {iw, -1, 5 + n});
    return next::read;
}

// FIELDGAS (code 15) and FIELDOIL (code 16).
next reader::field_card(int code) {
    const bool gas = code == 15;
    double rate = 0.0;
    if (!required(IPOPFL(rate),
                  gas ? "FIELDGAS CARD: TARGET GAS RATE MISSING" : "FIELDOIL CARD: TARGET OIL RATE MISSING",
                  gas ? "FIELDGAS CARD:TARGET GAS RATE NOT READABLE"
                      : "FIELDOIL CARD:TARGET OIL RATE NOT READABLE")) {
        return next::read;
    }
    // A well number of -1 marks a field-wide target; kind 1 is a target.
    store(B.RUL, TOO_MANY_RULES, {rate}, {-1, code, 1});
    return next::read;
}

// ---- run controls -------------------------------------------------------------------------------

next reader::tsset() {
    double dt = 0.0;
    // The step is checked against the calendar like a TIME value, in the deck's time unit.
    if (!required(IPOPFL(dt), "TSSET CARD: TIME MISSING", "TSSET CARD: TIME UNREADABLE.")) return next::read;
    if (beyond_calendar(dt)) {
        unreadable(text("TSSET CARD: TIME", BEYOND_CALENDAR));
        return next::read;
    }
    store(B.TSST, "EXCEEDED MAX NUMBER OF TSSET CARDS", {dt});
    return next::read;
}

next reader::tslim() {
    double dtmin = 0.0, dtmax = 0.0;
    if (!required(IPOPFL(dtmin), "TSLIM CARD: TIME LIMITS MISSING", "TSLIM CARD: TIME LIMIT UNREADABLE.")) {
        return next::read;
    }
    if (beyond_calendar(dtmin)) {
        unreadable(text("TSLIM CARD: TIME LIMIT", BEYOND_CALENDAR));
        return next::read;
    }
    if (!required(IPOPFL(dtmax), "TSLIM CARD: TIME LIMIT 2 MISSING", "TSLIM CARD: TIME LIMIT 2 UNREADABLE.")) {
        return next::read;
    }
    if (beyond_calendar(dtmax)) {
        unreadable(text("TSLIM CARD: TIME LIMIT 2", BEYOND_CALENDAR));
        return next::read;
    }
    // The order test needs both limits above zero: 0.5 and 0.1 get the box, but 0 and 0.1 are
    // stored.
    if (dtmin > 0.0 && dtmax > 0.0 && dtmin > dtmax) {
        static const rt::Format LINE1("('TSLIM CARD: THE SMALLEST STEP',E13.5)");
        static const rt::Format LINE2("('IS ABOVE THE LARGEST STEP',E13.5)");
        error(rt::format1(LINE1, {dtmin}), rt::format1(LINE2, {dtmax}));
        return next::read;
    }
    store(B.TSLM, "EXCEEDED MAX NUMBER OF TSLIM CARDS", {dtmin, dtmax});
    return next::read;
}

next reader::tssel() {
    int iflag = 0;
    if (!required(IPOPIN(iflag), "TSSEL CARD: NO DATA FOUND", "TSSEL CARD: IFLAG NOT READ.")) return next::read;
    // DSERR and DPERR are both required. A missing value counts as COULD NOT READ, like an
    // unreadable one.
    double dserr = 0.0, dperr = 0.0, epmol = DEFAULT, ept = DEFAULT;
    const int st1 = IPOPFL(dserr);
    const int st2 = IPOPFL(dperr);
    if (st1 != 0 || st2 != 0) {
        error("TSSEL CARD: COULD NOT READ");
        return next::read;
    }
    optional(epmol, "TSSEL CARD: EPMOL NOT READ.");
    optional(ept, "TSSEL CARD: EPT NOT READ.");
    // DPERR and EPT are pressure changes checked against the limit. A left-out EPT is the default
    // marker and passes.
    if (!usable_pressure("TSSEL", dperr) || !usable_pressure("TSSEL", ept)) return next::read;
    store(B.TSSL, "TSSEL CARD: EXCEEDED MAX NUMBER OF TSSEL CARDS",
          {static_cast<double>(iflag), dserr, dperr, epmol, ept});
    return next::read;
}

// TSPARM shares the TSSEL record; its IFLAG and EPT places get the default marker.
next reader::tsparm() {
    double v1 = 0.0, v2 = 0.0, mxtsdt = DEFAULT;
    const int st1 = IPOPFL(v1);
    const int st2 = IPOPFL(v2);
    if (st1 != 0 || st2 != 0) {
        error("TSPARM CARD: COULD NOT READ");
        return next::read;
    }
    optional(mxtsdt, "TSPARM CARD: MXTSDT NOT READ.");
    if (!usable_pressure("TSPARM", v2)) return next::read;
    // The default marker in element 2 is how a TSPARM record is told apart from a TSSEL record,
    // whose element 2 is IFLAG.
    store(B.TSSL, "TSPARM CARD: EXCEEDED MAX NUMBER OF TSPARM CARDS", {DEFAULT, v1, v2, mxtsdt, DEFAULT});
    return next::read;
}

next reader::nrconvtol() {
    double rmbtol = 0.0, ptol = DEFAULT, stol = DEFAULT, ftol = DEFAULT, maxitf = DEFAULT;
    if (!required(IPOPFL(rmbtol), "NRCONVTOL CARD: NO DATA FOUND", "NRCONVTOL CARD: RMBTOL NOT READ.")) {
        return next::read;
    }
    // When PTOL is missing, STOL, MOLTOL and TTOL are not read and keep the default marker. Once
    // PTOL is present, STOL is required as well.
    const int stp = IPOPFL(ptol);
    if (stp != 4) {
        const int sts = IPOPFL(stol);
        if (stp != 0 || sts != 0) {
            error("NRCONVTOL CARD: COULD NOT READ");
            return next::read;
        }
        optional(ftol, "NRCONVTOL CARD: MOLTOL NOT READ.");
        optional(maxitf, "NRCONVTOL CARD: TTOL NOT READ.");
    }
    if (!usable_pressure("NRCONVTOL", ptol) || !usable_pressure("NRCONVTOL", ftol)) return next::read;
    // The sixth real is always stored as 0.0.
    store(B.NRTL, "NRCONVTOL CARD: EXCEEDED MAX NUMBER OF NRCONVTOL CARDS",
          {rmbtol, ptol, stol, ftol, maxitf, 0.0});
    return next::read;
}

next reader::nrconvparm() {
    int maxit = 0, maxcut = 0;
    double maxds = 0.0, maxdp = 0.0, dzmix = DEFAULT, minit = DEFAULT;
    // MAXIT and MAXCUT are integers stored as reals in the record.
    if (!required(IPOPIN(maxit), "NRCONVPARM CARD: NO DATA FOUND", "NRCONVPARM CARD: PTOL NOT READ.")) {
        return next::read;
    }
    const int st1 = IPOPIN(maxcut);
    const int st2 = IPOPFL(maxds);
    const int st3 = IPOPFL(maxdp);
    if (st1 != 0 || st2 != 0 || st3 != 0) {
        error("NRCONVPARM CARD: COULD NOT READ");
        return next::read;
    }
    optional(dzmix, "NRCONVPARM CARD: MAXMOL NOT READ.");
    optional(minit, "NRCONVPARM CARD: MAXT NOT READ.");
    if (!usable_pressure("NRCONVPARM", maxdp)) return next::read;
    store(B.NRPR, "NRCONVPARM CARD: EXCEEDED MAX NUMBER OF NRCONVPARM CARDS",
          {static_cast<double>(maxit), static_cast<double>(maxcut), maxds, maxdp, dzmix, minit});
    return next::read;
}

next reader::recalcphysprop() {
    // The two leading values are required; DXACC may be left out.
    double v1 = 0.0, v2 = 0.0, dxacc = DEFAULT;
    const int st1 = IPOPFL(v1);
    const int st2 = IPOPFL(v2);
    if (st1 != 0 || st2 != 0) {
        error("RECALCPHYSPROP CARD: COULD NOT READ");
        return next::read;
    }
    optional(dxacc, "RECALCPHYSPROP CARD: DXACC NOT READ.");
    store(B.RCP, "RECALCPHYSPROP CARD: EXCEEDED MAX NUMBER OF RECALCPHYSPROP CARDS", {v1, v2, dxacc});
    return next::read;
}

// The eight FREQ cards. A fault is a deck error: the run would otherwise go on with output
// frequencies the deck did not ask for.
next reader::freq_card_(int row) {
    const freq_card& f = FRQNAM[row - 1];
    int iflag = 0;
    int st = IPOPIN(iflag);
    if (st == 4) {
        error(text(f.name, "CARD:"), "     PARAMETERS IFLAG AND INTERVAL MISSING");
        return next::read;
    }
    if (st == 2) {
        error(text(f.name, "CARD: PARAMETER IFLAG CANNOT BE GOTTEN FROM "), token_text());
        return next::read;
    }
    double interval = 0.0;
    st = IPOPFL(interval);
    if (st == 2) {
        error(text(f.name, "CARD: PARAMETER "), text("  INTERVAL CANNOT BE GOTTEN FROM ", token_text()));
        return next::read;
    }
    // A missing interval with IFLAG above 2 gets a box, but the record is still stored, with the
    // preset interval.
    if (st == 4 && iflag > 2) error(text(f.name, "CARD:"), "      PARAMETER INTERVAL MISSING");
    if (full(B.FRQ)) {
        error(text(f.name, "CARD:"), "      EXCEEDED NUMBER OF OUTPUT CONTROL CARDS");
        return next::read;
    }
    const int k = append(B.FRQ);
    B.FRQ.R(1, k) = TLAST;
    // The interval is written only when read. Otherwise element 2 keeps the value reset put there,
    // 1.0.
    if (st == 0) B.FRQ.R(2, k) = interval;  // else the caller's preset stands
    // The IOFREQ element from FRQNAM, which is 10 for PSEUDOFREQ, not the card's row.
    B.FRQ.I(1, k) = f.index;
    B.FRQ.I(2, k) = iflag;
    return next::read;
}

// MAPSRECUR: the card, then lines of item names; the first line whose first word is not an
// item ends the list and is dispatched.
next reader::mapsrecur() {
    // When the buffer is full, k stays 0: the card's names are still read and checked, so the list
    // ends where it would have ended, but nothing is stored.
    int k = 0;  // the record, 0 when the buffer is full
    if (!full(B.MAP)) {
        k = append(B.MAP);
        B.MAP.R(1, k) = TLAST;
        // Element 2 counts the items stored and stays 0 for an empty list.
        B.MAP.R(2, k) = 0.0;
    } else {
        error("MAPSRECUR CARD: EXCEEDED MAXIMUM NUMBER OF 'MAPSRECUR' CARDS.",
              "      CARD WILL BE IGNORED.");
    }
    int n = 0;
    bool overflow = false;
    // A blank line yields no word and does not end the list; only a non-item word first on a line,
    // or the end of the deck, does.
    for (;;) {
        if (IGETLN() != 0) {
            status = 6;
            return next::done;
        }
        bool first_on_line = true;
        std::string word;
        while (pop_word(word) == 0) {
            const int item = ICHLST(word, map_items());
            // Component names are refused here whatever the simulator type, though the section's
            // output lists take them for some simulators.
            const bool component = item == 0 && word.size() > 4 &&
                                   (word.starts_with("TCONC_") || word.starts_with("LMF_") ||
                                    word.starts_with("VMF_"));
            if ((item != 0 && ITMVAL(item, 2, simtype) == 0) || component) {
                error(text(text("MAPSRECUR CARD: OPTION ", word), " NOT VALID FOR THIS SIMULATOR"));
            } else if (item != 0) {
                if (k != 0) {
                    if (n < B.MAP.I.n1) {
                        n += 1;
                        B.MAP.I(n, k) = item;
                        B.MAP.R(2, k) = n;
                    } else if (!overflow) {
                        // The record holds 50 items; the rest are dropped with one box.
                        overflow = true;
                        error("MAPSRECUR CARD: MORE THAN 50 ITEMS.");
                    }
                }
            } else if (first_on_line) {
                return next::dispatch;
            } else {
                error(text(text("MAPSRECUR CARD: OPTION ", word), " NOT RECOGNIZED"));
                return next::read;
            }
            first_on_line = false;
        }
    }
}

// ---- voidage, injection stream and separators ---------------------------------------------------

next reader::sepdef() {
    std::string name;
    if (pop_word(name) != 0) {
        error("SEPDEF CARD: SEPARATOR NAME MISSING");
        return next::read;
    }
    UPCASE(name);
    const bool too_long = name.size() > 10;
    if (too_long) name.resize(10);
    if (find_separator(name) != 0) {
        error("SEPDEF CARD: DUPLICATE SEPARATOR NAME");
        return next::read;
    }
    if (B.SEP.count >= B.SEP.capacity) {
        error("SEPDEF CARD: EXCEEDED MAX NUMBER OF SEPARATORS.");
        return next::read;
    }
    B.SEP.count += 1;
    if (too_long) {
        write_reader_box(rdhead::ILRCR_WARNING52, "SEPDEF CARD: EXCEEDED 10 CHARACTERS",
                         " IN SEPARATOR NAME.");
    }
    name.resize(10, ' ');
    B.SEP.NAME(B.SEP.count) = name;
    return next::read;
}

next reader::sepstage() {
    std::string name;
    if (pop_word(name) != 0) {
        error("SEPSTAGE CARD: SEPARATOR NAME MISSING");
        return next::read;
    }
    // The name is looked up as typed, with no UPCASE, while SEPDEF stores names in upper case.
    const int is = find_separator(name);
    if (is == 0) {
        error(text("SEPSTAGE CARD: SEPARATOR NAME", name), NOT_DEFINED);
        return next::read;
    }
    // Every earlier stage record of the same separator gets a box. The stages are still read and
    // stored.
    for (int k = B.STG.count; k >= 1; --k) {
        if (B.STG.I(1, k) == is) {
            error("SEPSTAGE CARD: TWO STAGE DEFINITIONS FOR THE",
                  "SAME SEPARATOR CANNOT BE SPECIFIED AT THE SAME TIMESTEP.");
        }
    }
    const int first = B.STG.count;
    for (;;) {
        const bool none_yet = B.STG.count == first;
        if (IGETLN() != 0) {
            if (!none_yet) {
                status = 6;
                return next::done;
            }
            error("SEPSTAGE CARD: END OF FILE REACHEDBEFORE STAGE DATA FOUND");
            return next::done;
        }
        double v1 = 0.0, v2 = 0.0;
        // A blank line ends the stages and is consumed; a line whose first token is not a number
        // is handed to dispatch.
        const int st1 = IPOPFL(v1);
        if (st1 != 0) {
            if (none_yet) error("SEPSTAGE CARD: END OF DATA REACHEDBEFORE STAGE DATA FOUND");
            return st1 == 4 ? next::read : next::dispatch;
        }
        if (IPOPFL(v2) != 0) {
            error("SEPSTAGE CARD: STAGE DATA NOT READ");
            return next::read;
        }
        if (!store(B.STG, "SEPSTAGE CARD: EXCEEDED MAX NUMBER OF STAGES", {v1, v2}, {is})) return next::read;
    }
}

next reader::wellsep() {
    std::string well, sep;
    // Both names are popped before either is checked, so one missing name gives a single box. The
    // well is looked up first, and each card gets at most one of the not-found boxes.
    const int st1 = pop_word(well);
    const int st2 = pop_word(sep);
    if (st1 != 0 || st2 != 0) {
        error("WELLSEP CARD:WELL OR SEPARATOR NAME MISSING");
        return next::read;
    }
    UPCASE(well);
    UPCASE(sep);
    const int iw = find_well(well);
    const int is = find_separator(sep);
    if (iw == 0) {
        error("WELLSEP CARD: WELL NOT FOUND");
    } else if (is == 0) {
        error("WELLSEP CARD: SEPARATOR NOT FOUND");
    } else {
        // No reals are given, so the record holds only TLAST with the well and separator numbers.
        store(B.WSP, "WELLSEP CARD: MAXIMUM NUMBER OFWELLSEP CARDS EXCEEDED", {}, {iw, is});
    }
    return next::read;
}

next reader::gascycl() {
    std::string name;
    if (pop_word(name) != 0) {
        error("GASCYCL CARD: WELL NAME MISSING");
        return next::read;
    }
    double value = 0.0;
    // A missing value is accepted and stored as 0.0; only an unreadable one stops the card.
    if (IPOPFL(value) == 2) {
        error("GASCYCL CARD: VALUE NOT READ.");
        return next::read;
    }
    UPCASE(name);
    const int iw = find_well(name);
    if (iw == 0) {
        error("GASCYCL CARD: WELL NOT FOUND");
    } else {
        store(B.GCY, "GASCYCL CARD: MAXIMUM NUMBER OFGASCYCL CARDS EXCEEDED", {value}, {iw});
    }
    return next::read;
}

next reader::voidage() {
    std::string name;
    if (pop_word(name) != 0) {
        error("VOIDAGE CARD: WELL NAME MISSING");
        return next::read;
    }
    double v1 = 0.0, v2 = 0.0;
    const int st1 = IPOPFL(v1);
    const int st2 = IPOPFL(v2);
    // The first value is required. A missing second value is stored as 0.0.
    if (st1 != 0 || st2 == 2) {
        error("VOIDAGE CARD: VALUE NOT READ.");
        return next::read;
    }
    UPCASE(name);
    const int iw = find_well(name);
    if (iw == 0) {
        error("VOIDAGE CARD: WELL NOT FOUND");
    } else {
        store(B.VDG, "VOIDAGE CARD: MAXIMUM NUMBER OFVOIDAGE CARDS EXCEEDED", {v1, v2}, {iw});
    }
    return next::read;
}

next reader::voidpressure() {
    double value = DEFAULT;
    const int st = IPOPFL(value);
    // A missing value gets a box but is still stored, as the default marker.
    if (st == 4) {
        error("VOIDPRESSURE CARD: VALUE MISSING");
    } else if (st == 2) {
        // Column 13 is just past the 12-character keyword, so the token that failed as a number is
        // read again as a word. INJBHP is stored as 0.0 and AVERAGE is accepted. Any other word
        // gets a box, and the record is still stored.
        LINBUF.ICOL = 13;
        std::string word;
        pop_word(word);
        if (word == "INJBHP") {
            value = 0.0;
        } else if (word != "AVERAGE") {
            error("VOIDPRESSURE CARD: INVALID VALUE");
        }
    } else if (st == 0 && value != DEFAULT &&
               (!absolute_pressure("VOIDPRESSURE", value) || !usable_pressure("VOIDPRESSURE", value))) {
        return next::read;
    }
    store(B.VDP, "EXCEEDED MAX NUMBER OF VOIDPRESSURE CARDS", {value});
    return next::read;
}

next reader::wag() {
    std::string name;
    if (pop_word(name) != 0) {
        error("WAG CARD: WELL NAME MISSING");
        return next::read;
    }
    UPCASE(name);
    const int iw = find_well(name);
    if (iw == 0) {
        error("WAG CARD: WELL NOT FOUND");
        return next::read;
    }
    // The six values come from the line after the card, and that line is always consumed as data.
    // Reaching the end of the deck there ends the call with 6.
    if (IGETLN() != 0) {
        status = 6;
        return next::done;
    }
    double v[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    // All six values are required on that one line, and the first failure drops the card.
    for (double& x : v) {
        if (IPOPFL(x) != 0) {
            error("WAG CARD: COULD NOT READ VALUES");
            return next::read;
        }
    }
    store(B.WAG, "WAG CARD: MAXIMUM NUMBER OFWAG CARDS EXCEEDED", {v[0], v[1], v[2], v[3], v[4], v[5]}, {iw});
    return next::read;
}

next reader::injgascomp() {
    const int iw = card_well("INJGASCOMP CARD: WELL NAME MISSING", "INJGASCOMP CARD: WELL NAME");
    if (iw == 0) return next::read;
    if (full(B.IST)) {
        error("INJGASCOMP CARD: MAXIMUM NUMBER OFINJGASCOMP CARDS EXCEEDED");
        return next::read;
    }
    const int k = append(B.IST);
    // The values go into elements 2 to last, so with NSTCMP = 1 and a wide enough record that is
    // elements 2 to 4. Every element is zeroed first, so values not given read as 0.0.
    const int last = std::min<int>(B.NSTCMP + 3, static_cast<int>(B.IST.R.n1));
    B.IST.R(1, k) = TLAST;
    for (int e = 2; e <= last; ++e) B.IST.R(e, k) = 0.0;  // values not given are 0.0
    B.IST.I(1, k) = iw;
    int n = 0;
    // The values start on the line after the card, and values after the well name on the card line
    // are not read. They may run over several lines; each line is read until its tokens run out.
    for (;;) {
        if (IGETLN() != 0) {
            status = 6;
            return next::done;
        }
        for (;;) {
            double v = 0.0;
            const int st = IPOPFL(v);
            // A token that is not a number, such as the next keyword, ends the values, and its
            // line is dispatched.
            if (st == 2) return next::dispatch;
            if (st == 4) break;
            n += 1;
            // n counts values over all lines. One past NSTCMP + 2 gets a box and ends the card,
            // keeping the values stored so far.
            if (n > B.NSTCMP + 2) {
                error("INJGASCOMP CARD: EXCEEDED NO. OF COMPONENTS");
                return next::read;
            }
            if (n + 1 <= last) B.IST.R(n + 1, k) = v;
        }
        // Elements past the last value read are zeroed again after each line. For example, "0.2
        // 0.8" gives elements 2 and 3 those values and element 4 zero.
        for (int e = n + 2; e <= last; ++e) B.IST.R(e, k) = 0.0;
    }
}

next reader::stmquality() {
    const int iw = card_well("STMQUALITY CARD: WELL NAME MISSING", "STMQUALITY CARD: WELL NAME");
    if (iw == 0) return next::read;
    if (full(B.IST)) {
        error("STMQUALITY CARD: MAXIMUM NUMBER OFSTMQUALITY CARDS EXCEEDED");
        return next::read;
    }
    // The record takes elements 1 to 5; with NSTCMP below 2 only what fits is stored.
    const int last = std::min<int>({5, B.NSTCMP + 3, static_cast<int>(B.IST.R.n1)});
    // Steam quality records share the IST buffer with INJGASCOMP records. The marker in element 2
    // tells them apart, and up to three values follow in elements 3 to 5.
    const int k = append(B.IST);
    B.IST.R(1, k) = TLAST;
    if (last >= 2) B.IST.R(2, k) = STMMRK;
    B.IST.I(1, k) = iw;
    int n = 0;
    for (;;) {
        double v = 0.0;
        // The values are read from the card line only. A fourth value gets a box and ends the
        // card, with the record kept as it stands.
        const int st = IPOPFL(v);
        if (st == 0) {
            n += 1;
            if (n > 3) {
                error("STMQUALITY CARD: EXCEEDED NO. OF ENTRIES");
                return next::read;
            }
            // Values counted past last are dropped. With NSTCMP = 1, last is at most 4, so from
            // "0.7 400 0.1" only 0.7 and 400 are stored.
            if (n + 2 <= last) B.IST.R(n + 2, k) = v;
            continue;
        }
        if (st == 2) {
            error("STMQUALITY CARD: VALUE NOT READ.");
        } else if (n < 3) {
            write_reader_box(rdhead::ILRCR_WARNING52, "STMQUALITY CARD: LESS THAN NO. OF ENTRIES");
        }
        for (int e = n + 3; e <= last; ++e) B.IST.R(e, k) = 0.0;
        return next::read;
    }
}

}  // namespace

// A new reader, with status 0, serves each call, so one block's errors do not carry into the next
// block. The echo setting is put in force before the block's first line is read. The result is 6
// at the end of the deck, or otherwise the status of the block, 0 or 2.
int ILRCR(recur_buffers& B, rt::View1<std::string> WNAME, int& NWELLS) {
    ECHOFL.NOECHI = ECHOFL.NOECHR;
    reader r(B, WNAME, NWELLS);
    return r.run();
}

// Codes outside 1 to 24 give an empty view. Otherwise the padded name is cut at its first blank,
// for example code 23 gives MAXDRAWDOWN. MAXINJBUILDUP fills all 13 characters and is returned
// whole.
std::string_view rule_keyword(int code) {
    if (code < 1 || code > static_cast<int>(RULNAM.size())) return {};
    const std::string_view name = RULNAM[static_cast<std::size_t>(code - 1)];
    return name.substr(0, name.find(' '));
}
