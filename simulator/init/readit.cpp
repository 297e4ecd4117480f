// READIT, STAND-IN: it only calls the static-section readers up to the equilibration section,
// with the arguments and presets their callers give them, and starts the error pass where a
// reader fails; then it stops, since the builders of the reservoir description (PVT and
// saturation tables, output control, grid, equilibrium) are not built yet. It keeps nothing of
// what the readers return. The initialization driver replaces it.
#include "simulator/init/readit.hpp"

#include <algorithm>
#include <string>

#include "runtime/array.hpp"
#include "runtime/stop.hpp"
#include "simulator/deck/clenup.hpp"
#include "simulator/deck/ilequi.hpp"
#include "simulator/deck/ilflub.hpp"
#include "simulator/deck/ilkr.hpp"
#include "simulator/deck/ilprnt.hpp"
#include "simulator/init/blocks.hpp"
#include "simulator/run/blocks.hpp"
#include "simulator/run/limits.hpp"
#include "simulator/run/run.hpp"

namespace {

// Receivers of the readers' values (the stand-in's own; the real callers pass their blocks).
struct OutputControl {
    rt::Array1<int, 8> IFLAG;
    rt::Array1<double, 8> INTERVAL;
    int SECTYPE;
    rt::Array2<int, 50, 5> LSTITM;
    rt::Array1<int, 5> NOUTLS;
    int IDEBUG;
    rt::Array1<std::string, 1> CMPNAM;
    int NCMPNM;
};

struct Fluid {
    double RHOWS, RHOOS, RHOGS;
    rt::Array1<double, 5> WATPRP;
    rt::Array3<double, 3, MXTABL, 1> WTAB;
    rt::Array3<double, 6, MXTABL, 1> OTAB;
    rt::Array3<double, 3, MXTABL, 1> GTAB;
    int NWROW, NOROW, NGROW;
};

struct RockFluid {
    rt::Array3<double, 4, MXTABL, MXKREG> KRWTAB;
    rt::Array3<double, 4, MXTABL, MXKREG> KRGTAB;
    rt::Array1<double, MXKREG> RCOMP, REFP, SWC, CR;
    rt::Array1<int, MXKREG> KRWROW, KRGROW, ICRTYP;
    rt::Array2<double, 3, MXKREG> KRCOEF;
    int IFORM;  // passed as both IWOFRM and IGOFRM
};

struct Equilibration {
    rt::Array1<double, 1> DEP, PRESS, WOC, GOC, IBP, IRS;
    rt::Array1<int, 1> TYPE;
    double RESTMP;
    rt::Array1<double, 4> STKVAL;
};

OutputControl oc;
Fluid fl;
RockFluid rf;
Equilibration eq;

}  // namespace

void READIT(int& /*IRTYPE*/, double& /*PINIT*/, double& /*DREF*/, double& /*RSINIT*/, int& /*KEY*/,
            double* /*A*/, int /*NA*/) {
    // Output control.
    oc.IFLAG.fill(0);
    oc.INTERVAL.fill(1.0);
    oc.SECTYPE = 1;
    oc.NCMPNM = 0;
    INPSTA.IRDST = ILPRNT(rt::View1<int>(oc.IFLAG.data(), 8), rt::View1<double>(oc.INTERVAL.data(), 8),
                          oc.SECTYPE, rt::View2<int>(oc.LSTITM.data(), 50, 5),
                          rt::View1<int>(oc.NOUTLS.data(), 5), oc.IDEBUG,
                          rt::View1<std::string>(oc.CMPNAM.data(), 1), oc.NCMPNM, 1);
    if (INPSTA.IRDST != 0) CLENUP(3);

    // Fluid section, as REPROP calls it.
    fl.RHOGS = -99999.0;
    fl.WATPRP(1) = -99999.0;
    INPSTA.IRDST = ILFLUB(1, MXTABL, rt::View1<double>(&fl.RHOWS, 1), rt::View1<double>(&fl.RHOOS, 1),
                          rt::View1<double>(&fl.RHOGS, 1), rt::View1<double>(fl.WATPRP.data(), 5),
                          rt::View3<double>(fl.WTAB.data(), 3, MXTABL, 1),
                          rt::View3<double>(fl.OTAB.data(), 6, MXTABL, 1),
                          rt::View3<double>(fl.GTAB.data(), 3, MXTABL, 1),
                          rt::View1<int>(&fl.NWROW, 1), rt::View1<int>(&fl.NOROW, 1),
                          rt::View1<int>(&fl.NGROW, 1));
    if (INPSTA.IRDST != 0) CLENUP(4);

    // Rock-fluid section, as READKR calls it.
    const int nkr = std::clamp(GRIDMP.NKR, 1, MXKREG);
    for (int r = 1; r <= nkr; ++r) rf.SWC(r) = -9999.0;
    INPSTA.IRDST = ILKR(nkr, MXTABL, rt::View3<double>(rf.KRWTAB.data(), 4, MXTABL, nkr),
                        rt::View3<double>(rf.KRGTAB.data(), 4, MXTABL, nkr),
                        rt::View1<double>(rf.RCOMP.data(), nkr), rt::View1<double>(rf.REFP.data(), nkr),
                        rt::View1<int>(rf.KRWROW.data(), nkr), rt::View1<int>(rf.KRGROW.data(), nkr),
                        rt::View1<int>(rf.ICRTYP.data(), MXKREG),
                        rt::View2<double>(rf.KRCOEF.data(), 3, MXKREG),
                        rt::View1<double>(rf.SWC.data(), nkr), rt::View1<double>(rf.CR.data(), MXKREG),
                        rt::View1<double>(rf.CR.data(), MXKREG), rf.IFORM, rf.IFORM);
    if (INPSTA.IRDST != 0) CLENUP(5);

    // Equilibration section.
    eq.WOC(1) = 0.0;
    eq.GOC(1) = 0.0;
    INPSTA.IRDST = ILEQUI(1, rt::View1<double>(eq.DEP.data(), 1), rt::View1<double>(eq.PRESS.data(), 1),
                          rt::View1<double>(eq.WOC.data(), 1), rt::View1<double>(eq.GOC.data(), 1),
                          rt::View1<double>(eq.IBP.data(), 1), rt::View1<double>(eq.IRS.data(), 1),
                          rt::View1<int>(eq.TYPE.data(), 1), eq.RESTMP,
                          rt::View1<double>(eq.STKVAL.data(), 4));
    if (INPSTA.IRDST != 0) {
        write_sim_box(IOUNIT.IUDBG, SimBox::Error, {"ERROR IN READING EQUILIBRIUM INPUT DATA"},
                      CLOSE_AFTER_DATA);
        CLENUP(6);
    }

    rt::stop(1, "KOVRA_RUN: the initial-run set-up after the equilibration section (READIT) is not built yet");
}
