// The WELCUR rate of a rate control, for the allocation of PRCALC and PREWEL.
#include "simulator/state/well_state.hpp"
#include "simulator/wells/wellctl.hpp"

double welcur_rate(int kind) {
    switch (kind) {
        case 2: return WELCUR.WQRES;
        case 3: return WELCUR.WQLIQ;
        case 4: return WELCUR.WQWAT;
        case 5: return WELCUR.WQOIL;
        default: return WELCUR.WQGAS;
    }
}
