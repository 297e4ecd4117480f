// PROPPC, the capillary pressures of the dispersed distribution in every active cell, with their
// saturation derivatives; clears what only the segregated distributions use (the oil potential
// correction and every pressure and Rs derivative). The in-cell contacts are left alone.
#include "simulator/state/grid_map.hpp"
#include "simulator/init/sattab.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/props/props.hpp"
#include "simulator/state/run_control.hpp"

namespace {

// One capillary pressure PC and its derivative DPCS against saturation S, from `look` where the
// pair of phases is present and 0 otherwise; the derivative against the other saturation, DPCX,
// is 0.
template <class Look, class Sat, class Cell>
void capillary(bool present, Look look, const Sat& S, Cell& PC, Cell& DPCS, Cell& DPCX) {
    for (int L = 1; L <= GRIDMP.NACT; ++L) {
        if (present) {
            double d = 0.0;
            PC(L) = look(GRIDMP.IKRREG(L), S(L), d);
            DPCS(L) = d;
        } else {
            PC(L) = 0.0;
            DPCS(L) = 0.0;
        }
        DPCX(L) = 0.0;
    }
}

}  // namespace

void PROPPC() {
    const int nact = GRIDMP.NACT;

    // Water-oil (water-gas in water-gas runs), against Sw.
    capillary(GRIDMP.IWAT == 1, look_pcow, SOLN.WSAT, WATCEL.PCOW, WATCEL.DPCOWW, WATCEL.DPCOWG);

    // Gas-oil, against Sg.
    capillary(GRIDMP.IGAS == 1 && GRIDMP.IOIL == 1, look_pcog, SOLN.GSAT, GASCEL.PCOG,
              GASCEL.DPCOGG, GASCEL.DPCOGW);

    for (int L = 1; L <= nact; ++L) {
        OILCEL.PCOIL(L) = 0.0;
        OILCEL.DPCOIG(L) = 0.0;
        OILCEL.DPCOIW(L) = 0.0;
        OILCEL.DPCOIP(L) = 0.0;
        OILCEL.DPCOIR(L) = 0.0;
        WATCEL.DPCOWP(L) = 0.0;
        WATCEL.DPCOWR(L) = 0.0;
        GASCEL.DPCOGP(L) = 0.0;
        GASCEL.DPCOGR(L) = 0.0;
    }
}
