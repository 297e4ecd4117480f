// The messages both grid builders share.
#include "simulator/init/grid_boxes.hpp"

#include <cmath>
#include <string>

#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "runtime/units.hpp"
#include "simulator/deck/int_part.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/report/prints.hpp"
#include "simulator/services/services.hpp"
#include "simulator/services/stop_notes.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/limits.hpp"
#include "simulator/state/run_control.hpp"

void grid_short_box(bool error, std::initializer_list<std::string_view> lines,
                    std::string_view card) {
    static const rt::Format BANNER("(1X,6A)");
    static const rt::Format MESSAGE("(5X,A)");
    const std::string_view word = error ? "=====  ERROR  =====" : "===== WARNING =====";
    const int iu = IOUNIT.IUDBG;
    // An error is noted for the terminal summary by its first line only, while a warning box is
    // noted with all its lines.
    if (error && lines.size() > 0) note_error_at(iu, *lines.begin(), card);
    if (!error) note_warning_box(iu, lines);
    rt::write_record(iu, "");
    rt::write_record(iu, "");
    rt::write(iu, BANNER, {word, word, word, word, word, word});
    for (std::string_view line : lines) rt::write(iu, MESSAGE, {line});
    // Only an error box closes with the empty line and the line saying the run terminates after
    // the rest of the data.
    if (error) {
        rt::write_record(iu, "");
        rt::write(iu, MESSAGE, {CLOSE_AFTER_DATA});
    }
}

bool set_cell_regions(int i, int j, int k, int a, double KRREGION, double MBREGION) {
    static const rt::Format KR_HIGH(
        "('CELL ',3I5,' (ACT #',I5,') RELATIVE PERMEABILITY REGION #',I5,' EXCEEDS MAXIMUM (',"
        "I5,').')");
    static const rt::Format MB_HIGH(
        "('CELL ',3I5,' (ACT #',I5,') MATERIAL BALANCE REGION #',I5,' EXCEEDS MAXIMUM (',I5,"
        "').')");
    static const rt::Format KR_LOW(
        "('CELL ',3I5,' (ACT #',I5,') RELATIVE PERMEABILITY REGION #',I5,' IS BELOW 1.')");
    static const rt::Format MB_LOW(
        "('CELL ',3I5,' (ACT #',I5,') MATERIAL BALANCE REGION #',I5,' IS NEGATIVE.')");
    bool in_range = true;
    // The region values are truncated toward zero before the range tests; for example, KRREGION
    // 2.7 gives region 2 and 0.5 gives 0, which fails kr < 1.
    int kr = int_part(KRREGION);
    int mb = int_part(MBREGION);
    // With NKR 3, a KRREGION of 4.0 gives kr 4. That is above 3, so the cell gets the warning box,
    // takes region 1 and still counts as in range.
    if (kr > GRIDMP.NKR) {
        grid_short_box(false, {rt::format1(KR_HIGH, {i, j, k, a, kr, GRIDMP.NKR}),
                               "IT WILL BE RESET TO 1"});
        kr = 1;
    } else if (kr < 1) {
        const std::string low = rt::format1(KR_LOW, {i, j, k, a, kr});
        note_cell_error(IOUNIT.IUDBG, low, "KRREGION", i, j, k);
        grid_short_box(true, {low});
        in_range = false;
    }
    // A material-balance region of 0 passes both tests, because only a negative number is an error
    // here. A relative-permeability region, by contrast, must be at least 1.
    if (mb > GRIDMP.NMBR) {
        grid_short_box(false, {rt::format1(MB_HIGH, {i, j, k, a, mb, GRIDMP.NMBR}),
                               "IT WILL BE RESET TO 1"});
        mb = 1;
    } else if (mb < 0) {
        const std::string low = rt::format1(MB_LOW, {i, j, k, a, mb});
        note_cell_error(IOUNIT.IUDBG, low, "MBREGION", i, j, k);
        grid_short_box(true, {low});
        in_range = false;
    }
    // Both numbers are stored even when a test failed, so an out-of-range value such as 0 or -2
    // stays in IKRREG or IMBREG. The caller must act on a false result before these values are
    // used.
    GRIDMP.IKRREG(a) = kr;
    GRIDMP.IMBREG(a) = mb;
    return in_range;
}

void too_many_active_cells(std::string_view routine) {
    static const rt::Format COUNT(
        "('THE NUMBER OF ACTIVE CELLS IS ',I10,'.','THIS EXCEEDS THE MAXIMUM NUMBER OF "
        "ACTIVE CELLS ALLOWED.')");
    static const rt::Format RAISE("('INCREASE THE VALUE OF THE PARAMETER MXACT TO ',I10,'.')");
    static const rt::Format STOPPING("('THE PROGRAM IS STOPPING IN ',A,'.')");
    const std::string count = rt::format1(COUNT, {GRIDMP.NACT});
    // The suggested new MXACT is the active-cell count itself.
    const std::string raise = rt::format1(RAISE, {GRIDMP.NACT});
    const std::string stopping = rt::format1(STOPPING, {routine});
    // The same three-line error box goes to the debug, print and summary units before the stop.
    for (int iu : {IOUNIT.IUDBG, IOUNIT.IUPRN, IOUNIT.IUSUM})
        write_sim_box(iu, SimBox::Error, {count, raise, stopping}, "");
    rt::stop(1);
}

void print_grid_array_maps(std::initializer_list<grid_array_map> maps) {
    static const rt::Format HEAD("(//5X,A,A12)");
    const int NX = GRIDMP.NX, NY = GRIDMP.NY, NZ = GRIDMP.NZ;
    for (const grid_array_map& m : maps) {
        // Item 0 skips the MAPSINITIAL test, so that map is always printed; any other item is
        // printed only when OUTFLG(item, 1) is positive.
        if (m.item != 0 && OUTCTL.OUTFLG(m.item, 1) <= 0) continue;
        rt::write(IOUNIT.IUPRN, HEAD, {m.heading, UNITLB.LABEL(m.label)});
        // This array holds one value per grid cell and the call passes -NX, as the active-cell map
        // below does. The region maps, with one value per active cell, pass NX.
        PRINTS(m.values, GRIDMP.IACT.data(), -NX, NY, NZ, NX * NY, OUTCTL.SECTYPE, m.code);
    }
}

void print_region_maps(int width, double* RSCR) {
    static const rt::Format HEAD("(//5X,A)");
    const int NX = GRIDMP.NX, NY = GRIDMP.NY, NZ = GRIDMP.NZ;
    const int NXY = NX * NY;
    const int nact = GRIDMP.NACT;
    auto heading = [&](std::string text) {
        // A heading shorter than width is padded with blanks; a longer one is written unshortened.
        if (static_cast<int>(text.size()) < width) text.resize(width, ' ');
        rt::write(IOUNIT.IUPRN, HEAD, {text});
    };
    if (OUTCTL.OUTFLG(14, 1) > 0) {
        // The region numbers fill RSCR for active cells 1 to NACT only. The active-cell map below
        // fills it for every grid cell, so RSCR must hold at least NX*NY*NZ values.
        for (int a = 1; a <= nact; ++a) RSCR[a - 1] = GRIDMP.IKRREG(a);
        heading("RELATIVE PERMEABILITY REGION #");
        PRINTS(RSCR, GRIDMP.IACT.data(), NX, NY, NZ, NXY, OUTCTL.SECTYPE, 1);
    }
    if (OUTCTL.OUTFLG(15, 1) > 0) {
        for (int a = 1; a <= nact; ++a) RSCR[a - 1] = GRIDMP.IMBREG(a);
        heading("MATERIAL BALANCE REGION #");
        PRINTS(RSCR, GRIDMP.IACT.data(), NX, NY, NZ, NXY, OUTCTL.SECTYPE, 1);
    }
    if (OUTCTL.IOFREQ(9) > 0) {
        const int ncell = NXY * NZ;
        for (int n = 1; n <= ncell; ++n) RSCR[n - 1] = GRIDMP.IACT(n);
        heading("ACTIVE CELL #");
        PRINTS(RSCR, GRIDMP.IACT.data(), -NX, NY, NZ, NXY, OUTCTL.SECTYPE, 1);
    }
}

void check_rock(int i, int j, int k, const char* const (&perm_names)[3], const double (&perm)[3],
                double POROSITY, double GROSS, double NET, const char* const (&cards)[5]) {
    static const rt::Format INVALID("('CELL ',3I5,' HAS AN INVALID ',A,' OF',E12.4,'.')");
    struct Value {
        const char* name;
        double v;
        bool bounded;  // porosity: at most 1 as well
        const char* rule;
        const char* card;  // the deck card of the array
    };
    const Value values[] = {
        {perm_names[0], perm[0], false, "PERMEABILITY MUST NOT BE NEGATIVE.", cards[0]},
        {perm_names[1], perm[1], false, "PERMEABILITY MUST NOT BE NEGATIVE.", cards[1]},
        {perm_names[2], perm[2], false, "PERMEABILITY MUST NOT BE NEGATIVE.", cards[2]},
        {"POROSITY", POROSITY, true, "POROSITY MUST LIE BETWEEN 0 AND 1.", "POROSITY"},
        {"GROSS CELL THICKNESS", GROSS, false, "THICKNESS MUST NOT BE NEGATIVE.", cards[3]},
        {"NET SAND THICKNESS", NET, false, "THICKNESS MUST NOT BE NEGATIVE.", cards[4]},
    };
    for (const Value& x : values) {
        // An UNDEF value is skipped here and left to the builder's own checks.
        if (x.v == UNDEF) continue;
        // (An operator of the array cards can leave infinity or NaN: / 0, or a product beyond
        // the double range.)
        if (std::isfinite(x.v) && x.v >= 0.0 && !(x.bounded && x.v > 1.0)) continue;
        const std::string invalid = rt::format1(INVALID, {i, j, k, x.name, x.v});
        note_cell_error(IOUNIT.IUDBG, invalid, x.card, i, j, k);
        grid_short_box(true, {invalid,
                              std::isfinite(x.v) ? x.rule : "THE VALUE IS NOT A FINITE NUMBER."});
        // The loop goes on after a bad value, so each bad array of the cell gets its own box.
        INPSTA.INPERR = 2;
    }
}
