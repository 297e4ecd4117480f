// Every ERROR box a deck reader writes means a faulty deck: KOVRA_RUN on the clean three-phase
// deck with one card changed writes the box, runs the error pass (its closing box) and stops with
// status 1 without an export. One case per kind of box, reader by reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"

namespace {

using Records = std::vector<std::string>;

const std::string CLOSING = " ***   AN ERROR OCCURRED WHILE PROCESSING THE  ***";

// REPLACE: the card named is replaced; INSERT: the lines go before it; BLOCK: the lines form a
// recurrent block read at time 0 (after a first card TIME 0.0), before the deck's TIME 10.0.
enum How { REPLACE, INSERT, BLOCK };

struct Fault {
    const char* name;
    How how;
    std::string keyword;  // the card replaced, or the card the new lines go before (not for BLOCK)
    std::string lines;    // the new lines ("" with REPLACE removes the card)
    std::string message;  // the first message line of the box, without its leading blanks
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

const std::vector<Fault> FAULTS = {
    // Header.
    {"simulator_option", REPLACE, "SIMULATOR", "SIMULATOR KOVRA BLACK", "SIMULATION OPTION: BLACK NOT KNOWN"},
    {"start_missing", REPLACE, "START", "", "REQUIRED CARD \"START\" NOT FOUND"},
    {"units_word", REPLACE, "UNITS", "UNITS FEET", "\"UNITS\" PARAMETER: FEET NOT KNOWN"},
    {"solver_word", INSERT, "FORMULATION", "EQNSOLVER FAST", "\"EQNSOLVER\" PARAMETER: FAST NOT KNOWN"},
    {"restart_number", INSERT, "FORMULATION", "RESTART", "\"RESTART\" PARAMETER RECNUM NOT FOUND"},
    {"formulation_word", REPLACE, "FORMULATION", "FORMULATION OWG HOT", "\"FORMULATION\" PARAMETER: HOT NOT KNOWN"},
    {"ncomponents", INSERT, "MODELSIZE", "NCOMPONENTS", "\"NCOMPONENTS\" PARAMETER NCOMP NOT FOUND"},
    {"pvt_regions", INSERT, "MODELSIZE", "NREGIONS 1 0 1 2", "MULTIPLE PVT REGIONS ARE NOT SUPPORTED AT THIS TIME."},
    // Output control: the FREQ cards, whose faults once let the run go on.
    {"wellfreq_word", INSERT, "WATPROP", "WELLFREQ X", "WELLFREQ   CARD: PARAMETER IFLAG CANNOT BE GOTTEN FROM "},
    {"mapfreq_beyond_double", INSERT, "WATPROP", "MAPFREQ 1E309",
     "MAPFREQ    CARD: PARAMETER IFLAG CANNOT BE GOTTEN FROM "},
    {"restartfreq_real", INSERT, "WATPROP", "RESTARTFREQ 1e300",
     "RESTARTFREQCARD: PARAMETER IFLAG CANNOT BE GOTTEN FROM "},
    {"compfreq_real", INSERT, "WATPROP", "COMPFREQ 0.0", "COMPFREQ   CARD: PARAMETER IFLAG CANNOT BE GOTTEN FROM "},
    {"mapfreq_alone", INSERT, "WATPROP", "MAPFREQ", "MAPFREQ    CARD: PARAMETERS IFLAG AND INTERVAL MISSING"},
    {"plvfreq_no_interval", INSERT, "WATPROP", "PLVFREQ 3", "PLVFREQ    CARD: PARAMETER INTERVAL MISSING"},
    {"mbrfreq_interval_word", INSERT, "WATPROP", "MBRFREQ 4 Y",
     "MBRFREQ    CARD: PARAMETER INTERVAL CANNOT BE GOTTEN FROM "},
    {"maporient_alone", INSERT, "WATPROP", "MAPORIENT", "\"MAPORIENT\" PARAMETER SECTYPE NOT FOUND"},
    {"list_word", INSERT, "WATPROP", "MAPSINITIAL\nPERMX PRESS",
     "MAPSINITIAL CARD: OPTION PRESS NOT RECOGNIZED, OPTION IGNORED."},
    {"list_item_of_another_simulator", INSERT, "WATPROP", "XYPLOT\nFRACFLOW",
     "XYPLOT      CARD: OPTION FRACFLOW NOT VALID FOR THIS SIMULATOR"},
    {"lost_place", INSERT, "WATPROP", "GARBAGE 1", "I LOST MY PLACE WHILE READING THE "},
    // Fluid section.
    {"watprop_short", REPLACE, "WATPROP", "WATPROP 14.7 62.4 0.31 1.0", "\"WATPROP\" PARAMETER WCOMP IS MISSING"},
    {"oil_region", REPLACE, "OILPROP", "OILPROP 46.2 2", "REGION NUMBER EXCEEDS SPECIFIED MAXIMUM"},
    {"oil_pressure_order", REPLACE, " 264.7", "  14.7   1.150  0.975   90.5  1.0E-05  0.0",
     "OILPROP TABLE: PRESSURE AT LINE  2 NOT INCREASING"},
    {"oil_rs_order", REPLACE, " 264.7", " 264.7   1.150  0.975    0.5  1.0E-05  0.0",
     "OILPROP TABLE: RS AT LINE  2 NOT INCREASING"},
    {"oil_column_missing", REPLACE, " 264.7", " 264.7   1.150  0.975   90.5  1.0E-05",
     "OILPROP TABLE: DVIS AT LINE  2 MISSING"},
    // Rock-fluid section.
    {"kr_column_missing", REPLACE, "0.30  0.02", "0.30  0.02    0.40", "WATEROILPERM TABLE: PCOW AT LINE  2 MISSING"},
    {"sw_order", REPLACE, "0.30  0.02", "0.10  0.02    0.40   0.0", "WATEROILPERM TABLE: SW AT LINE  2 NOT INCREASING"},
    {"blank_table_line", REPLACE, "0.30  0.02", " ", "BLANK LINE IN WATEROILPERM TABLE FOR REGION  1"},
    {"rcompress_region", REPLACE, "RCOMPRESS", "RCOMPRESS 3.0E-06 14.7 2", "REGION NUMBER EXCEEDS SPECIFIED MAXIMUM"},
    {"critperm_alone", INSERT, "RCOMPRESS", "CRITPERM", "REQUIRED \"CRITPERM\" PARAMETER CRITYP NOT FOUND"},
    // Equilibration section.
    {"equilibration_region", REPLACE, "UNDERSATEQ1", "UNDERSATEQ1 8400.0 4800.0 8500.0 4014.7 2",
     "REGION NUMBER EXCEEDS SPECIFIED MAXIMUM"},
    {"restemp_alone", INSERT, "DXA", "RESTEMP", "REQUIRED \"RESTEMP\" PARAMETER TEMPERATURE IS MISSING"},
    {"stocktank_alone", INSERT, "DXA", "STOCKTANK", "REQUIRED \"STOCKTANK\" PARAMETER OILPRES IS MISSING"},
    // Grid array names.
    {"unknown_name", INSERT, "GROSS", "BOGUS", "UNRECOGNIZED KEYWORD: BOGUS"},
    {"name_of_another_simulator", INSERT, "GROSS", "MODIFIEDTRAN", "ARRAY DATA NAME: MODIFIEDTRAN NOT VALID FOR THIS SIMULATOR"},
    {"component_name", INSERT, "GROSS", "LMF_C1", "ARRAY DATA NAME: LMF_C1 NOT VALID FOR THIS SIMULATOR"},
    // Grid array cards: a layer the grid does not have once let the run go on.
    {"layer_above_grid", INSERT, "YPERM", "LAYER 3 = 5000.0", "LAYER    3 CARD: THAT LAYER DOES NOT EXIST"},
    {"layer_65536", INSERT, "YPERM", "LAYER 65536 = 5000.0", "LAYER   ** CARD: THAT LAYER DOES NOT EXIST"},
    {"layer_most_negative", INSERT, "YPERM", "LAYER -2147483648 = 5000.0",
     "LAYER   ** CARD: THAT LAYER DOES NOT EXIST"},
    {"layer_zero_then_more_cards", INSERT, "YPERM", "LAYER 0 * 2.0\nLAYER 1 * 2.0", "LAYER    0 CARD: THAT LAYER DOES NOT EXIST"},
    {"layer_word_shows_the_last_layer", INSERT, "YPERM", "LAYER X = 1.0", "LAYER    2 CARD: LAYER NOT READ CORRECTLY"},
    {"window_range", INSERT, "YPERM", "WINDOW 1 4 1 1 1 1 = 1.0", "WINDOW CARD: I1 AND I2 NOT IN RANGE"},
    {"window_short", INSERT, "YPERM", "WINDOW 1 1 1 1 1", "WINDOW CARD:WINDOW, OP, AND VALUE MISSING"},
    {"cells_operator", INSERT, "YPERM", "CELLS 1 1 1 1 1 1", "CELLS CARD: OPERATOR MISSING"},
    {"cells_value", INSERT, "YPERM", "CELLS 1 2 1 1 1 1 = 1.0 x", "CELLS CARD: VALUE NOT READ CORRECTLY"},
    {"operator_word", INSERT, "YPERM", "ALL x 1.0", "ALL      CARD: OPERATOR x NOT RECOGNIZED"},
    {"value_missing", INSERT, "YPERM", "ALL =", "ALL      CARD: VALUE MISSING"},
    {"value_word", INSERT, "YPERM", "ALL = 1.0e3", "ALL      CARD: VALUE NOT READ CORRECTLY"},
    {"division_by_zero", INSERT, "YPERM", "ALL / 0.0", "ALL      CARD: DIVISION BY ZERO"},
    {"copy_refused", INSERT, "YPERM", "COPY RS", "COPY CARD: ARRAY TYPE  RS NOT RECOGNIZED"},
    {"copy_alone", INSERT, "YPERM", "COPY", "COPY CARD: ARRAY NAME MISSING"},
    {"list_without_values", REPLACE, "DXA", "DX\nDYA", "COULD NOT READ ANY VALUES FROM DX CARD."},
    {"radial_word", REPLACE, "DXA", "RADIAL\n0.25 10.0 1000.0 ABC 5000.0 0.0 20.0 20.0",
     "RADIUS CARD:  COULD NOT READ ANGLE "},
    // Recurrent data: the FREQ cards and the MAPSRECUR card beyond its capacity once let the
    // run go on.
    {"recurrent_wellfreq_word", BLOCK, "", "WELLFREQ X",
     "WELLFREQ    CARD: PARAMETER IFLAG CANNOT BE GOTTEN FROM "},
    {"recurrent_mapfreq_alone", BLOCK, "", "MAPFREQ", "MAPFREQ     CARD:"},
    {"recurrent_restartfreq_no_interval", BLOCK, "", "RESTARTFREQ 3", "RESTARTFREQ CARD:"},
    {"recurrent_mbrfreq_interval_word", BLOCK, "", "MBRFREQ 1 y", "MBRFREQ     CARD: PARAMETER "},
    {"recurrent_ninth_freq_card", BLOCK, "",
     "MAPFREQ 0\nMAPFREQ 0\nMAPFREQ 0\nMAPFREQ 0\nMAPFREQ 0\nMAPFREQ 0\nMAPFREQ 0\nMAPFREQ 0\nWELLFREQ 0",
     "WELLFREQ    CARD:"},
    {"recurrent_second_mapsrecur", BLOCK, "", "MAPSRECUR\nPRESS\nMAPSRECUR\nWSAT",
     "MAPSRECUR CARD: EXCEEDED MAXIMUM NUMBER OF 'MAPSRECUR' CARDS."},
    {"recurrent_keyword", BLOCK, "", "BOGUS 1", "KEYWORD BOGUS NOT RECOGNIZED"},
    {"welldef_alone", BLOCK, "", "WELLDEF", "WELLDEF CARD: WELL NAME MISSING"},
    {"rule_for_unknown_well", BLOCK, "", "MAXOIL P1 100.0", "MAXOIL        CARD:WELL NAME P1"},
    {"tssel_short", BLOCK, "", "TSSEL 2 0.05", "TSSEL CARD: COULD NOT READ"},
    {"nrconvparm_alone", BLOCK, "", "NRCONVPARM", "NRCONVPARM CARD: NO DATA FOUND"},
    {"time_word", REPLACE, "TIME 10.0", "TIME ABC\nTIME 10.0", "TIME CARD: NUMBER OF DAYS NOT READABLE."},
    {"date_word", REPLACE, "TIME 10.0", "DATE 40-XYZ-1990\nTIME 10.0", "DATE CARD: DATE NOT READABLE."},
};

// `msg` is `rec` after its leading blanks.
bool is_message(const std::string& rec, const std::string& msg) {
    const auto first = rec.find_first_not_of(' ');
    return first != std::string::npos && rec.compare(first, std::string::npos, msg) == 0;
}

class ErrorBox : public ::testing::TestWithParam<Fault> {};

TEST_P(ErrorBox, EndsTheRunThroughTheErrorPass) {
    const Fault& f = GetParam();
    const std::string clean = kt::shared_deck("clean_3phase.deck");
    kt::CaseDir dir;
    dir.write_deck(f.how == REPLACE  ? kt::replace_card(clean, f.keyword, f.lines)
                   : f.how == INSERT ? kt::insert_before(clean, f.keyword, f.lines)
                                     : kt::replace_card(clean, "TIME 10.0", "TIME 0.0\n" + f.lines + "\nTIME 10.0"));
    const int status = dir.run();
    const Records dbg = dir.records("CASE.DBG");

    // The message stands in a box headed ERROR (a reader's head line, or the simulator's banner
    // three lines up).
    int at = -1;
    for (std::size_t i = 0; i < dbg.size() && at < 0; ++i) {
        if (is_message(dbg[i], f.message)) at = static_cast<int>(i);
    }
    ASSERT_GE(at, 0) << "no box with: " << f.message;
    bool headed_error = false;
    for (int up = 1; up <= 3 && at - up >= 0; ++up) {
        headed_error = headed_error || dbg[static_cast<std::size_t>(at - up)].find("ERROR") != std::string::npos;
    }
    EXPECT_TRUE(headed_error) << f.message;

    EXPECT_EQ(status, 1) << dir.stderr_text();
    EXPECT_EQ(kt::count_record(dbg, CLOSING), 1);
    EXPECT_EQ(kt::count_record(dir.records("CASE.SUM"), CLOSING), 1);
    EXPECT_FALSE(dir.exists("PreSatDataL.dat"));
}

INSTANTIATE_TEST_SUITE_P(Readers, ErrorBox, ::testing::ValuesIn(FAULTS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
