// Run parameters: the copy without comments, the statement reader and the parameter checks.
#include <gtest/gtest.h>

#include "driver/parametr.hpp"
#include "tests/driver/case_files.hpp"

namespace fs = std::filesystem;
using namespace tcase;

TEST(Parameters, CopyDropsCommentLinesAndReadsStatements) {
    temp_dir dir;
    std::string inc =
        "!comment in column 1 is dropped\r\n"
        "50 50 5 grid size\r\n"
        "\r\n"
        "1.5 2.5D0 -3.0E1   spares\r\n"
        "25   nfcsobs ! a later ! keeps the line\r\n"
        "5\r\n"
        "2\r\n0\r\n9\r\n34\r\n13\r\n3\r\n";
    // xfcsobs of layer 1 spread over two lines, then the other layers.
    inc += "1 25 9\r\n9 41 41   two lines\r\n";
    for (int k = 2; k <= 5; ++k) inc += std::to_string(k + 10) + " 1 2 3 4 5\r\n";
    for (int k = 1; k <= 5; ++k) inc += std::to_string(k) + " 5 4 3 2 1\r\n";
    for (int k = 1; k <= 5; ++k) inc += "1.0 2.0 3.0 1.0 2.5\r\n";
    inc += "20.0 4.0\r\n7 8 9\r\n3\r\n1 2 3 4 5 6 7\r\n0.01\r\n100 500 1000\r\n0.1 0.2 0.3\r\n"
           "10 5\r\n0.2 0.15 4000 500\r\n";
    // A line longer than 150 characters is used up to its 150th.
    inc += std::string(160, 'x') + "\r\n";
    write_text(dir.path / "Parameters.inc", inc);
    write_text(dir.path / "Parameters.dat", std::string(10000, 'o'));  // replaced

    in_dir here(dir.path);
    READINVERSE_PAR();
    const PARAMETR& p = parametr;
    EXPECT_EQ(p.nx, 50);
    EXPECT_EQ(p.ny, 50);
    EXPECT_EQ(p.nz, 5);
    EXPECT_EQ(p.nxyz, 12500);
    EXPECT_EQ(p.nxy, 2500);
    EXPECT_EQ(p.spare_r1, 1.5);
    EXPECT_EQ(p.spare_r2, 2.5);
    EXPECT_EQ(p.spare_r3, -30.0);
    EXPECT_EQ(p.nfcsobs, 25);
    EXPECT_EQ(p.nwell, 5);
    EXPECT_EQ(p.nobs, 2);
    EXPECT_EQ(p.obsv_data_num, 34);
    EXPECT_EQ(p.ncol, 3);
    const int x1[5] = {25, 9, 9, 41, 41};
    for (int w = 1; w <= 5; ++w) {
        EXPECT_EQ(p.xfcsobs(1, w), x1[w - 1]);
        EXPECT_EQ(p.xfcsobs(3, w), w);  // the layer label (13) is ignored
        EXPECT_EQ(p.yfcsobs(4, w), 6 - w);
    }
    EXPECT_EQ(p.wellfcs(5, 5), 2.5);
    EXPECT_EQ(p.var_rate, 4.0);
    EXPECT_EQ(p.spare_i3, 9);
    EXPECT_EQ(p.fcode7, 7.0);
    EXPECT_EQ(p.var_facies, 0.01);
    EXPECT_EQ(p.fcs2perm(3), 1000.0);
    EXPECT_EQ(p.fcs2poro(2), 0.2);
    EXPECT_EQ(p.ne, 10);
    EXPECT_EQ(p.ne_min, 5);
    EXPECT_EQ(p.so_min, 0.15);
    EXPECT_EQ(p.p_min, 500.0);

    // Parameters.dat: the data lines, each 150 characters and CR LF.
    const std::string dat = slurp("Parameters.dat");
    const std::vector<std::string> recs = records("Parameters.dat");
    EXPECT_EQ(dat.size(), recs.size() * 152);
    for (const std::string& r : recs) EXPECT_EQ(r.size(), 150u);
    EXPECT_EQ(recs[0], std::string("50 50 5 grid size") + std::string(133, ' '));
    EXPECT_EQ(recs[1], std::string(150, ' '));
    EXPECT_EQ(recs[3].rfind("25   nfcsobs ! a later ! keeps the line", 0), 0u);
    EXPECT_EQ(recs.back(), std::string(150, 'x'));
    EXPECT_EQ(dat.substr(150, 2), "\r\n");
}

TEST(Parameters, ObsvDataNumMismatchStops) {
    temp_dir dir;
    run_case s;
    s.obsv_data_num = 5 + 9 + 1;
    install_programs(dir.path);
    write_case(dir.path, s);
    EXPECT_EQ(run_in(dir.path, dir.path / "assimctl"), 1);
    EXPECT_EQ(slurp(dir.path / "stdout.txt"), " obsv_data_num must be = nfcsobs + prod_data!!!\r\n");
    EXPECT_FALSE(fs::exists(dir.path / "Obsv_Data.dat"));
}

// Parameter sets the driver refuses after reading them, each with its own message.
TEST(Parameters, ChecksRefuseWhatCannotRun) {
    struct bad {
        const char* message;
        void (*change)(run_case&);
    };
    const bad cases[] = {
        {"nwell must be = 5", [](run_case& s) { s.nwell = 4; }},
        {"prod_data must be = 9", [](run_case& s) { s.prod_data = 7; }},
        {"ncol must be = 3", [](run_case& s) { s.ncol = 4; }},
        {"nsim must be >= 13", [](run_case& s) { s.nsim = 12; }},
        {"nfcsobs must be = nz*nwell", [](run_case& s) { s.nfcsobs = 4; }},
        {"nfcsobs must be = nz*nwell and <= 15", [](run_case& s) { s.nz = 4; }},
        {"nx must be >= 41", [](run_case& s) { s.nx = 40; }},
        {"nx must be >= 41 and ny >= 45", [](run_case& s) { s.ny = 44; }},
        {"facies observation outside the grid", [](run_case& s) { s.xwell1 = 46; }},
        {"facies observation outside the grid", [](run_case& s) { s.xwell1 = 0; }},
        {"nfcs must be = 3", [](run_case& s) { s.nfcs = 2; }},
        {"ne_min must be >= 2", [](run_case& s) { s.ne_min = 1; }},
        {"nobs must be >= 1", [](run_case& s) { s.times.clear(); }},
    };
    temp_dir dir;
    install_programs(dir.path);
    for (const bad& b : cases) {
        run_case s;
        b.change(s);
        write_case(dir.path, s);
        SCOPED_TRACE(b.message);
        EXPECT_EQ(run_in(dir.path, dir.path / "assimctl"), 1);
        EXPECT_NE(slurp(dir.path / "stdout.txt").find(b.message), std::string::npos)
            << slurp(dir.path / "stdout.txt");
        EXPECT_FALSE(fs::exists(dir.path / "Obsv_Data.dat"));
    }
}
