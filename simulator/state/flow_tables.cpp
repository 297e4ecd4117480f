// The flow-table blocks.
#include "simulator/state/flow_tables.hpp"

block::FLOTAB FLOTAB;
block::FLOTBI FLOTBI;
