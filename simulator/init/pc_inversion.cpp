// The capillary-pressure inversions of the equilibration.
//
// Each keeps a bracket, a saturation with its capillary pressure at either end, and steps by
// false position between the ends. On a curve that is steep at one end and flat near the
// answer (a water-oil curve large at connate water that turns negative further on, say) every
// step lands on the same side of the answer: the steep end is never replaced, each step closes
// only the fraction (target - Pc) / (Pc(steep end) - Pc) of the remaining distance, and the
// passes run out far from the answer. When the passes end that way, the bracket they leave is
// halved until it is narrower than the saturation tolerance, and one last false-position step
// inside it gives the answer. Halving is used only while the curve stays monotone inside the
// bracket; otherwise the last value of the passes stands and the caller is told.
#include "simulator/init/pc_inversion.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr double SATURATION_TOL = 9.99001E-8;  // change that ends the inversion passes
constexpr int MAX_PASSES = 50;
// Halvings allowed to the bracketing: 24 take a bracket of width 1 below the tolerance; the
// rest only guard against a bracket that cannot shrink.
constexpr int MAX_HALVINGS = 200;
// Rounding of the table look-up across segment ends: a value may pass an end value of the
// bracket by this share of the bracket's pressures and still count as monotone.
constexpr double MONOTONE_SLACK = 1.0E-9;

// One end of a bracket: a saturation and its capillary pressure.
struct bracket_end {
    double s, pc;
};

// Halves the bracket between `below` (Pc <= target) and `above` (Pc > target) until it is
// narrower than the saturation tolerance, then steps by false position inside it. Fails when
// a midpoint's pressure falls outside the end pressures (the curve is not monotone there) or
// is not a number.
bool bracket_and_halve(const std::function<double(double)>& pc_of, double target,
                       bracket_end below, bracket_end above, double& s) {
    const double slack =
        MONOTONE_SLACK * std::max({std::abs(below.pc), std::abs(above.pc), std::abs(target)});
    for (int halving = 1; !(std::abs(above.s - below.s) < SATURATION_TOL); ++halving) {
        if (halving > MAX_HALVINGS) return false;
        const double mid = 0.5 * (below.s + above.s);
        const double pc = pc_of(mid);
        if (!(pc >= below.pc - slack && pc <= above.pc + slack)) return false;
        if (pc <= target)
            below = {mid, pc};
        else
            above = {mid, pc};
    }
    s = above.pc > below.pc
            ? below.s + (above.s - below.s) * (target - below.pc) / (above.pc - below.pc)
            : 0.5 * (below.s + above.s);
    return true;
}

}  // namespace

pc_inversion invert_water(const std::function<double(double)>& pcow, double target, double swc,
                          double pcwmax) {
    double s_lo = swc, pc_lo = pcwmax;
    double s_hi = 1.0, pc_hi = 0.0;
    double sw = 1.0 - (1.0 - swc) * target / pcwmax;
    for (int pass = 1; pass <= MAX_PASSES; ++pass) {
        const double pc = pcow(sw);
        if (pc <= target) {
            s_hi = sw;
            pc_hi = pc;
        } else {
            s_lo = sw;
            pc_lo = pc;
        }
        const double next = pc_lo <= pc_hi
                                ? 0.5 * (s_lo + s_hi)
                                : s_hi - (s_hi - s_lo) * (target - pc_hi) / (pc_lo - pc_hi);
        const double change = std::abs(next - sw);
        sw = next;
        if (change < SATURATION_TOL) return {sw, true};
    }
    // The end at Sw = 1 holds Pc = 0 until a pass replaces it: take the curve's own value there.
    // A curve still above the target at Sw = 1 has its answer at that end, where the passes
    // were heading.
    if (s_hi == 1.0) {
        pc_hi = pcow(1.0);
        if (pc_hi > target) return {1.0, true};
    }
    double s = sw;
    if (!bracket_and_halve(pcow, target, {s_hi, pc_hi}, {s_lo, pc_lo}, s)) return {sw, false};
    return {s, true};
}

pc_inversion invert_gas(const std::function<double(double)>& pcgo, double target, double sgmax,
                        double pcgsat) {
    double s_lo = 0.0, pc_lo = 0.0;
    double s_hi = sgmax, pc_hi = pcgsat;
    double sg = sgmax * target / pcgsat;
    for (int pass = 1; pass <= MAX_PASSES; ++pass) {
        const double pc = pcgo(sg);
        if (pc <= target) {
            s_lo = sg;
            pc_lo = pc;
        } else {
            s_hi = sg;
            pc_hi = pc;
        }
        const double next = pc_hi <= pc_lo
                                ? 0.5 * (s_lo + s_hi)
                                : s_lo + (s_hi - s_lo) * (target - pc_lo) / (pc_hi - pc_lo);
        const double change = std::abs(next - sg);
        sg = next;
        if (change < SATURATION_TOL) return {sg, true};
    }
    // Likewise the end at Sg = 0 holds Pc = 0 until a pass replaces it.
    if (s_lo == 0.0) {
        pc_lo = pcgo(0.0);
        if (pc_lo > target) return {0.0, true};
    }
    double s = sg;
    if (!bracket_and_halve(pcgo, target, {s_lo, pc_lo}, {s_hi, pc_hi}, s)) return {sg, false};
    return {s, true};
}
