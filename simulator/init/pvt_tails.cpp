// The warning on the tails of the PVT tables: the terms whose straight extension past the last
// row comes down to the tail's floor within the pressures the run names.
#include "simulator/init/pvt_tails.hpp"

#include <algorithm>
#include <string_view>

#include "runtime/format.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/init/one_row_oil.hpp"
#include "simulator/init/tlu_tail.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/services/services.hpp"

namespace {

const rt::Format HEAD_2("(5X,'OF THEIR LAST-ROW VALUE BELOW THE HIGHEST PRESSURE OF THE DATA,',1X,F10.1,A12)");
const rt::Format OIL_TERM("(5X,'OIL ',A,': RS',F10.1,1X,A12,'BUBBLE POINT',F10.1,1X,A12)");
const rt::Format PRESSURE_TERM("(5X,A,': PRESSURE',F10.1,1X,A12)");
const rt::Format TEXT("(5X,A)");

constexpr std::string_view HEAD_1 =
    "THESE FLUID PROPERTIES, EXTENDED PAST THE LAST ROW OF THEIR TABLE, FALL TO 1/16";
constexpr std::string_view TAIL =
    "BEYOND THAT POINT THEY DECAY GEOMETRICALLY INSTEAD OF ALONG THE LAST SEGMENT:";

// The terms, in the order of the box: four Rs-indexed oil terms, then gas and water.
enum term { MU_B, MU_A, FVF_B, FVF_A, GAS_FVF, GAS_VISC, WATER_FVF, WATER_VISC, TERMS };
constexpr std::string_view NAME[TERMS] = {"VISCOSITY PREFACTOR", "VISCOSITY EXPONENT", "FVF PREFACTOR",
                                          "FVF EXPONENT",        "GAS FVF",            "GAS VISCOSITY",
                                          "WATER FVF",           "WATER VISCOSITY"};
bool named[TERMS] = {};

// One qualifying term: where its tail starts, in deck units.
struct found {
    int t;
    double at;  // Rs (oil) or pressure
    double pb;  // bubble point of that Rs (oil)
};

}  // namespace

void reset_pvt_tails() { std::fill(std::begin(named), std::end(named), false); }

double pvt_highest_pressure() {
    double p = 0.0;
    if (GRIDMP.IWAT == 1) p = std::max(p, PVTWAT.WPMIN + PVTWAT.WPRNG);
    // A one-line dead oil: its line, not the row the tables add at twice its pressure.
    if (GRIDMP.IOIL == 1)
        p = std::max(p, oil_from_one_row(PVTOIL) ? PVTOIL.OPMIN : PVTOIL.OPMIN + PVTOIL.OPRNG);
    if (GRIDMP.IGAS == 1) p = std::max(p, PVTGAS.GPMIN + PVTGAS.GPRNG);
    return p;
}

void warn_pvt_tails(double PMAX) {
    const block::UNITCV& U = UNITCV;
    found list[TERMS];
    int n = 0;
    const auto consider = [&](int t, double xf, double p, double at, double pb) {
        if (named[t] || !(xf > 1.0) || !(p < PMAX)) return;
        named[t] = true;
        list[n++] = {t, at, pb};
    };

    if (GRIDMP.IOIL == 1 && PVTOIL.ORSRNG > 0.0) {
        const block::PVTOIL& T = PVTOIL;
        const double xf[4] = {tlu_tail_switch(T.OMUBSL, T.OMUBIN), tlu_tail_switch(T.OMUASL, T.OMUAIN),
                              tlu_tail_switch(T.OFVBSL, T.OFVBIN), tlu_tail_switch(T.OFVASL, T.OFVAIN)};
        for (int t = MU_B; t <= FVF_A; ++t) {
            const double pb = tlu_value(xf[t], MXTABL, T.OPBSL, T.OPBIN).y;
            consider(t, xf[t], pb, (T.ORSMIN + xf[t] * T.ORSRNG) / U.CFGOR, pb / U.CFPRES);
        }
    }
    const auto pressure_terms = [&](int t, double PMIN, double PRNG, const auto& FVFSL, const auto& FVFIN,
                                    const auto& VISSL, const auto& VISIN) {
        if (!(PRNG > 0.0)) return;
        const double xb = tlu_tail_switch(FVFSL, FVFIN);
        consider(t, xb, PMIN + xb * PRNG, (PMIN + xb * PRNG) / U.CFPRES, 0.0);
        const double xv = tlu_tail_switch(VISSL, VISIN);
        consider(t + 1, xv, PMIN + xv * PRNG, (PMIN + xv * PRNG) / U.CFPRES, 0.0);
    };
    if (GRIDMP.IGAS == 1)
        pressure_terms(GAS_FVF, PVTGAS.GPMIN, PVTGAS.GPRNG, PVTGAS.GFVFSL, PVTGAS.GFVFIN, PVTGAS.GVISSL,
                       PVTGAS.GVISIN);
    if (GRIDMP.IWAT == 1)
        pressure_terms(WATER_FVF, PVTWAT.WPMIN, PVTWAT.WPRNG, PVTWAT.WFVFSL, PVTWAT.WFVFIN, PVTWAT.WVISSL,
                       PVTWAT.WVISIN);
    if (n == 0) return;

    const int IUDBG = IOUNIT.IUDBG;
    const std::string& pressure = UNITLB.LABEL(2);
    write_sim_box(IUDBG, SimBox::Warning, {HEAD_1}, "");
    rt::write(IUDBG, HEAD_2, {PMAX / U.CFPRES, pressure});
    rt::write(IUDBG, TEXT, {TAIL});
    for (int i = 0; i < n; ++i) {
        const found& f = list[i];
        if (f.t <= FVF_A)
            rt::write(IUDBG, OIL_TERM, {NAME[f.t], f.at, UNITLB.LABEL(18), f.pb, pressure});
        else
            rt::write(IUDBG, PRESSURE_TERM, {NAME[f.t], f.at, pressure});
    }
}
