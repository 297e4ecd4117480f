// The one way every program ends: flush and close every unit, then exit with `status`.
#pragma once
#include <string_view>

namespace rt {

[[noreturn]] void stop(int status);
// Writes `message` and a line end to standard error first.
[[noreturn]] void stop(int status, std::string_view message);

}  // namespace rt
