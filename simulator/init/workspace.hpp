// The workspace shortfall stop of the initialization routines.
#pragma once
#include <cstdint>
#include <string_view>

// Writes the box "INSUFFICIENT WORKSPACE AVAILABLE IN <routine>" with the need, the words
// available and their difference (I10 each) and the line `stopping` ("THE PROGRAM IS STOPPING IN
// INITXX", or the routine's own form) to CASE.DBG, CASE.PRN and CASE.SUM in that order, then
// stops the run with status 1.
[[noreturn]] void workspace_stop(std::string_view routine, std::int64_t need,
                                 std::int64_t available, std::string_view stopping);
