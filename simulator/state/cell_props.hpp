// The per-cell property blocks WATCEL, OILCEL, GASCEL (one value per active cell, or two per
// active cell for the upper (1) and lower (2) face) and the per-completion block CMPKR.
// Formation volume factors and viscosities are held as reciprocals; saturation derivatives are
// by Sw and by Sg with So taking up the difference. PROPER and its evaluators write elements
// 1..NACT (completions 1..NCOMPT) only. Block convention as in simulator/state/run_control.hpp.
#pragma once

#include "runtime/array.hpp"
#include "runtime/units.hpp"
#include "simulator/state/limits.hpp"

namespace block {

using Cell = rt::Array1<double, MXACT>;
using Face = rt::Array2<double, 2, MXACT>;  // (face, cell): 1 upper, 2 lower
using Comp = rt::Array1<double, MXWCOM>;

struct WATCEL {
    Cell RBW;       // 1/Bw; 0 without water
    Cell DRBWP;     // d(1/Bw)/dP, 1/Pa
    Cell KRW;       // water relative permeability
    Cell DKRWW;     // d KRW by Sw
    Cell DKRWG;     // d KRW by Sg
    Face KRWF;      // face water relative permeability
    Face DKRWWF;    // d KRWF by Sw
    Face DKRWGF;    // d KRWF by Sg
    Cell RVISW;     // 1/mu_w, 1/(Pa.s); 1 without water
    Cell DRVWP;     // d(1/mu_w)/dP
    Cell RHOW;      // water density, kg/m3
    Cell DRHOWP;    // d RHOW/dP
    Cell PCOW;      // water-oil capillary pressure, Pa (water pressure = PRESS - PCOW)
    Cell DPCOWW;    // d PCOW by Sw
    Cell DPCOWG;    // d PCOW by Sg
    Cell DPCOWP;    // d PCOW/dP
    Cell DPCOWR;    // d PCOW/dRs
    Cell WOCDEPTH;  // water-oil contact inside the cell, m (mixed, segregated)
    Cell WOCMAX;    // deepest WOCDEPTH so far
    Cell WOCMIN;    // shallowest WOCDEPTH so far
};

struct OILCEL {
    Cell RBO;     // 1/Bo at PRESS and RS; 0 without oil
    Cell DRBOP;   // d(1/Bo)/dP
    Cell DRBOR;   // d(1/Bo)/dRs
    Cell KRO;     // oil relative permeability
    Cell DKROW;   // d KRO by Sw
    Cell DKROG;   // d KRO by Sg
    Cell RVISO;   // 1/mu_o; 1 without oil
    Cell DRVOP;   // d(1/mu_o)/dP
    Cell DRVOR;   // d(1/mu_o)/dRs
    Cell RHOO;    // oil density with its dissolved gas, kg/m3
    Cell DRHOOP;  // d RHOO/dP
    Cell DRHOOR;  // d RHOO/dRs
    Cell PBUB;    // bubble-point pressure of the cell's RS, Pa
    Cell DPBUBR;  // d PBUB/dRs
    Face KROF;    // face oil relative permeability
    Face DKROWF;  // d KROF by Sw
    Face DKROGF;  // d KROF by Sg
    Cell PCOIL;   // oil potential correction, Pa (oil pressure = PRESS + PCOIL); 0 dispersed
    Cell DPCOIW;  // d PCOIL by Sw
    Cell DPCOIG;  // d PCOIL by Sg
    Cell DPCOIP;  // d PCOIL/dP
    Cell DPCOIR;  // d PCOIL/dRs
};

// Note the order of the derivative pairs: kr by Sw first, capillary pressure by Sg first.
struct GASCEL {
    Cell RBG;       // 1/Bg; 0 without gas
    Cell DRBGP;     // d(1/Bg)/dP
    Cell KRG;       // gas relative permeability
    Cell DKRGW;     // d KRG by Sw
    Cell DKRGG;     // d KRG by Sg
    Face KRGF;      // face gas relative permeability
    Face DKRGWF;    // d KRGF by Sw
    Face DKRGGF;    // d KRGF by Sg
    Cell RVISG;     // 1/mu_g; 1 without gas
    Cell DRVGP;     // d(1/mu_g)/dP
    Cell RHOG;      // gas density, kg/m3
    Cell DRHOGP;    // d RHOG/dP
    Cell PCOG;      // gas-oil capillary pressure, Pa (gas pressure = PRESS + PCOG)
    Cell DPCOGG;    // d PCOG by Sg
    Cell DPCOGW;    // d PCOG by Sw
    Cell DPCOGP;    // d PCOG/dP
    Cell DPCOGR;    // d PCOG/dRs
    Cell GOCDEPTH;  // gas-oil contact inside the cell, m (mixed, segregated)
    Cell GOCMAX;    // deepest GOCDEPTH so far
    Cell GOCMIN;    // shallowest GOCDEPTH so far
};

// Completion relative permeabilities, each in the completion's own region.
struct CMPKR {
    Comp PERFTP;  // top of the perforated interval within its cell, m (well cards)
    Comp PERFBT;  // bottom of the perforated interval, m
    Comp KRWC;
    Comp KROC;
    Comp KRGC;
    Comp DKRWCW;  // d KRWC by Sw of the completion cell
    Comp DKRWCG;  // d KRWC by Sg
    Comp DKROCW;
    Comp DKROCG;
    Comp DKRGCW;
    Comp DKRGCG;
};

}  // namespace block

extern block::WATCEL WATCEL;
extern block::OILCEL OILCEL;
extern block::GASCEL GASCEL;
extern block::CMPKR CMPKR;

// Block images, members in order: WATCEL and GASCEL 9,200,000 bytes, OILCEL 10,000,000,
// CMPKR 176,000.
void put(rt::RecordOut& r, const block::WATCEL& b);
void put(rt::RecordOut& r, const block::OILCEL& b);
void put(rt::RecordOut& r, const block::GASCEL& b);
void put(rt::RecordOut& r, const block::CMPKR& b);
void get(rt::RecordIn& r, block::WATCEL& b);
void get(rt::RecordIn& r, block::OILCEL& b);
void get(rt::RecordIn& r, block::GASCEL& b);
void get(rt::RecordIn& r, block::CMPKR& b);
