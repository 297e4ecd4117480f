// The assembly counters of CCONST.
#include "simulator/run/jacobian.hpp"

cconst_counters CCONST_COUNTERS;
