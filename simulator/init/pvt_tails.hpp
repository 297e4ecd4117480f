// The check of the PVT tables' tails: which tables, read past their last row, would leave the
// straight line of their last segment for the geometric tail (simulator/init/tlu_tail.hpp) at a
// pressure the run may reach.
#pragma once

// Writes one warning box to CASE.DBG naming every table whose tail starts below PMAX (Pa): an
// Rs-indexed oil term whose tail starts at an Rs with a bubble point below PMAX, a water or gas
// term whose tail starts at a pressure below PMAX. Each term is named once per run; nothing is
// written when no new term qualifies. The run goes on.
void warn_pvt_tails(double PMAX);

// The highest pressure of the fluid tables (Pa): the last row of each table of a present phase
// (the line of a one-line dead oil).
double pvt_highest_pressure();

// Forgets the terms already named (a new set of tables).
void reset_pvt_tails();
