// The terminal summary of KOVRA_RUN: one or two lines on standard error when a run stops, never
// in a report file. A run that stops with status 1 or 2 names the file that holds the cause (or
// the solver's own lines above on standard error), the first error message and, where a card
// caused it, the deck's line number and the card as written (for a cell value, the array card
// that set the cell); a run that ends normally gives its simulated time, steps, Newton
// iterations, field cumulative production and wall time, and then, when CASE.DBG holds WARNING
// boxes, their number by kind and the first message of each kind (up to three kinds).
#pragma once
#include <string>

// Starts the wall clock and makes every stop of the run write its summary.
void start_terminal_summary();
// The time loop has begun: a deck reader's warning is no longer taken for a cause.
void terminal_summary_loop_started();
// The run has ended its time loop: a stop with status 0 now writes the end-of-run line.
void terminal_summary_run_ended();

// The lines the stop with `status` writes (each ending in a line feed; empty when none).
std::string terminal_summary_text(int status);
