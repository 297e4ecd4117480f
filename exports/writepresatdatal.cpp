// WRITEPRESATDATAL: the end-of-run export "PreSatDataL.dat" on unit 551, rewritten whole by every
// run; a file that cannot be opened or written stops the run (status 1), and its name is checked
// at the start with the other outputs. The file is removed
// when any write of the run fails from then on (the driver would read it). Grid cells are written
// in grid order (I fastest, then J, then K) from their active cells; an inactive cell writes 0.
// Without a well the bottom-hole pressure record holds 0.
#include <cmath>

#include "exports/exports.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/state/wells.hpp"

namespace {

constexpr int IUEXP = 551;
constexpr const char* EXPORT_FILE = "PreSatDataL.dat";

// The time in output units, truncated toward zero (held within the range an I10 field can show
// with its asterisks).
long long whole_time(double t) {
    if (!(t == t)) return 0;
    if (t >= 1.0e18) return 1000000000000000000LL;
    if (t <= -1.0e18) return -1000000000000000000LL;
    return static_cast<long long>(std::trunc(t));
}

}  // namespace

void check_presatdatal_name() { rt::check_output_or_stop("KOVRA_RUN", EXPORT_FILE); }

void WRITEPRESATDATAL() {
    static const rt::Format TIMEF("(I10)"), PRESF("(F12.3)"), SATF("(F8.4)"), COUNTF("(A16,I5)"),
        A12F("(A12)"), A45F("(A45)"), RATEF("(10F12.3)");
    const block::UNITCV& u = UNITCV;
    const int NWELLS = WELIDX.NWELLS;

    rt::open_or_stop("KOVRA_RUN", IUEXP, EXPORT_FILE, rt::Form::Text, rt::Position::Start);
    rt::discard_on_failure(IUEXP);
    rt::write(IUEXP, TIMEF, {whole_time(SOLN.TIME / u.CFTIME)});
    const int N = GRIDMP.NX * GRIDMP.NY * GRIDMP.NZ;
    for (int n = 1; n <= N; ++n) {
        const int i = GRIDMP.IACT(n);
        rt::write(IUEXP, PRESF, {i > 0 ? SOLN.PRESS(i) / u.CFPRES : 0.0});
    }
    for (int n = 1; n <= N; ++n) {
        const int i = GRIDMP.IACT(n);
        rt::write(IUEXP, SATF, {i > 0 ? SOLN.WSAT(i) : 0.0});
    }
    rt::write(IUEXP, COUNTF, {"Number of Wells ", NWELLS});
    rt::write(IUEXP, A12F, {"     PWF    "});
    rt::write(IUEXP, PRESF, {NWELLS >= 1 ? SOLN.PWF(NWELLS) / u.CFPRES : 0.0});
    rt::write(IUEXP, A45F, {"   QW           QL       QO          PWF"});
    for (int w = 1; w <= NWELLS - 1; ++w) {
        const double qw = WELRAT.QWWEL(w) / u.CFLRAT, qo = WELRAT.QOWEL(w) / u.CFLRAT;
        const double p = SOLN.PWF(w) / u.CFPRES;
        rt::write(IUEXP, RATEF, {qw, qw + qo, qo, p});
    }
    rt::close(IUEXP);
}
