// Test hook of the iterative solve: when the environment variable KOVRA_CGL_DUMP names a file,
// STEPSX appends each Newton system to it (cgldp::dump_system) before the solve: the Newton
// matrix's own pattern (rebuilt by POINTA from the well lists, since the set-up replaced it by
// the solver's), the coefficients, the right-hand side and the residual factor.
#include <vector>

#include "cgldp/cgldp.hpp"
#include "simulator/run/step_services.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/phase_states.hpp"
#include "simulator/state/wells.hpp"

void dump_newton_system(const char* path, int NUNK, const double* AMAT, const double* RHSV,
                        double RSCALE) {
    const int NEQC = EQTAB.NEQPH(GRIDMP.IPHASE);
    const int NX = GRIDMP.NX, NY = GRIDMP.NY, NZ = GRIDMP.NZ;
    auto ints = [](const int* p, std::ptrdiff_t n) { return spardp::CIView(p, n); };
    std::vector<int> IA(NUNK + 1);
    int NNZ = 0;
    std::vector<int> JA;
    for (int pass = 0; pass < 2; ++pass) {
        spardp::POINTA(NX, NY, NZ, GRIDMP.NACT, NEQC, NUNK, WELIDX.NWELLS,
                       ints(GRIDMP.IACT.data(), static_cast<std::ptrdiff_t>(NX) * NY * NZ),
                       ints(WELIDX.LSTHED.data(), WELIDX.LSTHED.size()),
                       ints(WELIDX.LSTWEL.data(), WELIDX.LSTWEL.size()),
                       ints(WELIDX.LSTCMP.data(), WELIDX.LSTCMP.size()),
                       ints(WELIDX.NWCOMP.data(), WELIDX.NWCOMP.size()),
                       ints(WELIDX.IWCOMP.data(), WELIDX.IWCOMP.size()),
                       ints(WELIDX.NCMPCL.data(), WELIDX.NCMPCL.size()),
                       spardp::IView(IA.data(), NUNK + 1),
                       spardp::IView(JA.data(), static_cast<std::ptrdiff_t>(JA.size())),
                       static_cast<int>(JA.size()), NNZ);
        JA.resize(NNZ);  // the first pass counts
    }
    cgldp::dump_system(path, NUNK, IA.data(), JA.data(), AMAT, RHSV, RSCALE);
}
