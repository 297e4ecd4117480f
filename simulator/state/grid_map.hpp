// Global blocks of the reservoir description that start-up already writes: the grid map and
// sizes GRIDMP, the unit conversion factors UNITCV and the printed unit labels UNITLB.
// The block convention is that of simulator/state/run_control.hpp (block::X is the struct, X the
// one instance). The builders of the reservoir description fill the rest of them.
#pragma once
#include <string>

#include "runtime/array.hpp"
#include "runtime/units.hpp"
#include "simulator/state/limits.hpp"

namespace block {

// Grid map and sizes (32-bit integers throughout).
struct GRIDMP {
    rt::Array1<int, MXCELL> IACT;   // active number of each grid cell, 0 inactive
    rt::Array1<int, MXACT> ICSTAT;  // phase state 1..6 of each active cell
    rt::Array1<int, MXACT> IKRREG;  // relative-permeability region of each active cell, 1..NKR
    rt::Array1<int, MXACT> IMBREG;  // material-balance region of each active cell, 0..NMBR
    int IPHASE;  // 1 water-oil-gas, 2 water-oil, 3 water-gas, 4 oil-gas (AAMAIN, from ICOMPS)
    int IWAT;    // 1 when water is present
    int IOIL;    // 1 when oil is present
    int IGAS;    // 1 when gas is present
    int NX;      // grid cells in I (MODELSIZE)
    int NY;      // grid cells in J
    int NZ;      // grid cells in K
    int NACT;    // number of active cells (grid builders)
    int NKR;     // relative-permeability regions (NREGIONS)
    int NMBR;    // material-balance regions (NREGIONS)
    int NTITLE;  // TITLE cards kept, 0..2
    int IFDIST;  // fluid distribution 0 dispersed, 1 mixed, 2 segregated, -99999 not given
};

// Unit conversion factors: deck value x factor = SI value. UTYPE is not part of the image.
struct UNITCV {
    double CFLEN, CFPRES, CFTRAN, CFLVOL, CFTIME, CFVISC, CFGVOL, CFDENS, CFGOR, CFBG, CFPERM,
        CFLRAT, CFGRAT, CFLGRV, CFGGRV, CFKH, CFANG;
    int UTYPE;  // unit set: 1 ENGLISH, 2 METRIC, 3 SI, 4 LAB (header UNITS card)
};

// The 27 printed unit labels of the unit set, 12 characters each.
struct UNITLB {
    rt::Array1<std::string, 27> LABEL;
};

}  // namespace block

extern block::GRIDMP GRIDMP;
extern block::UNITCV UNITCV;
extern block::UNITLB UNITLB;

// Block images: GRIDMP 840,048 bytes (whole block); UNITCV 136 bytes (the 17 factors, not
// UTYPE); UNITLB 324 bytes.
void put(rt::RecordOut& r, const block::GRIDMP& b);
void put(rt::RecordOut& r, const block::UNITCV& b);
void put(rt::RecordOut& r, const block::UNITLB& b);
void get(rt::RecordIn& r, block::GRIDMP& b);
void get(rt::RecordIn& r, block::UNITCV& b);
void get(rt::RecordIn& r, block::UNITLB& b);
