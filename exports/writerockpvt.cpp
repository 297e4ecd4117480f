// WRITEROCKPVT: the rock-fluid export "RockPVT.dat" on unit 201, record-framed: the 17 unit
// factors in records of 5, 5, 5 and 2, the stock-tank densities with region 1's end points, the
// segment count 1001 on its own record, then region 1's saturation tables and the water, gas and
// oil tables, one record per segment behind each table's origin and range.
#include "exports/exports.hpp"
#include "runtime/units.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/limits.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/state/sat_tables.hpp"

namespace {
constexpr int IURPVT = 201;
}

void WRITEROCKPVT() {
    const int unit = IURPVT;
    rt::open_or_stop("KOVRA_RUN", unit, "RockPVT.dat", rt::Form::Record, rt::Position::Start);
    rt::RecordOut r;
    auto put = [&](std::initializer_list<double> v) {
        r.clear();
        for (double x : v) r.r8(x);
        r.write(unit);
    };
    const block::UNITCV& u = UNITCV;
    const block::SATTAB& s = SATTAB;
    put({u.CFLEN, u.CFPRES, u.CFTRAN, u.CFLVOL, u.CFTIME});
    put({u.CFVISC, u.CFGVOL, u.CFDENS, u.CFGOR, u.CFBG});
    put({u.CFPERM, u.CFLRAT, u.CFGRAT, u.CFLGRV, u.CFGGRV});
    put({u.CFKH, u.CFANG});
    const double sor = s.SORW(1) <= s.SORG(1) ? s.SORW(1) : s.SORG(1);
    put({STDDEN.RHOOS, STDDEN.RHOWS, STDDEN.RHOGS, s.SWC(1), s.SWL(1), sor});
    r.clear();
    r.i4(MXTABL).write(unit);
    put({s.KRGX0(1), s.KRGXR(1), s.KROGX0(1), s.KROGXR(1), s.KRWX0(1), s.KRWXR(1), s.KROWX0(1),
         s.KROWXR(1)});
    for (int m = 1; m <= MXTABL; ++m)
        put({s.KRGSL(m, 1), s.KRGIN(m, 1), s.KROGSL(m, 1), s.KROGIN(m, 1), s.KRWSL(m, 1),
             s.KRWIN(m, 1), s.KROWSL(m, 1), s.KROWIN(m, 1)});
    const block::PVTWAT& w = PVTWAT;
    put({w.WPMIN, w.WPRNG});
    for (int m = 1; m <= MXTABL; ++m) put({w.WVISSL(m), w.WVISIN(m), w.WFVFSL(m), w.WFVFIN(m)});
    const block::PVTGAS& g = PVTGAS;
    put({g.GPMIN, g.GPRNG});
    for (int m = 1; m <= MXTABL; ++m) put({g.GVISSL(m), g.GVISIN(m), g.GFVFSL(m), g.GFVFIN(m)});
    const block::PVTOIL& o = PVTOIL;
    put({o.OPMIN, o.OPRNG, o.ORSMIN, o.ORSRNG});
    for (int m = 1; m <= MXTABL; ++m)
        put({o.OMUASL(m), o.OMUAIN(m), o.OMUBSL(m), o.OMUBIN(m), o.OFVASL(m), o.OFVAIN(m),
             o.OFVBSL(m), o.OFVBIN(m), o.OPBSL(m), o.OPBIN(m), o.ORSSL(m), o.ORSIN(m)});
    rt::close(unit);
}
