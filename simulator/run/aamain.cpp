// AAMAIN, the simulator's main program: start-up (units, report files, deck, banner, header,
// titles, start date, limits, header checks and the "BASIC RUN DATA" box), then the initial or
// restart branch and the run.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "cgldp/cgldp.hpp"
#include "exports/exports.hpp"
#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "runtime/units.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/calendar.hpp"
#include "simulator/deck/clenup.hpp"
#include "simulator/deck/ilrcr.hpp"
#include "simulator/deck/ilsize.hpp"
#include "simulator/deck/ilskip.hpp"
#include "simulator/deck/int_part.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/phase_states.hpp"
#include "simulator/init/initxx.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/props/props.hpp"
#include "simulator/report/grfdat.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/services/ifrmtf.hpp"
#include "simulator/state/limits.hpp"
#include "simulator/run/profile.hpp"
#include "simulator/run/run.hpp"
#include "simulator/state/step_control.hpp"
#include "simulator/run/step_services.hpp"
#include "simulator/run/stepsx.hpp"
#include "simulator/run/terminal_summary.hpp"
#include "simulator/services/stop_notes.hpp"
#include "simulator/wells/flotab.hpp"
#include "simulator/wells/prorul.hpp"
#include "simulator/wells/prorul_parts.hpp"  // check_step_bounds: the resumed card
#include "simulator/state/wells.hpp"
#include "spardp/spardp.hpp"
#include "spardp/workint.hpp"

namespace {

// AAMAIN's own values, kept for the whole run: the header values that no block holds
// (SIMTYP, IRSTMD as IFLAG, ISCHEM, ICOMPS, NPVT, NEQUIL, IPSEUD, EQSPAR), the first free word
// of WORK and the units of the pseudo-function files.
HeaderValues H;
int IWNEXT = 0;
int IUPSI = 0;
int IUPSR = 0;

void open_report(int unit, const char* name, rt::Form form) {
    rt::open_or_stop("KOVRA_RUN", unit, name, form, rt::Position::Start);
}

// The framed title block with the code version.
void write_title_block(int unit) {
    static const rt::Format LINE("(3X,A)");
    const std::string rule(126, '=');
    const std::string side = "=" + std::string(124, ' ') + "=";
    const std::string name = "=" + std::string(37, '>') + "   BRELVAN VANTORIS" +
                             std::string(32, ' ') + std::string(36, '<') + "=";
    const std::string version = std::string(38, '=') +
                                "             CODE VERSION:  KOVR8906              " +
                                std::string(38, '=');
    rt::write_record(unit, "1");
    for (int i = 0; i < 4; ++i) rt::write_record(unit, "");
    for (const std::string* s : {&rule, &rule, &side, &name, &side, &rule, &rule, &version, &rule})
        rt::write(unit, LINE, {*s});
    for (int i = 0; i < 4; ++i) rt::write_record(unit, "");
}

// A line of up to 80 characters centred in a 132-character record, then three empty lines.
void write_centred(int unit, const std::string& out) {
    static const rt::Format RECORD("(A)");
    rt::write(unit, RECORD, {out});
    for (int i = 0; i < 3; ++i) rt::write_record(unit, "");
}

std::string centred(std::string_view text) {
    std::string line(80, ' ');
    line.replace(0, std::min<std::size_t>(text.size(), 80), text.substr(0, 80));
    std::string out(132, ' ');
    CENTER(line, out);
    return out;
}

// The box of compiled limits.
void write_limits_box(int unit) {
    static const rt::Format TOP("('1',4X,A)");
    static const rt::Format LINE("(5X,A)");
    static const rt::Format ENTRY("(5X,A,I8)");
    rt::write(unit, TOP, {std::string(51, '_')});
    rt::write(unit, LINE, {"I" + std::string(49, ' ') + "I"});
    rt::write(unit, LINE, {"I       PARAMETER VALUES OF THE OBJECT CODE       I"});
    rt::write(unit, LINE, {"I                USED FOR THIS RUN                I"});
    rt::write(unit, LINE, {"I" + std::string(49, '_') + "I"});
    rt::write_record(unit, "");
    rt::write_record(unit, "");

    struct Limit {
        std::string_view first_line;  // empty for a one-line label
        std::string_view label;
        int value;
    };
    static constexpr Limit LIMITS[] = {
        {"", " MAXIMUM NUMBER OF CELLS (MXCELL) .........", MXCELL},
        {"", " MAXIMUM NUMBER OF ACTIVE CELLS (MXACT) ...", MXACT},
        {"", " MAXIMUM NUMBER OF WELLS (MXWELL) .........", MXWELL},
        {"", " MAXIMUM NUMBER OF COMPLETIONS (MXWCOM) ...", MXWCOM},
        {" MAXIMUM NUMBER OF ENTRIES IN KR AND FLUID ", "         PROPERTY TABLES (MXTABL) .........",
         MXTABL},
        {"", " MAXIMUM NUMBER OF KR REGIONS (MXKREG) ....", MXKREG},
        {"", " MAXIMUM NUMBER OF MB REGIONS (MXMREG) ....", MXMREG},
        {"", " MAXIMUM NUMBER OF FLOW TABLES (MXFLOT) ...", MXFLOT},
        {" MAXIMUM NUMBER OF ENTRIES IN ANY DIMENSION", "         FLOW TABLES (MXFLOX) .............",
         MXFLOX},
        {"", " MAXIMUM WORKSPACE SIZE (MXWORK) ..........", MXWORK},
    };
    bool first = true;
    for (const Limit& l : LIMITS) {
        if (!first) rt::write_record(unit, "");
        first = false;
        if (!l.first_line.empty()) rt::write(unit, LINE, {l.first_line});
        rt::write(unit, ENTRY, {l.label, l.value});
    }
}

// An ERROR box of the header checks: the run goes on to the error pass. The terminal names the
// header card whose values failed (the card reader stands on a later line by now).
void input_error(std::string_view card, std::initializer_list<std::string_view> lines) {
    note_error_at(IOUNIT.IUDBG, *lines.begin(), card);
    write_sim_box(IOUNIT.IUDBG, SimBox::Error, lines, CLOSE_AFTER_DATA);
    INPSTA.INPERR = 1;
}

// The header checks (boxes to CASE.DBG) and the "BASIC RUN DATA" box (CASE.PRN).
void check_header() {
    const int dbg = IOUNIT.IUDBG;
    const int prn = IOUNIT.IUPRN;
    const int default_solver = CPUTIM.MACHTY == 1 ? 2 : 1;

    if (UNITCV.UTYPE > 4) input_error("UNITS", {"INVALID UNITS SET WAS SPECIFIED."});
    if (H.ISCHEM != 2) {
        static const rt::Format MSG("('THE ',A8,' FORMULATION IS NOT SUPPORTED AT THIS TIME.')");
        static const rt::Format CLOSE("('THE RUN WILL CONTINUE USING THE ',A8,' FORMULATION.')");
        static constexpr std::string_view SCHEME_WORDS[] = {"IMPES   ", "IMPLICIT", "QAD     "};
        const std::string_view word =
            H.ISCHEM >= 1 && H.ISCHEM <= 3 ? SCHEME_WORDS[H.ISCHEM - 1] : "        ";
        // The run goes on with the implicit formulation: a warning, like the band solver's.
        write_sim_box(dbg, SimBox::Warning, {rt::format1(MSG, {word})},
                      rt::format1(CLOSE, {"IMPLICIT"}));
    }
    if (H.NPVT > 1) input_error("NREGIONS", {"MULTIPLE PVT REGIONS ARE NOT SUPPORTED AT THIS TIME."});
    if (H.NEQUIL > 1) input_error("NREGIONS", {"MULTIPLE EQUILIBRIUM REGIONS ARE NOT SUPPORTED AT THIS TIME"});
    if (RUNCTL.EQSTYPE < 1 || RUNCTL.EQSTYPE > 3) RUNCTL.EQSTYPE = default_solver;
    if (RUNCTL.EQSTYPE == 2 && CPUTIM.MACHTY != 1) {
        write_sim_box(dbg, SimBox::Warning, {"THE BAND SOLVER IS NOT SUPPORTED ON THIS COMPUTER."},
                      "THE RUN WILL CONTINUE USING THE SPARSE DIRECT SOLVER.");
        RUNCTL.EQSTYPE = default_solver;
    }
    if (GRIDMP.NKR > MXKREG) input_error("NREGIONS", {"NUMBER OF RELATIVE PERM REGIONS EXCEEDS THE MAXIMUM"});
    if (GRIDMP.NMBR > MXMREG)
        input_error("NREGIONS", {"NUMBER OF MATERIAL BALANCE REGIONS EXCEEDS THE MAXIMUM"});
    if (H.ICOMPS > 4) {
        input_error("FORMULATION", {"THE COMBINATION OF COMPONENTS SELECTED IS INVALID.",
                     "VALID COMBINATIONS ARE:  WATER, OIL AND GAS; WATER AND OIL;",
                     "OIL AND GAS; AND WATER AND GAS.  SINGLE PHASE OPTIONS ARE", "NOT VALID."});
    }
    // The cell count without overflow: three large sizes would wrap around even in 64 bits.
    if (cells_above(GRIDMP.NX, GRIDMP.NY, GRIDMP.NZ, MXCELL))
        input_error("MODELSIZE", {"TOTAL NUMBER OF CELLS EXCEEDS THE MAXIMUM"});
    // Sizes and counts that would size arrays negative or empty ("#" gives -99999), or a single
    // size beyond the grid arrays.
    if (GRIDMP.NX < 1 || GRIDMP.NY < 1 || GRIDMP.NZ < 1 || GRIDMP.NX > MXCELL ||
        GRIDMP.NY > MXCELL || GRIDMP.NZ > MXCELL || GRIDMP.NKR < 1 || GRIDMP.NMBR < 0) {
        const bool sizes = GRIDMP.NX < 1 || GRIDMP.NY < 1 || GRIDMP.NZ < 1 ||
                           GRIDMP.NX > MXCELL || GRIDMP.NY > MXCELL || GRIDMP.NZ > MXCELL;
        input_error(sizes ? "MODELSIZE" : "NREGIONS", {"INVALID GRID SIZE OR REGION COUNT."});
    }

    // Phases from the components.
    switch (H.ICOMPS) {
        case 1: GRIDMP.IWAT = 1, GRIDMP.IOIL = 1, GRIDMP.IGAS = 1, GRIDMP.IPHASE = 1; break;
        case 2: GRIDMP.IWAT = 1, GRIDMP.IOIL = 1, GRIDMP.IGAS = 0, GRIDMP.IPHASE = 2; break;
        case 3: GRIDMP.IWAT = 0, GRIDMP.IOIL = 1, GRIDMP.IGAS = 1, GRIDMP.IPHASE = 4; break;
        default: GRIDMP.IWAT = 1, GRIDMP.IOIL = 0, GRIDMP.IGAS = 1, GRIDMP.IPHASE = 3; break;
    }
    if (RUNCTL.ITIME < -1) RUNCTL.ITIME = -1;

    // The "BASIC RUN DATA" box.
    static const rt::Format LINE("(5X,A)");
    auto gap = [&](int n) {
        for (int i = 0; i < n; ++i) rt::write_record(prn, "");
    };
    auto line = [&](std::string_view text) { rt::write(prn, LINE, {text}); };
    gap(4);
    line(std::string(55, '_'));
    line("I" + std::string(53, ' ') + "I");
    line("I                  BASIC RUN DATA                     I");
    line("I" + std::string(53, '_') + "I");

    gap(2);
    if (RUNCTL.ITIME < 0) {
        line("  INITIAL RUN ");
    } else {
        static const rt::Format F("(5X,'  RESTART RUN AT RESTART RECORD NUMBER ',I5)");
        rt::write(prn, F, {RUNCTL.ITIME});
    }

    gap(2);
    if (H.IFLAG == 0) {
        static const rt::Format F("(5X,'  RESTART FILE ON UNIT ',I2,'.')");
        IOUNIT.IURST = IOUNIT.IUORST;
        line("  NEW RESTART RECORDS WILL BE APPENDED TO THE EXISTING");
        rt::write(prn, F, {IOUNIT.IURST});
    } else if (H.IFLAG == 1) {
        static const rt::Format F("(5X,'  FILE ON UNIT ',I2,'.')");
        line("  NEW RESTART RECORDS WILL BE WRITTEN TO A NEW RESTART");
        rt::write(prn, F, {IOUNIT.IURST});
    } else {
        static const rt::Format F("(5X,'  WRITTEN TO A NEW RESTART FILE ON UNIT ',I2,'.')");
        line("  ALL RESTART RECORDS WILL BE COPIED TO, AND NEW RECORDS");
        rt::write(prn, F, {IOUNIT.IURST});
    }

    gap(2);
    if (RUNCTL.EQSTYPE == 1) {
        line("  SPARSE MATRIX DIRECT SOLVER WILL BE USED");
    } else if (RUNCTL.EQSTYPE == 2) {
        line("  BANDED MATRIX DIRECT SOLVER WILL BE USED");
    } else {
        static const rt::Format FF("(5X,A,F5.0)");
        static const rt::Format FE("(5X,A,E12.5)");
        line("  CGL ITERATIVE SOLVER WILL BE USED");
        gap(1);
        rt::write(prn, FF, {"    MAXIMUM NUMBER OF ITERATIONS ..........", H.EQSPAR(1)});
        rt::write(prn, FF, {"    NUMBER OF ORTHOGONALIZATIONS ..........", H.EQSPAR(3)});
        rt::write(prn, FF, {"    ORDER AND FILL TYPE FLAG ..............", H.EQSPAR(4)});
        rt::write(prn, FE, {"    MAXIMUM RESIDUAL FOR CONVERGENCE ......", H.EQSPAR(2)});
    }

    gap(2);
    line("  THE FOLLOWING COMPONENTS ARE PRESENT IN THIS MODEL:");
    gap(1);
    switch (H.ICOMPS) {
        case 1: line("    WATER, OIL AND GAS"); break;
        case 2: line("    WATER AND OIL"); break;
        case 3: line("    OIL AND GAS"); break;
        default: line("    WATER AND GAS"); break;
    }

    if (UNITCV.UTYPE >= 1 && UNITCV.UTYPE <= 3) {
        static constexpr std::string_view UNIT_LINES[] = {"  THE ENGLISH UNIT SET WILL BE USED",
                                                          "  THE METRIC UNIT SET WILL BE USED",
                                                          "  THE SI UNIT SET WILL BE USED"};
        gap(2);
        line(UNIT_LINES[UNITCV.UTYPE - 1]);
    }

    if (GRIDMP.IFDIST > 2 || (GRIDMP.IFDIST < 0 && GRIDMP.IFDIST != -99999)) {
        input_error("FORMULATION", {"INVALID FLUID DISTRIBUTION OPTION:  VALID OPTIONS ARE:",
                     "  DISPERSED (DEFAULT)",
                     "  MIXED (SEGREGATED POTENTIALS, DISPERSED REL PERMS)",
                     "  SEGREGATED (SEGREATED POTENTIALS AND REL PERMS)"});
    }

    static const rt::Format NKR_LINE("(5X,'  NUMBER OF RELATIVE PREMEABILITY REGIONS .......',I4)");
    static const rt::Format NMBR_LINE("(5X,'  NUMBER OF MATERIAL BALANCE REGIONS ............',I4)");
    gap(2);
    rt::write(prn, NKR_LINE, {GRIDMP.NKR});
    gap(1);
    rt::write(prn, NMBR_LINE, {GRIDMP.NMBR});
}

// Start-up: everything up to the checked header.
void start_up() {
    // 1. Unit numbers.
    IOUNIT.IUDECK = 5;
    IOUNIT.IUORST = 4;
    IOUNIT.IUFLOT = 21;
    IOUNIT.IUGRM = 31;
    IOUNIT.IUGRO = 32;
    IOUNIT.IUPRN = 6;
    IOUNIT.IURST = 8;
    IOUNIT.IUSUM = 7;
    IOUNIT.IUDBG = 99;
    IOUNIT.IUXYP = 33;
    IOUNIT.IUGRI = 30;
    IOUNIT.IUPSD = 42;
    IOUNIT.IUSOL = 9;
    IUPSI = 22;
    IUPSR = 23;

    // A run outside a case folder creates nothing: the deck is looked for before any file is
    // opened, and so is a deck that is no regular file (a folder, a device, a pipe).
    {
        std::error_code ec;
        const std::filesystem::path deck(DECK_FILE);
        // (Another failure of the look-up is left to the deck's opening, which names it.)
        if (!std::filesystem::exists(deck, ec) && !ec) rt::stop(1, DECK_NOT_FOUND);
        if (!ec && !std::filesystem::is_regular_file(deck, ec) && !ec) rt::stop(1, DECK_NOT_REGULAR);
    }

    // 2. The report files, emptied when opened.
    open_report(IOUNIT.IUPRN, "CASE.PRN", rt::Form::Text);
    open_report(IOUNIT.IUDBG, "CASE.DBG", rt::Form::Text);
    open_report(IOUNIT.IUSUM, "CASE.SUM", rt::Form::Text);
    open_report(IOUNIT.IUSOL, "CASE.SOL", rt::Form::Text);
    open_report(IOUNIT.IUGRI, "CASE.GRI", rt::Form::Text);
    open_report(IOUNIT.IUGRM, "CASE.GRM", rt::Form::Text);
    open_report(IOUNIT.IUGRO, "CASE.GRO", rt::Form::Text);
    open_report(IOUNIT.IUXYP, "CASE.XYP", rt::Form::Text);
    open_report(IOUNIT.IURST, "CASE.RST", rt::Form::Record);
    open_report(IUPSI, "CASE.PSI", rt::Form::Record);
    open_report(IUPSR, "CASE.PSR", rt::Form::Record);
    open_report(IOUNIT.IUPSD, "CASE.PSD", rt::Form::Text);
    check_presatdatal_name();

    // 3.
    IWNEXT = 1;
    INPSTA.INPERR = 0;
    H.IPSEUD = 0;

    // 4. The deck.
    INPSTA.IRDST = ILINIT(IOUNIT.IUDECK, IOUNIT.IUDBG, 80, CPUTIM.MACHTY);

    // 5. CPU clock.
    if (CPUTIM.MACHTY == 1)
        SECOND(CPUTIM.CPUBEG);
    else
        CPUTIM.CPUBEG = 0.0;

    // 6, 7. Banner and title blocks.
    BRELVN(IOUNIT.IUPRN, CPUTIM.MACHTY);
    write_title_block(IOUNIT.IUPRN);
    write_title_block(IOUNIT.IUSUM);
    rt::write_record(IOUNIT.IUSOL, "1");

    // 8. The header.
    for (int k = 1; k <= 5; ++k) H.EQSPAR(k) = 0.0;
    H.IFLAG = 1;
    H.SIMTYP = "KOVRA ";
    H.NX = GRIDMP.NX;
    H.NY = GRIDMP.NY;
    H.NZ = GRIDMP.NZ;
    INPSTA.IRDST = ILSIZE(H);
    RUNCTL.ITIME = H.ITIME;
    SOLN.START = H.START;
    UNITCV.UTYPE = H.UTYPE;
    GRIDMP.IFDIST = H.IFDIST;
    GRIDMP.NKR = H.NKR;
    GRIDMP.NMBR = H.NMBR;
    RUNCTL.EQSTYPE = H.EQSTYPE;
    GRIDMP.NX = H.NX;
    GRIDMP.NY = H.NY;
    GRIDMP.NZ = H.NZ;
    TITLES.TITLE(1) = H.TITLE(1);
    TITLES.TITLE(2) = H.TITLE(2);
    GRIDMP.NTITLE = H.NTITLE;

    // 9. A deck for another simulator stops the run at once.
    if (H.SIMTYP != "KOVRA ") {
        static const rt::Format TYPE_LINE("('INPUT DECK IS FOR ',A6,' SIMULATOR.  IF YOU WISH')");
        const std::string first = rt::format1(TYPE_LINE, {H.SIMTYP});
        for (int unit : {IOUNIT.IUSUM, IOUNIT.IUDBG, IOUNIT.IUPRN}) {
            write_page_block(unit, {first, "TO RUN THIS DECK WITH KOVRA, CHECK THAT ALL INPUT",
                                    "IS COMPATIBLE WITH KOVRA AND CHANGE SIMULATOR TYPE",
                                    "ON THE FIRST CARD.", "", "THE PROGRAM IS STOPPING IN AAMAIN."});
        }
        rt::stop(1);
    }

    // 10. A faulty header goes to the error pass before any title.
    if (INPSTA.IRDST != 0) CLENUP(2);

    // 11. Titles.
    for (int i = 1; i <= GRIDMP.NTITLE; ++i) {
        const std::string out = centred(std::string_view(TITLES.TITLE(i)).substr(0, 60));
        for (int unit : {IOUNIT.IUSUM, IOUNIT.IUSOL, IOUNIT.IUPRN}) write_centred(unit, out);
    }

    // 12. Solver parameter defaults.
    if (H.EQSPAR(1) == 0.0) H.EQSPAR(1) = 50.0;                    // CGL maximum iterations
    if (H.EQSPAR(2) == 0.0) H.EQSPAR(2) = 9.999999747378752e-05;  // 1.0E-4 in single precision
    if (H.EQSPAR(3) == 0.0) H.EQSPAR(3) = 10.0;                    // orthogonalizations
    if (H.EQSPAR(4) == 0.0) H.EQSPAR(4) = 40.0;                    // order and fill type flag
    if (H.EQSPAR(5) == 0.0) H.EQSPAR(5) = 1.0;

    // 13. Start line.
    std::string date;
    DAYDAT(0.0, date);
    write_centred(IOUNIT.IUPRN, centred("RUN BEGINS ON " + date));

    // 14. Limits box.
    write_limits_box(IOUNIT.IUPRN);

    // 15, 16. Header checks and the run-data box.
    check_header();
    if (INPSTA.INPERR == 1) CLENUP(2);
}

// The plan check of the main program: when the last word a callee's slices need lies beyond
// MXWORK, the shortfall box goes to CASE.DBG, CASE.PRN and CASE.SUM and the run stops.
void check_plan(const char* callee, std::int64_t last) {
    if (last <= MXWORK) return;
    static const rt::Format NEED("('THE WORKSPACE REQUIRED FOR ',A6,' IS     ',I10)");
    static const rt::Format HAVE("('THE AVAILABLE WORKSPACE IS               ',I10)");
    static const rt::Format MORE("('THE PARAMETER MXWORK MUST BE INCREASED BY',I10)");
    const std::string need = rt::format1(NEED, {callee, last});
    const std::string have = rt::format1(HAVE, {MXWORK});
    const std::string more = rt::format1(MORE, {last - MXWORK});
    for (int unit : {IOUNIT.IUDBG, IOUNIT.IUPRN, IOUNIT.IUSUM}) {
        write_page_block(unit, {"INSUFFICIENT WORKSPACE AVAILABLE IN AAMAIN", need, have, more,
                                "THE PROGRAM IS STOPPING IN AAMAIN."});
    }
    rt::stop(1);
}

double* word(std::int64_t i) { return WORKSP.WORK.data() + (i - 1); }

// One recurrent graphics record with its slice of MXACT words.
void run_grfdat() {
    check_plan("GRFDAT", static_cast<std::int64_t>(IWNEXT) + MXACT - 1);
    GRFDAT(word(IWNEXT));
}

// PRORUL's slices: the record buffers of the recurrent reader with their capacities and the
// three well lists, behind the plan check of the work array.
void run_prorul(int& IRUNST, int& NEWSET, int ITSTRT) {
    static recur_storage R;
    static rt::Array1<int, MXWELL> WCMPFL, WPRDFL, WINJFL;
    constexpr int PRORUL_WORDS = 36620;
    check_plan("PRORUL", static_cast<std::int64_t>(IWNEXT) + PRORUL_WORDS - 1);
    PRORUL(IRUNST, NEWSET, ITSTRT, rt::View1<int>(WCMPFL.data(), MXWELL),
           rt::View1<int>(WPRDFL.data(), MXWELL), rt::View1<int>(WINJFL.data(), MXWELL), R.B);
}

spardp::CIView ints(const int* p, std::ptrdiff_t n) { return spardp::CIView(p, n); }

// The solver set-up after a change of the matrix structure, then the properties.
void solver_setup(int& NZMAT, int& NUNK) {
    const int NEQC = EQTAB.NEQPH(GRIDMP.IPHASE);
    NUNK = NEQC * GRIDMP.NACT + WELIDX.NWELLS;
    const int NX = GRIDMP.NX, NY = GRIDMP.NY, NZ = GRIDMP.NZ;
    if (RUNCTL.EQSTYPE == 1) {
        spardp::GUASET(NZMAT, IWNEXT, NUNK, NEQC, NX, NY, NZ, GRIDMP.NACT, WELIDX.NWELLS,
                       ints(GRIDMP.IACT.data(), static_cast<std::ptrdiff_t>(NX) * NY * NZ),
                       ints(WELIDX.LSTHED.data(), WELIDX.LSTHED.size()),
                       ints(WELIDX.LSTWEL.data(), WELIDX.LSTWEL.size()),
                       ints(WELIDX.LSTCMP.data(), WELIDX.LSTCMP.size()),
                       ints(WELIDX.NWCOMP.data(), WELIDX.NWCOMP.size()),
                       ints(WELIDX.IWCOMP.data(), WELIDX.IWCOMP.size()),
                       ints(WELIDX.NCMPCL.data(), WELIDX.NCMPCL.size()),
                       spardp::DView(WORKSP.WORK.data(), MXWORK), SOLSLT, OUTCTL.IDEBUG,
                       spardp::Units{IOUNIT.IUPRN, IOUNIT.IUDBG, IOUNIT.IUSUM});
    } else if (RUNCTL.EQSTYPE == 3) {
        const int slot_start[4] = {1, 12, 22, 32};
        const int slot_length[4] = {11, 10, 10, GRIDMP.NACT + WELIDX.NWELLS};
        for (int s = 1; s <= 4; ++s) {
            SOLSLT.IPSLOT(s) = slot_start[s - 1];
            SOLSLT.LNSLOT(s) = slot_length[s - 1];
        }
        double* W = WORKSP.WORK.data();
        cgldp::CGLSET(NZMAT, IWNEXT, NUNK, NEQC, NX, NY, NZ, GRIDMP.NACT, WELIDX.NWELLS,
                      H.EQSPAR.data(),
                      ints(GRIDMP.IACT.data(), static_cast<std::ptrdiff_t>(NX) * NY * NZ),
                      ints(WELIDX.LSTHED.data(), WELIDX.LSTHED.size()),
                      ints(WELIDX.LSTWEL.data(), WELIDX.LSTWEL.size()),
                      ints(WELIDX.LSTCMP.data(), WELIDX.LSTCMP.size()),
                      ints(WELIDX.NWCOMP.data(), WELIDX.NWCOMP.size()),
                      ints(WELIDX.IWCOMP.data(), WELIDX.IWCOMP.size()),
                      ints(WELIDX.NCMPCL.data(), WELIDX.NCMPCL.size()), spardp::DView(W, 11),
                      spardp::IView(spardp::ints_at(W, 12), 10), spardp::DView(W + 21, 10),
                      spardp::IView(spardp::ints_at(W, 32), slot_length[3]),
                      spardp::DView(W, MXWORK), SOLSLT, OUTCTL.IDEBUG,
                      spardp::Units{IOUNIT.IUPRN, IOUNIT.IUDBG, IOUNIT.IUSUM});
    }
    PROPER(word(IWNEXT), MXWORK + 1 - IWNEXT);
}

// One time step with its slices: AMAT, RHSV, DXV, ISWCNT from IWNEXT, then the rest of WORK.
void run_stepsx(int& IRUNST, int ITSTRT, int NZMAT, int NUNK) {
    const std::int64_t last =
        static_cast<std::int64_t>(IWNEXT) + NZMAT + 3 * static_cast<std::int64_t>(NUNK) - 1;
    check_plan("STEPSX", last);
    const std::int64_t amat = IWNEXT;
    const std::int64_t rhsv = amat + NZMAT;
    const std::int64_t dxv = rhsv + NUNK;
    const std::int64_t iswcnt = dxv + NUNK;
    STEPSX(IRUNST, ITSTRT, IWNEXT - 1, word(1), NZMAT, word(amat), NUNK, word(rhsv), word(dxv),
           word(iswcnt), MXWORK - last, word(last + 1));
}

// The progress line on standard output, in free format (the report unit 6 is CASE.PRN here),
// the time in the unit set's time unit under its own word (DAYS, SEC, MIN).
void write_progress() {
    std::string unit = " ";
    for (char c : UNITLB.LABEL(5))
        if (c != '(' && c != ')' && c != ' ') unit += c;
    const rt::Arg items[] = {"END OF TIMESTEP ", RUNCTL.ITIME, " TIME =",
                             SOLN.TIME / UNITCV.CFTIME, unit};
    const std::string line = rt::format_free(items);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fwrite("\r\n", 1, 2, stdout);
    std::fflush(stdout);
}

// The run-start snapshot for the CASE.PSD line.
struct run_start {
    double TIME = 0.0;
    int ITIME = 0;
    int NITTOT = 0;
};

// The run-statistics line of CASE.PSD (machine type 1 only).
void write_run_statistics(const run_start& S, int NUNK) {
    static const rt::Format F("('SIMUL ',2G15.8,9I8)");
    rt::write(IOUNIT.IUPSD, F,
              {CPUTIM.CPUSET, (SOLN.TIME - S.TIME) / UNITCV.CFTIME, GRIDMP.NX, GRIDMP.NY,
               GRIDMP.NZ, 2, GRIDMP.NACT, NUNK, RUNCTL.EQSTYPE, RUNCTL.ITIME - S.ITIME,
               RUNCTL.NITTOT - S.NITTOT});
}

// A frequency code of -9999 is used once.
void used_once(int k) {
    if (OUTCTL.IOFREQ(k) == -9999) OUTCTL.IOFREQ(k) = 0;
}

// The step at which the restart, graphics and pseudo-function records were last written (-1
// none yet in this run).
struct records_written {
    int restart = -1, graphics = -1, pseudo = -1;
};

// The last record of an output with frequency code F at the end of the run. A run stopped by a
// step that was not accepted ends on its last accepted step, whose record may be on file already
// (`written`): it is not written twice.
bool last_record_due(int F, int IRUNST, int written) {
    if (written == RUNCTL.ITIME) return false;
    return F != 0 && (IRUNST == -1 || (F > 1 && RUNCTL.ITIME % F != 0));
}

void write_completion_box(int unit, bool normal) {
    static const rt::Format LINE("(A)");
    for (int i = 0; i < 4; ++i) rt::write_record(unit, "");
    const char* stars = " *************************************************";
    const char* blank = " ***                                           ***";
    rt::write(unit, LINE, {stars});
    rt::write(unit, LINE, {blank});
    if (normal) {
        rt::write(unit, LINE, {" ***     SIMULATOR RUN COMPLETED NORMALLY      ***"});
    } else {
        rt::write(unit, LINE, {" *** SIMULATOR RUN DID NOT TERMINATE NORMALLY  ***"});
        rt::write(unit, LINE, {blank});
        rt::write(unit, LINE, {" *** SEE DEBUG FILE FOR FURTHER INFORMATION    ***"});
    }
    rt::write(unit, LINE, {blank});
    rt::write(unit, LINE, {stars});
}

// The restart skip: the deck moves past the first time card at or after the restored time.
// A card after the restored time ends the block the run is in: the run goes on to it (the
// restored report time is that card's time when the deck is the one the point was written
// with), and the coming step lands on it. When that time lies inside the restored block (no
// block is due on the first pass), the flow tables its wells name are read here, as the first
// block of a run would read them.
void skip_to_restored_time() {
    const double T = SOLN.TIME / UNITCV.CFTIME;
    double TCARD = -1.0;
    bool first = true;
    do {
        INPSTA.IRDST = ILSKIP(TCARD);
        // The first skip has passed the deck's grid section.
        if (first) check_restored_grid(radial_card_skipped());
        first = false;
        if (INPSTA.IRDST == 2) {
            // A faulty time card, after its box. The error pass reads blocks the restored state
            // has applied: the wells they define are that state's own.
            ILRCR_STATE.NRESTORED = WELIDX.NWELLS;
            CLENUP(9);
        }
        if (INPSTA.IRDST != 0) {
            write_sim_box(IOUNIT.IUDBG, SimBox::Error,
                          {"END OF FILE ENCOUNTERED BEFORE FINDING A TIME CARD."},
                          CLOSE_IMMEDIATELY);
            CLENUP(9);
        }
    } while (TCARD < T);
    const double card_time = UNITCV.CFTIME * TCARD;
    if (TCARD > T && card_time > SOLN.TIME && card_time != TSTEPS.TNEXT) {
        TSTEPS.TNEXT = card_time;
        if (SOLN.TIME + 1.0499999523162842 * TSTEPS.DT > TSTEPS.TNEXT) {  // 1.05 single precision
            TSTEPS.DT = TSTEPS.TNEXT - SOLN.TIME;
            TSCTLI.ITSHLD = -2;
        }
    }
    // The run controls restored must reach the card the run resumes on in a bounded number of
    // steps, as at every time card.
    check_step_bounds();
    if (INPSTA.INPERR > 0) CLENUP(10);
    if (SOLN.TIME >= TSTEPS.TNEXT || FLOTBI.IFLRD != 0) return;
    for (int w = 1; w <= WELIDX.NWELLS; ++w) {
        if (WELCTL.IFLTAB(w) > 0) {
            REFLOT();
            FLOTBI.IFLRD = 1;
            return;
        }
    }
}

}  // namespace

void AAMAIN() {
    start_terminal_summary();
    start_up();
    const int IRSTMD = H.IFLAG;
    int ITSTRT = 0;
    FLOTBI.IFLRD = 0;
    const bool restart = RUNCTL.ITIME >= 0;
    records_written written;

    if (!restart) {
        // A. Initial run.
        OUTCTL.GRIOPN = 0;
        INITXX(word(IWNEXT), MXWORK - IWNEXT + 1);
        if (OUTCTL.IOFREQ(7) != 0) {
            RESTRT(-1, IRSTMD);
            written.restart = RUNCTL.ITIME;
        }
        if (OUTCTL.IOFREQ(5) != 0) {
            run_grfdat();
            written.graphics = RUNCTL.ITIME;
        }
        if (H.IPSEUD == 1) {
            PSDOIN(IUPSI);
            if (IFRMTF(OUTCTL.IOFREQ(10), RUNCTL.ITIME, SOLN.TIME, TSTEPS.TNEXT) == 1) {
                PSDORC(IUPSR);
                written.pseudo = RUNCTL.ITIME;
            }
        }
        RUNCTL.NITTOT = 0;
        ITSTRT = 0;
        OUTCTL.XYHDON = 0;
    } else {
        // B. Restart run.
        const int EQSTYPE = RUNCTL.EQSTYPE;
        ITSTRT = RUNCTL.ITIME;
        RESTRT(ITSTRT, IRSTMD);
        OUTCTL.XYHDON = 0;
        RUNCTL.EQSTYPE = EQSTYPE;
        skip_to_restored_time();
    }

    // C. The heads of CASE.SUM and CASE.SOL.
    write_step_heads();

    // D. Before the loop.
    run_start snapshot;
    if (CPUTIM.MACHTY == 1) {
        double now = 0.0;
        SECOND(now);
        CPUTIM.CPUSET = now - CPUTIM.CPUBEG;
        CPUTIM.CPUTOT = CPUTIM.CPUSET;
        snapshot = {SOLN.TIME, RUNCTL.ITIME, RUNCTL.NITTOT};
    }
    int NEWSET = 1;
    int IRUNST = 0;
    int NZMAT = 0;
    int NUNK = 0;
    // A restart keeps the restored report time: a point inside a recurrent block goes on to the
    // end of that block.
    if (!restart) TSTEPS.TNEXT = 0.0;

    // E. The time loop. (An error from here on is tied to a deck line only when a deck reader
    // reports it.)
    note_deck_context(false);
    terminal_summary_loop_started();
    for (;;) {
        run_prorul(IRUNST, NEWSET, ITSTRT);
        if (IRUNST != 0) break;
        if (NEWSET == 1) solver_setup(NZMAT, NUNK);
        NEWSET = 0;
        run_stepsx(IRUNST, ITSTRT, NZMAT, NUNK);
        if (IRUNST != 0) {
            IRUNST = -1;
            break;
        }
        if (IFRMTF(OUTCTL.IOFREQ(7), RUNCTL.ITIME, SOLN.TIME, TSTEPS.TNEXT) == 1) {
            RESTRT(-1, IRSTMD);
            written.restart = RUNCTL.ITIME;
            used_once(7);
        }
        if (IFRMTF(OUTCTL.IOFREQ(5), RUNCTL.ITIME, SOLN.TIME, TSTEPS.TNEXT) == 1) {
            run_grfdat();
            written.graphics = RUNCTL.ITIME;
            used_once(5);
        }
        if (H.IPSEUD == 1 &&
            IFRMTF(OUTCTL.IOFREQ(10), RUNCTL.ITIME, SOLN.TIME, TSTEPS.TNEXT) == 1) {
            PSDORC(IUPSR);
            written.pseudo = RUNCTL.ITIME;
            used_once(10);
        }
        write_progress();
    }

    // F. End of the run. What the files hold goes out, and the export is written, before the
    // completion box; every file is closed before the end is told. A write that fails (a full
    // disk) stops the run with status 1, naming the file; the export is then removed.
    if (last_record_due(OUTCTL.IOFREQ(7), IRUNST, written.restart)) RESTRT(-1, IRSTMD);
    if (last_record_due(OUTCTL.IOFREQ(5), IRUNST, written.graphics)) run_grfdat();
    if (H.IPSEUD == 1 && last_record_due(OUTCTL.IOFREQ(10), IRUNST, written.pseudo))
        PSDORC(IUPSR);
    if (CPUTIM.MACHTY == 1) write_run_statistics(snapshot, NUNK);
    rt::flush_all();
    WRITEPRESATDATAL();
    const bool normal = IRUNST != -1;
    for (int unit : {IOUNIT.IUDBG, IOUNIT.IUPRN, IOUNIT.IUSUM}) write_completion_box(unit, normal);
    profile::write_report(NUNK);
    rt::close_all();
    terminal_summary_run_ended();
    rt::stop(normal ? 0 : 2);
}
