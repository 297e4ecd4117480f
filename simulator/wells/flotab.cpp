// The flow-table blocks.
#include "simulator/wells/flotab.hpp"

block::FLOTAB FLOTAB;
block::FLOTBI FLOTBI;
