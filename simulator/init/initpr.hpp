// INITPR, the initial state: checks, solution state, properties, fluids in place, control
// defaults, the equation table and the initial report.
#pragma once

// PMAP: scratch of MXCELL doubles for the printed maps; PVTOT, PVWAT, PVOIL, PVGAS: MXMREG doubles
// each for the pore volumes per material-balance region; REST, NREST: the rest of the work array
// for the property driver.
void INITPR(double* PMAP, double* PVTOT, double* PVWAT, double* PVOIL, double* PVGAS, double* REST,
            int NREST);

// The initial report of INITPR (its step 10) to CASE.PRN: the selected initial maps, the volumes
// initially in place (by region when NMBR >= 1, with the region pore volumes PVTOT, PVWAT,
// PVOIL, PVGAS) and the number of active cells. PMAP is the map scratch of MXCELL doubles.
void initial_report(double* PMAP, const double* PVTOT, const double* PVWAT, const double* PVOIL,
                    const double* PVGAS);
