// WLBORE, the well-bore head between two depths of a flowing well bore.
#pragma once

// P2 (Pa) at depth D2 (m, downwards) from P1 at depth D1, for the stream of surface rates QW, QO,
// QG (any one consistent unit; only their ratios and mass sum count) under gravity G (m/s2): the
// weight of the column with the mean of the in-situ mixture density at P1 and at P2, iterated to
// consistency. DP = P2 - P1.
void WLBORE(double P1, double& P2, double& DP, double D1, double D2, double G, double QW,
            double QO, double QG);
