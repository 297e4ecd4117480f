// PROPPC, the capillary pressures of the dispersed distribution in every active cell, with their
// saturation derivatives; clears what only the segregated distributions use (the oil potential
// correction and every pressure and Rs derivative). The in-cell contacts are left alone.
#include "simulator/init/blocks.hpp"
#include "simulator/init/sattab.hpp"
#include "simulator/props/cell_blocks.hpp"
#include "simulator/props/props.hpp"
#include "simulator/run/blocks.hpp"

void PROPPC() {
    const int nact = GRIDMP.NACT;

    // Water-oil (water-gas in water-gas runs), against Sw.
    for (int L = 1; L <= nact; ++L) {
        if (GRIDMP.IWAT == 1) {
            double d = 0.0;
            WATCEL.PCOW(L) = look_pcow(GRIDMP.IKRREG(L), SOLN.WSAT(L), d);
            WATCEL.DPCOWW(L) = d;
        } else {
            WATCEL.PCOW(L) = 0.0;
            WATCEL.DPCOWW(L) = 0.0;
        }
        WATCEL.DPCOWG(L) = 0.0;
    }

    // Gas-oil, against Sg.
    for (int L = 1; L <= nact; ++L) {
        if (GRIDMP.IGAS == 1 && GRIDMP.IOIL == 1) {
            double d = 0.0;
            GASCEL.PCOG(L) = look_pcog(GRIDMP.IKRREG(L), SOLN.GSAT(L), d);
            GASCEL.DPCOGG(L) = d;
        } else {
            GASCEL.PCOG(L) = 0.0;
            GASCEL.DPCOGG(L) = 0.0;
        }
        GASCEL.DPCOGW(L) = 0.0;
    }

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
