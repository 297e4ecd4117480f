// STAND-IN for EQUILX until the equilibration is built: it builds nothing and returns. The run
// still stops after INITXX, as the time loop is not built either.
#include "simulator/init/equilx.hpp"

void EQUILX(int /*IRTYPE*/, double /*PINIT*/, double /*DREF*/, double /*RSINIT*/) {}
