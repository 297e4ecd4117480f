// WRITEPRESAT: the state dump to a unit its caller has opened: the time, every grid cell's
// pressure, saturations and Rs (an inactive cell 0), then every well's control code, first
// completion and completion count with one record per completion, all in SI units.
#include <cmath>

#include "exports/exports.hpp"
#include "runtime/format.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/step_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/state/wells.hpp"

namespace {

// A rate sum counts as flowing above this magnitude, m3/s.
constexpr double FLOWING = 1.0e-15;

// The control code of well w: 11 a water injector and 12 a gas injector under surface-rate
// control, 1 a producer under oil-rate control, 2 under reservoir-rate control or shut for the
// step, -1 under bottom-hole pressure; 0 for every other combination.
int control_code(int w) {
    const int ctrl = JACBLK.IWCTRL(w);
    if (WELIDX.IWTYPE(w) == 2) {
        if (ctrl != 3) return 0;
        double qw = 0.0, qg = 0.0;
        const int first = WELIDX.IWCOMP(w);
        for (int c = first; c < first + WELIDX.NWCOMP(w); ++c) {
            qw += WELRAT.QWCMP(c);
            qg += WELRAT.QGCMP(c);
        }
        if (std::fabs(qw) > FLOWING && std::fabs(qg) < FLOWING) return 11;
        if (std::fabs(qw) < FLOWING && std::fabs(qg) > FLOWING) return 12;
        return 0;
    }
    if (ctrl == 5) return 1;
    if (ctrl == 2 || ctrl == 0) return 2;
    if (ctrl == 1) return -1;
    return 0;
}

}  // namespace

void WRITEPRESAT(int IUNIT) {
    static const rt::Format TIMEF("(F15.3,I4)"), CELLF("(F12.3,3F8.4,F10.3)"), COUNTF("(I4)"),
        WELLF("(5I4)"), COMPF("(2F10.4,F12.3,10F10.4)");
    rt::write_free(IUNIT, {});
    rt::write(IUNIT, TIMEF, {SOLN.TIME, RUNCTL.ITIME});
    const int N = GRIDMP.NX * GRIDMP.NY * GRIDMP.NZ;
    for (int n = 1; n <= N; ++n) {
        const int a = GRIDMP.IACT(n);
        if (a > 0)
            rt::write(IUNIT, CELLF,
                      {SOLN.PRESS(a), SOLN.OSAT(a), SOLN.WSAT(a), SOLN.GSAT(a), SOLN.RS(a)});
        else
            rt::write(IUNIT, CELLF, {0.0, 0.0, 0.0, 0.0, 0.0});
    }
    rt::write(IUNIT, COUNTF, {WELIDX.NWELLS});
    for (int w = 1; w <= WELIDX.NWELLS; ++w) {
        const int first = WELIDX.IWCOMP(w), nc = WELIDX.NWCOMP(w);
        rt::write(IUNIT, WELLF,
                  {control_code(w), WELIDX.ICMP(first), WELIDX.JCMP(first), WELIDX.KCMP(first),
                   nc});
        const bool injector = WELIDX.IWTYPE(w) == 2;
        const bool shut = !injector && JACBLK.IWCTRL(w) == 0;
        for (int c = first; c < first + nc; ++c) {
            double qo = WELRAT.QOCMP(c), qw = WELRAT.QWCMP(c), qg = WELRAT.QGCMP(c);
            double p = SOLN.PWF(w) + WELSTR.CHEAD(c);
            if (shut) {
                qo = qw = qg = 0.0;
                p = WRKCPY.WRKCPY(w);
            } else if (injector) {
                qo = -qo;
                qw = -qw;
                qg = -qg;
            }
            rt::write(IUNIT, COMPF, {WELRL.PI(c), GEOEXP.SKIN(c), p, qo, qw, qg, qo + qw});
        }
    }
}
