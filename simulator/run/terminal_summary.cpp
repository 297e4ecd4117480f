// The terminal summary, written by the stop hook of the run.
#include "simulator/run/terminal_summary.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string_view>

#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "runtime/units.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/services/stop_notes.hpp"
#include "simulator/state/field_totals.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"

namespace {

std::chrono::steady_clock::time_point wall_start;
bool run_ended = false;
bool loop_started = false;

// Runs of blanks in a line laid out by fixed-width fields become one blank.
std::string squeezed(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string file_of(int unit) {
    // The solver packages write their own stop messages to standard error, right above.
    if (unit == 0) return "the lines above";
    if (unit == IOUNIT.IUPRN) return "CASE.PRN";
    if (unit == IOUNIT.IUSUM) return "CASE.SUM";
    return "CASE.DBG";
}

// A printed unit label without its parentheses: "(STB)" is STB.
std::string label(int k) {
    std::string s;
    for (char c : UNITLB.LABEL(k))
        if (c != '(' && c != ')' && c != ' ') s += c;
    return s;
}

// The last line of a report file that holds a word (the file flushed first).
std::string last_words(int unit, const char* name) {
    rt::flush(unit);
    std::ifstream in(name, std::ios::binary);
    std::string line, last;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" *=_-1") != std::string::npos) last = line;
    }
    return squeezed(last);
}

std::string stopped_text(int status) {
    // Status 2 comes from the time loop: its own stop block is the cause. Status 1 stops on a
    // solver's own condition (named right before its stop), the first error, or a stop block; a
    // deck error is followed by the error pass and its closing box, and some readers count a
    // warning as an error. An error that may only follow from an earlier fault (a missing table
    // after a misspelled card) gives way to any other. Once the time loop runs, a reader's warning or the error pass's
    // closing words are no cause: without a noted cause the last words of CASE.PRN are given.
    stop_note solver;
    const rt::StopReason& reason = rt::stop_reason();
    solver.set = reason.set;
    solver.unit = reason.unit;
    solver.message = squeezed(reason.text);
    while (!solver.message.empty() && solver.message.front() == ' ') solver.message.erase(0, 1);
    const stop_note* order2[] = {&last_stop_block(), &first_error()};
    const stop_note* order1[] = {&solver, &first_error(), &last_stop_block(),
                                 &first_consequence(),
                                 loop_started ? nullptr : &first_reader_warning(),
                                 loop_started ? nullptr : &closing_note()};
    const stop_note* note = nullptr;
    if (status == 2) {
        for (const stop_note* n : order2)
            if (!note && n->set) note = n;
    } else {
        for (const stop_note* n : order1)
            if (!note && n && n->set) note = n;
    }

    static const rt::Format HEAD("('KOVRA_RUN: the run stopped with status ',I1,'; the cause is in ',A,': ',A)");
    static const rt::Format CARD("('KOVRA_RUN: ',A,' line ',I8,': ',A)");
    std::string text;
    if (note) {
        text = rt::format1(HEAD, {status, file_of(note->unit), note->message});
        text += "\n";
        if (note->deck_line > 0) {
            text += squeezed(rt::format1(CARD, {DECK_FILE, note->deck_line, ""})) + " " +
                    note->deck_card + "\n";
        }
    } else {
        const std::string words = last_words(IOUNIT.IUPRN, "CASE.PRN");
        text = rt::format1(HEAD, {status, "CASE.PRN", words.empty() ? "(no message)" : words});
        text += "\n";
    }
    return text;
}

std::int64_t whole(double v) { return std::llround(v); }

std::string completed_text() {
    static const rt::Format END(
        "('KOVRA_RUN: completed ',F14.2,1X,A,' in ',I8,' steps and ',I8,' Newton iterations; "
        "field production: oil ',I16,1X,A,', water ',I16,1X,A,', gas ',I16,1X,A,"
        "'; wall time ',F10.2,' s')");
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    const block::UNITCV& u = UNITCV;
    const block::FLDSUM& f = FLDSUM;
    return squeezed(rt::format1(END, {SOLN.TIME / u.CFTIME, label(5), RUNCTL.ITIME,
                                      RUNCTL.NITTOT, whole(f.FCUMOP / u.CFLVOL), label(19),
                                      whole(f.FCUMWP / u.CFLVOL), label(19),
                                      whole(f.FCUMGP / u.CFGVOL), label(22), wall})) +
           "\n";
}

// The WARNING boxes of CASE.DBG: how many it holds of each kind and the message of the first of
// each in one line (the first three kinds in the order met, then how many more kinds), or nothing
// when it holds none. A run that completed with a warning would otherwise leave the reason for an
// odd answer in CASE.DBG only (a density the unit set does not expect, fluid tables extended),
// and a notice repeated on every completion would hide it.
std::string warnings_text() {
    constexpr std::size_t QUOTED = 3;  // kinds quoted
    const warning_boxes& w = warning_boxes_of(IOUNIT.IUDBG);
    if (w.count == 0) return {};
    static const rt::Format ONE("('KOVRA_RUN: CASE.DBG holds 1 WARNING box: \"',A,'\"')");
    static const rt::Format ONE_KIND(
        "('KOVRA_RUN: CASE.DBG holds ',I10,' WARNING boxes of one kind; the first: \"',A,'\"')");
    static const rt::Format KINDS(
        "('KOVRA_RUN: CASE.DBG holds ',I10,' WARNING boxes of ',I10,' kinds; the first of each:')");
    static const rt::Format KIND("(1X,I10,1X,A,' \"',A,'\"')");
    static const rt::Format MORE("('; and ',I10,' more ',A)");
    std::string line;
    if (w.count == 1) {
        line = rt::format1(ONE, {w.kinds.front().first});
    } else if (w.kinds.size() == 1) {
        line = rt::format1(ONE_KIND, {w.count, w.kinds.front().first});
    } else {
        line = rt::format1(KINDS, {w.count, static_cast<int>(w.kinds.size())});
        for (std::size_t i = 0; i < w.kinds.size() && i < QUOTED; ++i) {
            const warning_kind& k = w.kinds[i];
            if (i > 0) line += ';';
            line += rt::format1(KIND, {k.count, k.count == 1 ? "box" : "boxes", k.first});
        }
        if (const std::size_t more = w.kinds.size() - std::min(w.kinds.size(), QUOTED); more > 0)
            line += rt::format1(MORE, {static_cast<int>(more), more == 1 ? "kind" : "kinds"});
    }
    return squeezed(line) + "\n";
}

void write_summary(int status) {
    const std::string text = terminal_summary_text(status);
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

std::string terminal_summary_text(int status) {
    // A stop before the report files are open (no deck) has said all on standard error. (At the
    // end of the run they are closed before the end is told.)
    if (!loop_started && !rt::is_open(IOUNIT.IUDBG)) return {};
    if (status == 0) return run_ended ? completed_text() + warnings_text() : std::string();
    return stopped_text(status);
}

void start_terminal_summary() {
    wall_start = std::chrono::steady_clock::now();
    run_ended = false;
    loop_started = false;
    rt::set_stop_hook(write_summary);
}

void terminal_summary_loop_started() { loop_started = true; }

void terminal_summary_run_ended() { run_ended = true; }
