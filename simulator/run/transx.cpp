// TRANSX and TRANSV: the flow of water, oil and gas across one face between the cell being
// assembled (m, grid cell n) and one active neighbour (m', n'), out of the cell's residuals, with
// its derivatives into the cell's own block (variables of m) and the neighbour's block
// (variables of m'). TRANSV differs only in taking the relative permeabilities of the upstream
// cell's face towards the other cell. TRANSX_GATHER copies the values both read of every active
// cell into one compact record a cell and phase, once per assembly: each cell is read for
// its own faces and again for each of its neighbours'.
#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/run/jacobian.hpp"

#include <cstddef>
#include <vector>

namespace {

enum class phase { water, oil, gas };

// Phase values of one cell; derivatives by variable 1 P, 2 SW, 3 SO, 4 SG, 5 RS (index 0 unused).
struct phase_cell {
    double S;         // saturation tested for presence
    double rho;       // density
    double drho[6];   // density derivatives
    double pc;        // PCOW, PCOIL or PCOG as held by the cell
    double dp[6];     // phase-pressure derivatives
    double kr;        // relative permeability (cell or chosen face)
    double dkr[6];    // by SW (2) and SG (4)
    double b, dbP, dbR;    // reciprocal formation volume factor and its P, RS derivatives
    double rv, drvP, drvR;  // reciprocal viscosity and its P, RS derivatives
};

// The values of phase_cell that are not zero, of one cell and phase with the cell's own relative
// permeabilities, gathered once per assembly by TRANSX_GATHER; the oil adds its RS derivatives.
struct gathered {
    double S, rho, drho1, pc, dp1, dp2, dp4, dp5, kr, dkr2, dkr4, b, dbP, rv, drvP;
};
struct gathered_oil : gathered {
    double drho5, dbR, drvR;
};

std::vector<gathered> water_cells, gas_cells;  // index m - 1
std::vector<gathered_oil> oil_cells;

template <class G>
void keep_room(std::vector<G>& v, int NACT) {
    if (v.size() < static_cast<std::size_t>(NACT)) v.resize(static_cast<std::size_t>(NACT));
}

template <phase ph>
const auto& stored(int c) {
    if constexpr (ph == phase::water) return water_cells[static_cast<std::size_t>(c - 1)];
    else if constexpr (ph == phase::oil) return oil_cells[static_cast<std::size_t>(c - 1)];
    else return gas_cells[static_cast<std::size_t>(c - 1)];
}

// The cell's own values (face 0) of cell c.
template <phase ph>
phase_cell values(int c) {
    const auto& g = stored<ph>(c);
    phase_cell v{};
    v.S = g.S;
    v.rho = g.rho;
    v.drho[1] = g.drho1;
    v.pc = g.pc;
    v.dp[1] = g.dp1;
    v.dp[2] = g.dp2;
    v.dp[4] = g.dp4;
    v.dp[5] = g.dp5;
    v.kr = g.kr;
    v.dkr[2] = g.dkr2;
    v.dkr[4] = g.dkr4;
    v.b = g.b;
    v.dbP = g.dbP;
    v.rv = g.rv;
    v.drvP = g.drvP;
    if constexpr (ph == phase::oil) {
        v.drho[5] = g.drho5;
        v.dbR = g.dbR;
        v.drvR = g.drvR;
    }
    return v;
}

// The relative permeabilities of cell c's face towards K-1 (1) or K+1 (2) in place of its own.
template <phase ph>
void face_kr(phase_cell& v, int c, int face) {
    if constexpr (ph == phase::water) {
        v.kr = WATCEL.KRWF(face, c);
        v.dkr[2] = WATCEL.DKRWWF(face, c);
        v.dkr[4] = WATCEL.DKRWGF(face, c);
    } else if constexpr (ph == phase::oil) {
        v.kr = OILCEL.KROF(face, c);
        v.dkr[2] = OILCEL.DKROWF(face, c);
        v.dkr[4] = OILCEL.DKROGF(face, c);
    } else {
        v.kr = GASCEL.KRGF(face, c);
        v.dkr[2] = GASCEL.DKRGWF(face, c);
        v.dkr[4] = GASCEL.DKRGGF(face, c);
    }
}

// The flow of one phase and its derivatives (dF/dx of m into ds, of m' into dn).
struct phase_flow {
    double F;
    bool from_neighbour;  // upstream cell is m'
    double ds[6], dn[6];
};

template <phase ph>
phase_flow one_phase(bool vertical, int m, int mp, int n, int np, double T, double dP, double dD) {
    const double g = DEPTHS.GRAV;
    const phase_cell a = values<ph>(m), b = values<ph>(mp);

    // Average density and the weights of the gravity term.
    double rho_avg = 0.0, w = 0.0, wp = 0.0;
    if (a.S > 0.0 && b.S > 0.0) {
        rho_avg = (a.rho + b.rho) / 2.0;
        w = 0.5;
        wp = 0.5;
    } else if (a.S > 0.0) {
        rho_avg = a.rho;
        w = 1.0;
    } else if (b.S > 0.0) {
        rho_avg = b.rho;
        wp = 1.0;
    }

    // Potential difference, positive from m' into m.
    double Phi = 0.0;
    if constexpr (ph == phase::water)
        Phi = dP - b.pc + a.pc;
    else
        Phi = dP + b.pc - a.pc;
    Phi = Phi - rho_avg * g * dD;

    phase_flow f{};
    f.from_neighbour = Phi > 0.0;
    const int u = f.from_neighbour ? mp : m;
    int face = 0;
    if (vertical) {
        if (f.from_neighbour)
            face = n < np ? 1 : 2;
        else
            face = n < np ? 2 : 1;
    }
    phase_cell up = f.from_neighbour ? b : a;
    if (vertical) face_kr<ph>(up, u, face);

    const double lambda = up.kr * up.rv * up.b;
    f.F = T * lambda * Phi;

    // Potential derivatives of both cells.
    double dPhi_m[6] = {}, dPhi_mp[6] = {};
    for (int x : {1, 2, 4, 5}) {
        dPhi_m[x] = -a.dp[x] - w * g * dD * a.drho[x];
        dPhi_mp[x] = b.dp[x] - wp * g * dD * b.drho[x];
    }
    // Mobility derivatives of the upstream cell.
    double dlam[6] = {};
    dlam[2] = up.dkr[2] * up.rv * up.b;
    dlam[4] = up.dkr[4] * up.rv * up.b;
    dlam[1] = up.kr * (up.drvP * up.b + up.rv * up.dbP);
    if constexpr (ph == phase::oil) dlam[5] = up.kr * (up.drvR * up.b + up.rv * up.dbR);

    for (int x = 1; x <= 5; ++x) {
        f.ds[x] = T * lambda * dPhi_m[x];
        f.dn[x] = T * lambda * dPhi_mp[x];
        if (f.from_neighbour)
            f.dn[x] += T * Phi * dlam[x];
        else
            f.ds[x] += T * Phi * dlam[x];
    }
    return f;
}

void add_flow(const phase_flow& f, int row, jac_block self, jac_block nbr, jac_rhs RJAC) {
    RJAC(row) = RJAC(row) - f.F;
    for (int x = 1; x <= 5; ++x) {
        self(row, x) += f.ds[x];
        nbr(row, x) += f.dn[x];
    }
}

void face_flow(bool vertical, int m, int mp, int n, int np, double T, jac_block self,
               jac_block nbr, jac_rhs RJAC) {
    const double dP = SOLN.PRESS(mp) - SOLN.PRESS(m);
    const double dD = DEPTHS.DEPTH(np) - DEPTHS.DEPTH(n);

    if (GRIDMP.IWAT == 1) add_flow(one_phase<phase::water>(vertical, m, mp, n, np, T, dP, dD), 1,
                                   self, nbr, RJAC);
    if (GRIDMP.IOIL == 1) {
        const phase_flow o = one_phase<phase::oil>(vertical, m, mp, n, np, T, dP, dD);
        add_flow(o, 2, self, nbr, RJAC);
        if (GRIDMP.IGAS == 1) {
            // Dissolved gas: RS of the oil's upstream cell times the oil flow.
            const double RSu = SOLN.RS(o.from_neighbour ? mp : m);
            RJAC(3) = RJAC(3) - RSu * o.F;
            for (int x = 1; x <= 5; ++x) {
                self(3, x) += RSu * o.ds[x];
                nbr(3, x) += RSu * o.dn[x];
            }
            if (o.from_neighbour)
                nbr(3, 5) += o.F;
            else
                self(3, 5) += o.F;
        }
    }
    if (GRIDMP.IGAS == 1) add_flow(one_phase<phase::gas>(vertical, m, mp, n, np, T, dP, dD), 3,
                                   self, nbr, RJAC);
}

}  // namespace

void TRANSX_GATHER() {
    const int NACT = GRIDMP.NACT;
    if (GRIDMP.IWAT == 1) {
        keep_room(water_cells, NACT);
        for (int c = 1; c <= NACT; ++c) {
            gathered& v = water_cells[static_cast<std::size_t>(c - 1)];
            v.S = SOLN.WSAT(c);
            v.rho = WATCEL.RHOW(c);
            v.drho1 = WATCEL.DRHOWP(c);
            v.pc = WATCEL.PCOW(c);
            v.dp1 = 1.0 - WATCEL.DPCOWP(c);
            v.dp2 = -WATCEL.DPCOWW(c);
            v.dp4 = -WATCEL.DPCOWG(c);
            v.dp5 = -WATCEL.DPCOWR(c);
            v.kr = WATCEL.KRW(c);
            v.dkr2 = WATCEL.DKRWW(c);
            v.dkr4 = WATCEL.DKRWG(c);
            v.b = WATCEL.RBW(c);
            v.dbP = WATCEL.DRBWP(c);
            v.rv = WATCEL.RVISW(c);
            v.drvP = WATCEL.DRVWP(c);
        }
    }
    if (GRIDMP.IOIL == 1) {
        keep_room(oil_cells, NACT);
        for (int c = 1; c <= NACT; ++c) {
            gathered_oil& v = oil_cells[static_cast<std::size_t>(c - 1)];
            v.S = SOLN.OSAT(c);
            v.rho = OILCEL.RHOO(c);
            v.drho1 = OILCEL.DRHOOP(c);
            v.drho5 = OILCEL.DRHOOR(c);
            v.pc = OILCEL.PCOIL(c);
            v.dp1 = 1.0 + OILCEL.DPCOIP(c);
            v.dp2 = OILCEL.DPCOIW(c);
            v.dp4 = OILCEL.DPCOIG(c);
            v.dp5 = OILCEL.DPCOIR(c);
            v.kr = OILCEL.KRO(c);
            v.dkr2 = OILCEL.DKROW(c);
            v.dkr4 = OILCEL.DKROG(c);
            v.b = OILCEL.RBO(c);
            v.dbP = OILCEL.DRBOP(c);
            v.dbR = OILCEL.DRBOR(c);
            v.rv = OILCEL.RVISO(c);
            v.drvP = OILCEL.DRVOP(c);
            v.drvR = OILCEL.DRVOR(c);
        }
    }
    if (GRIDMP.IGAS == 1) {
        keep_room(gas_cells, NACT);
        for (int c = 1; c <= NACT; ++c) {
            gathered& v = gas_cells[static_cast<std::size_t>(c - 1)];
            v.S = SOLN.GSAT(c);
            v.rho = GASCEL.RHOG(c);
            v.drho1 = GASCEL.DRHOGP(c);
            v.pc = GASCEL.PCOG(c);
            v.dp1 = 1.0 + GASCEL.DPCOGP(c);
            v.dp2 = GASCEL.DPCOGW(c);
            v.dp4 = GASCEL.DPCOGG(c);
            v.dp5 = GASCEL.DPCOGR(c);
            v.kr = GASCEL.KRG(c);
            v.dkr2 = GASCEL.DKRGW(c);
            v.dkr4 = GASCEL.DKRGG(c);
            v.b = GASCEL.RBG(c);
            v.dbP = GASCEL.DRBGP(c);
            v.rv = GASCEL.RVISG(c);
            v.drvP = GASCEL.DRVGP(c);
        }
    }
}

void TRANSX(int m, int mp, int n, int np, double T, jac_block self, jac_block nbr, jac_rhs RJAC) {
    face_flow(false, m, mp, n, np, T, self, nbr, RJAC);
}

void TRANSV(int m, int mp, int n, int np, double T, jac_block self, jac_block nbr, jac_rhs RJAC) {
    face_flow(true, m, mp, n, np, T, self, nbr, RJAC);
}
