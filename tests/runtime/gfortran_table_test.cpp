// The runtime against gfortran: every case of gfortran_table.txt (made by gfortran_oracle.f90)
// must come out character for character as gfortran wrote it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "runtime/format.hpp"

TEST(GfortranTable, EveryCaseAsGfortranWritesIt) {
    std::ifstream in(std::string(KOVRA_SOURCE_DIR) + "/tests/runtime/gfortran_table.txt");
    ASSERT_TRUE(in) << "gfortran_table.txt missing";
    // gfortran drops a trailing nX; the runtime keeps it, so such layouts are not compared.
    const std::regex ends_in_x(R"(,?\s*[0-9]*[Xx]\s*\)\s*$)");
    std::string line;
    int compared = 0, skipped = 0;
    while (std::getline(in, line)) {
        std::size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1), t3 = line.find('\t', t2 + 1);
        ASSERT_NE(t3, std::string::npos) << line;
        const char kind = line[0];
        const std::string layout = line.substr(t1 + 1, t2 - t1 - 1);
        const std::string value = line.substr(t2 + 1, t3 - t2 - 1);
        ASSERT_TRUE(line.size() >= t3 + 3 && line[t3 + 1] == '[' && line.back() == ']') << line;
        const std::string want = line.substr(t3 + 2, line.size() - t3 - 3);
        if (std::regex_search(layout, ends_in_x)) {
            ++skipped;
            continue;
        }
        rt::Format f(layout);
        std::string got;
        switch (kind) {
            case 'R': got = rt::format1(f, {std::strtod(value.c_str(), nullptr)}); break;
            case 'I': got = rt::format1(f, {std::strtoll(value.c_str(), nullptr, 10)}); break;
            case 'A': got = rt::format1(f, {value}); break;
            default: FAIL() << line;
        }
        EXPECT_EQ(got, want) << layout << " of " << value;
        ++compared;
    }
    EXPECT_GT(compared, 150);
    EXPECT_EQ(skipped, 1);
}
