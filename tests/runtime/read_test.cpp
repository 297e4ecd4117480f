// Reading with a layout (columns, implied decimals, blanks) and free-format reading.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/runtime.hpp"
#include "tests/runtime/temp_dir.hpp"

using rt_test::spit;
using rt_test::TempDir;

TEST(FormatRead, RealFields) {
    struct Case {
        const char* layout;
        const char* record;
        int status;
        double value;
    };
    const Case cases[] = {
        {"(F10.6)", "    500000", 0, 0.5},         // d implied decimals
        {"(F10.6)", "          ", 0, 0.0},         // all blank
        {"(F10.6)", "", 0, 0.0},                   // short record: padded
        {"(F10.6)", "   1.5    ", 0, 1.5},         // a point overrides d
        {"(F10.2)", " 1 2 3 4  ", 0, 12.34},       // blanks inside ignored
        {"(F10.2)", "  -125    ", 0, -1.25},
        {"(E10.3)", "  1.5E3   ", 0, 1500.0},
        {"(E10.3)", "  1.5D3   ", 0, 1500.0},
        {"(E10.3)", "  1.5+3   ", 0, 1500.0},
        {"(E10.3)", " -2.5e-1  ", 0, -0.25},
        {"(F10.1)", "    15E1  ", 0, 15.0},        // 1.5 from d, times 10
        {"(F5.0)", "  .5 ", 0, 0.5},
        {"(F5.2)", "12345678", 0, 123.45},         // the field's own columns only
        {"(1X,F3.1)", "9123", 0, 12.3},
        {"(F5.2)", " +.  ", 2, 0.0},
        {"(F10.3)", "   abc    ", 2, 0.0},
        {"(F10.3)", "   1.5E   ", 2, 0.0},
        {"(F10.3)", "  1.2.3   ", 2, 0.0},
        {"(I5)", "   42", 0, 42.0},                // an I field into a real
    };
    for (const Case& c : cases) {
        double v = -7.0;
        EXPECT_EQ(rt::read(c.record, rt::Format(c.layout), {v}), c.status) << c.layout << " [" << c.record << "]";
        if (c.status == 0) {
            EXPECT_EQ(v, c.value) << c.layout << " [" << c.record << "]";
        }
    }
}

TEST(FormatRead, IntegerTextAndMixedFields) {
    int a = -1, b = -1, c = -1;
    std::string s, u;
    double x = -1;
    EXPECT_EQ(rt::read("  12 3 -7", rt::Format("(I4,I2,I3)"), {a, b, c}), 0);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, -7);
    EXPECT_EQ(rt::read("WELL-1    12.5", rt::Format("(A10,F4.1)"), {s, x}), 0);
    EXPECT_EQ(s, "WELL-1    ");
    EXPECT_EQ(x, 12.5);
    EXPECT_EQ(rt::read("AB", rt::Format("(A4,I3,A)"), {s, a, u}), 0);  // padded with blanks
    EXPECT_EQ(s, "AB  ");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(u, "");
    EXPECT_EQ(rt::read("KEY rest of it", rt::Format("(A3,1X,A)"), {s, u}), 0);
    EXPECT_EQ(u, "rest of it");
    EXPECT_EQ(rt::read("1.5", rt::Format("(I3)"), {a}), 2);
    EXPECT_EQ(rt::read("99999999999", rt::Format("(I11)"), {a}), 2);
    EXPECT_EQ(rt::read("12345", rt::Format("(I2,I2)"), {a, b}), 0);  // values left over are ignored
    EXPECT_EQ(b, 34);
    EXPECT_EQ(rt::read("x", rt::Format("(A1,/,A1)"), {s, u}), 1);  // no second record
}

TEST(FormatRead, RecordsFromAUnit) {
    TempDir t;
    spit(t.file("in.txt"), "  1  2\r\n  3  4\n  5\nnext\n");
    ASSERT_EQ(rt::open(71, t.file("in.txt"), rt::Form::Text, rt::Position::Read), 0);
    int v[5] = {};
    // The layout starts again on a new record until every value is read.
    EXPECT_EQ(rt::read(71, rt::Format("(2I3)"), {v[0], v[1], v[2], v[3], v[4]}), 0);
    EXPECT_EQ(v[4], 5);
    std::string s;
    EXPECT_EQ(rt::read(71, rt::Format("(A)"), {s}), 0);
    EXPECT_EQ(s, "next");
    EXPECT_EQ(rt::read(71, rt::Format("(A)"), {s}), 1);
    rt::rewind(71);
    int a = 0, b = 0;
    EXPECT_EQ(rt::read(71, rt::Format("(I3/I3)"), {a, b}), 0);  // '/' takes the next record
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(rt::read(71, rt::Format("(I3)"), {a}), 0);
    EXPECT_EQ(a, 5);
    rt::close(71);
}

TEST(FreeRead, ValuesFromOneRecord) {
    struct Case {
        const char* record;
        int status;
        int i1, i2;
        double d;
        std::string s;
    };
    const Case cases[] = {
        {"1 2 3.5 w", 0, 1, 2, 3.5, "w"},
        {"1,2,3.5,w", 0, 1, 2, 3.5, "w"},
        {" 1 , 2 ,  3.5 ,w  rest ignored", 0, 1, 2, 3.5, "w"},
        {"1,,3.5,w", 0, 1, -1, 3.5, "w"},          // a null value leaves its receiver
        {",2,1.5D3,w", 0, -1, 2, 1500.0, "w"},
        {"2*7 1.5e3 'a b'", 0, 7, 7, 1500.0, "a b"},
        {"1 2*,'it''s'", 0, 1, -1, -1.0, "it's"},
        {"1 2 / 9 9", 0, 1, 2, -1.0, "old"},       // '/' ends the read
        {"-3 +4 -.5 \"q\"", 0, -3, 4, -0.5, "q"},
        {"1 2 1+3 x", 0, 1, 2, 1000.0, "x"},
        {"1 2", 1, 1, 2, -1.0, "old"},             // too few values: end of the text
        {"1.5 2 3 w", 2, -1, -1, -1.0, "old"},      // not an integer
        {"1 2 abc w", 2, 1, 2, -1.0, "old"},
        {"1 2 'x' w", 2, 1, 2, -1.0, "old"},
        {"99999999999999999999999*45 1 2 w", 2, -1, -1, -1.0, "old"},  // repeat count out of range
        {"0*4 1 2 w", 2, -1, -1, -1.0, "old"},                         // zero repeat count
    };
    for (const Case& c : cases) {
        int i1 = -1, i2 = -1;
        double d = -1.0;
        std::string s = "old";
        EXPECT_EQ(rt::read_free(c.record, {i1, i2, d, s}), c.status) << c.record;
        EXPECT_EQ(i1, c.i1) << c.record;
        EXPECT_EQ(i2, c.i2) << c.record;
        EXPECT_EQ(d, c.d) << c.record;
        EXPECT_EQ(s, c.s) << c.record;
    }
}

TEST(FreeRead, AcrossRecordsOfAUnit) {
    TempDir t;
    spit(t.file("f.txt"), "1, 2\r\n3\r\nskip me\r\n\r\n   \r\n7 8 9\r\n10\r\n");
    ASSERT_EQ(rt::open(72, t.file("f.txt"), rt::Form::Text, rt::Position::Read), 0);
    int a = 0, b = 0, c = 0;
    EXPECT_EQ(rt::read_free(72, {a, b, c}), 0);  // two records
    EXPECT_EQ(c, 3);
    EXPECT_EQ(rt::read_free(72, {}), 0);  // passes over one record
    EXPECT_EQ(rt::read_free(72, {a}), 0);  // blank records hold no values
    EXPECT_EQ(a, 7);                       // ... and 8 9 are ignored
    EXPECT_EQ(rt::read_free(72, {a, b}), 1);
    EXPECT_EQ(a, 10);
    rt::close(72);
}
