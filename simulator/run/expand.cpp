// EXPAND: the per-cell changes of PRESS, WSAT, OSAT, GSAT, RS and the per-well changes of PWF
// from the Newton solution DXV, closing the saturation sum with SATRES and moving a saturated
// cell's bubble point to its new pressure.
#include "simulator/state/grid_map.hpp"
#include "simulator/state/phase_states.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/run/jacobian.hpp"
#include "simulator/state/wells.hpp"

namespace {

// The RS change of a saturated cell; 0 without oil or on a flat bubble-point curve.
double bubble_rs_change(int i, double dp) {
    if (SOLN.OSAT(i) > 0.0 && OILCEL.DPBUBR(i) != 0.0)
        return (SOLN.PRESS(i) - OILCEL.PBUB(i) + dp) / OILCEL.DPBUBR(i);
    return 0.0;
}

}  // namespace

void EXPAND(int /*NUNK*/, rt::View1<const double> DXV, rt::View1<double> DXP,
            rt::View1<double> DXSW, rt::View1<double> DXSO, rt::View1<double> DXSG,
            rt::View1<double> DXRS, rt::View1<double> DXPWF) {
    const int IPHASE = GRIDMP.IPHASE, NACT = GRIDMP.NACT;
    const int NEQC = EQTAB.NEQPH(IPHASE);
    // Water-oil and water-gas runs hold every cell in the state of active cell 1.
    const int s_all = GRIDMP.ICSTAT(1);

    for (int i = 1; i <= NACT; ++i) {
        const int s = (IPHASE == 2 || IPHASE == 3) ? s_all : GRIDMP.ICSTAT(i);
        auto x = [&](int v) { return DXV((i - 1) * NEQC + EQTAB.IPOSST(s, v)); };
        const double SATRES = SOLN.SATRES(i);
        DXP(i) = x(1);
        switch (IPHASE) {
            case 1:
                DXSO(i) = x(3);
                if (s == 1) {
                    DXSG(i) = x(4);
                    DXSW(i) = SATRES - DXSO(i) - DXSG(i);
                    DXRS(i) = bubble_rs_change(i, DXP(i));
                } else {
                    DXRS(i) = x(5);
                    DXSW(i) = SATRES - DXSO(i);
                    DXSG(i) = 0.0;
                }
                break;
            case 2:
                DXSO(i) = x(3);
                DXSW(i) = SATRES - DXSO(i);
                DXSG(i) = 0.0;
                DXRS(i) = 0.0;
                break;
            case 3:
                DXSG(i) = x(4);
                DXSW(i) = SATRES - DXSG(i);
                DXSO(i) = 0.0;
                DXRS(i) = 0.0;
                break;
            default:
                DXSW(i) = 0.0;
                if (s == 5) {
                    DXSG(i) = x(4);
                    DXSO(i) = SATRES - DXSG(i);
                    DXRS(i) = bubble_rs_change(i, DXP(i));
                } else {
                    DXRS(i) = x(5);
                    DXSO(i) = 0.0;
                    DXSG(i) = 0.0;
                }
                break;
        }
    }
    for (int w = 1; w <= WELIDX.NWELLS; ++w) DXPWF(w) = DXV(NEQC * NACT + w);
}
