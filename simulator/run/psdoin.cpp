// PSDOIN, the static record of the pseudo-function files: one record on CASE.PSI with the
// compiled limits and the model's grid, rock, table and unit data, from which pseudo relative
// permeabilities can be derived outside the run.
#include "runtime/units.hpp"
#include "simulator/run/step_services.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/limits.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/state/sat_tables.hpp"

void PSDOIN(int IU) {
    rt::RecordOut r;
    r.i4(MXCELL).i4(MXACT).i4(MXTABL).i4(MXKREG);
    put(r, GRIDMP);
    put(r, UNITCV);
    // ROCK up to the reference pressures (not the porosity of the current pressure).
    r.array(ROCK.VBULK.data(), MXACT).array(ROCK.PORREF.data(), MXACT);
    r.array(ROCK.RCOMP.data(), MXKREG).array(ROCK.REFP.data(), MXKREG);
    r.array(GEOEXP.GDX.data(), MXCELL).array(GEOEXP.GDY.data(), MXCELL);
    r.array(GEOEXP.GDZ.data(), MXCELL).array(GEOEXP.GKX.data(), MXCELL);
    r.array(DEPTHS.DEPTH.data(), MXCELL);
    r.array(TRANS.TX.data(), MXACT);
    r.r8(DEPTHS.GRAV);
    put(r, STDDEN);
    put(r, PVTGAS);
    put(r, PVTOIL);
    put(r, PVTWAT);
    put(r, SATTAB);
    r.write(IU);
}
