// End-to-end tests of output files that cannot be opened or written: the run stops with status 1
// and a message naming the file, and no "fort.<n>" file stands in for it.
#include <gtest/gtest.h>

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

TEST(OutputFiles, AFileThatCannotBeOpenedOrWrittenStopsTheRun) {
    struct Case {
        const char* name;     // the output file taken
        bool full_device;     // by a link to a device that takes no byte, else by a folder
        const char* message;  // on standard error
    } const cases[] = {
        {"PreSatDataL.dat", false, "KOVRA_RUN: cannot open PreSatDataL.dat: Is a directory"},
        {"PreSatDataL.dat", true, "cannot write unit 551 (PreSatDataL.dat): No space left on device"},
        {"CASE.SUM", false, "KOVRA_RUN: cannot open CASE.SUM: Is a directory"},
        {"CASE.RST", false, "KOVRA_RUN: cannot open CASE.RST: Is a directory"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.name) + (k.full_device ? " on /dev/full" : " a folder"));
        if (k.full_device && !std::filesystem::exists("/dev/full")) continue;
        CaseDir c;
        c.write_deck(kt::shared_deck("driver_9x9.deck"));
        const auto taken = c.path() / k.name;
        if (k.full_device) {
            std::filesystem::create_symlink("/dev/full", taken);
        } else {
            std::filesystem::create_directory(taken);
        }
        EXPECT_EQ(c.run(), 1);
        const std::string err = c.stderr_text();
        EXPECT_NE(err.find(k.message), std::string::npos) << err;
        EXPECT_EQ(err.find("KOVRA_RUN: completed"), std::string::npos) << err;
        EXPECT_EQ(fort_files(c), std::vector<std::string>{});
        if (c.exists("CASE.PRN")) {
            EXPECT_LT(kt::find_record(c.records("CASE.PRN"), COMPLETED), 0);
        }
    }
}

}  // namespace
