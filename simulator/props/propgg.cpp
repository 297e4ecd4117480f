// PROPGG, the gas properties of every active cell at its pressure.
#include "simulator/state/grid_map.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/props/fvf_cells.hpp"
#include "simulator/props/props.hpp"

void PROPGG() {
    fvf_cells(GRIDMP.NACT, GRIDMP.IGAS == 1, PVTGAS.GPMIN, PVTGAS.GPRNG, PVTGAS.GVISSL, PVTGAS.GVISIN,
              PVTGAS.GFVFSL, PVTGAS.GFVFIN, STDDEN.RHOGS,
              fvf_cell_columns<block::Cell>{GASCEL.RVISG, GASCEL.DRVGP, GASCEL.RBG, GASCEL.DRBGP, GASCEL.RHOG,
                                            GASCEL.DRHOGP});
}
