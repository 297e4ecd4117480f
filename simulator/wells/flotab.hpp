// REFLOT, the reader of the flow-table file into FLOTAB and FLOTBI
// (simulator/state/flow_tables.hpp).
#pragma once

#include "simulator/state/flow_tables.hpp"

// Reads the flow-table file into FLOTAB and FLOTBI.
void REFLOT();
