// PROPSG, the in-cell contacts of the mixed and segregated distributions. Each active cell holds a
// gas zone on top, an oil column and a water zone at the bottom; the water-oil contact WOCDEPTH
// and the gas-oil contact GOCDEPTH are placed where the zone profile holds exactly the cell's
// water and gas. The profile remembers where the contacts have been at accepted steps (WOCMAX,
// WOCMIN, GOCMAX, GOCMIN): residual oil where water has swept, trapped gas above the deepest GOC,
// water drained to SWL below the shallowest WOC. Besides the contacts it stores
// their derivatives by Sw and Sg, the thickness fractions of every saturation zone, the zone
// types next to the contacts and the history extended by the current contacts, for the pseudo
// capillary pressures and the segregated relative permeabilities of the same evaluation.
//
// Zone types (fractions of H in WZFRAC, OZFRAC, GZFRAC, k = 1..4):
//   water zone  1 Sw = 1            2 Sw = 1-SORW        3 Sw = 1-SORW-SGCR   4 Sw = 1-SGCR
//   oil column  1 Sw = SWC, Sg = 0  2 Sw = SWL, Sg = 0   3 Sw = SWC, Sg = SGCR 4 Sw = SWL, Sg = SGCR
//   gas zone    1 Sg = 1-SWC        2 Sg = 1-SWL         3 Sg = 1-SWC-SORG    4 Sg = 1-SWL-SORG
//
// Every balance is linear in the contact z it places: H*S = R + c*z, so z = (H*S - R)/c and
// dz/dS = H/c. Depths are taken from the cell top inside the balances (every term is a
// difference of depths), which keeps the contacts of a cell at 1000 m exact to the last bits.
#include <algorithm>
#include <cstdint>

#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/init/sattab.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/props/props.hpp"
#include "simulator/state/run_control.hpp"

namespace {

// One cell as the balances see it, depths measured from the cell top (ZT = 0, ZB = H). The
// history members are those the branch works with.
struct Balance {
    double H, Sw, Sg;
    double SWL, SWC, SGCR, SORW, SORG;
    ContactCoefficients c;
    double Wmax, Wmin, Gmax, Gmin;

    // The water balances: the contact at which the profile holds the water H*Sw (R is the water
    // held with the contact at the top).
    double W1() const {
        const double R = (H - Wmax) + Wmax * (1.0 - SORW) - Wmin * SWL + Wmin * SWC;
        return (H * Sw - R) / c.W1;
    }
    double W2() const {
        const double R = H - Wmin * SWL + Wmin * SWC;
        return (H * Sw - R) / c.W2;
    }
    double W3() const {
        const double R = (H - Wmax) + Wmax * (1.0 - SORW);
        return (H * Sw - R) / c.W3;
    }
    double W4() const {
        const double R = (H - Wmax) + (Wmax - Gmax) * (1.0 - SORW) + Gmax * (1.0 - SORW - SGCR) - Wmin * SWL +
                         Wmin * SWC;
        return (H * Sw - R) / c.W4;
    }
    double W5() const {
        const double R = (H - Wmax) + (Wmax - Gmax) * (1.0 - SORW) + Gmax * (1.0 - SORW - SGCR);
        return (H * Sw - R) / c.W5;
    }
    double W15() const {
        const double R = (H - Gmax) + Gmax * (1.0 - SGCR) - Wmin * SWL + Wmin * SWC;
        return (H * Sw - R) / c.W15;
    }
    double W16() const {
        const double R = H - Wmin * SWL + Wmin * SWC;
        return (H * Sw - R) / c.W16;
    }
    double W17() const {
        const double R = (H - Gmax) + Gmax * (1.0 - SGCR);
        return (H * Sw - R) / c.W17;
    }

    // The gas balances: the contact at which the profile holds the gas H*Sg.
    double G1() const {
        const double R = Gmin * (1.0 - SWC) - Gmin * (1.0 - SWC - SORG) + Gmax * SGCR;
        return (H * Sg - R) / c.G1;
    }
    double G2() const {
        const double R = Gmin * (1.0 - SWC) - Gmin * (1.0 - SWC - SORG);
        return (H * Sg - R) / c.G2;
    }
    double G3() const {
        const double R = Gmax * SGCR;
        return (H * Sg - R) / c.G3;
    }
    double G4() const {
        const double R = Gmin * (1.0 - SWC) + (Wmin - Gmin) * (1.0 - SWC - SORG) - Wmin * (1.0 - SWL - SORG) +
                         Gmax * SGCR;
        return (H * Sg - R) / c.G4;
    }
    double G5() const {
        const double R = Gmin * (1.0 - SWC) + (Wmin - Gmin) * (1.0 - SWC - SORG) - Wmin * (1.0 - SWL - SORG);
        return (H * Sg - R) / c.G5;
    }
};

// The case numbers of the two sides; 7, 8 and 9 (the contacts met) belong to both.
enum Case : int {
    W1 = 1, W2, W3, W4, W5, W6, MET_TOP, MET_BOTTOM, MET_INSIDE,
    W10 = 10, W11, W12, W13, W14, W15, W16, W17, W18, W19, W20,
    G1 = 1, G2, G3, G4, G5, G6,
    G10 = 10, G11, G12, G13, G14, G15, G16, G17, G18, G19, G20
};

struct Placed {
    double zW, zG;  // from the top
    int wcase, gcase;
};

// Both contacts with gas, oil and mobile water in the cell.
Placed three_phase(const Balance& b) {
    Placed p{};
    p.zW = b.W1();
    p.wcase = W1;
    if (p.zW > b.Wmax) {
        p.zW = b.W2();
        p.wcase = W2;
    } else if (p.zW < b.Wmin) {
        p.zW = b.W3();
        p.wcase = W3;
    }
    p.zG = b.G1();
    p.gcase = G1;
    if (p.zG > b.Gmax) {
        p.zG = b.G2();
        p.gcase = G2;
    } else if (p.zG < b.Gmin) {
        p.zG = b.G3();
        p.gcase = G3;
    }

    // The WOC has risen into the trapped-gas layer, or the GOC has dropped below the shallowest
    // water contact.
    const double zW1 = p.zW, zG2 = p.zG;
    if (zW1 < b.Gmax) {
        p.zW = b.W4();
        p.wcase = W4;
        if (p.zW < b.Wmin) {
            p.zW = b.W5();
            p.wcase = W5;
        }
    }
    if (zG2 > b.Wmin) {
        p.zG = b.G4();
        p.gcase = G4;
        if (p.zG > b.Gmax) {
            p.zG = b.G5();
            p.gcase = G5;
        }
    }

    if (p.zG <= 0.0) {
        p.zG = 0.0;
        p.gcase = G6;
    }
    if (p.zW >= b.H) {
        p.zW = b.H;
        p.wcase = W6;
    }

    // No oil column left.
    if (p.zW <= p.zG) {
        if (p.zG <= 0.0) {
            p.zW = 0.0;
            p.wcase = p.gcase = MET_TOP;
        } else if (p.zW >= b.H) {
            p.zG = b.H;
            p.wcase = p.gcase = MET_BOTTOM;
        } else {
            p.zW = p.zG = (p.zW + p.zG) / 2.0;
            p.wcase = p.gcase = MET_INSIDE;
        }
    }
    return p;
}

// No gas cap: the gas-oil contact and its history stand at the top (set by the caller).
Placed water_oil(const Balance& b) {
    Placed p{0.0, 0.0, W10, G20};
    p.zW = b.W1();
    if (p.zW > b.Wmax) {
        p.zW = b.W2();
        p.wcase = W11;
    } else if (p.zW < b.Wmin) {
        p.zW = b.W3();
        p.wcase = W12;
    }
    if (p.zW >= b.H) {
        p.zW = b.H;
        p.wcase = W13;
    }
    if (p.zW <= 0.0) {
        p.zW = 0.0;
        p.wcase = W14;
    }
    return p;
}

// No water zone: the water-oil contact and its history stand at the bottom (set by the caller).
Placed gas_oil(const Balance& b) {
    Placed p{b.H, 0.0, W20, G10};
    p.zG = b.G1();
    if (p.zG > b.Gmax) {
        p.zG = b.G2();
        p.gcase = G11;
    } else if (p.zG < b.Gmin) {
        p.zG = b.G3();
        p.gcase = G12;
    }
    if (p.zG <= 0.0) {
        p.zG = 0.0;
        p.gcase = G13;
    }
    if (p.zG >= b.H) {
        p.zG = b.H;
        p.gcase = G14;
    }
    return p;
}

// One contact, gas over water; the deepest gas-oil contact bounds the trapped-gas zone.
Placed water_gas(const Balance& b) {
    Placed p{0.0, 0.0, W15, 0};
    p.zW = b.W15();
    if (p.zW > b.Gmax) {
        p.zW = b.W16();
        p.wcase = W16;
    } else if (p.zW < b.Wmin) {
        p.zW = b.W17();
        p.wcase = W17;
    }
    if (p.zW <= 0.0) {
        p.zW = 0.0;
        p.wcase = W18;
    } else if (p.zW >= b.H) {
        p.zW = b.H;
        p.wcase = W19;
    }
    p.zG = p.zW;
    p.gcase = p.wcase;  // G15 to G19
    return p;
}

}  // namespace

void PROPSG(double* S1, double* S2, double* S3, double* S4, double* S5, double* S6, double* S7, double* S8,
            double* S9, double* S10, double* S11, double* S12, double* S13, double* S14) {
    const int nact = GRIDMP.NACT;
    const rt::View1<double> DZWDSW(S1, MXACT), DZWDSG(S2, MXACT), DZGDSW(S3, MXACT), DZGDSG(S4, MXACT);
    const rt::View2<double> WZFRAC(S5, 4, MXACT), OZFRAC(S6, 4, MXACT), GZFRAC(S7, 4, MXACT);
    const rt::View1<double> WOCMXI(S8, MXACT), WOCMNI(S9, MXACT), GOCMXI(S10, MXACT), GOCMNI(S11, MXACT);
    // The zone types are 32-bit integers in the words of their slices.
    const rt::View1<std::int32_t> IWZTYP(reinterpret_cast<std::int32_t*>(S12), MXACT);
    const rt::View2<std::int32_t> IOZTYP(reinterpret_cast<std::int32_t*>(S13), 2, MXACT);
    const rt::View1<std::int32_t> IGZTYP(reinterpret_cast<std::int32_t*>(S14), MXACT);

    for (int L = 1; L <= nact; ++L) {
        DZWDSW(L) = DZWDSG(L) = DZGDSW(L) = DZGDSG(L) = 0.0;
        for (int k = 1; k <= 4; ++k) WZFRAC(k, L) = OZFRAC(k, L) = GZFRAC(k, L) = 0.0;
        IWZTYP(L) = IGZTYP(L) = 0;
        IOZTYP(1, L) = IOZTYP(2, L) = 0;
    }

    const int ncell = GRIDMP.NX * GRIDMP.NY * GRIDMP.NZ;
    for (int n = 1; n <= ncell; ++n) {
        const int L = GRIDMP.IACT(n);
        if (L <= 0) continue;
        const double H = DEPTHS.GROSS(n);
        const double ZT = DEPTHS.DEPTH(n) - H / 2.0;
        const int r = GRIDMP.IKRREG(L);
        const double Sw = SOLN.WSAT(L), So = SOLN.OSAT(L), Sg = SOLN.GSAT(L);
        const double SWC = SATTAB.SWC(r);

        // The history from the top of the cell.
        Balance b{H,
                  Sw,
                  Sg,
                  SATTAB.SWL(r),
                  SWC,
                  SATTAB.SGCR(r),
                  SATTAB.SORW(r),
                  SATTAB.SORG(r),
                  contact_coefficients(r),
                  WATCEL.WOCMAX(L) - ZT,
                  WATCEL.WOCMIN(L) - ZT,
                  GASCEL.GOCMAX(L) - ZT,
                  GASCEL.GOCMIN(L) - ZT};

        Placed p{};
        if (Sg > 0.0 && So > 0.0 && Sw > SWC) {
            p = three_phase(b);
        } else if (Sg <= 0.0 && GRIDMP.IOIL == 1) {
            b.Gmin = b.Gmax = 0.0;
            p = water_oil(b);
        } else if (GRIDMP.IOIL == 1 && Sw <= SWC) {
            b.Wmin = b.Wmax = H;
            p = gas_oil(b);
        } else {
            p = water_gas(b);
        }
        const double zW = p.zW, zG = p.zG;

        // The history extended by the current contacts.
        const double Wmaxp = std::max(b.Wmax, zW), Wminp = std::min(b.Wmin, zW);
        const double Gmaxp = std::max(b.Gmax, zG), Gminp = std::min(b.Gmin, zG);
        const double ZB = DEPTHS.DEPTH(n) + H / 2.0;
        auto depth = [&](double z) { return z == H ? ZB : ZT + z; };  // a contact at the bottom is ZB itself
        WATCEL.WOCDEPTH(L) = depth(zW);
        GASCEL.GOCDEPTH(L) = depth(zG);
        WOCMXI(L) = depth(Wmaxp);
        WOCMNI(L) = depth(Wminp);
        GOCMXI(L) = depth(Gmaxp);
        GOCMNI(L) = depth(Gminp);

        const ContactCoefficients& c = b.c;
        auto water_zone = [&](double f1, double f2, double f3, double f4) {
            WZFRAC(1, L) = f1;
            WZFRAC(2, L) = f2;
            WZFRAC(3, L) = f3;
            WZFRAC(4, L) = f4;
        };
        auto gas_zone = [&](double f1, double f2, double f3, double f4) {
            GZFRAC(1, L) = f1;
            GZFRAC(2, L) = f2;
            GZFRAC(3, L) = f3;
            GZFRAC(4, L) = f4;
        };
        // Water zone under trapped gas (W4), gas zone over drained water (G4), the water-gas
        // zone under trapped gas (W15).
        auto water_zone_w4 = [&] { water_zone((H - Wmaxp) / H, (Wmaxp - Gmaxp) / H, (Gmaxp - zW) / H, 0.0); };
        auto gas_zone_g4 = [&] { gas_zone(Gminp / H, 0.0, (Wminp - Gminp) / H, (zG - Wminp) / H); };
        auto water_zone_w15 = [&] { water_zone((H - Gmaxp) / H, 0.0, 0.0, (Gmaxp - zW) / H); };

        // Water side.
        switch (p.wcase) {
        case W1:
        case W10:
            DZWDSW(L) = H / c.W1;
            IWZTYP(L) = 2;
            IOZTYP(1, L) = 2;
            water_zone((H - Wmaxp) / H, (Wmaxp - zW) / H, 0.0, 0.0);
            break;
        case W2:
        case W11:
            DZWDSW(L) = H / c.W2;
            IWZTYP(L) = 1;
            IOZTYP(1, L) = 2;
            water_zone((H - zW) / H, 0.0, 0.0, 0.0);
            break;
        case W3:
        case W12:
            DZWDSW(L) = H / c.W3;
            IWZTYP(L) = 2;
            IOZTYP(1, L) = 1;
            water_zone((H - Wmaxp) / H, (Wmaxp - zW) / H, 0.0, 0.0);
            break;
        case W4:
            DZWDSW(L) = H / c.W4;
            IWZTYP(L) = 3;
            IOZTYP(1, L) = 4;
            water_zone_w4();
            break;
        case W5:
            DZWDSW(L) = H / c.W5;
            IWZTYP(L) = 3;
            IOZTYP(1, L) = 3;
            water_zone_w4();
            break;
        case W6: IOZTYP(1, L) = Gmaxp < H ? 2 : 4; break;
        case MET_TOP:
            IWZTYP(L) = 3;
            water_zone_w4();
            break;
        case MET_BOTTOM: break;
        case MET_INSIDE:
            // The meeting point below the deepest accepted WOC is water swept clean of oil.
            if (Wmaxp > b.Wmax) {
                DZWDSW(L) = H / c.W2;
                IWZTYP(L) = 1;
                water_zone((H - Wmaxp) / H, 0.0, 0.0, 0.0);
            } else {
                DZWDSW(L) = Wminp < b.Wmin ? H / c.W5 : H / c.W4;
                IWZTYP(L) = 3;
                water_zone_w4();
            }
            DZWDSG(L) = -DZWDSW(L);
            break;
        case W13: IOZTYP(1, L) = 2; break;
        case W14:
            if (Wmaxp > 0.0) {
                IWZTYP(L) = 2;
                water_zone((H - Wmaxp) / H, 1.0 - (H - Wmaxp) / H, 0.0, 0.0);
            } else {
                IWZTYP(L) = 1;
                water_zone(1.0, 0.0, 0.0, 0.0);
            }
            break;
        case W15:
            DZWDSW(L) = H / c.W15;
            DZWDSG(L) = -DZWDSW(L);
            IWZTYP(L) = 4;
            water_zone_w15();
            break;
        case W16:
            DZWDSW(L) = H / c.W16;
            DZWDSG(L) = -DZWDSW(L);
            IWZTYP(L) = 1;
            water_zone((H - zW) / H, 0.0, 0.0, 0.0);
            break;
        case W17:
            DZWDSW(L) = H / c.W17;
            DZWDSG(L) = -DZWDSW(L);
            IWZTYP(L) = 4;
            water_zone_w15();
            break;
        case W18:
            IWZTYP(L) = 4;
            water_zone_w15();
            break;
        case W19: break;
        case W20:
            if (p.gcase != G14) IOZTYP(1, L) = Gmaxp < H ? 1 : 3;
            break;
        }

        // Gas side.
        switch (p.gcase) {
        case G1:
        case G10:
            DZGDSG(L) = H / c.G1;
            IGZTYP(L) = 3;
            IOZTYP(2, L) = 3;
            gas_zone(Gminp / H, 0.0, (zG - Gminp) / H, 0.0);
            break;
        case G2:
        case G11:
            DZGDSG(L) = H / c.G2;
            IGZTYP(L) = 3;
            IOZTYP(2, L) = 1;
            gas_zone(Gminp / H, 0.0, (zG - Gminp) / H, 0.0);
            break;
        case G3:
        case G12:
            DZGDSG(L) = H / c.G3;
            IGZTYP(L) = 1;
            IOZTYP(2, L) = 3;
            gas_zone(zG / H, 0.0, 0.0, 0.0);
            break;
        case G4:
            DZGDSG(L) = H / c.G4;
            IGZTYP(L) = 4;
            IOZTYP(2, L) = 4;
            gas_zone_g4();
            break;
        case G5:
            DZGDSG(L) = H / c.G5;
            IGZTYP(L) = 4;
            IOZTYP(2, L) = 2;
            gas_zone_g4();
            break;
        case G6: IOZTYP(2, L) = Wminp > 0.0 ? 3 : 4; break;
        case MET_TOP: break;
        case MET_BOTTOM:
            IGZTYP(L) = 4;
            gas_zone_g4();
            break;
        case MET_INSIDE:
            DZGDSG(L) = DZWDSG(L);
            DZGDSW(L) = DZWDSW(L);
            if (Gminp < b.Gmin) {
                IGZTYP(L) = 1;
                gas_zone(Gminp / H, 0.0, 0.0, 0.0);
            } else {
                IGZTYP(L) = 4;
                gas_zone_g4();
            }
            break;
        case G13: IOZTYP(2, L) = 3; break;
        case G14:
            if (Gminp < H) {
                IGZTYP(L) = 3;
                gas_zone(Gminp / H, 0.0, 1.0 - Gminp / H, 0.0);
            } else {
                IGZTYP(L) = 1;
                gas_zone(1.0, 0.0, 0.0, 0.0);
            }
            break;
        case G15:
        case G16:
            DZGDSG(L) = DZWDSG(L);
            DZGDSW(L) = DZWDSW(L);
            IGZTYP(L) = 2;
            gas_zone(Gminp / H, (zG - Gminp) / H, 0.0, 0.0);
            break;
        case G17:
            DZGDSG(L) = DZWDSG(L);
            DZGDSW(L) = DZWDSW(L);
            IGZTYP(L) = 1;
            gas_zone(zG / H, 0.0, 0.0, 0.0);
            break;
        case G18: break;
        case G19:
            IGZTYP(L) = 2;
            gas_zone(Gminp / H, 1.0 - Gminp / H, 0.0, 0.0);
            break;
        case G20: break;
        }

        // The oil column between the contacts.
        if (zG < zW) {
            if (Gmaxp <= Wminp) {
                OZFRAC(1, L) = (Wminp - Gmaxp) / H;
                OZFRAC(2, L) = (zW - Wminp) / H;
                OZFRAC(3, L) = (Gmaxp - zG) / H;
            } else if (zW < Gmaxp) {
                if (zG < Wminp) {
                    OZFRAC(3, L) = (Wminp - zG) / H;
                    OZFRAC(4, L) = (zW - Wminp) / H;
                } else {
                    OZFRAC(4, L) = (zW - zG) / H;
                }
            } else {
                OZFRAC(2, L) = (zW - Gmaxp) / H;
                if (zG < Wminp) {
                    OZFRAC(3, L) = (Wminp - zG) / H;
                    OZFRAC(4, L) = (Gmaxp - Wminp) / H;
                } else {
                    OZFRAC(4, L) = (Gmaxp - zG) / H;
                }
            }
        }
    }
}
