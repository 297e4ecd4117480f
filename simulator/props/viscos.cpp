// VISCOS, the reciprocal viscosities of a well stream: each phase by its own amount, not by the
// phase flags. Above the last table row the tables follow their tails.
#include <cmath>

#include "simulator/state/pvt_tables.hpp"
#include "simulator/init/tlu_tail.hpp"
#include "simulator/init/tlutab.hpp"
#include "simulator/props/points.hpp"

void VISCOS(double& RMUW, double& RMUO, double& RMUG, double P, double RS, double QW, double QO,
            double QG) {
    RMUW = 0.0;
    if (QW > 0.0) {
        const double x = (P - PVTWAT.WPMIN) / PVTWAT.WPRNG;
        const int k = tlu_segment(x);
        RMUW = 1.0 / tlu_value(x, k, PVTWAT.WVISSL, PVTWAT.WVISIN).y;
    }
    RMUO = 0.0;
    if (QO > 0.0) {
        const double x = (RS - PVTOIL.ORSMIN) / PVTOIL.ORSRNG;
        const int k = tlu_segment(x);
        const double a = tlu_value(x, k, PVTOIL.OMUASL, PVTOIL.OMUAIN).y;
        const double b = tlu_value(x, k, PVTOIL.OMUBSL, PVTOIL.OMUBIN).y;
        RMUO = 1.0 / (std::exp(a * P) * b);
    }
    RMUG = 0.0;
    if (QG > 0.0) {
        const double x = (P - PVTGAS.GPMIN) / PVTGAS.GPRNG;
        const int k = tlu_segment(x);
        RMUG = 1.0 / tlu_value(x, k, PVTGAS.GVISSL, PVTGAS.GVISIN).y;
    }
}
