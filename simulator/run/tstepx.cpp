// TSTEPX, the time-step size control: halving after a failed attempt, and after an accepted step
// the hold counter, the predictor-error and largest-change criteria, the clamps, the landing on
// the next report time and the predictors of the coming step.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/step_control.hpp"
#include "simulator/run/stepsx.hpp"
#include "simulator/services/stop_notes.hpp"

namespace {

constexpr double LANDING = 1.0499999523162842;  // 1.05 in single precision

double clamp01(double s) {
    if (s < 0.0) return 0.0;
    if (s > 1.0) return 1.0;
    return s;
}

constexpr std::string_view BELOW_MINIMUM = "TIME STEP IS CUT BELOW MINIMUM VALUE";

// The minimum-step box: five empty records, then its lines after one blank.
void write_minimum_step_box(int unit) {
    static const rt::Format LINE("(1X,A)");
    static const std::string lines[] = {
        std::string(51, '_'), "^" + std::string(49, ' ') + "^",
        "^      " + std::string(BELOW_MINIMUM) + "       ^",
        "^                 RUN IS STOPPED                  ^", "^" + std::string(49, '_') + "^"};
    for (int i = 0; i < 5; ++i) rt::write_record(unit, "");
    for (const std::string& s : lines) rt::write(unit, LINE, {s});
}

void cut(int& IRUNST) {
    if (TSTEPS.DT < TSCTL.DTMIN) {
        IRUNST = 1;
        // The cause the run ends on, whatever halvings were reported before it.
        note_stop_block(IOUNIT.IUDBG, BELOW_MINIMUM);
        write_minimum_step_box(IOUNIT.IUDBG);
        write_minimum_step_box(IOUNIT.IUPRN);
        return;
    }
    TSCTLI.ITSHLD = -2;
    TSTEPS.DT = TSTEPS.DT / 2.0;
    for (int i = 1; i <= GRIDMP.NACT; ++i) {
        TSCTL.PPRED(i) = (TSCTL.PPRED(i) + OLDSOL.POLD(i)) / 2.0;
        TSCTL.SWPRED(i) = clamp01((TSCTL.SWPRED(i) + OLDSOL.SWOLD(i)) / 2.0);
        TSCTL.SOPRED(i) = clamp01((TSCTL.SOPRED(i) + OLDSOL.SOOLD(i)) / 2.0);
        TSCTL.SGPRED(i) = clamp01((TSCTL.SGPRED(i) + OLDSOL.SGOLD(i)) / 2.0);
    }
}

// A new step from the two criteria and the clamps (DT is the accepted step).
void choose() {
    const double DT = TSTEPS.DT;
    const double FAC = DT / (2.0 * DT + TSCTL.DTPREV);

    // Error-based candidates: pressure, water, oil, gas.
    double dtp = TSCTL.DTMAX, dtw = TSCTL.DTMAX, dto = TSCTL.DTMAX, dtg = TSCTL.DTMAX;
    if (TSCTL.DPERR > 0.0 && TSCTL.DSERR > 0.0) {
        double e_p = 0.0, e_w = 0.0, e_o = 0.0, e_g = 0.0;
        const bool largest = TSCTLI.ITSNRM != 0;
        auto add = [largest](double& E, double e) {
            if (largest)
                E = std::max(E, std::fabs(e));
            else
                E += e * e;
        };
        for (int i = 1; i <= GRIDMP.NACT; ++i) {
            add(e_p, (SOLN.PRESS(i) - TSCTL.PPRED(i)) * FAC);
            add(e_w, (SOLN.WSAT(i) - TSCTL.SWPRED(i)) * FAC);
            add(e_o, (SOLN.OSAT(i) - TSCTL.SOPRED(i)) * FAC);
            add(e_g, (SOLN.GSAT(i) - TSCTL.SGPRED(i)) * FAC);
        }
        if (!largest) {
            const double n = GRIDMP.NACT;
            e_p = std::sqrt(e_p / n);
            e_w = std::sqrt(e_w / n);
            e_o = std::sqrt(e_o / n);
            e_g = std::sqrt(e_g / n);
        }
        if (e_p > 0.0) dtp = DT * std::sqrt(TSCTL.DPERR / e_p);
        if (e_w > 0.0) dtw = DT * std::sqrt(TSCTL.DSERR / e_w);
        if (e_o > 0.0) dto = DT * std::sqrt(TSCTL.DSERR / e_o);
        if (e_g > 0.0) dtg = DT * std::sqrt(TSCTL.DSERR / e_g);
    }

    // Change-based candidates.
    double dcp = TSCTL.DTMAX, dcw = TSCTL.DTMAX, dco = TSCTL.DTMAX, dcg = TSCTL.DTMAX;
    if (TSCTL.EPT > 0.0 && TSCTL.EPMOL > 0.0) {
        if (TSCTL.DPSTEP != 0.0) dcp = std::fabs(DT * TSCTL.EPT / TSCTL.DPSTEP);
        if (TSCTL.DWSTEP != 0.0) dcw = std::fabs(DT * TSCTL.EPMOL / TSCTL.DWSTEP);
        if (TSCTL.DOSTEP != 0.0) dco = std::fabs(DT * TSCTL.EPMOL / TSCTL.DOSTEP);
        if (TSCTL.DGSTEP != 0.0) dcg = std::fabs(DT * TSCTL.EPMOL / TSCTL.DGSTEP);
    }

    TSCTL.DTPREV = DT;
    double next = std::min({dtp, dtw, dto, dtg, dcp, dcw, dco, dcg});
    if (next < TSCTL.DTMIN) next = TSCTL.DTMIN;
    if (next > TSCTL.DTMAX) next = TSCTL.DTMAX;
    if (next / TSCTL.DTPREV > 3.0) next = 3.0 * TSCTL.DTPREV;
    TSTEPS.DT = next;
}

void accepted() {
    TSCTLI.ITSHLD = TSCTLI.ITSHLD + 1;
    if (TSCTLI.ITSHLD < 0)
        TSCTL.DTPREV = TSTEPS.DT;
    else
        choose();

    // Landing on the next report time.
    if (SOLN.TIME + LANDING * TSTEPS.DT > TSTEPS.TNEXT && SOLN.TIME < TSTEPS.TNEXT)
        TSTEPS.DT = TSTEPS.TNEXT - SOLN.TIME;

    // Predictors for the coming step: the line through the start and the end of the step.
    const double R = TSTEPS.DT / TSCTL.DTPREV;
    for (int i = 1; i <= GRIDMP.NACT; ++i) {
        TSCTL.PPRED(i) = (1.0 + R) * SOLN.PRESS(i) - R * OLDSOL.POLD(i);
        TSCTL.SWPRED(i) = clamp01((1.0 + R) * SOLN.WSAT(i) - R * OLDSOL.SWOLD(i));
        TSCTL.SOPRED(i) = clamp01((1.0 + R) * SOLN.OSAT(i) - R * OLDSOL.SOOLD(i));
        TSCTL.SGPRED(i) = clamp01((1.0 + R) * SOLN.GSAT(i) - R * OLDSOL.SGOLD(i));
    }
}

}  // namespace

void TSTEPX(int MODE, int& IRUNST) {
    if (MODE == 1)
        cut(IRUNST);
    else
        accepted();
}
