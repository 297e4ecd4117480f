// The capillary-pressure inversions of the equilibration: the water saturation at which Pcow
// takes a target value and the gas saturation at which Pcgo does. The curve is handed in as a
// function of the saturation, so that the equilibration passes one region's table look-up.
#pragma once
#include <functional>

struct pc_inversion {
    double s;        // the saturation found (the last value when not converged)
    bool converged;  // false when neither the passes nor the bracketing settled it
};

// Sw with Pcow(Sw) = target, between (Swc, Pcwmax) and (1, 0); 0 <= target < Pcwmax.
pc_inversion invert_water(const std::function<double(double)>& pcow, double target, double swc,
                          double pcwmax);
// Sg with Pcgo(Sg) = target, between (0, 0) and (Sgmax, Pcgsat); 0 < target < Pcgsat.
pc_inversion invert_gas(const std::function<double(double)>& pcgo, double target, double sgmax,
                        double pcgsat);
