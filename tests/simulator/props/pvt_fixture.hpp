// The PVT tables of the property tests: three-phase tables in SI built with the table builders,
// and a fixture of three active cells.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "simulator/state/grid_map.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/init/tlutab.hpp"

namespace props_test {

// One workspace serves every table build here; work() hands each builder the whole buffer, so all
// calls reuse the same storage.
inline std::vector<double> scratch(tlu_scratch(MXTABL, 10));
inline TluVec work() { return TluVec(scratch.data(), (long)scratch.size()); }
// Wraps a table array as an MXTABL-long view, so the builders write their slopes and intercepts
// straight into the PVT blocks.
inline TluVec tab(rt::Array1<double, MXTABL>& a) { return TluVec(a.data(), MXTABL); }

// One look-up table of the four rows y(x).
inline void build4(std::vector<double>& x, std::vector<double>& y, double& X0, double& XR,
                   rt::Array1<double, MXTABL>& SL, rt::Array1<double, MXTABL>& IN) {
    int n = 4, ierr = 0;
    // The builder writes the table's start into X0, its range into XR, and the slope and intercept
    // rows into SL and IN.
    BLDTBL(n, MXTABL, TluVec(x.data(), 4), TluVec(y.data(), 4), X0, XR, tab(SL), tab(IN), ierr, 1, 1, 0, work());
}

// Three-phase tables in SI: pressures 1 to 31 MPa, Rs 0 to 150 m3/m3.
inline void build_tables() {
    int n, ierr;
    std::vector<double> p{1.0e6, 1.1e7, 2.1e7, 3.1e7};
    std::vector<double> bw{1.03, 1.02, 1.012, 1.006}, muw{5.2e-4, 5.0e-4, 4.9e-4, 4.85e-4};
    // Water FVF and viscosity are both built on the same pressure rows into WPMIN and WPRNG, so
    // both calls store the same range.
    build4(p, bw, PVTWAT.WPMIN, PVTWAT.WPRNG, PVTWAT.WFVFSL, PVTWAT.WFVFIN);
    build4(p, muw, PVTWAT.WPMIN, PVTWAT.WPRNG, PVTWAT.WVISSL, PVTWAT.WVISIN);
    std::vector<double> bg{0.12, 0.0095, 0.0052, 0.0039}, mug{1.3e-5, 1.6e-5, 2.1e-5, 2.6e-5};
    build4(p, bg, PVTGAS.GPMIN, PVTGAS.GPRNG, PVTGAS.GFVFSL, PVTGAS.GFVFIN);
    build4(p, mug, PVTGAS.GPMIN, PVTGAS.GPRNG, PVTGAS.GVISSL, PVTGAS.GVISIN);

    std::vector<double> rs{1.0, 50.0, 100.0, 150.0}, bo{1.08, 1.25, 1.42, 1.6}, muo{1.4e-3, 9.0e-4, 6.5e-4, 5.0e-4};
    std::vector<double> ab{-1.5e-9, -1.8e-9, -2.2e-9, -2.6e-9}, amu{1.0e-9, 2.0e-9, 3.0e-9, 4.0e-9};
    // Bubble-point pressure as a function of Rs; the next table is the inverse, Rs as a function
    // of pressure.
    build4(rs, p, PVTOIL.ORSMIN, PVTOIL.ORSRNG, PVTOIL.OPBSL, PVTOIL.OPBIN);
    build4(p, rs, PVTOIL.OPMIN, PVTOIL.OPRNG, PVTOIL.ORSSL, PVTOIL.ORSIN);
    n = 4;
    int ipos = 3;
    BLDRTB(n, MXTABL, TluVec(rs.data(), 4), TluVec(muo.data(), 4), TluVec(amu.data(), 4), TluVec(p.data(), 4),
           PVTOIL.ORSMIN, PVTOIL.ORSRNG, tab(PVTOIL.OMUASL), tab(PVTOIL.OMUAIN), tab(PVTOIL.OMUBSL),
           tab(PVTOIL.OMUBIN), ierr, ipos, 0, work());
    n = 4;
    ipos = 2;
    BLDRTB(n, MXTABL, TluVec(rs.data(), 4), TluVec(bo.data(), 4), TluVec(ab.data(), 4), TluVec(p.data(), 4),
           PVTOIL.ORSMIN, PVTOIL.ORSRNG, tab(PVTOIL.OFVASL), tab(PVTOIL.OFVAIN), tab(PVTOIL.OFVBSL),
           tab(PVTOIL.OFVBIN), ierr, ipos, 0, work());
    // The tests form densities from these, such as RHOO = RHOOS*RBO.
    STDDEN.RHOWS = 1000.0;
    STDDEN.RHOOS = 850.0;
    STDDEN.RHOGS = 0.9;
}

inline void set_phases(int iwat, int ioil, int igas) {
    GRIDMP.IWAT = iwat;
    GRIDMP.IOIL = ioil;
    GRIDMP.IGAS = igas;
}

class Props : public ::testing::Test {
protected:
    // Every test rebuilds the tables and restores three active phases, since some tests switch
    // phases off or change regions.
    void SetUp() override {
        build_tables();
        set_phases(1, 1, 1);
        GRIDMP.IFDIST = 0;
        GRIDMP.NACT = 3;
        for (int L = 1; L <= 3; ++L) GRIDMP.IKRREG(L) = 1;
    }
    // The middle of the segment that holds v, in a table of X0, XR.
    static double mid_segment(double v, double X0, double XR) {
        // For example, v = 1.7e7 in the water table gives x = (1.7e7 - 1e6)/3e7 ≈ 0.533, and k is
        // the segment holding that x.
        const int k = tlu_segment((v - X0) / XR);
        return X0 + XR * (k - 0.5) / MXTABL;
    }
};

}  // namespace props_test
