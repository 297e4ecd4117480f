// WRITEGEOMETRYDATA: the geometry export "Geometry.dat" on unit 202, one record-framed record of
// the grid size and one of eight doubles per grid cell in grid order, in SI units. The porosity
// is kept per active cell: a grid cell takes that of its active cell, an inactive one 0.
#include "exports/exports.hpp"
#include "runtime/units.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/grid_map.hpp"

namespace {
constexpr int IUGEO = 202;
}

void WRITEGEOMETRYDATA() {
    rt::open_or_stop("KOVRA_RUN", IUGEO, "Geometry.dat", rt::Form::Record, rt::Position::Start);
    rt::RecordOut r;
    r.i4(GRIDMP.NX).i4(GRIDMP.NY).i4(GRIDMP.NZ).write(IUGEO);
    const int N = GRIDMP.NX * GRIDMP.NY * GRIDMP.NZ;
    for (int n = 1; n <= N; ++n) {
        const int a = GRIDMP.IACT(n);
        r.clear();
        r.r8(GEOEXP.GDX(n)).r8(GEOEXP.GDY(n)).r8(GEOEXP.GDZ(n)).r8(DEPTHS.DEPTH(n));
        r.r8(a > 0 ? ROCK.PORREF(a) : 0.0);
        r.r8(GEOEXP.GKX(n)).r8(GEOEXP.GKY(n)).r8(GEOEXP.GKZ(n));
        r.write(IUGEO);
    }
    rt::close(IUGEO);
}
