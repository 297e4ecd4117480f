// The recurrent report of PRORUL on CASE.PRN (what a recurrent block changed) and the well
// records of newly completed wells on CASE.GRI.
#include <algorithm>
#include <string>
#include <string_view>

#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "simulator/deck/calendar.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/step_control.hpp"
#include "simulator/wells/prorul_parts.hpp"
#include "simulator/state/wells.hpp"

namespace {

// The skin column of a completion line holds this value when no skin was given, and
// new_or_modified prints such a skin as 0.0.
constexpr double DEFAULT = -99999.0;  // a value given as '#'

// Indexed by producer_control, not by the raw code: index 0 covers any code below 1, and codes
// above 8 are clamped to 8. For example, code 1 prints "FIXED BHP " as a target and " MIN BHP  "
// as a constraint. Every entry is ten characters, to fill the A10 fields of the rate row.
const std::string_view PRODUCER_TARGET[] = {" SHUT IN  ", "FIXED BHP ", "TOT Q(RES)",
                                            "Q(OIL+WAT)", " Q(WATER) ", "  Q(OIL)  ",
                                            "  Q(GAS)  ", "FIXED WHP ", " DRAWDOWN "};
const std::string_view PRODUCER_CONSTRAINT[] = {"   NONE   ", " MIN BHP  ", "MAX Q(RES)",
                                                "MAX Q(O+W)", "MAX Q(WAT)", "MAX Q(OIL)",
                                                "MAX Q(GAS)", " MIN WHP  ", "MAX DRAWDN"};
// Indexed by the idx that injector_control derives from the code, not by the code itself: code 3
// gives 3 or 4, code 4 gives 6 and code 7 gives 5.
const std::string_view INJECTOR_TARGET[] = {" SHUT IN  ", "FIXED BHP ", "TOT Q(RES)", " Q(WATER) ",
                                            "  Q(GAS)  ", "FIXED WHP ", " BUILDUP  "};
const std::string_view INJECTOR_CONSTRAINT[] = {"   NONE   ", " MAX BHP  ", "MAX Q(RES)",
                                                "MAX Q(WAT)", "MAX Q(GAS)", " MAX WHP  ",
                                                "MAX BLDUP "};

// Indexed by the OUTFLG item number (1..33). output_options never prints entry 0 or the empty
// entries 25 to 29, and it skips 20 to 22 as well.
const std::string_view MAP_NAMES[34] = {
    "",
    "WATER POTENTIAL    ", "OIL POTENTIAL      ", "GAS POTENTIAL      ", "CELL PRESSURE      ",
    "WATER SATURATION   ", "OIL SATURATION     ", "GAS SATURATION     ", "WATER VISCOSITY    ",
    "OIL VISCOSITY      ", "GAS VISCOSITY      ", "WATER REL PERM     ", "OIL REL PERM       ",
    "GAS REL PERM       ", "WATER FVF          ", "OIL FVF            ", "GAS FVF            ",
    "WATER DENSITY      ", "OIL DENSITY        ", "GAS DENSITY        ", "WATER VELOCITY     ",
    "OIL VELOCITY       ", "GAS VELOCITY       ", "SOLUTION GAS RATIO ", "BUBBLE POINT PRESS ",
    "", "", "", "", "",
    "DEPTH TO WOC       ", "DEPTH TO GOC       ", "DEPTH CHANGE IN WOC", "DEPTH CHANGE IN GOC"};

// Fills the value and unit fields of a well with no control, and the top-completion field of a
// well with no completion.
const std::string BLANK12(12, ' ');

const std::string& label(int k) { return UNITLB.LABEL(k); }

std::string f12(double v) { return rt::fmt_f(v, 12, 2); }
// A negative economic limit means none. The scaled lambda in producers keeps negatives out of the
// unit conversion, so they still reach this check negative.
std::string limit_text(double v) { return v < 0.0 ? std::string("    NO LIMIT") : f12(v); }

// A box title: underscores, then lines framed by I, each title centred in the 53 columns.
void title_box(int u, std::initializer_list<std::string_view> titles) {
    // Each title is centred by its left padding: a 28-character title gets (53 - 28) / 2 = 12
    // blanks, then is padded to 53. A title longer than 53 gets no padding and is cut at 53.
    static const rt::Format LINE("(5X,A)");
    static const rt::Format FRAMED("(5X,'I',A53,'I')");
    rt::write(u, LINE, {std::string(55, '_')});
    rt::write(u, FRAMED, {std::string(53, ' ')});
    for (std::string_view t : titles) {
        std::string s((53 - std::min<std::size_t>(t.size(), 53)) / 2, ' ');
        s.append(t);
        s.resize(53, ' ');
        rt::write(u, FRAMED, {s});
    }
    rt::write(u, FRAMED, {std::string(53, '_')});
    rt::write_record(u, "");
}

// A section of the report: two empty lines, then its title box.
void section_box(int u, std::string_view title) {
    rt::write_record(u, "");
    rt::write_record(u, "");
    title_box(u, {title});
}

// I, J, K of the well's first completion, or blanks for a well without one.
std::string top_completion(int w) {
    const block::WELIDX& X = WELIDX;
    // IWCOMP(w) indexes the well's first entry in ICMP/JCMP/KCMP. Its three I4 fields make the 12
    // characters that the A12 field of the rate row and limit row expects.
    if (X.NWCOMP(w) < 1) return BLANK12;
    const int c = X.IWCOMP(w);
    return rt::fmt_i(X.ICMP(c), 4) + rt::fmt_i(X.JCMP(c), 4) + rt::fmt_i(X.KCMP(c), 4);
}

// ---- rate tables --------------------------------------------------------------------------------
struct control_text {
    // `name` points into one of the static tables above. value and unit are blanks when the
    // control has no value.
    std::string_view name;
    std::string value;
    std::string unit;
};

// The drawdown (or build-up) limit of well w under `name`.
control_text drawdown(std::string_view name, int w) {
    // Producers print this limit as MAX DRAWDN and injectors as MAX BLDUP, both converted out of
    // internal units with CFPRES.
    return {name, f12(WELRL.DDMAX(w) / UNITCV.CFPRES), label(2)};
}

// The column heads of a rate table; `factor` heads the last column over "FACTOR".
std::string rate_head(std::string_view factor) {
    // The Format is built at run time, and each caller keeps it in a function-level static. Both
    // callers pass 9-character texts ("FREE WELL", "VOID REPL"), which keeps the head aligned with
    // the 152-dash rule.
    return "(/5X,'WELL NAME   TOP COMPLETION   TARGET     TARGET',17X,'CONSTRAINT   CONSTRAINT',"
           "17X,'FLOW TABLE   " + std::string(factor) + "'/"
           "5X,'              I   J   K       TYPE',31X,'TYPE',34X,'NUMBER       FACTOR'/"
           "5X,152('-'))";
}

// A rate table's section box and column heads.
void rate_table(int u, std::string_view title, const rt::Format& HEAD) {
    section_box(u, title);
    rt::write(u, HEAD, {});
}

// One well's line of a rate table, and the drawdown constraint on a line of its own when
// `second` is given.
void rate_row(int u, int w, const control_text& target, const control_text& cons,
              const std::string& factor, const control_text* second) {
    // Column count: 5X, A10, 1X, A12, 2X, A10, 1X, A12, 1X, A12 and 2X end at column 68. The
    // constraint name therefore starts at column 69, and SECOND's 68X puts the drawdown line under
    // the constraint columns.
    static const rt::Format ROW(
        "(5X,A10,1X,A12,2X,A10,1X,A12,1X,A12,2X,A10,1X,A12,1X,A12,4X,A5,5X,A8)");
    static const rt::Format SECOND("(68X,A10,1X,A12,1X,A12)");
    // " NONE" has the five characters of the I5 table number, so both cases fill the A5 field.
    const std::string table = WELCTL.IFLTAB(w) > 0 ? rt::fmt_i(WELCTL.IFLTAB(w), 5) : " NONE";
    rt::write(u, ROW, {well_name(w), top_completion(w), target.name, target.value, target.unit,
                       cons.name, cons.value, cons.unit, table, factor});
    if (second) rt::write(u, SECOND, {second->name, second->value, second->unit});
}

// ---- producers ----------------------------------------------------------------------------------

control_text producer_control(int code, double P, double Q, double DD, bool constraint) {
    const block::UNITCV& U = UNITCV;
    // A code below 1 returns the index-0 name with blank value and unit.
    const int idx = code < 1 ? 0 : std::min(code, 8);
    control_text t{constraint ? PRODUCER_CONSTRAINT[idx] : PRODUCER_TARGET[idx], BLANK12, BLANK12};
    if (code < 1) return t;
    // Codes 1 and 7 show the pressure P, code 8 the drawdown DD, code 6 a gas rate (CFGRAT), and
    // the other codes a liquid rate (CFLRAT).
    if (code == 1 || code == 7) {
        t.value = f12(P / U.CFPRES);
        t.unit = label(2);
    } else if (code == 8) {
        t.value = f12(DD / U.CFPRES);
        t.unit = label(2);
    } else if (code == 6) {
        t.value = f12(Q / U.CFGRAT);
        t.unit = label(23);
    } else {
        t.value = f12(Q / U.CFLRAT);
        t.unit = label(14);
    }
    return t;
}

void producers(int u, rt::View1<int> list, int n) {
    const block::WELRL& R = WELRL;
    const block::WELCTL& C = WELCTL;
    const block::UNITCV& U = UNITCV;
    static const rt::Format HEAD(rate_head("FREE WELL"));
    // The sum runs over every producer with IFREEW = 1, not only the listed ones. Each free well's
    // factor is its share: FREEFC values 2 and 6 print 0.2500 and 0.7500. A sum that is not
    // positive prints 0.0000.
    double free_sum = 0.0;
    for (int w = 1; w <= WELIDX.NWELLS; ++w)
        if (WELIDX.IWTYPE(w) == 1 && C.IFREEW(w) == 1) free_sum += R.FREEFC(w);

    rate_table(u, "PRODUCTION WELL RATE DATA", HEAD);
    for (int i = 1; i <= n; ++i) {
        const int w = list(i);
        const int itarg = C.ITARG(w);
        const control_text target =
            producer_control(itarg, R.PTARG(w), R.QTARG(w), R.DDMAX(w), false);
        control_text cons = producer_control(C.ICONS(w), R.PCONS(w), R.QCONS(w), R.DDMAX(w), true);
        // A well with no constraint code but a drawdown flag shows its drawdown limit in the
        // constraint columns instead of NONE. A drawdown target (code 8) already shows that limit,
        // so it is left out.
        if (C.ICONS(w) == 0 && C.IDDCMP(w) != 0 && itarg != 8) cons = drawdown(PRODUCER_CONSTRAINT[8], w);
        std::string factor = "   NONE ";
        if (C.IFREEW(w) == 1) factor = free_sum <= 0.0 ? "  0.0000" : rt::fmt_f(R.FREEFC(w) / free_sum, 8, 4);
        const control_text second = drawdown(PRODUCER_CONSTRAINT[8], w);
        // The extra drawdown line is needed only when a constraint code takes the constraint
        // columns and the drawdown flag is also set.
        rate_row(u, w, target, cons, factor,
                 itarg != 8 && C.ICONS(w) > 0 && C.IDDCMP(w) > 0 ? &second : nullptr);
    }

    // Economic limits of the same wells.
    static const rt::Format LIMITS_HEAD(
        "(/5X,'WELL NAME   TOP COMPLETION     MINIMUM OIL RATE    MINIMUM GAS RATE  ',"
        "'  MAXIMUM WATER-OIL   MAXIMUM GAS-OIL     MAXIMUM WATER-GAS'/"
        "5X,'              I   J   K',9X,A12,4X,A12,4X,'      RATIO     ',A12,'  RATIO  ',"
        "3X,A12,'  RATIO'/5X,125('-'))");
    static const rt::Format LIMITS("(5X,A10,1X,A12,1X,5(1X,A12,4X))");
    const block::ECOLIM& E = ECOLIM;
    section_box(u, "ECONOMIC LIMITS FOR PRODUCTION WELLS");
    rt::write(u, LIMITS_HEAD, {label(24), label(23), label(18), label(25)});
    // MAXWOR is printed as stored. MAXWGR is multiplied by CFGVOL/CFLVOL, where the other limits
    // are divided by their factors.
    auto scaled = [](double v, double f) { return v < 0.0 ? v : v * f; };
    for (int i = 1; i <= n; ++i) {
        const int w = list(i);
        rt::write(u, LIMITS,
                  {well_name(w), top_completion(w), limit_text(scaled(E.MINOIL(w), 1.0 / U.CFLRAT)),
                   limit_text(scaled(E.MINGAS(w), 1.0 / U.CFGRAT)), limit_text(E.MAXWOR(w)),
                   limit_text(scaled(E.MAXGOR(w), 1.0 / U.CFGOR)),
                   limit_text(scaled(E.MAXWGR(w), U.CFGVOL / U.CFLVOL))});
    }
}

// ---- injectors ----------------------------------------------------------------------------------
control_text injector_control(int w, int code, double P, double Q, bool constraint) {
    const block::UNITCV& U = UNITCV;
    const block::WELRL& R = WELRL;
    int idx = 0;
    // The water part of the stream's rate, negated into output units. For example, Q = -500 with
    // FLUIDC(w, 1) = 1 and CFLRAT = 1 gives water = 500.
    const double water = -(Q * R.FLUIDC(w, 1) / U.CFLRAT);
    // Code 3 maps to the water-rate entries when the water part is positive, and otherwise to the
    // gas-rate entries with the gas part FLUIDC(w, 3). Any code not listed, 0 included, keeps idx
    // 0 and blank fields.
    if (code == 1) idx = 1;
    else if (code == 2) idx = 2;
    else if (code == 3) idx = water > 0.0 ? 3 : 4;
    else if (code == 4) idx = 6;
    else if (code == 7) idx = 5;
    control_text t{constraint ? INJECTOR_CONSTRAINT[idx] : INJECTOR_TARGET[idx], BLANK12, BLANK12};
    // The switch goes by idx: 1 and 5 show the pressure P, 6 the build-up limit DDMAX, 2 the total
    // rate negated, and 3 and 4 the water or gas part.
    switch (idx) {
        case 1:
        case 5:
            t.value = f12(P / U.CFPRES), t.unit = label(2);
            break;
        case 6:
            t.value = f12(R.DDMAX(w) / U.CFPRES), t.unit = label(2);
            break;
        case 2:
            t.value = f12(-(Q / U.CFLRAT)), t.unit = label(14);
            break;
        case 3:
            t.value = f12(water), t.unit = label(14);
            break;
        case 4:
            t.value = f12(-(Q * R.FLUIDC(w, 3) / U.CFGRAT)), t.unit = label(23);
            break;
        default:
            break;
    }
    return t;
}

void injectors(int u, rt::View1<int> list, int n) {
    const block::WELRL& R = WELRL;
    const block::WELCTL& C = WELCTL;
    const block::UNITCV& U = UNITCV;
    static const rt::Format HEAD(rate_head("VOID REPL"));
    rate_table(u, "INJECTION WELL RATE DATA", HEAD);
    for (int i = 1; i <= n; ++i) {
        const int w = list(i);
        const int itarg = C.ITARG(w);
        const control_text target = injector_control(w, itarg, R.PTARG(w), R.QTARG(w), false);
        control_text cons = injector_control(w, C.ICONS(w), R.PCONS(w), R.QCONS(w), true);
        // Mirrors the producer rule, with the build-up target (code 4) standing for drawdown.
        if (C.ICONS(w) == 0 && C.IDDCMP(w) != 0 && itarg != 4) cons = drawdown(INJECTOR_CONSTRAINT[6], w);
        // Unlike producers, the printed factor is FREEFC itself, not its share of a sum.
        const std::string factor = C.IFREEW(w) == 1 ? rt::fmt_f(R.FREEFC(w), 8, 4) : "   NONE ";
        const control_text second = drawdown(INJECTOR_CONSTRAINT[6], w);
        // The second line here needs IDDCMP to equal 1, where the producer table accepts any
        // positive flag.
        rate_row(u, w, target, cons, factor,
                 itarg != 4 && C.IDDCMP(w) == 1 && C.ICONS(w) > 0 ? &second : nullptr);
    }

    static const rt::Format STREAM_HEAD(
        "(//5X,'RELATIVE SURFACE INJECTION RATES'//"
        "5X,'WELL NAME',10X,'WATER',8X,'OIL',10X,'GAS'/15X,3(1X,A12)/5X,49('-'))");
    static const rt::Format STREAM("(5X,A10,3F13.2)");
    rt::write(u, STREAM_HEAD, {label(14), label(24), label(23)});
    for (int i = 1; i <= n; ++i) {
        const int w = list(i);
        // Each stream part is converted to surface output units, then scaled so the largest is
        // 100. Converted parts 0.8, 0 and 0.2 print as 100, 0 and 25. When the largest is 0, zeros
        // are printed instead of dividing by it.
        double a = R.FLUIDC(w, 1) / U.CFLRAT, b = R.FLUIDC(w, 2) / U.CFLRAT,
               c = R.FLUIDC(w, 3) / U.CFGRAT;
        const double big = std::max({a, b, c});
        if (big == 0.0) {
            a = b = c = 0.0;
        } else {
            a = a * 100.0 / big, b = b * 100.0 / big, c = c * 100.0 / big;
        }
        rt::write(u, STREAM, {well_name(w), a, b, c});
    }
}

// ---- wells --------------------------------------------------------------------------------------
void previously_defined(int u, rt::View1<int> list, int n) {
    const block::WELIDX& X = WELIDX;
    const block::UNITCV& U = UNITCV;
    // Covers the wells in the list, which are wells with completions that this block's completion
    // lines do not name. Each is printed with all NWCOMP(w) completions from IWCOMP(w) on, PI
    // converted with CFTRAN.
    static const rt::Format WELL("(//5X,'WELL: ',A10//5X,'BHP REFERENCE DEPTH = ',F8.1,1X,A12)");
    static const rt::Format HEAD(
        "(/5X,'COMPLETION LOCATIONS       WELL INDEX'/5X,'   I    J    K',10X,A12/5X,37('-'))");
    static const rt::Format ROW("(5X,I4,I5,I5,E14.5)");
    rt::write_record(u, "");
    title_box(u, {"WELL LOCATIONS AND PRODUCTION/INJECTION INDICIES",
                  "FOR PREVIOUSLY DEFINED WELLS"});
    for (int i = 1; i <= n; ++i) {
        const int w = list(i);
        rt::write(u, WELL, {well_name(w), WELRL.DATUM(w) / U.CFLEN, label(1)});
        rt::write(u, HEAD, {label(3)});
        for (int c = X.IWCOMP(w); c < X.IWCOMP(w) + X.NWCOMP(w); ++c)
            rt::write(u, ROW, {X.ICMP(c), X.JCMP(c), X.KCMP(c), WELRL.PI(c) / U.CFTRAN});
    }
}

// Walks the block's completion groups. The completion index c runs in step with the group's
// non-heat lines, starting at the well's first completion.
void new_or_modified(int u, const card_buffer& CMP) {
    const block::WELIDX& X = WELIDX;
    const block::UNITCV& U = UNITCV;
    static const rt::Format WELL("(//5X,'WELL: ',A10//5X,'BHP REFERENCE DEPTH = ',F8.1,1X,A12)");
    static const rt::Format HEAD(
        "(/5X,'COMPLETION LOCATIONS     WELL INDEX        WELL        EQUIVALENT',"
        "'        WELL KH       SKIN        TOP PERF      BOTTOM PERF    KR'/"
        "5X,'   I    J    K',9X,'            ',7X,'RADIUS      CELL RADIUS ',"
        "6X,'          ',6X,'FACTOR       DEPTH          DEPTH       REGION'/"
        "19X,A12,3X,A12,2X,A12,3X,A12,14X,A12,2X,A12/5X,150('-'))");
    static const rt::Format COMPUTED(
        "(5X,I4,2I5,2X,E14.5,2X,F9.4,5X,F9.2,5X,E12.5,2X,F9.4,5X,F9.1,5X,F9.1,5X,I4)");
    static const rt::Format ENTERED("(5X,I4,2I5,2X,E14.5,58X,F9.1,5X,F9.1,5X,I4)");
    rt::write_record(u, "");
    title_box(u, {"WELL LOCATIONS AND PRODUCTION/INJECTION INDICIES", "FOR NEW OR MODIFIED WELLS"});
    for_each_completion_group(CMP, [&](int w, int first, int end) {
        rt::write(u, WELL, {well_name(w), WELRL.DATUM(w) / U.CFLEN, label(1)});
        rt::write(u, HEAD, {label(3), label(1), label(1), label(16), label(1), label(1)});
        int c = X.IWCOMP(w);
        for (int k = first; k < end; ++k) {
            // Heat-coefficient lines are skipped before the increment of c, so they do not take up
            // a completion.
            if (CMP.I(5, k) == HEAT_LINE) continue;
            // Lines beyond the well's NWCOMP(w) completions print nothing, though c still advances
            // past them.
            if (c < X.IWCOMP(w) + X.NWCOMP(w)) {
                const double top = CMPKR.PERFTP(c) / U.CFLEN, bottom = CMPKR.PERFBT(c) / U.CFLEN;
                const double pi = WELRL.PI(c) / U.CFTRAN;
                // A line whose column 2 is positive prints the short row, whose 58 blank columns
                // replace the radius, cell radius, KH and skin. Any other line prints the computed
                // row.
                if (CMP.R(2, k) > 0.0) {
                    rt::write(u, ENTERED, {X.ICMP(c), X.JCMP(c), X.KCMP(c), pi, top, bottom,
                                           WELCTL.KRCMP(c)});
                } else {
                    const int a = X.NCMPCL(c);
                    // An unset radius prints 1.0. A KH given on the line is printed as given,
                    // while the cell's CELLKH is converted with CFKH.
                    const double rw = CMP.R(5, k) > 0.0 ? CMP.R(5, k) : 1.0;
                    const double kh = CMP.R(7, k) > 0.0 ? CMP.R(7, k) : TRANS.CELLKH(a) / U.CFKH;
                    const double skin = CMP.R(6, k) == DEFAULT ? 0.0 : CMP.R(6, k);
                    rt::write(u, COMPUTED, {X.ICMP(c), X.JCMP(c), X.KCMP(c), pi, rw,
                                            TRANS.CELLRE(a) / U.CFLEN, kh, skin, top, bottom,
                                            WELCTL.KRCMP(c)});
                }
            }
            ++c;
        }
    });
}

// ---- parameters, output options, next block -------------------------------------------------------
void parameters(int u) {
    const block::UNITCV& U = UNITCV;
    const block::NRTOL& N = NRTOL;
    const block::RUNCTL& RC = RUNCTL;
    static const rt::Format TOLERANCES(
        "(//5X,'NEWTON ITERATION CONVERGENCE TOLERANCES'/"
        "/5X,'  PRESSURE         BHP    SATURATION  RELATIVE MB ERROR'/5X,A12,A12/"
        "5X,F10.3,2X,F10.3,F10.4,4X,F10.5)");
    static const rt::Format MIXING(
        "(//5X,'VERTICAL MIXING ZONE FOR SEGREGATED OPTION'/"
        "/5X,'   MIXING ZONE FOR VERTICAL KR CALCULATION = ',F8.5,' FRACTION OF CELL THICKNESS')");
    static const rt::Format CONTROL(
        "(//5X,'NEWTON ITERATION CONTROL PARAMETERS FOR TIME STEP'/"
        "/5X,'   MAXDP     MAXDS     MINIT     MAXIT    MAXCUT'/5X,A12/"
        "5X,F8.2,F10.4,I8,I10,I10)");
    static const rt::Format TABLES(
        "(//5X,'NEWTON ITERATION CONTROL PARAMETERS FOR FLOW TABLES'/"
        "/5X,'    FTOL   MAXITF'/5X,A12/5X,F8.2,I9)");
    static const rt::Format STEPS(
        "(//5X,'TIME STEP SELECTION PARAMETERS'/"
        "/5X,'     DTMIN     DTMAX     DPERR     DSERR       EPT     EPMOL  DEVIATION'/"
        "5X,A12,A12/5X,6F10.3,I3)");
    section_box(u, "ITERATION AND TIME STEP PARAMETERS");
    rt::write(u, TOLERANCES, {label(2), label(2), N.PTOL / U.CFPRES, N.PTOLW / U.CFPRES, N.STOL,
                              N.RMBTOL});
    // The mixing-zone line is printed only when GRIDMP.IFDIST is above 0.
    if (GRIDMP.IFDIST > 0) rt::write(u, MIXING, {N.DZMIX});
    rt::write(u, CONTROL, {label(2), N.MAXDP / U.CFPRES, N.MAXDS, RC.MINIT, RC.MAXIT, RC.MAXCUT});
    rt::write(u, TABLES, {label(2), N.FTOL / U.CFPRES, RC.MAXITF});
    // The last column prints ITSNRM + 1. apply_run_controls sets ITSNRM to 1 when the TSSEL card's
    // second value is 2 and to 0 otherwise, so the column shows 2 or 1.
    rt::write(u, STEPS, {label(5), label(5), TSCTL.DTMIN / U.CFTIME, TSCTL.DTMAX / U.CFTIME,
                         TSCTL.DPERR / U.CFPRES, TSCTL.DSERR, TSCTL.EPT / U.CFPRES, TSCTL.EPMOL,
                         TSCTLI.ITSNRM + 1});
}

// Decodes an IOFREQ code: 0 never, -9999 the next time card only, -1 every time card, n > 0 every
// n steps. Any other negative code is both: -5 gives "AT EVERY TIME CARD AND EVERY   5 TIMESTEPS".
std::string frequency_choice(int code) {
    static const rt::Format EVERY("('AT EVERY ',I3,' TIMESTEPS')");
    static const rt::Format BOTH("('AT EVERY TIME CARD AND EVERY ',I3,' TIMESTEPS')");
    if (code == 0) return "NEVER";
    if (code == -9999) return "AT NEXT TIME CARD ONLY";
    if (code == -1) return "AT EVERY TIME CARD";
    if (code > 0) return rt::format1(EVERY, {code});
    return rt::format1(BOTH, {-code});
}

void output_options(int u) {
    static const std::string_view LABELS[7] = {
        "  PRINTER MAPS ................. ", "  WELL SUMMARIES ............... ",
        "  COMPLETION SUMMARIES ......... ", "  MATERIAL BALANCE SUMMARIES ... ",
        "  PLV GRAPHICS RECORDS ......... ", "  X-Y PLOT RECORDS ............. ",
        "  RECOVERY RECORDS ............. "};
    static const rt::Format LINE("(5X,A)");
    // The '+' record overprints the line just written, which puts each choice beside its label.
    static const rt::Format CHOICE("('+',38X,A)");
    static const rt::Format ITEM("(15X,A)");
    section_box(u, "OUTPUT FREQUENCY OPTIONS");
    // IOFREQ items 1..7 match LABELS in order. The empty record comes only before the first label.
    for (int i = 1; i <= 7; ++i) {
        if (i == 1) rt::write_record(u, "");
        rt::write(u, LINE, {LABELS[i - 1]});
        rt::write(u, CHOICE, {frequency_choice(OUTCTL.IOFREQ(i))});
    }
    section_box(u, "RECURRENT PRINTER MAP OPTIONS");
    // Items print in this order, with 23 and 24 after 7. Items not listed are never printed even
    // when flagged.
    for (int k : {1, 2, 3, 4, 5, 6, 7, 23, 24, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 30,
                  31, 32, 33})
        if (OUTCTL.OUTFLG(k, 2) > 0) rt::write(u, ITEM, {MAP_NAMES[k]});
}

void next_block(int u) {
    static const rt::Format NEXT("(5X,'NEXT RECURRENT AT ',F10.2,A12)");
    static const rt::Format DATE("(5X,'( ',A11,' )')");
    // TNEXT is shown in output time units with the label(5) unit, together with the calendar date
    // elapsed_date gives for it.
    const double d = TSTEPS.TNEXT / UNITCV.CFTIME;
    std::string date;
    elapsed_date(TSTEPS.TNEXT, date);
    rt::write_record(u, "");
    rt::write_record(u, "");
    rt::write(u, NEXT, {d, label(5)});
    rt::write(u, DATE, {date});
}

}  // namespace

void recurrent_report(const report_flags& flags, const card_buffer& CMP, bool rules,
                      rt::View1<int> WCMPFL, rt::View1<int> WPRDFL, rt::View1<int> WINJFL) {
    // With no section flagged, nothing is written: no page mark and no next-block line.
    if (!(flags.voidage_pressure || flags.parameters || flags.output_options || flags.wells ||
          flags.producers || flags.injectors))
        return;
    const int u = IOUNIT.IUPRN;
    const block::WELIDX& X = WELIDX;
    const block::UNITCV& U = UNITCV;

    // The lists: wells given no completion line in this block, producers, injectors.
    int nprev = 0, nprod = 0, ninj = 0;
    // A well joins the previous-wells list when it has completions but no non-heat completion line
    // of this block names it.
    if (flags.wells) {
        for (int w = 1; w <= X.NWELLS; ++w) {
            if (X.NWCOMP(w) <= 0) continue;
            bool named = false;
            for (int k = 1; k <= CMP.count; ++k)
                if (CMP.I(5, k) != HEAT_LINE && CMP.I(1, k) == w) named = true;
            // The lists are filled from index 1 and counted by nprev, nprod and ninj. PRORUL
            // clears them before the first block it applies in a call.
            if (!named) WCMPFL(++nprev) = w;
        }
    }
    // Once producers or injectors are flagged, every well of that type is listed, not only those
    // the block changed.
    for (int w = 1; w <= X.NWELLS; ++w) {
        if (flags.producers && X.IWTYPE(w) == 1) WPRDFL(++nprod) = w;
        if (flags.injectors && X.IWTYPE(w) == 2) WINJFL(++ninj) = w;
    }

    // 1, 2.
    rt::write_record(u, "1");
    if (flags.voidage_pressure) {
        const double p = WELRL.PVOID;
        static const rt::Format AT("(5X,' PRESSURE AT WHICH REPLACED VOIDAGE IS CALCULATED = ',F10.2,A12)");
        static const rt::Format LINE("(5X,A)");
        rt::write_record(u, "");
        title_box(u, {"VOIDAGE REPLACEMENT PRESSURE"});
        // PVOID's sign chooses the text: a positive value is printed as the pressure, zero means
        // injector BHP, and a negative value means average reservoir pressure.
        if (p > 0.0)
            rt::write(u, AT, {p / U.CFPRES, label(2)});
        else if (p == 0.0)
            rt::write(u, LINE, {"      REPLACED VOIDAGE CALCULATED AT INJECTOR BHP      "});
        else
            rt::write(u, LINE, {" REPLACED VOIDAGE CALCULATED AT AVE. RESERVOIR PRESSURE"});
    }

    // 3.
    if (flags.wells) {
        if (nprev > 0) previously_defined(u, WCMPFL, nprev);
        if (CMP.count > 0) new_or_modified(u, CMP);
        // The graphics records cover only the wells with completion lines in this block. Each gets
        // a name, completion count and type record, then one I J K record per completion.
        if (OUTCTL.GRIOPN != 0) {
            static const rt::Format WELL("(A10,10X,2I10)");
            static const rt::Format COMPLETION("(3I10)");
            const int g = IOUNIT.IUGRI;
            for_each_completion_group(CMP, [&](int w, int, int) {
                rt::write(g, WELL, {well_name(w), X.NWCOMP(w), X.IWTYPE(w)});
                for (int c = X.IWCOMP(w); c < X.IWCOMP(w) + X.NWCOMP(w); ++c)
                    rt::write(g, COMPLETION, {X.ICMP(c), X.JCMP(c), X.KCMP(c)});
            });
        }
    }

    // 4.
    if (rules && (WELCTL.IFLDTG == 5 || WELCTL.IFLDTG == 6)) {
        static const rt::Format FIELD("(5X,A,F10.0,1X,A12)");
        rt::write_record(u, "");
        if (WELCTL.IFLDTG == 5)
            rt::write(u, FIELD, {"FIELD TARGET OIL RATE = ", WELRL.QFIELD / U.CFLRAT, label(24)});
        else
            rt::write(u, FIELD, {"FIELD TARGET GAS RATE = ", WELRL.QFIELD / U.CFGRAT, label(23)});
    }

    // 5 to 7.
    if (nprod > 0) producers(u, WPRDFL, nprod);
    if (ninj > 0) injectors(u, WINJFL, ninj);

    // 8 to 10.
    if (flags.parameters) parameters(u);
    if (flags.output_options) output_options(u);
    // The next-block line ends every report that is written.
    next_block(u);
}
