// The message boxes of the recurrent processing on CASE.DBG, and small helpers of its steps.
#include <cmath>
#include <string>
#include <string_view>

#include "runtime/units.hpp"
#include "simulator/deck/clenup.hpp"
#include "simulator/services/stop_notes.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/limits.hpp"
#include "simulator/wells/prorul_parts.hpp"
#include "simulator/state/wells.hpp"

namespace {

// Writes the box on CASE.DBG. For an error, it first joins the formatted lines into one message
// for the terminal summary and notes it together with `card`. Each line is trimmed of its leading
// and trailing blanks, and all-blank lines are dropped. For example, "     NO TIME STEP COULD
// CONVERGE." contributes "NO TIME STEP COULD CONVERGE.". A warning passes the formatted lines
// unjoined.
void box(bool error, const rt::Format& F, std::initializer_list<rt::Arg> args,
         std::string_view card = {}) {
    static const rt::Format ERROR_HEAD("(1X,6('=====  ERROR  ====='))");
    static const rt::Format WARNING_HEAD("(1X,6('===== WARNING ====='))");
    static const rt::Format CLOSING("(5X,'THE RUN WILL TERMINATE AFTER PROCESSING REMAINDER OF DATA.')");
    const int u = IOUNIT.IUDBG;
    if (error) {
        // The message's lines in one, for the terminal summary.
        std::string message;
        for (const std::string& line : rt::format(F, args)) {
            const auto first = line.find_first_not_of(' ');
            if (first == std::string::npos) continue;
            if (!message.empty()) message += ' ';
            message += line.substr(first, line.find_last_not_of(' ') - first + 1);
        }
        note_error_at(u, message, card);
    } else {
        note_warning_box(u, rt::format(F, args));
    }
    for (int i = 0; i < 3; ++i) rt::write_record(u, "");
    rt::write(u, error ? ERROR_HEAD : WARNING_HEAD, std::initializer_list<rt::Arg>{});
    rt::write_record(u, "");
    rt::write_record(u, "");
    rt::write(u, F, args);
    if (error) {
        rt::write_record(u, "");
        rt::write(u, CLOSING, std::initializer_list<rt::Arg>{});
    }
}

}  // namespace

void well_warning(const rt::Format& F, std::initializer_list<rt::Arg> args) { box(false, F, args); }

// Returns after setting INPERR, so the caller's other checks of the block can still box their
// faults; apply_block only calls CLENUP(10) once its checks of step 6.10 are done and INPERR is
// above 0.
void well_error(const rt::Format& F, std::initializer_list<rt::Arg> args, std::string_view card) {
    box(true, F, args, card);
    INPSTA.INPERR = 2;
}

// The same box and INPERR, but CLENUP(10) follows at once, so nothing after this call runs.
void well_fatal(const rt::Format& F, std::initializer_list<rt::Arg> args, std::string_view card) {
    box(true, F, args, card);
    INPSTA.INPERR = 2;
    CLENUP(10);
}

// Any w outside 1..MXWELL, such as 0 for a record that names no well, gives ten blanks; otherwise
// the stored name is padded or cut to the A10 width of the message formats.
std::string well_name(int w) {
    if (w < 1 || w > MXWELL) return std::string(10, ' ');
    std::string s = WELNAM.WNAME(w);
    s.resize(10, ' ');
    return s;
}

