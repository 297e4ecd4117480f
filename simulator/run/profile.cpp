// The run profile's totals and its file.
#include "simulator/run/profile.hpp"

#include <array>
#include <cstdlib>
#include <string>

#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"

namespace profile {
namespace {

// The program's start, taken while its statics are set up.
const std::chrono::steady_clock::time_point PROGRAM_START = std::chrono::steady_clock::now();

// One running sum of seconds for each Part, indexed by the enum's value. Part::Count sizes the
// array, so any new part must be declared before Count.
std::array<double, static_cast<int>(Part::Count)> totals{};
long long linear_iterations = 0;

// A unit no other file of the simulator uses.
constexpr int IUPROF = 97;

}  // namespace

// part must be a real part and never Part::Count, whose index lies past the array.
void add(Part part, double seconds) { totals[static_cast<int>(part)] += seconds; }

double total(Part part) { return totals[static_cast<int>(part)]; }

// Runs for the whole run and is written as LINEAR_ITERATIONS.
void count_linear(int iterations) { linear_iterations += iterations; }

void write_report(int NUNK) {
    const char* name = std::getenv("KOVRA_PROFILE");
    // An unset or empty KOVRA_PROFILE, or a unit that fails to open, returns without writing
    // anything.
    if (name == nullptr || *name == '\0') return;
    if (rt::open(IUPROF, name, rt::Form::Text) != 0) return;
    // Measured from PROGRAM_START, taken during static set-up, so it covers the whole program and
    // not just the Newton loop.
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - PROGRAM_START).count();
    // The labels are padded to 18 characters so the values line up: I12 for counts, F14.6 for
    // seconds.
    static const rt::Format INT("(A,I12)");
    static const rt::Format SEC("(A,F14.6)");
    rt::write(IUPROF, INT, {"CELLS             ", GRIDMP.NACT});
    rt::write(IUPROF, INT, {"UNKNOWNS          ", NUNK});
    rt::write(IUPROF, INT, {"TIME_STEPS        ", RUNCTL.ITIME});
    rt::write(IUPROF, INT, {"NEWTON_ITERATIONS ", RUNCTL.NITTOT});
    rt::write(IUPROF, INT, {"LINEAR_ITERATIONS ", linear_iterations});
    rt::write(IUPROF, SEC, {"WALL_TOTAL        ", wall});
    rt::write(IUPROF, SEC, {"WALL_PROPERTIES   ", total(Part::Properties)});
    rt::write(IUPROF, SEC, {"WALL_ASSEMBLY     ", total(Part::Assembly)});
    rt::write(IUPROF, SEC, {"WALL_SOLVER       ", total(Part::Solver)});
    rt::write(IUPROF, SEC, {"WALL_WELLS        ", total(Part::Wells)});
    rt::close(IUPROF);
}

}  // namespace profile
