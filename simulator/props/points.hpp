// The point evaluators: fluid properties at one pressure (and solution gas-oil ratio) rather than
// per cell. Pressures Pa, densities kg/m3, ratios m3/m3, reciprocal viscosities 1/(Pa.s). They
// keep no state. DENOOO, SATRSX, SATPRE and the oil parts of VISCOS and VFLASH read the oil
// tables and so serve runs with oil only.
#pragma once

#include "simulator/props/satpre.hpp"
#include "simulator/props/satrsx.hpp"

// Water density at P and d RHO/dP; 0 and 0 in a run without water.
void DENWWW(double& RHO, double& DRHODP, double P);
// Gas density at P and d RHO/dP; 0 and 0 in a run without gas.
void DENGGG(double& RHO, double& DRHODP, double P);
// Density of oil holding RS at P, and its derivatives by P and by RS.
void DENOOO(double& RHO, double& DRHODP, double& DRHODRS, double P, double RS);
// Reciprocal viscosities of the phases the stream carries (each 0 unless its amount is > 0).
void VISCOS(double& RMUW, double& RMUO, double& RMUG, double P, double RS, double QW, double QO,
            double QG);
// Reservoir volumes at P of the stock-tank amounts QW, QO, QG, and the saturated RS at P (0 unless
// both QO and QG are positive).
void VFLASH(double& VW, double& VO, double& VG, double& RS, double P, double QW, double QO, double QG);
