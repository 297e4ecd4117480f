// Saturation tables of the relative-permeability tests, set up directly in the table block: a
// straight line over a region's whole table, or a table fitted through rows by the look-up
// table builder.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "simulator/init/sattab.hpp"
#include "simulator/init/tlutab.hpp"

namespace props_test {

// A table of region r holding the straight line y0 + (y1 - y0)*x in every segment, over v from
// X0 to X0 + XR (over -v from X0 for a reversed table), x as the table's look-up rule forms it.
inline void line(block::SatCurve& SL, block::SatCurve& IN, double& X0, double& XR, int r, double x0, double xr,
                 double y0, double y1) {
    X0 = x0;
    XR = xr;
    for (int k = 1; k <= MXTABL; ++k) {
        SL(k, r) = y1 - y0;
        IN(k, r) = y0;
    }
}

// A table of region r fitted by the look-up table builder through the rows (X increasing).
inline void fitted(block::SatCurve& SL, block::SatCurve& IN, double& X0, double& XR, int r, std::vector<double> X,
                   std::vector<double> Y) {
    int n = static_cast<int>(X.size());
    int IERR = 0;
    std::vector<double> work(5000);
    BLDTBL(n, MXTABL, TluVec(X.data(), n), TluVec(Y.data(), n), X0, XR, TluVec(&SL(1, r), MXTABL),
           TluVec(&IN(1, r), MXTABL), IERR, 0, 1, 0, TluVec(work.data(), 5000));
    ASSERT_EQ(IERR, 0);
}

}  // namespace props_test
