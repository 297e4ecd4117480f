// POROSX, the porosity of every active cell at its pressure, with the rock compressibility of
// its relative-permeability region.
#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/props/props.hpp"
#include "simulator/state/run_control.hpp"

void POROSX() {
    for (int L = 1; L <= GRIDMP.NACT; ++L) {
        const int r = GRIDMP.IKRREG(L);
        ROCK.PORP(L) = ROCK.PORREF(L) * (1.0 + ROCK.RCOMP(r) * (SOLN.PRESS(L) - ROCK.REFP(r)));
        ROCK.DPORDP(L) = ROCK.PORREF(L) * ROCK.RCOMP(r);
    }
}
