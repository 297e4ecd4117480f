// KOVRA_INITIALIZE: writes "KOVRA.deck" for one forward run of a member: the fixed case (five
// wells, English units, one water-oil table) with the member's porosity and permeabilities, on a
// rerun its saturations and pressures, and a TIME card with the run's end time.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "driver/driver.hpp"
#include "driver/parametr.hpp"
#include "runtime/runtime.hpp"

namespace {

// A fixed record: its text, padded with blanks (or cut) to its width.
struct Fixed {
    // put cuts text to this many characters and pads it with blanks up to it. For example,
    // "SIMULATOR  KOVRA" has 16 characters and goes out unchanged.
    int width;
    // Must end in a null character, because its length is measured from a string_view built on it.
    const char* text;
};

// Steps 1 to 24.
constexpr Fixed HEADER[] = {
    {16, "SIMULATOR  KOVRA"},
    {1, "*"},
    {60, "***********************************************************"},
    {17, "TITLE   BASE CASE"},
    {50, "TITLE   2D SYNTHETIC CASE: 1 INJECTOR, 4 PRODUCERS"},
    {60, "***********************************************************"},
    {1, "*"},
    {19, "START    1-JAN-1990"},
    {1, "*"},
    {14, "UNITS  ENGLISH"},
    {1, "*"},
    {17, "EQNSOLVER  DIRECT"},
    {1, "*"},
    {36, "*EQNSOLVER  CGL  50  0.000001  10  1"},
    {1, "*"},
    {40, "*             NEW RUN   NEW RESTART FILE"},
    {31, "RESTART         -1            0"},
    {1, "*"},
    {50, "FORMULATION   OW   DISPERSED"},
    {1, "*"},
    {50, "*            KR-REGIONS  MATERIAL BALANCE REGIONS"},
    {50, "NREGIONS          1                 1"},
    {1, "*"},
    {50, "*          NX   NY   NZ"},
};
// Steps 26 to 123.
constexpr Fixed TO_POROSITY[] = {
    {1, "*"},
    {50, "*==============================="},
    {50, "* Output Specification Data"},
    {50, "*==============================="},
    {1, "*"},
    {50, "MAPORIENT     XZ"},
    {1, "*"},
    {50, "MAPSRECUR"},
    {50, "              PRESS     WSAT      OSAT"},
    {50, "*             ORELPERM  WRELPERM"},
    {1, "*"},
    {1, "*"},
    {50, "XYPLOT"},
    {10, "    WELLS"},
    {25, "*   WELLS  REGION  FIELD"},
    {1, "*"},
    {1, "*"},
    {16, "MAPFREQ       2"},
    {16, "WELLFREQ      2"},
    {16, "XYPLOTFREQ    2"},
    {1, "*"},
    {18, "IDEBUG        1"},
    {1, "*"},
    {50, "*-------------------------------------------------"},
    {50, "*                   FLUID PROPERTIES"},
    {50, "*-------------------------------------------------"},
    {50, "*         PRES    WDEN   WVIS   WFVF    WCOMP"},
    {60, "WATPROP  4014.7  1.000  1.010  1.0070  2.70E-06"},
    {1, "*"},
    {60, "*-----------------------------------------------------------"},
    {60, "OILPROP      0.74"},
    {70, "*-----------------------------------------------------------------"},
    {70, "*    PRESSURE     FVF     VISC        RS       COMPO        DV"},
    {70, "      500.00     1.20     0.9138    0.17474  9.28E-06    2.21E-04"},
    {70, "*-----------------------------------------------------------------"},
    {60, "GASPROP      0.06494"},
    {60, "*-----------------------------------------------------------"},
    {60, "*    PRESSURE     FVF     VISC"},
    {60, "*     600.0      4.51    0.0115"},
    {1, "*"},
    {60, "*-----------------------------------------------------------"},
    {60, "*                RELATIVE PERMEABILITY"},
    {70, "*-----------------------------------------------------------------"},
    {1, "*"},
    {70, "*             SW         KRW       KROW           PCOW     REGION"},
    {70, "*            ----       -----     ------         ------   --------"},
    {60, "WATEROILPERM"},
    {60, "              0.20      0.00000    0.80000        0.0"},
    {60, "              0.25      0.00278    0.67222        0.0"},
    {60, "              0.30      0.01111    0.55556        0.0"},
    {60, "              0.35      0.02500    0.45000        0.0"},
    {60, "              0.40      0.04444    0.35556        0.0"},
    {60, "              0.45      0.06944    0.27222        0.0"},
    {60, "              0.50      0.10000    0.20000        0.0"},
    {60, "              0.55      0.13611    0.13889        0.0"},
    {60, "              0.60      0.17778    0.08889        0.0"},
    {60, "              0.65      0.22500    0.05000        0.0"},
    {60, "              0.70      0.27778    0.02222        0.0"},
    {60, "              0.75      0.33611    0.00556        0.0"},
    {60, "              0.80      0.40000    0.00000        0.0"},
    {60, "*==========================================================="},
    {60, "*            ROCK COMPRESS.  REF.PRESS.   REGION"},
    {60, "RCOMPRESS         0.0         500.0         1"},
    {1, "*"},
    {60, "*-----------------------------------------------------------"},
    {60, "*                     INITIALIZATION"},
    {60, "*-----------------------------------------------------------"},
    {1, "*"},
    {60, "*              DEPTH       PRESSURE     WO CONTACT  BUB.PT.P"},
    {60, "UNDERSATEQ1   3800.0        2500.0        4000.0       282.0"},
    {1, "*"},
    {60, "*-----------------------------------------------------------"},
    {60, "*                       ARRAY DATA"},
    {60, "*-----------------------------------------------------------"},
    {1, "*"},
    {60, "DXA"},
    {60, "    ALL  =  30.0"},
    {1, "*"},
    {1, "*"},
    {60, "DYA"},
    {60, "    ALL  =  30.0"},
    {1, "*"},
    {60, "*==========================================================="},
    {1, "*"},
    {60, "TDEPTH"},
    {60, "   ALL  =  3800.0"},
    {60, "*==========================================================="},
    {1, "*"},
    {1, "*"},
    {60, "GROSS"},
    {60, "    ALL  =  20.0"},
    {60, "*==========================================================="},
    {1, "*"},
    {60, "NET"},
    {60, "    ALL  =  20.0"},
    {60, "*==========================================================="},
    {1, "*"},
    {60, "POROSITY"},
};
// Steps 126 to 128.
constexpr Fixed TO_XPERM[] = {
    {60, "*==========================================================="},
    {1, "*"},
    {60, "XPERM"},
};
// Steps 131 to 132.
constexpr Fixed TO_YPERM[] = {
    {1, "*"},
    {60, "YPERM"},
};
// Steps 135 to 140.
constexpr Fixed TO_ZPERM[] = {
    {60, "*==========================================================="},
    {60, "*=    NOTE:  THE VERTICAL PERMEABILITIES CORRESPOND TO:   =="},
    {60, "*=                    KV/KH = 0.2                         =="},
    {60, "*==========================================================="},
    {1, "*"},
    {60, "ZPERM"},
};
// Steps 143 to 155.
constexpr Fixed TO_WATERSAT[] = {
    {1, "*"},
    {60, "*==========================================================="},
    {1, "*"},
    {60, "KRREGION"},
    {60, "    ALL  =  1"},
    {1, "*"},
    {60, "*==========================================================="},
    {1, "*"},
    {60, "*zqx MBREGION"},
    {60, "*zqx  LAYER 1   =     1"},
    {1, "*"},
    {60, "*==========================================================="},
    {60, "WATERSAT"},
};
// Steps 159 to 160.
constexpr Fixed TO_OILSAT[] = {
    {60, "*==========================================================="},
    {60, "OILSAT"},
};
// Steps 164 to 164.
constexpr Fixed AFTER_OILSAT[] = {
    {60, "*==========================================================="},
};
// Steps 168 to 260.
constexpr Fixed RECURRENT[] = {
    {60, "*==========================================================="},
    {60, "*==========================================================="},
    {60, "*==                    RECURRENT DATA"},
    {60, "*=="},
    {60, "*==========================================================="},
    {1, "*"},
    {1, "*"},
    {60, "*            TIME"},
    {60, "*---------------------------------------------- TIME"},
    {60, "TIME         0.00"},
    {1, "*"},
    {60, "*              DT"},
    {60, "*---------------------------------------------- TSSET"},
    {60, "TSSET         0.1"},
    {1, "*"},
    {60, "*             DTMIN         DTMAX"},
    {60, "*---------------------------------------------- TSLIM"},
    {60, "TSLIM          0.001         120.0"},
    {1, "*"},
    {60, "*----------------------------------------------------"},
    {60, "*                    NRCONVPARM"},
    {60, "*----------------------------------------------------"},
    {60, "*           MAXIT  MAXCUT  MAXDS  MAXDP  DZMIX"},
    {60, "NRCONVPARM   15      3      0.1   100.0   0.10"},
    {1, "*"},
    {60, "*----------------------------------------------------"},
    {60, "*                    NRCONVTOL"},
    {60, "*----------------------------------------------------"},
    {60, "*           RMBTOL PTOL  STOL FTOL MAXITF"},
    {60, "NRCONVTOL   0.001  1.5  0.02  4.5   50"},
    {1, "*"},
    {60, "*======================================================"},
    {60, "*      This section has data on well information"},
    {60, "*======================================================"},
    {1, "*"},
    {60, "*------------------------------------------------"},
    {60, "*    PRODUCER1 WELL DEF. & COMPLETION DETAILS"},
    {60, "*------------------------------------------------"},
    {60, "WELLDEF       PROD1"},
    {1, "*"},
    {60, "WELLCOMP      PROD1"},
    {60, "*    I    J    K     PI      RW    SKIN"},
    {60, "     9    5    1     -1   0.14585"},
    {60, "*------------------------------------------------"},
    {60, "*    PRODUCER2 WELL DEF. & COMPLETION DETAILS"},
    {60, "*------------------------------------------------"},
    {60, "WELLDEF       PROD2"},
    {1, "*"},
    {60, "WELLCOMP      PROD2"},
    {60, "*    I    J    K     PI      RW    SKIN"},
    {60, "     9   45    1     -1   0.14585"},
    {60, "*------------------------------------------------"},
    {60, "*    PRODUCER3 WELL DEF. & COMPLETION DETAILS"},
    {60, "*------------------------------------------------"},
    {60, "WELLDEF       PROD3"},
    {1, "*"},
    {60, "WELLCOMP      PROD3"},
    {60, "*    I    J    K     PI      RW    SKIN"},
    {60, "    41   45    1     -1   0.14585"},
    {60, "*------------------------------------------------"},
    {60, "*    PRODUCER4 WELL DEF. & COMPLETION DETAILS"},
    {60, "*------------------------------------------------"},
    {60, "WELLDEF       PROD4"},
    {1, "*"},
    {60, "WELLCOMP      PROD4"},
    {60, "*    I    J    K     PI      RW    SKIN"},
    {60, "    41    5    1     -1   0.14585"},
    {60, "*------------------------------------------------"},
    {60, "*    INJECTOR WELL DEF. & COMPLETION DETAILS"},
    {60, "*------------------------------------------------"},
    {60, "WELLDEF       INJ"},
    {1, "*"},
    {60, "WELLCOMP      INJ"},
    {60, "*    I    J    K     PI      RW    SKIN"},
    {60, "    25   25    1     -1   0.14585"},
    {60, "*------------------------------------------------"},
    {60, "*        PRODUCER TARGETS & CONSTRAINTS"},
    {60, "*------------------------------------------------"},
    {60, "MINBHP  PROD1   500.0  TARGET"},
    {60, "MINBHP  PROD2   500.0  TARGET"},
    {60, "MINBHP  PROD3   500.0  TARGET"},
    {60, "MINBHP  PROD4   500.0  TARGET"},
    {1, "*"},
    {60, "*------------------------------------------------"},
    {60, "*        INJECTOR TARGETS & CONSTRAINTS"},
    {60, "*------------------------------------------------"},
    {60, "FLUIDCOMP  INJ  0.0  1.0  0.0"},
    {60, "MAXWATINJ  INJ  2500.0  TARGET"},
    {60, "MAXBHPINJ  INJ  3500.0"},
    {1, "*"},
    {60, "*zqx VOIDAGE  INJ  1.0"},
    {1, "*"},
    {60, "*=============================================="},
};

// Rewritten from its start on every call, and named in the finiteness checks and open errors.
constexpr const char* DECK_FILE = "KOVRA.deck";

// The wells of the deck: one WELLDEF card each.
constexpr int deck_wells() {
    // Counts the RECURRENT records that begin with WELLDEF, at compile time. Five do (PROD1 to
    // PROD4 and INJ). Lines that start with "*", such as the WELL DEF. banners, are not counted.
    int n = 0;
    for (const Fixed& r : RECURRENT)
        if (std::string_view(r.text).starts_with("WELLDEF")) ++n;
    return n;
}

// The double nearest to single-precision 0.2, not the double 0.2. So a permeability of 100 gives
// about 20.0000003, which F10.3 prints as 20.000.
constexpr double KV_KH = 0.20000000298023224;  // 0.2 in single precision

template <std::size_t N>
void put(const Fixed (&records)[N]) {
    // Each entry becomes one line: the text is cut to its width if longer, then blank-padded to
    // that width. For example, {10, "    WELLS"} has nine characters and gains one trailing blank.
    for (const Fixed& r : records) {
        const std::string_view t(r.text);
        rt::write_record(unit::DECK, rt::padded(t.substr(0, std::min<std::size_t>(t.size(), r.width)), r.width));
    }
}

// One-record form, used for the cards chosen at run time: the uniform saturations, PRESS and STOP.
void put(int width, const char* text) {
    const Fixed one[] = {{width, text}};
    put(one);
}

// Writes the range that covers the whole grid before each array. For nx = ny = 50 and nz = 1, it
// writes "  CELLS    1  50   1  50   1   1  =".
void block_header() {
    static const rt::Format F("(A8,6I4,A3)");
    const PARAMETR& p = parametr;
    rt::write(unit::DECK, F, {"  CELLS ", 1, p.nx, 1, p.ny, 1, p.nz, "  ="});
}

// One value per cell, I fastest, then J, then K.
template <class Value>
void cell_values(const rt::Format& f, Value value) {
    const PARAMETR& p = parametr;
    for (int k = 1; k <= p.nz; ++k)
        for (int j = 1; j <= p.ny; ++j)
            for (int i = 1; i <= p.nx; ++i) {
                const double v = value(j, i, k);
                check_finite_out(DECK_FILE, v);
                rt::write(unit::DECK, f, {v});
            }
}

}  // namespace

// Facts about the deck most recently written: its well count and the end time as read back from
// its TIME card. Both are set at the end of each KOVRA_INITIALIZE.
deck_facts last_deck;

bool time_card_fits(double days) {
    // Checks the same F5.1 field the TIME card uses, where a value that does not fit prints as
    // asterisks. For example, 365.0 fits, but 1000.0 needs six characters, and 999.96 rounds up to
    // it.
    return std::isfinite(days) && rt::fmt_f(days, 5, 1).find('*') == std::string::npos;
}

// Checks that days equals itself rounded to tenths. For example, 30.5 passes, but 30.25 gives
// round(302.5) = 303, so 30.3, and fails.
bool one_decimal(double days) { return days == std::round(10.0 * days) / 10.0; }

// Both together mean the TIME card prints days without overflow or dropped digits.
bool time_card_holds(double days) { return time_card_fits(days) && one_decimal(days); }

// Writes the deck blocks in a fixed order. perm feeds XPERM and YPERM unchanged and feeds ZPERM
// scaled by KV_KH. run_flag 0 writes uniform saturations. Any other value writes the member's
// saturations, and only -1 also writes a PRESS array.
void KOVRA_INITIALIZE(const darray<double>& perm, const darray<double>& poro,
                      const darray<double>& pres, const darray<double>& soil, double run_len,
                      int run_flag) {
    static const rt::Format GRID_SIZE("(A10,3I5)");
    // Porosity gets five decimals, while permeabilities, saturations and pressures get three.
    static const rt::Format PORO_VALUE("(F10.5)");
    static const rt::Format CELL_VALUE("(F10.3)");
    // "TIME " fills the A5 field, and run_len then takes five columns with one decimal.
    static const rt::Format END_TIME("(A5,F5.1)");
    const PARAMETR& p = parametr;

    // Opened at its start, so any earlier deck is replaced rather than extended.
    if (const int rc = rt::open(unit::DECK, DECK_FILE, rt::Form::Text, rt::Position::Start); rc != 0)
        open_error(DECK_FILE, rc);
    put(HEADER);
    // "MODELSIZE " is exactly ten characters for the A10 field, followed by nx, ny and nz in five
    // columns each.
    rt::write(unit::DECK, GRID_SIZE, {"MODELSIZE ", p.nx, p.ny, p.nz});
    put(TO_POROSITY);
    block_header();
    cell_values(PORO_VALUE, [&](int j, int i, int k) { return poro(j, i, k); });
    put(TO_XPERM);
    block_header();
    cell_values(CELL_VALUE, [&](int j, int i, int k) { return perm(j, i, k); });
    put(TO_YPERM);
    block_header();
    cell_values(CELL_VALUE, [&](int j, int i, int k) { return perm(j, i, k); });
    put(TO_ZPERM);
    block_header();
    cell_values(CELL_VALUE, [&](int j, int i, int k) { return KV_KH * perm(j, i, k); });
    put(TO_WATERSAT);
    // Only a run_flag of 0 gives uniform saturations: water at .20 here and oil at .80 below.
    if (run_flag == 0) {
        put(60, "    ALL = .20");
    } else {
        block_header();
        // Water saturation is written as 1 - soil for each cell, so the two saturation arrays are
        // complements before rounding.
        cell_values(CELL_VALUE, [&](int j, int i, int k) { return 1.0 - soil(j, i, k); });
    }
    put(TO_OILSAT);
    if (run_flag == 0) {
        put(60, "    ALL = .80");
    } else {
        block_header();
        cell_values(CELL_VALUE, [&](int j, int i, int k) { return soil(j, i, k); });
    }
    put(AFTER_OILSAT);
    // Only a run_flag of -1 adds the member's pressures. Other nonzero flags write saturations
    // without a PRESS array.
    if (run_flag == -1) {
        put(60, "PRESS");
        block_header();
        cell_values(CELL_VALUE, [&](int j, int i, int k) { return pres(j, i, k); });
    }
    put(RECURRENT);
    // run_len is checked for being finite before formatting, as every cell value is.
    check_finite_out(DECK_FILE, run_len);
    // For example, a run_len of 60.0 gives "TIME  60.0". The text is built first so that it can be
    // both written and parsed.
    const std::string time_card = rt::format1(END_TIME, {"TIME ", run_len});
    rt::write_record(unit::DECK, time_card);
    put(4, "STOP");
    rt::close(unit::DECK);
    last_deck.wells = deck_wells();
    // end_time is set to 0 first. It is then read from the characters after "TIME ", so it holds
    // the time as printed: a run_len of 60.04 is recorded as 60.0.
    last_deck.end_time = 0.0;
    rt::read_free(std::string_view(time_card).substr(5), {last_deck.end_time});
}
