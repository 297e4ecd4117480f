// The one way every program ends: flush and close every unit, then exit with `status`.
#pragma once
#include <string>
#include <string_view>

namespace rt {

[[noreturn]] void stop(int status);
// Writes `message` and a line end to standard error first.
[[noreturn]] void stop(int status, std::string_view message);

// A program may name one function that every stop calls first, with the status, while its units
// are still open (a terminal summary). It runs once: a stop from inside it stops at once.
using StopHook = void (*)(int status);
void set_stop_hook(StopHook hook);

// What a library names, right before it stops the run on a condition of its own (a solver's
// workspace), in the words of the message it wrote on `unit`: a stop hook can pass it on. The
// last one noted is kept.
struct StopReason {
    bool set = false;
    int unit = 0;
    std::string text;
};
void note_stop_reason(int unit, std::string_view text);
const StopReason& stop_reason();

}  // namespace rt
