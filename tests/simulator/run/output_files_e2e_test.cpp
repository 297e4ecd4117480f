// End-to-end tests of output files that cannot be opened or written: the run stops with status 1
// and a message naming the file, says nothing of a completion, leaves no export behind it, and no
// "fort.<n>" file stands in for the file. A name taken by what is no regular file (a folder, a
// FIFO, a socket) is refused at once; a character device is taken.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"

namespace {

using kt::CaseDir;

const std::string COMPLETED = " ***     SIMULATOR RUN COMPLETED NORMALLY      ***";

std::vector<std::string> fort_files(const CaseDir& c) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(c.path()))
        if (e.path().filename().string().rfind("fort.", 0) == 0) found.push_back(e.path().filename());
    return found;
}

// CaseDir::run within 30 s: a run held by a FIFO nobody reads ends as a failure (status
// 124), not as a test that never ends.
int run_within_half_a_minute(const CaseDir& c) {
    const std::string cmd = "cd '" + c.path().string() + "' && timeout -s KILL 30 '" KOVRA_RUN_PATH
                            "' >run.stdout 2>run.stderr </dev/null";
    const int rc = std::system(cmd.c_str());
    if (rc == -1 || !WIFEXITED(rc)) return -1;
    return WEXITSTATUS(rc);
}

enum class Taker { Folder, FullDevice, Fifo, Socket };

TEST(OutputFiles, AFileThatCannotBeOpenedOrWrittenStopsTheRun) {
    struct Case {
        const char* name;     // the output file taken
        Taker by;             // a folder, a link to a device that takes no byte, a FIFO, a socket
        const char* message;  // on standard error
    } const cases[] = {
        {"PreSatDataL.dat", Taker::Folder, "KOVRA_RUN: cannot open PreSatDataL.dat: Is a directory"},
        {"PreSatDataL.dat", Taker::FullDevice,
         "cannot write unit 551 (PreSatDataL.dat): No space left on device"},
        {"PreSatDataL.dat", Taker::Fifo,
         "KOVRA_RUN: cannot open PreSatDataL.dat: Is a FIFO (named pipe), not a regular file"},
        {"CASE.SUM", Taker::Folder, "KOVRA_RUN: cannot open CASE.SUM: Is a directory"},
        {"CASE.RST", Taker::Folder, "KOVRA_RUN: cannot open CASE.RST: Is a directory"},
        // A FIFO nobody reads: the report held the run once the pipe was full; the others ended
        // with status 0 and their content gone.
        {"CASE.PRN", Taker::Fifo,
         "KOVRA_RUN: cannot open CASE.PRN: Is a FIFO (named pipe), not a regular file"},
        {"CASE.SOL", Taker::Fifo,
         "KOVRA_RUN: cannot open CASE.SOL: Is a FIFO (named pipe), not a regular file"},
        {"CASE.XYP", Taker::Socket, "KOVRA_RUN: cannot open CASE.XYP: Is a socket, not a regular file"},
        // Writes that fail only when the files are flushed at the end of the run.
        {"CASE.DBG", Taker::FullDevice, "cannot write unit 99 (CASE.DBG): No space left on device"},
        {"CASE.SUM", Taker::FullDevice, "cannot write unit 7 (CASE.SUM): No space left on device"},
    };
    for (const Case& k : cases) {
        static const char* const BY[] = {"a folder", "/dev/full", "a FIFO", "a socket"};
        SCOPED_TRACE(std::string(k.name) + " taken by " + BY[static_cast<int>(k.by)]);
        if (k.by == Taker::FullDevice && !std::filesystem::exists("/dev/full")) continue;
        CaseDir c;
        c.write_deck(kt::shared_deck("driver_9x9.deck"));
        const auto taken = c.path() / k.name;
        switch (k.by) {
            case Taker::Folder: std::filesystem::create_directory(taken); break;
            case Taker::FullDevice: std::filesystem::create_symlink("/dev/full", taken); break;
            case Taker::Fifo: ASSERT_EQ(::mkfifo(taken.c_str(), 0600), 0); break;
            case Taker::Socket: ASSERT_EQ(::mknod(taken.c_str(), S_IFSOCK | 0600, 0), 0); break;
        }
        EXPECT_EQ(run_within_half_a_minute(c), 1);
        const std::string err = c.stderr_text();
        EXPECT_NE(err.find(k.message), std::string::npos) << err;
        EXPECT_EQ(err.find("KOVRA_RUN: completed"), std::string::npos) << err;
        EXPECT_EQ(fort_files(c), std::vector<std::string>{});
        if (std::string(k.name) != "PreSatDataL.dat") {
            EXPECT_FALSE(c.exists("PreSatDataL.dat"));
        }
        // CASE.PRN, when it is a file, is not told the run completed. (A FIFO is not read: the
        // test would wait for a writer.)
        if (std::filesystem::is_regular_file(c.path() / "CASE.PRN")) {
            EXPECT_LT(kt::find_record(c.records("CASE.PRN"), COMPLETED), 0);
        }
    }
}

// The export, written at the end of the run, has its name checked with the other outputs before
// the first step: taken by a folder, a FIFO, a socket or a link into a missing folder, it was
// refused only after the whole run. Nothing is made in its place.
TEST(OutputFiles, TheExportsNameIsRefusedBeforeTheFirstStep) {
    const std::string refused = "KOVRA_RUN: cannot open PreSatDataL.dat: ";
    struct Case {
        const char* by;
        const char* reason;
    } const cases[] = {{"a folder", "Is a directory"},
                       {"a FIFO", "Is a FIFO (named pipe), not a regular file"},
                       {"a socket", "Is a socket, not a regular file"},
                       {"a link into a missing folder", "No such file or directory"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.by);
        CaseDir c;
        c.write_deck(kt::shared_deck("driver_9x9.deck"));
        const auto taken = c.path() / "PreSatDataL.dat";
        const std::string by = k.by;
        if (by == "a folder") std::filesystem::create_directory(taken);
        if (by == "a FIFO") {
            ASSERT_EQ(::mkfifo(taken.c_str(), 0600), 0);
        }
        if (by == "a socket") {
            ASSERT_EQ(::mknod(taken.c_str(), S_IFSOCK | 0600, 0), 0);
        }
        if (by == "a link into a missing folder") std::filesystem::create_symlink("missing/x.dat", taken);
        EXPECT_EQ(run_within_half_a_minute(c), 1);
        EXPECT_EQ(c.stderr_text().rfind(refused + k.reason, 0), 0u) << c.stderr_text();
        EXPECT_EQ(c.read("run.stdout").find("END OF TIMESTEP"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(c.path() / "missing"));
        EXPECT_EQ(fort_files(c), std::vector<std::string>{});
    }
}

// A character device takes a report file: CASE.DBG and CASE.PRN thrown away on /dev/null, the
// run completes. So does the export: the run completes and leaves none.
TEST(OutputFiles, ReportsAndTheExportMayGoToDevNull) {
    CaseDir c;
    c.write_deck(kt::shared_deck("driver_9x9.deck"));
    std::filesystem::create_symlink("/dev/null", c.path() / "CASE.DBG");
    std::filesystem::create_symlink("/dev/null", c.path() / "CASE.PRN");
    EXPECT_EQ(run_within_half_a_minute(c), 0) << c.stderr_text();
    EXPECT_EQ(c.stderr_text().rfind("KOVRA_RUN: completed", 0), 0u) << c.stderr_text();
    EXPECT_TRUE(c.exists("PreSatDataL.dat"));

    CaseDir d;
    d.write_deck(kt::shared_deck("driver_9x9.deck"));
    std::filesystem::create_symlink("/dev/null", d.path() / "PreSatDataL.dat");
    EXPECT_EQ(run_within_half_a_minute(d), 0) << d.stderr_text();
    EXPECT_EQ(d.stderr_text().rfind("KOVRA_RUN: completed", 0), 0u) << d.stderr_text();
    EXPECT_EQ(std::filesystem::read_symlink(d.path() / "PreSatDataL.dat"), "/dev/null");
}

}  // namespace
