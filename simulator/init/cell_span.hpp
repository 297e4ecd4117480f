// The depth span of one grid cell: its centre depth D, gross thickness H, top and bottom.
#pragma once

#include "simulator/state/grid.hpp"

struct cell_span {
    double D, H, dtop, dbot;
};

// The span of grid cell n (top D - H/2, bottom D + H/2).
inline cell_span cell_span_of(int n) {
    const double D = DEPTHS.DEPTH(n);
    const double H = DEPTHS.GROSS(n);
    return {D, H, D - H / 2.0, D + H / 2.0};
}
