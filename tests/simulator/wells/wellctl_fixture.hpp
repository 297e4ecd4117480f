// A small well fixture for the allocation, well-equation, switching and economic-limit tests:
// a 3 x 1 x 1 grid of active cells at one depth (so every completion head is 0), the PVT tables
// of the property tests, cell properties set by hand, and wells of one completion per cell.
// CASE.PRN, CASE.SUM and CASE.DBG are open in a fresh folder.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/wells/wellctl.hpp"
#include "simulator/state/wells.hpp"
#include "tests/simulator/props/pvt_fixture.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace wellctl_test {

using Records = std::vector<std::string>;

constexpr double P0 = 2.0e7;     // cell pressure, Pa
constexpr double PI0 = 1.0e-12;  // productivity index of every completion, m3

class Wells : public ::testing::Test {
protected:
    kt::CaseDir dir;

    void SetUp() override {
        IOUNIT.IUPRN = 6;
        IOUNIT.IUSUM = 7;
        IOUNIT.IUDBG = 99;
        for (auto [unit, name] : {std::pair{6, "CASE.PRN"}, {7, "CASE.SUM"}, {99, "CASE.DBG"}})
            ASSERT_EQ(rt::open(unit, (dir.path() / name).string(), rt::Form::Text), 0);
        props_test::build_tables();
        GRIDMP = block::GRIDMP{};
        GRIDMP.NX = 3;
        GRIDMP.NY = 1;
        GRIDMP.NZ = 1;
        GRIDMP.NACT = 3;
        GRIDMP.IPHASE = 1;
        GRIDMP.IWAT = GRIDMP.IOIL = GRIDMP.IGAS = 1;
        GRIDMP.IFDIST = 2;
        for (int n = 1; n <= 3; ++n) {
            GRIDMP.IACT(n) = n;
            GRIDMP.ICSTAT(n) = 2;
            DEPTHS.DEPTH(n) = 1000.0;
            SOLN.PRESS(n) = P0;
            SOLN.RS(n) = 0.0;
            oil_cell(n);
        }
        DEPTHS.GRAV = 9.806650161743164;
        WELIDX = block::WELIDX{};
        WELCTL = block::WELCTL{};
        WELRL = block::WELRL{};
        ECOLIM = block::ECOLIM{};
        JACBLK = block::JACBLK{};
        WELRAT = block::WELRAT{};
        WELSTR = block::WELSTR{};
        WELCUR = block::WELCUR{};
        TSTEPS.DT = 86400.0;
        SOLN.PWF.fill(0.0);
    }
    void TearDown() override {
        for (int unit : {6, 7, 99}) rt::close(unit);
    }

    Records records(const char* name, int unit) {
        rt::close(unit);
        return dir.records(name);
    }

    // Cell n holds oil only: mobility 1000 /(Pa.s), Bo = 1.25; no water or gas flows.
    static void oil_cell(int n) {
        WATCEL.RBW(n) = 1.0 / 1.02;
        WATCEL.RVISW(n) = 2000.0;
        OILCEL.RBO(n) = 0.8;
        OILCEL.RVISO(n) = 1000.0;
        GASCEL.RBG(n) = 100.0;
        GASCEL.RVISG(n) = 5.0e4;
        WATCEL.PCOW(n) = GASCEL.PCOG(n) = 0.0;
    }
    // Surface oil productivity of one completion of an oil cell, m3/s/Pa.
    static double oil_pi() { return PI0 * 1.0 * 1000.0 * 0.8; }

    // Well w (defined in order) of type `type` with one completion in each of `cells`;
    // completion relative permeabilities: oil 1, water and gas 0.
    static void add_well(int w, int type, std::initializer_list<int> cells, const char* name) {
        block::WELIDX& X = WELIDX;
        X.NWELLS = w;
        X.IWTYPE(w) = type;
        X.IWCOMP(w) = w == 1 ? 1 : X.IWCOMP(w - 1) + X.NWCOMP(w - 1);
        X.NWCOMP(w) = (int)cells.size();
        WELNAM.WNAME(w) = kt::padded(name, 10);
        WELRL.DATUM(w) = 1000.0;
        WELRL.FLUIDC(w, 1) = 1.0;
        ECOLIM.MINOIL(w) = ECOLIM.MAXWOR(w) = ECOLIM.MAXGOR(w) = ECOLIM.MINGAS(w) =
            ECOLIM.MAXWGR(w) = -1.0;
        int c = X.IWCOMP(w);
        for (int n : cells) {
            X.ICMP(c) = n;
            X.JCMP(c) = X.KCMP(c) = 1;
            X.NCMPCL(c) = n;
            WELRL.PI(c) = PI0;
            CMPKR.KROC(c) = 1.0;
            CMPKR.KRWC(c) = CMPKR.KRGC(c) = 0.0;
            ++c;
        }
        build_lists();
    }
    // The cell-to-completion lists of the wells defined so far.
    static void build_lists() {
        block::WELIDX& X = WELIDX;
        int e = 0;
        for (int n = 1; n <= 3; ++n) {
            X.LSTHED(n) = 0;
            for (int w = 1; w <= X.NWELLS; ++w)
                for (int c = X.IWCOMP(w); c < X.IWCOMP(w) + X.NWCOMP(w); ++c) {
                    if (X.NCMPCL(c) != n) continue;
                    if (X.LSTHED(n) == 0) X.LSTHED(n) = e + 1;
                    ++e;
                    X.LSTWEL(e) = w;
                    X.LSTCMP(e) = c;
                }
            if (X.LSTHED(n) > 0) {
                ++e;
                X.LSTWEL(e) = X.LSTCMP(e) = 0;
            }
        }
        X.NLIST = e;
    }
};

// The warning frame of a shut-in on CASE.DBG, eight records.
inline Records shut_warning(const std::string& name, std::string_view reason) {
    std::string banner = " ";
    for (int i = 0; i < 6; ++i) banner += "===== WARNING =====";
    return {"", "", "", banner, "", "", "     WELL " + kt::padded(name, 10) + std::string(reason),
            "     THE WELL WILL BE SHUT IN FOR THIS TIME STEP."};
}

}  // namespace wellctl_test
