// The well blocks under their earlier header name: WELIDX, WELCTL and completion_count() now live
// in simulator/wells/wells.hpp.
#pragma once
#include "simulator/wells/wells.hpp"
