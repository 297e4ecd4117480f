/*
 * Runs one deck through KOVRA_RUN in a throwaway CaseDir and builds the decks and expected values
 * the end-to-end tests compare against. run_deck returns the exit status with the CR LF records of
 * CASE.PRN and CASE.DBG. small_unit_deck and ContactDeck::text assemble deck text from fixed card
 * blocks. map_values cuts the 12-character number fields out of a printed map, and fields builds
 * expected values in that same layout so that whole vectors compare equal.
 */
#include "tests/simulator/support/deck_run.hpp"

#include <gtest/gtest.h>

#include <utility>

#include "tests/simulator/support/case_dir.hpp"

namespace kt {

// The CaseDir and its folder go away when this returns, so both files are read into the result
// first; records() fails the test on a bare LF.
RunResult run_deck(const std::string& deck) {
    CaseDir dir;
    dir.write_deck(deck);
    RunResult r;
    r.status = dir.run();
    r.prn = dir.records("CASE.PRN");
    r.dbg = dir.records("CASE.DBG");
    return r;
}

std::string small_unit_deck(const std::string& units, std::initializer_list<const char*> times) {
    // Each entry pairs a UNITS name with a deck body holding the same 5 x 1 x 2 model, wells and
    // TIME 0.0, written in that set's units.
    static const std::pair<const char*, const char*> sets[] = {
        {"ENGLISH",
         "UNITS ENGLISH\nFORMULATION OW IMPLICIT DISPERSED\nMODELSIZE 5 1 2\n"
         "WATPROP 3000.0 1.02 0.5 1.01 3.0E-06\nOILPROP 0.85\n"
         "  14.7  1.05  2.0   0.0  1.0E-05  0.0\n5014.7  1.10  2.0  10.0  1.0E-05  0.0\n"
         "GASPROP 0.7\nWATEROILPERM\n0.20  0.0  1.0  0.0\n0.80  0.4  0.0  0.0\n"
         "RCOMPRESS 3.0E-06 3000.0\nUNDERSATEQ1 5000.0 3000.0 5100.0 14.7\n"
         "DXA\nALL = 100.0\nDYA\nALL = 100.0\nTDEPTH\nLAYER 1 = 5000.0\nGROSS\nALL = 20.0\n"
         "NET\nALL = 20.0\nPOROSITY\nALL = 0.2\nXPERM\nALL = 200.0\nYPERM\nALL = 200.0\n"
         "ZPERM\nALL = 20.0\nTIME 0.0\nWELLDEF INJ\nWELLCOMP INJ\n 1 1 2 -1 0.25\n"
         "FLUIDCOMP INJ 0.0 1.0 0.0\nMAXWATINJ INJ 50.0 TARGET\nMAXBHPINJ INJ 5000.0\n"
         "WELLDEF PROD\nWELLCOMP PROD\n 5 1 1 -1 0.25\nMINBHP PROD 2000.0 TARGET\n"},
        {"METRIC",
         "UNITS METRIC\nFORMULATION OW IMPLICIT DISPERSED\nMODELSIZE 5 1 2\n"
         "WATPROP 20000.0 1020.0 0.0005 1.01 4.4E-07\nOILPROP 850.0\n"
         "  101.3  1.05  0.002   0.0  1.5E-06  0.0\n34500.0  1.10  0.002   1.8  1.5E-06  0.0\n"
         "GASPROP 0.85\nWATEROILPERM\n0.20  0.0  1.0  0.0\n0.80  0.4  0.0  0.0\n"
         "RCOMPRESS 4.4E-07 20000.0\nUNDERSATEQ1 1500.0 20000.0 1530.0 101.3\n"
         "DXA\nALL = 30.0\nDYA\nALL = 30.0\nTDEPTH\nLAYER 1 = 1500.0\nGROSS\nALL = 6.0\n"
         "NET\nALL = 6.0\nPOROSITY\nALL = 0.2\nXPERM\nALL = 0.2\nYPERM\nALL = 0.2\n"
         "ZPERM\nALL = 0.02\nTIME 0.0\nWELLDEF INJ\nWELLCOMP INJ\n 1 1 2 -1 0.08\n"
         "FLUIDCOMP INJ 0.0 1.0 0.0\nMAXWATINJ INJ 8.0 TARGET\nMAXBHPINJ INJ 34000.0\n"
         "WELLDEF PROD\nWELLCOMP PROD\n 5 1 1 -1 0.08\nMINBHP PROD 14000.0 TARGET\n"},
        {"SI",
         "UNITS SI\nFORMULATION OW IMPLICIT DISPERSED\nMODELSIZE 5 1 2\n"
         "WATPROP 2.0E+07 1020.0 0.0005 1.01 4.4E-10\nOILPROP 850.0\n"
         "1.013E+05  1.05  0.002   0.0  1.5E-09  0.0\n"
         "3.450E+07  1.10  0.002   1.8  1.5E-09  0.0\nGASPROP 0.85\n"
         "WATEROILPERM\n0.20  0.0  1.0  0.0\n0.80  0.4  0.0  0.0\n"
         "RCOMPRESS 4.4E-10 2.0E+07\nUNDERSATEQ1 1500.0 2.0E+07 1530.0 1.013E+05\n"
         "DXA\nALL = 30.0\nDYA\nALL = 30.0\nTDEPTH\nLAYER 1 = 1500.0\nGROSS\nALL = 6.0\n"
         "NET\nALL = 6.0\nPOROSITY\nALL = 0.2\nXPERM\nALL = 2.0E-13\nYPERM\nALL = 2.0E-13\n"
         "ZPERM\nALL = 2.0E-14\nTIME 0.0\nWELLDEF INJ\nWELLCOMP INJ\n 1 1 2 -1 0.08\n"
         "FLUIDCOMP INJ 0.0 1.0 0.0\nMAXWATINJ INJ 9.0E-05 TARGET\nMAXBHPINJ INJ 3.4E+07\n"
         "WELLDEF PROD\nWELLCOMP PROD\n 5 1 1 -1 0.08\nMINBHP PROD 1.4E+07 TARGET\n"},
        {"LAB",
         "UNITS LAB\nFORMULATION OW IMPLICIT DISPERSED\nMODELSIZE 5 1 2\n"
         "WATPROP 100.0 1.02 1.0 1.0 3.0E-06\nOILPROP 0.85\n"
         "  14.7  1.0  2.0  0.0  1.0E-05  0.0\n 500.0  1.0  2.0  0.1  1.0E-05  0.0\n"
         "GASPROP 0.00085\nWATEROILPERM\n0.20  0.0  1.0  0.0\n0.80  0.4  0.0  0.0\n"
         "RCOMPRESS 3.0E-06 100.0\nUNDERSATEQ1 10.0 100.0 30.0 14.7\n"
         "DXA\nALL = 2.0\nDYA\nALL = 4.0\nTDEPTH\nLAYER 1 = 10.0\nGROSS\nALL = 2.0\n"
         "NET\nALL = 2.0\nPOROSITY\nALL = 0.2\nXPERM\nALL = 500.0\nYPERM\nALL = 500.0\n"
         "ZPERM\nALL = 500.0\nTIME 0.0\nTSSET 0.1\nWELLDEF INJ\nWELLCOMP INJ\n"
         " 1 1 2 -1 0.25\nFLUIDCOMP INJ 0.0 1.0 0.0\nMAXWATINJ INJ 0.05 TARGET\n"
         "MAXBHPINJ INJ 200.0\nWELLDEF PROD\nWELLCOMP PROD\n 5 1 1 -1 0.25\n"
         "MINBHP PROD 50.0 TARGET\n"},
    };
    std::string fluids;
    for (const auto& [name, text] : sets)
        if (units == name) fluids = text;
    // An unknown name fails the test, but the deck is still returned, with no body between the
    // header and the TIME cards.
    EXPECT_FALSE(fluids.empty()) << units;
    std::string deck = "SIMULATOR KOVRA\nTITLE SMALL OIL-WATER DECK\nSTART 1-JAN-2020\n" + fluids;
    // The cards follow the body's own TIME 0.0; {"1.0", "2.0"} appends "TIME 1.0\nTIME 2.0\n" and
    // then STOP.
    for (const char* t : times) deck += std::string("TIME ") + t + "\n";
    return deck + "STOP\n";
}

Records map_values(const Records& prn, const std::string& title, int from) {
    Records out;
    const int t = find_record(prn, title, from);
    EXPECT_GE(t, 0) << title;
    // A missing title gives an empty result after the failed expectation.
    if (t < 0) return out;
    // Starts two records past the title, skipping the one that follows it, and stops at a record
    // that is exactly "0" or at the end of the file.
    for (std::size_t i = static_cast<std::size_t>(t) + 2; i < prn.size() && prn[i] != "0"; ++i) {
        const std::string& rec = prn[i];
        // Only row records count: at least 20 characters and a first six of "     1". Section
        // headings and other lines are skipped.
        if (rec.size() < 20 || rec.compare(0, 6, "     1") != 0) continue;
        // Fields start at column 8 and are 12 wide; a trailing piece shorter than 12 is dropped. A
        // 44-character record gives the fields at 8, 20 and 32.
        for (std::size_t p = 8; p + 12 <= rec.size(); p += 12) out.push_back(rec.substr(p, 12));
    }
    return out;
}

Records fields(std::initializer_list<const char*> values) {
    Records out;
    // The blanks pad each text to 12 characters; "0.2000" becomes six blanks then "0.2000".
    for (const char* s : values) out.push_back(padded("", 12 - std::string(s).size()) + s);
    return out;
}

// Overrides only size, gas, equilibration and tops; the other members keep their defaults.
void ContactDeck::three_phase_row() {
    size = "5 1 1";
    gas = HEAVY_GAS;
    equil = "SATEQ1 1002.5 1013.5 1.0E7\n";
    tops = "WINDOW 1 1 1 1 1 1 = 998.0\nWINDOW 2 2 1 1 1 1 = 1002.0\nWINDOW 3 3 1 1 1 1 = 1006.0\n"
           "WINDOW 4 4 1 1 1 1 = 1010.0\nWINDOW 5 5 1 1 1 1 = 1009.5\n";
}

// The members go in at fixed places: regions before MODELSIZE, output after it, gas and rock after
// the oil table, equil after RCOMPRESS, tops after TDEPTH. recurrent comes last, so it must end
// the deck with its own STOP.
std::string ContactDeck::text() const {
    return "SIMULATOR KOVRA\nTITLE " + title + "\nSTART 1-JAN-1990\nUNITS SI\nFORMULATION " + formulation +
           "\n" + regions + "MODELSIZE " + size + "\n" + output +
           "WATPROP 1.0E5 1000.0 0.001 1.0 0.0\nOILPROP 800.0\n3.0E7 1.25 0.002 0.0 0.0 0.0\n" + gas + rock +
           "RCOMPRESS 1.0E-9 1.0E5\n" + equil + "DXA\nALL = 10.0\nDYA\nALL = 10.0\nTDEPTH\n" + tops +
           "GROSS\nALL = 8.0\nNET\nALL = 8.0\nPOROSITY\nALL = 0.2\n"
           "XPERM\nALL = 1.0E-14\nYPERM\nALL = 1.0E-14\nZPERM\nALL = 1.0E-14\n" + recurrent;
}

}  // namespace kt
