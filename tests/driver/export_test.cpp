// The export reader: cells layer by layer, oil saturation 1 - Sw, the injector's pressure and
// the first ncol values of every producer record.
#include <gtest/gtest.h>

#include "driver/driver.hpp"
#include "driver/parametr.hpp"
#include "runtime/format.hpp"
#include "tests/driver/case_files.hpp"

using namespace tcase;

namespace {

// An export of a 2 x 2 x 2 grid with `wells` wells in the simulator's layout.
std::string export_text(int wells, double wide_liquid = 0.0) {
    static const rt::Format I10("(I10)"), F12("(F12.3)"), F8("(F8.4)"), COUNT("(A16,I5)"),
        A12("(A12)"), A45("(A45)"), RATES("(10F12.3)");
    std::vector<std::string> r;
    r.push_back(rt::format1(I10, {30}));
    for (int n = 1; n <= 8; ++n) r.push_back(rt::format1(F12, {2000.0 + n}));
    for (int n = 1; n <= 8; ++n) r.push_back(rt::format1(F8, {0.1 * n}));
    r.push_back(rt::format1(COUNT, {"Number of Wells ", wells}));
    r.push_back(rt::format1(A12, {"     PWF    "}));
    r.push_back(rt::format1(F12, {3456.789}));
    r.push_back(rt::format1(A45, {"   QW           QL       QO          PWF"}));
    for (int w = 1; w <= wells - 1; ++w) {
        const double ql = (w == 2 && wide_liquid != 0.0) ? wide_liquid : 30.0 * w;
        r.push_back(rt::format1(RATES, {10.0 * w, ql, 20.0 * w, 500.0 + w}));
    }
    std::string s;
    for (const std::string& x : r) s += x + "\r\n";
    return s;
}

void set_grid(int nwell) {
    PARAMETR& p = parametr;
    p.nx = 2;
    p.ny = 2;
    p.nz = 2;
    p.nxy = 4;
    p.nxyz = 8;
    p.nwell = nwell;
    p.ncol = 3;
    p.nsim = 13;
    last_deck = {30.0, nwell};  // the deck of the run: TIME  30.0 and `nwell` wells
}

}  // namespace

TEST(Export, ReadsCellsAndWells) {
    temp_dir dir;
    in_dir here(dir.path);
    set_grid(5);
    write_text("PreSatDataL.dat", export_text(5, 12345678.9));
    darray<double> soil_lyr, pres_lyr, sim;
    soil_lyr.allocate(2, 4);
    pres_lyr.allocate(2, 4);
    sim.allocate(13, 3);
    READRESULT_OBSVTIME(soil_lyr, pres_lyr, sim, 2, 3);
    for (int k = 1; k <= 2; ++k)
        for (int l = 1; l <= 4; ++l) {
            const int n = (k - 1) * 4 + l;
            EXPECT_EQ(pres_lyr(k, l), 2000.0 + n);
            EXPECT_DOUBLE_EQ(soil_lyr(k, l), 1.0 - 0.1 * n);
        }
    EXPECT_EQ(sim(1, 2), 3456.789);
    for (int w = 1; w <= 4; ++w) {
        EXPECT_EQ(sim(1 + (w - 1) * 3 + 1, 2), 10.0 * w);
        // The liquid rate of producer 2 fills its 12 columns: still read whole.
        EXPECT_EQ(sim(1 + (w - 1) * 3 + 2, 2), w == 2 ? 12345678.9 : 30.0 * w);
        EXPECT_EQ(sim(1 + (w - 1) * 3 + 3, 2), 20.0 * w);
    }
    for (int row = 1; row <= 13; ++row) {
        EXPECT_EQ(sim(row, 1), 0.0);  // other members untouched
        EXPECT_EQ(sim(row, 3), 0.0);
    }
}

TEST(Export, OneWellReadsOnlyTheInjector) {
    temp_dir dir;
    in_dir here(dir.path);
    set_grid(1);
    write_text("PreSatDataL.dat", export_text(1));
    darray<double> soil_lyr, pres_lyr, sim;
    soil_lyr.allocate(2, 4);
    pres_lyr.allocate(2, 4);
    sim.allocate(13, 1);
    READRESULT_OBSVTIME(soil_lyr, pres_lyr, sim, 1, 1);
    EXPECT_EQ(sim(1, 1), 3456.789);
    for (int row = 2; row <= 13; ++row) EXPECT_EQ(sim(row, 1), 0.0);
    EXPECT_DOUBLE_EQ(soil_lyr(2, 4), 1.0 - 0.8);
}

TEST(Export, ShortExportStops) {
    temp_dir dir;
    in_dir here(dir.path);
    set_grid(5);
    std::string text = export_text(5);
    text.resize(text.find("Number of Wells"));
    write_text("PreSatDataL.dat", text);
    darray<double> soil_lyr, pres_lyr, sim;
    soil_lyr.allocate(2, 4);
    pres_lyr.allocate(2, 4);
    sim.allocate(13, 1);
    EXPECT_EXIT(READRESULT_OBSVTIME(soil_lyr, pres_lyr, sim, 1, 1), testing::ExitedWithCode(1),
                "^assimctl: corrupted export of member 1: \"PreSatDataL\\.dat\" ends before record 18 \\(the well "
                "count\\)\r\n$");
}

namespace {

// `text` with its record `n` (1-based) replaced by `record`.
std::string replaced(std::string text, int n, const std::string& record) {
    std::size_t start = 0;
    for (int r = 1; r < n; ++r) start = text.find("\r\n", start) + 2;
    return text.replace(start, text.find("\r\n", start) - start, record);
}

// `text` with the characters that an extended regular expression reads as operators escaped.
std::string literal(const std::string& text) {
    std::string r;
    for (char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) r += '\\';
        r += c;
    }
    return r;
}

// Why a real of the export that does not read as KOVRA_RUN writes one is refused.
const std::string NOT_WRITTEN = "not a number as KOVRA_RUN writes one (digits with a decimal point)";

// Reads the 5-cell export, its record `record` replaced by `text`, as member `member`'s: the run
// stops with "corrupted export of member M: record R of "PreSatDataL.dat" (`what`) `why`".
void expect_corrupted(int record, const std::string& text, int member, const std::string& what,
                      const std::string& why) {
    SCOPED_TRACE(std::to_string(record) + ": \"" + text + "\"");
    temp_dir dir;
    in_dir here(dir.path);
    set_grid(5);
    write_text("PreSatDataL.dat", replaced(export_text(5), record, text));
    darray<double> soil_lyr, pres_lyr, sim;
    soil_lyr.allocate(2, 4);
    pres_lyr.allocate(2, 4);
    sim.allocate(13, 3);
    std::string message = "^";
    message += literal("assimctl: corrupted export of member " + std::to_string(member) + ": record " +
                       std::to_string(record) + " of \"PreSatDataL.dat\" (" + what + ") " + why);
    message += "\r\n$";
    EXPECT_EXIT(READRESULT_OBSVTIME(soil_lyr, pres_lyr, sim, member, 3), testing::ExitedWithCode(1), message);
}

}  // namespace

// A value that is not finite can only come from a corrupted export: the run stops naming the
// member, the file and the record. Records: 1 time, 2-9 pressures, 10-17 saturations, 20 the
// injector's pressure, 22-25 the producers.
TEST(Export, ValueNotFiniteStops) {
    struct bad {
        int record;
        const char* text;
        const char* what;
        const char* value;
    };
    const bad cases[] = {
        {3, "         NaN", "a cell pressure", "NaN"},
        {9, "   -Infinity", "a cell pressure", "-Infinity"},
        {12, "     Inf", "a cell water saturation", "Inf"},
        {20, "    1.0E400", "the injector's bottom-hole pressure", "1.0E400"},
        {23, "      20.000         NaN      40.000     502.000", "a producer's rates", "NaN"},
        {25, "      40.000     120.000   -1.0E9999     504.000", "a producer's rates", "-1.0E9999"},
    };
    for (const bad& b : cases)
        expect_corrupted(b.record, b.text, 2, b.what, std::string("holds \"") + b.value + "\", not a finite number");
}

// Every finite value written with a decimal point, and an E exponent or none, is taken as written,
// however far it lies from a sensible one.
TEST(Export, FiniteValuesAreTaken) {
    temp_dir dir;
    in_dir here(dir.path);
    set_grid(5);
    // Producer 1's three rates and its pressure in their 12-column fields.
    std::string text =
        replaced(replaced(export_text(5), 2, "1.E300"), 22, "     1.0E300  -1.797E308  0.00000001     501.000");
    text = replaced(replaced(replaced(text, 3, " 0.1234E+05"), 10, "      .5"), 20, "     +3011.");
    text = replaced(text, 23, "      -0.000   1.5E-0003      40.000     502.000");
    write_text("PreSatDataL.dat", text);
    darray<double> soil_lyr, pres_lyr, sim;
    soil_lyr.allocate(2, 4);
    pres_lyr.allocate(2, 4);
    sim.allocate(13, 1);
    READRESULT_OBSVTIME(soil_lyr, pres_lyr, sim, 1, 1);
    EXPECT_EQ(pres_lyr(1, 1), 1e300);
    EXPECT_EQ(pres_lyr(1, 2), 12340.0);
    EXPECT_EQ(soil_lyr(1, 1), 0.5);
    EXPECT_EQ(sim(1, 1), 3011.0);
    EXPECT_EQ(sim(2, 1), 1e300);
    EXPECT_EQ(sim(3, 1), -1.797e308);
    EXPECT_EQ(sim(4, 1), 1e-8);
    EXPECT_EQ(sim(5, 1), 0.0);  // producer 2 as written
    EXPECT_EQ(sim(6, 1), 1.5e-3);
    EXPECT_EQ(sim(7, 1), 40.0);
}

// A field a Fortran read would take as another number than it shows, or as a number where it
// shows none, is not a number as KOVRA_RUN writes one: a producer's field (record 23, its liquid
// rate), the injector's record (20) and a cell's (4) stop the run naming the record and the text,
// where "24" used to be read as 0.024, "1 2" as 0.001, "1D2" and "1+2" as 0.1, "1.5-3" as
// 0.0015, "E5" and "-" as 0, and "1E309" passed and printed asterisks in the result series.
TEST(Export, FieldsNotWrittenAsKovraRunWritesThemStop) {
    struct form {
        const char* text;
        std::string why;  // after "holds "TEXT", "
    };
    const char* const NOT_FINITE = "not a finite number";
    const form forms[] = {
        {"24", NOT_WRITTEN},  {"1 2", NOT_WRITTEN},    {"1D2", NOT_WRITTEN},       {"1.0D2", NOT_WRITTEN},
        {"1+2", NOT_WRITTEN}, {"1.5-3", NOT_WRITTEN},  {"E5", NOT_WRITTEN},        {"-", NOT_WRITTEN},
        {".", NOT_WRITTEN},   {"1.5E", NOT_WRITTEN},   {"1.5e3", NOT_WRITTEN},     {"1E309", NOT_WRITTEN},
        {"-1.5E+", NOT_WRITTEN}, {"1.0E309", NOT_FINITE}, {"Inf", NOT_FINITE}, {"NaN", NOT_FINITE},
    };
    const auto right = [](const std::string& t) { return std::string(12 - t.size(), ' ') + t; };
    for (const form& f : forms) {
        const std::string why = std::string("holds \"") + f.text + "\", " + f.why;
        expect_corrupted(23, "      20.000" + right(f.text) + "      40.000     502.000", 1, "a producer's rates", why);
        // A blank splits a record of one value into two.
        if (std::string_view(f.text).find(' ') != std::string_view::npos) continue;
        expect_corrupted(20, right(f.text), 1, "the injector's bottom-hole pressure", why);
        expect_corrupted(4, right(f.text), 1, "a cell pressure", why);
    }
    expect_corrupted(20, right("1 2"), 1, "the injector's bottom-hole pressure", "holds 2 values, not 1");
    // The time is a whole number (I10): a point or an exponent is not what KOVRA_RUN writes there.
    for (const char* t : {"30.0", "3E1", "-", "+"})
        expect_corrupted(1, right(t), 1, "the run's end time",
                         std::string("holds \"") + t + "\", not a number as KOVRA_RUN writes one (digits)");
}

// Every record the reader takes holds exactly the values KOVRA_RUN writes there, each a number:
// a record of fewer or more values, or a value that does not read whole as a number, stops the
// run naming the member, the record and what it holds, where a free-format read would have taken
// the missing values as zeros, passed over a blank record or left the extra values unread.
TEST(Export, RecordsHoldExactlyTheirValues) {
    struct bad {
        int record;
        const char* text;
        const char* what;
        std::string why;
    };
    const char* const RATES = "a producer's rates";
    const bad cases[] = {
        {22, "      10.000", RATES, "holds 1 value, not 4"},
        {23, "      20.000      60.000      40.000", RATES, "holds 3 values, not 4"},
        {24, "      30.000      90.000      60.000     503.000       1.000", RATES, "holds 5 values, not 4"},
        {25, "      40.000                  80.000     504.000", RATES,
         "holds a blank field among 4 fields of 12 columns"},
        {22, "", RATES, "holds 0 values, not 4"},
        {23, "      20.000       1,500      40.000     502.000", RATES, "holds \"1,500\", " + NOT_WRITTEN},
        {24, "      30.000      90.000      60.0.0     503.000", RATES, "holds \"60.0.0\", " + NOT_WRITTEN},
        {25, "      40.000     120.000      80.000************", RATES, "holds \"************\", " + NOT_WRITTEN},
        {1, "        30           7", "the run's end time", "holds 2 values, not 1"},
        {3, "", "a cell pressure", "holds 0 values, not 1"},
        {3, "    2002.000    2003.000", "a cell pressure", "holds 2 values, not 1"},
        {4, "       1.0.0", "a cell pressure", "holds \"1.0.0\", " + NOT_WRITTEN},
        {5, "2*2004.000", "a cell pressure", "holds \"2*2004.000\", " + NOT_WRITTEN},
        {12, "     1,5", "a cell water saturation", "holds \"1,5\", " + NOT_WRITTEN},
        {13, "  0.5000  0.6000", "a cell water saturation", "holds 2 values, not 1"},
        {20, "************", "the injector's bottom-hole pressure", "holds \"************\", " + NOT_WRITTEN},
        {20, "", "the injector's bottom-hole pressure", "holds 0 values, not 1"},
        {18, "Number of Wells     5    5", "the well count", "is not \"Number of Wells \" and a number"},
    };
    for (const bad& b : cases) expect_corrupted(b.record, b.text, 3, b.what, b.why);
}
