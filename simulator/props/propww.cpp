// PROPWW, the water properties of every active cell at its pressure.
#include "simulator/state/grid_map.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/props/fvf_cells.hpp"
#include "simulator/props/props.hpp"

void PROPWW() {
    fvf_cells(GRIDMP.NACT, GRIDMP.IWAT == 1, PVTWAT.WPMIN, PVTWAT.WPRNG, PVTWAT.WVISSL, PVTWAT.WVISIN,
              PVTWAT.WFVFSL, PVTWAT.WFVFIN, STDDEN.RHOWS,
              fvf_cell_columns<block::Cell>{WATCEL.RVISW, WATCEL.DRVWP, WATCEL.RBW, WATCEL.DRBWP, WATCEL.RHOW,
                                            WATCEL.DRHOWP});
}
