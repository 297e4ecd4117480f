// SATRSX, the saturated solution gas-oil ratio at one pressure from the Rs(p) table.
#include "simulator/props/satrsx.hpp"

#include "simulator/state/pvt_tables.hpp"
#include "simulator/init/tlutab.hpp"

void SATRSX(double& RS, double& DRSDP, double P) {
    const double x = (P - PVTOIL.OPMIN) / PVTOIL.OPRNG;
    const int k = tlu_segment(x);
    RS = x * PVTOIL.ORSSL(k) + PVTOIL.ORSIN(k);
    DRSDP = PVTOIL.ORSSL(k) / PVTOIL.OPRNG;
}
