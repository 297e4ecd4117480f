// PROPWW, the water properties of every active cell at its pressure.
#include "simulator/init/blocks.hpp"
#include "simulator/init/pvt_blocks.hpp"
#include "simulator/props/cell_blocks.hpp"
#include "simulator/props/fvf_cells.hpp"
#include "simulator/props/props.hpp"

void PROPWW() {
    fvf_cells(GRIDMP.NACT, GRIDMP.IWAT == 1, PVTWAT.WPMIN, PVTWAT.WPRNG, PVTWAT.WVISSL, PVTWAT.WVISIN,
              PVTWAT.WFVFSL, PVTWAT.WFVFIN, STDDEN.RHOWS,
              fvf_cell_columns<block::Cell>{WATCEL.RVISW, WATCEL.DRVWP, WATCEL.RBW, WATCEL.DRBWP, WATCEL.RHOW,
                                            WATCEL.DRHOWP});
}
