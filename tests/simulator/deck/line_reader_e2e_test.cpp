// End-to-end tests of the line reader's limits: text beyond column 80, a line of any length read
// in small memory, a deck that is not a regular file or holds a NUL byte.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/simulator/support/case_dir.hpp"

namespace {

using kt::CaseDir;

const std::string IGETLN_ERROR = " ====== ERROR: IN INPUT DECK READER: IGETLN =========";
const std::string IGETLN_WARNING = " ====== WARNING: IN INPUT DECK READER: IGETLN =======";

// The 9 x 9 deck; its first "ALL" line (line 102) sets the cell sizes along x.
std::string deck() { return kt::shared_deck("driver_9x9.deck"); }
const std::string DX_LINE = "    ALL  =  30.0";

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The sanitizers reserve far more address space than they use, and their run of a small deck
// takes about 45 MB.
#if defined(__SANITIZE_ADDRESS__)
const char* const ADDRESS_LIMIT = "";
constexpr long PEAK_KB = 96 * 1024;
#else
const char* const ADDRESS_LIMIT = "ulimit -v 2097152 && ";
constexpr long PEAK_KB = 32 * 1024;
#endif

// Runs KOVRA_RUN in the folder with a time limit and (but under the sanitizers) 2 GB of address
// space, so that a reader that never ends or keeps every byte fails the test, not the machine.
int run_bounded(const CaseDir& c) {
    const std::string cmd = "cd '" + c.path().string() + "' && " + ADDRESS_LIMIT + "timeout -s KILL 30 '" +
                            KOVRA_RUN_PATH + "' >run.stdout 2>run.stderr </dev/null";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(LineReader, AValueCutAtColumn80IsAnError) {
    // "30.0" in columns 79 to 82: only "30" would be read.
    const std::string line = kt::padded("    ALL  =", 78) + "30.0";
    CaseDir c;
    c.write_deck(kt::replace_card(deck(), DX_LINE, line));
    EXPECT_EQ(c.run(), 1);
    const auto dbg = c.records("CASE.DBG");
    const int at = kt::find_record(dbg, IGETLN_ERROR);
    ASSERT_GE(at, 0);
    EXPECT_EQ(dbg[at + 1], " LINE 102: \"30\" IS CUT AT COLUMN 80; THE LINE GOES ON TO COLUMN 82");
    EXPECT_EQ(dbg[at + 2], " ONLY THE FIRST 80 COLUMNS OF A LINE ARE READ");
    // The terminal names the line as it was read.
    EXPECT_TRUE(has(c.stderr_text(), "KOVRA.deck line 102: " + line.substr(0, 80) + "\n")) << c.stderr_text();
    EXPECT_FALSE(c.exists("PreSatDataL.dat"));
}

TEST(LineReader, TextBeyondColumn80IsAWarningAndBlanksAreNothing) {
    CaseDir plain;
    plain.write_deck(deck());
    ASSERT_EQ(plain.run(), 0) << plain.stderr_text();

    // Text that begins after column 80: read as before, with one warning box.
    CaseDir noted;
    noted.write_deck(kt::replace_card(deck(), DX_LINE, kt::padded(DX_LINE, 84) + "FT"));
    ASSERT_EQ(noted.run(), 0) << noted.stderr_text();
    const auto dbg = noted.records("CASE.DBG");
    const int at = kt::find_record(dbg, IGETLN_WARNING);
    ASSERT_GE(at, 0);
    EXPECT_EQ(dbg[at + 1], " LINE 102: TEXT BEGINS AT COLUMN 85 AND IS NOT READ");
    EXPECT_EQ(dbg[at + 2], " ONLY THE FIRST 80 COLUMNS OF A LINE ARE READ");
    EXPECT_EQ(kt::count_record(dbg, IGETLN_WARNING), 1);
    EXPECT_EQ(noted.read("CASE.SUM"), plain.read("CASE.SUM"));
    EXPECT_EQ(noted.read("PreSatDataL.dat"), plain.read("PreSatDataL.dat"));

    // Blanks and tabs beyond column 80, and a long comment line, change nothing at all.
    CaseDir blanks;
    std::string text = kt::replace_card(deck(), DX_LINE, kt::padded(DX_LINE, 120) + "\t ");
    text = kt::insert_before(text, "DXA", "*" + std::string(300, 'c'));
    blanks.write_deck(text);
    ASSERT_EQ(blanks.run(), 0) << blanks.stderr_text();
    for (const char* name : {"CASE.DBG", "CASE.SUM", "CASE.PRN", "PreSatDataL.dat"})
        EXPECT_EQ(blanks.read(name), plain.read(name)) << name;
}

// A comment line of 64 MB is passed over without being kept: the run ends normally well within
// 32 MB (a small deck takes about 7 MB; keeping the line took 2.3 times its length).
TEST(LineReader, ALongLineIsReadInSmallMemory) {
    CaseDir c;
    {
        // Written piece by piece: the test itself stays small, since the child that starts the
        // run counts the memory it inherits.
        const std::string text = deck();
        const std::size_t at = text.find("\nDXA") + 1;
        std::ofstream out(c.path() / "KOVRA.deck", std::ios::binary);
        out << text.substr(0, at) << '*';
        const std::string piece(1 << 20, 'x');
        for (int k = 0; k < 64; ++k) out << piece;
        out << '\n' << text.substr(at);
    }
    EXPECT_EQ(run_bounded(c), 0) << c.stderr_text();
    struct rusage use {};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &use), 0);
    EXPECT_LT(use.ru_maxrss, PEAK_KB) << "peak resident kB";
}

TEST(LineReader, ADeckThatIsNoRegularFileStopsAtOnce) {
    const std::string refused = "\"KOVRA.deck\" is not a regular file";
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path& deck);
    } const cases[] = {
        {"device", [](const std::filesystem::path& d) { std::filesystem::create_symlink("/dev/zero", d); }},
        {"pipe", [](const std::filesystem::path& d) { ASSERT_EQ(::mkfifo(d.c_str(), 0600), 0); }},
        {"folder", [](const std::filesystem::path& d) { std::filesystem::create_directory(d); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CaseDir c;
        k.make(c.path() / "KOVRA.deck");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(run_bounded(c), 1);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_TRUE(has(c.stderr_text(), refused)) << c.stderr_text();
        EXPECT_FALSE(c.exists("CASE.PRN"));  // refused before any file is opened
    }
}

TEST(LineReader, ANulByteStopsTheRunNamingTheLine) {
    struct Case {
        std::string line;     // put before the DXA card (line 101)
        std::string message;  // the box's message line
    } const cases[] = {
        {std::string("* a comment \0 line", 18), " LINE 101 OF KOVRA.deck HOLDS A NUL BYTE AT COLUMN 13"},
        {std::string("NOECHO\0", 7), " LINE 101 OF KOVRA.deck HOLDS A NUL BYTE AT COLUMN 7"},
    };
    for (const Case& k : cases) {
        CaseDir c;
        c.write_deck(kt::insert_before(deck(), "DXA", k.line));
        EXPECT_EQ(run_bounded(c), 1);
        const auto dbg = c.records("CASE.DBG");
        const int at = kt::find_record(dbg, IGETLN_ERROR);
        ASSERT_GE(at, 0) << k.message;
        EXPECT_EQ(dbg[at + 1], k.message);
        EXPECT_TRUE(has(c.stderr_text(), "KOVRA.deck line 101")) << c.stderr_text();
        EXPECT_FALSE(c.exists("PreSatDataL.dat"));
    }

    // The lines after STOP are never read: a NUL byte there is not seen.
    CaseDir c;
    c.write_deck(deck() + std::string("\0 after STOP\n", 13));
    EXPECT_EQ(run_bounded(c), 0) << c.stderr_text();
}

}  // namespace
