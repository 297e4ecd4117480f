// SATTAB, the saturation functions of every relative-permeability region: six look-up tables per
// region (look-up rule in simulator/init/tlutab.hpp), the characteristic saturations and the
// end-point relative permeabilities. READKR fills it once on an initial run; a restart restores it.
// Block convention as in simulator/state/run_control.hpp.
//
// The krow, krog and Pcow tables are built over the negated saturation (their rows run the other
// way), so they are read with x = -(v + X0)/XR and their slope by v is -SL/XR (tlu_reversed).
// In water-gas runs the krow slot holds the gas relative permeability against Sw and the Pcow
// slot the water-gas capillary pressure.
#pragma once

#include "runtime/array.hpp"
#include "runtime/units.hpp"
#include "simulator/state/limits.hpp"

namespace block {

using SatCurve = rt::Array2<double, MXTABL, MXKREG>;  // (segment, region)
using SatRegion = rt::Array1<double, MXKREG>;
using SatCorner = rt::Array2<double, MXKREG, 4>;  // (region, corner state)

struct SATTAB {
    SatCurve PCOGSL;  // Pcgo(Sg): slope per segment, Pa
    SatCurve PCOGIN;  //   intercept, Pa
    SatCurve PCOWSL;  // Pcow(-Sw): slope, Pa
    SatCurve PCOWIN;  //   intercept, Pa
    SatCurve KRGSL;   // krg(Sg)
    SatCurve KRGIN;
    SatCurve KROGSL;  // krog(-Sg)
    SatCurve KROGIN;
    SatCurve KRWSL;   // krw(Sw)
    SatCurve KRWIN;
    SatCurve KROWSL;  // krow(-Sw); krg(-Sw) in water-gas runs
    SatCurve KROWIN;
    SatRegion PCOGX0, PCOGXR;
    SatRegion PCOWX0, PCOWXR;
    SatRegion KRGX0, KRGXR;
    SatRegion KROGX0, KROGXR;
    SatRegion KRWX0, KRWXR;
    SatRegion KROWX0, KROWXR;
    SatRegion SWL;   // last water-table row with krw still 0
    SatRegion SWC;   // connate water: WCONNATE, else SWL
    SatRegion SGCR;  // last gas-oil row with krg still 0
    SatRegion SORW;  // 1 - Sw of the first water-table row with krow exactly 0
    SatRegion SORG;  // 1 - Sg - SWL at the first gas-oil row with krog exactly 0
    // Corner states (So = 1 - Sw - Sg), columns 1..4:
    //   KRWE: Sw = 1; Sw = 1-SORW, Sg = 0; Sw = 1-SGCR, So = 0; Sw = 1-SORW-SGCR, So = SORW
    //   KROE: Sw = SWC, Sg = 0; Sw = SWL, Sg = 0; Sw = SWC, Sg = SGCR; Sw = SWL, Sg = SGCR
    //   KRGE: Sw = SWC, So = 0; Sw = SWL, So = 0; Sw = SWC, So = SORG; Sw = SWL, So = SORG
    SatCorner KRWE;
    SatCorner KROE;  // KROE(r,1), kro at connate water, normalises Stone II
    SatCorner KRGE;
};

}  // namespace block

extern block::SATTAB SATTAB;

// Block image, members in order, first index fastest: 4,816,400 bytes.
void put(rt::RecordOut& r, const block::SATTAB& b);
void get(rt::RecordIn& r, block::SATTAB& b);

// The coefficients of the in-cell contact balances of the mixed and segregated distributions
// for the end points of region r: how much water (W) or gas (G) a unit depth of a contact's
// movement shifts between two zones of a cell of unit thickness. A contact is placed at
// (H*S - R)/c, so it moves by H/c per unit saturation; every W coefficient must be negative and
// every G coefficient positive for the contacts to exist.
struct ContactCoefficients {
    double W1, W2, W3, W4, W5, W15, W16, W17;
    double G1, G2, G3, G4, G5;
};
ContactCoefficients contact_coefficients(int r);
