// The binary exports "Geometry.dat" and "RockPVT.dat" on prepared blocks: their record framing
// and sizes, an inactive cell's porosity and the residual oil of the end-point record.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "exports/exports.hpp"
#include "runtime/units.hpp"
#include "simulator/init/unit_sets.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/state/sat_tables.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

class BinaryExport : public ::testing::Test {
protected:
    kt::CaseDir dir;
    std::filesystem::path back = std::filesystem::current_path();
    void SetUp() override { std::filesystem::current_path(dir.path()); }
    void TearDown() override { std::filesystem::current_path(back); }

    // Every record of a record-framed file.
    std::vector<std::vector<unsigned char>> frames(const char* name) {
        std::vector<std::vector<unsigned char>> out;
        rt::open(90, name, rt::Form::Record, rt::Position::Read);
        for (std::vector<unsigned char> d; rt::read_frame(90, d) == 0;) out.push_back(d);
        rt::close(90);
        return out;
    }
    static double r8(const std::vector<unsigned char>& d, int k) {
        double v;
        std::memcpy(&v, d.data() + 8 * k, 8);
        return v;
    }
};

// 50 x 50 x 1: 2,501 records, 20 bytes for the first with its framing and 72 for each cell,
// 180,020 bytes in all. Cell 2 inactive: its porosity is 0 and cell 3 has its own.
TEST_F(BinaryExport, GeometryFile) {
    GRIDMP.NX = 50;
    GRIDMP.NY = 50;
    GRIDMP.NZ = 1;
    for (int n = 1; n <= 2500; ++n) {
        GRIDMP.IACT(n) = n == 2 ? 0 : (n == 1 ? 1 : n - 1);
        GEOEXP.GDX(n) = 10.0;
        GEOEXP.GDY(n) = 20.0;
        GEOEXP.GDZ(n) = 3.0;
        DEPTHS.DEPTH(n) = 1000.0 + n;
        GEOEXP.GKX(n) = 1e-13;
        GEOEXP.GKY(n) = 2e-13;
        GEOEXP.GKZ(n) = 3e-13;
    }
    for (int a = 1; a <= 2499; ++a) ROCK.PORREF(a) = 0.1 + a * 1e-5;
    WRITEGEOMETRYDATA();
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "Geometry.dat"), 180020u);
    const auto f = frames("Geometry.dat");
    ASSERT_EQ(f.size(), 2501u);
    std::int32_t head[3];
    ASSERT_EQ(f[0].size(), 12u);
    std::memcpy(head, f[0].data(), 12);
    EXPECT_EQ(head[0], 50);
    EXPECT_EQ(head[1], 50);
    EXPECT_EQ(head[2], 1);
    ASSERT_EQ(f[3].size(), 64u);
    const double cell3[] = {10.0, 20.0, 3.0, 1003.0, 0.1 + 2e-5, 1e-13, 2e-13, 3e-13};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(r8(f[3], k), cell3[k]) << k;
    EXPECT_EQ(r8(f[2], 4), 0.0);
    EXPECT_EQ(r8(f[1], 4), 0.1 + 1e-5);
}

// 4,014 records whatever the model; record 5 ends with the smaller residual oil of region 1
// (the common value when both are equal), record 6 is the integer 1001 alone.
TEST_F(BinaryExport, RockPvtFile) {
    UNITCV.UTYPE = 1;
    copy_unit_set();
    STDDEN.RHOOS = 800.0;
    STDDEN.RHOWS = 1000.0;
    STDDEN.RHOGS = 1.0;
    SATTAB.SWC(1) = 0.2;
    SATTAB.SWL(1) = 0.15;
    PVTOIL.ORSIN(1001) = 7.5;
    for (auto [sorw, sorg, sor] : {std::tuple{0.25, 0.3, 0.25}, {0.3, 0.25, 0.25}, {0.3, 0.3, 0.3}}) {
        SATTAB.SORW(1) = sorw;
        SATTAB.SORG(1) = sorg;
        WRITEROCKPVT();
        const auto f = frames("RockPVT.dat");
        ASSERT_EQ(f.size(), 4014u);
        EXPECT_EQ(f[0].size(), 40u);
        EXPECT_EQ(r8(f[0], 1), UNITCV.CFPRES);
        EXPECT_EQ(f[3].size(), 16u);
        ASSERT_EQ(f[4].size(), 48u);
        const double five[] = {800.0, 1000.0, 1.0, 0.2, 0.15, sor};
        for (int k = 0; k < 6; ++k) EXPECT_EQ(r8(f[4], k), five[k]) << sorw << " " << k;
        ASSERT_EQ(f[5].size(), 4u);
        std::int32_t segs;
        std::memcpy(&segs, f[5].data(), 4);
        EXPECT_EQ(segs, 1001);
        EXPECT_EQ(f[7].size(), 64u);     // first saturation segment
        EXPECT_EQ(f[1008].size(), 16u);  // water origin and range
        EXPECT_EQ(f[3012].size(), 32u);  // oil origins and ranges
        ASSERT_EQ(f[4013].size(), 96u);  // last oil segment
        EXPECT_EQ(r8(f[4013], 11), 7.5);
    }
}

}  // namespace
