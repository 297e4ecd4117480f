// The fluid blocks of the reservoir description: the PVT look-up tables of water, oil and gas
// (PVTWAT, PVTOIL, PVTGAS; look-up rule in simulator/init/tlutab.hpp) and the stock-tank
// densities STDDEN. REPROP fills them on an initial run; the blocks of an absent phase keep their
// zeros. Block convention as in simulator/state/run_control.hpp.
#pragma once

#include "runtime/array.hpp"
#include "runtime/units.hpp"
#include "simulator/state/limits.hpp"

namespace block {

// Water properties over pressure (Pa); both tables share WPMIN and WPRNG.
struct PVTWAT {
    rt::Array1<double, MXTABL> WVISSL;  // viscosity, Pa.s: slopes
    rt::Array1<double, MXTABL> WVISIN;  //   intercepts
    rt::Array1<double, MXTABL> WFVFSL;  // formation volume factor: slopes
    rt::Array1<double, MXTABL> WFVFIN;  //   intercepts
    double WPMIN;                       // lowest table pressure, Pa
    double WPRNG;                       // pressure range, Pa
};

// Oil properties. Viscosity and formation volume factor are b(Rs)*exp(a(Rs)*p); the five
// Rs-indexed tables share ORSMIN and ORSRNG, the Rs(p) table has OPMIN and OPRNG.
struct PVTOIL {
    rt::Array1<double, MXTABL> OMUASL;  // viscosity exponent a(Rs), 1/Pa
    rt::Array1<double, MXTABL> OMUAIN;
    rt::Array1<double, MXTABL> OMUBSL;  // viscosity prefactor b(Rs), Pa.s
    rt::Array1<double, MXTABL> OMUBIN;
    rt::Array1<double, MXTABL> OFVASL;  // formation volume factor exponent a(Rs), 1/Pa
    rt::Array1<double, MXTABL> OFVAIN;
    rt::Array1<double, MXTABL> OFVBSL;  // formation volume factor prefactor b(Rs)
    rt::Array1<double, MXTABL> OFVBIN;
    rt::Array1<double, MXTABL> OPBSL;   // bubble-point pressure Pb(Rs), Pa
    rt::Array1<double, MXTABL> OPBIN;
    rt::Array1<double, MXTABL> ORSSL;   // saturated solution gas-oil ratio Rs(p), m3/m3
    rt::Array1<double, MXTABL> ORSIN;
    double ORSMIN;                      // lowest Rs, m3/m3
    double ORSRNG;                      // Rs range, m3/m3
    double OPMIN;                       // lowest pressure of the Rs(p) table, Pa
    double OPRNG;                       // its pressure range, Pa
};

// Gas properties over pressure (Pa); both tables share GPMIN and GPRNG.
struct PVTGAS {
    rt::Array1<double, MXTABL> GVISSL;  // viscosity, Pa.s
    rt::Array1<double, MXTABL> GVISIN;
    rt::Array1<double, MXTABL> GFVFSL;  // formation volume factor, m3/m3
    rt::Array1<double, MXTABL> GFVFIN;
    double GPMIN;
    double GPRNG;
};

struct STDDEN {
    double RHOWS;  // water stock-tank density, kg/m3
    double RHOOS;  // oil stock-tank density, kg/m3
    double RHOGS;  // gas stock-tank density, kg/m3
    double RSINI;  // initial solution gas-oil ratio of the equilibration data, m3/m3 (READIT)
};

}  // namespace block

extern block::PVTWAT PVTWAT;
extern block::PVTOIL PVTOIL;
extern block::PVTGAS PVTGAS;
extern block::STDDEN STDDEN;

// Block images, members in order: PVTWAT and PVTGAS 32,048 bytes, PVTOIL 96,128, STDDEN 32.
void put(rt::RecordOut& r, const block::PVTWAT& b);
void put(rt::RecordOut& r, const block::PVTOIL& b);
void put(rt::RecordOut& r, const block::PVTGAS& b);
void put(rt::RecordOut& r, const block::STDDEN& b);
void get(rt::RecordIn& r, block::PVTWAT& b);
void get(rt::RecordIn& r, block::PVTOIL& b);
void get(rt::RecordIn& r, block::PVTGAS& b);
void get(rt::RecordIn& r, block::STDDEN& b);
