// SATPRE, the bubble-point pressure of oil holding a given solution gas-oil ratio.
#pragma once

// PB (Pa) of oil with the solution gas-oil ratio RS (m3/m3).
void SATPRE(double& PB, double RS);
