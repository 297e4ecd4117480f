// READKR, the saturation-function tables. Reads the rock-fluid section and, per relative-
// permeability region, checks the water-oil (or water-gas) and gas-oil tables, completes them,
// prints them and fits the six look-up tables of SATTAB; derives SWL, SWC, SGCR, SORW, SORG and
// the end-point relative permeabilities from the fitted tables; converts the rock compressibility
// of ROCK; decides the fluid distribution when the deck left it open. Under the segregated
// distribution the end points come from the end-point cards instead and one end-point table per
// region is printed. Every faulty table, missing end-point card and end-point set that leaves the
// in-cell contacts no mobile range is reported before the error pass starts (stage 5). A table
// whose krw or krg rows above the fitted range leave the line the look-up continues there gets a
// WARNING box, and the run goes on.
#include "simulator/init/readkr.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/array.hpp"
#include "runtime/format.hpp"
#include "simulator/deck/clenup.hpp"
#include "simulator/deck/ilkr.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/init/sattab.hpp"
#include "simulator/init/tlutab.hpp"
#include "simulator/init/workspace.hpp"
#include "simulator/props/cappre.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/limits.hpp"
#include "simulator/services/services.hpp"
#include "simulator/services/stop_notes.hpp"

namespace {

using Col = rt::View1<double>;

// ---- Messages -----------------------------------------------------------------------------------

// The check messages, codes 1 to 20, 50 characters each.
constexpr std::string_view CHECK_TEXT[20] = {
    "           INPUT WATER SATURATION < 0.0           ",
    "           INPUT WATER SATURATION > 1.0           ",
    "            INPUT GAS SATURATION < 0.0            ",
    "            INPUT GAS SATURATION > 1.0            ",
    "   INPUT WATER RELATIVE PERMEABILITY IS NEGATIVE  ",
    "    INPUT OIL RELATIVE PERMEABILITY IS NEGATIVE   ",
    "    INPUT GAS RELATIVE PERMEABILITY IS NEGATIVE   ",
    "  INPUT WATER RELATIVE PERMEABILITY NOT MONOTONIC ",
    "   INPUT OIL RELATIVE PERMEABILITY NOT MONOTONIC  ",
    "   INPUT GAS RELATIVE PERMEABILITY NOT MONOTONIC  ",
    " INPUT WATER/OIL CAPILLARY PRESSURE NOT MONOTONIC ",
    "  INPUT OIL/GAS CAPILLARY PRESSURE NOT MONOTONIC  ",
    " SWC IS NOT CONTAINED IN INPUT WATER/OIL KR TABLE ",
    " SORW IS NOT CONTAINED IN INPUT WATER/OIL KR TABLE",
    " SORG IS NOT CONTAINED IN INPUT GAS/OIL KR TABLE  ",
    "     INPUT WATER SATURATION IS NOT MONOTONIC      ",
    "      INPUT GAS SATURATION IS NOT MONOTONIC       ",
    "  SGC IS NOT CONTAINED IN INPUT GAS/OIL KR TABLE  ",
    "   ERROR IN TABLE -- VALUES < 0 WERE GENERATED    ",
    "      ERROR IN TABLE -- INPUT VALUE WAS < 0       ",
};
static_assert(std::all_of(std::begin(CHECK_TEXT), std::end(CHECK_TEXT),
                          [](std::string_view s) { return s.size() == 50; }));

// Curve lines, written after a failed table build.
constexpr std::string_view CURVE_KRW = "WATER RELATIVE PERMEABILITY (KRW) CURVE";
constexpr std::string_view CURVE_KROW = "OIL RELATIVE PERMEABILITY W.R.T. WATER (KROW) CURVE";
constexpr std::string_view CURVE_PCOW = "WATER/OIL CAPILLARY PREESSURE (PCWO) CURVE";
constexpr std::string_view CURVE_KRG = "GAS RELATIVE PERMEABILITY (KRG) CURVE";
constexpr std::string_view CURVE_KROG = "OIL RELATIVE PERMEABILITY W.R.T. GAS (KROG) CURVE";
constexpr std::string_view CURVE_PCOG = "OIL/GAS CAPILLARY PREESSURE (PCOG) CURVE";

// The error banner: three empty records, then six banners on one record.
void error_head() {
    static const rt::Format HEAD("(///1X,6A)");
    constexpr std::string_view E = "=====  ERROR  =====";
    rt::write(IOUNIT.IUDBG, HEAD, {E, E, E, E, E, E});
}

// The deck card of region r's water table (or gas table) that a check blames: the table card
// with its region number, or without one for region 1 (none when no such card was read).
std::string table_card(bool water, int r) {
    static constexpr std::string_view WATER[] = {"WATEROILPERM", "WATERGASPERM", "WATEROILPOWER",
                                                 "COREY"};
    static constexpr std::string_view GAS[] = {"OILGASPERM", "OILGASPOWER", "COREY"};
    const std::span<const std::string_view> cards =
        water ? std::span<const std::string_view>(WATER) : std::span<const std::string_view>(GAS);
    for (std::string_view card : cards) {
        const std::string with_region = std::string(card) + " " + std::to_string(r);
        if (card_noted(with_region)) return with_region;
        if (r == 1 && card_noted(card)) return std::string(card);
    }
    return {};
}

// The note of a box for the terminal summary: its two message lines in one.
void note_box(std::string_view head, std::string_view text, bool water, int r) {
    std::string message(head);
    const auto first = text.find_first_not_of(' ');
    if (first != std::string_view::npos) {
        message += ": ";
        message += text.substr(first, text.find_last_not_of(' ') - first + 1);
    }
    note_error_at(IOUNIT.IUDBG, message, table_card(water, r));
}

void check_box(bool water, int r, int code) {
    static const rt::Format BODY("(//5X,'RELATIVE PERMEABILITY REGION ',I2//5X,A50//5X,A)");
    static const rt::Format HEAD("('RELATIVE PERMEABILITY REGION ',I2)");
    note_box(rt::format1(HEAD, {r}), CHECK_TEXT[code - 1], water, r);
    error_head();
    rt::write(IOUNIT.IUDBG, BODY, {r, CHECK_TEXT[code - 1], CLOSE_AFTER_DATA});
    INPSTA.INPERR = 1;
}

void missing_box(bool water, int r) {
    static const rt::Format WATER("(//5X,'WATER REL PERM TABLE WAS MISSING FOR REGION ',I3//5X,A)");
    static const rt::Format GAS("(//5X,'GAS REL PREM TABLE WAS MISSING FOR REGION ',I3//5X,A)");
    static const rt::Format NOTE_WATER("('WATER REL PERM TABLE WAS MISSING FOR REGION ',I3)");
    static const rt::Format NOTE_GAS("('GAS REL PREM TABLE WAS MISSING FOR REGION ',I3)");
    note_consequence(IOUNIT.IUDBG, rt::format1(water ? NOTE_WATER : NOTE_GAS, {r}));
    error_head();
    rt::write(IOUNIT.IUDBG, water ? WATER : GAS, {r, CLOSE_AFTER_DATA});
    INPSTA.INPERR = 1;
}

void few_rows_box(bool water, int r) {
    static const rt::Format BODY(
        "(//5X,'RELATIVE PERMEABILITY REGION ',I2,' TABLES MUST HAVE AT LEAST 2 ENTRIES'//5X,A)");
    static const rt::Format NOTE(
        "('RELATIVE PERMEABILITY REGION ',I2,' TABLES MUST HAVE AT LEAST 2 ENTRIES')");
    note_box(rt::format1(NOTE, {r}), {}, water, r);
    error_head();
    rt::write(IOUNIT.IUDBG, BODY, {r, CLOSE_AFTER_DATA});
    INPSTA.INPERR = 1;
}

// A missing end-point card, or end points without a mobile range: one line and the closing
// line, without a frame.
void end_point_line(std::string_view text, int r, bool missing = true) {
    static const rt::Format LINE("(5X,A,I3//5X,A)");
    static const rt::Format NOTE("(A,I3)");
    // A missing end-point card may only follow from a card the reader did not know.
    if (missing)
        note_consequence(IOUNIT.IUDBG, rt::format1(NOTE, {text, r}));
    else
        note_error_at(IOUNIT.IUDBG, rt::format1(NOTE, {text, r}), {});
    rt::write(IOUNIT.IUDBG, LINE, {text, r, CLOSE_AFTER_DATA});
    INPSTA.INPERR = 2;
}

void many_rows_box(bool water, int r) {
    static const rt::Format BODY(
        "(//5X,'RELATIVE PERMEABILITY REGION ',I2,' TABLES EXCEEDED MAXIMUM NUMBER OF POINTS (',I4,')'"
        "//5X,A)");
    static const rt::Format NOTE(
        "('RELATIVE PERMEABILITY REGION ',I2,' TABLES EXCEEDED MAXIMUM NUMBER OF POINTS (',I4,')')");
    note_box(rt::format1(NOTE, {r, MXTABL}), {}, water, r);
    error_head();
    rt::write(IOUNIT.IUDBG, BODY, {r, MXTABL, CLOSE_AFTER_DATA});
    INPSTA.INPERR = 1;
}

// ---- Printed tables -----------------------------------------------------------------------------

constexpr std::string_view TOP = "_______________________________________________________";
constexpr std::string_view EMPTY = "I                                                     I";
constexpr std::string_view BOTTOM = "I_____________________________________________________I";
constexpr std::string_view TITLE_WATER_OIL = "I                     WATER - OIL                     I";
constexpr std::string_view TITLE_WATER_GAS = "I                     WATER - GAS                     I";
constexpr std::string_view TITLE_GAS_OIL = "I                      GAS - OIL                      I";
constexpr std::string_view TITLE_CONNATE = "I          CONNATE (INITIAL) WATER SATURATION         I";
constexpr std::string_view TITLE_ROCK = "I                 ROCK COMPRESSIBILITY                I";
constexpr std::string_view TITLE_OIL_GAS = "I                      OIL - GAS                      I";
constexpr std::string_view TITLE_WATER_OIL_GAS = "I                  WATER - OIL - GAS                  I";
constexpr std::string_view SEGREGATED = "I                  SEGREGATED OPTION                  I";
static_assert(TOP.size() == 55 && EMPTY.size() == 55 && BOTTOM.size() == 55 && TITLE_WATER_OIL.size() == 55 &&
              TITLE_WATER_GAS.size() == 55 && TITLE_GAS_OIL.size() == 55 && TITLE_CONNATE.size() == 55 &&
              TITLE_ROCK.size() == 55 && TITLE_OIL_GAS.size() == 55 && TITLE_WATER_OIL_GAS.size() == 55 &&
              SEGREGATED.size() == 55);

const rt::Format ROW("(5X,F9.5,6X,F9.5,6X,F9.5,6X,F8.1)");

// The water table after completion, capillary pressures in the deck unit.
void print_water_table(int r, int n, const Col& S, const Col& A, const Col& B, const Col& P) {
    static const rt::Format HEAD(
        "(///5X,A/5X,A/5X,A/5X,'I           RELATIVE PERMEABILITY REGION ',I2,'        ','   I'/5X,A/5X,"
        "'I      CONNATE (INITIAL) WATER SATURATION ',F6.4,'     ',' I'/5X,A/5X,A//5X,A/5X,"
        "'                                            ',A12/5X,' ---------      ---------      ---------      --------')");
    const bool oil = GRIDMP.IOIL == 1;
    const std::string_view heading = oil ? "    SW             KRW            KROW          PCWO "
                                         : "    SW             KRW            KRG           PCWG ";
    rt::write(IOUNIT.IUPRN, HEAD,
              {TOP, EMPTY, oil ? TITLE_WATER_OIL : TITLE_WATER_GAS, r, EMPTY, SATTAB.SWC(r), EMPTY, BOTTOM,
               heading, UNITLB.LABEL(2)});
    for (int i = 1; i <= n; ++i) rt::write(IOUNIT.IUPRN, ROW, {S(i), A(i), B(i), P(i)});
}

void print_connate_box(int r) {
    static const rt::Format BOX(
        "(///5X,A/5X,A/5X,A/5X,'I           RELATIVE PERMEABILITY REGION ',I2,'        ','   I'/5X,A/5X,A"
        "//5X,' SWI                                       ',F10.4)");
    rt::write(IOUNIT.IUPRN, BOX, {TOP, EMPTY, TITLE_CONNATE, r, EMPTY, BOTTOM, SATTAB.SWL(r)});
}

void print_gas_table(int r, int n, const Col& S, const Col& A, const Col& B, const Col& P) {
    static const rt::Format HEAD(
        "(///5X,A/5X,A/5X,A/5X,'I           RELATIVE PERMEABILITY REGION ',I2,'        ','   I'/5X,A/5X,A"
        "//5X,'    SG             KRG            KROG          PCOG '/5X,"
        "'                                            ',A12/5X,' ---------      ---------      ---------      --------')");
    rt::write(IOUNIT.IUPRN, HEAD, {TOP, EMPTY, TITLE_GAS_OIL, r, EMPTY, BOTTOM, UNITLB.LABEL(2)});
    for (int i = 1; i <= n; ++i) rt::write(IOUNIT.IUPRN, ROW, {S(i), A(i), B(i), P(i)});
}

void print_rock_box(int r) {
    static const rt::Format BOX(
        "(///5X,A/5X,A/5X,A/5X,'I           RELATIVE PERMEABILITY REGION ',I2,'        ','   I'/5X,A"
        "//5X,' ROCK COMPRESSIBILITY',A10,12X,E12.4//5X,' ROCK REFERENCE PRESSURE',A12,9X,F10.1)");
    rt::write(IOUNIT.IUPRN, BOX,
              {TOP, EMPTY, TITLE_ROCK, r, BOTTOM, UNITLB.LABEL(26), ROCK.RCOMP(r), UNITLB.LABEL(2), ROCK.REFP(r)});
}

// The end-point table of region r for the phases of the run: one row per corner state with its
// saturations and the relative permeabilities of the phases (So = 1 - Sw - Sg).
void print_end_point_table(int r) {
    static const rt::Format FRAME(
        "(///5X,A/5X,A/5X,A/5X,'I           RELATIVE PERMEABILITY REGION ',I2,'        ','   I'/5X,A/5X,A/5X,A/5X,A)");
    static const rt::Format FRAME_CONNATE(
        "(///5X,A/5X,A/5X,A/5X,'I           RELATIVE PERMEABILITY REGION ',I2,'        ','   I'/5X,A/5X,"
        "'I      CONNATE (INITIAL) WATER SATURATION ',F6.4,'     ',' I'/5X,A/5X,A/5X,A)");
    static const rt::Format HEAD("(//5X,A,A/5X,A,A/)");
    static const rt::Format ROW3("(5X,A15,3(4X,F9.5),1X,3(4X,F9.5))");
    static const rt::Format ROW2("(5X,A15,2(4X,F9.5),1X,2(4X,F9.5))");
    constexpr std::string_view OIL = "      OIL      ", GAS = "      GAS      ", WATER = "     WATER     ";
    constexpr std::string_view RULE2A = " --------------    ---------    ---------", RULE2B = "    ---------    --------- ";

    const auto& S = SATTAB;
    const double SWC = S.SWC(r), SWL = S.SWL(r), SGCR = S.SGCR(r), SORW = S.SORW(r), SORG = S.SORG(r);
    const int iu = IOUNIT.IUPRN;
    const bool water = GRIDMP.IWAT == 1, oil = GRIDMP.IOIL == 1, gas = GRIDMP.IGAS == 1;

    if (water && oil && gas) {
        rt::write(iu, FRAME, {TOP, EMPTY, TITLE_WATER_OIL_GAS, r, EMPTY, SEGREGATED, EMPTY, BOTTOM});
        rt::write(iu, HEAD,
                  {"  MOBILE PHASE        SW           SO           SG     ", "       KRW          KRO          KRG    ",
                   " --------------    ---------    ---------    --------- ", "    ---------    ---------    --------- "});
        struct Row {
            std::string_view label;
            double sw, so, sg, krw, kro, krg;
        };
        const Row rows[12] = {
            {OIL, SWC, 1.0 - SWC, 0.0, 0.0, S.KROE(r, 1), 0.0},
            {OIL, SWC, 1.0 - SWC - SGCR, SGCR, 0.0, S.KROE(r, 3), 0.0},
            {OIL, SWL, 1.0 - SWL, 0.0, 0.0, S.KROE(r, 2), 0.0},
            {OIL, SWL, 1.0 - SWL - SGCR, SGCR, 0.0, S.KROE(r, 4), 0.0},
            {GAS, SWC, SORG, 1.0 - SWC - SORG, 0.0, 0.0, S.KRGE(r, 3)},
            {GAS, SWC, 0.0, 1.0 - SWC, 0.0, 0.0, S.KRGE(r, 1)},
            {GAS, SWL, SORG, 1.0 - SWL - SORG, 0.0, 0.0, S.KRGE(r, 4)},
            {GAS, SWL, 0.0, 1.0 - SWL, 0.0, 0.0, S.KRGE(r, 2)},
            {WATER, 1.0 - SORW, SORW, 0.0, S.KRWE(r, 2), 0.0, 0.0},
            {WATER, 1.0 - SORW - SGCR, SORW, SGCR, S.KRWE(r, 4), 0.0, 0.0},
            {WATER, 1.0 - SGCR, 0.0, SGCR, S.KRWE(r, 3), 0.0, 0.0},
            {WATER, 1.0, 0.0, 0.0, S.KRWE(r, 1), 0.0, 0.0},
        };
        for (const Row& w : rows) rt::write(iu, ROW3, {w.label, w.sw, w.so, w.sg, w.krw, w.kro, w.krg});
        return;
    }

    // Two phases: two saturations and two relative permeabilities per row.
    struct Row {
        std::string_view label;
        double s1, s2, k1, k2;
    };
    std::array<Row, 4> rows;
    if (water && oil) {
        rt::write(iu, FRAME, {TOP, EMPTY, TITLE_WATER_OIL, r, EMPTY, SEGREGATED, EMPTY, BOTTOM});
        rt::write(iu, HEAD, {"  MOBILE PHASE        SW           SO    ", "       KRW          KRO    ", RULE2A, RULE2B});
        rows = {Row{OIL, SWC, 1.0 - SWC, 0.0, S.KROE(r, 1)}, Row{OIL, SWL, 1.0 - SWL, 0.0, S.KROE(r, 2)},
                Row{WATER, 1.0 - SORW, SORW, S.KRWE(r, 2), 0.0}, Row{WATER, 1.0, 0.0, S.KRWE(r, 1), 0.0}};
    } else if (water) {
        rt::write(iu, FRAME, {TOP, EMPTY, TITLE_WATER_GAS, r, EMPTY, SEGREGATED, EMPTY, BOTTOM});
        rt::write(iu, HEAD, {"  MOBILE PHASE        SW           SG    ", "       KRW          KRG    ", RULE2A, RULE2B});
        rows = {Row{GAS, SWC, 1.0 - SWC, 0.0, S.KRGE(r, 1)}, Row{GAS, SWL, 1.0 - SWL, 0.0, S.KRGE(r, 2)},
                Row{WATER, 1.0 - SGCR, SGCR, S.KRWE(r, 3), 0.0}, Row{WATER, 1.0, 0.0, S.KRWE(r, 1), 0.0}};
    } else {
        rt::write(iu, FRAME_CONNATE, {TOP, EMPTY, TITLE_OIL_GAS, r, EMPTY, SWC, SEGREGATED, EMPTY, BOTTOM});
        rt::write(iu, HEAD, {"  MOBILE PHASE        SO           SG    ", "       KRO          KRG    ", RULE2A, RULE2B});
        rows = {Row{OIL, 1.0 - SWC, 0.0, S.KROE(r, 1), 0.0}, Row{OIL, 1.0 - SWC - SGCR, SGCR, S.KROE(r, 3), 0.0},
                Row{GAS, SORG, 1.0 - SWC - SORG, 0.0, S.KRGE(r, 3)}, Row{GAS, 0.0, 1.0 - SWC, 0.0, S.KRGE(r, 1)}};
    }
    for (const Row& w : rows) rt::write(iu, ROW2, {w.label, w.s1, w.s2, w.k1, w.k2});
}

void print_banner(int IFDIST) {
    static const rt::Format BOX("(//5X,A/5X,A/5X,A/5X,A/)");
    static const rt::Format TEXT("(5X,A)");
    std::string_view title = "I             DISPERSED FLUID FLOW OPTION             I";
    std::vector<std::string_view> lines;
    switch (IFDIST) {
    case 0:
        lines = {"  POTENTIAL AND RELATIVE PERMEABILITY CALCULATIONS ", "  ASSUME FLUIDS ARE FULLY DISPERSED.  INITIAL ",
                 "  FLUID SATURATIONS ARE COMPUTED ASSUMING CAPILLARY-",
                 "  GRAVITY EQUILIBRIUM VALUES AT CELL CENTER."};
        break;
    case 1:
        title = "I         MIXED-SEGREGATED FLUID FLOW OPTION          I";
        lines = {"  POTENTIAL CALCULATIONS ASSUME FLUIDS ARE SEGREGATED",
                 "  AND IN GRAVITY EQUILIBRIUM.  RELATIVE PERMEABILITY",
                 "  CALCULATIONS ASSUME FLUIDS ARE FULLY DISPERSED.",
                 "  INITIAL FLUID SATURATIONS ARE COMPUTED USING AVERAGE",
                 "  CELL SATURATIONS, CORRECTLY ACCOUNTING FOR CONTACTS", "  IN CELLS, AND ASSUMING NO TRANSITION ZONE."};
        break;
    case 2:
        title = "I         FULLY-SEGREGATED FLUID FLOW OPTION          I";
        lines = {"  POTENTIAL AND RELATIVE PERMEABILITY CALCULATIONS ASSUME",
                 "  FLUIDS ARE SEGREGATED AND IN GRAVITY EQUILIBRIUM.",
                 "  INITIAL FLUID SATURATIONS ARE COMPUTED USING AVERAGE",
                 "  CELL SATURATIONS, CORRECTLY ACCOUNTING FOR CONTACTS", "  IN CELLS, AND ASSUMING NO TRANSITION ZONE."};
        break;
    default:
        lines = {"  POTENTIAL AND RELATIVE PERMEABILITY CALCULATIONS ", "  ASSUME FLUIDS ARE FULLY DISPERSED.",
                 "  INITIAL FLUID SATURATIONS ARE COMPUTED USING AVERAGE",
                 "  CELL SATURATIONS, CORRECTLY ACCOUNTING FOR CONTACTS", "  IN CELLS, AND ASSUMING NO TRANSITION ZONE."};
        break;
    }
    rt::write(IOUNIT.IUPRN, BOX, {TOP, EMPTY, title, BOTTOM});
    for (std::string_view line : lines) rt::write(IOUNIT.IUPRN, TEXT, {line});
}

// ---- Checks -------------------------------------------------------------------------------------

// Row checks of a table (rows 1..n: saturation, kr of the phase, kr of oil, Pc); the code of the
// last failing test, 0 when the table passes. `water` selects the water-table tests and codes.
int row_checks(bool water, int n, const Col& S, const Col& A, const Col& B, const Col& P) {
    int code = 0;
    if (S(1) < 0.0) code = water ? 1 : 3;
    if (A(1) < 0.0) code = water ? 5 : 7;
    for (int k = 2; k <= n; ++k) {
        if (S(k) <= S(k - 1)) code = water ? 16 : 17;
        if (A(k) < A(k - 1)) code = water ? 8 : 10;
        if (B(k) > B(k - 1)) code = 9;
        if (water ? P(k) > P(k - 1) : P(k) < P(k - 1)) code = water ? 11 : 12;
    }
    if (B(n) < 0.0) code = 6;
    if (S(n) > 1.0) code = water ? 2 : 4;
    return code;
}

// The row just before the first row with a positive A (0 when there is none or row 1 is already
// positive), and the first row with B exactly 0 (0 when there is none).
int last_zero_row(int n, const Col& A) {
    for (int k = 1; k <= n; ++k)
        if (A(k) > 0.0) return k - 1;
    return 0;
}
int first_exact_zero(int n, const Col& B) {
    for (int k = 1; k <= n; ++k)
        if (B(k) == 0.0) return k;
    return 0;
}

// ---- Rows beyond the fitted range --------------------------------------------------------------

// A row value within this relative distance of the value used differs by rounding only.
constexpr double ROUNDING = 9.5367431640625e-07;  // 2**-20, eight single-precision units

// The rows of a water table above its SORW row (krw) or of a gas table above its SORG row (krg)
// are not fitted: there the look-up continues the straight line of the last fitted segment, from
// `s_prev` to `s_end`. When a deck row up there (rows 1..count of `deck`, columns saturation and
// kr) differs from that line by more than rounding, one WARNING box names the card, the region and
// `s_end`, and gives the row's value against the value used at the highest such row.
void unused_rows_warning(bool water, int r, const rt::View3<double>& deck, int count, double s_prev,
                         double s_end) {
    int last = 0;
    double row = 0.0, used = 0.0;
    for (int i = 1; i <= count; ++i) {
        const double s = deck(1, i, r);
        if (!(s > s_end)) continue;
        double d = 0.0;
        const double v = deck(2, i, r);
        const double u = water ? look_krw(r, s, d) : look_krg(r, s, d);
        if (std::fabs(v - u) > ROUNDING * std::max(std::fabs(v), std::fabs(u))) last = i, row = v, used = u;
    }
    if (last == 0) return;

    static const rt::Format NOT_USED("(A,' OF REGION',I3,': ',A,' ROWS ABOVE ',A,' = ',F7.5,' ARE NOT USED.')");
    static const rt::Format LINE("('ABOVE IT ',A,' CONTINUES THE STRAIGHT LINE THROUGH THE ROWS AT ',A,' = ',F7.5,"
                                 "' AND ',F7.5,'.')");
    static const rt::Format VALUES("('AT ',A,' = ',F7.5,' THE TABLE GIVES ',A,' = ',A,'; THE RUN USES ',A,'.')");
    const std::string_view card = !water ? "OILGASPERM" : GRIDMP.IOIL == 1 ? "WATEROILPERM" : "WATERGASPERM";
    const std::string_view kr = water ? "KRW" : "KRG", sat = water ? "SW" : "SG";
    const auto bare = [](double v) {
        const std::string t = rt::fmt_g(v, 15, 7);
        const auto first = t.find_first_not_of(' ');
        return t.substr(first, t.find_last_not_of(' ') - first + 1);
    };
    write_sim_box(IOUNIT.IUDBG, SimBox::Warning,
                  {rt::format1(NOT_USED, {card, r, kr, sat, s_end}),
                   rt::format1(LINE, {kr, sat, s_prev, s_end}),
                   rt::format1(VALUES, {sat, deck(1, last, r), kr, bare(row), bare(used)})},
                  "THE RUN WILL CONTINUE.");
}

// ---- Table builds -------------------------------------------------------------------------------

struct Builder {
    Col X, Y;  // the fit points (1003 words each)
    double* TWORK;
    int NTWORK;

    // A lead point before the n - 1 data points already in positions 2..n.
    void lead(int n) {
        X(1) = X(2) - (X(n) - X(2)) / 1000.0;
        Y(1) = 0.0;
    }

    // Builds one table of region r from the n fit points; reports a failed build. False when
    // the table could not be built.
    bool build(int r, int n, double& X0, double& XR, block::SatCurve& SL, block::SatCurve& IN, int IPOS, int ISTART,
               std::string_view curve) const {
        const long need = 2L * n + 2004;
        if (NTWORK < need) workspace_stop("READKR", need, NTWORK, "THE PROGRAM IS STOPPING IN READKR.");
        int N = n;
        int IERR = 0;
        BLDTBL(N, MXTABL, X, Y, X0, XR, TluVec(&SL(1, r), MXTABL), TluVec(&IN(1, r), MXTABL), IERR, IPOS, ISTART,
               0, TluVec(TWORK, NTWORK));
        if (IERR > 2) {
            static const rt::Format CURVE("(5X,A//5X,A)");
            check_box(curve == CURVE_KRW || curve == CURVE_KROW || curve == CURVE_PCOW, r,
                      IERR + 16);
            rt::write(IOUNIT.IUDBG, CURVE, {curve, CLOSE_AFTER_DATA});
        }
        return IERR <= 2;
    }
};

// Row-count checks of a region's table; false (after its box) when the table cannot be used.
bool row_count_ok(bool water, int r, int count) {
    if (count == 0) {
        missing_box(water, r);
        return false;
    }
    if (count == 1) {
        few_rows_box(water, r);
        return false;
    }
    if (count > MXTABL) {
        many_rows_box(water, r);
        return false;
    }
    return true;
}

// ---- The passes ---------------------------------------------------------------------------------

struct Work {
    Col S, A, B, P;  // the table being processed: saturation, kr of the phase, kr of oil, Pc
    Builder fit;
    rt::View3<double> WO, GO;  // (column, row, region) as read
    int* NWOTAB;
    int* NGOTAB;
};

// Water pass of region r: false when the region is skipped.
bool water_pass(Work& w, int r) {
    const int count = w.NWOTAB[r - 1];
    if (!row_count_ok(true, r, count)) return false;
    Col &S = w.S, &A = w.A, &B = w.B, &P = w.P;
    for (int i = 1; i <= count; ++i) {
        S(i) = w.WO(1, i, r);
        A(i) = w.WO(2, i, r);
        B(i) = w.WO(3, i, r);
        P(i) = w.WO(4, i, r);
    }
    if (const int code = row_checks(true, count, S, A, B, P); code != 0) {
        check_box(true, r, code);
        return false;
    }

    // Characteristic rows: L the last row with krw still 0, U the first with krow exactly 0.
    const int L = last_zero_row(count, A);
    const int U = first_exact_zero(count, B);
    if (L < 1) {
        check_box(true, r, 13);
        return false;
    }
    if (U <= L) {  // no krow = 0 row, or none after the mobile water starts
        check_box(true, r, 14);
        return false;
    }

    // Completion at Sw = 1.
    int n = count;
    if (S(n) < 1.0) {
        ++n;
        S(n) = 1.0;
        B(n) = 0.0;
        P(n) = 0.0;
        A(n) = A(n - 1) + (1.0 - S(n - 1)) * (A(n - 1) - A(n - 2)) / (S(n - 1) - S(n - 2));
        if (A(n) < B(1)) A(n) = B(1);
    }

    SATTAB.SWL(r) = S(L);
    SATTAB.SORW(r) = 1.0 - S(U);
    if (SATTAB.SWC(r) < 0.0) SATTAB.SWC(r) = SATTAB.SWL(r);

    print_water_table(r, n, S, A, B, P);
    for (int i = 1; i <= n; ++i) P(i) = P(i) * UNITCV.CFPRES;

    Builder& f = w.fit;
    // krw from the SWL row up to the SORW row.
    int m = U - L + 2;
    for (int j = 2; j <= m; ++j) {
        f.X(j) = S(L + j - 2);
        f.Y(j) = A(L + j - 2);
    }
    f.lead(m);
    const bool krw_built =
        f.build(r, m, SATTAB.KRWX0(r), SATTAB.KRWXR(r), SATTAB.KRWSL, SATTAB.KRWIN, 0, 2, CURVE_KRW);

    // krow over -Sw, from the SORW row down to the SWL row.
    for (int j = 2; j <= m; ++j) {
        f.X(j) = -S(U - j + 2);
        f.Y(j) = B(U - j + 2);
    }
    f.lead(m);
    f.build(r, m, SATTAB.KROWX0(r), SATTAB.KROWXR(r), SATTAB.KROWSL, SATTAB.KROWIN, 1, 2, CURVE_KROW);

    // Pcow over -Sw, from the last row down to the SWL row.
    m = n - L + 1;
    for (int j = 1; j <= m; ++j) {
        f.X(j) = -S(n - j + 1);
        f.Y(j) = P(n - j + 1);
    }
    f.build(r, m, SATTAB.PCOWX0(r), SATTAB.PCOWXR(r), SATTAB.PCOWSL, SATTAB.PCOWIN, 0, 1, CURVE_PCOW);

    // End points on the fitted tables.
    double d = 0.0;
    SATTAB.KROE(r, 1) = look_krow(r, SATTAB.SWC(r), d);
    SATTAB.KROE(r, 2) = look_krow(r, SATTAB.SWL(r), d);
    SATTAB.KRWE(r, 2) = look_krw(r, 1.0 - SATTAB.SORW(r), d);
    SATTAB.KRWE(r, 1) = look_krw(r, 1.0, d);
    SATTAB.KRWE(r, 3) = SATTAB.KRWE(r, 1);
    SATTAB.KRWE(r, 4) = SATTAB.KRWE(r, 2);
    if (krw_built) unused_rows_warning(true, r, w.WO, count, S(U - 1), S(U));
    return true;
}

// Region of a run without water.
void no_water(int r) {
    if (SATTAB.SWC(r) < 0.0) {
        SATTAB.SWL(r) = 0.0;
        SATTAB.SWC(r) = 0.0;
    } else {
        SATTAB.SWL(r) = SATTAB.SWC(r);
    }
    print_connate_box(r);
    SATTAB.KROE(r, 1) = 1.0;
    SATTAB.KROE(r, 2) = 1.0;
    for (int c = 1; c <= 4; ++c) SATTAB.KRWE(r, c) = 0.0;
}

// Gas pass of region r (gas and oil present): false when the region is skipped.
bool gas_pass(Work& w, int r) {
    const int count = w.NGOTAB[r - 1];
    if (!row_count_ok(false, r, count)) return false;
    Col &S = w.S, &A = w.A, &B = w.B, &P = w.P;
    for (int i = 1; i <= count; ++i) {
        S(i) = w.GO(1, i, r);
        A(i) = w.GO(2, i, r);
        B(i) = w.GO(3, i, r);
        P(i) = w.GO(4, i, r);
    }
    if (const int code = row_checks(false, count, S, A, B, P); code != 0) {
        check_box(false, r, code);
        return false;
    }

    const double SWL = SATTAB.SWL(r);
    // C the last row with krg still 0, U the first with krog exactly 0, E the first at 1 - SWL.
    int C = last_zero_row(count, A);
    int U = first_exact_zero(count, B);
    int E = 0;
    for (int k = 1; k <= count && E == 0; ++k)
        if (S(k) >= 0.99999 - SWL) E = k;
    if (C < 1) {
        check_box(false, r, 18);
        return false;
    }
    if (U <= C) {  // no krog = 0 row, or none after the mobile gas starts
        check_box(false, r, 15);
        return false;
    }
    if (E == 1 && S(1) > 1.00001 - SWL) {  // no row before it to interpolate from
        check_box(false, r, 18);
        return false;
    }

    int n = count;
    if (E == 0) {
        // Completion at Sg = 1 - SWL.
        ++n;
        S(n) = 1.0 - SWL;
        A(n) = SATTAB.KROE(r, 1);
        B(n) = 0.0;
        P(n) = P(n - 1) + (S(n) - S(n - 1)) * (P(n - 1) - P(n - 2)) / (S(n - 1) - S(n - 2));
        if (P(n) < 0.0) P(n) = 0.0;
        E = n;
    } else if (S(E) > 1.00001 - SWL) {
        // Row E moved back to Sg = 1 - SWL.
        const double s = 1.0 - SWL;
        const double t = (s - S(E - 1)) / (S(E) - S(E - 1));
        A(E) = A(E - 1) + t * (A(E) - A(E - 1));
        P(E) = P(E - 1) + t * (P(E) - P(E - 1));
        B(E) = 0.0;
        S(E) = s;
    }
    if (S(1) > 0.0) {
        // A first row at Sg = 0.
        for (int i = n; i >= 1; --i) {
            S(i + 1) = S(i);
            A(i + 1) = A(i);
            B(i + 1) = B(i);
            P(i + 1) = P(i);
        }
        ++n;
        S(1) = 0.0;
        A(1) = 0.0;
        B(1) = SATTAB.KROE(r, 1);
        P(1) = 0.0;
        ++C;
        ++U;
        ++E;
    }

    SATTAB.SGCR(r) = S(C);
    SATTAB.SORG(r) = 1.0 - S(U) - SWL;

    print_gas_table(r, n, S, A, B, P);
    for (int i = 1; i <= n; ++i) P(i) = P(i) * UNITCV.CFPRES;

    Builder& f = w.fit;
    // krg from the SGCR row up to the SORG row.
    int m = U - C + 2;
    for (int j = 2; j <= m; ++j) {
        f.X(j) = S(C + j - 2);
        f.Y(j) = A(C + j - 2);
    }
    f.lead(m);
    const bool krg_built =
        f.build(r, m, SATTAB.KRGX0(r), SATTAB.KRGXR(r), SATTAB.KRGSL, SATTAB.KRGIN, 1, 2, CURVE_KRG);

    // krog over -Sg, from the SORG row down to the first row.
    m = U + 1;
    for (int j = 2; j <= m; ++j) {
        f.X(j) = -S(U - j + 2);
        f.Y(j) = B(U - j + 2);
    }
    f.lead(m);
    f.build(r, m, SATTAB.KROGX0(r), SATTAB.KROGXR(r), SATTAB.KROGSL, SATTAB.KROGIN, 1, 2, CURVE_KROG);

    // Pcgo from the first row up to the row at 1 - SWL.
    m = E;
    for (int j = 1; j <= m; ++j) {
        f.X(j) = S(j);
        f.Y(j) = P(j);
    }
    f.build(r, m, SATTAB.PCOGX0(r), SATTAB.PCOGXR(r), SATTAB.PCOGSL, SATTAB.PCOGIN, 0, 1, CURVE_PCOG);

    // End points on the fitted tables.
    double d = 0.0;
    const double SWC = SATTAB.SWC(r), SGCR = SATTAB.SGCR(r), SORG = SATTAB.SORG(r);
    SATTAB.KROE(r, 4) = look_krog(r, SGCR, d);
    SATTAB.KROE(r, 3) = look_krog(r, SGCR + SWC - SWL, d);
    SATTAB.KRGE(r, 1) = look_krg(r, 1.0 - SWC, d);
    SATTAB.KRGE(r, 2) = look_krg(r, 1.0 - SWL, d);
    SATTAB.KRGE(r, 3) = look_krg(r, 1.0 - SWC - SORG, d);
    SATTAB.KRGE(r, 4) = look_krg(r, 1.0 - SWL - SORG, d);
    if (GRIDMP.IWAT != 1) {
        SATTAB.SORW(r) = SATTAB.SORG(r);
    } else {
        SATTAB.KRWE(r, 3) = look_krw(r, 1.0 - SGCR, d);
        SATTAB.KRWE(r, 4) = look_krw(r, 1.0 - SGCR - SATTAB.SORW(r), d);
    }
    if (krg_built) unused_rows_warning(false, r, w.GO, count, S(U - 1), S(U));
    return true;
}

// Gas pass of the runs that lack gas or oil.
void gas_pass_two_phase(int r) {
    if (GRIDMP.IOIL == 1) {
        // Water-oil run.
        SATTAB.SGCR(r) = 0.0;
        SATTAB.SORG(r) = SATTAB.SORW(r);
        SATTAB.KROE(r, 3) = SATTAB.KROE(r, 1);
        SATTAB.KROE(r, 4) = SATTAB.KROE(r, 2);
        for (int c = 1; c <= 4; ++c) SATTAB.KRGE(r, c) = 0.0;
    } else {
        // Water-gas run: the krow slot holds krg.
        SATTAB.SGCR(r) = SATTAB.SORW(r);
        SATTAB.SORG(r) = 0.0;
        SATTAB.KROE(r, 3) = 0.0;
        SATTAB.KROE(r, 4) = 0.0;
        SATTAB.KRGE(r, 1) = SATTAB.KROE(r, 1);
        SATTAB.KRGE(r, 2) = SATTAB.KROE(r, 2);
        SATTAB.KRGE(r, 3) = SATTAB.KROE(r, 1);
        SATTAB.KRGE(r, 4) = SATTAB.KROE(r, 2);
        SATTAB.KRWE(r, 3) = SATTAB.KRWE(r, 2);
    }
}

// ---- End points of the segregated distribution -------------------------------------------------

// End-point mode, region r: the end points of the phases present as the cards give them, the
// corners an absent phase makes equal, the end-point table. False when a card was missing.
bool end_points_from_cards(int r, const rt::View3<double>& WO, const rt::View3<double>& GO, int NWOTAB,
                           int NGOTAB) {
    auto& S = SATTAB;
    const bool water = GRIDMP.IWAT == 1, oil = GRIDMP.IOIL == 1, gas = GRIDMP.IGAS == 1;
    bool complete = true;

    // KRWENDP counts 1 and KROENDP 2: an odd count has the water card, 2 or more the oil card.
    if (water) {
        if (NWOTAB % 2 != 0) {
            S.SWC(r) = WO(2, 1, r);
            S.SWL(r) = WO(2, 2, r);
            S.KRWE(r, 1) = WO(2, 3, r);
            S.KRWE(r, 2) = WO(2, 4, r);
            S.KRWE(r, 3) = WO(3, 1, r);
            S.KRWE(r, 4) = WO(3, 2, r);
        } else {
            end_point_line("WATER END POINT WAS MISSING FOR REGION ", r);
            complete = false;
        }
    } else {
        if (S.SWC(r) < 0.0) S.SWC(r) = 0.0;
        S.SWL(r) = S.SWC(r);
        for (int c = 1; c <= 4; ++c) S.KRWE(r, c) = 0.0;
    }

    if (oil) {
        if (NWOTAB >= 2) {
            S.SORW(r) = WO(1, 1, r);
            S.SORG(r) = WO(1, 2, r);
            S.KROE(r, 1) = WO(1, 3, r);
            S.KROE(r, 2) = WO(1, 4, r);
            S.KROE(r, 3) = WO(4, 1, r);
            S.KROE(r, 4) = WO(4, 2, r);
        } else {
            end_point_line("OIL END POINT KR DATA WAS MISSING FOR REGION ", r);
            complete = false;
        }
    } else {
        S.SORW(r) = S.SORG(r) = 0.0;
        for (int c = 1; c <= 4; ++c) S.KROE(r, c) = 0.0;
    }

    if (gas) {
        if (NGOTAB != 0) {
            S.SGCR(r) = GO(2, 1, r);
            S.KRGE(r, 1) = GO(2, 2, r);
            S.KRGE(r, 2) = GO(2, 3, r);
            S.KRGE(r, 3) = GO(3, 1, r);
            S.KRGE(r, 4) = GO(3, 2, r);
        } else {
            end_point_line("GAS END POINT KR DATA WAS MISSING FOR REGION ", r);
            complete = false;
        }
    } else {
        S.SGCR(r) = 0.0;
        for (int c = 1; c <= 4; ++c) S.KRGE(r, c) = 0.0;
    }

    // Corners that the absent phase makes equal.
    if (water && oil && !gas) {
        S.KRWE(r, 3) = S.KRWE(r, 1);
        S.KRWE(r, 4) = S.KRWE(r, 2);
        S.KROE(r, 3) = S.KROE(r, 1);
        S.KROE(r, 4) = S.KROE(r, 2);
        S.SORG(r) = S.SORW(r);
    } else if (water && gas && !oil) {
        S.KRWE(r, 2) = S.KRWE(r, 1);
        S.KRWE(r, 4) = S.KRWE(r, 3);
        S.KRGE(r, 3) = S.KRGE(r, 1);
        S.KRGE(r, 4) = S.KRGE(r, 2);
    } else if (oil && gas && !water) {
        S.KROE(r, 2) = S.KROE(r, 1);
        S.KROE(r, 4) = S.KROE(r, 3);
        S.KRGE(r, 2) = S.KRGE(r, 1);
        S.KRGE(r, 4) = S.KRGE(r, 3);
        S.SORW(r) = S.SORG(r);
    }
    print_end_point_table(r);
    return complete;
}

// The in-cell contacts need every balance that a cell of this run can reach to move its contact
// with the saturation (c < 0 for the water balances, c > 0 for the gas balances); end points
// such as SWL + SORW = 1 leave no mobile range and would place the contacts at a division by
// zero. Reports the region and sets INPERR = 2 when one fails.
void check_mobile_range(int r) {
    const ContactCoefficients c = contact_coefficients(r);
    const bool water = GRIDMP.IWAT == 1, oil = GRIDMP.IOIL == 1, gas = GRIDMP.IGAS == 1;
    std::vector<double> W, G;
    if (water && oil && gas) {
        W = {c.W1, c.W2, c.W3, c.W4, c.W5, c.W15, c.W16, c.W17};
        G = {c.G1, c.G2, c.G3, c.G4, c.G5};
    } else if (water && oil) {
        W = {c.W1, c.W2, c.W3};
    } else if (oil) {
        W = {c.W1, c.W2, c.W3};
        G = {c.G1, c.G2, c.G3};
    } else {
        W = {c.W15, c.W16, c.W17};
    }
    // Written so that a NaN fails as well.
    const bool ok = std::all_of(W.begin(), W.end(), [](double v) { return v < 0.0; }) &&
                    std::all_of(G.begin(), G.end(), [](double v) { return v > 0.0; });
    if (!ok) end_point_line("END POINTS LEAVE NO MOBILE SATURATION RANGE FOR REGION ", r, false);
}

}  // namespace

void READKR(double* SATCOL, double* KRACOL, double* KRBCOL, double* PCCOL, double* XFIT, double* YFIT,
            double* WOTAB, double* GOTAB, int* NWOTAB, int* NGOTAB, double* TWORK, int NTWORK) {
    const int nkr = GRIDMP.NKR;
    constexpr int COLUMN = MXTABL + 2;

    for (int r = 1; r <= nkr; ++r) SATTAB.SWC(r) = -9999.0;

    // The storage of the cards READKR takes without using: COREY and GASHYST coefficients,
    // CRITPERM codes and numbers (CR1 and CR2 kept apart), the table-form words.
    static rt::Array1<int, MXKREG> ICRTYP;
    static rt::Array2<double, 3, MXKREG> KRCOEF;
    static rt::Array1<double, MXKREG> CR1, CR2;
    int IWOFRM = 0, IGOFRM = 0;
    INPSTA.IRDST = ILKR(nkr, MXTABL, rt::View3<double>(WOTAB, 4, MXTABL, nkr),
                        rt::View3<double>(GOTAB, 4, MXTABL, nkr), rt::View1<double>(ROCK.RCOMP.data(), nkr),
                        rt::View1<double>(ROCK.REFP.data(), nkr), rt::View1<int>(NWOTAB, nkr),
                        rt::View1<int>(NGOTAB, nkr), rt::View1<int>(ICRTYP.data(), nkr),
                        rt::View2<double>(KRCOEF.data(), 3, nkr), rt::View1<double>(SATTAB.SWC.data(), nkr),
                        rt::View1<double>(CR1.data(), nkr), rt::View1<double>(CR2.data(), nkr), IWOFRM, IGOFRM);
    if (INPSTA.IRDST != 0) CLENUP(5);

    // Regions skipped by a check: their tables stay empty.
    std::array<bool, MXKREG + 1> skipped{};

    if (GRIDMP.IFDIST < 2) {
        Work w{Col(SATCOL, COLUMN),
               Col(KRACOL, COLUMN),
               Col(KRBCOL, COLUMN),
               Col(PCCOL, COLUMN),
               Builder{Col(XFIT, COLUMN), Col(YFIT, COLUMN), TWORK, NTWORK},
               rt::View3<double>(WOTAB, 4, MXTABL, nkr),
               rt::View3<double>(GOTAB, 4, MXTABL, nkr),
               NWOTAB,
               NGOTAB};
        for (int r = 1; r <= nkr; ++r) {
            if (GRIDMP.IWAT == 1) {
                if (!water_pass(w, r)) skipped[r] = true;
            } else {
                no_water(r);
            }
        }
        for (int r = 1; r <= nkr; ++r) {
            if (GRIDMP.IGAS == 1 && GRIDMP.IOIL == 1) {
                if (!gas_pass(w, r)) skipped[r] = true;
            } else {
                gas_pass_two_phase(r);
            }
        }
        // The mixed distribution places in-cell contacts with the end points of the tables.
        if (GRIDMP.IFDIST == 1)
            for (int r = 1; r <= nkr; ++r)
                if (!skipped[r]) check_mobile_range(r);
    } else {
        const rt::View3<double> WO(WOTAB, 4, MXTABL, nkr), GO(GOTAB, 4, MXTABL, nkr);
        for (int r = 1; r <= nkr; ++r)
            if (end_points_from_cards(r, WO, GO, NWOTAB[r - 1], NGOTAB[r - 1])) check_mobile_range(r);
    }

    // Rock compressibility, printed as given, then in 1/Pa and Pa.
    for (int r = 1; r <= nkr; ++r) {
        print_rock_box(r);
        ROCK.RCOMP(r) = ROCK.RCOMP(r) / UNITCV.CFPRES;
        ROCK.REFP(r) = ROCK.REFP(r) * UNITCV.CFPRES;
    }

    // Fluid distribution left open: dispersed, without a transition zone when no region has a
    // capillary pressure at either probe state.
    if (GRIDMP.IFDIST < 0) {
        GRIDMP.IFDIST = -1;
        for (int r = 1; r <= nkr && GRIDMP.IFDIST != 0; ++r) {
            if (skipped[r]) continue;
            double pcwo1 = 0.0, pcgo1 = 0.0, pcwo2 = 0.0, pcgo2 = 0.0;
            CAPPRE(r, SATTAB.SWC(r), 1.0 - SATTAB.SWC(r), pcwo1, pcgo1);
            CAPPRE(r, 1.0, 0.0, pcwo2, pcgo2);
            if (pcwo1 != 0.0 || pcgo1 != 0.0 || pcwo2 != 0.0 || pcgo2 != 0.0) GRIDMP.IFDIST = 0;
        }
    }

    print_banner(GRIDMP.IFDIST);

    if (INPSTA.INPERR > 0) CLENUP(5);
}
