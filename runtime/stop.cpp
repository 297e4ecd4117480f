#include "runtime/stop.hpp"

#include <cstdio>
#include <cstdlib>

#include "runtime/units.hpp"

namespace rt {

void stop(int status) {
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
