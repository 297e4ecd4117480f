// Run profile: wall-clock totals of the parts of the Newton iterations (property evaluation,
// Jacobian/residual assembly, linear solve, well allocation), kept always and written
// at the end of the run only when the setting KOVRA_PROFILE names a file. Without the setting
// the run writes nothing more than it does otherwise.
#pragma once
#include <chrono>

namespace profile {

enum class Part { Properties, Assembly, Solver, Wells, Count };

// Adds `seconds` to the total of `part`.
void add(Part part, double seconds);
// Total seconds of `part` so far.
double total(Part part);

// Adds the iterations of one linear solve (0 for the direct solver) to the run's count.
void count_linear(int iterations);

// Times its own life and adds it to the total of `part`.
class Scope {
public:
    explicit Scope(Part part) : part_(part), start_(std::chrono::steady_clock::now()) {}
    ~Scope() {
        add(part_, std::chrono::duration<double>(std::chrono::steady_clock::now() - start_)
                       .count());
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Part part_;
    std::chrono::steady_clock::time_point start_;
};

// When KOVRA_PROFILE is set (and not empty): writes the totals, the run's wall time since the
// program started, the time steps, Newton and linear iterations, cells and unknowns to that file, one
// "NAME value" line each. Does nothing otherwise.
void write_report(int NUNK);

}  // namespace profile
