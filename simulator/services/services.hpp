// Services that every part of the simulator calls: the title banner, centred lines, the CPU
// clock, the simulator message box and the page block of the main program's stops. They stand on
// the runtime alone (no global block).
#pragma once
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// The title banner (page mark, name block, logo, machine frame) on unit IU.
void BRELVN(int IU, int MACHTY);
// Centres the non-blank stretch of LINE (80 characters) in OUT (132 characters, blank-filled
// by the caller): the stretch of length L goes to columns 67 - L/2 onwards. An all-blank LINE
// leaves OUT unchanged.
void CENTER(std::string_view LINE, std::string& OUT);
// T := the CPU seconds (user plus system) used so far, at single-precision accuracy.
void SECOND(double& T);

// ---- The simulator message box --------------------------------------------------------------
// Three empty lines; one blank and six copies of "=====  ERROR  =====" (or "=====  WARNING
// =====", or "=====   NOTE  =====") side by side; two empty lines; each message line after 5
// blanks; then, when `closing` is not empty, one empty line and the closing line after 5 blanks.
enum class SimBox { Error, Warning, Note };
inline constexpr std::string_view CLOSE_AFTER_DATA =
    "THE RUN WILL TERMINATE AFTER PROCESSING REMAINDER OF DATA.";
inline constexpr std::string_view CLOSE_IMMEDIATELY = "THE RUN WILL TERMINATE IMMEDIATELY.";
void write_sim_box(int unit, SimBox kind, std::initializer_list<std::string_view> lines,
                   std::string_view closing);
void write_sim_box(int unit, SimBox kind, std::span<const std::string_view> lines,
                   std::string_view closing);

// The page block of the main program's stops (wrong simulator type, workspace shortfall): a
// line "1", two empty lines, then each line after 5 blanks (an empty string_view writes an
// empty line).
void write_page_block(int unit, std::initializer_list<std::string_view> lines);
