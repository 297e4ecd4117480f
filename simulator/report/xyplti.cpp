// XYPLTI, the header of the x-y plot file CASE.XYP, generated from the constant tables of the
// variables and groups; and the well-head pressure of a well for the x-y record.
#include "simulator/report/xyplti.hpp"

#include <vector>

#include "runtime/format.hpp"
#include "simulator/state/field_totals.hpp"
#include "simulator/state/flow_tables.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/output_control.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/state/wells.hpp"
#include "simulator/wells/flotab.hpp"

namespace {

// The master table of variable names, 20 characters each, and one blank entry no group uses.
const char* const VARIABLE[56] = {
    "WATER RATE PRODUCED ", "OIL RATE PRODUCED   ", "GAS RATE PRODUCED   ",
    "CUM WATER PRODUCED  ", "CUM OIL PRODUCED    ", "CUM GAS PRODUCED    ",
    "WATER RATE INJECTED ", "GAS RATE INJECTED   ", "CUM WATER INJECTED  ",
    "CUM GAS INJECTED    ", "GAS/OIL RATIO       ", "WATER/OIL RATIO     ",
    "BOTTOM HOLE PRESSURE", "AVG HCPV PRESSURE   ", "WELL HEAD PRESSURE  ",
    "WTR MATERIAL BALANCE", "OIL MATERIAL BALANCE", "GAS MATERIAL BALANCE",
    "TIME STEP SIZE      ", "CURRENT NEWTON ITERS", "CUM NEWTON ITERS    ",
    "CUM TIME STEP CUTS  ", "MAX PRESSURE CHANGE ", "MAX SW CHANGE       ",
    "MAX SO CHANGE       ", "MAX SG CHANGE       ", "MAX SO*RS CHANGE    ",
    "REL NON-LINEAR RESID", "TS NON-LIN P ERROR  ", "TS NON-LIN SW ERROR ",
    "TS NON-LIN SO ERROR ", "TS NON-LIN SG ERROR ", "TS NON-LIN SO*RS ERR",
    "MAX # OF LINEAR ITRN", "AVG # OF LINEAR ITRN", "REL LINEAR RESID    ",
    "WATER IN PLACE      ", "NET WAT ACCUMULATION", "NET WATER FLUX      ",
    "WATER FLUX RATE     ", "OIL IN PLACE        ", "NET OIL ACCUMULATION",
    "NET OIL FLUX        ", "OIL FLUX RATE       ", "GAS IN PLACE        ",
    "NET GAS ACCUMULATION", "NET GAS FLUX        ", "GAS FLUX RATE       ",
    "MAX DELTA P / DAY   ", "MAX DELTA SW / DAY  ", "MAX DELTA SO / DAY  ",
    "MAX DELTA SG / DAY  ", "MAX DELTA SO*RS/DAY ", "TIME STEP CPU TIME  ",
    "CUMULATIVE CPU TIME ", "                    "};

// Names are 16 characters, filling the A16 fields of the header and of each group line of the
// record.
const char* const GROUP[8] = {"PROD WELLS      ", "INJ WELLS       ", "PROD COMPLETIONS",
                              "INJ COMPLETIONS ", "LAYERS          ", "MAT BAL REGIONS ",
                              "FIELD           ", "QUALITY OF SOL'N"};

// Each count equals the length of the group's VARIABLES list and is written in the header as the
// number of values per entity.
const int COUNT[8] = {10, 6, 6, 3, 8, 18, 13, 28};

// Per group and position: the variable number and its unit code.
struct variable {
    // number is a 1-based index into VARIABLE; unit is written beside the name.
    int number, unit;
};
const std::vector<variable> VARIABLES[8] = {
    {{1, 23}, {2, 23}, {3, 24}, {4, 17}, {5, 17}, {6, 19}, {11, 14}, {12, 1}, {13, 3}, {15, 3}},
    {{7, 23}, {8, 24}, {9, 17}, {10, 19}, {13, 3}, {15, 3}},
    {{1, 23}, {2, 23}, {3, 24}, {11, 14}, {12, 1}, {13, 3}},
    {{7, 23}, {8, 24}, {13, 3}},
    {{1, 23}, {2, 23}, {3, 24}, {7, 23}, {8, 24}, {11, 14}, {12, 1}, {14, 3}},
    {{4, 17}, {9, 17}, {37, 17}, {38, 17}, {39, 17}, {40, 23}, {5, 17}, {41, 17}, {42, 17},
     {43, 17}, {44, 23}, {6, 19}, {10, 19}, {45, 19}, {46, 19}, {47, 19}, {48, 24}, {14, 3}},
    {{1, 23}, {2, 23}, {3, 24}, {4, 17}, {5, 17}, {6, 19}, {7, 23}, {8, 24}, {9, 17}, {10, 19},
     {11, 14}, {12, 1}, {14, 3}},
    {{16, 17}, {17, 17}, {18, 19}, {19, 16}, {20, 1}, {21, 1}, {22, 1}, {23, 3}, {24, 1},
     {25, 1}, {26, 1}, {27, 1}, {49, 1}, {50, 1}, {51, 1}, {52, 1}, {53, 1}, {28, 1}, {29, 3},
     {30, 1}, {31, 1}, {32, 1}, {33, 1}, {34, 1}, {35, 1}, {36, 1}, {54, 1}, {55, 1}}};

// The XYPLOT list item that selects group g: WELLS for 1 and 2, COMPLETIONS for 3 and 4, then
// LAYER, REGION, FIELD, SOLUTION.
const int ITEM[8] = {1, 1, 2, 2, 3, 6, 5, 7};

// g runs from 1 to 8 with no range check; ITEM turns it into the XYPLOT list item.
bool group_selected(int g) { return OUTCTL.OUTFLG(ITEM[g - 1], 5) > 0; }

}  // namespace

const char* xy_group_name(int g) { return GROUP[g - 1]; }

// The header is four parts: titles with start time, initial volumes, the number of selected
// groups, then per selected group its head and its variable names in group order 1 to 8.
void XYPLTI() {
    static const rt::Format TITLES_START("(A60/A60/F10.3,5X,A5)");
    static const rt::Format VOLUMES("(I2,5E14.7/)");
    static const rt::Format GROUPS("(I10)");
    static const rt::Format GROUP_HEAD("(A16,I10)");
    // Three name-and-unit pairs per record: the 10 producer variables take four records (3, 3, 3,
    // 1).
    static const rt::Format NAMES("(3(A20,1X,I2,1X))");
    const int iu = IOUNIT.IUXYP;
    const block::FLDSUM& f = FLDSUM;
    const block::UNITCV& u = UNITCV;

    // 1.
    rt::write(iu, TITLES_START, {TITLES.TITLE(1), TITLES.TITLE(2), SOLN.START, "KOVRA"});
    // 2.
    rt::write(iu, VOLUMES,
              {1, f.FINOIL / u.CFLVOL, f.FINWAT / u.CFLVOL, f.FINGAS / u.CFGVOL,
               (f.FPVWAT + f.FPVOIL + f.FPVGAS) / u.CFLVOL, (f.FPVOIL + f.FPVGAS) / u.CFLVOL});
    // 3. The number of groups that follow.
    int count = 0;
    // The count uses the same test as the loop below, so it equals the number of group blocks that
    // follow.
    for (int g = 1; g <= 8; ++g)
        if (group_selected(g)) ++count;
    rt::write(iu, GROUPS, {count});
    // 4.
    std::vector<rt::Arg> args;
    for (int g = 1; g <= 8; ++g) {
        if (!group_selected(g)) continue;
        // args is cleared per group and refilled with alternating name and unit code.
        rt::write(iu, GROUP_HEAD, {GROUP[g - 1], COUNT[g - 1]});
        args.clear();
        for (const variable& v : VARIABLES[g - 1]) {
            args.emplace_back(VARIABLE[v.number - 1]);
            args.emplace_back(v.unit);
        }
        rt::write(iu, NAMES, args);
    }
}

// Looks the well's current PWF up in its flow table to get a well-head pressure; a well with no
// table (IFLTAB 0) gets 0.
double xy_well_head_pressure(int w) {
    const int t = WELCTL.IFLTAB(w);
    if (t == 0) return 0.0;
    const double QW = WELRAT.QWWEL(w), QO = WELRAT.QOWEL(w), QG = WELRAT.QGWEL(w);
    double GOR = 0.0, CUT = 0.0, RATE = 0.0;
    // Producers choose ratio and rate by the table's rate type; injectors use the total rate with
    // both ratios left at 0.
    if (WELIDX.IWTYPE(w) == 1) {
        const int type = FLOTBI.IFLRTY(t);
        if (type == 6) {
            // Gas-rate table: oil-gas and water-gas ratios.
            if (QG != 0.0) {
                // A gas-rate table takes oil and water per unit of gas: QO 2, QG 100 gives 0.02;
                // with QG 0 both stay 0.
                GOR = QO / QG;
                CUT = QW / QG;
            }
            RATE = QG;
        } else {
            GOR = QO > 0.0 ? QG / QO : 0.0;
            // The cut is the water fraction of liquid: QW 30, QO 70 gives 0.3. Rate type 3 uses
            // liquid, 4 water, any other oil.
            CUT = QW + QO != 0.0 ? QW / (QW + QO) : 0.0;
            RATE = type == 3 ? QW + QO : type == 4 ? QW : QO;
        }
    } else {
        RATE = QW + QO + QG;
    }
    const block::FLOTAB& A = FLOTAB;
    const block::FLOTBI& N = FLOTBI;
    double WHP = 0.0, BHP = SOLN.PWF(w), DBDQ = 0.0;
    // Passes the slices of table t from their first entries along with its dimensions; WHP and
    // DBDQ come back from the search.
    FTSRCH(GOR, RATE, CUT, WHP, BHP, &A.FLBHP(flbhp_index(1, 1, 1, 1, t)), &A.FLRAT(1, t),
           &A.FLWHP(1, t), &A.FLGOR(1, t), &A.FLCUT(1, t), N.NFLRAT(t), N.NFLWHP(t), N.NFLGOR(t),
           N.NFLCUT(t), MXFLOX, DBDQ, w, 1);
    // The search returns -1 or -2 instead of a pressure; -1 maps to the table's last well-head
    // entry (NFLWHP(t)) and -2 to its first.
    if (WHP == -1.0) return A.FLWHP(N.NFLWHP(t), t);
    if (WHP == -2.0) return A.FLWHP(1, t);
    return WHP;
}
