// The fixed smooth functions by which the test double of KOVRA_RUN turns a deck into its export;
// the tests use the same functions for the values they expect back.
#pragma once

namespace fake {

// Cell n (1-based, grid order) with porosity, permeability, the deck's pressure and water
// saturation (2500 and 0.2 when the deck gives them uniformly) and the run's end time T.
inline double pressure(double p_in, double poro, double perm, double T) {
    return p_in + 100.0 * poro + 0.01 * perm + T;
}
inline double water_sat(double sw_in, double poro, double T) { return sw_in + 0.001 * T + 0.01 * poro; }
// The last well's bottom-hole pressure from the permeability of its cell.
inline double injector_pwf(double perm, double T) { return 3000.0 + T + 0.01 * perm; }
// Producer w (1-based) from the permeability of its cell.
inline double water_rate(int w, double perm, double T) { return 10.0 + 0.1 * perm + w + 0.01 * T; }
inline double oil_rate(int w, double T) { return 100.0 + T + w; }
inline double producer_pwf(int w) { return 500.0 + w; }

}  // namespace fake
