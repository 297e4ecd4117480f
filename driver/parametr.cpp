// The one set of run parameters, and SHRE, the height of a truncation line.
#include <cmath>

#include "driver/parametr.hpp"

PARAMETR parametr;

double SHRE(double r, double theta, double x) {
    constexpr double half_pi = 1.5707963267948966;
    const double c = std::cos(theta);
    const double x0 = r / c;
    const double dx = x - x0;
    const double t = std::tan(theta - half_pi);
    return t * dx;
}
