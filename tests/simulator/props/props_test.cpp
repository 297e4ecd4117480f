// The cell evaluators and the point evaluators on small PVT tables built here: derivatives
// against central differences inside one segment, absent phases, the point evaluators' edge
// cases, and PROPER's workspace check.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/init/tlutab.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/props/points.hpp"
#include "simulator/props/props.hpp"
#include "simulator/state/run_control.hpp"
#include "tests/simulator/props/pvt_fixture.hpp"

namespace {

using namespace props_test;

// Central difference of a cell member over a change of PRESS or RS of cell 1, within a segment.
double central(const std::function<void()>& eval, const std::function<double()>& member, double& var, double h) {
    const double v = var;
    var = v + h;
    eval();
    const double up = member();
    var = v - h;
    eval();
    const double down = member();
    var = v;
    eval();
    return (up - down) / (2.0 * h);
}

TEST_F(Props, DerivativesMatchCentralDifferences) {
    auto all = [] { PROPWW(); PROPGG(); PROPOO(); };
    SOLN.PRESS(1) = mid_segment(1.7e7, PVTWAT.WPMIN, PVTWAT.WPRNG);
    SOLN.RS(1) = mid_segment(80.0, PVTOIL.ORSMIN, PVTOIL.ORSRNG);
    all();
    const double hp = 1.0e-3 * PVTWAT.WPRNG / MXTABL;  // both pressure tables span the same range
    const double hr = 1.0e-3 * PVTOIL.ORSRNG / MXTABL;
    double& P = SOLN.PRESS(1);
    double& R = SOLN.RS(1);
    struct Case { const char* name; double* deriv; double* value; double* var; double h; };
    const Case cases[] = {
        {"DRBWP", &WATCEL.DRBWP(1), &WATCEL.RBW(1), &P, hp},
        {"DRVWP", &WATCEL.DRVWP(1), &WATCEL.RVISW(1), &P, hp},
        {"DRHOWP", &WATCEL.DRHOWP(1), &WATCEL.RHOW(1), &P, hp},
        {"DRBGP", &GASCEL.DRBGP(1), &GASCEL.RBG(1), &P, hp},
        {"DRVGP", &GASCEL.DRVGP(1), &GASCEL.RVISG(1), &P, hp},
        {"DRHOGP", &GASCEL.DRHOGP(1), &GASCEL.RHOG(1), &P, hp},
        {"DRBOP", &OILCEL.DRBOP(1), &OILCEL.RBO(1), &P, hp},
        {"DRBOR", &OILCEL.DRBOR(1), &OILCEL.RBO(1), &R, hr},
        {"DRVOP", &OILCEL.DRVOP(1), &OILCEL.RVISO(1), &P, hp},
        {"DRVOR", &OILCEL.DRVOR(1), &OILCEL.RVISO(1), &R, hr},
        {"DRHOOP", &OILCEL.DRHOOP(1), &OILCEL.RHOO(1), &P, hp},
        {"DRHOOR", &OILCEL.DRHOOR(1), &OILCEL.RHOO(1), &R, hr},
        {"DPBUBR", &OILCEL.DPBUBR(1), &OILCEL.PBUB(1), &R, hr},
    };
    for (const Case& c : cases) {
        const double* value = c.value;
        const double fd = central(all, [value] { return *value; }, *c.var, c.h);
        const double analytic = *c.deriv;
        EXPECT_NE(analytic, 0.0) << c.name;
        EXPECT_NEAR(fd, analytic, 1e-6 * std::fabs(analytic)) << c.name;
    }
}

TEST_F(Props, PointEvaluatorsAgreeWithTheCells) {
    SOLN.PRESS(1) = 1.3e7;
    SOLN.RS(1) = 70.0;
    PROPWW();
    PROPGG();
    PROPOO();
    double rho, dp, dr;
    DENWWW(rho, dp, 1.3e7);
    EXPECT_EQ(rho, WATCEL.RHOW(1));
    EXPECT_EQ(dp, WATCEL.DRHOWP(1));
    DENGGG(rho, dp, 1.3e7);
    EXPECT_EQ(rho, GASCEL.RHOG(1));
    EXPECT_EQ(dp, GASCEL.DRHOGP(1));
    DENOOO(rho, dp, dr, 1.3e7, 70.0);
    EXPECT_NEAR(rho, OILCEL.RHOO(1), 1e-12 * rho);
    EXPECT_NEAR(dp, OILCEL.DRHOOP(1), 1e-12 * std::fabs(dp));
    EXPECT_NEAR(dr, OILCEL.DRHOOR(1), 1e-12 * std::fabs(dr));
    double rmuw, rmuo, rmug;
    VISCOS(rmuw, rmuo, rmug, 1.3e7, 70.0, 1.0, 1.0, 1.0);
    EXPECT_EQ(rmuw, WATCEL.RVISW(1));
    EXPECT_NEAR(rmuo, OILCEL.RVISO(1), 1e-12 * rmuo);
    EXPECT_EQ(rmug, GASCEL.RVISG(1));
    VISCOS(rmuw, rmuo, rmug, 1.3e7, 70.0, 0.0, -1.0, 0.0);  // gated by the stream, not the phases
    EXPECT_EQ(rmuw, 0.0);
    EXPECT_EQ(rmuo, 0.0);
    EXPECT_EQ(rmug, 0.0);
    double pb;
    SATPRE(pb, 70.0);
    EXPECT_EQ(pb, OILCEL.PBUB(1));
}

TEST_F(Props, PointEvaluatorEdgeCases) {
    double rho = -1, dp = -1;
    set_phases(0, 1, 0);
    DENWWW(rho, dp, 2.0e7);
    EXPECT_EQ(rho, 0.0);
    EXPECT_EQ(dp, 0.0);
    rho = dp = -1;
    DENGGG(rho, dp, 2.0e7);
    EXPECT_EQ(rho, 0.0);
    EXPECT_EQ(dp, 0.0);
    set_phases(1, 1, 1);

    double rs = -1, drs = -1;
    SATRSX(rs, drs, PVTOIL.OPMIN);
    EXPECT_EQ(rs, PVTOIL.ORSIN(1));
    EXPECT_EQ(drs, PVTOIL.ORSSL(1) / PVTOIL.OPRNG);
    // Central difference of Rs(p) inside a segment.
    const double p = 1.5e7, h = 1.0;
    double up, down;
    SATRSX(up, drs, p + h);
    SATRSX(down, drs, p - h);
    SATRSX(rs, drs, p);
    EXPECT_NEAR((up - down) / (2 * h), drs, 1e-6 * drs);

    double vw, vo, vg;
    // Gas only: all of it free.
    VFLASH(vw, vo, vg, rs, p, 0.0, 0.0, 10.0);
    double rhog, drhog;
    DENGGG(rhog, drhog, p);
    EXPECT_EQ(rs, 0.0);
    EXPECT_EQ(vo, 0.0);
    EXPECT_EQ(vw, 0.0);
    EXPECT_DOUBLE_EQ(vg, 10.0 * STDDEN.RHOGS / rhog);
    // Oil without gas: gas-free oil, no free gas.
    VFLASH(vw, vo, vg, rs, p, 2.0, 3.0, 0.0);
    double rhoo, d1, d2, rhow, d3;
    DENOOO(rhoo, d1, d2, p, 0.0);
    DENWWW(rhow, d3, p);
    EXPECT_EQ(rs, 0.0);
    EXPECT_DOUBLE_EQ(vo, STDDEN.RHOOS * 3.0 / rhoo);
    EXPECT_DOUBLE_EQ(vw, STDDEN.RHOWS * 2.0 / rhow);
    EXPECT_EQ(vg, 0.0);
    // R exactly the saturated Rs: all dissolved.
    double rsat;
    SATRSX(rsat, drs, p);
    VFLASH(vw, vo, vg, rs, p, 0.0, 1.0, rsat);
    EXPECT_EQ(rs, rsat);
    EXPECT_EQ(vg, 0.0);
    DENOOO(rhoo, d1, d2, p, rsat);
    EXPECT_DOUBLE_EQ(vo, (rsat * STDDEN.RHOGS + STDDEN.RHOOS) / rhoo);
    // Twice the saturated Rs: the excess is free gas, RS stays the saturated ratio.
    VFLASH(vw, vo, vg, rs, p, 0.0, 1.0, 2.0 * rsat);
    EXPECT_EQ(rs, rsat);
    EXPECT_DOUBLE_EQ(vg, rsat * (STDDEN.RHOGS * 2.0 * rsat / rhog) / (2.0 * rsat));
}

TEST_F(Props, TableEndsAndAbsentPhases) {
    // At the last row (x = 1, k clamped) the value is the end of the last segment.
    SOLN.PRESS(1) = PVTWAT.WPMIN + PVTWAT.WPRNG;
    SOLN.PRESS(2) = PVTWAT.WPMIN - 0.5 * PVTWAT.WPRNG / MXTABL;  // k = 1 by truncation
    SOLN.PRESS(3) = PVTWAT.WPMIN - 10.0 * PVTWAT.WPRNG;          // k < 1 clamped
    SOLN.RS(1) = SOLN.RS(2) = SOLN.RS(3) = 0.0;
    PROPWW();
    EXPECT_NEAR(1.0 / WATCEL.RBW(1), 1.006, 1e-12);
    for (int L : {2, 3}) {
        const double x = (SOLN.PRESS(L) - PVTWAT.WPMIN) / PVTWAT.WPRNG;
        EXPECT_DOUBLE_EQ(1.0 / WATCEL.RBW(L), x * PVTWAT.WFVFSL(1) + PVTWAT.WFVFIN(1)) << L;
    }
    // rs = 0 lies below the Rs table; the density still carries RHOGS*RBO.
    PROPOO();
    EXPECT_DOUBLE_EQ(OILCEL.RHOO(1), STDDEN.RHOOS * OILCEL.RBO(1));
    EXPECT_DOUBLE_EQ(OILCEL.DRHOOR(1), STDDEN.RHOOS * OILCEL.DRBOR(1) + STDDEN.RHOGS * OILCEL.RBO(1));

    // Each absent phase: 1/mu = 1 and zeros.
    for (int L = 1; L <= 3; ++L) SOLN.PRESS(L) = 2.0e7;
    set_phases(0, 0, 0);
    PROPWW();
    PROPGG();
    PROPOO();
    for (int L = 1; L <= 3; ++L) {
        EXPECT_EQ(WATCEL.RVISW(L), 1.0);
        EXPECT_EQ(GASCEL.RVISG(L), 1.0);
        EXPECT_EQ(OILCEL.RVISO(L), 1.0);
        for (double v : {WATCEL.DRVWP(L), WATCEL.RBW(L), WATCEL.DRBWP(L), WATCEL.RHOW(L), WATCEL.DRHOWP(L),
                         GASCEL.DRVGP(L), GASCEL.RBG(L), GASCEL.DRBGP(L), GASCEL.RHOG(L), GASCEL.DRHOGP(L),
                         OILCEL.DRVOP(L), OILCEL.DRVOR(L), OILCEL.RBO(L), OILCEL.DRBOP(L), OILCEL.DRBOR(L),
                         OILCEL.RHOO(L), OILCEL.DRHOOP(L), OILCEL.DRHOOR(L), OILCEL.PBUB(L), OILCEL.DPBUBR(L)})
            EXPECT_EQ(v, 0.0) << L;
    }
}

TEST_F(Props, PorosityFollowsTheRegionsCompressibility) {
    GRIDMP.IKRREG(2) = 2;
    ROCK.RCOMP(1) = 0.0;
    ROCK.REFP(1) = 1.0e7;
    ROCK.RCOMP(2) = 4.0e-10;
    ROCK.REFP(2) = 1.0e7;
    for (int L = 1; L <= 3; ++L) {
        ROCK.PORREF(L) = 0.2 + 0.01 * L;
        SOLN.PRESS(L) = 2.0e7;
    }
    POROSX();
    EXPECT_EQ(ROCK.PORP(1), ROCK.PORREF(1));
    EXPECT_EQ(ROCK.DPORDP(1), 0.0);
    EXPECT_DOUBLE_EQ(ROCK.PORP(2), 0.22 * (1.0 + 4.0e-10 * 1.0e7));
    EXPECT_DOUBLE_EQ(ROCK.DPORDP(2), 0.22 * 4.0e-10);
}

TEST(CellBlocks, ImageSizes) {
    struct Case { const char* name; std::function<void(rt::RecordOut&)> put; std::size_t bytes; };
    const Case cases[] = {
        {"WATCEL", [](rt::RecordOut& r) { put(r, WATCEL); }, 9200000},
        {"OILCEL", [](rt::RecordOut& r) { put(r, OILCEL); }, 10000000},
        {"GASCEL", [](rt::RecordOut& r) { put(r, GASCEL); }, 9200000},
        {"CMPKR", [](rt::RecordOut& r) { put(r, CMPKR); }, 176000},
        {"PVTWAT", [](rt::RecordOut& r) { put(r, PVTWAT); }, 32048},
        {"PVTOIL", [](rt::RecordOut& r) { put(r, PVTOIL); }, 96128},
        {"PVTGAS", [](rt::RecordOut& r) { put(r, PVTGAS); }, 32048},
        {"STDDEN", [](rt::RecordOut& r) { put(r, STDDEN); }, 32},
    };
    for (const Case& c : cases) {
        rt::RecordOut r;
        c.put(r);
        EXPECT_EQ(r.data().size(), c.bytes) << c.name;
    }
    // Member order: GASCEL's kr derivative by Sw comes before the one by Sg, its Pc one by Sg first.
    GASCEL.DKRGW(1) = 1.0;
    GASCEL.DPCOGG(1) = 2.0;
    rt::RecordOut r;
    put(r, GASCEL);
    auto at = [&r](std::size_t member_words) {
        double v;
        std::memcpy(&v, r.data().data() + 8 * member_words, 8);
        return v;
    };
    EXPECT_EQ(at(3L * MXACT), 1.0);  // RBG, DRBGP, KRG, then DKRGW
    EXPECT_EQ(at(10L * MXACT + 3 * 2L * MXACT), 2.0);  // 10 cell members and 3 face members before DPCOGG
    rt::RecordIn in(r.data());
    block::GASCEL* copy = new block::GASCEL();
    get(in, *copy);
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(copy->DPCOGG(1), 2.0);
    delete copy;
    GASCEL.DKRGW(1) = 0.0;
    GASCEL.DPCOGG(1) = 0.0;
}

}  // namespace
