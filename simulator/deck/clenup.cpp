// CLENUP, the error pass: after a first deck error it reads the rest of the deck with the
// ordinary section readers, stage by stage from the one its caller names, so that every faulty
// card is reported in one run; it counts the reader calls that fail and ends the run with its
// boxes in CASE.SUM, CASE.DBG and CASE.PRN.
//
// The readers fill scratch receivers of the pass; the run's own variables are passed only where a
// later stage needs them: NX, NY, NZ, NKR, NMBR (header to rock-fluid and grid readers) and the
// well names with their count (from one recurrent block to the next).
#include "simulator/deck/clenup.hpp"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "runtime/units.hpp"
#include "simulator/deck/blocks.hpp"
#include "simulator/deck/ilgarr.hpp"
#include "simulator/deck/ilgrad.hpp"
#include "simulator/deck/ilrcr.hpp"
#include "simulator/deck/ilsize.hpp"
#include "simulator/deck/ilwarr.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/init/blocks.hpp"
#include "simulator/run/blocks.hpp"
#include "simulator/run/limits.hpp"

namespace {

constexpr int MAXERR = 50;  // failing reader calls tolerated

constexpr std::string_view END_OF_FILE_BOX[] = {
    " *************************************************",
    " ***                                           ***",
    " ***   END OF INPUT FILE ENCOUNTERED           ***",
    " ***   UNEXPECTEDLY.                           ***",
    " ***                                           ***",
    " *************************************************"};

constexpr std::string_view ERROR_LIMIT_BOX[] = {
    " *************************************************",
    " ***                                           ***",
    " ***   EXCEEDED MAXIMUM ERROR LIMIT IN         ***",
    " ***   CLEAN UP ROUTINE.  RUN TERMINATING      ***",
    " ***                                           ***",
    " *************************************************"};

constexpr std::string_view CLOSING_BOX[] = {
    " *************************************************",
    " ***                                           ***",
    " ***   AN ERROR OCCURRED WHILE PROCESSING THE  ***",
    " ***   INPUT FILE.  REFER TO DEBUG OUTPUT      ***",
    " ***   FILE FOR CAUSE.                         ***",
    " ***                                           ***",
    " *************************************************"};

// Four empty lines and the box, to CASE.SUM, CASE.DBG and CASE.PRN in that order.
template <std::size_t N>
void write_star_box(const std::string_view (&box)[N]) {
    static const rt::Format LINE("(A)");
    for (int unit : {IOUNIT.IUSUM, IOUNIT.IUDBG, IOUNIT.IUPRN}) {
        for (int i = 0; i < 4; ++i) rt::write_record(unit, "");
        for (std::string_view line : box) rt::write(unit, LINE, {line});
    }
}

// Every end of the pass: the closing box, then the run stops with status 1.
[[noreturn]] void finish() {
    write_star_box(CLOSING_BOX);
    rt::stop(1);
}

[[noreturn]] void finish_end_of_file() {
    write_star_box(END_OF_FILE_BOX);
    finish();
}

// The grid sizes make the grid sections unreadable.
bool grid_unreadable() {
    const std::int64_t cells = std::int64_t{GRIDMP.NX} * GRIDMP.NY * GRIDMP.NZ;
    return GRIDMP.NACT > MXACT || GRIDMP.NX < 1 || GRIDMP.NY < 1 || GRIDMP.NZ < 1 ||
           cells > MXCELL;
}

// Scratch receivers of the readers. Static: one grid array of MXCELL values is too big for
// the stack, and the pass runs once.
struct scratch {
    rt::Array1<double, MXCELL> grid;  // ILGARR's array; ILGRAD's layer thicknesses
    double rparm[6];                  // ILGRAD's radial values
    std::string cmpnam[1];            // component names for ILWARR (none are passed)
};
scratch S;

int nerr = 0;  // failing reader calls of the pass

// Stores a reader's result and counts it when it failed; past the limit the pass ends.
void count(int result) {
    INPSTA.IRDST = result;
    if (result > 0 && ++nerr > MAXERR) {
        write_star_box(ERROR_LIMIT_BOX);
        finish();
    }
}

// ---- stand-ins for the readers that are not built yet ------------------------------------------

// Stand-in for the output-control, fluid, rock-fluid and equilibration readers (stages 2 to 5),
// which are not built yet: the first of these stages reads (and echoes) the lines of all four
// sections up to the first line whose first word is a grid array name or a grid section-end
// word, gives that line back and returns 0; the later ones then read nothing. End of file: 6.
int static_sections_not_built() {
    static bool done = false;
    if (done) return 0;
    done = true;
    std::string word;
    int nword = 0;
    for (;;) {
        if (IGETLN() == 6) return 6;
        if (IPOPST(word, nword) != 0) continue;
        const std::string_view w = std::string_view(word).substr(0, nword);
        if (ICHLST(w, GRDNAM) > 0 || ICHLST(w, GRDEND) > 0 || w.substr(0, 4) == "TIME" ||
            w.substr(0, 8) == "NEGTRANS") {
            give_line_back();
            return 0;
        }
    }
}

// ---- the stages ---------------------------------------------------------------------------------

void stage_header() {
    HeaderValues h;
    h.NX = GRIDMP.NX;
    h.NY = GRIDMP.NY;
    h.NZ = GRIDMP.NZ;
    const int result = ILSIZE(h);
    GRIDMP.NX = h.NX;
    GRIDMP.NY = h.NY;
    GRIDMP.NZ = h.NZ;
    GRIDMP.NKR = h.NKR;
    GRIDMP.NMBR = h.NMBR;
    if (result == 6) finish_end_of_file();
    count(result);
}

void stage_output_control() {
    const int result = static_sections_not_built();
    if (result == 6) finish_end_of_file();
    count(result);
}

void stage_fluid() {
    const int result = static_sections_not_built();
    if (result == 6) finish_end_of_file();
    count(result);
}

void stage_rock_fluid() {
    if (GRIDMP.NKR < 1) GRIDMP.NKR = 1;
    const int result = static_sections_not_built();
    if (result == 6) finish_end_of_file();
    count(result);
}

void stage_equilibration() {
    const int result = static_sections_not_built();
    if (result == 6) finish_end_of_file();
    count(result);
}

// The well names and their count that the recurrent reader extends block by block. The run's
// own well-name table is not built yet: until it is, the pass keeps its own, empty at the start.
struct well_names {
    rt::Array1<std::string, MXWELL> WNAME;
    int NWELLS = 0;
    well_names() { WNAME.fill(std::string(10, ' ')); }
};

// Stages 9 and 10: the recurrent data, block by block, until the STOP card or the end of the
// deck (no end-of-file box here: the deck normally ends in this section).
[[noreturn]] void stage_recurrent() {
    static recur_storage R;
    static well_names W;
    for (;;) {
        R.B.reset();
        const int result = ILRCR(R.B, rt::View1<std::string>(W.WNAME.data(), MXWELL), W.NWELLS);
        INPSTA.IRDST = result;
        if (result == 6 || R.B.STOP.count > 0) finish();
        count(result);
    }
}

// The array-name reader of stages 6 and 8.
int read_name() {
    int key = 0;
    return ILWARR(key, std::span<const std::string>(S.cmpnam, 1), 0);
}

}  // namespace

void CLENUP(int ISTAGE) {
    // The caller's reader met the end of the deck.
    if (INPSTA.IRDST == 6) finish_end_of_file();

    nerr = 0;
    bool nogrid = grid_unreadable();
    if (nogrid && ISTAGE >= 5) finish();
    int stage = ISTAGE >= 1 && ISTAGE <= 10 ? ISTAGE : 1;

    for (;;) {
        switch (stage) {
            case 1:
                stage_header();
                if (grid_unreadable()) nogrid = true;
                stage = 2;
                break;
            case 2:
                stage_output_control();
                stage = 3;
                break;
            case 3:
                stage_fluid();
                stage = 4;
                break;
            case 4:
                stage_rock_fluid();
                if (nogrid) finish();
                stage = 5;
                break;
            case 5:
                stage_equilibration();
                stage = 6;
                break;
            case 6: {
                const int result = read_name();
                if (result == 6) finish_end_of_file();
                count(result);
                if (result > 0) {
                    stage = 9;
                } else if (GRDKEY.CURKEY == 27) {
                    // A radial grid: the radial card, then the next name.
                    const int radial = ILGRAD(S.rparm, GRIDMP.NZ, S.grid.data());
                    if (radial == 6) finish_end_of_file();
                    count(radial);
                    stage = 8;
                } else {
                    stage = 7;
                }
                break;
            }
            case 7: {
                // An array card (the radial card when the current name is RADIAL). End of file is
                // counted here and met again by the name reader of stage 8.
                const int result = GRDKEY.CURKEY == 27
                                       ? ILGRAD(S.rparm, GRIDMP.NZ, S.grid.data())
                                       : ILGARR(S.grid.data(), GRIDMP.NX, GRIDMP.NY, GRIDMP.NZ);
                count(result);
                stage = 8;
                break;
            }
            case 8: {
                const int result = read_name();
                if (result == 6) {
                    INPSTA.IRDST = result;
                    finish_end_of_file();
                }
                if (result == 0 || result == 10 || result == 12) {
                    count(result);
                    stage = 7;
                } else {
                    INPSTA.IRDST = result;  // 2, or 8: the grid section has ended
                    stage = 9;
                }
                break;
            }
            default:  // 9 and 10
                stage_recurrent();
        }
    }
}
