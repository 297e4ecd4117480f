// The Jacobian assembly against central differences of the residuals on small grids, with
// smooth analytic cell properties; the scatter order and scaling; the shut well row; the
// accumulation's gas RS coefficient of an oil-free undersaturated cell; open producers under
// rate controls (their rows and couplings against central differences too); a row whose
// diagonal is exactly zero.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "simulator/state/grid_map.hpp"
#include "simulator/state/phase_states.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/run/jacobian.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/state/wells.hpp"

namespace {

// Properties are smooth expansions in dp = P - PREF, and the gas formation volume and density
// scale with P / PREF.
constexpr double PREF = 2.0e7;
// close_cell inverts this line for saturated cells. For example, P = 1.482e7 gives RS = (1.482e7 -
// 1.0e7) / 1.0e5 = 48.2.
constexpr double PB0 = 1.0e7, PBSLOPE = 1.0e5;  // Pb(RS) = PB0 + PBSLOPE * RS

// When set, the dissolved gas per reservoir volume RS * RBO does not change with RS: the gas
// row of an undersaturated cell without faces then has a diagonal of exactly 0 at RS = 1.
bool flat_dissolved_gas = false;

// For each of the six cell states, IEQST(s, k) picks which raw residual the k-th row uses, and
// IVARST(s, k) picks the k-th primary variable, numbered as in variable(). IPOSST is the inverse,
// from variable to position. It stays 0 for a variable that is not primary in that state.
void set_eqtab() {
    static constexpr int IEQ[6][3] = {{1, 2, 3}, {1, 2, 3}, {1, 2, 0}, {1, 3, 0}, {1, 3, 0}, {1, 3, 0}};
    static constexpr int IVA[6][3] = {{1, 3, 4}, {1, 3, 5}, {1, 3, 0}, {1, 4, 0}, {1, 4, 0}, {1, 5, 0}};
    for (int s = 1; s <= 6; ++s) {
        for (int v = 1; v <= 5; ++v) EQTAB.IPOSST(s, v) = 0;
        for (int k = 1; k <= 3; ++k) {
            EQTAB.IEQST(s, k) = IEQ[s - 1][k - 1];
            EQTAB.IVARST(s, k) = IVA[s - 1][k - 1];
            // Example: state 2 has RS (variable 5) third, so IPOSST(2, 5) = 3.
            if (IVA[s - 1][k - 1] > 0) EQTAB.IPOSST(s, IVA[s - 1][k - 1]) = k;
        }
    }
    // Indexed by IPHASE: three equations per cell on the three-phase grid, two on the others.
    // SetUp takes NEQC from here, so this must run first.
    EQTAB.NEQPH(1) = 3;
    EQTAB.NEQPH(2) = 2;
    EQTAB.NEQPH(3) = 2;
    EQTAB.NEQPH(4) = 2;
}

// Smooth properties of every active cell with consistent derivatives; faces scale the cell kr
// (0.8 towards K-1, 1.3 towards K+1) so that TRANSV's face choice shows.
void eval_props() {
    // This reads SOLN for active cells only. It must be rerun after every change of SOLN, which is
    // why residuals() starts with it.
    for (int c = 1; c <= GRIDMP.NACT; ++c) {
        const double P = SOLN.PRESS(c), SW = SOLN.WSAT(c), SG = SOLN.GSAT(c), RS = SOLN.RS(c);
        const double dp = P - PREF;
        // Every property is paired with its exact analytic derivative. Central differences can
        // then check the assembled entries to a relative 1e-6.
        ROCK.PORP(c) = 0.2 * (1.0 + 5.0e-10 * dp);
        ROCK.DPORDP(c) = 0.2 * 5.0e-10;
        const double fs[3] = {1.0, 0.8, 1.3};
        if (GRIDMP.IWAT == 1) {
            const double e = std::exp(4.0e-10 * dp);
            WATCEL.RBW(c) = e / 1.01;
            WATCEL.DRBWP(c) = 4.0e-10 * e / 1.01;
            WATCEL.RVISW(c) = 2000.0 * (1.0 + 1.0e-9 * dp);
            WATCEL.DRVWP(c) = 2000.0e-9;
            WATCEL.RHOW(c) = 1000.0 * (1.0 + 4.5e-10 * dp);
            WATCEL.DRHOWP(c) = 1000.0 * 4.5e-10;
            // PCOW depends on SW, SG, P and RS alike, so every derivative column of the capillary
            // term is exercised.
            WATCEL.PCOW(c) = 2.0e4 * (1.2 - SW) * (1.2 - SW) + 3.0e3 * SG + 1.0e-4 * dp + 5.0 * RS;
            WATCEL.DPCOWW(c) = -4.0e4 * (1.2 - SW);
            WATCEL.DPCOWG(c) = 3.0e3;
            WATCEL.DPCOWP(c) = 1.0e-4;
            WATCEL.DPCOWR(c) = 5.0;
            WATCEL.KRW(c) = SW * SW * (1.0 + 0.1 * SG);
            WATCEL.DKRWW(c) = 2.0 * SW * (1.0 + 0.1 * SG);
            WATCEL.DKRWG(c) = 0.1 * SW * SW;
            for (int f = 1; f <= 2; ++f) {
                WATCEL.KRWF(f, c) = fs[f] * WATCEL.KRW(c);
                WATCEL.DKRWWF(f, c) = fs[f] * WATCEL.DKRWW(c);
                WATCEL.DKRWGF(f, c) = fs[f] * WATCEL.DKRWG(c);
            }
        }
        if (GRIDMP.IOIL == 1) {
            const double e = std::exp(1.0e-9 * dp);
            // In the flat case, RS * RBO = e / 1.2 for any RS. DRBOR = -e / (1.2 RS^2) is the
            // derivative of that branch.
            OILCEL.RBO(c) = flat_dissolved_gas ? e / (1.2 * RS) : (1.0 + 3.0e-3 * RS) * e / 1.2;
            // RBO is proportional to exp(1e-9 dp) in both branches, so its pressure derivative is
            // 1e-9 times itself.
            OILCEL.DRBOP(c) = 1.0e-9 * OILCEL.RBO(c);
            OILCEL.DRBOR(c) = flat_dissolved_gas ? -e / (1.2 * RS * RS) : 3.0e-3 * e / 1.2;
            OILCEL.RVISO(c) = 500.0 * (1.0 + 2.0e-3 * RS) * (1.0 - 1.0e-9 * dp);
            OILCEL.DRVOP(c) = -500.0e-9 * (1.0 + 2.0e-3 * RS);
            OILCEL.DRVOR(c) = 500.0 * 2.0e-3 * (1.0 - 1.0e-9 * dp);
            OILCEL.RHOO(c) = 800.0 * (1.0 + 1.0e-10 * dp) + 0.8 * RS;
            OILCEL.DRHOOP(c) = 800.0e-10;
            OILCEL.DRHOOR(c) = 0.8;
            // This uses the same PB0 and PBSLOPE that close_cell uses, so a saturated cell's RS
            // and bubble point agree.
            OILCEL.PBUB(c) = PB0 + PBSLOPE * RS;
            OILCEL.DPBUBR(c) = PBSLOPE;
            OILCEL.PCOIL(c) = 100.0 * SG + 200.0 * SW + 1.0e-5 * dp + 2.0 * RS;
            OILCEL.DPCOIG(c) = 100.0;
            OILCEL.DPCOIW(c) = 200.0;
            OILCEL.DPCOIP(c) = 1.0e-5;
            OILCEL.DPCOIR(c) = 2.0;
            // Oil saturation is taken from SW and SG here, so KRO has equal derivatives -1.8 so
            // with respect to each.
            const double so = 1.0 - SW - SG;
            OILCEL.KRO(c) = 0.9 * so * so;
            OILCEL.DKROW(c) = -1.8 * so;
            OILCEL.DKROG(c) = -1.8 * so;
            for (int f = 1; f <= 2; ++f) {
                OILCEL.KROF(f, c) = fs[f] * OILCEL.KRO(c);
                OILCEL.DKROWF(f, c) = fs[f] * OILCEL.DKROW(c);
                OILCEL.DKROGF(f, c) = fs[f] * OILCEL.DKROG(c);
            }
        }
        if (GRIDMP.IGAS == 1) {
            // Gas properties are linear in P and have no RS term, so their only derivatives are in
            // pressure.
            GASCEL.RBG(c) = 100.0 * P / PREF;
            GASCEL.DRBGP(c) = 100.0 / PREF;
            GASCEL.RVISG(c) = 5.0e4 * (1.0 + 2.0e-9 * dp);
            GASCEL.DRVGP(c) = 5.0e4 * 2.0e-9;
            GASCEL.RHOG(c) = 120.0 * P / PREF;
            GASCEL.DRHOGP(c) = 120.0 / PREF;
            GASCEL.PCOG(c) = 1.0e4 * SG * SG + 100.0 * SW + 1.0e-5 * dp + 3.0 * RS;
            GASCEL.DPCOGG(c) = 2.0e4 * SG;
            GASCEL.DPCOGW(c) = 100.0;
            GASCEL.DPCOGP(c) = 1.0e-5;
            GASCEL.DPCOGR(c) = 3.0;
            GASCEL.KRG(c) = SG * SG * (1.0 + 0.2 * SW);
            GASCEL.DKRGG(c) = 2.0 * SG * (1.0 + 0.2 * SW);
            GASCEL.DKRGW(c) = 0.2 * SG * SG;
            for (int f = 1; f <= 2; ++f) {
                GASCEL.KRGF(f, c) = fs[f] * GASCEL.KRG(c);
                GASCEL.DKRGWF(f, c) = fs[f] * GASCEL.DKRGW(c);
                GASCEL.DKRGGF(f, c) = fs[f] * GASCEL.DKRGG(c);
            }
        }
    }
}

// Closes the saturation sum and a saturated cell's bubble point after a change of cell c.
void close_cell(int c) {
    // In states 1 to 4, WSAT is not primary and takes up the saturation sum. States 5 and 6 have
    // no water, so OSAT closes instead. Example: OSAT 0.4 and GSAT 0.17 give WSAT 0.43.
    const int s = GRIDMP.ICSTAT(c);
    if (s <= 4)
        SOLN.WSAT(c) = 1.0 - SOLN.OSAT(c) - SOLN.GSAT(c);
    else
        SOLN.OSAT(c) = 1.0 - SOLN.WSAT(c) - SOLN.GSAT(c);
    // Only saturated states 1 and 5 tie RS to pressure. The undersaturated states keep RS as a
    // primary variable.
    if (s == 1 || s == 5) SOLN.RS(c) = (SOLN.PRESS(c) - PB0) / PBSLOPE;
    // SATRES is zeroed so the saturation sum holds exactly at every evaluated point.
    SOLN.SATRES(c) = 0.0;
}

// This returns a reference so the test can perturb and restore a primary variable in place. Any
// number other than 1 to 4 selects RS.
double& variable(int c, int v) {
    switch (v) {
        case 1: return SOLN.PRESS(c);
        case 2: return SOLN.WSAT(c);
        case 3: return SOLN.OSAT(c);
        case 4: return SOLN.GSAT(c);
        default: return SOLN.RS(c);
    }
}

// Open producers use the positive control numbers given in the cases below.
constexpr int NO_WELL = -1, SHUT = 0;  // grid_case::well; otherwise the producer's control mode

// One parameter set: the phase set, grid size, cell states in natural order, the well, and its
// completion count.
struct grid_case {
    const char* name;
    int IPHASE, NX, NY, NZ;
    std::vector<int> states;  // by grid cell; 0 inactive
    int well;                 // NO_WELL, a SHUT well, or a producer under that control mode
    int ncomp = 1;            // its completions, in active cells 1, 2, ...
};

class Jacobian : public ::testing::TestWithParam<grid_case> {
protected:
    // NEQC is the number of equations per active cell. NUNK counts all unknowns: NEQC per active
    // cell plus one bottom-hole pressure per well.
    int NEQC = 0, NUNK = 0;

    // The state must be set up in this order: equation tables, then activity, geometry, the
    // solution, wells, then properties, and only after those INVOLX.
    void SetUp() override {
        const grid_case& g = GetParam();
        set_eqtab();
        GRIDMP.IPHASE = g.IPHASE;
        // From these flags, IPHASE 1 has all three phases, 2 water and oil, 3 water and gas, and 4
        // oil and gas.
        GRIDMP.IWAT = g.IPHASE <= 3 ? 1 : 0;
        GRIDMP.IOIL = g.IPHASE == 3 ? 0 : 1;
        GRIDMP.IGAS = g.IPHASE == 2 ? 0 : 1;
        GRIDMP.NX = g.NX;
        GRIDMP.NY = g.NY;
        GRIDMP.NZ = g.NZ;
        GRIDMP.NACT = 0;
        const int ncell = g.NX * g.NY * g.NZ;
        for (int n = 1; n <= ncell; ++n) {
            // Active cells are numbered consecutively in natural order, and inactive ones get 0.
            // In the case {1,1,2,0,2,...}, grid cell 5 becomes active cell 4.
            GRIDMP.IACT(n) = g.states[n - 1] > 0 ? ++GRIDMP.NACT : 0;
            if (GRIDMP.IACT(n) > 0) GRIDMP.ICSTAT(GRIDMP.IACT(n)) = g.states[n - 1];
        }
        DEPTHS.GRAV = 9.806650161743164;
        for (int n = 1; n <= ncell; ++n) {
            const int I = (n - 1) % g.NX + 1, J = (n - 1) / g.NX % g.NY + 1, K = (n - 1) / (g.NX * g.NY) + 1;
            DEPTHS.DEPTH(n) = 2000.0 + 7.0 * K + 1.5 * I - 0.7 * J;  // dipping layers
        }
        // The time step is one day, in seconds.
        TSTEPS.DT = 86400.0;
        RUNCTL.NWIT = 3;
        // Volumes and transmissibilities differ for each cell, so mixing up two cells' indices
        // would change the results.
        for (int m = 1; m <= GRIDMP.NACT; ++m) {
            const int s = GRIDMP.ICSTAT(m);
            ROCK.VBULK(m) = 1.0e4 * (1.0 + 0.1 * m);
            TRANS.TX(m) = 1.0e-12 * (1.0 + 0.3 * m);
            TRANS.TY(m) = 2.0e-12 * (1.0 + 0.2 * m);
            TRANS.TZ(m) = 0.5e-12 * (1.0 + 0.1 * m);
            // Pressures differ by far more than a difference step between any two cells.
            SOLN.PRESS(m) = 1.5e7 + 3.0e5 * m * (m % 2 == 0 ? 1.0 : -0.6);
            SOLN.RS(m) = 40.0 + 3.0 * m;
            // Water is present in states 1 to 4, oil in every state except 4, and gas in states 1,
            // 4 and 5. close_cell then overwrites the dependent saturation.
            const bool water = s <= 4, oil = s != 4, gas = s == 1 || s == 4 || s == 5;
            SOLN.WSAT(m) = water ? 0.25 + 0.03 * m : 0.0;
            SOLN.GSAT(m) = gas ? 0.15 + 0.02 * m : 0.0;
            SOLN.OSAT(m) = oil ? 0.4 : 0.0;
            close_cell(m);
        }
        WELIDX.NWELLS = 0;
        GRIDMP.IFDIST = 2;  // segregated: the completion terms carry no capillary pressure
        // LSTHED 0 marks a cell without completions. Both structure() and residuals() skip the
        // well terms for such cells.
        for (int m = 1; m <= GRIDMP.NACT; ++m) WELIDX.LSTHED(m) = 0;
        if (g.well != NO_WELL) {
            // One well; completion c lies in active cell c, a list of one entry per cell.
            WELIDX.NWELLS = 1;
            WELIDX.IWTYPE(1) = 1;
            WELIDX.IWCOMP(1) = 1;
            WELIDX.NWCOMP(1) = g.ncomp;
            for (int c = 1; c <= g.ncomp; ++c) {
                // Completion c's list starts at entry 2c - 1 (well 1, completion c). A terminator
                // with LSTCMP 0 follows, where structure()'s walk stops.
                WELIDX.LSTHED(c) = 2 * c - 1;
                WELIDX.LSTWEL(2 * c - 1) = 1;
                WELIDX.LSTCMP(2 * c - 1) = c;
                WELIDX.LSTWEL(2 * c) = 0;
                WELIDX.LSTCMP(2 * c) = 0;
                // NCMPCL gives the active cell of each completion. It also sets the well row's
                // columns in structure().
                WELIDX.NCMPCL(c) = c;
                WELRL.PI(c) = 1.0e-12 * (1.0 + 0.5 * c);
                WELSTR.CHEAD(c) = 0.0;
                CMPKR.KRWC(c) = GRIDMP.IWAT == 1 ? 0.3 : 0.0;
                CMPKR.KROC(c) = GRIDMP.IOIL == 1 ? 0.6 : 0.0;
                CMPKR.KRGC(c) = GRIDMP.IGAS == 1 ? 0.2 : 0.0;
                // All completion kr derivatives are zero, so a completion's kr is constant under
                // saturation changes.
                CMPKR.DKRWCW(c) = CMPKR.DKRWCG(c) = CMPKR.DKROCW(c) = CMPKR.DKROCG(c) = 0.0;
                CMPKR.DKRGCW(c) = CMPKR.DKRGCG(c) = 0.0;
            }
            JACBLK.IWCTRL(1) = g.well;
            // WCTVAL is the control value. residuals() seeds each well row with it before the
            // cells are assembled.
            JACBLK.WCTVAL(1) = g.well == SHUT ? 7.0 : 1.0e-3;
            SOLN.PWF(1) = 1.3e7;  // below every cell pressure: every phase flows
            // Without gas nothing writes a completion's gas coupling: it stays 0 as in a run.
            // A shut well must clear all three.
            for (int c = 1; c <= g.ncomp; ++c)
                for (int i = 1; i <= 3; ++i) JACBLK.CPLC(c, i) = g.well == SHUT ? 99.0 : 0.0;
        }
        // Example: a 2x2x2 three-phase grid with one well gives NUNK = 3 * 8 + 1 = 25.
        NEQC = EQTAB.NEQPH(g.IPHASE);
        NUNK = NEQC * GRIDMP.NACT + WELIDX.NWELLS;
        eval_props();
        // ZeroDiagonal repeats eval_props and INVOLX after it changes RS, before it moves
        // pressure.
        INVOLX();
    }

    // The (row, column) of every structure entry, in structure order.
    std::vector<std::pair<int, int>> structure() const {
        // The expected entry order is as follows. Cells come in natural order. For each equation
        // row come the blocks of neighbours K-1, J-1, I-1, the cell itself, then I+1, J+1, K+1,
        // each NEQC columns wide, then one well column per completion. The well rows come last.
        // Example: two cells, three phases, no well give 2 * 3 * 2 * 3 = 36 entries.
        std::vector<std::pair<int, int>> e;
        const int NX = GRIDMP.NX, NY = GRIDMP.NY, NZ = GRIDMP.NZ, NXY = NX * NY;
        for (int K = 1; K <= NZ; ++K)
            for (int J = 1; J <= NY; ++J)
                for (int I = 1; I <= NX; ++I) {
                    const int n = I + (J - 1) * NX + (K - 1) * NXY;
                    const int m = GRIDMP.IACT(n);
                    if (m == 0) continue;
                    std::vector<int> cols;
                    // Off-grid and inactive neighbours add no block.
                    auto nb = [&](bool in, int np) {
                        if (in && GRIDMP.IACT(np) > 0) cols.push_back(GRIDMP.IACT(np));
                    };
                    nb(K > 1, n - NXY);
                    nb(J > 1, n - NX);
                    nb(I > 1, n - 1);
                    cols.push_back(m);
                    nb(I < NX, n + 1);
                    nb(J < NY, n + NX);
                    nb(K < NZ, n + NXY);
                    for (int l = 1; l <= NEQC; ++l) {
                        const int row = (m - 1) * NEQC + l;
                        for (int c : cols)
                            for (int v = 1; v <= NEQC; ++v) e.push_back({row, (c - 1) * NEQC + v});
                        if (WELIDX.LSTHED(m) > 0)
                            for (int en = WELIDX.LSTHED(m); WELIDX.LSTCMP(en) > 0; ++en)
                                e.push_back({row, NEQC * GRIDMP.NACT + WELIDX.LSTWEL(en)});
                    }
                }
        for (int w = 1; w <= WELIDX.NWELLS; ++w) {
            const int row = NEQC * GRIDMP.NACT + w;
            // A well row has the primary-variable columns of every completion cell, then its own
            // diagonal last.
            for (int c = WELIDX.IWCOMP(w); c < WELIDX.IWCOMP(w) + WELIDX.NWCOMP(w); ++c)
                for (int v = 1; v <= NEQC; ++v) e.push_back({row, (WELIDX.NCMPCL(c) - 1) * NEQC + v});
            e.push_back({row, row});
        }
        return e;
    }

    // Raw residuals of every active cell (row 1 the total), from the same cell routines, then
    // those of the open wells' rows (WEQRH).
    std::vector<double> residuals() {
        // Properties are recomputed at the current SOLN, so a perturbed variable reaches every
        // term.
        eval_props();
        TRANSX_GATHER();  // TRANSX and TRANSV read the cells' values as gathered here
        for (int w = 1; w <= WELIDX.NWELLS; ++w) {
            // These are reset on each call so nothing carries over from a previous evaluation. The
            // WEQRH read back at the end is the well row's raw residual.
            JACBLK.WEQRH(w) = JACBLK.WCTVAL(w);
            JACBLK.WEQDG(w) = 0.0;
        }
        // R is 1-based: slot 0 is unused, three slots per active cell even when NEQC is 2, then
        // one per well.
        std::vector<double> R(3 * GRIDMP.NACT + 1 + WELIDX.NWELLS, 0.0);
        const int NX = GRIDMP.NX, NY = GRIDMP.NY, NZ = GRIDMP.NZ, NXY = NX * NY;
        // Each scratch block holds 15 doubles, the 3 x 5 block given to jac_block. Only the
        // right-hand side r is kept from it.
        double scratch[2][15];
        for (int K = 1; K <= NZ; ++K)
            for (int J = 1; J <= NY; ++J)
                for (int I = 1; I <= NX; ++I) {
                    const int n = I + (J - 1) * NX + (K - 1) * NXY;
                    const int m = GRIDMP.IACT(n);
                    if (m == 0) continue;
                    double r[3] = {0, 0, 0};
                    jac_block self(scratch[0], 3, 5), nbr(scratch[1], 3, 5);
                    jac_rhs rj(r, 3);
                    ACCUMX(m, self, rj);
                    if (WELIDX.LSTHED(m) > 0) WELLSX(m, self, rj);
                    auto face = [&](bool in, int np, bool vert, double T) {
                        if (!in || GRIDMP.IACT(np) == 0) return;
                        const int mp = GRIDMP.IACT(np);
                        if (vert)
                            TRANSV(m, mp, n, np, T, self, nbr, rj);
                        else
                            TRANSX(m, mp, n, np, T, self, nbr, rj);
                    };
                    // A lower face uses the neighbour's transmissibility and an upper face the
                    // cell's own, so both cells of a face use the same value.
                    auto act = [&](bool in, int np) { return in ? GRIDMP.IACT(np) : 0; };
                    int a;
                    if ((a = act(K > 1, n - NXY)) > 0) face(true, n - NXY, true, TRANS.TZ(a));
                    if ((a = act(J > 1, n - NX)) > 0) face(true, n - NX, false, TRANS.TY(a));
                    if ((a = act(I > 1, n - 1)) > 0) face(true, n - 1, false, TRANS.TX(a));
                    face(I < NX, n + 1, false, TRANS.TX(m));
                    face(J < NY, n + NX, false, TRANS.TY(m));
                    face(K < NZ, n + NXY, true, TRANS.TZ(m));
                    // Raw residual 1 is the sum of the three cell residuals. Slots 2 and 3 hold
                    // the second and third unchanged.
                    R[3 * (m - 1) + 1] = r[0] + r[1] + r[2];
                    R[3 * (m - 1) + 2] = r[1];
                    R[3 * (m - 1) + 3] = r[2];
                }
        for (int w = 1; w <= WELIDX.NWELLS; ++w) R[3 * GRIDMP.NACT + w] = JACBLK.WEQRH(w);
        return R;
    }
};

TEST_P(Jacobian, EntriesAreNegatedCentralDifferencesAfterReductionAndScaling) {
    const int NACT = GRIDMP.NACT;
    // The -1 fill makes any slot that CCONST leaves unwritten show up as a mismatch.
    std::vector<double> AMAT(4000, -1.0), RHSV(NUNK, -1.0);
    // RESSQ is reset so it can be compared at the end with the sum of squares of the total rows.
    JACBLK.RESSQ = 0.0;
    CCONST(static_cast<int>(AMAT.size()), AMAT.data(), NUNK, RHSV.data(), 0);

    const auto entries = structure();
    ASSERT_EQ(CCONST_COUNTERS.IROW, NUNK);
    ASSERT_EQ(CCONST_COUNTERS.IPOS, static_cast<int>(entries.size()));
    std::map<std::pair<int, int>, double> A;
    // Position p of AMAT belongs to structure entry p. This holds only because the counts checked
    // above agree.
    for (std::size_t p = 0; p < entries.size(); ++p) A[entries[p]] = AMAT[p];

    // Central differences by primary variable of every cell, then by each well's PWF.
    const std::vector<double> R0 = residuals();
    const int NCOL = NACT * NEQC + WELIDX.NWELLS;
    // Columns run from 1. Each holds -dR/dx for every raw row, the sign the test expects of AMAT.
    std::vector<std::vector<double>> dR(NCOL + 1);  // by column: -dR/dx of every row
    for (int j = 1; j <= NACT; ++j)
        for (int v = 1; v <= NEQC; ++v) {
            // Column (j - 1) * NEQC + v is the v-th primary variable of cell j in its state.
            const int var = EQTAB.IVARST(GRIDMP.ICSTAT(j), v);
            const double x0 = variable(j, var);
            // The steps are 500 Pa for pressure, 1e-2 for RS and 1e-4 for saturations. Each is
            // small beside the spacing of the cell values.
            const double h = var == 1 ? 500.0 : var == 5 ? 1.0e-2 : 1.0e-4;
            variable(j, var) = x0 + h;
            // Closing after each perturbation makes the dependent saturation and a saturated RS
            // follow. Example: OSAT + 1e-4 lowers WSAT by 1e-4 in states 1 to 4.
            close_cell(j);
            const auto Rp = residuals();
            variable(j, var) = x0 - h;
            close_cell(j);
            const auto Rm = residuals();
            variable(j, var) = x0;
            close_cell(j);
            auto& col = dR[(j - 1) * NEQC + v];
            col.assign(R0.size(), 0.0);
            for (std::size_t r = 1; r < R0.size(); ++r) col[r] = -(Rp[r] - Rm[r]) / (2.0 * h);
        }
    for (int w = 1; w <= WELIDX.NWELLS; ++w) {
        const double x0 = SOLN.PWF(w), h = 500.0;
        SOLN.PWF(w) = x0 + h;
        const auto Rp = residuals();
        SOLN.PWF(w) = x0 - h;
        const auto Rm = residuals();
        SOLN.PWF(w) = x0;
        auto& col = dR[NACT * NEQC + w];
        col.assign(R0.size(), 0.0);
        for (std::size_t r = 1; r < R0.size(); ++r) col[r] = -(Rp[r] - Rm[r]) / (2.0 * h);
    }
    // The last residuals() call left properties at a perturbed point, so they are recomputed at
    // the restored state.
    eval_props();

    double ressq = 0.0;
    for (int i = 1; i <= NACT; ++i) {
        const int s = GRIDMP.ICSTAT(i);
        ressq += R0[3 * (i - 1) + 1] * R0[3 * (i - 1) + 1];
        for (int l = 1; l <= NEQC; ++l) {
            const int row = (i - 1) * NEQC + l, e = EQTAB.IEQST(s, l);
            // The diagonal is the derivative of the row's raw residual with respect to the cell's
            // own l-th variable.
            const double diag = dR[row][3 * (i - 1) + e];
            // Rows are scaled by 1 / |diag|, so the diagonal becomes ±1. Example: diag -4 gives
            // scale 0.25. An exactly zero diagonal leaves the row unscaled.
            const double scale = diag != 0.0 ? 1.0 / std::fabs(diag) : 1.0;
            EXPECT_NEAR(RHSV[row - 1], scale * R0[3 * (i - 1) + e],
                        1e-6 * std::fabs(scale * R0[3 * (i - 1) + e]) + 1e-14)
                << "row " << row;
            // Every column is checked. A column with no entry must have a difference within 1e-10
            // of zero.
            for (int col = 1; col <= NCOL; ++col) {
                const double ref = scale * dR[col][3 * (i - 1) + e];
                const auto it = A.find({row, col});
                const double got = it == A.end() ? 0.0 : it->second;
                EXPECT_NEAR(got, ref, 1e-6 * std::max(std::fabs(got), std::fabs(ref)) + 1e-10)
                    << "row " << row << " column " << col << (it == A.end() ? " (no entry)" : "");
            }
            // The coupling to a shut well is expected to be exactly 0, although CPLC was primed
            // with 99.
            if (WELIDX.NWELLS > 0 && JACBLK.IWCTRL(1) == SHUT && i == 1) {
                const std::pair<int, int> wc{row, NEQC * NACT + 1};
                EXPECT_EQ(A.at(wc), 0.0);
            }
        }
    }
    // An open well's row: its couplings and diagonal, scaled by the diagonal.
    for (int w = 1; w <= WELIDX.NWELLS; ++w) {
        if (JACBLK.IWCTRL(w) == SHUT) continue;
        const int row = NEQC * NACT + w, r = 3 * NACT + w;
        const double diag = dR[row][r];
        // An open well's residual must move with its own PWF, otherwise the scale would be
        // undefined.
        ASSERT_NE(diag, 0.0);
        const double scale = 1.0 / std::fabs(diag);
        // A nonzero residual keeps the right-hand-side check from passing on zeros alone.
        EXPECT_NE(R0[r], 0.0);
        EXPECT_NEAR(RHSV[row - 1], scale * R0[r], 1e-6 * std::fabs(scale * R0[r]) + 1e-14)
            << "well row";
        for (int col = 1; col <= NCOL; ++col) {
            const double ref = scale * dR[col][r];
            const auto it = A.find({row, col});
            const double got = it == A.end() ? 0.0 : it->second;
            EXPECT_NEAR(got, ref, 1e-6 * std::max(std::fabs(got), std::fabs(ref)) + 1e-10)
                << "well row " << row << " column " << col << (it == A.end() ? " (no entry)" : "");
        }
    }
    // The absolute floor covers the case where every total residual vanishes.
    EXPECT_NEAR(JACBLK.RESSQ, ressq, 1e-9 * ressq + 1e-30);

    // A shut well's row: 1.0 on its own bottom-hole pressure, zero right-hand side.
    for (int w = 1; w <= WELIDX.NWELLS; ++w) {
        // A shut well's row may hold only 1.0 on its own diagonal and 0 in every other entry.
        if (JACBLK.IWCTRL(w) != SHUT) continue;
        const int row = NEQC * NACT + w;
        for (const auto& [rc, val] : A)
            if (rc.first == row) {
                EXPECT_EQ(val, rc.second == row ? 1.0 : 0.0);
            }
        EXPECT_EQ(RHSV[row - 1], 0.0);
    }
}

// The states are given by grid cell in natural order. Open producers also give their completion
// count.
const grid_case cases[] = {
    {"WaterOilGas_2x1x1_saturated_next_to_undersaturated", 1, 2, 1, 1, {1, 2}, NO_WELL},
    {"WaterOilGas_2x1x1_with_shut_well", 1, 2, 1, 1, {2, 1}, SHUT},
    {"WaterOilGas_2x2x2_mixed", 1, 2, 2, 2, {1, 2, 2, 1, 2, 1, 1, 2}, SHUT},
    {"WaterOilGas_2x2x2_inactive_cell", 1, 2, 2, 2, {1, 1, 2, 0, 2, 1, 0, 2}, NO_WELL},
    {"WaterOil_2x1x1", 2, 2, 1, 1, {3, 3}, NO_WELL},
    {"WaterOil_2x2x2", 2, 2, 2, 2, {3, 3, 3, 3, 3, 3, 3, 3}, SHUT},
    {"WaterGas_2x1x1", 3, 2, 1, 1, {4, 4}, NO_WELL},
    {"WaterGas_2x2x2", 3, 2, 2, 2, {4, 4, 4, 4, 4, 4, 4, 4}, SHUT},
    {"OilGas_2x1x1", 4, 2, 1, 1, {5, 6}, NO_WELL},
    {"OilGas_2x2x2_mixed", 4, 2, 2, 2, {6, 5, 5, 6, 5, 6, 6, 5}, SHUT},
    // Open producers: oil, reservoir-volume, liquid and gas rate controls.
    {"WaterOilGas_2x1x1_oil_rate_producer", 1, 2, 1, 1, {1, 2}, 5, 2},
    {"WaterOilGas_2x2x2_reservoir_rate_producer", 1, 2, 2, 2, {1, 2, 2, 1, 2, 1, 1, 2}, 2, 2},
    {"WaterOilGas_2x2x2_gas_rate_producer", 1, 2, 2, 2, {2, 1, 2, 1, 2, 1, 1, 2}, 6, 1},
    {"WaterOil_2x2x2_liquid_rate_producer", 2, 2, 2, 2, {3, 3, 3, 3, 3, 3, 3, 3}, 3, 2},
};
// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Cases, Jacobian, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A single undersaturated cell whose dissolved gas does not change with RS: the gas row's
// diagonal (column RS) is exactly 0, so the row and its right-hand side go in unscaled.
class ZeroDiagonal : public Jacobian {};

TEST_P(ZeroDiagonal, RowAndRightHandSideAreUnscaled) {
    // The guard clears the flag on any exit, including a failed ASSERT, so later cases see the
    // normal RBO.
    struct Flat {
        Flat() { flat_dissolved_gas = true; }
        ~Flat() { flat_dissolved_gas = false; }
    } flat;
    // State 2 is undersaturated, so RS is primary and the flat branch applies at RS = 1.
    SOLN.RS(1) = 1.0;
    eval_props();
    INVOLX();
    SOLN.PRESS(1) += 2.0e5;  // an iterate away from the old time level
    const std::vector<double> R0 = residuals();
    std::vector<double> AMAT(9, -1.0), RHSV(NUNK, -1.0);
    // A single cell with three equations and three variables has no neighbours, so there are
    // exactly nine entries.
    CCONST(static_cast<int>(AMAT.size()), AMAT.data(), NUNK, RHSV.data(), 1);
    ASSERT_EQ(CCONST_COUNTERS.IPOS, 9);
    const auto entries = structure();
    // Row 3 is the gas balance; its columns P, SO and RS.
    ASSERT_EQ(entries[8], (std::pair<int, int>{3, 3}));
    EXPECT_EQ(AMAT[8], 0.0);
    ASSERT_NE(R0[3], 0.0);
    // The unscaled row carries the raw gas residual into the right-hand side.
    EXPECT_NEAR(RHSV[2], R0[3], 1e-12 * std::fabs(R0[3]));
    for (int v = 1; v <= 2; ++v) {
        const int var = EQTAB.IVARST(2, v);
        const double x0 = variable(1, var), h = var == 1 ? 500.0 : 1.0e-4;
        variable(1, var) = x0 + h;
        close_cell(1);
        const double Rp = residuals()[3];
        variable(1, var) = x0 - h;
        close_cell(1);
        const double Rm = residuals()[3];
        variable(1, var) = x0;
        close_cell(1);
        const double ref = -(Rp - Rm) / (2.0 * h);
        ASSERT_NE(ref, 0.0);
        // Row 3 starts at position 6, so columns P and SO are AMAT[6] and AMAT[7], compared
        // without scaling.
        EXPECT_NEAR(AMAT[6 + v - 1], ref, 1e-6 * std::fabs(ref)) << "column " << v;
    }
}

// A single undersaturated three-phase cell with no well.
const grid_case single_cell{"WaterOilGas_1x1x1_undersaturated", 1, 1, 1, 1, {2}, NO_WELL};
INSTANTIATE_TEST_SUITE_P(Cases, ZeroDiagonal, ::testing::Values(single_cell),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
