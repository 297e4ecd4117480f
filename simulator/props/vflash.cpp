// VFLASH, the reservoir volumes at one pressure of stock-tank amounts of water, oil and gas: the
// produced gas-oil ratio decides how much of the gas stays dissolved.
#include "simulator/state/pvt_tables.hpp"
#include "simulator/props/points.hpp"

void VFLASH(double& VW, double& VO, double& VG, double& RS, double P, double QW, double QO, double QG) {
    // 1. Water.
    VW = 0.0;
    if (QW > 0.0) {
        double rhow = 0.0;
        double drhow = 0.0;
        DENWWW(rhow, drhow, P);
        VW = STDDEN.RHOWS * QW / rhow;
    }

    // 2, 3. Oil, and the saturated ratio at P.
    double R = 1.0;
    RS = 0.0;
    VO = 0.0;
    if (QO > 0.0) {
        R = QG / QO;
        if (QG > 0.0) {
            double drsdp = 0.0;  // not used here
            SATRSX(RS, drsdp, P);
        }
        double rhoo = 0.0;
        double dp = 0.0;
        double dr = 0.0;
        if (R <= RS) {  // all the gas dissolves
            DENOOO(rhoo, dp, dr, P, R);
            VO = (R * STDDEN.RHOGS + STDDEN.RHOOS) * QO / rhoo;
        } else {  // saturated oil
            DENOOO(rhoo, dp, dr, P, RS);
            VO = (STDDEN.RHOGS * RS + STDDEN.RHOOS) * QO / rhoo;
        }
    }

    // 4. Free gas.
    VG = 0.0;
    if (QG > 0.0 && R > RS) {
        double rhog = 0.0;
        double drhog = 0.0;
        DENGGG(rhog, drhog, P);
        VG = (R - RS) * (STDDEN.RHOGS * QG / rhog) / R;
    }
}
