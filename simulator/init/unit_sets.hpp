// The four unit sets of the deck and the printed reports (1 ENGLISH, 2 METRIC, 3 SI, 4 LAB):
// their 17 conversion factors and 27 printed labels, and the copy of one set into UNITCV and
// UNITLB that opens READIT.
#pragma once
#include <string_view>

// Factor k (label order 1..17: length, pressure, transmissibility, liquid volume, time,
// viscosity, gas volume, density, liquid gravity, gas gravity, gas-oil ratio, gas FVF,
// permeability, liquid rate, gas rate, permeability-thickness, angle) of unit set UTYPE.
double unit_factor(int UTYPE, int k);
// Label k (1..27, 12 characters) of unit set UTYPE.
std::string_view unit_label(int UTYPE, int k);

// Copies the 17 factors of set UNITCV.UTYPE (1..4) into the members of UNITCV and its 27 labels
// into UNITLB. The caller has checked UTYPE (the header check rejects a value above 4).
void copy_unit_set();
