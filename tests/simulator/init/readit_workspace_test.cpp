// READIT's work plans: a plan that needs more than the words handed in stops the run with
// READIT's workspace box in CASE.DBG, CASE.PRN and CASE.SUM; NA equal to a need passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/init/readit.hpp"
#include "simulator/state/run_control.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

// The static sections of the clean deck, from the output-control section on.
std::string static_sections() {
    const std::string deck = kt::shared_deck("clean_3phase.deck");
    return deck.substr(deck.find("IDEBUG"));
}

// In the child: the report files and the deck in `dir`, the header values READIT relies on, then
// READIT with NA words.
void run_readit(const std::filesystem::path& dir, int nkr, int NA) {
    std::filesystem::current_path(dir);
    IOUNIT.IUPRN = 6;
    IOUNIT.IUSUM = 7;
    IOUNIT.IUDBG = 99;
    rt::open(6, "CASE.PRN", rt::Form::Text);
    rt::open(7, "CASE.SUM", rt::Form::Text);
    rt::open(99, "CASE.DBG", rt::Form::Text);
    int icomp = 0;
    ILINIT(5, 99, 80, icomp);
    LINBUF.SIMTYP = "KOVRA ";
    UNITCV.UTYPE = 1;
    GRIDMP.NX = 3;
    GRIDMP.NY = 3;
    GRIDMP.NZ = 2;
    GRIDMP.NKR = nkr;
    GRIDMP.IPHASE = 1;
    GRIDMP.IWAT = GRIDMP.IOIL = GRIDMP.IGAS = 1;
    std::vector<double> work(static_cast<std::size_t>(NA) + 1);
    int IRTYPE = 0, KEY = 0;
    double PINIT = 0, DREF = 0, RSINIT = 0;
    READIT(IRTYPE, PINIT, DREF, RSINIT, KEY, work.data(), NA);
}

std::vector<std::string> box(long need, long available) {
    auto i10 = [](long v) {
        std::string s = std::to_string(v);
        return std::string(10 - s.size(), ' ') + s;
    };
    return {"1",
            "",
            "",
            "     INSUFFICIENT WORKSPACE AVAILABLE IN READIT",
            "     THE WORKSPACE REQUIRED IS                " + i10(need),
            "     THE AVAILABLE WORKSPACE IS               " + i10(available),
            "     THE PARAMETER MXWORK MUST BE INCREASED BY" + i10(need - available),
            "     THE PROGRAM IS STOPPING IN READIT."};
}

// The last records of a file.
std::vector<std::string> tail(const std::vector<std::string>& recs, std::size_t n) {
    return recs.size() < n ? recs : std::vector<std::string>(recs.end() - static_cast<long>(n), recs.end());
}

TEST(ReaditWorkspaceDeathTest, ShortfallBoxNamesThePlanThatFailed) {
    // The child is forked (the default style), so it writes into the folder the parent reads.
    struct Case {
        int nkr, NA;
        long need;  // of the plan that fails
    };
    const Case cases[] = {
        {50, 407317, 407318},  // one word short of the saturation-table plan
        {1, 18017, 18018},     // one word short of the PVT plan
    };
    for (const Case& c : cases) {
        kt::CaseDir dir;
        dir.write_deck(static_sections());
        EXPECT_EXIT(run_readit(dir.path(), c.nkr, c.NA), ::testing::ExitedWithCode(1), "")
            << c.nkr << " " << c.NA;
        const std::vector<std::string> expected = box(c.need, c.NA);
        for (const char* file : {"CASE.DBG", "CASE.PRN", "CASE.SUM"})
            EXPECT_EQ(tail(dir.records(file), expected.size()), expected) << file << " " << c.NA;
    }
}

TEST(ReaditWorkspaceDeathTest, NeedEqualToTheWordsPasses) {
    // Exactly the saturation-table plan at NKR 50: READIT goes on past it (whatever stops the
    // run later, it is not that plan).
    kt::CaseDir dir;
    dir.write_deck(static_sections());
    EXPECT_EXIT(run_readit(dir.path(), 50, 407318), ::testing::ExitedWithCode(1), "");
    const std::vector<std::string> dbg = dir.records("CASE.DBG");
    EXPECT_EQ(kt::find_record(dbg, "     THE WORKSPACE REQUIRED IS                    407318"), -1);
}

}  // namespace
