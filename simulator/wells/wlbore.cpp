// WLBORE, the well-bore head: Newton iteration on P2 for
// F(P2) = P2 - P1 - (D2 - D1)*G*(RHO1 + RHO(P2))/2, RHO the in-situ density of the stream.
#include "simulator/wells/wlbore.hpp"

#include <cmath>

#include "simulator/state/grid_map.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/props/points.hpp"

namespace {

// The stream at pressure P: mixture density RHO and its pressure derivative DRHO.
void mixture(double P, double M, double R, double QW, double QO, double QG, double& RHO,
             double& DRHO) {
    const block::STDDEN& S = STDDEN;
    // 1. Water.
    double vw = 0.0, dvw = 0.0;
    if (QW > 0.0) {
        double rhow = 0.0, drhow = 0.0;
        DENWWW(rhow, drhow, P);
        // The in-situ volume rate: mass rate at standard density over the in-situ density.
        vw = S.RHOWS * QW / rhow;
        dvw = -vw * drhow / rhow;
    }
    // 2. Oil.
    double vo = 0.0, dvo = 0.0, rsat = 0.0, drsat = 0.0;
    if (QO > 0.0) {
        // Without gas, rsat stays 0 and R is 0, so the undersaturated branch runs with no
        // dissolved gas.
        if (QG > 0.0) SATRSX(rsat, drsat, P);
        double rhoo = 0.0, drhoo = 0.0, drhoor = 0.0;
        // Oil carries all of R while R is at or below saturation; above it the oil is saturated at
        // rsat, and the derivative picks up drsat.
        if (R <= rsat) {
            DENOOO(rhoo, drhoo, drhoor, P, R);
            vo = (R * S.RHOGS + S.RHOOS) * QO / rhoo;
            dvo = -vo * drhoo / rhoo;
        } else {
            DENOOO(rhoo, drhoo, drhoor, P, rsat);
            vo = (rsat * S.RHOGS + S.RHOOS) * QO / rhoo;
            dvo = S.RHOGS * QO * drsat / rhoo - (drhoor * drsat + drhoo) * vo / rhoo;
        }
    }
    // 3. Free gas.
    double vg = 0.0, dvg = 0.0;
    // Only the part of R above rsat is free. With no oil, R is 1 and rsat is 0, so all of QG
    // counts.
    if (GRIDMP.IGAS > 0 && QG > 0.0 && R > rsat) {
        double rhog = 0.0, drhog = 0.0;
        DENGGG(rhog, drhog, P);
        vg = (R - rsat) * (S.RHOGS * QG / rhog) / R;
        dvg = -(vg * drhog / rhog + S.RHOGS * QG * drsat / (R * rhog));
    }
    // 4.
    double vt = vw + vo + vg;
    // No flowing phase gives vt = 0; using 1 avoids the division, and M is 0 anyway.
    if (vt == 0.0) vt = 1.0;
    RHO = M / vt;
    DRHO = -(RHO / vt) * (dvw + dvo + dvg);
}

}  // namespace

void WLBORE(double P1, double& P2, double& DP, double D1, double D2, double G, double QW,
            double QO, double QG) {
    const block::STDDEN& S = STDDEN;
    // 1.
    const double M = S.RHOWS * QW + S.RHOOS * QO + S.RHOGS * QG;
    double R = 1.0;
    // R is the gas-oil ratio of the stream, 0 for oil without gas.
    if (QO > 0.0) R = QG > 0.0 ? QG / QO : 0.0;
    P2 = P1;
    int count = 0;
    double rho1 = 0.0;
    double C = 0.0;
    // At most 20 Newton passes; the loop stops once a correction C is 10 Pa or less.
    do {
        // 2.
        ++count;
        double rho = 0.0, drho = 0.0;
        mixture(P2, M, R, QW, QO, QG, rho, drho);
        // The first pass has P2 = P1, so rho1 is the density at P1 and stays fixed.
        if (count == 1) rho1 = rho;
        // 3.
        const double J = 1.0 - (D2 - D1) * drho * 0.5 * G;
        const double scale = J == 0.0 ? 1.0 : 1.0 / J;
        // 4.
        C = ((P1 - P2) + (D2 - D1) * (rho1 + rho) * 0.5 * G) * scale;
        P2 = P2 + C;
        // 5.
    } while (std::fabs(C) > 10.0 && count < 20);
    // 6.
    DP = P2 - P1;
}
