// INITPR, the initial state: checks, solution state, properties, fluids in place, control
// defaults, the equation table and the initial report.
#pragma once

// PMAP: scratch of MXCELL doubles for the printed maps; PVTOT, PVWAT, PVOIL, PVGAS: 50 doubles
// each for the pore volumes per material-balance region; REST, NREST: the rest of the work array
// for the property driver.
void INITPR(double* PMAP, double* PVTOT, double* PVWAT, double* PVOIL, double* PVGAS, double* REST,
            int NREST);
