// assimctl as a program, run in a temporary folder with the test double of the simulator beside
// it: the decks of the members, the start of exactly that KOVRA_RUN, and the stops of a failed
// simulator run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "runtime/format.hpp"
#include "tests/driver/case_files.hpp"

namespace fs = std::filesystem;
using namespace tcase;

namespace {

// A program that must never be started: it leaves a mark and fails.
void impostor(const fs::path& file) {
    write_text(file, "#!/bin/sh\necho started > '" + (file.parent_path() / "IMPOSTOR_RAN").string() + "'\nexit 7\n");
    fs::permissions(file, fs::perms::owner_all);
}

struct run_folder {
    temp_dir dir;
    fs::path bin, work;
    explicit run_folder(const run_case& s, const std::string& control = "") {
        bin = dir.path / "bin";
        work = dir.path / "work";
        install_programs(bin);
        fs::create_directories(work);
        write_case(work, s);
        if (!control.empty()) write_text(work / "FAKE_KOVRA.ctl", control);
    }
    int run(const std::string& env = "") { return run_in(work, bin / "assimctl", env); }
    std::string out() { return slurp(work / "stdout.txt"); }
    std::string err() { return slurp(work / "stderr.txt"); }
};

}  // namespace

TEST(Assimctl, RunsEveryMemberThroughTheSimulatorBesideIt) {
    run_case s;
    s.ne = 10;
    run_folder f(s, "keepdecks");
    // Programs of the same name in the working directory and on PATH, and a command interpreter
    // named by COMSPEC, must all stay unused.
    fs::create_directories(f.dir.path / "path");
    for (const fs::path& p : {f.work / "KOVRA_RUN", f.work / "KOVRA_RUN.exe", f.dir.path / "path" / "KOVRA_RUN",
                              f.dir.path / "path" / "KOVRA_RUN.exe", f.dir.path / "path" / "cmd.exe"})
        impostor(p);
    write_text(f.work / "PreSatDataL.dat", "stale\r\n");
    const std::string env = "PATH='" + (f.dir.path / "path").string() + "':\"$PATH\" COMSPEC='" +
                            (f.dir.path / "path" / "cmd.exe").string() + "'";
    ASSERT_EQ(f.run(env), 0) << f.out() << f.err();
    EXPECT_FALSE(fs::exists(f.work / "IMPOSTOR_RAN"));
    EXPECT_FALSE(fs::exists(f.dir.path / "path" / "IMPOSTOR_RAN"));
    EXPECT_EQ(records(f.work / "FAKE_KOVRA.log").size(), 20u);  // initial runs and reruns
    EXPECT_NE(f.out().find(" Successfully assimilated current data, output results...\r\n"), std::string::npos);

    const std::string out = f.out();
    static const rt::Format PORO("(F10.5)"), PERM("(F10.3)");
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        EXPECT_NE(out.find(" ====== sample " + rt::fmt_i(n, 12) + " ========\r\n"), std::string::npos);
        const std::vector<std::string> deck = records(f.work / ("deck_" + std::to_string(n) + ".txt"));
        ASSERT_EQ(deck.size(), 251u + 4u * 2025);
        EXPECT_EQ(deck[24], "MODELSIZE    45   45    1");
        EXPECT_EQ(deck[123], "  CELLS    1  45   1  45   1   1  =");
        EXPECT_EQ(deck[124], rt::format1(PORO, {poro_value(n, 1, 1, 1)}));
        EXPECT_EQ(deck[124 + 2024], rt::format1(PORO, {poro_value(n, 45, 45, 1)}));
        EXPECT_EQ(deck[124 + 2025 + 4], rt::format1(PERM, {perm_value(n, 1, 1, 1)}));
        EXPECT_EQ(deck[deck.size() - 2], "TIME  30.0");
    }
}

TEST(Assimctl, FailedSimulatorRunsStop) {
    struct failure {
        const char* control;
        const char* output;
    };
    const failure cases[] = {
        {"exit 3", "  Error in calling aamain:            3\r\n KOVRA_RUN.exe\r\n"},
        {"signal", "  Error in calling aamain:          143\r\n KOVRA_RUN.exe\r\n"},
        {"noexport", " KOVRA_RUN ended without writing PreSatDataL.dat, STOPPED!\r\n"},
        // The first member's export must not pass for the second's.
        {"noexport_from 2", " KOVRA_RUN ended without writing PreSatDataL.dat, STOPPED!\r\n"},
    };
    for (const failure& c : cases) {
        SCOPED_TRACE(c.control);
        run_case s;
        run_folder f(s, c.control);
        EXPECT_EQ(f.run(), 1);
        EXPECT_TRUE(f.err().ends_with(c.output)) << f.err();
    }
}

// A KOVRA_RUN beside assimctl that is missing or cannot be run stops at the first member, naming
// it, the path tried and the reason after the two lines of a failed run; no other program of the
// name is started in its place.
TEST(Assimctl, NoSimulatorBesideItStops) {
    struct missing {
        const char* what;
        void (*spoil)(const fs::path& program);
        const char* reason;
    };
    const missing cases[] = {
        {"missing", [](const fs::path& program) { fs::remove(program); }, "No such file or directory"},
        // Not executable by anyone, root included.
        {"not executable",
         [](const fs::path& program) { fs::permissions(program, fs::perms::owner_read | fs::perms::owner_write); },
         "Permission denied"},
    };
    for (const missing& c : cases) {
        SCOPED_TRACE(c.what);
        run_case s;
        run_folder f(s);
        c.spoil(f.bin / "KOVRA_RUN");
        impostor(f.work / "KOVRA_RUN");
        EXPECT_EQ(f.run("PATH='" + f.work.string() + "':\"$PATH\""), 1);
        EXPECT_FALSE(fs::exists(f.work / "IMPOSTOR_RAN"));
        EXPECT_TRUE(f.err().ends_with("  Error in calling aamain:           -1\r\n KOVRA_RUN.exe\r\n"
                                      " assimctl: the simulator run of member 1 failed: cannot start \"" +
                                      (f.bin / "KOVRA_RUN").string() + "\": " + c.reason + "\r\n"))
            << f.err();
    }
}

TEST(Assimctl, ProducerValueFillingItsFieldIsRead) {
    run_case s;
    s.ne = 2;
    run_folder f(s, "wide");
    EXPECT_EQ(f.run(), 0) << f.out() << f.err();
}

namespace {

// The test double told `control` spoils one member's export: assimctl stops with status 1 and
// `message` on standard error after `runs` simulator runs, before the update (which a spoilt
// value used to reach, ending as a singular matrix) and before any result of it.
void expect_stop_at_member(const char* control, std::size_t runs, const char* message) {
    SCOPED_TRACE(control);
    run_case s;
    run_folder f(s, control);
    EXPECT_EQ(f.run(), 1);
    EXPECT_TRUE(f.err().ends_with(message)) << f.err();
    EXPECT_EQ(f.out().find("singular"), std::string::npos);
    EXPECT_EQ(records(f.work / "FAKE_KOVRA.log").size(), runs);
    EXPECT_FALSE(fs::exists(f.work / "Fcs_Mismtch_Sum.dat"));
}

}  // namespace

// An export value that is not finite stops the run at the member whose export holds it, before
// it can reach the update (where a NaN rate used to end as a singular matrix) or the next deck.
// On the 45 x 45 x 1 grid record 5 is a pressure and record 4056 producer 1's rates.
TEST(Assimctl, ExportValueNotFiniteStopsAtItsMember) {
    struct bad {
        const char* control;
        std::size_t runs;
        const char* message;
    };
    const bad cases[] = {
        {"poison 2 4056 NaN", 2,
         "assimctl: corrupted export of member 2: record 4056 of \"PreSatDataL.dat\" (a producer's rates) holds "
         "\"NaN\", not a finite number\r\n"},
        {"poison 3 5 -Infinity", 3,
         "assimctl: corrupted export of member 3: record 5 of \"PreSatDataL.dat\" (a cell pressure) holds "
         "\"-Infinity\", not a finite number\r\n"},
    };
    for (const bad& b : cases) expect_stop_at_member(b.control, b.runs, b.message);
}

// An export record of fewer or more values than KOVRA_RUN writes there, or with a value that does
// not read as a number, stops the run at the member whose export holds it, naming the record,
// where the missing values used to reach the update as zeros and the extra ones went unread.
// Record 4056 is producer 1's rates, 4059 producer 4's, 5 a cell pressure.
TEST(Assimctl, ExportRecordNotAsWrittenStopsAtItsMember) {
    struct bad {
        const char* control;
        std::size_t runs;
        const char* message;
    };
    const bad cases[] = {
        {"cut 2 4056 12", 2,
         "assimctl: corrupted export of member 2: record 4056 of \"PreSatDataL.dat\" (a producer's rates) holds 1 "
         "value, not 4\r\n"},
        {"append 3 4059 1.000", 3,
         "assimctl: corrupted export of member 3: record 4059 of \"PreSatDataL.dat\" (a producer's rates) holds 5 "
         "values, not 4\r\n"},
        {"field 1 4057 2 1,5", 1,
         "assimctl: corrupted export of member 1: record 4057 of \"PreSatDataL.dat\" (a producer's rates) holds "
         "\"1,5\", not a number as KOVRA_RUN writes one (digits with a decimal point)\r\n"},
        {"poison 2 5 1.0.0", 2,
         "assimctl: corrupted export of member 2: record 5 of \"PreSatDataL.dat\" (a cell pressure) holds "
         "\"1.0.0\", not a number as KOVRA_RUN writes one (digits with a decimal point)\r\n"},
        // Fields a Fortran read takes as other numbers: "24" as 0.024, "-" as 0 psia.
        {"field 2 4057 2 24", 2,
         "assimctl: corrupted export of member 2: record 4057 of \"PreSatDataL.dat\" (a producer's rates) holds "
         "\"24\", not a number as KOVRA_RUN writes one (digits with a decimal point)\r\n"},
        {"form 3 4054 1 sign", 3,
         "assimctl: corrupted export of member 3: record 4054 of \"PreSatDataL.dat\" (the injector's bottom-hole "
         "pressure) holds \"-\", not a number as KOVRA_RUN writes one (digits with a decimal point)\r\n"},
        {"form 1 4059 4 overflow", 1,
         "assimctl: corrupted export of member 1: record 4059 of \"PreSatDataL.dat\" (a producer's rates) holds "
         "\"1.0E309\", not a finite number\r\n"},
    };
    for (const bad& b : cases) expect_stop_at_member(b.control, b.runs, b.message);
}
