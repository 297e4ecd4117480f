// CLENUP, the error pass: after a first deck error it reads the rest of the deck with the
// ordinary section readers, stage by stage from the one its caller names, so that every faulty
// card is reported in one run; it counts the reader calls that fail and ends the run with its
// boxes in CASE.SUM, CASE.DBG and CASE.PRN.
//
// The readers fill scratch receivers of the pass; the run's own variables are passed only where a
// later stage needs them: NX, NY, NZ, NKR, NMBR (header to rock-fluid and grid readers) and the
// well names with their count (from one recurrent block to the next).
#include "simulator/deck/clenup.hpp"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "runtime/units.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/ilequi.hpp"
#include "simulator/deck/ilflub.hpp"
#include "simulator/deck/ilgarr.hpp"
#include "simulator/deck/ilgrad.hpp"
#include "simulator/deck/ilkr.hpp"
#include "simulator/deck/ilprnt.hpp"
#include "simulator/deck/ilrcr.hpp"
#include "simulator/deck/ilsize.hpp"
#include "simulator/deck/int_part.hpp"
#include "simulator/deck/ilwarr.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/limits.hpp"
#include "simulator/state/wells.hpp"
#include "simulator/services/stop_notes.hpp"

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
    // The box's words in one line, for the terminal summary.
    std::string words;
    for (std::string_view line : box) {
        if (line.size() < 10 || line.substr(1, 3) != "***") continue;
        std::string_view inner = line.substr(4, line.size() - 7);
        const auto first = inner.find_first_not_of(" *");
        if (first == std::string_view::npos) continue;
        inner = inner.substr(first, inner.find_last_not_of(' ') - first + 1);
        if (!words.empty()) words += ' ';
        words += inner;
    }
    if (&box[0] == &CLOSING_BOX[0])
        note_closing(IOUNIT.IUDBG, words);
    else
        note_error(IOUNIT.IUDBG, words, true);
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
    return GRIDMP.NACT > MXACT || GRIDMP.NX < 1 || GRIDMP.NY < 1 || GRIDMP.NZ < 1 ||
           cells_above(GRIDMP.NX, GRIDMP.NY, GRIDMP.NZ, MXCELL);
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

// Stage 2: the output-control reader, with the presets of its normal caller.
void stage_output_control() {
    static rt::Array1<int, 8> IFLAG;
    static rt::Array1<double, 8> INTERVAL;
    static rt::Array2<int, 50, 5> LSTITM;
    static rt::Array1<int, 5> NOUTLS;
    static rt::Array1<std::string, 1> CMPNAM;
    IFLAG.fill(0);
    INTERVAL.fill(1.0);
    int SECTYPE = 1, IDEBUG = 0, NCMPNM = 0;
    const int result = ILPRNT(rt::View1<int>(IFLAG.data(), 8), rt::View1<double>(INTERVAL.data(), 8),
                              SECTYPE, rt::View2<int>(LSTITM.data(), 50, 5),
                              rt::View1<int>(NOUTLS.data(), 5), IDEBUG,
                              rt::View1<std::string>(CMPNAM.data(), 1), NCMPNM, 1);
    if (result == 6) finish_end_of_file();
    count(result);
}

// Stage 3: the fluid reader for one PVT region and tables of up to 1001 lines.
void stage_fluid() {
    static rt::Array1<double, 5> WATPRP;
    static rt::Array1<double, 3 * MXTABL> WTAB, GTAB;
    static rt::Array1<double, 6 * MXTABL> OTAB;
    double WDEN = 0.0, ODEN = 0.0, GDEN = -99999.0;
    int NWROW = 0, NOROW = 0, NGROW = 0;
    WATPRP.fill(0.0);
    WATPRP(1) = -99999.0;
    const int result =
        ILFLUB(1, MXTABL, rt::View1<double>(&WDEN, 1), rt::View1<double>(&ODEN, 1),
               rt::View1<double>(&GDEN, 1), rt::View1<double>(WATPRP.data(), 5),
               rt::View3<double>(WTAB.data(), 3, MXTABL, 1), rt::View3<double>(OTAB.data(), 6, MXTABL, 1),
               rt::View3<double>(GTAB.data(), 3, MXTABL, 1), rt::View1<int>(&NWROW, 1),
               rt::View1<int>(&NOROW, 1), rt::View1<int>(&NGROW, 1));
    if (result == 6) finish_end_of_file();
    count(result);
}

// Stage 4: the rock-fluid reader for NKR regions (at least 1). The header check reports an NKR
// above MXKREG but the pass still reads with it, so the scratch is sized by NKR; a count whose
// tables would not fit the work array of the run ends the pass.
void stage_rock_fluid() {
    if (GRIDMP.NKR < 1) GRIDMP.NKR = 1;
    const std::int64_t nkr = GRIDMP.NKR;
    if (nkr * 4 * MXTABL > MXWORK) finish();
    std::vector<double> KRWTAB(static_cast<std::size_t>(nkr * 4 * MXTABL));
    std::vector<double> KRGTAB(KRWTAB.size());
    std::vector<double> RCOMP(static_cast<std::size_t>(nkr)), REFP(RCOMP.size()), SWC(RCOMP.size()),
        CR(RCOMP.size()), KRCOEF(static_cast<std::size_t>(3 * nkr));
    std::vector<int> KRWROW(RCOMP.size()), KRGROW(RCOMP.size()), ICRTYP(RCOMP.size());
    std::fill(SWC.begin(), SWC.end(), -9999.0);
    int IFORM = 0;
    const int result = ILKR(
        GRIDMP.NKR, MXTABL, rt::View3<double>(KRWTAB.data(), 4, MXTABL, nkr),
        rt::View3<double>(KRGTAB.data(), 4, MXTABL, nkr), rt::View1<double>(RCOMP.data(), nkr),
        rt::View1<double>(REFP.data(), nkr), rt::View1<int>(KRWROW.data(), nkr),
        rt::View1<int>(KRGROW.data(), nkr), rt::View1<int>(ICRTYP.data(), nkr),
        rt::View2<double>(KRCOEF.data(), 3, nkr), rt::View1<double>(SWC.data(), nkr),
        rt::View1<double>(CR.data(), nkr), rt::View1<double>(CR.data(), nkr), IFORM, IFORM);
    if (result == 6) finish_end_of_file();
    count(result);
}

// Stage 5: the equilibration reader for one region.
void stage_equilibration() {
    double DEP = 0.0, PRESS = 0.0, WOC = 0.0, GOC = 0.0, IBP = 0.0, IRS = 0.0, RESTMP = 0.0;
    int TYPE = 0;
    double STKVAL[4] = {0.0, 0.0, 0.0, 0.0};
    const int result = ILEQUI(
        1, rt::View1<double>(&DEP, 1), rt::View1<double>(&PRESS, 1), rt::View1<double>(&WOC, 1),
        rt::View1<double>(&GOC, 1), rt::View1<double>(&IBP, 1), rt::View1<double>(&IRS, 1),
        rt::View1<int>(&TYPE, 1), RESTMP, rt::View1<double>(STKVAL, 4));
    if (result == 6) finish_end_of_file();
    count(result);
}

// Stages 9 and 10: the recurrent data, block by block, until the STOP card or the end of the
// deck (no end-of-file box here: the deck normally ends in this section).
[[noreturn]] void stage_recurrent() {
    static recur_storage R;
    for (;;) {
        R.B.reset();
        // The run's well names, so that wells defined in one block are known in the next.
        const int result =
            ILRCR(R.B, rt::View1<std::string>(WELNAM.WNAME.data(), MXWELL), WELIDX.NWELLS);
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
