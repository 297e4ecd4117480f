// ILRCR, the reader of the recurrent section: one block per call, up to its TIME or DATE card (the
// last block up to STOP). It checks every card, writes a box to CASE.DBG per fault and stores the
// cards as records in the caller's card buffers; only WELLDEF touches run state (WNAME, NWELLS).
//
// Card buffers. Each family of cards writes records into one buffer: reals R(e, k) and integers
// I(e, k) for element e of record k, room for `capacity` records, `count` of them stored. The
// caller sets every count to 0 before each call (reset() does that); a card whose buffer is full
// is refused with its own box. Record layouts (element 1 of every real record is the time tag,
// the time of the block before, 0 in the first block):
//
//   TIME  R: TIMEBF  block end time (TIME value, or DATE as days since the start)
//         I: TIMEFL  0 TIME, 1 DATE
//   STOP  R: STOPBF  time tag
//   TSST  R: TSSTBF  tag, DT
//   TSLM  R: TSLMBF  tag, DTMIN, DTMAX
//   TSSL  R: TSSLBF  tag, IFLAG, DSERR, DPERR, EPMOL, EPT (TSPARM: tag, -99999, value, value,
//                    MXTSDT, -99999)
//   NRTL  R: NRTLBF  tag, RMBTOL, PTOL, STOL, FTOL, MAXITF, 0
//   NRPR  R: NRPRBF  tag, MAXIT, MAXCUT, MAXDS, MAXDP, DZMIX, MINIT
//   CMP   R: CMPRBF  WELLCOMP: tag, PI, top, bottom, RW, SKIN, KH; WELLHEATCOEF: tag, coefficient
//         I: CMPIBF  well, I, J, K, region (WELLHEATCOEF: -17)
//   STG   R: STGRBF  tag, stage value 1, stage value 2      I: STGIBF separator
//   FRQ   R: FRQRBF  tag, INTERVAL (not written when the card has none)
//         I: FRQIBF  IOFREQ index (1-7, 10 for PSEUDOFREQ), IFLAG
//   RUL   R: RULRBF  tag, value                             I: RULIBF well (-1 field), code, kind
//   DAT   R: DATRBF  tag, datum depth                       I: DATIBF well
//   WSP   R: WSPRBF  tag                                    I: WSPIBF well, separator
//   GCY   R: GCYRBF  tag, value                             I: GCYIBF well
//   IST   R: ISTRBF  NSTCMP+3 rows: INJGASCOMP tag, values, 0 for the rest; STMQUALITY tag,
//                    -99.9 marker, three values (only the rows that fit)
//         I: ISTIBF  well
//   WAG   R: WAGRBF  tag, six values                        I: WAGIBF well
//   VDG   R: VDGRBF  tag, value 1, value 2                  I: VDGIBF well
//   RCP   R: RCPRBF  tag, value 1, value 2, DXACC
//   VDP   R: VDPRBF  tag, pressure (0 for INJBHP, -99999 for AVERAGE)
//   MAP   R: MAPRBF  tag, number n of items                 I: MAPIBF (50 rows) item numbers
//
// The separator names (SEPNAM) are a list of its own. The component names of the injection
// stream are not consulted by this simulator type and are not passed.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "runtime/array.hpp"
#include "simulator/state/limits.hpp"

// One card buffer as the caller hands it over.
struct card_buffer {
    rt::View2<double> R;  // reals: R.n1 elements per record, room for R.n2 >= capacity records
    rt::View2<int> I;     // integers (empty for the families without them)
    int capacity = 0;     // records the reader may store
    int count = 0;        // records stored; the caller sets it to 0 before each call
};

// The separator names of SEPDEF (text*10 each).
struct name_buffer {
    rt::View1<std::string> NAME;
    int capacity = 0;
    int count = 0;
};

// Everything ILRCR stores, one buffer per family of cards.
struct recur_buffers {
    card_buffer TIME;  // TIMEBF, TIMEFL
    name_buffer SEP;   // SEPNAM
    card_buffer STOP;  // STOPBF
    card_buffer TSST;  // TSSTBF
    card_buffer TSLM;  // TSLMBF
    card_buffer TSSL;  // TSSLBF (TSSEL and TSPARM)
    card_buffer NRTL;  // NRTLBF
    card_buffer NRPR;  // NRPRBF
    card_buffer CMP;   // CMPRBF, CMPIBF
    card_buffer STG;   // STGRBF, STGIBF
    card_buffer FRQ;   // FRQRBF, FRQIBF
    card_buffer RUL;   // RULRBF, RULIBF
    card_buffer DAT;   // DATRBF, DATIBF
    card_buffer WSP;   // WSPRBF, WSPIBF
    card_buffer GCY;   // GCYRBF, GCYIBF
    card_buffer IST;   // ISTRBF (NSTCMP+3 rows), ISTIBF
    int NSTCMP = 1;    // components of the injection stream
    card_buffer WAG;   // WAGRBF, WAGIBF
    card_buffer VDG;   // VDGRBF, VDGIBF
    card_buffer RCP;   // RCPRBF
    card_buffer VDP;   // VDPRBF
    card_buffer MAP;   // MAPRBF, MAPIBF

    // Every count to 0, and the INTERVAL of every FREQ record preset to 1.0 (what a FREQ card
    // that gives no INTERVAL leaves there). Both callers do this before each call.
    void reset();
};

// Storage for the card buffers with the capacities the recurrent processing passes: one record
// for the time card, STOP, each run-control card, VOIDPRESSURE and MAPSRECUR; 2000 (MXWCOM)
// completion lines; 8 FREQ records; 702 rule records; 100 datum and 100 VOIDAGE records; and
// one-record scratch buffers, with NSTCMP 1, for the families the simulator does not apply
// (separators, stages, WELLSEP, GASCYCL, INJGASCOMP and STMQUALITY, WAG, RECALCPHYSPROP).
// `B` points into the storage, so the object stays where it was built (keep it static).
struct recur_storage {
    static constexpr int MXRULE = 702;  // rule records per block
    static constexpr int MXFREQ = 8;    // FREQ records per block
    static constexpr int MXMAPI = 50;   // items of a MAPSRECUR record

    rt::Array1<double, 1> TIMEBF;
    rt::Array1<int, 1> TIMEFL;
    rt::Array1<std::string, 1> SEPNAM;
    rt::Array1<double, 1> STOPBF;
    rt::Array2<double, 2, 1> TSSTBF;
    rt::Array2<double, 3, 1> TSLMBF;
    rt::Array2<double, 6, 1> TSSLBF;
    rt::Array2<double, 7, 1> NRTLBF;
    rt::Array2<double, 7, 1> NRPRBF;
    rt::Array2<double, 7, MXWCOM> CMPRBF;
    rt::Array2<int, 5, MXWCOM> CMPIBF;
    rt::Array2<double, 3, 1> STGRBF;
    rt::Array1<int, 1> STGIBF;
    rt::Array2<double, 2, MXFREQ> FRQRBF;
    rt::Array2<int, 2, MXFREQ> FRQIBF;
    rt::Array2<double, 2, MXRULE> RULRBF;
    rt::Array2<int, 3, MXRULE> RULIBF;
    rt::Array2<double, 2, MXWELL> DATRBF;
    rt::Array1<int, MXWELL> DATIBF;
    rt::Array1<double, 1> WSPRBF;
    rt::Array2<int, 2, 1> WSPIBF;
    rt::Array2<double, 2, 1> GCYRBF;
    rt::Array1<int, 1> GCYIBF;
    rt::Array2<double, 4, 1> ISTRBF;  // NSTCMP 1
    rt::Array1<int, 1> ISTIBF;
    rt::Array2<double, 7, 1> WAGRBF;
    rt::Array1<int, 1> WAGIBF;
    rt::Array2<double, 3, MXWELL> VDGRBF;
    rt::Array1<int, MXWELL> VDGIBF;
    rt::Array2<double, 4, 1> RCPRBF;
    rt::Array2<double, 2, 1> VDPRBF;
    rt::Array2<double, 2, 1> MAPRBF;
    rt::Array2<int, MXMAPI, 1> MAPIBF;

    recur_buffers B;

    recur_storage();
    recur_storage(const recur_storage&) = delete;
    recur_storage& operator=(const recur_storage&) = delete;
};

// The reader's own state for the whole run.
struct ilrcr_state {
    double TLAST = 0.0;  // value of the last TIME or DATE card accepted: the time tag
    // The last time card taken, by this reader or the restart skip: its time in seconds since
    // the start and the card as written ("TIME 30.0"); before the first, the start (0).
    double TPREV = 0.0;
    std::string PREVCARD;
    // After a restart skip stopped at a faulty time card, the error pass reads blocks that the
    // restored state has already applied: wells 1..NRESTORED of the table come from that state,
    // and a WELLDEF of one of them is taken once as the card that defined it.
    int NRESTORED = 0;
    std::vector<bool> REDEFINED;
};
extern ilrcr_state ILRCR_STATE;

// The checks of a time card, shared by this reader and the restart skip. Times are in the
// deck's time unit (days before the units are set), a DATE card's in days.
// The time of a card in seconds since the start.
double time_card_seconds(double value, bool date);
// A TIME value past the calendar's last day, 31-DEC-9999.
bool beyond_calendar(double value);
inline constexpr std::string_view BEYOND_CALENDAR = " BEYOND THE CALENDAR'S LAST DAY, 31-DEC-9999.";
// Whether a card of `seconds` keeps the order of the time cards (equal to the previous time is
// allowed); when it does, it becomes the previous card as `card` (its keyword and value).
bool time_card_in_order(double seconds, std::string_view card);
// The first line of the box of a card out of order ("TIME CARD: TIME EARLIER THAN THE PREVIOUS
// TIME."), and its second: the value found and the previous card (or the start) as written.
std::string order_box_line1(std::string_view keyword);
std::string order_box_line2(std::string_view found);
// The shortest time (seconds) from one time card to the next when they differ. A card closer to
// the previous time leaves no room for a step: on a small oil-water deck a step of 1E-9 seconds
// no longer converges and one of 1E-315 seconds breaks the solver, while one millisecond is far
// from both and far below any step a deck means. A card equal to the previous time is allowed
// (its block is applied at that time).
inline constexpr double MIN_CARD_GAP = 1.0e-3;
// Whether a card of `seconds` lies after the previous time by less than MIN_CARD_GAP; the first
// line of its box ("TIME CARD: TIME LESS THAN A MILLISECOND AFTER THE PREVIOUS TIME."), whose
// second is order_box_line2.
bool time_card_too_close(double seconds);
std::string close_box_line1(std::string_view keyword);
// A TIME card's value given as "#": a time card has no default (the box of a value not
// readable).
bool default_time(std::string_view token);

// Reads the next block into B. WNAME holds the well names (its size is the capacity, MXWELL for
// the run's table), NWELLS the number defined. Returns 0 (block read), 2 (errors written) or 6
// (end of the deck; 2 when a card's data lines are cut off before their first line).
int ILRCR(recur_buffers& B, rt::View1<std::string> WNAME, int& NWELLS);

// The keyword of the rule card of code `code` (1 MAXOIL .. 24 MAXINJBUILDUP, the code of a RUL
// record); empty for any other code.
std::string_view rule_keyword(int code);

// The largest pressure (Pa) a pressure value of a recurrent card may have, set by the caller
// before a call; 0 leaves the values unchecked. A value beyond it, either sign, is refused with
// the card's error box: the fluid properties there would be extrapolated past any meaning, and
// the run's numbers past the range of a double.
struct ilrcr_limits {
    double PMAX = 0.0;
};
extern ilrcr_limits ILRCR_LIMITS;
