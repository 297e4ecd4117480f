// ILKR: the rock-fluid-section reader.
//
// The section is a chain of thirteen steps, each a card kind that may repeat on consecutive
// lines: KRWENDP, KROENDP, KRGENDP (segregated fluids only), WATEROILPERM, WATEROILPOWER,
// WATERGASPERM (not segregated), WCONNATE, OILGASPERM, OILGASPOWER (not segregated), COREY,
// GASHYST, CRITPERM, RCOMPRESS. A line that is not the current step's card passes on to the next
// step; after the last step it belongs to the next section and is given back.
//
// Every real number goes through one holder, `last_real`, kept for the whole run: a number that
// does not read leaves the value read before it there, and that value then stands in its place
// where a card stores after a fault (end-point and power-law numbers, CRITPERM, RCOMPRESS).
#include "simulator/deck/ilkr.hpp"

#include <array>
#include <string>
#include <string_view>

#include "runtime/format.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/deck/rdbox.hpp"
#include "simulator/deck/rdtext.hpp"

namespace {

using std::string_view;

enum Step {
    KRWENDP = 1, KROENDP, KRGENDP, WATEROILPERM, WATEROILPOWER, WATERGASPERM, WCONNATE,
    OILGASPERM, OILGASPOWER, COREY, GASHYST, CRITPERM, RCOMPRESS
};

enum class Allowed { Segregated, NotSegregated, Any };

// The region texts of the REGNUM warning box, and whether that box counts.
struct StepInfo {
    string_view keyword;
    Allowed allowed;
    string_view regnum_line1;
    string_view regnum_line2;
    bool regnum_counts;
};

constexpr std::array<StepInfo, 14> STEPS{{
    {"", Allowed::Any, "", "", false},
    {"KRWENDP", Allowed::Segregated, "\"KRWENDP\" PARAMETER REGNUM ", "CANNOT BE GOTTEN FROM ", true},
    {"KROENDP", Allowed::Segregated, "\"KROENDP\" PARAMETER REGNUM ", "CANNOT BE GOTTEN FROM ", true},
    {"KRGENDP", Allowed::Segregated, "\"KRGENDP\" PARAMETER REGNUM ", "CANNOT BE GOTTEN FROM ", true},
    {"WATEROILPERM", Allowed::NotSegregated, "\"WATEROILPERM\" PARAMETER REGNUM ",
     "CANNOT BE GOTTEN FROM ", false},
    {"WATEROILPOWER", Allowed::NotSegregated, "\"WATEROILPOWER\" PARAMETER REGNUM ",
     "CANNOT BE GOTTEN FROM ", false},
    {"WATERGASPERM", Allowed::NotSegregated, "\"WATERGASPERM\" PARAMETER REGNUM ",
     "CANNOT BE GOTTEN FROM ", false},
    {"WCONNATE", Allowed::Any, "\"SWC\" PARAMETER REGNUM ", "CANNOT BE GOTTEN FROM ", false},
    {"OILGASPERM", Allowed::NotSegregated, "\"OILGASPERM\" PARAMETER REGNUM CANNOT BE ",
     "GOTTEN FROM ", false},
    {"OILGASPOWER", Allowed::NotSegregated, "\"OILGASPOWER\" PARAMETER REGNUM ",
     "CANNOT BE GOTTEN FROM ", false},
    {"COREY", Allowed::Any, "\"COREY\" PARAMETER REGNUM ", "CANNOT BE GOTTEN FROM ", false},
    {"GASHYST", Allowed::Any, "\"GASHYST\" PARAMETER REGNUM ", "CANNOT BE GOTTEN FROM ", false},
    {"CRITPERM", Allowed::Any, "\"CRITPERM\" PARAMETER REGNUM ", "CANNOT BE GOTTEN FROM ", false},
    {"RCOMPRESS", Allowed::Any, "\"RCOMPRESS\" PARAMETER REGNUM CANNOT BE ", "GOTTEN FROM ",
     false},
}};

// Table cards: the name of column 1 and the message text and end mark of columns 2 to 4.
struct TableColumn {
    string_view name;
    string_view end_mark;
};
struct TableInfo {
    string_view first;
    std::array<TableColumn, 3> column;
};
const TableInfo& table_info(int step) {
    static const TableInfo water_oil{"SW", {{{"KRW", ": "}, {"KROW", ":"}, {"PCOW", ":"}}}};
    static const TableInfo water_gas{"SW", {{{"KRW", ":"}, {"KRGW", ":"}, {"PCGW", ":"}}}};
    static const TableInfo oil_gas{"SG", {{{"KRG", ": "}, {"KROG", ": "}, {"PCOG", ": "}}}};
    return step == WATEROILPERM ? water_oil : step == WATERGASPERM ? water_gas : oil_gas;
}

// Number cards: where each number goes, (column, line) of the region's table.
struct Place {
    int column;
    int line;
};
constexpr std::array<Place, 6> WATER_ENDS{{{2, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 1}, {3, 2}}};
constexpr std::array<Place, 6> OIL_ENDS{{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {4, 1}, {4, 2}}};
constexpr std::array<Place, 5> GAS_ENDS{{{2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}}};

constexpr string_view POWER_NOT_USED = "THE RELATIVE PERMEABILITIES COME FROM THE TABLES ONLY";

constexpr std::array<string_view, 4> CRITYP_WORDS{"STONE", "OAK", "CAPNO", "SPE3"};
constexpr std::array<string_view, 3> ORDINAL{"FIRST", "SECOND", "THIRD"};

// Kept for the whole run.
double last_real = 0.0;  // the last real number read
int crit_code = 0;       // the code of the last CRITPERM card

void error_box(string_view line1) { write_reader_box(rdhead::ILKR_ERROR, line1); }
void warning_box(string_view line1, string_view line2) {
    write_reader_box(rdhead::ILKR_WARNING, line1, line2);
}
std::string gotten(string_view text) { return cat({text, token_text()}); }
std::string quoted(string_view word) { return cat({"\"", word, "\""}); }

// Pops a real into the holder; `v` receives what the holder then has.
int pop_real(double& v) {
    const int st = IPOPFL(last_real);
    v = last_real;
    return st;
}

// REGNUM of a card. `region` receives the region to fill, 0 when the card must store nothing;
// `number` the number the card named (for the region text of a table).
void read_region(int step, int NKR, int& status, int& region, int& number) {
    const StepInfo& info = STEPS[step];
    int r = 1;
    const int st = IPOPIN(r);
    region = number = 1;
    if (st == 4) return;
    if (st == 2) {
        warning_box(info.regnum_line1, gotten(info.regnum_line2));
        if (info.regnum_counts) status = 2;
        return;
    }
    if (r > NKR) {
        error_box("REGION NUMBER EXCEEDS SPECIFIED MAXIMUM");
        status = 2;
        region = number = NKR;
    } else if (r < 1) {
        error_box("REGION NUMBER EXCEEDS SPECIFIED MAXIMUM");
        status = 2;
        region = 0;
        number = r;
    } else {
        region = number = r;
    }
}

struct Args {
    int NKR, MXROW;
    rt::View3<double> KRWTAB, KRGTAB;
    rt::View1<double> RCOMP, REFP;
    rt::View1<int> KRWROW, KRGROW, ICRTYP;
    rt::View2<double> KRCOEF;
    rt::View1<double> SWC, CR1, CR2;
    int& IWOFRM;
    int& IGOFRM;
};

// A table card (WATEROILPERM, WATERGASPERM, OILGASPERM). False at the end of the deck;
// otherwise the line that ended the table is current, at column 1.
bool read_table_card(int step, Args& a, int& status) {
    if (step == WATEROILPERM) a.IWOFRM = 1;
    if (step == OILGASPERM) a.IGOFRM = 1;
    int region = 0, number = 0;
    read_region(step, a.NKR, status, region, number);
    const std::string region_text = rt::fmt_i(number, 2);
    const std::string name(STEPS[step].keyword);
    const TableInfo& info = table_info(step);
    rt::View3<double> table = step == OILGASPERM ? a.KRGTAB : a.KRWTAB;
    rt::View1<int> count = step == OILGASPERM ? a.KRGROW : a.KRWROW;

    int lines = 0;
    double prev = 0.0;
    bool have_prev = false;
    for (;;) {
        if (IGETLN() == 6) return false;
        ++lines;
        const std::string line_text = rt::fmt_i(lines, 2);
        const bool fits = region > 0 && lines <= a.MXROW;
        if (region > 0 && lines == a.MXROW + 1) {
            error_box(cat({name, " TABLE: TOO MANY LINES FOR REGION ", region_text}));
            status = 2;
        }

        double v = 0.0;
        const int st = pop_real(v);
        if (st == 2) {  // not a number: the table has ended at this line
            if (region > 0) count(region) = lines - 1;
            LINBUF.ICOL = 1;
            return true;
        }
        if (st == 4) {
            error_box(cat({"BLANK LINE IN ", name, " TABLE FOR REGION ", region_text}));
        } else {
            if (fits) table(1, lines, region) = v;
            if (have_prev && v <= prev) {
                error_box(cat({name, " TABLE: ", info.first, " AT LINE ", line_text, " NOT INCREASING"}));
                status = 2;
            }
            prev = v;
            have_prev = true;
        }

        for (int c = 2; c <= 4; ++c) {
            const TableColumn& col = info.column[c - 2];
            const std::string text = cat({name, " TABLE: ", col.name, " AT LINE ", line_text});
            const int sc = pop_real(v);
            if (sc == 4) {
                error_box(cat({text, " MISSING"}));
                status = 2;
            } else if (sc == 2) {
                warning_box(cat({text, col.end_mark}), cat({token_text(), " NOT RECOGNIZED"}));
                status = 2;
            } else if (fits) {
                table(c, lines, region) = v;
            }
        }
    }
}

// An end-point or power-law card and its line of numbers. False at the end of the deck.
bool read_number_card(int step, Args& a, int& status) {
    if (step == WATEROILPOWER) a.IWOFRM = 2;
    if (step == OILGASPOWER) a.IGOFRM = 2;
    int region = 0, number = 0;
    read_region(step, a.NKR, status, region, number);
    if (IGETLN() == 6) return false;

    std::span<const Place> places = WATER_ENDS;
    rt::View3<double> table = a.KRWTAB;
    if (step == KROENDP) places = OIL_ENDS;
    if (step == KRGENDP || step == OILGASPOWER) {
        places = GAS_ENDS;
        table = a.KRGTAB;
    }
    if (region > 0) {
        if (step == KRWENDP) a.KRWROW(region) += 1;
        if (step == KROENDP) a.KRWROW(region) += 2;
        if (step == KRGENDP) a.KRGROW(region) = 1;
    }

    const std::string name = quoted(STEPS[step].keyword);
    const bool power = step == WATEROILPOWER || step == OILGASPOWER;
    for (const Place& p : places) {
        double v = 0.0;
        const int st = pop_real(v);
        if (st == 4) {
            error_box(cat({"REQUIRED ", name, " PARAMETER IS MISSING"}));
            status = 2;
            continue;
        }
        if (st == 2) {  // the value read before it stands in its place
            warning_box(cat({name, " PARAMETER CANNOT BE "}), gotten("GOTTEN FROM "));
            status = 2;
        }
        if (region > 0 && p.line <= a.MXROW && !power) table(p.column, p.line, region) = v;
    }
    // The curves come from the tables alone: the power-law numbers are read and checked, and a
    // table of the region keeps its values.
    if (power) warning_box(cat({name, " CARD: ITS NUMBERS ARE NOT USED;"}), POWER_NOT_USED);
    return IGETLN() != 6;
}

// A coefficient of WCONNATE, COREY or GASHYST: false (after the box) when it did not read.
bool read_coefficient(double& v, string_view not_found, string_view cannot, int& status) {
    const int st = pop_real(v);
    if (st == 4) error_box(not_found);
    if (st == 2) warning_box(cannot, gotten("GOTTEN FROM "));
    if (st != 0) status = 2;
    return st == 0;
}

void read_wconnate(Args& a, int& status) {
    double swc = 0.0;
    if (!read_coefficient(swc, "\"WCONNATE\" PARAMETER SWC NOT FOUND",
                          "\"WCONNATE\" PARAMETER SWC CANNOT BE ", status)) {
        return;
    }
    int region = 0, number = 0;
    read_region(WCONNATE, a.NKR, status, region, number);
    if (region > 0) a.SWC(region) = swc;
}

void read_corey(Args& a, int& status) {
    a.IGOFRM = a.IGOFRM + 3;
    std::array<double, 2> c{};
    for (int i = 0; i < 2; ++i) {
        if (!read_coefficient(c[i], cat({"\"COREY\" ", ORDINAL[i], " PARAMETER COEFF NOT FOUND"}),
                              cat({"\"COREY\" ", ORDINAL[i], " COEFF CANNOT BE "}), status)) {
            return;
        }
    }
    int region = 0, number = 0;
    read_region(COREY, a.NKR, status, region, number);
    if (region > 0) {
        a.KRCOEF(2, region) = c[0];
        a.KRCOEF(3, region) = c[1];
    }
}

void read_gashyst(Args& a, int& status) {
    std::array<double, 3> c{};
    for (int i = 0; i < 3; ++i) {
        if (!read_coefficient(c[i], cat({"\"GASHYST\" ", ORDINAL[i], " COEFF NOT FOUND"}),
                              cat({"\"GASHYST\" ", ORDINAL[i], " COEFF CANNOT BE "}), status)) {
            return;
        }
    }
    int region = 0, number = 0;
    read_region(GASHYST, a.NKR, status, region, number);
    if (region > 0) {
        for (int i = 1; i <= 3; ++i) a.KRCOEF(i, region) = c[i - 1];
    }
}

void read_critperm(Args& a, int& status) {
    std::string word;
    int nchar = 0;
    if (IPOPST(word, nchar, 134) == 4) {
        error_box("REQUIRED \"CRITPERM\" PARAMETER CRITYP NOT FOUND");
        status = 2;
    } else if (const int code = ICHLST(word, CRITYP_WORDS); code == 0) {
        error_box("INVALID \"CRITYP\" PARAMETER SPECIFIED");
        status = 2;
    } else {
        crit_code = code;
        if (code == 1 || code == 4) a.ICRTYP(1) = code;
    }
    if (crit_code != 2 && crit_code != 3) return;

    double cr1 = 0.0, cr2 = 0.0;
    if (pop_real(cr1) != 0) {
        warning_box("\"CRITPERM\" PARAMETER CR1 CANNOT BE ", gotten("GOTTEN FROM "));
        status = 2;
    }
    if (pop_real(cr2) != 0) {
        warning_box("\"CRITPERM\" PARAMETER CR2 CANNOT BE ", gotten("GOTTEN FROM "));
        status = 2;
    }
    int region = 0, number = 0;
    read_region(CRITPERM, a.NKR, status, region, number);
    if (region > 0) {
        a.ICRTYP(region) = crit_code;
        a.CR1(region) = cr1;
        a.CR2(region) = cr2;
    }
}

void read_rcompress(Args& a, int& status) {
    double rcomp = 0.0, refp = 0.0;
    if (pop_real(rcomp) != 0) {
        warning_box("\"RCOMPRESS\" PARAMETER RCOMP CANNOT BE ", gotten("GOTTEN FROM "));
        status = 2;
    }
    if (pop_real(refp) != 0) {
        warning_box("\"RCOMPRESS\" PARAMETER REFP CANNOT BE ", gotten("GOTTEN FROM "));
        status = 2;
    }
    int region = 0, number = 0;
    read_region(RCOMPRESS, a.NKR, status, region, number);
    if (region > 0) {
        a.RCOMP(region) = rcomp;
        a.REFP(region) = refp;
    }
}

}  // namespace

int ILKR(int NKR, int MXROW, rt::View3<double> KRWTAB, rt::View3<double> KRGTAB,
         rt::View1<double> RCOMP, rt::View1<double> REFP, rt::View1<int> KRWROW,
         rt::View1<int> KRGROW, rt::View1<int> ICRTYP, rt::View2<double> KRCOEF,
         rt::View1<double> SWC, rt::View1<double> CR1, rt::View1<double> CR2, int& IWOFRM,
         int& IGOFRM) {
    Args a{NKR, MXROW, KRWTAB, KRGTAB, RCOMP, REFP, KRWROW, KRGROW, ICRTYP, KRCOEF, SWC, CR1, CR2,
           IWOFRM, IGOFRM};
    int status = 0;
    for (int r = 1; r <= NKR; ++r) KRWROW(r) = KRGROW(r) = 0;
    IWOFRM = 0;
    IGOFRM = 0;
    const bool segregated = LINBUF.IFDCPY == 2;

    if (IGETLN() == 6) return 6;
    for (int step = KRWENDP; step <= RCOMPRESS; ++step) {
        if (step == GASHYST) KRCOEF(1, 1) = 0.0;
        if (step == CRITPERM) {
            for (int r = 1; r <= NKR; ++r) ICRTYP(r) = 0;
        }
        const StepInfo& info = STEPS[step];
        if (info.allowed == Allowed::Segregated && !segregated) continue;
        if (info.allowed == Allowed::NotSegregated && segregated) continue;

        while (take_card(info.keyword)) {
            switch (step) {
                case WATEROILPERM:
                case WATERGASPERM:
                case OILGASPERM:
                    // The line that ended the table is compared next, without a new read.
                    if (!read_table_card(step, a, status)) return 6;
                    continue;
                case KRWENDP:
                case KROENDP:
                case KRGENDP:
                case WATEROILPOWER:
                case OILGASPOWER:
                    if (!read_number_card(step, a, status)) return 6;
                    continue;
                case WCONNATE: read_wconnate(a, status); break;
                case COREY: read_corey(a, status); break;
                case GASHYST: read_gashyst(a, status); break;
                case CRITPERM: read_critperm(a, status); break;
                case RCOMPRESS: read_rcompress(a, status); break;
            }
            if (IGETLN() == 6) return 6;
        }
    }
    give_line_back();
    return status;
}
