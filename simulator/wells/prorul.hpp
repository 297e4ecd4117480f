// PRORUL, the recurrent processing that the main loop calls before every time step.
#pragma once

#include "runtime/array.hpp"
#include "simulator/deck/ilrcr.hpp"

// When TIME has reached TNEXT: reads the next recurrent block into the card buffers B and applies
// it: new wells, completions, datum depths, rules, voidage, run controls, output frequencies and
// recurrent maps; then lands the coming step on the block's time. A block whose time is not after
// TIME (its card equal to the one before) is applied the same way, without a landing, and the
// next block is read, until one ends after TIME. Then, in every call, the page mark of CASE.PRN
// before a step whose end is due for a report.
//   IRUNST  run status: a value above 0 returns at once; set to 1 by a STOP card.
//   NEWSET  set to 1 when the matrix structure changed (completions, or new wells); never cleared
//           here.
//   ITSTRT  step at which the run started (0 initial run, the restart point otherwise).
//   WCMPFL, WPRDFL, WINJFL  work lists of 100 wells for the recurrent report.
//   B       the card buffers with their capacities (recur_storage).
// Input errors of a block are reported on CASE.DBG; the run then stops through the error pass.
void PRORUL(int& IRUNST, int& NEWSET, int ITSTRT, rt::View1<int> WCMPFL, rt::View1<int> WPRDFL,
            rt::View1<int> WINJFL, recur_buffers& B);
