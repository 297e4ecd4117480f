// Run parameters: the copy without comments, the statement reader and the parameter checks.
#include <gtest/gtest.h>

#include <cerrno>

#include "driver/driver.hpp"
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
    EXPECT_EQ(slurp(dir.path / "stderr.txt"), " obsv_data_num must be = nfcsobs + prod_data!!!\r\n");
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
        EXPECT_NE(slurp(dir.path / "stderr.txt").find(b.message), std::string::npos)
            << slurp(dir.path / "stderr.txt");
        EXPECT_FALSE(fs::exists(dir.path / "Obsv_Data.dat"));
    }
}

namespace {

// Parameters.inc of the default case with the values of the line labelled `label` replaced.
std::string with_values(const std::string& label, const std::string& values) {
    std::string inc = parameters_inc(run_case{});
    const std::string tail = "   " + label + "\r\n";
    const std::size_t end = inc.find(tail);
    const std::size_t start = inc.rfind('\n', end) + 1;
    return inc.replace(start, end - start, values);
}

// A refused count must not allocate; should a fault ever make it, the address-space limit turns
// the request into a failed allocation rather than a machine short of memory. The address
// sanitizer reserves a vast address space of its own, so its build runs without the limit.
#if defined(__SANITIZE_ADDRESS__)
const char* const MEMORY_LIMIT = "";
#else
const char* const MEMORY_LIMIT = "ulimit -v 4000000 &&";
#endif

}  // namespace

// Counts that would overflow a size, size an array too small or allocate without end are
// refused as soon as they are read: status 1, the file, the value and the bound named, and
// nothing written or run.
TEST(Parameters, CountsOutOfBoundsStopBeforeAnyAllocation) {
    struct bad {
        std::string inc;
        const char* message;
    };
    run_case negative_layers;  // nfcsobs = nz*nwell = -5 and obsv_data_num = 4 agree with it
    negative_layers.nz = -1;
    const bad cases[] = {
        {with_values("nx ny nz", "46341 46341 1"),
         "nx*ny*nz must be <= 50000 (KOVRA_RUN holds 50000 active cells and its export needs every cell "
         "active), \"Parameters.inc\" gives 46341*46341*1!!!"},
        {with_values("nx ny nz", "2147483647 2147483647 2147483647"),
         "nx*ny*nz must be <= 50000 (KOVRA_RUN holds 50000 active cells and its export needs every cell "
         "active), \"Parameters.inc\" gives 2147483647*2147483647*2147483647!!!"},
        {parameters_inc(negative_layers), "nz must be >= 1, \"Parameters.inc\" gives -1!!!"},
        {with_values("nfcsobs", "2147483647"),
         "nfcsobs must be >= 0 and <= 5 (one per layer and well), \"Parameters.inc\" gives 2147483647!!!"},
        {with_values("nwell", "2147483647"),
         "nwell must be >= 1 and <= 100 (the wells KOVRA_RUN holds), \"Parameters.inc\" gives 2147483647!!!"},
        {with_values("nobs", "2147483647"),
         "nobs must be >= 1 and <= 2147483646 (nobs+1 ensemble sizes), \"Parameters.inc\" gives 2147483647!!!"},
        {with_values("nextra", "2147483647"),
         "nextra must be >= 0 and <= 2147483645 (nobs+nextra time slots), \"Parameters.inc\" gives 2147483647!!!"},
        {with_values("nextra", "-1"),
         "nextra must be >= 0 and <= 2147483645 (nobs+nextra time slots), \"Parameters.inc\" gives -1!!!"},
        {with_values("nextra", "-5"),
         "nextra must be >= 0 and <= 2147483645 (nobs+nextra time slots), \"Parameters.inc\" gives -5!!!"},
        {with_values("nextra", "1073741823"),
         "ref_prod: nwell*(nobs+nextra)*(ncol+1) must be <= 2147483647 (an array of the driver holds at most "
         "2147483647 values), \"Parameters.inc\" gives 5*1073741825*4!!!"},
        {with_values("nsim", "2147483647"),
         "sim_hist: nsim*ne*nobs must be <= 2147483647 (an array of the driver holds at most 2147483647 values), "
         "\"Parameters.inc\" gives 2147483647*3*2!!!"},
        {with_values("nfcs", "2147483647"),
         "nfcs must be = 3 (three truncation lines per layer), \"Parameters.inc\" gives 2147483647!!!"},
        {with_values("ne ne_min", "2147483647 2"),
         "mmat2: nstate*ne must be <= 2147483647 (an array of the driver holds at most 2147483647 values), "
         "\"Parameters.inc\" gives 8109*2147483647!!!"},
        {with_values("ne ne_min", "0 2"), "ne must be >= 1, \"Parameters.inc\" gives 0!!!"},
        // The run would stop at the first removal, yet went on to its end while no member was removed.
        {with_values("ne ne_min", "3 4"), "ne_min must be >= 1 and <= ne, \"Parameters.inc\" gives ne 3, ne_min 4!!!"},
        {with_values("ne ne_min", "3 0"), "ne_min must be >= 1 and <= ne, \"Parameters.inc\" gives ne 3, ne_min 0!!!"},
    };
    temp_dir dir;
    install_programs(dir.path);
    write_case(dir.path, run_case{});
    for (const bad& b : cases) {
        SCOPED_TRACE(b.message);
        write_text(dir.path / "Parameters.inc", b.inc);
        EXPECT_EQ(run_in(dir.path, dir.path / "assimctl", MEMORY_LIMIT), 1);
        EXPECT_EQ(slurp(dir.path / "stderr.txt"), std::string(" ") + b.message + "\r\n")
            << slurp(dir.path / "stdout.txt");
        EXPECT_FALSE(fs::exists(dir.path / "Obsv_Data.dat"));
        EXPECT_FALSE(fs::exists(dir.path / "FAKE_KOVRA.log"));
    }
}

// A file the driver writes that cannot be opened names the reason: the name taken by a folder
// (which stops root as well), and, written by the stop itself, the denied permission of a folder
// that cannot be written (which root passes).
TEST(Parameters, UnwritableCopyNamesTheReason) {
    temp_dir dir;
    install_programs(dir.path);
    write_case(dir.path, run_case{});
    fs::create_directories(dir.path / "Parameters.dat");
    EXPECT_EQ(run_in(dir.path, dir.path / "assimctl"), 1);
    EXPECT_EQ(slurp(dir.path / "stderr.txt"), " assimctl: cannot open in \"Parameters.dat\": Is a directory\r\n");
    EXPECT_EXIT(open_error("Parameters.dat", EACCES), testing::ExitedWithCode(1),
                "^ assimctl: cannot open in \"Parameters\\.dat\": Permission denied\r\n$");
}
