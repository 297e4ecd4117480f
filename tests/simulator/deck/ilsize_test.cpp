// Unit tests of the header reader ILSIZE on small decks: values, statuses and boxes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/ilsize.hpp"
#include "simulator/deck/llread.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

struct Result {
    int status = -1;
    HeaderValues H;
    std::vector<std::string> dbg;   // CASE.DBG without its first record "1"
    std::string next_line;          // the line the next reader gets ("" at the end of the deck)
};

Result read_header(const std::string& deck) {
    Result r;
    kt::CaseDir dir;
    dir.write_deck(deck);
    char here[4096];
    EXPECT_NE(getcwd(here, sizeof here), nullptr);
    EXPECT_EQ(chdir(dir.path().c_str()), 0);
    ECHOFL = {};
    DATREF = {};
    EXPECT_EQ(rt::open(99, "CASE.DBG", rt::Form::Text), 0);
    int machty = 0;
    ILINIT(5, 99, 80, machty);
    r.status = ILSIZE(r.H);
    if (IGETLN() == 0) r.next_line = LINBUF.LINE.substr(0, LINBUF.LINE.find_last_not_of(' ') + 1);
    rt::close(99);
    rt::close(5);
    EXPECT_EQ(chdir(here), 0);
    r.dbg = dir.records("CASE.DBG");
    if (!r.dbg.empty()) r.dbg.erase(r.dbg.begin());
    return r;
}

// The message lines of the ILSIZE boxes in CASE.DBG, in order.
std::vector<std::string> messages(const Result& r) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < r.dbg.size(); ++i) {
        if (r.dbg[i].find("IN INPUT DECK READER: ILSIZE") == std::string::npos) continue;
        for (++i; i < r.dbg.size() && r.dbg[i] != " " + std::string(52, '='); ++i)
            out.push_back(r.dbg[i].substr(1));
    }
    return out;
}

const std::string TAIL = "MODELSIZE 10 10 3\nIDEBUG 1\n";

TEST(Ilsize, MinimalHeaderAndDefaults) {
    const Result r = read_header("SIMULATOR KOVRA\nSTART 1-JAN-1990\n" + TAIL);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.H.UTYPE, 1);
    EXPECT_EQ(r.H.EQSTYPE, 0);
    EXPECT_EQ(r.H.ITIME, -1);
    EXPECT_EQ(r.H.ISCHEM, 2);
    EXPECT_EQ(r.H.ICOMPS, 1);
    EXPECT_EQ(r.H.IFDIST, -99999);
    EXPECT_EQ(r.H.NKR, 1);
    EXPECT_EQ(r.H.NMBR, 0);
    EXPECT_EQ(r.H.NTITLE, 0);
    EXPECT_EQ(r.H.START, 90 + 1 / 365.0);
    EXPECT_EQ(r.H.NX * 100 + r.H.NY * 10 + r.H.NZ, 1103);
    EXPECT_EQ(r.next_line, "IDEBUG 1");
    EXPECT_EQ(DATREF.IYSTRT, 1990);
    EXPECT_EQ(DATREF.IDSTRT, 1);
    const std::vector<std::string> tail = {kt::padded(" MODELSIZE 10 10 3", 81),
                                           kt::padded(" IDEBUG 1", 81), "  PROGPARMS DOES NOT EXITS",
                                           "  XXXXX"};
    ASSERT_GE(r.dbg.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(r.dbg.end() - 4, r.dbg.end()), tail);
}

TEST(Ilsize, AllOptionalCards) {
    const Result r = read_header(
        "SIMULATOR KOVRA BLACKOIL THERMAL\nNOECHO RECURRENT INPUT\nTITLE first\nTITLE second\n"
        "START 90.5\nUNITS SI\nEQNSOLVER CGL 20 # 5\nRESTART 4 2\n"
        "FORMULATION OW SEGREGATED IMPES QAD\nMAXIMUMS 1 2\nNREGIONS 3 4 1 1\nWELLPSEUDO x\n"
        "PSEUDOKR\nNCOMPONENTS 2\nMODELSIZE 2 3 4\nPROGPARMS 1 x 3\nIDEBUG 1\n");
    EXPECT_EQ(r.status, 0) << ::testing::PrintToString(messages(r));
    EXPECT_FALSE(ECHOFL.NOECHI);
    EXPECT_TRUE(ECHOFL.NOECHR);  // RECURRENT as the first word ends the card
    EXPECT_EQ(r.H.NTITLE, 2);
    EXPECT_EQ(r.H.TITLE(2), kt::padded("second", 60));
    EXPECT_EQ(r.H.START, 90.5);
    EXPECT_EQ(DATREF.IYSTRT, 1990);
    EXPECT_EQ(DATREF.IDSTRT, 182);
    EXPECT_EQ(r.H.UTYPE, 3);
    EXPECT_EQ(r.H.EQSTYPE, 3);
    EXPECT_EQ(r.H.EQSPAR(1), 20.0);
    EXPECT_EQ(r.H.EQSPAR(2), -99999.0);
    EXPECT_EQ(r.H.EQSPAR(3), 5.0);
    EXPECT_EQ(r.H.ITIME, 4);
    EXPECT_EQ(r.H.IFLAG, 2);
    EXPECT_EQ(r.H.ICOMPS, 2);
    EXPECT_EQ(r.H.IFDIST, 2);
    EXPECT_EQ(LINBUF.IFDCPY, 2);
    EXPECT_EQ(r.H.ISCHEM, 1);  // the fourth word QAD is not read
    EXPECT_EQ(r.H.MAXMODELCOMPL, 2);
    EXPECT_EQ(r.H.MAXWELLCOMPL, 5);
    EXPECT_EQ(r.H.NKR, 3);
    EXPECT_EQ(r.H.NMBR, 4);
    EXPECT_EQ(r.H.IWPSEU, 1);
    EXPECT_EQ(r.H.IPSEUD, 1);
    EXPECT_EQ(r.H.NCOMP, 2);
    EXPECT_EQ(r.H.NZ, 4);
    EXPECT_EQ(r.next_line, "IDEBUG 1");  // after PROGPARMS the next section starts fresh
    for (const std::string& l : r.dbg) EXPECT_NE(l, "  XXXXX");
}

TEST(Ilsize, FaultsAndTheirBoxes) {
    struct Case {
        const char* name;
        std::string deck;
        int status;
        std::vector<std::string> boxes;
    };
    const std::string S = "SIMULATOR KOVRA\n", T = "START 1-JAN-1990\n";
    const Case cases[] = {
        {"unknown option", "SIMULATOR KOVRA BLACK\n" + T + TAIL, 2,
         {"SIMULATION OPTION: BLACK NOT KNOWN"}},
        {"no simulator card", T + T + TAIL, 2, {"REQUIRED CARD \"SIMULATOR\" NOT FOUND"}},
        {"unknown simulator", "SIMULATOR XYZ\n" + T + TAIL, 2,
         {"REQUIRED \"SIMULATOR\" PARAMETER: XYZ NOT KNOWN"}},
        {"blank line before START", S + "\n" + T + TAIL, 2,
         {"REQUIRED CARD \"START\" NOT FOUND", "REQUIRED CARD \"MODELSIZE\" NOT FOUND"}},
        {"title after START", S + T + "TITLE late\n" + TAIL, 2,
         {"REQUIRED CARD \"MODELSIZE\" NOT FOUND"}},
        {"PSEUDOKRX", S + T + "PSEUDOKRX\n" + TAIL, 2, {"REQUIRED CARD \"MODELSIZE\" NOT FOUND"}},
        {"third title", S + "TITLE a\nTITLE b\nTITLE c\n" + T + TAIL, 0,
         {" 3TH TITLE CARD IGNORED"}},
        {"lower-case date", S + "START 1-jan-1990\n" + TAIL, 2,
         {"\"START\" PARAMETER DATE 1-jan-1990", " NOT RECOGNIZED"}},
        {"no date", S + "START\n" + TAIL, 2, {"\"START\" PARAMETER DATE NOT FOUND"}},
        {"unknown units", S + T + "UNITS FEET\n" + TAIL, 2, {"\"UNITS\" PARAMETER: FEET NOT KNOWN"}},
        {"bad solver value", S + T + "EQNSOLVER CGL 5 1e3 7\n" + TAIL, 2,
         {"\"EQNSOLVER\" PARAMETER P2 CANNOT BE GOTTEN FROM ", "1e3"}},
        {"sixth solver value", S + T + "EQNSOLVER CGL 1 2 3 4 5 6 x\n" + TAIL, 2,
         {"\"EQNSOLVER\" PARAMETER P7 CANNOT BE GOTTEN FROM ", "x"}},
        // The iterative solver's iteration limit: 10,000 at most (a solve that never converges
        // still ends); the direct solver does not use it.
        {"iteration limit", S + T + "EQNSOLVER CGL 2147483647 1E-300\n" + TAIL, 2,
         {"\"EQNSOLVER\" PARAMETER P1, THE ITERATION LIMIT,  0.21475E+10",
          "IS ABOVE THE LARGEST ACCEPTED,  10000"}},
        {"iteration limit 10001", S + T + "EQNSOLVER CGL 10001\n" + TAIL, 2,
         {"\"EQNSOLVER\" PARAMETER P1, THE ITERATION LIMIT,  0.10001E+05",
          "IS ABOVE THE LARGEST ACCEPTED,  10000"}},
        {"iteration limit 10000", S + T + "EQNSOLVER CGL 10000\n" + TAIL, 0, {}},
        {"direct solver", S + T + "EQNSOLVER DIRECT 2147483647\n" + TAIL, 0, {}},
        {"restart without number", S + T + "RESTART\n" + TAIL, 2,
         {"\"RESTART\" PARAMETER RECNUM NOT FOUND"}},
        {"restart flag", S + T + "RESTART 1 A\n" + TAIL, 2,
         {"\"RESTART\" PARAMETER IFLAG CANNOT BE GOTTEN FROM ", "A"}},
        {"formulation word", S + T + "FORMULATION OWG HOT\n" + TAIL, 2,
         {"\"FORMULATION\" PARAMETER: HOT NOT KNOWN"}},
        {"maximums", S + T + "MAXIMUMS 1 x 3\n" + TAIL, 2,
         {"\"MAXIMUMS\" PARAMETER MAXMODELCOMPL CANNOT BE GOTTEN FROM", "x"}},
        {"nregions", S + T + "NREGIONS 1 2 z\n" + TAIL, 2,
         {"\"NREGIONS\" PARAMETER NEQUIL CANNOT BE GOTTEN FROM ", "z"}},
        {"noecho", S + "NOECHO ALL\n" + T + TAIL, 2, {"\"NOECHO\" PARAMETER ALL NOT KNOWN"}},
        {"modelsize value", S + T + "MODELSIZE 3 y 2\nIDEBUG 1\n", 2,
         {"\"MODELSIZE\" PARAMETER N2 CANNOT BE GOTTEN FROM ", "y"}},
        {"modelsize short", S + T + "MODELSIZE 3 3\nIDEBUG 1\n", 2, {}},
        {"end after MODELSIZE", S + T + "MODELSIZE 3 3 2\n", 6, {}},
        {"empty deck", "", 6, {}},
    };
    for (const Case& k : cases) {
        const Result r = read_header(k.deck);
        EXPECT_EQ(r.status, k.status) << k.name;
        EXPECT_EQ(messages(r), k.boxes) << k.name;
    }
}

TEST(Ilsize, DefaultMarkerAndNoEchoInput) {
    const Result r = read_header("SIMULATOR KOVRA\nNOECHO INPUT\nSTART 1990\nMODELSIZE # 10 3\nX\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.H.NX, -99999);
    EXPECT_EQ(r.H.START, 1990.0);
    EXPECT_EQ(DATREF.IYSTRT, 1990);
    EXPECT_EQ(DATREF.IDSTRT, 0);
    EXPECT_TRUE(ECHOFL.NOECHI);
    // Echo stops from the line after the NOECHO card.
    EXPECT_EQ(r.dbg.at(0), kt::padded(" SIMULATOR KOVRA", 81));
    EXPECT_EQ(r.dbg.at(1), kt::padded(" NOECHO INPUT", 81));
    EXPECT_EQ(r.dbg.at(2), "  PROGPARMS DOES NOT EXITS");
}

}  // namespace
