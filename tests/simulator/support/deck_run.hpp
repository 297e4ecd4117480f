// Support of the end-to-end simulator tests: one run of KOVRA_RUN on a deck text, the values of
// the maps it prints on CASE.PRN, and the deck of cells cut by contacts that the tests of the
// segregated and mixed distributions share.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

namespace kt {

using Records = std::vector<std::string>;

struct RunResult {
    int status = -1;
    Records prn, dbg;
};

// The deck guide's oil-water 5 x 1 x 2 deck in `units` ENGLISH, METRIC, SI or LAB (a core of
// 10 x 4 x 4 cm), an injector at (1,1,2) and a producer at (5,1,1) from the first block at time 0,
// then a TIME card of each of `times` (in the set's time unit) and STOP.
std::string small_unit_deck(const std::string& units, std::initializer_list<const char*> times);

// Runs KOVRA_RUN on `deck` in a fresh folder: its exit status and the records of CASE.PRN and
// CASE.DBG.
RunResult run_deck(const std::string& deck);

// The values of the first map titled `title` (the whole record) at or after record `from`, in
// grid order: the F12.x number fields of its row records (row index 1: the grids of these decks
// are one row deep), section after section, up to the closing "0".
Records map_values(const Records& prn, const std::string& title, int from = 0);

// Number fields as a map prints them: each text right-aligned in 12 characters.
Records fields(std::initializer_list<const char*> values);

// The gas cards of a gas of specific gravity 1.28 with its two-row table.
inline const std::string HEAVY_GAS = "GASPROP 1.28\n1.0E7 0.01 0.00002\n3.0E7 0.01 0.00002\n";

// A deck of 8 m cells, 10 m wide, with incompressible water and oil (1000 and 800 / 1.25 = 640
// kg/m3) and a compressible rock. `output` is the output-control cards, `rock` the rock-fluid
// cards, `tops` the TDEPTH cards of the cells, `recurrent` what follows the grid arrays.
struct ContactDeck {
    std::string title = "SEGREGATED";
    std::string formulation = "OW IMPLICIT SEGREGATED";
    std::string regions;  // a NREGIONS card, or none
    std::string size = "2 1 2";
    std::string output;
    std::string gas = "GASPROP 1.0\n";
    std::string rock;
    std::string equil = "UNDERSATEQ1 1000.0 2.0E7 1010.0 1.0E7\n";
    std::string tops = "WINDOW 1 1 1 1 1 1 = 1000.0\nWINDOW 2 2 1 1 1 1 = 1004.0\n"
                       "WINDOW 1 1 1 1 2 2 = 1008.0\nWINDOW 2 2 1 1 2 2 = 1012.0\n";
    std::string recurrent = "TIME 1.0\nSTOP\n";

    // Three phases in a row of five cells at tops 998, 1002, 1006, 1010 and 1009.5 m, GOC
    // 1002.5 m, WOC 1013.5 m, HEAVY_GAS.
    void three_phase_row();
    std::string text() const;
};

}  // namespace kt
