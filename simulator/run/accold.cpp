// The start-of-step accumulations ACCOLD and the assembly counters.
#include "simulator/run/jacobian.hpp"

block::ACCOLD ACCOLD;
cconst_counters CCONST_COUNTERS;
