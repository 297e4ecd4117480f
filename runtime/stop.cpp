/*
 * Ends the process: a stop hook, if set, runs once with the status while units stay open, then
 * every unit is closed, standard streams are flushed and the process exits; the last stop reason
 * noted is kept for the hook to read.
 */
#include "runtime/stop.hpp"

#include <cstdio>
#include <cstdlib>

#include "runtime/units.hpp"

namespace rt {

namespace {
StopHook stop_hook = nullptr;
StopReason reason;
}  // namespace

void set_stop_hook(StopHook hook) { stop_hook = hook; }

void note_stop_reason(int unit, std::string_view text) {
    reason.set = true;
    reason.unit = unit;
    reason.text.assign(text);
}

const StopReason& stop_reason() { return reason; }

void stop(int status) {
    if (StopHook hook = stop_hook) {
        stop_hook = nullptr;
        hook(status);
    }
    close_all();
    std::fflush(stdout);
    std::fflush(stderr);
    // Units are already closed, so _Exit skips atexit handlers and static destructors.
    std::_Exit(status);
}

void stop(int status, std::string_view message) {
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
    stop(status);
}

}  // namespace rt
