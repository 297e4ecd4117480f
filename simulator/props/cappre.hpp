// CAPPRE, the dispersed capillary pressures of one region at one pair of saturations (for the
// saturation-table builder and the equilibration).
#pragma once

// IREG 1..NKR; SW, SG fractions; PCWO (water-oil, or water-gas in water-gas runs) and PCGO out,
// Pa. A pressure the run's phases do not have is 0.
void CAPPRE(int IREG, double SW, double SG, double& PCWO, double& PCGO);
