// The output-control step of READIT: frequency codes, list flags and their reports.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/services/services.hpp"

namespace {

// Titles of the initial arrays (lists 1 and 3), items 1..15; items 16..23 have none.
constexpr const char* INITIAL_TITLES[] = {
    "X PERMEABILITY",  "Y PERMEABILITY",     "Z PERMEABIILITY", "X TRANSMISSIBILITY",
    "Y TRANSMISSIBILITY", "Z TRANSMISSIBILITY", "POROSITY",     "POROSITY*THICKNESS",
    "GROSS THICKNESS", "NET THICKNESS",      "CELL CENTER DEPTH", "PORE VOLUME",
    "OIL IN PLACE",    "REL PERM REGION",    "MAT BAL REGION"};

// Titles of the recurrent arrays (lists 2 and 4), items 1..33; items 25..29 have none.
constexpr const char* RECURRENT_TITLES[] = {
    "WATER POTENTIAL", "OIL POTENTIAL",     "GAS POTENTIAL",      "CELL PRESSURE",
    "WATER SATURATION", "OIL SATURATION",   "GAS SATURATION",     "WATER VISCOSITY",
    "OIL VISCOSITY",   "GAS VISCOSITY",     "WATER REL PERM",     "OIL REL PERM",
    "GAS REL PERM",    "WATER FVF",         "OIL FVF",            "GAS FVF",
    "WATER DENSITY",   "OIL DENSITY",       "GAS DENSITY",        "WATER VELOCITY",
    "OIL VELOCITY",    "GAS VELOCITY",      "SOLUTION GAS RATIO", "BUBBLE POINT PRESS",
    "",                "",                  "",                   "",
    "",                "DEPTH TO WOC",      "DEPTH TO GOC",       "DEPTH CHANGE IN WOC",
    "DEPTH CHANGE IN GOC"};

// Titles of the x-y categories (list 5), items 1..7; FRACFLOW (8) has none.
constexpr const char* XY_TITLES[] = {"WELLS", "COMPLETIONS", "LAYERS", "GROUPS",
                                     "FIELD", "REGION",      "SOLUTION"};

// The order in which each list is printed and counted.
constexpr int INITIAL_ORDER[] = {1, 2, 3, 9, 10, 11, 14, 15, 4, 5, 6, 7, 8, 12, 13};
// Items of lists 2 and 4 that are left out of this order (20 to 22 and 25 to 29) can be flagged,
// but they are never printed or counted.
constexpr int RECURRENT_ORDER[] = {1,  2,  3,  4,  5,  6,  7,  23, 24, 8,  9,  10, 11,
                                   12, 13, 14, 15, 16, 17, 18, 19, 30, 31, 32, 33};

// Indexed by FREQ card k - 1, in card order; each label is padded with dots to a fixed width.
constexpr std::string_view FREQ_LABELS[8] = {
    "  PRINTER MAPS ................. ", "  WELL SUMMARIES ............... ",
    "  COMPLETION SUMMARIES ......... ", "  MATERIAL BALANCE SUMMARIES ... ",
    "  PLV GRAPHICS RECORDS ......... ", "  X-Y PLOT RECORDS ............. ",
    "  RECOVERY RECORDS ............. ", "  PSEUDO-KR RECORDS ............ "};

// Indexed by list - 1, where list is 1..5.
constexpr std::string_view LIST_HEADS[5] = {
    "  INITIAL PRINTER MAP OPTIONS", "  RECURRENT PRINTER MAP OPTIONS",
    "  INITIAL GRAPHICS FILE OPTIONS", "  RECURRENT GRAPHICS FILE OPTIONS",
    "  X-Y PLOT FILE OPTIONS"};

// IOFREQ element of FREQ card k.
int freq_element(int k) { return k == 8 ? 10 : k; }

// Reads the codes from OUTCTL.IOFREQ, so they must already be stored; output_specifications stores
// them just before it calls this.
void write_frequencies(int prn, const rt::Array1<int, 8>& IFLAG) {
    // The '1' at the head of the format starts a new page in the Fortran carriage-control
    // convention these formats follow; the banner is followed by the "OUTPUT FREQUENCY" heading,
    // under which the eight card lines are printed.
    static const rt::Format HEAD(
        "('1'//5X,'______________________________________________________'"
        "/5X,'I                                                    I'"
        "/5X,'I                OUTPUT SPECIFICATIONS               I'"
        "/5X,'I____________________________________________________I'"
        "//5X,'  OUTPUT FREQUENCY ')");
    static const rt::Format FIRST_LABEL("(/7X,A)");
    static const rt::Format LABEL("(7X,A)");
    // The '+' carriage control overprints the label's line, so each description starts at column
    // 41 on the same line as its label.
    static const rt::Format TEXT("('+',40X,A)");
    static const rt::Format EVERY("('+',40X,'AT EVERY ',I3,' TIMESTEPS')");
    static const rt::Format EVERY_CARD("('+',40X,'AT EVERY TIME CARD AND EVERY ',I3,' TIMESTEPS')");
    rt::write(prn, HEAD, {});
    for (int k = 1; k <= 8; ++k) {
        // Only the first label has a blank line ('/') before it, which sets it apart from the
        // heading.
        rt::write(prn, k == 1 ? FIRST_LABEL : LABEL, {FREQ_LABELS[k - 1]});
        // For flags 3 and up this is the stored code: INT(INTERVAL) for flag 3, +1 or
        // -INT(INTERVAL) for the others.
        const int code = OUTCTL.IOFREQ(freq_element(k));
        switch (IFLAG(k)) {
            case 0: rt::write(prn, TEXT, {"NEVER"}); break;
            case 1: rt::write(prn, TEXT, {"AT NEXT TIME CARD ONLY"}); break;
            case 2: rt::write(prn, TEXT, {"AT EVERY TIME CARD"}); break;
            default:
                // Example: IFLAG 4 with INTERVAL 5.0 gives code -5 and prints "AT EVERY TIME CARD
                // AND EVERY 5 TIMESTEPS". IFLAG 4 with INTERVAL 1.0 gives code +1 and prints "AT
                // EVERY 1 TIMESTEPS", the same line that flag 3 prints.
                if (IFLAG(k) == 3 || code == 1)
                    rt::write(prn, EVERY, {code});
                else
                    rt::write(prn, EVERY_CARD, {-code});
                break;
        }
    }

    static const rt::Format DEBUG_LEVEL("(/5X,'  DEBUG LEVEL .................... ',I3)");
    static const rt::Format TEXT5("(/5X,A)");
    // A positive IDEBUG prints its level and -1 prints the minimum-output note; any other value
    // prints neither.
    if (OUTCTL.IDEBUG > 0) rt::write(prn, DEBUG_LEVEL, {OUTCTL.IDEBUG});
    if (OUTCTL.IDEBUG == -1) rt::write(prn, TEXT5, {"  MINIMUM OUTPUT OPTION HAS BEEN SELECTED"});
    // SECTYPE 4 and any other value outside 1..3 print the default line. The conversion of 4 to -1
    // happens only after this report.
    switch (OUTCTL.SECTYPE) {
        case 1: rt::write(prn, TEXT5, {"  MAPS WILL BE PRINTED AS AREAL XY SECTIONS"}); break;
        case 2: rt::write(prn, TEXT5, {"  MAPS WILL BE PRINTED AS VERTICAL XZ SECTIONS"}); break;
        case 3: rt::write(prn, TEXT5, {"  MAPS WILL BE PRINTED AS VERTICAL YZ SECTIONS"}); break;
        default: rt::write(prn, TEXT5, {"  MAPS WILL BE PRINTED AS AREAL XY- SECTIONS"}); break;
    }
}

// Prints list `list` in its order and returns the number of items printed.
int write_list(int prn, int list) {
    static const rt::Format HEAD("(/5X,A/)");
    static const rt::Format ITEM("(15X,A19)");
    rt::write(prn, HEAD, {LIST_HEADS[list - 1]});
    // Lists 1 and 3 use the initial titles and order, 2 and 4 the recurrent ones, and 5 the x-y
    // categories.
    const int kind = list == 5 ? 3 : (list % 2 == 1 ? 1 : 2);
    int count = 0;
    auto print = [&](int item) {
        // Only a flag of exactly 1 prints. Flags are 0 or 1 after step 5, so a duplicate item on a
        // card prints once.
        if (OUTCTL.OUTFLG(item, list) != 1) return;
        // The title is padded to 19 blanks so the A19 field always has full width. An item with no
        // title prints a blank line, but it still adds to the count.
        std::string title = output_item_title(kind, item);  // a text*19 value
        title.resize(19, ' ');
        rt::write(prn, ITEM, {title});
        ++count;
    };
    if (kind == 1) {
        for (int item : INITIAL_ORDER) print(item);
    } else if (kind == 2) {
        for (int item : RECURRENT_ORDER) print(item);
    } else {
        // List 5 walks items 1..33 in number order. Items 8..33 have no title, so a flagged one
        // prints blank but still counts.
        for (int item = 1; item <= 33; ++item) print(item);
    }
    return count;
}

}  // namespace

const char* output_item_title(int kind, int item) {
    // An item outside the table gives an empty title. Any kind other than 1 or 2 is read as the
    // x-y table.
    if (kind == 1) return item >= 1 && item <= 15 ? INITIAL_TITLES[item - 1] : "";
    if (kind == 2) return item >= 1 && item <= 33 ? RECURRENT_TITLES[item - 1] : "";
    return item >= 1 && item <= 7 ? XY_TITLES[item - 1] : "";
}

void output_specifications(const rt::Array1<int, 8>& IFLAG, const rt::Array1<double, 8>& INTERVAL,
                           const rt::Array2<int, 50, 5>& LSTITM) {
    const int prn = IOUNIT.IUPRN;

    // 1, 2. Field and debug frequencies, then the code of each FREQ card.
    OUTCTL.IOFREQ(8) = OUTCTL.IDEBUG == -1 ? -1 : 1;
    // Element 9 is 1 only when IDEBUG > 0. Card 8 maps to element 10, so the card loop never
    // overwrites elements 8 and 9.
    OUTCTL.IOFREQ(9) = OUTCTL.IDEBUG > 0 ? 1 : 0;
    for (int k = 1; k <= 8; ++k) OUTCTL.IOFREQ(freq_element(k)) = freq_code(IFLAG(k), INTERVAL(k));

    // 3. The report.
    write_frequencies(prn, IFLAG);

    // 4. At most ten graphics items per PLV list.
    static const rt::Format ONLY_FIRST("('ONLY THE FIRST ',I3,' OPTIONS WILL BE PROCESSED.')");
    // Only the graphics lists 3 and 4 are capped. The count is cut to 10 after the warning, so
    // step 5 reads only the first ten names.
    for (int list : {3, 4}) {
        if (OUTCTL.NOUTLS(list) <= 10) continue;
        const std::string only = rt::format1(ONLY_FIRST, {10});
        write_sim_box(IOUNIT.IUDBG, SimBox::Warning,
                      {list == 3 ? "MAXIMUM NUMBER OF PLVINITIAL OPTIONS EXCEEDED."
                                 : "MAXIMUM NUMBER OF PLVRECUR OPTIONS EXCEEDED.",
                       only},
                      "");
        OUTCTL.NOUTLS(list) = 10;
    }

    // 5. The flags. Item numbers outside the block's 50 rows are never stored.
    for (int list = 1; list <= 5; ++list) {
        // Rows 1..33 are cleared before each list's named items are set.
        for (int item = 1; item <= 33; ++item) OUTCTL.OUTFLG(item, list) = 0;
        // LSTITM has 50 rows, so a count above 50 reads only those rows.
        const int named = std::min(OUTCTL.NOUTLS(list), 50);
        for (int n = 1; n <= named; ++n) {
            const int item = LSTITM(n, list);
            // Item numbers outside 1..50 are dropped without a message.
            if (item >= 1 && item <= 50) OUTCTL.OUTFLG(item, list) = 1;
        }
    }

    // 6. Recurrent items of absent phases.
    auto clear = [](std::initializer_list<int> items) {
        // A phase's items are cleared from both recurrent lists, the printer one (2) and the
        // graphics one (4).
        for (int item : items) OUTCTL.OUTFLG(item, 2) = OUTCTL.OUTFLG(item, 4) = 0;
    };
    // Without water, the water items go, including the WOC depth items 30 and 32. Without gas, the
    // gas items go, including the GOC items 31 and 33.
    if (GRIDMP.IWAT == 0) clear({1, 5, 8, 11, 14, 17, 30, 32});
    if (GRIDMP.IOIL == 0) clear({2, 6, 9, 12, 15, 18});
    if (GRIDMP.IGAS == 0) clear({3, 7, 10, 13, 16, 19, 31, 33});

    // 7. The lists, printed and counted.
    OUTCTL.NGRFIN = 6;
    // The initial graphics count starts at 6 and the other two counts at 0. The printed items are
    // added on top of these.
    OUTCTL.NGRFRC = 0;
    OUTCTL.NXYGRP = 0;
    // The counts follow the flags left after steps 5 and 6 and each list's print order. REGION,
    // which step 8 adds later, is not counted.
    for (int list = 1; list <= 5; ++list) {
        const int printed = write_list(prn, list);
        if (list == 3) OUTCTL.NGRFIN += printed;
        if (list == 4) OUTCTL.NGRFRC += printed;
        if (list == 5) OUTCTL.NXYGRP += printed;
    }

    // 8. GROUP brings REGION, uncounted.
    if (OUTCTL.OUTFLG(4, 5) == 1) OUTCTL.OUTFLG(6, 5) = 1;

    // 9.
    if (OUTCTL.SECTYPE == 4) OUTCTL.SECTYPE = -1;
}
