#include "runtime/stop.hpp"

#include <cstdio>
#include <cstdlib>

#include "runtime/units.hpp"

namespace rt {

namespace {
StopHook stop_hook = nullptr;
}  // namespace

void set_stop_hook(StopHook hook) { stop_hook = hook; }

void stop(int status) {
    if (StopHook hook = stop_hook) {
        stop_hook = nullptr;
        hook(status);
    }
    close_all();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

void stop(int status, std::string_view message) {
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
    stop(status);
}

}  // namespace rt
