// KOVRA_RUN on a METRIC radial deck (4 rings from 1 to 1000 m, 5 sectors over 360 degrees,
// 2 layers of 10 m, top 2000 m, dip 30 degrees): RECYLI's radial values, ring and sector tables,
// depths and transmissibilities in CASE.PRN, the model part of CASE.GRM, overrides after the
// radial section, and the boxes and error pass of a faulty radial section.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/simulator/support/case_dir.hpp"

namespace {

using Records = std::vector<std::string>;

const std::string CLOSING = " ***   AN ERROR OCCURRED WHILE PROCESSING THE  ***";
const std::string CLOSE_LINE = "     THE RUN WILL TERMINATE AFTER PROCESSING REMAINDER OF DATA.";
const std::string ERROR_BANNER = [] {
    std::string b = " ";
    for (int i = 0; i < 6; ++i) b += "=====  ERROR  =====";
    return b;
}();

const std::string HEAD =
    "SIMULATOR KOVRA\n"
    "TITLE RADIAL METRIC DECK\n"
    "START 1-JAN-1990\n"
    "UNITS METRIC\n"
    "FORMULATION OWG IMPLICIT DISPERSED\n"
    "MODELSIZE 4 5 2\n"
    "IDEBUG 1\n"
    "MAPSINITIAL\n"
    "DEPTH\n"
    "TRANX\n"
    "TRANY\n";

const std::string FLUIDS =
    "WATPROP 101.3 999.5 0.00031 1.0 4.35E-07\n"
    "OILPROP 740.0\n"
    "   101.3  1.062  0.001040    0.0  1.45E-06  0.0\n"
    "  1825.0  1.150  0.000975   16.1  1.45E-06  0.0\n"
    "  3549.0  1.207  0.000910   32.1  1.45E-06  0.0\n"
    "  6996.0  1.295  0.000830   66.1  1.45E-06  0.0\n"
    " 13891.0  1.435  0.000695  113.3  1.45E-06  0.0\n"
    " 27681.0  1.695  0.000510  226.2  1.45E-06  0.0\n"
    "GASPROP 1.036\n"
    "   101.3  0.9358   8.0E-06\n"
    "  1825.0  0.0679   9.6E-06\n"
    "  3549.0  0.0352   1.12E-05\n"
    "  6996.0  0.01795  1.40E-05\n"
    " 13891.0  0.00906  1.89E-05\n"
    " 27681.0  0.00442  2.80E-05\n"
    "WATEROILPERM\n"
    "0.12  0.0     1.0    0.0\n"
    "0.30  0.02    0.40   0.0\n"
    "0.50  0.10    0.10   0.0\n"
    "0.70  0.30    0.01   0.0\n"
    "1.00  1.00    0.0    0.0\n"
    "OILGASPERM\n"
    "0.0   0.0     1.0    0.0\n"
    "0.10  0.02    0.60   0.0\n"
    "0.30  0.20    0.20   0.0\n"
    "0.50  0.55    0.02   0.0\n"
    "0.88  1.00    0.0    0.0\n"
    "RCOMPRESS 4.35E-07 101.3\n"
    "UNDERSATEQ1 2000.0 25000.0 2600.0 13891.0\n";

const std::string RADIAL = "RADIAL\n0.25 1.0 1000.0 360.0 2000.0 30.0\n10.0 10.0\n";
const std::string ARRAYS = "POROSITY\nALL = 0.2\nRPERM\nALL = 0.1\n";

// The deck: `cards` added to the output control, the radial section `grid`, one day, STOP.
std::string deck(const std::string& grid = RADIAL + ARRAYS, const std::string& cards = "") {
    return HEAD + cards + FLUIDS + grid + "TIME 1.0\nSTOP\n";
}

struct RunResult {
    int status = -1;
    Records prn, dbg, grm;
};

RunResult run(const std::string& text) {
    kt::CaseDir dir;
    dir.write_deck(text);
    RunResult r;
    r.status = dir.run();
    r.prn = dir.records("CASE.PRN");
    r.dbg = dir.records("CASE.DBG");
    if (dir.exists("CASE.GRM")) r.grm = dir.records("CASE.GRM");
    return r;
}

// The `count` records from the one equal to `first` on (empty when there is none).
Records block(const Records& recs, const std::string& first, std::size_t count, int from = 0) {
    const int at = kt::find_record(recs, first, from);
    if (at < 0 || at + count > recs.size()) return {};
    return Records(recs.begin() + at, recs.begin() + at + static_cast<long>(count));
}

// The rows J = 1..5 of layer K = 1 of the map under `heading` (after its "0", the layer line,
// the I line and the "J" line).
Records layer1_rows(const Records& prn, const std::string& heading) {
    const int h = kt::find_record(prn, heading);
    if (h < 0) return {};
    return Records(prn.begin() + h + 7, prn.begin() + h + 12);
}

std::string row(int j, const std::string& values) { return "     " + std::to_string(j) + values; }

TEST(RecyliRun, RadialValuesRingsAndSectors) {
    const RunResult r = run(deck());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(block(r.prn, "      WELL RADIUS    (M)      ....................   0.250", 12),
              (Records{"      WELL RADIUS    (M)      ....................   0.250", "",
                       "      RADIUS TO FIRST PRESSURE POINT    (M)     ..   1.000", "",
                       "      OUTER RADIUS OF MODEL    (M)      ..........  1000.0", "",
                       "      TOTAL ANGULAR EXTENT OF MODEL   (DEG)    ...   360.0", "",
                       "      DEPTH TO TOP OF MODEL AT R = 0    (M)     ..  2000.0", "",
                       "      DIP ANGLE   (DEG)     ......................    30.0", ""}));
    EXPECT_EQ(block(r.prn, "                CELL RADII      (M)     ", 9),
              (Records{"                CELL RADII      (M)     ",
                       "                --------------------", "",
                       "     BLOCK     INNER      CENTER       OUTER",
                       "     ---------------------------------------",
                       "       1        0.25        1.00        3.16",
                       "       2        3.16       10.00       31.62",
                       "       3       31.62      100.00      316.23",
                       "       4      316.23     1000.00     1000.00"}));
    EXPECT_EQ(block(r.prn, "          CELL ANGLES (DEG)", 10),
              (Records{"          CELL ANGLES (DEG)", "          -----------------", "",
                       "     BLOCK      TOTAL       DELTA", "     ----------------------------",
                       "       1         0.00       45.00", "       2        90.00       90.00",
                       "       3       180.00       90.00", "       4       270.00       90.00",
                       "       5       360.00       45.00"}));
    // The cell maps' headings are two characters wider than the Cartesian grid's.
    EXPECT_GE(kt::find_record(r.prn, "     " + kt::padded("ACTIVE CELL #", 43)), 0);
}

// Centre depths tilted by the dip; the radial terms of the last ring and the angular terms of the
// last sector are 0; the first and last ring share the angular term (ln(RB(2)/R(1)) is half a
// ring's width in ln r).
TEST(RecyliRun, DepthsAndTransmissibilities) {
    const RunResult r = run(deck());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(layer1_rows(r.prn, "     CELL CENTER DEPTH     (M)     "),
              (Records{row(1, "        2004.5      2000.0      1955.0      1505.0"),
                       row(2, "        2005.0      2005.0      2005.0      2005.0"),
                       row(3, "        2005.5      2010.0      2055.0      2505.0"),
                       row(4, "        2005.0      2005.0      2005.0      2005.0"),
                       row(5, "        2004.5      2000.0      1955.0      1505.0")}));
    EXPECT_EQ(layer1_rows(r.prn, "     X - DIRECTION TRANSMISSIBILITY,   (MD-M)   "),
              (Records{row(1, "    0.2592E+03  0.2592E+03  0.2592E+03  0.0000E+00"),
                       row(2, "    0.6913E+03  0.6913E+03  0.6913E+03  0.0000E+00"),
                       row(3, "    0.5184E+03  0.5184E+03  0.5184E+03  0.0000E+00"),
                       row(4, "    0.6913E+03  0.6913E+03  0.6913E+03  0.0000E+00"),
                       row(5, "    0.2592E+03  0.2592E+03  0.2592E+03  0.0000E+00")}));
    const std::string ty = "    0.6744E+03  0.1349E+04  0.1349E+04  0.6744E+03";
    EXPECT_EQ(layer1_rows(r.prn, "     Y - DIRECTION TRANSMISSIBILITY,   (MD-M)   "),
              (Records{row(1, ty), row(2, ty), row(3, ty), row(4, ty),
                       row(5, "    0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00")}));
}

// The values of a graphics record group (11E12.5), in order.
std::vector<std::string> fields(const Records& recs, std::size_t from, std::size_t count) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < recs.size() && out.size() < count; ++i)
        for (std::size_t c = 0; c + 12 <= recs[i].size() && out.size() < count; c += 12)
            out.push_back(recs[i].substr(c, 12));
    return out;
}

// The model part of CASE.GRM in metres: the ring radii as the west and east faces, one group of
// the four rings per sector and layer.
TEST(RecyliRun, GraphicsModelFile) {
    const RunResult r = run(deck(RADIAL + ARRAYS, "PLVFREQ 3 1\n"));
    EXPECT_EQ(r.status, 0);
    ASSERT_GE(r.grm.size(), 14u);
    EXPECT_EQ(r.grm[0], "             40              4              5              2"
                        "              0              6");
    std::ostringstream map;
    for (int a = 1; a <= 40; ++a) map << std::string(15 - std::to_string(a).size(), ' ') << a;
    std::string cells;
    for (int i = 1; i <= 5; ++i) cells += r.grm[static_cast<std::size_t>(i)];
    EXPECT_EQ(cells, map.str());
    const std::vector<std::string> west = fields(r.grm, 6, 40), east = fields(r.grm, 10, 40);
    const std::vector<std::string> w = {" 0.25000E+00", " 0.31623E+01", " 0.31623E+02",
                                        " 0.31623E+03"};
    const std::vector<std::string> e = {" 0.31623E+01", " 0.31623E+02", " 0.31623E+03",
                                        " 0.10000E+04"};
    ASSERT_EQ(west.size(), 40u);
    ASSERT_EQ(east.size(), 40u);
    for (std::size_t a = 0; a < 40; ++a) {
        EXPECT_EQ(west[a], w[a % 4]) << a;
        EXPECT_EQ(east[a], e[a % 4]) << a;
    }
}

// The override cards after the radial arrays reach the override pass: XTRANS is the radial and
// YTRANS the angular term, in every cell (the last ring and the last sector too).
TEST(RecyliRun, OverridesAfterTheRadialSection) {
    const RunResult r = run(deck(RADIAL + ARRAYS + "XTRANS\nALL = 100\nYTRANS\nALL = 50\n"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(kt::find_record(r.dbg, ERROR_BANNER), -1);
    for (const auto& [heading, value] :
         {std::pair<std::string, std::string>{"     X - DIRECTION TRANSMISSIBILITY,   (MD-M)   ",
                                              "  0.1000E+03"},
          {"     Y - DIRECTION TRANSMISSIBILITY,   (MD-M)   ", "  0.5000E+02"}}) {
        const int h = kt::find_record(r.prn, heading);
        ASSERT_GE(h, 0) << heading;
        for (int k = 0; k < 2; ++k)
            for (int j = 1; j <= 5; ++j)
                EXPECT_EQ(r.prn[static_cast<std::size_t>(h + 6 + j + 10 * k)],
                          row(j, "  " + value + value + value + value))
                    << heading << " K " << k + 1 << " J " << j;
    }
}

// Faulty radial sections: the box in CASE.DBG, the error pass (closing box) and status 1.
TEST(RecyliRun, FaultyRadialSections) {
    struct Case {
        const char* name;
        std::string grid;
        Records boxed;
    };
    auto short_box = [](const std::string& line) {
        return Records{"", "", ERROR_BANNER, "     " + line, "", CLOSE_LINE};
    };
    const Case cases[] = {
        {"R1 0", "RADIAL\n0.25 0.0 1000.0 360.0 2000.0 30.0\n10.0 10.0\n" + ARRAYS,
         short_box("DISTANCE TO FIRST PRESSURE POINT IS NOT > 0.  RUN CANNOT CONTINUE.")},
        {"ANGLE 0", "RADIAL\n0.25 1.0 1000.0 0.0 2000.0 30.0\n10.0 10.0\n" + ARRAYS,
         short_box("TOTAL ANGULAR EXTENT OF MODEL IS NOT > 0.  RUN CANNOT CONTINUE.")},
        {"ROUT = R1", "RADIAL\n0.25 1.0 1.0 360.0 2000.0 30.0\n10.0 10.0\n" + ARRAYS,
         short_box("OUTER RADIUS OF MODEL IS NOT > RADIUS TO FIRST PRESSURE POINT.  RUN CANNOT "
                   "CONTINUE.")},
        {"XPERM", RADIAL + ARRAYS + "XPERM\nALL = 0.1\n",
         {ERROR_BANNER, "", "", "     XPERM ENTERED FOR A RADIAL MODEL -- USE RPERM.", "",
          CLOSE_LINE}},
        {"TDEPTH", RADIAL + "TDEPTH\nALL = 2000\n" + ARRAYS,
         {ERROR_BANNER, "", "",
          "     DEPTHS ENTERED FOR A RADIAL MODEL.  DEPTHS ARE CALCULATED FROM DATA ON THE "
          "\"RADIAL\" CARD.",
          "     THE CURRENT VERSION DOES NOT ALLOW THE CALCULATED VALUES TO BE MODIFIED.", "",
          CLOSE_LINE}},
        {"COPY from XPERM", RADIAL + ARRAYS + "ZPERM\nCOPY XPERM\n",
         {ERROR_BANNER, "", "",
          "     XPERM        ARRAY MAY NOT BE COPIED FROM IN THIS SECTION FOR THIS MODEL.", "",
          CLOSE_LINE}},
        // A radial card that cannot be read is a data error though the rest is in order.
        {"radial card", "RADIAL\n0.25 1.0 1000.0 360.0 2000.0 30.0\n10.0 10.0 5.0\n" + ARRAYS,
         {" ====== ERROR: IN INPUT DECK READER: ILGRAD =========",
          " RADIUS CARD:  EXCESS DATA AFTER DZ ARRAY"}},
        // Values no rock can have, as in a Cartesian grid; the first of the cell's boxes.
        {"negative RPERM", RADIAL + ARRAYS + "RPERM\nCELLS 2 2 3 3 1 1 = -5.0\n",
         {"", "", ERROR_BANNER,
          "     CELL     2    3    1 HAS AN INVALID RADIAL DIRECTION PERMEABILITY OF -0.5000E+01.",
          "     PERMEABILITY MUST NOT BE NEGATIVE.", "", CLOSE_LINE}},
        {"porosity above 1", RADIAL + ARRAYS + "POROSITY\nCELLS 1 1 1 1 2 2 = 1.5\n",
         {"", "", ERROR_BANNER, "     CELL     1    1    2 HAS AN INVALID POROSITY OF  0.1500E+01.",
          "     POROSITY MUST LIE BETWEEN 0 AND 1.", "", CLOSE_LINE}},
        {"region below 1", RADIAL + ARRAYS + "KRREGION\nCELLS 4 4 5 5 2 2 = 0\n",
         short_box("CELL     4    5    2 (ACT #   40) RELATIVE PERMEABILITY REGION #    0 IS "
                   "BELOW 1.")},
    };
    for (const Case& c : cases) {
        const RunResult r = run(deck(c.grid));
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(kt::count_record(r.dbg, CLOSING), 1) << c.name;
        const int at = kt::find_record(r.dbg, c.boxed[0] == "" ? ERROR_BANNER : c.boxed[0]);
        ASSERT_GE(at, 0) << c.name;
        const int first = c.boxed[0] == "" ? at - 2 : at;
        ASSERT_LE(first + c.boxed.size(), r.dbg.size()) << c.name;
        EXPECT_EQ(Records(r.dbg.begin() + first, r.dbg.begin() + first + c.boxed.size()), c.boxed)
            << c.name;
    }
}

// A producer in the first ring of every sector of a full circle, its indexes computed from the
// cells' KH ('#'): each sector takes its angle's share of the circle's KH, so the model in 1, 4
// or 5 sectors gives the well the same BHP at the same rate (4 sectors once gave it 4 times the
// index of 1 sector, 5 sectors 5 times).
TEST(RecyliRun, ComputedIndexesShareTheCircleBySectorAngle) {
    std::vector<double> bhp;
    for (int ny : {1, 4, 5}) {
        std::string wells = "TIME 0.0\nWELLDEF PROD\nWELLCOMP PROD 2005.0\n";
        for (int k = 1; k <= 2; ++k)
            for (int j = 1; j <= ny; ++j)
                wells += " 1 " + std::to_string(j) + " " + std::to_string(k) + " # 0.25 0.0\n";
        wells += "MAXOIL PROD 300.0 TARGET\nMINBHP PROD 1000.0\n";
        std::string d = deck("RADIAL\n0.25 1.0 1000.0 360.0 2000.0 0.0\n10.0 10.0\n" + ARRAYS +
                             wells);
        d = kt::replace_card(d, "MODELSIZE", "MODELSIZE 4 " + std::to_string(ny) + " 2");
        kt::CaseDir dir;
        dir.write_deck(d);
        ASSERT_EQ(dir.run(), 0) << ny;
        const Records x = dir.records("PreSatDataL.dat");
        const int w = kt::find_record(x, "     PWF    ");
        ASSERT_GE(w, 0) << ny;
        bhp.push_back(std::stod(x.at(w + 1)));
    }
    EXPECT_LT(bhp[0], 23500.0);  // about 1.4 MPa below the cells
    EXPECT_NEAR(bhp[1], bhp[0], 0.01);
    EXPECT_NEAR(bhp[2], bhp[0], 0.01);
}

}  // namespace
