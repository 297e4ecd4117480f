// The steps of PRORUL's block processing, one function per step, for prorul.cpp and the tests.
// Each works on the well blocks (wells.hpp) with the records of the block just read.
#pragma once
#include <initializer_list>
#include <string>

#include "runtime/array.hpp"
#include "runtime/format.hpp"
#include "simulator/deck/ilrcr.hpp"
#include "simulator/deck/int_part.hpp"

// ---- message boxes on CASE.DBG -------------------------------------------------------------------
// Three empty records; one blank and six "=====  ERROR  =====" (or "===== WARNING =====");
// two empty records; the message as F writes it (its lines begin with 5X, except the few that
// are not indented); an error ends with an empty record and "     THE RUN WILL TERMINATE AFTER
// PROCESSING REMAINDER OF DATA.".
void well_warning(const rt::Format& F, std::initializer_list<rt::Arg> args);
// The error box, and INPERR = 2: the run stops after the block. The terminal summary names the
// message with the deck line of the last `card` read ("WELLCOMP PROD"), none when it is empty.
void well_error(const rt::Format& F, std::initializer_list<rt::Arg> args,
                std::string_view card = {});
// The error box, then the error pass from the recurrent stage at once.
[[noreturn]] void well_fatal(const rt::Format& F, std::initializer_list<rt::Arg> args,
                             std::string_view card = {});

// The name of well w for a message (10 characters; blank for a record that names no well).
std::string well_name(int w);

// The region (column 5) that marks a WELLHEATCOEF line in the completion buffer.
constexpr int HEAT_LINE = -17;

// The completion groups of CMP in card order, each the run of lines of one well (heat-coefficient
// lines before a group are passed over; those inside it stay in its range): f(w, first, end) with
// the group's lines first .. end - 1.
template <class F>
void for_each_completion_group(const card_buffer& CMP, F f) {
    int k = 1;
    while (k <= CMP.count) {
        if (CMP.I(5, k) == HEAT_LINE) {
            ++k;
            continue;
        }
        const int w = CMP.I(1, k);
        const int first = k;
        while (k <= CMP.count && (CMP.I(5, k) == HEAT_LINE || CMP.I(1, k) == w)) ++k;
        f(w, first, k);
    }
}


// The sections of the recurrent report that a block asks for.
struct report_flags {
    bool voidage_pressure = false;
    bool parameters = false;
    bool output_options = false;
    bool wells = false;
    bool producers = false;
    bool injectors = false;
};

// ---- the steps -----------------------------------------------------------------------------------
// Wells NWBEFORE + 1 .. NWELLS get the state of a new well.
void new_wells(int NWBEFORE);
// The WELLCOMP lines (records of CMP whose region is not the WELLHEATCOEF mark), grouped by well:
// completion ranges, lists, perforations, productivity indexes, the well's datum; NEWSET = 1 per
// group.
void apply_completions(const card_buffer& CMP, int& NEWSET);
// DATUM of each datum record.
void apply_datums(const card_buffer& DAT);
// The rule records, in order (first pass). Sets NEED_TABLES when a well needs a flow table.
void apply_rules(const card_buffer& RUL, bool& NEED_TABLES);
// VOIDAGE records, then the VOIDPRESSURE record.
void apply_voidage(const card_buffer& VDG, const card_buffer& VDP);
// The injectors given controls in this block (injector rules, VOIDAGE): an injected stream with a
// positive part of a phase the model lacks is an error.
void check_injected_streams(const card_buffer& RUL, const card_buffer& VDG);
// Wells given completions and a target whose total PI is not positive are shut with a warning.
void check_total_pi(const card_buffer& CMP);
// MAXWATINJ and MAXGASINJ constraints of injectors become limits on the whole stream.
void rescale_injector_limits(const card_buffer& RUL);
// The well-head pressure checks; every fault stops the run at once.
void check_whp(const card_buffer& RUL);
// The wells that the block gives a well-head pressure rule or a flow table (in either order):
// a WHP target or constraint outside the WHP axis of the well's table gets a WARNING box (the
// look-up uses the axis end). After check_whp, with the tables read.
void check_whp_axes(const card_buffer& RUL);
// The run-control cards TSSET, TSLIM, NRCONVTOL, NRCONVPARM, TSSEL. DT is brought into the
// TSLIM limits, after the block's TSSET, when the block holds a TSLIM card or TSLIM_AT_HEAD (a
// TSLIM of a block of no length stands at its head). Returns true when one of the last four
// cards was present (the parameters report).
bool apply_run_controls(const recur_buffers& B, bool tslim_at_head);
// The run controls in force before the steps to TNEXT: MINIT above MAXIT, or a largest step
// (DTMAX, or DTMIN above it) that needs more than 10,000,000 steps to reach TNEXT from TIME,
// is an error box (INPERR = 2).
void check_step_bounds();
// The output-frequency records, then MAPSRECUR. Returns true when any was present.
bool apply_output_options(const recur_buffers& B);
// The recurrent report on CASE.PRN of the sections flagged (nothing when none is), with the
// graphics well records of the block's completion groups on CASE.GRI while GRIOPN is not 0.
// RULES: the block has rule records (the field-target line). The three lists are filled as work.
void recurrent_report(const report_flags& flags, const card_buffer& CMP, bool rules,
                      rt::View1<int> WCMPFL, rt::View1<int> WPRDFL, rt::View1<int> WINJFL);
