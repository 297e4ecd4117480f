// PROPSP, the pseudo capillary pressures of the mixed and segregated distributions. Each phase
// fills its own zone of the cell in hydrostatic equilibrium and the phase pressures are equal at
// the in-cell contacts, so the difference between two phases at the cell centre is the gravity
// head carried from the contact where they meet. PRESS is the pressure of the phase whose zone
// holds the centre; water is at PRESS - PCOW, gas at PRESS + PCOG, oil at PRESS + PCOIL.
// Derivatives by Sw and Sg go through the contact derivatives of PROPSG (slices 1 to 4), by P
// and Rs through the densities of this evaluation; the contact depths depend on neither.
#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/props/props.hpp"
#include "simulator/state/run_control.hpp"

namespace {

// One pseudo pressure and its derivatives by Sw, Sg, P and Rs.
struct Pseudo {
    double value = 0.0, dsw = 0.0, dsg = 0.0, dp = 0.0, drs = 0.0;
};

// Stores a pseudo pressure (one the branch leaves out is 0 with zero derivatives); its
// derivatives only where the phase is in the cell.
void store(const Pseudo& v, bool d, block::Cell& PC, block::Cell& DW, block::Cell& DG, block::Cell& DP,
           block::Cell& DR, int L) {
    PC(L) = v.value;
    DW(L) = d ? v.dsw : 0.0;
    DG(L) = d ? v.dsg : 0.0;
    DP(L) = d ? v.dp : 0.0;
    DR(L) = d ? v.drs : 0.0;
}

enum class Branch { ThreePhase, WaterOil, GasOil, WaterGas };

}  // namespace

void PROPSP(double* S1, double* S2, double* S3, double* S4) {
    const rt::View1<double> DZWDSW(S1, MXACT), DZWDSG(S2, MXACT), DZGDSW(S3, MXACT), DZGDSG(S4, MXACT);
    const int IWAT = GRIDMP.IWAT, IOIL = GRIDMP.IOIL, IGAS = GRIDMP.IGAS;
    const Branch branch = IWAT == 1 && IOIL == 1 && IGAS == 1 ? Branch::ThreePhase
                          : IOIL == 1 && IWAT == 1            ? Branch::WaterOil
                          : IOIL == 1 && IGAS == 1            ? Branch::GasOil
                                                              : Branch::WaterGas;
    const double g = DEPTHS.GRAV;

    const int ncell = GRIDMP.NX * GRIDMP.NY * GRIDMP.NZ;
    for (int n = 1; n <= ncell; ++n) {
        const int L = GRIDMP.IACT(n);
        if (L <= 0) continue;
        const double zc = DEPTHS.DEPTH(n);
        const double zW = WATCEL.WOCDEPTH(L), zG = GASCEL.GOCDEPTH(L);
        const double Do = zW - zG, Dw = zc - zW, Dg = zc - zG;
        const double rw = WATCEL.RHOW(L), ro = OILCEL.RHOO(L), rg = GASCEL.RHOG(L);
        const double dwp = WATCEL.DRHOWP(L), dop = OILCEL.DRHOOP(L), dgp = GASCEL.DRHOGP(L);
        const double dor = OILCEL.DRHOOR(L);
        const double zwsw = DZWDSW(L), zwsg = DZWDSG(L), zgsw = DZGDSW(L), zgsg = DZGDSG(L);

        Pseudo pcow, pcoil, pcog;
        switch (branch) {
        case Branch::ThreePhase:
            if (zc > zW) {  // water zone
                pcoil = {-(rw - ro) * g * Dw, (rw - ro) * g * zwsw, (rw - ro) * g * zwsg, -Dw * g * (dwp - dop),
                         Dw * g * dor};
                pcog = {-((rw - rg) * Dw + (ro - rg) * Do) * g, ((rw - ro) * zwsw + (ro - rg) * zgsw) * g,
                        ((rw - ro) * zwsg + (ro - rg) * zgsg) * g, -(Dw * dwp + Do * dop - (Dw + Do) * dgp) * g,
                        -Do * g * dor};
            } else if (zc < zG) {  // gas cap
                pcow = {((rg - rw) * Dg - (ro - rw) * Do) * g, -((rg - ro) * zgsw + (ro - rw) * zwsw) * g,
                        -((rg - ro) * zgsg + (ro - rw) * zwsg) * g, (Dg * dgp - Do * dop - (Dg - Do) * dwp) * g,
                        -Do * g * dor};
                pcoil = {-(rg - ro) * g * Dg, (rg - ro) * g * zgsw, (rg - ro) * g * zgsg, -Dg * g * (dgp - dop),
                         Dg * g * dor};
            } else {  // oil column, a centre at a contact included
                pcow = {(ro - rw) * g * Dw, -(ro - rw) * g * zwsw, -(ro - rw) * g * zwsg, Dw * g * (dop - dwp),
                        Dw * g * dor};
                pcog = {-(ro - rg) * g * Dg, (ro - rg) * g * zgsw, (ro - rg) * g * zgsg, -Dg * g * (dop - dgp),
                        -Dg * g * dor};
            }
            break;
        case Branch::WaterOil:
            if (zc > zW)
                pcoil = {-(rw - ro) * g * Dw, (rw - ro) * g * zwsw, 0.0, -Dw * g * (dwp - dop), Dw * g * dor};
            else
                pcow = {(ro - rw) * g * Dw, -(ro - rw) * g * zwsw, 0.0, Dw * g * (dop - dwp), Dw * g * dor};
            break;
        case Branch::GasOil:
            if (zc < zG)
                pcoil = {-(rg - ro) * g * Dg, 0.0, (rg - ro) * g * zgsg, -Dg * g * (dgp - dop), Dg * g * dor};
            else
                pcog = {-(ro - rg) * g * Dg, 0.0, (ro - rg) * g * zgsg, -Dg * g * (dop - dgp), -Dg * g * dor};
            break;
        case Branch::WaterGas:  // the single contact is WOCDEPTH; a centre on it is in the gas zone
            if (zc > zW)
                pcog = {-(rw - rg) * g * Dw, (rw - rg) * g * zwsw, 0.0, -Dw * g * (dwp - dgp), 0.0};
            else
                pcow = {(rg - rw) * g * Dw, -(rg - rw) * g * zwsw, 0.0, Dw * g * (dgp - dwp), 0.0};
            break;
        }

        store(pcow, SOLN.WSAT(L) > 0.0, WATCEL.PCOW, WATCEL.DPCOWW, WATCEL.DPCOWG, WATCEL.DPCOWP, WATCEL.DPCOWR, L);
        store(pcoil, SOLN.OSAT(L) > 0.0, OILCEL.PCOIL, OILCEL.DPCOIW, OILCEL.DPCOIG, OILCEL.DPCOIP, OILCEL.DPCOIR,
              L);
        store(pcog, SOLN.GSAT(L) > 0.0, GASCEL.PCOG, GASCEL.DPCOGW, GASCEL.DPCOGG, GASCEL.DPCOGP, GASCEL.DPCOGR, L);
    }
}
