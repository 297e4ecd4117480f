// End-to-end runs of the pseudo-function files: the static record on CASE.PSI, the solution
// records on CASE.PSR at their frequency and at the end, and the empty CASE.PSD.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/format.hpp"
#include "tests/simulator/run/image_words.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

using kt::CaseDir;

constexpr std::size_t PSR_RECORD = 2000008;
constexpr std::size_t MXACT = 50000;

// The driver's 9 x 9 x 1 deck: 1-day steps to day 5, with `pseudokr` and the PSEUDOFREQ card.
std::string pseudo_deck(bool pseudokr, const std::string& frequency) {
    std::string d = kt::shared_deck("driver_9x9.deck");
    if (pseudokr) d = kt::insert_before(d, "MODELSIZE", "PSEUDOKR");
    d = kt::insert_before(d, "IDEBUG", frequency);
    d = kt::replace_card(d, "TSSET", "TSSET 1.0");
    d = kt::replace_card(d, "TSLIM", "TSLIM 1.0 1.0");
    return kt::replace_card(d, "TIME  2.75", "TIME 5.0");
}

using kt::i4;
using kt::r8;

TEST(PseudoFiles, RecordsByCardAndFrequency) {
    struct Case {
        const char* name;
        bool pseudokr;
        const char* frequency;
        std::size_t psi_bytes;
        std::vector<double> psr_days;
    };
    const Case cases[] = {
        {"PSEUDOKR, every 2 steps", true, "PSEUDOFREQ 3 2", 9417672, {0, 2, 4, 5}},
        {"no PSEUDOKR card", false, "PSEUDOFREQ 3 2", 0, {}},
        {"PSEUDOKR, PSEUDOFREQ 0", true, "PSEUDOFREQ 0", 9417672, {}},
    };
    for (const Case& k : cases) {
        CaseDir c;
        c.write_deck(pseudo_deck(k.pseudokr, k.frequency));
        ASSERT_EQ(c.run(), 0) << k.name << "\n" << c.stderr_text();
        EXPECT_EQ(c.read("CASE.PSD"), "") << k.name;
        const std::string psi = c.read("CASE.PSI");
        ASSERT_EQ(psi.size(), k.psi_bytes) << k.name;
        const std::string psr = c.read("CASE.PSR");
        ASSERT_EQ(psr.size(), k.psr_days.size() * (PSR_RECORD + 8)) << k.name;
        for (std::size_t r = 0; r < k.psr_days.size(); ++r) {
            const std::size_t at = r * (PSR_RECORD + 8);
            EXPECT_EQ(i4(psr, at), static_cast<std::int32_t>(PSR_RECORD)) << k.name;
            EXPECT_EQ(r8(psr, at + 4), k.psr_days[r] * 86400.0) << k.name << " record " << r;
        }
        if (psi.empty()) continue;
        EXPECT_EQ(i4(psi, 0), 9417664) << k.name;
        const std::int32_t head[] = {60000, 50000, 1001, 50};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(i4(psi, 4 + 4 * i), head[i]) << k.name;
        // GRIDMP next: IACT(1), then NX, NY, NZ, NACT behind the four cell arrays and the phases.
        EXPECT_EQ(i4(psi, 20), 1);
        EXPECT_EQ(i4(psi, 20 + 840016), 9);
        EXPECT_EQ(i4(psi, 20 + 840028), 81);
        if (k.psr_days.empty()) continue;

        // The last record holds the state the export was written from.
        const double cfpres = r8(psi, 20 + 840048 + 8);  // UNITCV's second factor
        const std::size_t last = (k.psr_days.size() - 1) * (PSR_RECORD + 8) + 4;
        const std::vector<std::string> exported = c.records("PreSatDataL.dat");
        ASSERT_GT(exported.size(), 163u);
        static const rt::Format PRES("(F12.3)"), SAT("(F8.4)");
        for (std::size_t n = 0; n < 81; ++n) {
            const double p = r8(psr, last + 8 + 8 * n);
            const double sw = r8(psr, last + 8 + 8 * (MXACT + n));
            EXPECT_EQ(rt::format1(PRES, {p / cfpres}), exported[1 + n]) << n;
            EXPECT_EQ(rt::format1(SAT, {sw}), exported[82 + n]) << n;
        }
    }
}

}  // namespace
