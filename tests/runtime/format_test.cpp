// The field-notation writer: the layout's course (early end, reversion, slashes, groups),
// the most used number forms, refusals, unit output, and the free form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "runtime/runtime.hpp"
#include "tests/runtime/temp_dir.hpp"

using rt_test::slurp;
using rt_test::TempDir;
using Recs = std::vector<std::string>;

TEST(FormatFields, NamedForms) {
    EXPECT_EQ(rt::format1(rt::Format("(E14.7)"), {12.34567}), " 0.1234567E+02");
    EXPECT_EQ(rt::format1(rt::Format("(F7.0)"), {365}), "   365.");
    // I3 cannot hold the 4 digits of 1000, so the whole field becomes asterisks.
    EXPECT_EQ(rt::format1(rt::Format("(I3)"), {1000}), "***");
    // 999.95 rounds to 1000.0, which needs 6 characters in a 5-wide field.
    EXPECT_EQ(rt::format1(rt::Format("(F5.1)"), {999.95}), "*****");
    EXPECT_EQ(rt::format1(rt::Format("(F4.2)"), {0.5}), "0.50");  // a 0 before the point with room
    EXPECT_EQ(rt::format1(rt::Format("(F3.2)"), {0.5}), ".50");   // and without
    EXPECT_EQ(rt::format1(rt::Format("(F4.0)"), {2.5}), "  2.");
    // The minus sign stays even though the value rounds to zero.
    EXPECT_EQ(rt::format1(rt::Format("(F6.1)"), {-0.04}), "  -0.0");
    // With a three-digit exponent the E is dropped so the field keeps its width of 12.
    EXPECT_EQ(rt::format1(rt::Format("(E12.5)"), {1.0e100}), " 0.10000+101");
    EXPECT_EQ(rt::fmt_i(-42, 5), "  -42");
    EXPECT_EQ(rt::fmt_f(1.5, 6, 2), "  1.50");
    EXPECT_EQ(rt::fmt_e(-1.5, 11, 4), "-0.1500E+01");
    // G with a value in range writes it as F and pads 4 trailing blanks where an exponent would
    // go.
    EXPECT_EQ(rt::fmt_g(1.5, 10, 3), "  1.50    ");
    EXPECT_EQ(rt::fmt_a("AB", 4), "  AB");
    // Short text is right-justified; long text keeps its first w characters.
    EXPECT_EQ(rt::fmt_a("ABCDEF", 4), "ABCD");
}

TEST(FormatLayout, CourseOfTheLayout) {
    struct Case {
        const char* layout;
        std::vector<rt::Arg> args;
        Recs out;
    };
    // 20 values alternating name and number, so 10 pairs in all.
    std::vector<rt::Arg> pairs;
    const char* names[10] = {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10"};
    for (int k = 0; k < 10; ++k) {
        pairs.emplace_back(names[k]);
        pairs.emplace_back(k + 1);
    }
    // The expected text for one group pass: the name right-justified in 20 characters, a blank,
    // I2, then a blank.
    auto pair = [](const char* name, int v) { return rt::fmt_a(name, 20) + " " + rt::fmt_i(v, 2) + " "; };
    const Case cases[] = {
        // Reversion to the last top-level group, 3 pairs a record, the trailing blank kept.
        {"(3(A20,1X,I2,1X))", pairs,
         {pair("P1", 1) + pair("P2", 2) + pair("P3", 3), pair("P4", 4) + pair("P5", 5) + pair("P6", 6),
          pair("P7", 7) + pair("P8", 8) + pair("P9", 9), pair("P10", 10)}},
        // Early end: literal text before the first field without a value, nothing after.
        {"(I3,' a',I3,' b')", {5}, {"  5 a"}},
        {"(I3/I3)", {5}, {"  5", ""}},
        {"(I3)", {}, {""}},
        {"(' a',I3)", {}, {" a"}},
        // Slashes.
        {"(/I3)", {5}, {"", "  5"}},
        {"(I3/)", {5}, {"  5", ""}},
        {"(I3//I3)", {5, 6}, {"  5", "", "  6"}},
        {"(I2,/,/,I2)", {5, 6}, {" 5", "", " 6"}},
        {"(I2,2/I2)", {5, 6}, {" 5", "", " 6"}},
        {"(1X,'TOTAL'/1X,5('-'))", {}, {" TOTAL", " -----"}},
        // No group: back to the start; repeat counts on fields.
        {"(2I3)", {1, 2, 3, 4, 5}, {"  1  2", "  3  4", "  5"}},
        {"(1X,3F5.1)", {1.0, 2.0, 3.0, 4.0}, {"   1.0  2.0  3.0", "   4.0"}},
        // The group comes back with its repeat count.
        {"(1X,I2,2(I2,'|'))", {1, 2, 3, 4, 5, 6, 7}, {"  1 2| 3|", " 4| 5|", " 6| 7|"}},
        {"(2(I1,2(I1,'.')),'#')", {1, 2, 3, 4, 5, 6}, {"12.3.45.6.#"}},
        // A trailing nX writes its blanks (gfortran would drop them).
        {"(3X,E12.5,2X)", {1.0}, {"    0.10000E+01  "}},
        {"(I2,4X)", {1, 2}, {" 1    ", " 2    "}},
        // Literals, lower case, optional commas, a leading literal '1'.
        {"('it''s',\"a \"\"q\"\"\")", {}, {"it'sa \"q\""}},
        {"(1x,i3,f6.2,a)", {7, 1.25, "z"}, {"   7  1.25z"}},
        {"('1'A5)", {"PAGE"}, {"1 PAGE"}},
        {"  ( 1X , I 3 )  ", {42}, {"  42"}},
        {"1X,I3", {42}, {"  42"}},
        // A layout without fields ignores the values; G takes integers and texts.
        {"('NO FIELDS')", {1, 2}, {"NO FIELDS"}},
        {"(3G8.2)", {3, 2.5, "ab"}, {"       3 2.5          ab"}},
        {"(F6.2)", {3}, {"  3.00"}},
        {"(I3,I4)", {std::size_t{7}, -12L}, {"  7 -12"}},
    };
    for (const Case& c : cases) {
        // Each layout is parsed afresh, so a refusal would surface as an exception instead of a
        // mismatch.
        rt::Format f(c.layout);
        Recs out;
        rt::format(f, c.args, out);
        EXPECT_EQ(out, c.out) << c.layout;
    }
}

TEST(FormatLayout, BadLayoutsAndValuesAreRefused) {
    // Parsing throws for each of these layouts, before any value is seen.
    for (const char* bad : {"(1PE12.5)", "(I)", "(F10)", "(E10.0)", "('abc)", "(I5", "I5)", "(T5,I2)",
                            "(2'ab')", "(0I3)", "(I0)", "(L2)", "(E12.5E)", "(E12.5E0)",
                            "(G12.5E,I2)"})
        EXPECT_THROW(rt::Format{bad}, std::invalid_argument) << bad;
    EXPECT_THROW(rt::format(rt::Format("(I5)"), {2.5}), std::invalid_argument);
    EXPECT_THROW(rt::format(rt::Format("(F5.1)"), {"x"}), std::invalid_argument);
    EXPECT_THROW(rt::format(rt::Format("(A5)"), {1}), std::invalid_argument);
}

TEST(FormatLayout, ParsedItems) {
    // Open and Close items point at each other through match, here 3 and 6. reversion() is the
    // index where output restarts when values remain: 3 here, the last top-level group, and 0 for
    // a layout without groups.
    rt::Format f("(1X,2I5,3(A4,F6.2),'x')");
    const auto& it = f.items();
    ASSERT_EQ(it.size(), 8u);
    EXPECT_EQ(it[1].kind, rt::Format::Item::I);
    EXPECT_EQ(it[3].kind, rt::Format::Item::Open);
    EXPECT_EQ(it[3].n, 3);
    EXPECT_EQ(it[3].match, 6);
    EXPECT_EQ(it[6].match, 3);
    EXPECT_EQ(it[5].w, 6);
    EXPECT_EQ(it[5].d, 2);
    EXPECT_EQ(f.reversion(), 3);
    EXPECT_EQ(rt::Format("(I5,F6.1)").reversion(), 0);
    EXPECT_EQ(f.layout(), "(1X,2I5,3(A4,F6.2),'x')");
}

TEST(FormatUnits, RecordsGoToTheUnitWithCrLf) {
    TempDir t;
    ASSERT_EQ(rt::open(61, t.file("r.prn"), rt::Form::Text), 0);
    static const rt::Format F("(1X,A4,I5)");
    // Four values and two fields give two records by reversion.
    rt::write(61, F, {"CELL", 12, "WELL", 3});
    rt::write_free(61, {1, 2.5, " text"});
    // The trailing slash ends the record "7" and then writes an empty one.
    static const rt::Format G("(I1/)");
    rt::write(61, G, {7});
    rt::close(61);
    EXPECT_EQ(slurp(t.file("r.prn")),
              " CELL   12\r\n WELL    3\r\n            1   2.50000000000000      text\r\n7\r\n\r\n");
}

TEST(FormatUnits, ManyRecords) {
    TempDir t;
    ASSERT_EQ(rt::open(62, t.file("map.prn"), rt::Form::Text), 0);
    static const rt::Format F("(1X,I5,10F8.3)");
    std::vector<rt::Arg> args;
    for (int k = 0; k < 10; ++k) args.emplace_back(k * 0.125);
    std::vector<rt::Arg> row;
    for (int r = 0; r < 20000; ++r) {
        row.assign(1, rt::Arg(r));
        row.insert(row.end(), args.begin(), args.end());
        rt::write(62, F, row);
    }
    rt::close(62);
    std::string all = slurp(t.file("map.prn"));
    // Each record is 1 blank, 5 for I5 and 10×8 for the F8.3 fields, plus CR LF: 88 bytes.
    EXPECT_EQ(all.size(), 20000u * (1 + 5 + 80 + 2));
    EXPECT_EQ(all.substr(0, 88), "     0   0.000   0.125   0.250   0.375   0.500   0.625   0.750   0.875   1.000   1.125\r\n");
}

TEST(FreeForm, Write) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::vector<rt::Arg> args;
        const char* out;
    };
    // Integers take 13 characters, or more when they need it. Reals take 25 with 15 significant
    // digits, and switch to exponent form at 1e15 and at 1e-5. 0.09999999999999999 rounds to 0.1.
    // Text is written as given. An empty list gives a single blank.
    const Case cases[] = {
        {{}, " "},
        {{5}, "            5"},
        {{-5, 6}, "           -5           6"},
        {{12345678901234LL}, " 12345678901234"},
        {{1.0}, "    1.00000000000000     "},
        {{-2.5}, "   -2.50000000000000     "},
        {{0.0}, "    0.00000000000000     "},
        {{0.1}, "   0.100000000000000     "},
        {{0.09999999999999999}, "   0.100000000000000     "},
        {{123456789012345.0}, "    123456789012345.     "},
        {{1e15}, "    1.00000000000000E+015"},
        {{1e-5}, "    1.00000000000000E-005"},
        {{-1.5e-300}, "   -1.50000000000000E-300"},
        {{nan}, "                      NaN"},
        {{-inf}, "                -Infinity"},
        {{"AB", 1, "C"}, " AB           1C"},
    };
    for (const Case& c : cases) EXPECT_EQ(rt::format_free(c.args), c.out);
}
