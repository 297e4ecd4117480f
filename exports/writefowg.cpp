// WRITEFOWG and FLOWTERMS: the flow-balance dump to a unit its caller has opened. For every grid
// cell the imbalance of its oil, water and gas equations (flows across its faces, the
// accumulation over the last step and the first entry of its completion list), with its Rs and
// undersaturation, then its oil relative permeability and derivatives. Values belong to grid
// cells through the active-cell map; an inactive cell writes zeros and takes no flow.
#include "exports/exports.hpp"
#include "runtime/format.hpp"
#include "simulator/props/satrsx.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/limits.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/step_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/state/wells.hpp"

namespace {

// The imbalances per grid cell, surface m3/s.
rt::Array1<double, MXCELL> FO, FW, FG;

const char* const FLOW_HEAD =
    " ijk    i    j    k                 fo            \t      fw             fg       RSo"
    "        Rs-Rso_pp ";
const char* const KRO_HEAD =
    " ijk    i    j    k                 Kro             \t      dKro/dSw              "
    "dKro/dSg  ";

// x / DTLAST, 0 before the first step.
double per_step(double x) { return DTLAST.DTLAST > 0.0 ? x / DTLAST.DTLAST : 0.0; }

// The transmissibility held by active cell a (the face to its I+1, J+1 or K+1 neighbour), 0
// when the cell is inactive.
double face_t(const rt::Array1<double, MXACT>& T, int n) {
    const int a = GRIDMP.IACT(n);
    return a > 0 ? T(a) : 0.0;
}

}  // namespace

void FLOWTERMS(int N, int M, double T, double* F) {
    F[0] = F[1] = F[2] = 0.0;
    const int an = GRIDMP.IACT(N), am = GRIDMP.IACT(M);
    if (an < 1 || am < 1) return;
    const double dz = DEPTHS.DEPTH(N) - DEPTHS.DEPTH(M);
    const double dp = SOLN.PRESS(an) - SOLN.PRESS(am);
    auto dphi = [&](const block::Cell& RHO) {
        return dp - 0.5 * (RHO(an) + RHO(am)) * DEPTHS.GRAV * dz;
    };
    const double dphio = dphi(OILCEL.RHOO), dphiw = dphi(WATCEL.RHOW), dphig = dphi(GASCEL.RHOG);
    const int uo = dphio > 0.0 ? an : am;
    const int uw = dphiw > 0.0 ? an : am;
    const int ug = dphig > 0.0 ? an : am;
    F[0] = T * OILCEL.KRO(uo) * OILCEL.RVISO(uo) * dphio * OILCEL.RBO(uo);
    F[1] = T * WATCEL.KRW(uw) * WATCEL.RVISW(uw) * dphiw * WATCEL.RBW(uw);
    // The dissolved gas moves with the oil but takes its Rs from the gas phase's upstream cell.
    F[2] = SOLN.RS(ug) * F[0] + T * GASCEL.KRG(ug) * GASCEL.RVISG(ug) * dphig * GASCEL.RBG(ug);
}

void WRITEFOWG(int IUNIT) {
    const int NX = GRIDMP.NX, NY = GRIDMP.NY, NZ = GRIDMP.NZ, NXY = NX * NY;
    const block::UNITCV& u = UNITCV;

    // 1 to 3. The imbalances.
    int n = 0;
    for (int k = 1; k <= NZ; ++k) {
        for (int j = 1; j <= NY; ++j) {
            for (int i = 1; i <= NX; ++i) {
                ++n;
                FO(n) = FW(n) = FG(n) = 0.0;
                const int a = GRIDMP.IACT(n);
                if (a < 1) continue;
                auto face = [&](int m, double T) {
                    double F[3];
                    FLOWTERMS(n, m, T, F);
                    FO(n) = FO(n) - F[0];
                    FW(n) = FW(n) - F[1];
                    FG(n) = FG(n) - F[2];
                };
                if (k > 1) face(n - NXY, face_t(TRANS.TZ, n - NXY));
                if (j > 1) face(n - NX, face_t(TRANS.TY, n - NX));
                if (i > 1) face(n - 1, face_t(TRANS.TX, n - 1));
                if (i < NX) face(n + 1, face_t(TRANS.TX, n));
                if (j < NY) face(n + NX, face_t(TRANS.TY, n));
                if (k < NZ) face(n + NXY, face_t(TRANS.TZ, n));

                const double PV = ROCK.VBULK(a) * ROCK.PORP(a);
                const double so = SOLN.OSAT(a), sw = SOLN.WSAT(a), sg = SOLN.GSAT(a);
                const double rbo = OILCEL.RBO(a), rbw = WATCEL.RBW(a), rbg = GASCEL.RBG(a);
                FO(n) = FO(n) - (per_step(PV * so * rbo) - ACCOLD.AOLDO(a));
                FW(n) = FW(n) - (per_step(PV * sw * rbw) - ACCOLD.AOLDW(a));
                FG(n) = FG(n) -
                        (per_step(PV * (so * rbo * SOLN.RS(a) + sg * rbg)) - ACCOLD.AOLDG(a));

                const int e = WELIDX.LSTHED(a);
                if (e == 0) continue;
                const int w = WELIDX.LSTWEL(e), c = WELIDX.LSTCMP(e);
                const double dd = SOLN.PRESS(a) - (SOLN.PWF(w) + WELSTR.CHEAD(c));
                const double PI = WELRL.PI(c);
                if (WELIDX.IWTYPE(w) == 1) {
                    const double qo = PI * OILCEL.KRO(a) * OILCEL.RVISO(a) * rbo * dd;
                    const double qw = PI * WATCEL.KRW(a) * WATCEL.RVISW(a) * rbw * dd;
                    const double qg =
                        SOLN.RS(a) * qo + PI * GASCEL.KRG(a) * GASCEL.RVISG(a) * rbg * dd;
                    FO(n) = FO(n) - qo;
                    FW(n) = FW(n) - qw;
                    FG(n) = FG(n) - qg;
                } else {
                    FW(n) = FW(n) - PI * WATCEL.RVISW(a) * rbw * dd;
                }
            }
        }
    }

    // 4, 5. The two parts of the dump.
    static const rt::Format TIMEF("('Itime=',I4,'    Time=',F20.10)");
    static const rt::Format FLOWF("(4I5,5F25.15)"), KROF("(4I5,3F25.15)");
    for (int part = 1; part <= 2; ++part) {
        rt::write_free(IUNIT, {});
        rt::write(IUNIT, TIMEF, {RUNCTL.ITIME, SOLN.TIME / u.CFTIME});
        rt::write_free(IUNIT, {part == 1 ? FLOW_HEAD : KRO_HEAD});
        n = 0;
        for (int k = 1; k <= NZ; ++k) {
            for (int j = 1; j <= NY; ++j) {
                for (int i = 1; i <= NX; ++i) {
                    ++n;
                    const int a = GRIDMP.IACT(n);
                    if (part == 1) {
                        double rs = 0.0, under = 0.0;
                        if (a > 0) {
                            double rssat = 0.0, drsdp = 0.0;
                            SATRSX(rssat, drsdp, SOLN.PRESS(a));
                            rs = SOLN.RS(a) / u.CFGOR;
                            under = (rssat - SOLN.RS(a)) / u.CFGOR;
                        }
                        rt::write(IUNIT, FLOWF,
                                  {n, i, j, k, FO(n) / u.CFLRAT, FW(n) / u.CFLRAT,
                                   FG(n) / u.CFGRAT * 1000.0, rs, under});
                    } else {
                        const bool on = a > 0;
                        rt::write(IUNIT, KROF,
                                  {n, i, j, k, on ? OILCEL.KRO(a) : 0.0,
                                   on ? OILCEL.DKROW(a) : 0.0, on ? OILCEL.DKROG(a) : 0.0});
                    }
                }
            }
        }
    }
}
