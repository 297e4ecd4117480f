// PRINTS on small grids: every record it writes to CASE.PRN, bands, sections, planes, inactive
// cells, grid-cell values and the number field that outlives a call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "simulator/report/prints.hpp"
#include "simulator/state/run_control.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

using Records = std::vector<std::string>;

class Prints : public ::testing::Test {
protected:
    kt::CaseDir dir;

    void SetUp() override {
        IOUNIT.IUPRN = 6;
        ASSERT_EQ(rt::open(6, (dir.path() / "CASE.PRN").string(), rt::Form::Text), 0);
    }
    void TearDown() override { rt::close(6); }

    Records printed() {
        rt::close(6);
        return dir.records("CASE.PRN");
    }
};

// The column header of a band: the first number ends in column 18, the others 12 apart.
std::string header(char letter, int first, int last) {
    std::string s = std::string("       ") + letter + " = ";
    const std::string f = std::to_string(first);
    s += std::string(7 - f.size(), ' ') + f;
    for (int c = first + 1; c <= last; ++c) {
        const std::string t = std::to_string(c);
        s += std::string(12 - t.size(), ' ') + t;
    }
    return s;
}

// A row: its index in 2X,I4,2X and the twelve-column fields given.
std::string row(int r, const std::vector<std::string>& fields) {
    const std::string t = std::to_string(r);
    std::string s = "  " + std::string(4 - t.size(), ' ') + t + "  ";
    for (const std::string& f : fields) s += std::string(12 - f.size(), ' ') + f;
    return s;
}

const std::string BLANK12(12, ' ');

// The first call of the process: a code outside 0..3 uses the starting field E12.5.
TEST_F(Prints, StartingNumberFieldIsE125) {
    const double a[2] = {1.5, -250.0};
    const int mask[2] = {1, 2};
    PRINTS(a, mask, 2, 1, 1, 2, 1, 9);
    EXPECT_EQ(printed(), (Records{"0", header('I', 1, 2), "     J",
                                  row(1, {"0.15000E+01", "-0.25000E+03"}), "0"}));
}

TEST_F(Prints, TenByOneByOneIsOneBandWithoutSectionHeading) {
    double a[10];
    int mask[10];
    std::vector<std::string> fields;
    for (int i = 1; i <= 10; ++i) {
        a[i - 1] = 10.0 * i;
        mask[i - 1] = i;
        fields.push_back(std::to_string(10 * i) + ".0");
    }
    PRINTS(a, mask, 10, 1, 1, 10, 1, 1);
    const Records r = printed();
    EXPECT_EQ(r, (Records{"0", header('I', 1, 10), "     J", row(1, fields), "0"}));
    EXPECT_EQ(r[1].substr(0, 18), "       I =       1");
}

// 25 columns: bands 1-10, 11-20 and 21-25 with "0" between them; the third header holds five
// numbers. Values per grid cell (NX negative) under F12.4.
TEST_F(Prints, TwentyFiveColumnsMakeThreeBands) {
    double a[25];
    int mask[25];
    for (int i = 1; i <= 25; ++i) a[i - 1] = i / 4.0, mask[i - 1] = 100 + i;
    PRINTS(a, mask, -25, 1, 1, 25, 1, 2);
    auto fields = [&](int first, int last) {
        std::vector<std::string> f;
        for (int i = first; i <= last; ++i) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%.4f", i / 4.0);
            f.push_back(buf);
        }
        return f;
    };
    EXPECT_EQ(printed(), (Records{"0", header('I', 1, 10), "     J", row(1, fields(1, 10)), "0",
                                  header('I', 11, 20), "     J", row(1, fields(11, 20)), "0",
                                  header('I', 21, 25), "     J", row(1, fields(21, 25)), "0"}));
}

// Orientation -1 reverses the rows of XY sections; two layers bring the section headings.
TEST_F(Prints, ReversedRowsAndLayerHeadings) {
    // 1 x 3 x 2 grid, value = grid number, all active.
    const double a[6] = {1, 2, 3, 4, 5, 6};
    const int mask[6] = {1, 2, 3, 4, 5, 6};
    PRINTS(a, mask, 1, 3, 2, 3, -1, 1);
    EXPECT_EQ(printed(),
              (Records{"0", "", "      K =  1", "", header('I', 1, 1), "     J", row(3, {"3.0"}),
                       row(2, {"2.0"}), row(1, {"1.0"}), "", "      K =  2", "", header('I', 1, 1),
                       "     J", row(3, {"6.0"}), row(2, {"5.0"}), row(1, {"4.0"}), "0"}));
}

// XZ sections are the rows J, YZ sections the columns I; rows run K = 1..NZ in both, whatever
// the sign of the orientation.
TEST_F(Prints, VerticalPlanes) {
    // 2 x 2 x 2 grid, value = grid number.
    const double a[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int mask[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    PRINTS(a, mask, 2, 2, 2, 4, -2, 1);
    EXPECT_EQ(printed(),
              (Records{"0", "", "      J =  1", "", header('I', 1, 2), "     K",
                       row(1, {"1.0", "2.0"}), row(2, {"5.0", "6.0"}), "", "      J =  2", "",
                       header('I', 1, 2), "     K", row(1, {"3.0", "4.0"}),
                       row(2, {"7.0", "8.0"}), "0"}));
    ASSERT_EQ(rt::open(6, (dir.path() / "CASE.PRN").string(), rt::Form::Text), 0);
    PRINTS(a, mask, 2, 2, 2, 4, 3, 1);
    EXPECT_EQ(printed(),
              (Records{"0", "", "      I =  1", "", header('J', 1, 2), "     K",
                       row(1, {"1.0", "3.0"}), row(2, {"5.0", "7.0"}), "", "      I =  2", "",
                       header('J', 1, 2), "     K", row(1, {"2.0", "4.0"}),
                       row(2, {"6.0", "8.0"}), "0"}));
}

// Inactive cells are twelve blanks wherever they stand, also at the end of a row; a row without
// an active cell holds its index alone. Values per active cell skip the inactive ones.
TEST_F(Prints, InactiveCellsAreBlank) {
    // 3 x 3 x 1: row 1 ends inactive, row 2 all inactive, row 3 starts inactive.
    const int mask[9] = {1, 2, 0, 0, 0, 0, 0, 3, 4};
    const double a[4] = {1.25, 2.5, 3.75, 5.0};
    PRINTS(a, mask, 3, 3, 1, 9, 1, 2);
    const Records r = printed();
    EXPECT_EQ(r, (Records{"0", header('I', 1, 3), "     J", row(1, {"1.2500", "2.5000", ""}),
                          row(2, {}), row(3, {"", "3.7500", "5.0000"}), "0"}));
    EXPECT_EQ(r[3].size(), 8u + 36u);
    EXPECT_EQ(r[3].substr(32), BLANK12);
}

// With NX negative an active cell shows the value of its grid number.
TEST_F(Prints, GridCellValues) {
    const int mask[4] = {0, 7, 9, 0};
    const double a[4] = {11.0, 22.0, 33.0, 44.0};
    PRINTS(a, mask, -2, 2, 1, 4, 1, 1);
    EXPECT_EQ(printed(), (Records{"0", header('I', 1, 2), "     J", row(1, {"", "22.0"}),
                                  row(2, {"33.0", ""}), "0"}));
}

// Fields too narrow print asterisks; E12.4 and the integer field; a code outside 0..3 keeps the
// field of the previous call.
TEST_F(Prints, NumberFields) {
    const int mask[2] = {1, 2};
    struct Case {
        int code;
        double a[2];
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {1, {1.0e12, -12345.67}, {"************", "-12345.7"}},
        {3, {1.0e12, -0.000123456}, {"0.1000E+13", "-0.1235E-03"}},
        {0, {2.6, -3.4}, {"3", "-3"}},
        {2, {0.5, 12.0}, {"0.5000", "12.0000"}},
        {-1, {0.25, 1.0e9}, {"0.2500", "************"}},
        {4, {7.0, 8.0}, {"7.0000", "8.0000"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(rt::open(6, (dir.path() / "CASE.PRN").string(), rt::Form::Text), 0);
        PRINTS(c.a, mask, 2, 1, 1, 2, 1, c.code);
        EXPECT_EQ(printed(), (Records{"0", header('I', 1, 2), "     J", row(1, c.fields), "0"}))
            << "code " << c.code;
    }
}

}  // namespace
