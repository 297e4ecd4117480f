// The message boxes of the solver: the workspace-shortfall box and the simulator's ERROR box.
#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "runtime/units.hpp"
#include "spardp/spardp.hpp"

namespace spardp {

void write_shortfall_box(int unit, const char* routine, std::int64_t required,
                         std::int64_t available) {
    static const rt::Format F(
        "('1'///5X,'INSUFFICIENT WORKSPACE AVAILABLE IN ',A/"
        "5X,'THE WORKSPACE REQUIRED IS',16X,I10/"
        "5X,'THE AVAILABLE WORKSPACE IS',15X,I10/"
        "5X,'THE PARAMETER MXWORK MUST BE INCREASED BY',I10/"
        "5X,'THE PROGRAM IS STOPPING IN ',A,'.')");
    rt::write(unit, F, {routine, required, available, required - available, routine});
}

void stop_on_shortfall(std::initializer_list<int> units, const char* routine, std::int64_t required,
                       std::int64_t available) {
    for (int unit : units) write_shortfall_box(unit, routine, required, available);
    rt::stop(1);
}

void write_fatal_box(int unit, const rt::Format& LINES, std::initializer_list<rt::Arg> args) {
    static const rt::Format BANNER("(1X,6('=====  ERROR  ====='))");
    static const rt::Format CLOSING("(5X,'THE RUN WILL TERMINATE IMMEDIATELY.')");
    for (int i = 0; i < 3; ++i) rt::write_record(unit, "");
    rt::write(unit, BANNER, {});
    for (int i = 0; i < 2; ++i) rt::write_record(unit, "");
    rt::write(unit, LINES, args);
    rt::write_record(unit, "");
    rt::write(unit, CLOSING, {});
}

}  // namespace spardp
