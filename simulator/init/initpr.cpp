// INITPR, the last step of an initial run's set-up: the cell checks, the solution state from the
// equilibrium state, the properties, the fluids in place and the average pressures, the cleared
// well and field bookkeeping, the cell states, the initial report, the control defaults, the
// equation table and the graphics model arrays.
#include "simulator/init/initpr.hpp"

#include <algorithm>

#include "runtime/format.hpp"
#include "simulator/deck/clenup.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/phase_states.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/props/points.hpp"
#include "simulator/props/props.hpp"
#include "simulator/state/field_totals.hpp"
#include "simulator/report/grfmo2.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/step_control.hpp"
#include "simulator/state/wells.hpp"

namespace {

// One box per failed test and cell, to CASE.DBG.
void undefined_cell_box(int i, int j, int k, int L, const char* what) {
    static const rt::Format BOX(
        "(//1X,6('=====  ERROR  =====')/"
        "5X,'CELL ',3I5,' (ACT #',I5,') IS NOT COMPLETELY DEFINED.'/"
        "5X,A,' NOT BE DETERMINED.'//"
        "5X,'THE RUN WILL TERMINATE AFTER PROCESSING REMAINDER OF DATA.')");
    rt::write(IOUNIT.IUDBG, BOX, {i, j, k, L, what});
}

// Step 1: transmissibilities filled in from one another (a negative one is undefined; the order
// of the three tests matters), then every active cell checked before the error pass starts.
void check_cells() {
    const int NX = GRIDMP.NX, NY = GRIDMP.NY, NZ = GRIDMP.NZ;
    int n = 0;
    for (int k = 1; k <= NZ; ++k) {
        for (int j = 1; j <= NY; ++j) {
            for (int i = 1; i <= NX; ++i) {
                const int L = GRIDMP.IACT(++n);
                if (L <= 0) continue;
                double& TX = TRANS.TX(L);
                double& TY = TRANS.TY(L);
                double& TZ = TRANS.TZ(L);
                if (TY < 0.0 && TX >= 0.0) TY = TX;
                if (TX < 0.0 && TY >= 0.0) TX = TY;
                if (TZ < 0.0 && TX >= 0.0) TZ = TX;
                if (TX < 0.0) {
                    undefined_cell_box(i, j, k, L, "X-TRANSMISSIBILITY COULD");
                    INPSTA.INPERR = 2;
                }
                if (TY < 0.0) {
                    undefined_cell_box(i, j, k, L, "Y-TRANSMISSIBILITY COULD");
                    INPSTA.INPERR = 2;
                }
                if (TZ < 0.0) {
                    undefined_cell_box(i, j, k, L, "Z-TRANSMISSIBILITY COULD");
                    INPSTA.INPERR = 2;
                }
                if (ROCK.PORREF(L) <= 0.0 || ROCK.VBULK(L) <= 0.0) {
                    undefined_cell_box(i, j, k, L, "PORE VOLUME COULD");
                    INPSTA.INPERR = 2;
                }
            }
        }
    }
    if (INPSTA.INPERR > 0) CLENUP(9);
}

// A ratio whose denominator is not positive is 0.
double average(double sum, double weight) { return weight > 0.0 ? sum / weight : 0.0; }

// Steps 4 to 6: cumulatives cleared, fluids and pore volumes in place by field and region, the
// contact history of the mixed and segregated distributions.
void fluids_in_place(double* PVTOT, double* PVWAT, double* PVOIL, double* PVGAS) {
    block::FLDSUM& F = FLDSUM;
    F.FCUMWP = F.FCUMOP = F.FCUMGP = 0.0;
    F.FCUMWI = F.FCUMOI = F.FCUMGI = 0.0;
    F.FCUMWV = F.FCUMOV = F.FCUMGV = 0.0;
    for (int w = 1; w <= MXWELL; ++w) {
        F.WCUMWP(w) = F.WCUMOP(w) = F.WCUMGP(w) = 0.0;
        F.WCUMWI(w) = F.WCUMOI(w) = F.WCUMGI(w) = 0.0;
        F.WCUMWV(w) = F.WCUMOV(w) = F.WCUMGV(w) = 0.0;
    }
    const int NMBR = GRIDMP.NMBR;
    for (int i = 1; i <= NMBR; ++i) {
        F.RCUMWP(i) = F.RCUMOP(i) = F.RCUMGP(i) = 0.0;
        F.RCUMWI(i) = F.RCUMOI(i) = F.RCUMGI(i) = 0.0;
        F.RINWAT(i) = F.RINOIL(i) = F.RINGAS(i) = 0.0;
        PVTOT[i - 1] = PVWAT[i - 1] = PVOIL[i - 1] = PVGAS[i - 1] = 0.0;
    }
    F.FINWAT = F.FINOIL = F.FINGAS = 0.0;
    F.FPVWAT = F.FPVOIL = F.FPVGAS = 0.0;

    const bool contacts = GRIDMP.IFDIST > 0;
    for (int L = 1; L <= GRIDMP.NACT; ++L) {
        const double PV = ROCK.VBULK(L) * ROCK.PORP(L);
        const double sw = SOLN.WSAT(L), so = SOLN.OSAT(L), sg = SOLN.GSAT(L);
        const double wat = PV * sw * WATCEL.RBW(L);
        const double oil = PV * so * OILCEL.RBO(L);
        const double gas = PV * (sg * GASCEL.RBG(L) + so * OILCEL.RBO(L) * SOLN.RS(L));
        const double pvw = PV * sw, pvo = PV * so, pvg = PV * sg;
        F.FINWAT += wat;
        F.FINOIL += oil;
        F.FINGAS += gas;
        F.FPVWAT += pvw;
        F.FPVOIL += pvo;
        F.FPVGAS += pvg;
        const int i = GRIDMP.IMBREG(L);
        if (NMBR > 0 && i > 0) {
            PVTOT[i - 1] += PV;
            F.RINWAT(i) += wat;
            F.RINOIL(i) += oil;
            F.RINGAS(i) += gas;
            PVWAT[i - 1] += pvw;
            PVOIL[i - 1] += pvo;
            PVGAS[i - 1] += pvg;
        }
        if (contacts) {
            WATCEL.WOCMAX(L) = std::max(WATCEL.WOCDEPTH(L), WATCEL.WOCMAX(L));
            WATCEL.WOCMIN(L) = std::min(WATCEL.WOCDEPTH(L), WATCEL.WOCMIN(L));
            GASCEL.GOCMAX(L) = std::max(GASCEL.GOCDEPTH(L), GASCEL.GOCMAX(L));
            GASCEL.GOCMIN(L) = std::min(GASCEL.GOCDEPTH(L), GASCEL.GOCMIN(L));
        }
    }
    for (int i = 1; i <= NMBR; ++i) {
        F.RPRWAT(i) = F.RINWAT(i);
        F.RPROIL(i) = F.RINOIL(i);
        F.RPRGAS(i) = F.RINGAS(i);
    }
}

// Step 7: the pore-volume average of the pressure carried to the datum contact along the fluid
// columns, the hydrocarbon-pore-volume average pressure and the average Rs of the oil cells.
void averages() {
    const double g = DEPTHS.GRAV;
    const double WOC = DEPTHS.WOC, GOC = DEPTHS.GOC;
    const bool datum_woc = GRIDMP.IWAT == 1 || GOC == 0.0;
    double pv_sum = 0.0, pvp_sum = 0.0, hpv_sum = 0.0, hpvp_sum = 0.0, oil_pv = 0.0, rs_sum = 0.0;
    const int ncell = GRIDMP.NX * GRIDMP.NY * GRIDMP.NZ;
    for (int n = 1; n <= ncell; ++n) {
        const int L = GRIDMP.IACT(n);
        if (L == 0) continue;
        const double D = DEPTHS.DEPTH(n);
        const double P = SOLN.PRESS(L);
        double rho_oc = 0.0;
        if (GRIDMP.IOIL != 1) {
            rho_oc = 0.0;
        } else if (SOLN.OSAT(L) > 0.0) {
            rho_oc = OILCEL.RHOO(L);
        } else {
            double rs = 0.0, drs = 0.0, dp = 0.0, dr = 0.0;
            SATRSX(rs, drs, P);
            DENOOO(rho_oc, dp, dr, P, rs);
        }
        double C = 0.0;
        if (datum_woc) {
            if (D < WOC) {
                if (GRIDMP.IGAS == 1 && GRIDMP.IOIL == 0)
                    C = (WOC - D) * g * GASCEL.RHOG(L);
                else if (GRIDMP.IGAS != 0 && D < GOC)
                    C = (GOC - D) * g * GASCEL.RHOG(L) + (WOC - GOC) * g * rho_oc;
                else
                    C = (WOC - D) * g * rho_oc;
            } else {
                C = (WOC - D) * g * WATCEL.RHOW(L);
            }
        } else {
            C = D > GOC ? (GOC - D) * g * rho_oc : (GOC - D) * g * GASCEL.RHOG(L);
        }
        const double PV = ROCK.VBULK(L) * ROCK.PORP(L);
        const double HPV = (SOLN.OSAT(L) + SOLN.GSAT(L)) * PV;
        pv_sum += PV;
        pvp_sum += PV * (P + C);
        hpv_sum += HPV;
        hpvp_sum += HPV * P;
        if (SOLN.OSAT(L) > 0.0) {
            oil_pv += PV;
            rs_sum += PV * SOLN.RS(L);
        }
    }
    FLDSUM.PAVGC = average(pvp_sum, pv_sum);
    WELRL.PAVGHC = average(hpvp_sum, hpv_sum);
    FLDSUM.RSAVG = average(rs_sum, oil_pv);
}

// Step 11: the Newton and time-step controls (the recurrent control cards may change them).
void control_defaults() {
    const bool segregated = GRIDMP.IFDIST == 2;
    RUNCTL.ITIME = 0;
    SOLN.TIME = 0.0;
    TSTEPS.DT = 86400.0;
    TSCTL.DTMIN = 8640.0;
    TSCTL.DTMAX = 10368000.0;
    TSCTL.DPERR = 34473.796875;
    TSCTL.DSERR = 0.029999999329447746;  // 0.03 in single precision
    TSCTL.EPT = 2068427.875;
    TSCTL.EPMOL = segregated ? 0.10000000149011612 : 0.25;  // 0.1 in single precision
    TSCTLI.ITSNRM = 0;
    TSCTLI.ITSHLD = -2;
    NRTOL.PTOL = 10342.1396484375;
    NRTOL.PTOLW = 3.0 * NRTOL.PTOL;
    NRTOL.STOL = 0.019999999552965164;    // 0.02 in single precision
    NRTOL.RMBTOL = 0.0010000000474974513;  // 0.001 in single precision
    NRTOL.MAXDP = 689476.0;
    NRTOL.MAXDS = segregated ? 0.05000000074505806   // 0.05 in single precision
                             : 0.10000000149011612;  // 0.1 in single precision
    NRTOL.DRSMAX = 5.0 * PVTOIL.ORSRNG;
    NRTOL.DZMIX = 0.10000000149011612;  // 0.1 in single precision
    NRTOL.FTOL = NRTOL.PTOLW;
    RUNCTL.MAXIT = segregated ? 8 : 15;
    RUNCTL.MAXCUT = segregated ? 5 : 3;
    RUNCTL.MINIT = 1;
    RUNCTL.NWIT = 3;
    RUNCTL.MAXITF = 50;
}

// Step 12: the equations kept, the unknowns and their positions of each cell state.
void fill_eqtab() {
    static constexpr int IEQST[6][3] = {{1, 2, 3}, {1, 2, 3}, {1, 2, 0},
                                        {1, 3, 0}, {1, 3, 0}, {1, 3, 0}};
    static constexpr int IVARST[6][3] = {{1, 3, 4}, {1, 3, 5}, {1, 3, 0},
                                         {1, 4, 0}, {1, 4, 0}, {1, 5, 0}};
    static constexpr int IPOSST[6][5] = {{1, 0, 2, 3, 0}, {1, 0, 2, 0, 3}, {1, 0, 2, 0, 0},
                                         {1, 0, 0, 2, 0}, {1, 0, 0, 2, 0}, {1, 0, 0, 0, 2}};
    for (int s = 1; s <= 6; ++s) {
        for (int k = 1; k <= 3; ++k) {
            EQTAB.IEQST(s, k) = IEQST[s - 1][k - 1];
            EQTAB.IVARST(s, k) = IVARST[s - 1][k - 1];
        }
        for (int v = 1; v <= 5; ++v) EQTAB.IPOSST(s, v) = IPOSST[s - 1][v - 1];
    }
    EQTAB.NEQPH(1) = 3;
    EQTAB.NEQPH(2) = 2;
    EQTAB.NEQPH(3) = 2;
    EQTAB.NEQPH(4) = 2;
}

}  // namespace

void INITPR(double* PMAP, double* PVTOT, double* PVWAT, double* PVOIL, double* PVGAS, double* REST,
            int NREST) {
    // 1. Cell checks; the error pass never returns.
    check_cells();

    // 2. The equilibrium state becomes the solution state; OLDSOL stays the old level.
    cells_from_old_state();

    // 11. The Newton and time-step controls come first: the vertical face relative
    // permeabilities of the mixed and segregated distributions read the mixing zone DZMIX, so
    // the initial properties and the initial report use the value every later evaluation uses.
    control_defaults();

    // 3. Properties of the initial state.
    PROPER(REST, NREST);

    // 4 to 7. Fluids in place, contact history, averages.
    fluids_in_place(PVTOT, PVWAT, PVOIL, PVGAS);
    averages();

    // 8. Well and field bookkeeping: no well until the recurrent data are read.
    WELCTL.IFLDTG = 0;
    WELRL.QFIELD = 0.0;
    WELRL.PVOID = -WELRL.PAVGHC;
    WELRL.QVOID = 0.0;
    WELRL.VOIDCO = 0.0;
    WELIDX.NWELLS = 0;
    WELIDX.NLIST = 0;
    for (int L = 1; L <= GRIDMP.NACT; ++L) WELIDX.LSTHED(L) = 0;
    for (int w = 1; w <= MXWELL; ++w) {
        ECOLIM.MINOIL(w) = ECOLIM.MAXWOR(w) = ECOLIM.MAXGOR(w) = -1.0;
        ECOLIM.MINGAS(w) = ECOLIM.MAXWGR(w) = -1.0;
    }

    // 9. Cell states by phase combination (a trace of free gas makes a cell saturated).
    for (int L = 1; L <= GRIDMP.NACT; ++L) {
        const bool no_free_gas = SOLN.GSAT(L) == 0.0;
        switch (GRIDMP.IPHASE) {
        case 1: GRIDMP.ICSTAT(L) = no_free_gas ? 2 : 1; break;
        case 2: GRIDMP.ICSTAT(L) = 3; break;
        case 3: GRIDMP.ICSTAT(L) = 4; break;
        default: GRIDMP.ICSTAT(L) = no_free_gas ? 6 : 5;
        }
    }

    // 10. The initial report.
    initial_report(PMAP, PVTOT, PVWAT, PVOIL, PVGAS);

    // 12.
    fill_eqtab();

    // 13. The initial arrays of the graphics files.
    if (OUTCTL.IOFREQ(5) != 0) GRFMO2(DEPTHS.GROSS.data(), PMAP);
}
