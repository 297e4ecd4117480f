// The stop messages of the reduced-system set-up (PNTRDU and SETJAR), on the package's message
// unit. Each ends the run with status 1.
#pragma once
#include <cstdint>

namespace cgldp {

// The integer workspace cannot hold the orderings (level 0 or 1 as the type selects).
[[noreturn]] void reduced_integer_short(std::int64_t length, int NEQ, int NDATAP, int NWELLS,
                                        int IUNKN, int level);
// The set-up real workspace cannot hold the column list (level 0) or the widened pattern's
// arrays (level 1).
[[noreturn]] void reduced_real_short(std::int64_t length, int NEQ, int NLOWER, int IUNKN,
                                     int level);
// SETJAR: the reduced pattern outgrew its room at reduced row `row`.
[[noreturn]] void reduced_pattern_room(int NLOWER, int NEQ, int row, std::int64_t count,
                                       std::int64_t room);
// The level-1 pattern outgrew the set-up real workspace at reduced row `row`.
[[noreturn]] void reduced_fill_room(std::int64_t length, int row, int NLOWER);
// The integer workspace cannot hold the level-1 pattern.
[[noreturn]] void reduced_integer_need(std::int64_t length, std::int64_t need);

}  // namespace cgldp
