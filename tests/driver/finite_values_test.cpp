// Reals that are not finite numbers, or not positive where the model needs them so, in any input
// file of assimctl stop the run when they are read (status 1, the file, the place and the value
// named), before a deck is written for them; and the writers of decks and result files refuse a
// value that is not finite as a last guard.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>

#include "driver/assimctl.hpp"
#include "driver/driver.hpp"
#include "driver/parametr.hpp"
#include "driver/storage.hpp"
#include "tests/driver/case_files.hpp"

namespace fs = std::filesystem;
using namespace tcase;

namespace {

// Field i of row j of member n in an ensemble file of the 45 x 45 x 1 case, replaced by `to`
// right-aligned in its 10 columns.
void replace_field(const fs::path& file, int n, int j, int i, const std::string& to) {
    // Each member of the 45 x 45 x 1 case takes 46 records, a heading and 45 rows. Counting
    // records from 0, member n's heading is at (n - 1) * 46 and its row j is j records later, so
    // member 2, row 3 is record 49.
    std::vector<std::string> r = records(file);
    std::string& row = r.at(static_cast<std::size_t>((n - 1) * 46 + j));
    // Column i covers characters 10 * (i - 1) to 10 * i. `to` is padded on the left with blanks to
    // fill all 10, so it must be at most 10 characters long; "-Infinity" has 9.
    row.replace(static_cast<std::size_t>(10 * (i - 1)), 10, std::string(10 - to.size(), ' ') + to);
    std::string text;
    // Every record, the last one included, is written back ending in CR LF, the line end the case
    // files use.
    for (const std::string& s : r) text += s + "\r\n";
    write_text(file, text);
}

// One bad input. Each row of the table below sets only one of params and files, and gives the
// message and the run count at which assimctl must stop.
struct edit {
    const char* what;
    std::function<void(run_case&)> params;      // a change of the case before its files are written
    std::function<void(const fs::path&)> files;  // or a change of the written files
    const char* message;                         // the end of standard error
    std::size_t runs;                            // simulator runs before the stop
};

}  // namespace

TEST(FiniteValues, InputRealsAreCheckedWhenRead) {
    // Builds an edit that calls replace_once on the named file in the work folder. from and to are
    // captured by value, so the lambda can run after this call has returned.
    const auto text = [](const char* file, std::string from, std::string to) {
        return [=](const fs::path& dir) { replace_once(dir / file, from, to); };
    };
    const auto field = [](const char* file, int n, int j, int i, std::string to) {
        return [=](const fs::path& dir) { replace_field(dir / file, n, j, i, to); };
    };
    // The run counts show that the ensemble files are checked member by member as the runs go. A
    // bad value in member n stops the run after the n - 1 runs of the members before it, so
    // porosity in member 3 stops after 2. Bad reference data, truncation angles or parameters stop
    // it before any run.
    const edit cases[] = {
        {"observed rate NaN", {}, text("REF_PRODUCTION.OUT", " 3012, 21 201 222", " 3012, NaN 201 222"),
         "bad value in \"REF_PRODUCTION.OUT\", observation time 1, well 2, value 2: NaN (not a finite number)", 0},
        {"observed rate 1E309", {}, text("REF_PRODUCTION.OUT", " 3025, 52 502 554", " 3025, 52 502 1E309"),
         "bad value in \"REF_PRODUCTION.OUT\", observation time 2, well 5, value 4: Infinity (not a finite number)",
         0},
        {"observation time", {}, text("REF_PRODUCTION.OUT", "\r\n 60\r\n", "\r\n -Inf\r\n"),
         "bad value in \"REF_PRODUCTION.OUT\", observation time 2: -Infinity (not a finite number)", 0},
        {"permeability -Infinity", {}, field("PERM_ENSEMBLE.out", 2, 3, 4, "-Infinity"),
         "bad value in \"PERM_ENSEMBLE.out\", member 2, layer 1, row 3, column 4: -Infinity (not a finite number)",
         1},
        {"Y1 1.0E309", {}, field("Y1_ENSEMBLE.out", 1, 45, 45, "1.0E309"),
         "bad value in \"Y1_ENSEMBLE.out\", member 1, layer 1, row 45, column 45: Infinity (not a finite number)",
         0},
        {"porosity NaN", {}, field("POROSITY_ENSEMBLE.out", 3, 1, 1, "NaN"),
         "bad value in \"POROSITY_ENSEMBLE.out\", member 3, layer 1, row 1, column 1: NaN (not a finite number)",
         2},
        {"truncation angle", {}, text("Truncation_map.dat", "  2.3561944902", "           NaN"),
         "bad value in \"Truncation_map.dat\", layer 1, angle theta of line 1: NaN (not a finite number)", 0},
        {"sigma_bhp NaN", [](run_case& s) { s.sigma_var = "NaN 4.0"; }, {},
         "bad value in \"Parameters.inc\", statement 14 (sigma_bhp): NaN (not a finite number)", 0},
        {"sigma_bhp zero", [](run_case& s) { s.sigma_var = "0.0 4.0"; }, {},
         "bad value in \"Parameters.inc\", statement 14 (sigma_bhp): 0.00000000000000 (must be > 0)", 0},
        {"var_rate negative", [](run_case& s) { s.sigma_var = "20.0 -4.0"; }, {},
         "bad value in \"Parameters.inc\", statement 14 (var_rate): -4.00000000000000 (must be > 0)", 0},
        {"fcode3 1E309", [](run_case& s) { s.fcodes = "1.0 2.0 1E309 2.0 2.0 3.0 1.0"; }, {},
         "bad value in \"Parameters.inc\", statement 17 (fcode3): Infinity (not a finite number)", 0},
        {"var_facies -Inf", [](run_case& s) { s.var_facies = "-Inf"; }, {},
         "bad value in \"Parameters.inc\", statement 18 (var_facies): -Infinity (not a finite number)", 0},
        {"fcs2poro NaN", {}, text("Parameters.inc", " 0.1 0.2 0.3", " 0.1 NaN 0.3"),
         "bad value in \"Parameters.inc\", statement 20 (fcs2poro(2)): NaN (not a finite number)", 0},
        {"p_max NaN", {}, text("Parameters.inc", "0.2 0.2 4000.0 500.0", "0.2 0.2 NaN 500.0"),
         "bad value in \"Parameters.inc\", statement 22 (p_max): NaN (not a finite number)", 0},
        {"sw_min NaN", {}, text("Parameters.inc", "0.2 0.2 4000.0 500.0", "nan 0.2 4000.0 500.0"),
         "bad value in \"Parameters.inc\", statement 22 (sw_min): NaN (not a finite number)", 0},
        {"wellfcs Infinity", {}, text("Parameters.inc", " 1.0 1.0 1.0 1.0 1.0", " 1.0 1.0 Infinity 1.0 1.0"),
         "bad value in \"Parameters.inc\", statement 13 (wellfcs(1,3)): Infinity (not a finite number)", 0},
    };
    // Each case gets a fresh folder, fresh programs and fresh case files, so no edit carries into
    // the next case.
    for (const edit& e : cases) {
        SCOPED_TRACE(e.what);
        temp_dir dir;
        const fs::path bin = dir.path / "bin", work = dir.path / "work";
        install_programs(bin);
        fs::create_directories(work);
        run_case s;
        // Parameter changes go into run_case before write_case writes the files. File edits work
        // on the written files, so they come after it.
        if (e.params) e.params(s);
        write_case(work, s);
        if (e.files) e.files(work);
        EXPECT_EQ(run_in(work, bin / "assimctl"), 1);
        const std::string err = slurp(work / "stderr.txt");
        EXPECT_TRUE(err.ends_with(std::string(" assimctl: ") + e.message + "\r\n")) << err;
        // A run that stops before the simulator starts leaves no log, and a missing log counts as
        // zero runs.
        EXPECT_EQ(fs::exists(work / "FAKE_KOVRA.log") ? records(work / "FAKE_KOVRA.log").size() : 0u, e.runs);
        // A missing Kalman21.out shows that no result file was written before the stop.
        EXPECT_FALSE(fs::exists(work / "Kalman21.out"));
    }
}

TEST(FiniteValues, WritersRefuseValuesThatAreNotFinite) {
    temp_dir dir;
    in_dir here(dir.path);
    set_grid(3, 2, 1);
    darray<double> perm, poro, pres, soil;
    for (darray<double>* a : {&perm, &poro, &pres, &soil}) {
        a->allocate(2, 3, 1);
        for (int j = 1; j <= 2; ++j)
            for (int i = 1; i <= 3; ++i) (*a)(j, i, 1) = 0.5;
    }
    // Only the last cell is NaN, so the writer must check every value, not just the first.
    pres(2, 3, 1) = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EXIT(KOVRA_INITIALIZE(perm, poro, pres, soil, 30.0, -1), testing::ExitedWithCode(1),
                "assimctl: a value to be written in \"KOVRA.deck\" is NaN, not a finite number; STOPPED");
    pres(2, 3, 1) = 0.5;
    // The cells are finite again and the bad value is now the scalar argument, so the guard covers
    // scalars too. EXPECT_EXIT treats the text as a regular expression to find in standard error,
    // so giving the end of the message is enough.
    EXPECT_EXIT(KOVRA_INITIALIZE(perm, poro, pres, soil, -HUGE_VAL, 0), testing::ExitedWithCode(1),
                "\"KOVRA.deck\" is -Infinity, not a finite number");
}
