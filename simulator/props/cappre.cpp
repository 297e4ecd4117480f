// CAPPRE: Pcow and Pcgo of one region at one pair of saturations.
#include "simulator/props/cappre.hpp"

#include "simulator/state/grid_map.hpp"
#include "simulator/init/sattab.hpp"

void CAPPRE(int IREG, double SW, double SG, double& PCWO, double& PCGO) {
    double slope = 0.0;
    PCWO = GRIDMP.IWAT == 1 ? look_pcow(IREG, SW, slope) : 0.0;
    PCGO = GRIDMP.IGAS == 1 && GRIDMP.IOIL == 1 ? look_pcog(IREG, SG, slope) : 0.0;
}
