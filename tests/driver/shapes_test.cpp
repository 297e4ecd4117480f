// The shapes of assimctl's inputs, the order of the observation times and the export's own
// records, run end to end with the test double of the simulator beside the driver: an input of
// the wrong shape stops the run before the first simulator run (status 1, the file the user
// wrote, where in it and the two counts named, no result written), and an export whose time or
// well count is not that of the deck the driver wrote stops it at the member.
#include <gtest/gtest.h>

#include <functional>

#include "tests/driver/case_files.hpp"

namespace fs = std::filesystem;
using namespace tcase;

namespace {

// The records of `file` changed by `edit` and written back.
void edit_records(const fs::path& file, const std::function<void(std::vector<std::string>&)>& edit) {
    std::vector<std::string> r = records(file);
    edit(r);
    std::string text;
    for (const std::string& s : r) text += s + "\r\n";
    write_text(file, text);
}

// Row j of member n of an ensemble file of the 45 x 45 x 1 case: its record index.
std::size_t row_of(int n, int j) { return static_cast<std::size_t>((n - 1) * 46 + j); }

struct stop_case {
    const char* what;
    std::function<void(run_case&)> params;       // a change of the case before its files are written
    std::function<void(const fs::path&)> files;  // or a change of the written files
    std::string message;                         // the last line of standard error, without " assimctl: "
};

// Runs each case and checks the stop: status 1, the message, no simulator run and no file written
// but the copy of the parameters.
void expect_stops_before_any_run(const std::vector<stop_case>& cases) {
    for (const stop_case& c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir dir;
        const fs::path bin = dir.path / "bin", work = dir.path / "work";
        install_programs(bin);
        fs::create_directories(work);
        run_case s;
        if (c.params) c.params(s);
        write_case(work, s);
        if (c.files) c.files(work);
        EXPECT_EQ(run_in(work, bin / "assimctl"), 1);
        const std::string err = slurp(work / "stderr.txt");
        EXPECT_TRUE(err.ends_with(std::string(" assimctl: ") + c.message + "\r\n")) << err << slurp(work / "stdout.txt");
        EXPECT_FALSE(fs::exists(work / "FAKE_KOVRA.log"));
        EXPECT_FALSE(fs::exists(work / "KOVRA.deck"));
        EXPECT_FALSE(fs::exists(work / "Obsv_Data.dat"));
        EXPECT_FALSE(fs::exists(work / "Inj_Pwf.out"));
        EXPECT_FALSE(fs::exists(work / "Kalman21.out"));
    }
}

}  // namespace

TEST(Shapes, EnsembleFilesHoldExactlyTheirMembersRowsAndValues) {
    const auto row = [](const char* file, int n, int j, std::function<void(std::string&)> change) {
        return [=](const fs::path& dir) { edit_records(dir / file, [&](auto& r) { change(r.at(row_of(n, j))); }); };
    };
    const std::vector<stop_case> cases = {
        {"a row cut to 20 of its 45 values", {}, row("PERM_ENSEMBLE.out", 1, 3, [](std::string& r) { r.resize(200); }),
         "wrong shape of \"PERM_ENSEMBLE.out\", member 1, layer 1, row 3: 20 values, nx = 45"},
        {"a row one value short", {}, row("Y1_ENSEMBLE.out", 2, 45, [](std::string& r) { r.resize(440); }),
         "wrong shape of \"Y1_ENSEMBLE.out\", member 2, layer 1, row 45: 44 values, nx = 45"},
        {"a row one value too long", {}, row("FACIES_MAP_ENSEMBLE.out", 3, 1, [](std::string& r) { r += "  1.000000"; }),
         "wrong shape of \"FACIES_MAP_ENSEMBLE.out\", member 3, layer 1, row 1: 46 values, nx = 45"},
        {"a blank field", {}, row("POROSITY_ENSEMBLE.out", 1, 7, [](std::string& r) { r.replace(90, 10, 10, ' '); }),
         "wrong shape of \"POROSITY_ENSEMBLE.out\", member 1, layer 1, row 7, column 10: a blank field among 45 fields "
         "of 10 columns"},
        {"nx of 44 against rows of 45", [](run_case& s) { s.nx = 44; }, [](const fs::path& dir) {
             for (const char* f : {"Y1_ENSEMBLE.out", "Y2_ENSEMBLE.out", "PERM_ENSEMBLE.out", "POROSITY_ENSEMBLE.out",
                                   "FACIES_MAP_ENSEMBLE.out"})
                 edit_records(dir / f, [](auto& r) {
                     for (std::size_t n = 0; n < r.size(); ++n)
                         if (n % 46 != 0) r[n] += "  0.500000";
                 });
         },
         "wrong shape of \"Y1_ENSEMBLE.out\", member 1, layer 1, row 1: 45 values, nx = 44"},
        {"nx of 46 against rows of 45", {}, [](const fs::path& dir) {
             replace_once(dir / "Parameters.inc", "45 45 1   nx ny nz", "46 45 1   nx ny nz");
         },
         "wrong shape of \"Y1_ENSEMBLE.out\", member 1, layer 1, row 1: 45 values, nx = 46"},
        {"an extra row", {}, [](const fs::path& dir) {
             edit_records(dir / "Y2_ENSEMBLE.out", [](auto& r) { r.insert(r.begin() + 10, r[10]); });
         },
         "wrong shape of \"Y2_ENSEMBLE.out\", member 2, layer 1, row 1: 2 values, nx = 45"},
        {"ne of 5 against files of 3 members", {}, [](const fs::path& dir) {
             replace_once(dir / "Parameters.inc", "3 2   ne ne_min", "5 2   ne ne_min");
         },
         "wrong shape of \"Y1_ENSEMBLE.out\", member 4, layer 1, heading: the file ends after 3 members, ne = 5"},
        {"a file cut in a member", {}, [](const fs::path& dir) {
             edit_records(dir / "POROSITY_ENSEMBLE.out", [](auto& r) { r.resize(row_of(2, 19)); });
         },
         "wrong shape of \"POROSITY_ENSEMBLE.out\", member 2, layer 1, row 19: the file ends after 1 member, ne = 3"},
        {"ne of 2 against files of 3 members", {}, [](const fs::path& dir) {
             replace_once(dir / "Parameters.inc", "3 2   ne ne_min", "2 2   ne ne_min");
         },
         "wrong shape of \"Y1_ENSEMBLE.out\", record 93: more than ne = 2 members, which end at record 92"},
    };
    expect_stops_before_any_run(cases);
}

TEST(Shapes, TruncationMapReferenceAndParametersHoldExactlyTheirValues) {
    const auto text = [](const char* file, std::string from, std::string to) {
        return [=](const fs::path& dir) { replace_once(dir / file, from, to); };
    };
    const std::vector<stop_case> cases = {
        {"a truncation row of 2 of its 3 values", {}, text("Truncation_map.dat", "   1.41421356237", ""),
         "wrong shape of \"Truncation_map.dat\", layer 1, offset r: 2 values, nfcs = 3"},
        {"a truncation map of one layer for two", [](run_case& s) { s.nz = 2; s.nfcsobs = 10; },
         [](const fs::path& dir) { edit_records(dir / "Truncation_map.dat", [](auto& r) { r.resize(4); }); },
         "wrong shape of \"Truncation_map.dat\", layer 2, heading of the offsets: the file ends after 1 layer, nz = 2"},
        {"a reference row one value short", {}, text("REF_PRODUCTION.OUT", " 3012, 21 201 222", " 3012, 21 201"),
         "wrong shape of \"REF_PRODUCTION.OUT\", observation time 1, well 2: 3 values, ncol+1 = 4"},
        {"a reference time with more values", {}, text("REF_PRODUCTION.OUT", "\r\n 60\r\n", "\r\n 60 61\r\n"),
         "wrong shape of \"REF_PRODUCTION.OUT\", observation time 2: 2 values in the time record, 1 expected"},
        {"a parameters row one value short", {}, text("Parameters.inc", "45 45 1   nx ny nz", "45 45   nx ny nz"),
         "wrong shape of \"Parameters.inc\", line 2, statement 1 (nx ny nz): 2 values, 3 expected"},
        {"a parameters row one value too long", {},
         text("Parameters.inc", "0.2 0.2 4000.0 500.0   sw_min", "0.2 0.2 4000.0 500.0 1.0   sw_min"),
         "wrong shape of \"Parameters.inc\", line 23, statement 22 (sw_min so_min p_max p_min): 5 values, 4 expected"},
        {"a well missing from xfcsobs", {}, text("Parameters.inc", " 1 25 9 9 41 41   layer", " 1 25 9 9 41   layer"),
         "wrong shape of \"Parameters.inc\", line 12, statement 11 (layer 1: a label, xfcsobs of 5 wells): 5 values, "
         "6 expected"},
        {"an integer written as a real", {}, text("Parameters.inc", "5   nwell", "5.0   nwell"),
         "bad value in \"Parameters.inc\", line 5, statement 4 (nwell): 5.0 (not an integer)"},
        {"a parameters file cut short", {}, text("Parameters.inc", "0.2 0.2 4000.0 500.0   sw_min so_min p_max p_min\r\n", ""),
         "wrong shape of \"Parameters.inc\", statement 22 (sw_min so_min p_max p_min): the file ends after 0 values, "
         "4 expected"},
    };
    expect_stops_before_any_run(cases);
}

// A field of an ensemble file that is not a number is named with its member, layer and row.
TEST(Shapes, EnsembleFieldThatIsNotANumberIsNamed) {
    temp_dir dir;
    const fs::path bin = dir.path / "bin", work = dir.path / "work";
    install_programs(bin);
    fs::create_directories(work);
    write_case(work, run_case{});
    edit_records(work / "Y2_ENSEMBLE.out", [](auto& r) { r.at(row_of(2, 8)).replace(30, 10, "  0.5x0000"); });
    EXPECT_EQ(run_in(work, bin / "assimctl"), 1);
    const std::string err = slurp(work / "stderr.txt");
    EXPECT_TRUE(err.ends_with(" assimctl: bad value in \"Y2_ENSEMBLE.out\", member 2, layer 1, row 8: a field that is "
                              "not a number\r\n"))
        << err;
}

// Every run must go forward in time: the first observation time positive, each one after the
// one before, and neither the first time nor an interval 0.0 on the deck's TIME card.
TEST(Shapes, ObservationTimesArePositiveAndIncreasing) {
    const auto times = [](std::vector<double> t) { return [=](run_case& s) { s.times = t; }; };
    const std::vector<stop_case> cases = {
        {"30, 20, 90", times({30, 20, 90}), {},
         "bad value in \"REF_PRODUCTION.OUT\", observation time 2: 20.0000000000000 (must be > observation time 1, "
         "30.0000000000000)"},
        {"30, 30, 90", times({30, 30, 90}), {},
         "bad value in \"REF_PRODUCTION.OUT\", observation time 2: 30.0000000000000 (must be > observation time 1, "
         "30.0000000000000)"},
        {"0, 60", times({0, 60}), {},
         "bad value in \"REF_PRODUCTION.OUT\", observation time 1: 0.00000000000000 (must be > 0)"},
        {"-5, 60", times({-5, 60}), {},
         "bad value in \"REF_PRODUCTION.OUT\", observation time 1: -5.00000000000000 (must be > 0)"},
        {"0.04, 60", times({0.04, 60}), {},
         "bad value in \"REF_PRODUCTION.OUT\", observation time 1: 4.00000000000000E-002 (0.0 on the TIME card, "
         "which holds one decimal)"},
        {"30, 30.02", times({30, 30.02}), {},
         "bad value in \"REF_PRODUCTION.OUT\", observation time 2: 30.0200000000000 (only 1.99999999999996E-002 "
         "after observation time 1, 0.0 on the TIME card, which holds one decimal)"},
    };
    expect_stops_before_any_run(cases);
}

// The deck's TIME card (F5.1) must hold the first observation time and every interval exactly:
// a time of more than one decimal, whose members would run to another time than the one they
// are matched at (20.25 ran them to 20.2), or 999.95 days or more on a card, is refused naming
// the time's record (record 4 + 8 per time before it).
TEST(Shapes, ObservationTimesFitTheTimeCard) {
    const auto times = [](std::vector<double> t) { return [=](run_case& s) { s.times = t; }; };
    const std::string decimal = " (more than one decimal, which the TIME card (F5.1) of the members' decks cannot hold)";
    const std::string too_long = "999.95 days or more, too long for the TIME card (F5.1) of the ";
    const std::vector<stop_case> cases = {
        {"20.25, 60", times({20.25, 60}), {},
         "bad value in \"REF_PRODUCTION.OUT\", record 4, observation time 1: 20.2500000000000" + decimal},
        {"30, 60.25: an interval of 30.25", times({30, 60.25}), {},
         "bad value in \"REF_PRODUCTION.OUT\", record 12, observation time 2: 60.2500000000000" + decimal},
        {"1000, 1500", times({1000, 1500}), {},
         "bad value in \"REF_PRODUCTION.OUT\", record 4, observation time 1: 1000.00000000000 (" + too_long +
             "initial runs' decks)"},
        {"30, 1030", times({30, 1030}), {},
         "bad value in \"REF_PRODUCTION.OUT\", record 12, observation time 2: 1030.00000000000 (1000.00000000000 "
         "days after observation time 1: " + too_long + "reruns' decks)"},
    };
    expect_stops_before_any_run(cases);
}

// The export's time and well count must be those of the deck the driver wrote for the run: an
// export of a run that ended early, or of another deck, stops the driver at its member.
TEST(Shapes, ExportTimeAndWellCountMatchTheDeck) {
    struct bad {
        const char* control;
        std::size_t runs;
        const char* message;
    };
    const bad cases[] = {
        {"endtime 2 20", 2,
         "export of member 2 does not match its deck: record 1 of \"PreSatDataL.dat\" (the run's end time) holds 20, "
         "the last TIME card of \"KOVRA.deck\", 30.0, gives 30"},
        // Run 5 is the rerun of member 2 over the 30 days from the first time to the second.
        {"endtime 5 29.5", 5,
         "export of member 2 does not match its deck: record 1 of \"PreSatDataL.dat\" (the run's end time) holds 29, "
         "the last TIME card of \"KOVRA.deck\", 30.0, gives 30"},
        {"poison 1 1 NaN", 1,
         "corrupted export of member 1: record 1 of \"PreSatDataL.dat\" (the run's end time) holds \"NaN\", not a "
         "finite number"},
        {"poison 3 1 30x", 3,
         "corrupted export of member 3: record 1 of \"PreSatDataL.dat\" (the run's end time) holds \"30x\", not a "
         "number as KOVRA_RUN writes one (digits)"},
        {"wells 3 4", 3,
         "export of member 3 does not match its deck: record 4052 of \"PreSatDataL.dat\" (the well count) holds 4, "
         "\"KOVRA.deck\" defines 5 wells"},
        {"poison 2 4052 Inf", 2,
         "corrupted export of member 2: record 4052 of \"PreSatDataL.dat\" (the well count) is not \"Number of "
         "Wells \" and a number"},
    };
    for (const bad& b : cases) {
        SCOPED_TRACE(b.control);
        temp_dir dir;
        const fs::path bin = dir.path / "bin", work = dir.path / "work";
        install_programs(bin);
        fs::create_directories(work);
        write_case(work, run_case{});
        write_text(work / "FAKE_KOVRA.ctl", b.control);
        EXPECT_EQ(run_in(work, bin / "assimctl"), 1);
        const std::string err = slurp(work / "stderr.txt");
        EXPECT_TRUE(err.ends_with(std::string("assimctl: ") + b.message + "\r\n")) << err;
        EXPECT_EQ(records(work / "FAKE_KOVRA.log").size(), b.runs);
        EXPECT_FALSE(fs::exists(work / "Inj_Pwf.out"));
    }
}
