// The warning of a well-head pressure that lies outside the WHP axis of the well's flow table.
// The look-up clamps such a pressure to the axis end (the table is not extrapolated along it), so
// a well held at 2000 psia on a table that ends at 300 psia runs as at 300 psia; the box says so.
#include <string>
#include <vector>

#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/limits.hpp"
#include "simulator/wells/flotab.hpp"
#include "simulator/wells/prorul_parts.hpp"
#include "simulator/state/wells.hpp"

namespace {

// Rule records (integer values 2 and 3 of a RUL record) that give a well-head pressure or a
// flow table.
constexpr int MINWHP = 18, MAXWHPINJ = 19;
constexpr int TARGET = 1, CONSTRAINT = 2, FLOWTAB = 9;

// The box for well w, its pressure p (Pa) of the rule named `rule` ("MINWHP TARGET") and table
// t. Pressures print in the deck's unit; a pressure that prints as the axis end it lies beyond
// prints with fifteen digits.
void warn(int w, std::string_view rule, double p, int t) {
    static const rt::Format BOX(
        "(5X,'WELL ',A10,':  WELL HEAD PRESSURE OUTSIDE THE AXIS OF FLOW TABLE',I2,'.'/"
        "5X,A,':',A,1X,A/"
        "5X,'WELL HEAD PRESSURES OF THE TABLE:',F12.2,' TO',F12.2,1X,A/"
        "5X,'THE TABLE IS NOT EXTRAPOLATED: ITS VALUES AT THE AXIS END,',F12.2,1X,A,', ARE USED.')");
    static const rt::Format F2("(F12.2)");
    static const rt::Format E15("(E24.15E3)");
    const block::FLOTAB& A = FLOTAB;
    const double c = UNITCV.CFPRES;
    const double lo = A.FLWHP(1, t) / c;
    const double hi = A.FLWHP(FLOTBI.NFLWHP(t), t) / c;
    const double value = p / c;
    const double end = p < A.FLWHP(1, t) ? lo : hi;
    std::string shown = rt::format1(F2, {value});
    if (shown == rt::format1(F2, {end})) shown = rt::format1(E15, {value});
    // The unit's label without the blanks around it: "(PSIA)".
    const std::string unit = rt::trimmed(UNITLB.LABEL(2));
    well_warning(BOX, {well_name(w), t, rule, shown, unit, lo, hi, unit, end, unit});
}

// Whether pressure p (Pa) lies outside the WHP axis of table t. Deck and table values go to Pa by
// the same factor, so a value written as an axis end stays on it.
bool outside(double p, int t) {
    const block::FLOTAB& A = FLOTAB;
    return p < A.FLWHP(1, t) || p > A.FLWHP(FLOTBI.NFLWHP(t), t);
}

}  // namespace

void check_whp_axes(const card_buffer& RUL) {
    const block::WELCTL& C = WELCTL;
    const block::WELRL& R = WELRL;
    // The wells this block gives a WHP rule or a table, in the order of their first record.
    std::vector<int> wells;
    for (int k = 1; k <= RUL.count; ++k) {
        const int w = RUL.I(1, k);
        const int number = RUL.I(2, k);
        const int kd = RUL.I(3, k);
        const bool whp = (number == MINWHP || number == MAXWHPINJ) && (kd == TARGET || kd == CONSTRAINT);
        if (w < 1 || w > MXWELL || !(whp || kd == FLOWTAB)) continue;
        bool seen = false;
        for (int v : wells) seen = seen || v == w;
        if (!seen) wells.push_back(w);
    }
    for (int w : wells) {
        const int t = C.IFLTAB(w);
        if (t < 1 || t > FLOTBI.NFLOT) continue;
        const std::string_view card = WELIDX.IWTYPE(w) == 2 ? "MAXWHPINJ" : "MINWHP";
        if (C.ITARG(w) == 7 && outside(R.PTARG(w), t))
            warn(w, std::string(card) + " TARGET", R.PTARG(w), t);
        if (C.ICONS(w) == 7 && outside(R.PCONS(w), t))
            warn(w, std::string(card) + " CONSTRAINT", R.PCONS(w), t);
    }
}
