// EQUILX, the gravity-capillary equilibration of the initial state.
#pragma once

// IRTYPE: reservoir type (1 undersaturated oil, 2 saturated oil, 3 gas-water); PINIT: oil
// pressure at DREF (type 2: the bubble-point pressure), Pa; DREF: reference depth, m; RSINIT:
// initial solution gas-oil ratio, m3/m3.
void EQUILX(int IRTYPE, double PINIT, double DREF, double RSINIT);
