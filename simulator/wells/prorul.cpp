// PRORUL, the recurrent processing: reads the recurrent block that is due, applies it and lands
// the coming step on its time; writes the page mark of a step whose end is due for a report.
#include "simulator/wells/prorul.hpp"

#include <algorithm>

#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "simulator/deck/calendar.hpp"
#include "simulator/deck/clenup.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/init/pvt_tails.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/services/ifrmtf.hpp"
#include "simulator/services/stop_notes.hpp"
#include "simulator/state/step_control.hpp"
#include "simulator/wells/flotab.hpp"
#include "simulator/wells/prorul_parts.hpp"
#include "simulator/state/wells.hpp"

namespace {

// The block could not be read (IRDST, the reader's status). At the end of the deck (status 6)
// the box says after which line the deck ends without its STOP card: the run has reached the
// last time card, and reads the error pass's end-of-file box next.
[[noreturn]] void read_failure(int IRDST) {
    static const rt::Format F("(5X,'ERROR READING RECURRENT DATA.')");
    static const rt::Format NO_STOP("(5X,'THE DECK ENDS WITHOUT A STOP CARD AFTER ',A,'.')");
    static const rt::Format HEAD("(1X,6('=====  ERROR  ====='))");
    static const rt::Format CLOSING(
        "(5X,'THE RUN WILL TERMINATE AFTER PROCESSING REMAINDER OF DATA.')");
    const int u = IOUNIT.IUDBG;
    const std::initializer_list<rt::Arg> none{};
    const bool end_of_deck = IRDST == 6;
    const std::string last_line = deck_line_words(deck_line_number());
    // The terminal summary's cause: the box's lines in one.
    std::string message = rt::format1(F, none);
    if (end_of_deck) {
        const std::string second = rt::format1(NO_STOP, {last_line});
        message.push_back(' ');
        message.append(second, second.find_first_not_of(' '));
    }
    note_error(u, message, true);
    for (int i = 0; i < 3; ++i) rt::write_record(u, "");
    rt::write(u, HEAD, none);
    rt::write_record(u, "");
    rt::write_record(u, "");
    rt::write(u, F, none);
    if (end_of_deck) rt::write(u, NO_STOP, {last_line});
    rt::write_record(u, "");
    rt::write(u, CLOSING, none);
    CLENUP(10);
}

}  // namespace

// The most steps a run may take to reach its next time card with the largest step its limits
// allow; a deck that asks for more would run (for practical purposes) for ever.
constexpr double MAX_STEPS_TO_CARD = 1.0e7;

namespace {

// "LINE 46 OF KOVRA.deck: TSLIM 0.1 0.001", the deck line of a card noted by the card reader;
// "NONE" when none was read.
std::string deck_card_text(const noted_card& card) {
    if (card.line <= 0) return "NONE";
    return deck_line_words(card.line) + ": " + card.text;
}

}  // namespace

void check_step_bounds() {
    static const rt::Format ITERATIONS(
        "(5X,'NRCONVPARM CARD: THE MINIMUM NUMBER OF NEWTON ITERATIONS (MINIT)',I11/"
        "5X,'EXCEEDS THE MAXIMUM NUMBER OF NEWTON ITERATIONS (MAXIT)',I11,'.'/"
        "5X,'NO TIME STEP COULD CONVERGE.')");
    static const rt::Format STEPS(
        "(5X,'THE NEXT TIME CARD, AT',E13.5,', CANNOT BE REACHED FROM',E13.5/"
        "5X,'IN ',I8,' TIME STEPS OF AT MOST',E13.5,' (THE TSLIM LIMITS IN FORCE).'/"
        "5X,'TSLIM CARD IN FORCE: ',A/5X,'NEXT TIME CARD: ',A)");
    if (RUNCTL.MINIT > RUNCTL.MAXIT) well_error(ITERATIONS, {RUNCTL.MINIT, RUNCTL.MAXIT});
    // The largest step: DTMAX, or DTMIN where a TSLIM card raised DTMIN above it.
    const double largest = std::max(TSCTL.DTMAX, TSCTL.DTMIN);
    const double span = TSTEPS.TNEXT - SOLN.TIME;
    if (!(span <= MAX_STEPS_TO_CARD * largest)) {
        // The limits come from the last TSLIM card read (the defaults allow every time the
        // calendar holds); the next time card is the last one read, TIME or DATE.
        const double f = UNITCV.CFTIME;
        const noted_card time = last_noted_card("TIME"), date = last_noted_card("DATE");
        well_error(STEPS,
                   {TSTEPS.TNEXT / f, SOLN.TIME / f, static_cast<int>(MAX_STEPS_TO_CARD),
                    largest / f, deck_card_text(last_noted_card("TSLIM")),
                    deck_card_text(date.line > time.line ? date : time)},
                   "TSLIM");
    }
}

// The pressure values of the recurrent cards stay within ten times the highest pressure of the
// fluid tables: beyond, the properties (and the run's numbers with them) would not stay finite.
namespace {
double recurrent_pressure_limit() { return 10.0 * pvt_highest_pressure(); }
}  // namespace

bool apply_run_controls(const recur_buffers& B, bool tslim_at_head) {
    const block::UNITCV& U = UNITCV;
    if (B.TSST.count > 0) {
        const double dt = B.TSST.R(2, B.TSST.count) * U.CFTIME;
        if (dt > 0.0) {
            TSTEPS.DT = dt;
            TSCTLI.ITSHLD = -2;
        }
    }
    if (B.TSLM.count > 0) {
        const int k = B.TSLM.count;
        const double a = U.CFTIME * B.TSLM.R(2, k);
        const double b = U.CFTIME * B.TSLM.R(3, k);
        if (a > 0.0) TSCTL.DTMIN = a;
        if (b >= TSCTL.DTMIN) TSCTL.DTMAX = b;
    }
    if (B.TSLM.count > 0 || tslim_at_head) {
        TSTEPS.DT = std::min(TSTEPS.DT, TSCTL.DTMAX);
        TSTEPS.DT = std::max(TSTEPS.DT, TSCTL.DTMIN);
    }
    if (B.NRTL.count > 0) {
        const int k = B.NRTL.count;
        const double v2 = B.NRTL.R(2, k), v3 = B.NRTL.R(3, k), v4 = B.NRTL.R(4, k),
                     v5 = B.NRTL.R(5, k), v6 = B.NRTL.R(6, k);
        if (v2 > 0.0) NRTOL.RMBTOL = v2;
        if (v3 * U.CFPRES > 0.0) NRTOL.PTOL = v3 * U.CFPRES;
        if (3.0 * v3 * U.CFPRES > 0.0) NRTOL.PTOLW = 3.0 * v3 * U.CFPRES;
        if (v4 > 0.0) NRTOL.STOL = v4;
        if (v5 * U.CFPRES > 0.0) NRTOL.FTOL = v5 * U.CFPRES;
        if (int_part(v6) > 0) RUNCTL.MAXITF = int_part(v6);
    }
    if (B.NRPR.count > 0) {
        const int k = B.NRPR.count;
        if (int_part(B.NRPR.R(2, k)) > 0) RUNCTL.MAXIT = int_part(B.NRPR.R(2, k));
        if (int_part(B.NRPR.R(3, k)) > 0) RUNCTL.MAXCUT = int_part(B.NRPR.R(3, k));
        if (B.NRPR.R(4, k) > 0.0) NRTOL.MAXDS = B.NRPR.R(4, k);
        if (B.NRPR.R(5, k) * U.CFPRES > 0.0) NRTOL.MAXDP = B.NRPR.R(5, k) * U.CFPRES;
        if (B.NRPR.R(6, k) > 0.0) NRTOL.DZMIX = B.NRPR.R(6, k);
        if (int_part(B.NRPR.R(7, k)) > 0) RUNCTL.MINIT = int_part(B.NRPR.R(7, k));
    }
    if (B.TSSL.count > 0) {
        const int k = B.TSSL.count;
        TSCTLI.ITSNRM = int_part(B.TSSL.R(2, k)) == 2 ? 1 : 0;
        if (B.TSSL.R(3, k) >= 0.0) TSCTL.DSERR = B.TSSL.R(3, k);
        if (B.TSSL.R(4, k) >= 0.0) TSCTL.DPERR = B.TSSL.R(4, k) * U.CFPRES;
        if (B.TSSL.R(5, k) >= 0.0) TSCTL.EPMOL = B.TSSL.R(5, k);
        if (B.TSSL.R(6, k) >= 0.0) TSCTL.EPT = B.TSSL.R(6, k) * U.CFPRES;
    }
    return B.TSLM.count > 0 || B.NRTL.count > 0 || B.NRPR.count > 0 || B.TSSL.count > 0;
}

bool apply_output_options(const recur_buffers& B) {
    block::OUTCTL& O = OUTCTL;
    for (int k = 1; k <= B.FRQ.count; ++k) {
        const int index = B.FRQ.I(1, k);
        if (index >= 1 && index <= 10) O.IOFREQ(index) = freq_code(B.FRQ.I(2, k), B.FRQ.R(2, k));
    }
    if (B.MAP.count > 0) {
        const int k = B.MAP.count;
        for (int item = 1; item <= 33; ++item) O.OUTFLG(item, 2) = 0;
        O.NOUTLS(2) = int_part(B.MAP.R(2, k));
        const int n = std::min<int>(O.NOUTLS(2), static_cast<int>(B.MAP.I.n1));
        for (int i = 1; i <= n; ++i) {
            const int item = B.MAP.I(i, k);
            if (item >= 1 && item <= 50) O.OUTFLG(item, 2) = 1;
        }
        auto clear = [&](std::initializer_list<int> items) {
            for (int item : items) O.OUTFLG(item, 2) = 0;
        };
        if (GRIDMP.IWAT == 0) clear({1, 5, 8, 11, 14, 17, 30, 32});
        if (GRIDMP.IOIL == 0) clear({2, 6, 9, 12, 15, 18});
        if (GRIDMP.IGAS == 0) clear({3, 7, 10, 13, 16, 19, 31, 33});
    }
    return B.FRQ.count > 0 || B.MAP.count > 0;
}

namespace {

// Applies the block just read (steps 6.1 to 6.12). DUE: the block ends after TIME, so the coming
// steps run in it and the step lands on its time card; a block ending at TIME (its card equal to
// the one before) is applied in the same way, before the next, and lands nothing. TSLIM_AT_HEAD:
// a block of no length applied just before held a TSLIM card, which stands at the head of this
// block and so bounds its TSSET as a TSLIM of its own would.
void apply_block(const recur_buffers& B, bool due, int nwells_before, report_flags report,
                 bool tslim_at_head, bool& need_tables, int& NEWSET, rt::View1<int> WCMPFL,
                 rt::View1<int> WPRDFL, rt::View1<int> WINJFL) {
    block::WELIDX& X = WELIDX;

    // 6.1 to 6.3. A new well adds a row to the Newton system: a new set-up.
    new_wells(nwells_before);
    if (X.NWELLS > nwells_before) NEWSET = 1;
    apply_completions(B.CMP, NEWSET);
    apply_datums(B.DAT);
    if (B.CMP.count > 0) report.wells = true;

    // 6.4, 6.5.
    apply_rules(B.RUL, need_tables);
    apply_voidage(B.VDG, B.VDP);
    check_injected_streams(B.RUL, B.VDG);
    if (B.RUL.count > 0 || B.VDG.count > 0) report.producers = report.injectors = true;
    if (B.VDP.count > 0) report.voidage_pressure = true;

    // 6.6, 6.7.
    if (apply_run_controls(B, tslim_at_head)) report.parameters = true;
    if (apply_output_options(B)) report.output_options = true;

    // Landing cut, after the block's TSSET and TSLIM: the first step never ends after the time
    // card. It may be shorter than the TSLIM smallest step, which bounds the cuts of a failed
    // step, not the landings.
    if (due && SOLN.TIME + 1.0499999523162842 * TSTEPS.DT > TSTEPS.TNEXT) {  // 1.05 single precision
        TSTEPS.DT = TSTEPS.TNEXT - SOLN.TIME;
        TSCTLI.ITSHLD = -2;
    }

    // 6.8 to 6.10. Before the block's steps: run controls under which no step could end,
    // or which could not reach the next time card in a bounded number of steps.
    check_total_pi(B.CMP);
    rescale_injector_limits(B.RUL);
    check_step_bounds();
    if (INPSTA.INPERR > 0) CLENUP(10);

    // 6.11. (The tables of the wells a restart restored wait for the block the steps run in.)
    if (need_tables && FLOTBI.IFLRD == 0 && (due || B.RUL.count > 0)) {
        REFLOT();
        FLOTBI.IFLRD = 1;
    }
    check_whp(B.RUL);
    check_whp_axes(B.RUL);

    // 6.12.
    recurrent_report(report, B.CMP, B.RUL.count > 0, WCMPFL, WPRDFL, WINJFL);
}

}  // namespace

void PRORUL(int& IRUNST, int& NEWSET, int ITSTRT, rt::View1<int> WCMPFL, rt::View1<int> WPRDFL,
            rt::View1<int> WINJFL, recur_buffers& B) {
    // 1.
    if (IRUNST > 0) return;

    // 2. A block is due when TIME has reached TNEXT.
    if (SOLN.TIME >= TSTEPS.TNEXT) {
        block::WELIDX& X = WELIDX;

        // 3. The first block of the run reports every section.
        for (int i = 1; i <= MXWELL; ++i) WCMPFL(i) = WPRDFL(i) = WINJFL(i) = 0;
        report_flags first;
        bool need_tables = false;
        if (RUNCTL.ITIME == ITSTRT) {
            first = {true, true, true, true, true, true};
            for (int w = 1; w <= X.NWELLS; ++w)
                if (WELCTL.IFLTAB(w) > 0) need_tables = true;
        }

        // 4. Read and apply blocks until one ends after TIME. A block that ends at TIME (a time
        // card equal to the one before) is applied in its turn, as if its cards stood at the head
        // of the next block; its report holds only what its cards changed. A TSLIM card of such
        // a block thus also bounds the TSSET of the blocks after it up to the one applied.
        ILRCR_LIMITS.PMAX = recurrent_pressure_limit();
        bool tslim_at_head = false;
        for (;;) {
            const int nwells_before = X.NWELLS;
            B.reset();
            INPSTA.IRDST = ILRCR(B, rt::View1<std::string>(WELNAM.WNAME.data(), MXWELL), X.NWELLS);
            if (INPSTA.IRDST != 0) read_failure(INPSTA.IRDST);
            if (B.STOP.count > 0) {
                IRUNST = 1;
                return;
            }
            if (B.TIME.count > 0) {
                // A DATE card counts days in every unit set, a TIME card the deck's time unit.
                const int k = B.TIME.count;
                const double unit = B.TIME.I(1, k) == 1 ? SECONDS_PER_DAY : UNITCV.CFTIME;
                TSTEPS.TNEXT = unit * B.TIME.R(1, k);
            }
            const bool due = TSTEPS.TNEXT > SOLN.TIME;
            apply_block(B, due, nwells_before, due ? first : report_flags{}, tslim_at_head,
                        need_tables, NEWSET, WCMPFL, WPRDFL, WINJFL);
            if (due) break;
            tslim_at_head = tslim_at_head || B.TSLM.count > 0;
        }
    }

    // 8. Page mark before a step whose end is due for a report.
    const block::OUTCTL& O = OUTCTL;
    const double tend = SOLN.TIME + TSTEPS.DT;
    bool due = false;
    for (int index : {8, 2, 3, 1, 4})  // FLDFREQ, WELLFREQ, COMPFREQ, MAPFREQ, MBRFREQ
        if (IFRMTF(O.IOFREQ(index), RUNCTL.ITIME, tend, TSTEPS.TNEXT) == 1) due = true;
    if (due) rt::write_record(IOUNIT.IUPRN, "1");
}
