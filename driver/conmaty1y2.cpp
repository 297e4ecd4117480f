// CONMATY1Y2 and DESMATY1Y2: storage of the current member's fields.
#include <new>

#include "driver/driver.hpp"
#include "driver/forward.hpp"
#include "driver/parametr.hpp"

FORWARD forward;

void CONMATY1Y2() {
    const PARAMETR& p = parametr;
    try {
        // The extents (ny, nx, nz) make an element (row j, column i, layer k), the order in which
        // read_map fills the maps.
        forward.Y1.allocate(p.ny, p.nx, p.nz);
        forward.Y2.allocate(p.ny, p.nx, p.nz);
        forward.facies.allocate(p.ny, p.nx, p.nz);
    } catch (const std::bad_alloc&) {
        stop_err(" Allocate memory errors in ConMaty1y2");
    }
}

void DESMATY1Y2() {
    // All three must be allocated: a release without CONMATY1Y2 before it, or a second release,
    // stops with this message.
    if (!forward.Y1.allocated() || !forward.Y2.allocated() || !forward.facies.allocated())
        stop_err(" deallocate memory errors in DesMaty1y2");
    forward.Y1.release();
    forward.Y2.release();
    forward.facies.release();
}
