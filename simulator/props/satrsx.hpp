// SATRSX, the saturated solution gas-oil ratio of the oil table at a pressure.
#pragma once

// RS (m3/m3) and its derivative DRSDP (m3/m3/Pa) at the pressure P (Pa).
void SATRSX(double& RS, double& DRSDP, double P);
