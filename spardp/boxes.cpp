// The message boxes of the solvers: the model size box, the workspace-shortfall box and the
// simulator's ERROR box.
#include <string>

#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "runtime/units.hpp"
#include "spardp/spardp.hpp"

namespace spardp {

// Six values are read, v[0] to v[5], in the order of the labels; the total's label takes two
// lines, and the first of them is not padded.
void write_model_size_box(int unit, const char* third, const char* fourth,
                          std::initializer_list<std::int64_t> values) {
    static const rt::Format F(
        "(5X,55('_')/5X,'I',53X,'I'/"
        "5X,'I               MODEL SIZE INFORMATION                I'/"
        "5X,'I',53('_'),'I'//"
        "5X,A,I10/5X,A,I10/5X,A,I10/5X,A,I10/5X,A,I10/5X,A/5X,A,I10)");
    const std::int64_t* v = values.begin();
    // Padding every label to 44 characters lines the I10 fields up in one column.
    auto label = [](const char* text) { return rt::padded(text, 44); };
    rt::write(unit, F,
              {label(" TOTAL NUMBER OF EQUATIONS PLUS ONE"), v[0],
               label(" SIZE OF COEFFICIENT MATRIX"), v[1], label(third), v[2], label(fourth), v[3],
               label(" SPACE RESERVED FOR MATRIX POINTERS"), v[4],
               " TOTAL SPACE REQUIRED FOR LINEAR", label("   EQUATION SOLVER"), v[5]});
    rt::write_record(unit, "");
}

void write_shortfall_box(int unit, const char* routine, std::int64_t required,
                         std::int64_t available) {
    static const rt::Format F(
        "('1'///5X,'INSUFFICIENT WORKSPACE AVAILABLE IN ',A/"
        "5X,'THE WORKSPACE REQUIRED IS',16X,I10/"
        "5X,'THE AVAILABLE WORKSPACE IS',15X,I10/"
        "5X,'THE PARAMETER MXWORK MUST BE INCREASED BY',I10/"
        "5X,'THE PROGRAM IS STOPPING IN ',A,'.')");
    // The fourth field is the shortfall itself: for example, required 5000 and available 4200
    // print 800.
    rt::write(unit, F, {routine, required, available, required - available, routine});
}

void stop_on_shortfall(std::initializer_list<int> units, const char* routine, std::int64_t required,
                       std::int64_t available) {
    // The box goes to every unit in the caller's order, but the stop reason is noted only against
    // the first unit, and the exit code is 1.
    for (int unit : units) write_shortfall_box(unit, routine, required, available);
    rt::note_stop_reason(*units.begin(), std::string("INSUFFICIENT WORKSPACE AVAILABLE IN ") + routine);
    rt::stop(1);
}

// Writes three blank records, the banner, two blanks, the caller's lines, one blank and the
// closing sentence; it does not stop the run, so a caller writes all its boxes and then stops.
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
