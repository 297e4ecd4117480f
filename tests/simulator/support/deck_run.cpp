#include "tests/simulator/support/deck_run.hpp"

#include <gtest/gtest.h>

#include "tests/simulator/support/case_dir.hpp"

namespace kt {

RunResult run_deck(const std::string& deck) {
    CaseDir dir;
    dir.write_deck(deck);
    RunResult r;
    r.status = dir.run();
    r.prn = dir.records("CASE.PRN");
    r.dbg = dir.records("CASE.DBG");
    return r;
}

Records map_values(const Records& prn, const std::string& title, int from) {
    Records out;
    const int t = find_record(prn, title, from);
    EXPECT_GE(t, 0) << title;
    if (t < 0) return out;
    for (std::size_t i = static_cast<std::size_t>(t) + 2; i < prn.size() && prn[i] != "0"; ++i) {
        const std::string& rec = prn[i];
        if (rec.size() < 20 || rec.compare(0, 6, "     1") != 0) continue;
        for (std::size_t p = 8; p + 12 <= rec.size(); p += 12) out.push_back(rec.substr(p, 12));
    }
    return out;
}

Records fields(std::initializer_list<const char*> values) {
    Records out;
    for (const char* s : values) out.push_back(padded("", 12 - std::string(s).size()) + s);
    return out;
}

void ContactDeck::three_phase_row() {
    size = "5 1 1";
    gas = HEAVY_GAS;
    equil = "SATEQ1 1002.5 1013.5 1.0E7\n";
    tops = "WINDOW 1 1 1 1 1 1 = 998.0\nWINDOW 2 2 1 1 1 1 = 1002.0\nWINDOW 3 3 1 1 1 1 = 1006.0\n"
           "WINDOW 4 4 1 1 1 1 = 1010.0\nWINDOW 5 5 1 1 1 1 = 1009.5\n";
}

std::string ContactDeck::text() const {
    return "SIMULATOR KOVRA\nTITLE " + title + "\nSTART 1-JAN-1990\nUNITS SI\nFORMULATION " + formulation +
           "\n" + regions + "MODELSIZE " + size + "\n" + output +
           "WATPROP 1.0E5 1000.0 0.001 1.0 0.0\nOILPROP 800.0\n3.0E7 1.25 0.002 0.0 0.0 0.0\n" + gas + rock +
           "RCOMPRESS 1.0E-9 1.0E5\n" + equil + "DXA\nALL = 10.0\nDYA\nALL = 10.0\nTDEPTH\n" + tops +
           "GROSS\nALL = 8.0\nNET\nALL = 8.0\nPOROSITY\nALL = 0.2\n"
           "XPERM\nALL = 1.0E-14\nYPERM\nALL = 1.0E-14\nZPERM\nALL = 1.0E-14\n" + recurrent;
}

}  // namespace kt
