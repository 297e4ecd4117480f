// The wells and completions of a recurrent block: new wells, the WELLCOMP lines (completion
// ranges, cell-to-completion lists, perforations, productivity indexes), datum depths, and the
// check of the total PI of the wells given completions.
#include <algorithm>
#include <cmath>

#include "runtime/format.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/limits.hpp"
#include "simulator/wells/prorul_parts.hpp"
#include "simulator/state/wells.hpp"

namespace {

// The WELLCOMP card of well w that the completion checks blame.
std::string completion_card(int w) {
    std::string name = well_name(w);
    name.erase(name.find_last_not_of(' ') + 1);
    return "WELLCOMP " + name;
}

constexpr double DEFAULT = -99999.0;  // a value not given on the card

const rt::Format MAX_COMPLETIONS(
    "(5X,'WELL ',A10,':  MAXIMUM NUMBER OF COMPLETIONS EXCEEDED.'/"
    "5X,'INCREASE MXWCOM PARAMETER AND RERUN.')");

// ---- the cell-to-completion lists ---------------------------------------------------------------

// Removes k entries from entry p on; the sublists of cells after cell a move down with them.
void list_remove(int p, int k, int a) {
    block::WELIDX& X = WELIDX;
    for (int e = p; e + k <= X.NLIST; ++e) {
        X.LSTWEL(e) = X.LSTWEL(e + k);
        X.LSTCMP(e) = X.LSTCMP(e + k);
    }
    for (int e = X.NLIST - k + 1; e <= X.NLIST; ++e) X.LSTWEL(e) = X.LSTCMP(e) = 0;
    X.NLIST -= k;
    for (int n = a + 1; n <= GRIDMP.NACT; ++n)
        if (X.LSTHED(n) > 0) X.LSTHED(n) -= k;
}

// Inserts k entries (wel[i], cmp[i]) at entry p; the sublists of cells after cell a move up.
// Entries beyond the list's room are not stored (the completion overflow is reported).
void list_insert(int p, int k, int a, const int* wel, const int* cmp) {
    block::WELIDX& X = WELIDX;
    if (X.NLIST + k > MXLIST) return;
    for (int e = X.NLIST; e >= p; --e) {
        X.LSTWEL(e + k) = X.LSTWEL(e);
        X.LSTCMP(e + k) = X.LSTCMP(e);
    }
    for (int i = 0; i < k; ++i) {
        X.LSTWEL(p + i) = wel[i];
        X.LSTCMP(p + i) = cmp[i];
    }
    X.NLIST += k;
    for (int n = a + 1; n <= GRIDMP.NACT; ++n)
        if (X.LSTHED(n) > 0) X.LSTHED(n) += k;
}

// Enters completion c of well w, in active cell a, into the lists.
void list_add(int w, int c, int a) {
    block::WELIDX& X = WELIDX;
    if (X.LSTHED(a) == 0) {
        // A new sublist before that of the next cell holding one, or at the end.
        int p = X.NLIST + 1;
        for (int n = a + 1; n <= GRIDMP.NACT; ++n) {
            if (X.LSTHED(n) > 0) {
                p = X.LSTHED(n);
                break;
            }
        }
        if (X.NLIST + 2 > MXLIST) return;
        const int wel[2] = {w, 0};
        const int cmp[2] = {c, 0};
        list_insert(p, 2, a, wel, cmp);
        X.LSTHED(a) = p;
    } else {
        int p = X.LSTHED(a);
        while (X.LSTWEL(p) != 0 && X.LSTWEL(p) < w) ++p;
        list_insert(p, 1, a, &w, &c);
    }
}

// Takes completion c of well w out of the lists.
void list_drop(int w, int c) {
    block::WELIDX& X = WELIDX;
    const int a = X.NCMPCL(c);
    if (a < 1) return;
    const int h = X.LSTHED(a);
    if (h < 1) return;
    if (X.LSTWEL(h + 1) == 0) {
        list_remove(h, 2, a);
        X.LSTHED(a) = 0;
        return;
    }
    for (int e = h; X.LSTWEL(e) != 0; ++e) {
        if (X.LSTWEL(e) == w) {
            list_remove(e, 1, a);
            return;
        }
    }
}

// ---- the completion arrays ----------------------------------------------------------------------

// Copies completion `from` into slot `to` in every per-completion array.
void move_completion(int from, int to) {
    block::WELIDX& X = WELIDX;
    X.ICMP(to) = X.ICMP(from);
    X.JCMP(to) = X.JCMP(from);
    X.KCMP(to) = X.KCMP(from);
    X.NCMPCL(to) = X.NCMPCL(from);
    WELRL.PI(to) = WELRL.PI(from);
    WELCTL.KRCMP(to) = WELCTL.KRCMP(from);
    CMPKR.PERFTP(to) = CMPKR.PERFTP(from);
    CMPKR.PERFBT(to) = CMPKR.PERFBT(from);
    GEOEXP.RW(to) = GEOEXP.RW(from);
    GEOEXP.SKIN(to) = GEOEXP.SKIN(from);
}

int last_completion() {
    const int n = WELIDX.NWELLS;
    return WELIDX.IWCOMP(n) + WELIDX.NWCOMP(n) - 1;
}

// Removes the m completions of well w (steps 3.1 to 3.3).
void remove_completions(int w, int m) {
    block::WELIDX& X = WELIDX;
    const int first = X.IWCOMP(w);
    for (int c = first; c < first + m; ++c) list_drop(w, c);
    for (int e = 1; e <= X.NLIST; ++e)
        if (X.LSTCMP(e) > first) X.LSTCMP(e) -= m;
    if (w < X.NWELLS) {
        const int old_last = std::min(last_completion(), MXWCOM);
        for (int v = w + 1; v <= X.NWELLS; ++v) X.IWCOMP(v) -= m;
        for (int c = first + m; c <= old_last; ++c) move_completion(c, c - m);
    }
    X.NWCOMP(w) = 0;
}

// Makes room for n completions of well w before the completions of the wells after it (step 4).
void open_room(int w, int n) {
    block::WELIDX& X = WELIDX;
    const int first = X.IWCOMP(w);
    const int old_last = std::min(last_completion(), MXWCOM);
    for (int v = w + 1; v <= X.NWELLS; ++v) X.IWCOMP(v) += n;
    if (last_completion() > MXWCOM)
        well_error(MAX_COMPLETIONS, {well_name(w)}, completion_card(w));
    // From the top down; nothing moves past the last slot.
    for (int c = old_last; c >= first; --c)
        if (c + n <= MXWCOM) move_completion(c, c + n);
    for (int e = 1; e <= X.NLIST; ++e)
        if (X.LSTCMP(e) >= first) X.LSTCMP(e) += n;
}

// The perforated interval of completion c (line j of well w) in grid cell g; returns the
// perforated fraction of the cell.
double perforate(int w, int j, int c, int g, double top_value, double bottom_value) {
    static const rt::Format TOP_OUT(
        "(5X,'WELL ',A10,' COMPLETION ',I3,':  DEPTH TO TOP PERF IS OUT OF RANGE.'/"
        "5X,' TOP PERF DEPTH: ',F10.1,' CELL TOP DEPTH: ',F10.1,' CELL BOTTOM DEPTH: ',F10.1)");
    static const rt::Format BOTTOM_OUT(
        "(5X,'WELL ',A10,' COMPLETION ',I3,':  DEPTH TO BOTTOM PERF IS OUT OF RANGE.'/"
        "5X,' BOTTOM PERF DEPTH: ',F10.1,' CELL TOP DEPTH: ',F10.1,' CELL BOTTOM DEPTH: ',F10.1)");
    static const rt::Format BOTTOM_ABOVE_TOP(
        "(5X,'WELL ',A10,' COMPLETION ',I3,':  DEPTH TO BOTTOM PERF IS LESS THAN DEPTH TO TOP "
        "PERF.'/5X,' BOTTOM PERF DEPTH: ',F10.1,' TOP PERF DEPTH: ',F10.1)");
    const double L = UNITCV.CFLEN;
    const double gross = DEPTHS.GROSS(g);
    const double t0 = DEPTHS.DEPTH(g) - gross / 2.0;
    const double b0 = DEPTHS.DEPTH(g) + gross / 2.0;
    const double e = 0.05000000074505806 * gross;  // 0.05 in single precision

    if (top_value == DEFAULT) {
        CMPKR.PERFTP(c) = t0;
    } else {
        const double top = top_value * L;
        if (top >= b0 || top < t0 - e) {
            well_error(TOP_OUT, {well_name(w), j, top / L, t0 / L, b0 / L}, completion_card(w));
            CMPKR.PERFTP(c) = t0;
        } else {
            CMPKR.PERFTP(c) = std::max(t0, top);
        }
    }
    if (bottom_value == DEFAULT) {
        CMPKR.PERFBT(c) = b0;
    } else {
        const double bottom = bottom_value * L;
        if (bottom <= t0 || bottom > b0 + e) {
            well_error(BOTTOM_OUT, {well_name(w), j, bottom / L, t0 / L, b0 / L},
                       completion_card(w));
            CMPKR.PERFBT(c) = b0;
        } else {
            CMPKR.PERFBT(c) = std::min(b0, bottom);
        }
    }
    if (CMPKR.PERFTP(c) < CMPKR.PERFBT(c)) return (CMPKR.PERFBT(c) - CMPKR.PERFTP(c)) / gross;
    well_error(BOTTOM_ABOVE_TOP, {well_name(w), j, CMPKR.PERFBT(c) / L, CMPKR.PERFTP(c) / L},
               completion_card(w));
    return 1.0;
}

// The computed productivity index of completion c of well w in active cell a with perforated
// fraction f; RW, SKIN and KH as on the line.
void compute_pi(int w, int c, int a, double f, double rw_value, double skin_value,
                double kh_value) {
    static const rt::Format RADIAL(
        "(5X,'WELL ',A10,' COMPLETION ',I3,':  FOR RADIAL MODELS, PI '/"
        "5X,'VALUES FOR WELLS NOT IN THE CENTER OF THE MODEL CANNOT '/"
        "5X,'BE CALCULATED.  ENTER THE PI DIRECTLY ON THE WELLCOMP CARD.')");
    static const rt::Format NO_KH(
        "(5X,'WELL ',A10,' COMPLETION ',I3,':  INSUFFICIENT DATA WAS'/"
        "5X,'ENTERED TO ALLOW PI TO BE COMPUTED.  EITHER ENTER A VALUE '/"
        "5X,'FOR KH ON THE WELLCOMP CARD, OR ENTER THE PI DIRECTLY.')");
    static const rt::Format ZERO_KH(
        "(5X,'WELL ',A10,', COMPLETION ',I3,':  COMPUTED PI WILL BE 0 '/"
        "5X,'BECAUSE KX OR KY IS 0.  ENTER PI OR KH ON WELLCOMP CARD '/"
        "5X,'TO OBTAIN A NON-ZERO PI.')");
    static const rt::Format INFINITE(
        "(5X,'WELL ',A10,' COMPLETION ',I3,':  COMPUTED PI IS INFINITE:  LN(RE/RW) + SKIN IS 0.'/"
        "5X,'ENTER THE PI DIRECTLY ON THE WELLCOMP CARD.')");
    const double rw = rw_value > 0.0 ? rw_value * UNITCV.CFLEN : UNITCV.CFLEN;
    const double skin = skin_value == DEFAULT ? 0.0 : skin_value;
    double kh = 0.0;
    if (kh_value > 0.0) {
        kh = kh_value * UNITCV.CFKH;
    } else {
        kh = TRANS.CELLKH(a) == DEFAULT ? DEFAULT : TRANS.CELLKH(a) * f;
    }
    const double re = TRANS.CELLRE(a);
    GEOEXP.RW(c) = rw;
    GEOEXP.SKIN(c) = skin;
    WELRL.PI(c) = 0.0;
    if (re == DEFAULT) {
        well_error(RADIAL, {well_name(w), c}, completion_card(w));
    } else if (kh == DEFAULT) {
        well_error(NO_KH, {well_name(w), c}, completion_card(w));
    } else if (kh == 0.0) {
        well_warning(ZERO_KH, {well_name(w), c});
    } else {
        const double denominator = std::log(re / rw) + skin;
        if (denominator == 0.0) {
            well_error(INFINITE, {well_name(w), c}, completion_card(w));
        } else {
            WELRL.PI(c) = 6.283185005187988 * kh / denominator;  // 6.283185 in single precision
        }
    }
}

// The n WELLCOMP lines line[0..n-1] of well w.
void complete_well(int w, const card_buffer& CMP, const int* line, int n, int& NEWSET) {
    static const rt::Format REGION_OUT(
        "(5X,'WELL ',A10,' COMPLETION ',I3,':  KR REGION NUMBER, ',I3,' IS OUT OF RANGE.')");
    static const rt::Format OUTSIDE("(5X,'WELL ',A10,':  COMPLETED OUTSIDE THE GRID (',3I4,').')");
    static const rt::Format INACTIVE("(5X,'WELL ',A10,':  COMPLETED IN AN INCATIVE CELL (',3I4,').')");
    block::WELIDX& X = WELIDX;
    const std::string name = well_name(w);

    // 1, 2.
    NEWSET = 1;
    if (X.IWCOMP(w) + n - 1 > MXWCOM) well_fatal(MAX_COMPLETIONS, {name}, completion_card(w));
    // 3, 4.
    if (X.NWCOMP(w) > 0) remove_completions(w, X.NWCOMP(w));
    if (w < X.NWELLS) open_room(w, n);

    // 5.
    int first_cell = 0;  // grid cell of the first completion, 0 outside the grid
    for (int j = 1; j <= n; ++j) {
        const int k = line[j - 1];
        const int c = X.IWCOMP(w) + j - 1;
        const int I = CMP.I(2, k), J = CMP.I(3, k), K = CMP.I(4, k);
        const int region = CMP.I(5, k);
        X.ICMP(c) = I;
        X.JCMP(c) = J;
        X.KCMP(c) = K;
        WELCTL.KRCMP(c) = region;
        X.NCMPCL(c) = 0;
        WELRL.PI(c) = 0.0;
        if (region > GRIDMP.NKR) well_error(REGION_OUT, {name, j, region}, completion_card(w));

        if (I < 1 || I > GRIDMP.NX || J < 1 || J > GRIDMP.NY || K < 1 || K > GRIDMP.NZ) {
            well_error(OUTSIDE, {name, I, J, K}, completion_card(w));
            CMPKR.PERFTP(c) = CMPKR.PERFBT(c) = 0.0;
            continue;
        }
        const int g = I + (J - 1) * GRIDMP.NX + (K - 1) * GRIDMP.NX * GRIDMP.NY;
        if (j == 1) first_cell = g;
        const int a = GRIDMP.IACT(g);
        if (a == 0) well_error(INACTIVE, {name, I, J, K}, completion_card(w));
        X.NCMPCL(c) = a;
        if (a > 0) list_add(w, c, a);

        const double f = perforate(w, j, c, g, CMP.R(3, k), CMP.R(4, k));

        if (CMP.R(2, k) > 0.0) {
            WELRL.PI(c) = CMP.R(2, k) * UNITCV.CFTRAN;
        } else if (a > 0) {
            compute_pi(w, c, a, f, CMP.R(5, k), CMP.R(6, k), CMP.R(7, k));
        }

        if (region < 1 && a > 0) WELCTL.KRCMP(c) = GRIDMP.IKRREG(a);
    }

    // 6.
    X.IWOPEN(w) = 0;
    X.IWTYPE(w) = 0;
    WELCTL.ITARG(w) = 0;
    WELCTL.ICONS(w) = 0;
    WELCTL.IDDCMP(w) = 0;
    WELCTL.IFREEW(w) = 0;
    X.NWCOMP(w) = n;
    if (first_cell > 0) WELRL.DATUM(w) = DEPTHS.DEPTH(first_cell);
}

}  // namespace

void new_wells(int NWBEFORE) {
    static const rt::Format TOO_MANY(
        "(5X,'MAXIMUM NUMBER OF WELLS EXCEEDED.'/5X,'INCREASE MXWELL PARAMETER AND RERUN.')");
    block::WELIDX& X = WELIDX;
    for (int w = NWBEFORE + 1; w <= X.NWELLS; ++w) {
        if (w > MXWELL) well_fatal(TOO_MANY, {});
        X.IWTYPE(w) = 0;
        WELCTL.ITARG(w) = 0;
        X.NWCOMP(w) = 0;
        WELCTL.IFLTAB(w) = 0;
        WELRL.FLUIDC(w, 1) = 1.0;
        WELRL.FLUIDC(w, 2) = 0.0;
        WELRL.FLUIDC(w, 3) = 0.0;
        X.IWCOMP(w) = w == 1 ? 1 : X.IWCOMP(w - 1) + X.NWCOMP(w - 1);
    }
}

void apply_completions(const card_buffer& CMP, int& NEWSET) {
    static int line[MXWCOM];
    for_each_completion_group(CMP, [&](int w, int first, int end) {
        int n = 0;
        for (int k = first; k < end; ++k)
            if (CMP.I(5, k) != HEAT_LINE) line[n++] = k;
        complete_well(w, CMP, line, n, NEWSET);
    });
}

void apply_datums(const card_buffer& DAT) {
    static const rt::Format BEYOND(
        "(5X,'WELL ',A10,':  DATUM DEPTH',E13.5,' IS BEYOND THE DEPTH OF ANY RESERVOIR.')");
    for (int k = 1; k <= DAT.count; ++k) {
        const int w = DAT.I(1, k);
        const double datum = DAT.R(2, k) * UNITCV.CFLEN;
        if (!(std::abs(datum) <= block::DEPTH_LIMIT))
            well_error(BEYOND, {well_name(w), DAT.R(2, k)}, completion_card(w));
        WELRL.DATUM(w) = datum;
    }
}

void check_total_pi(const card_buffer& CMP) {
    static const rt::Format ZERO_PI(
        "(5X,'WELL ',A10,':  TOTAL PI IS ZERO -- WELL WILL BE SHUT-IN UNTIL THE WELL IS "
        "REDEFINED.'/5X,'A NEW TARGET WILL HAVE TO BE SPECIFIED IN ORDER FOR THE WELL TO RESUME "
        "OPERATING.')");
    for (int k = 1; k <= CMP.count; ++k) {
        if (CMP.I(5, k) == HEAT_LINE) continue;
        const int w = CMP.I(1, k);
        if (WELIDX.NWCOMP(w) <= 0 || WELCTL.ITARG(w) <= 0) continue;
        const int first = WELIDX.IWCOMP(w);
        const int last = std::min(first + WELIDX.NWCOMP(w) - 1, MXWCOM);
        double total = 0.0;
        for (int c = first; c <= last; ++c) total += WELRL.PI(c);
        if (total <= 0.0) {
            well_warning(ZERO_PI, {well_name(w)});
            WELCTL.ITARG(w) = 0;
        }
    }
}
