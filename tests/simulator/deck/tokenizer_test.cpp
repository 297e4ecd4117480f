// Unit tests of the card reader and tokenizer: token poppers, list search, keywords, and the
// line reader with its echo on a small deck.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "runtime/units.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/llread.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace {

// Puts `text` on the reader's current line, as IGETLN leaves it.
void set_line(const std::string& text) {
    COMTYP();
    LINBUF.LINLEN = 80;
    LINBUF.BLANKS.assign(134, ' ');
    LINBUF.LINE.assign(134, ' ');
    LINBUF.LINE.replace(0, std::min<std::size_t>(text.size(), 80), text.substr(0, 80));
    LINBUF.ICOL = 1;
}

TEST(Tokenizer, ComputerTypeIsVax) {
    COMTYP();
    EXPECT_EQ(LINBUF.ICOMPT, 3);
}

TEST(Tokenizer, Reals) {
    struct Case {
        const char* token;
        int status;
        double value;  // unchanged (7.0) unless status 0
    };
    const Case cases[] = {
        {"2.5-3", 0, 0.0025}, {"1.5D3", 0, 1500.0}, {"1.5E3", 0, 1500.0}, {"1.5e3", 2, 7.0},
        {"1.5d3", 2, 7.0},    {"#", 0, -99999.0},   {"##", 2, 7.0},       {"#5", 2, 7.0},
        {"12", 0, 12.0},      {"+7", 0, 7.0},       {"-.5", 0, -0.5},     {"1.", 0, 1.0},
        {"2.5+3", 0, 2500.0}, {"3E-2", 0, 0.03},    {"1.2.3", 2, 7.0},    {"5E", 2, 7.0},
        {"5E+", 2, 7.0},      {"1D", 2, 7.0},       {"5-", 2, 7.0},       {"1-JAN-1990", 2, 7.0},
        {"E5", 0, 0.0},       {"-", 0, 0.0},        {"0.1", 0, 0.1},
        // Beyond the double range: not readable (no infinity reaches a card); the largest
        // doubles and an underflow to zero still read.
        {"1E309", 2, 7.0},    {"-1E309", 2, 7.0},   {"1D400", 2, 7.0},    {"9.9+999", 2, 7.0},
        {"1E99999999", 2, 7.0}, {"1.7976931348623157E308", 0, 1.7976931348623157e308},
        {"-1.7976931348623157E308", 0, -1.7976931348623157e308}, {"1E-400", 0, 0.0},
    };
    for (const Case& k : cases) {
        set_line(std::string("X ") + k.token + " NEXT");
        LINBUF.ICOL = 2;
        double v = 7.0;
        EXPECT_EQ(IPOPFL(v), k.status) << k.token;
        EXPECT_EQ(v, k.value) << k.token;
        EXPECT_EQ(std::string(token_text()), k.token);
        EXPECT_EQ(LINBUF.LTOKEN, static_cast<int>(std::string(k.token).size()));
    }
}

TEST(Tokenizer, Integers) {
    struct Case {
        const char* token;
        int status;
        int value;  // unchanged (7) unless status 0
    };
    const Case cases[] = {
        {"12", 0, 12},          {"+7", 0, 7},      {"-5", 0, -5},        {"007", 0, 7},
        {"#", 0, -99999},       {"##", 2, 7},      {"#5", 2, 7},         {"1-2", 2, 7},
        {"1.0", 2, 7},          {"+", 2, 7},       {"2147483647", 0, INT_MAX},
        {"2147483648", 2, 7},   {"-2147483648", 0, INT_MIN},             {"1E3", 2, 7},
    };
    for (const Case& k : cases) {
        set_line(std::string(k.token));
        int v = 7;
        EXPECT_EQ(IPOPIN(v), k.status) << k.token;
        EXPECT_EQ(v, k.value) << k.token;
    }
}

TEST(Tokenizer, SeparatorsAndColumns) {
    // Blank, tab and NUL separate; a value may follow its keyword directly; column 81 is unseen.
    std::string line = "MODELSIZE3\t 4";
    line += '\0';
    line += "5";
    line.resize(79, ' ');
    line += "6";  // column 80
    line += " 8";  // beyond column 80
    set_line(line);
    ASSERT_TRUE(take_card("MODELSIZE"));
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    EXPECT_EQ(IPOPIN(a), 0);
    EXPECT_EQ(LINBUF.ICOL, 11);  // on the tab that ended the token
    EXPECT_EQ(IPOPIN(b), 0);
    EXPECT_EQ(IPOPIN(c), 0);
    EXPECT_EQ(IPOPIN(d), 0);
    EXPECT_EQ(LINBUF.ICOL, 81);
    EXPECT_EQ(IPOPIN(e), 4);
    EXPECT_EQ(a * 1000 + b * 100 + c * 10 + d, 3456);
}

TEST(Tokenizer, KeywordsArePrefixesAtColumnOne) {
    set_line("MAPFREQUENCY 3");
    EXPECT_TRUE(card_is("MAPFREQ"));
    set_line("\tMAPFREQ 3");
    EXPECT_FALSE(card_is("MAPFREQ"));
    set_line("mapfreq 3");
    EXPECT_FALSE(card_is("MAPFREQ"));
    set_line("PSEUDOKR");
    EXPECT_TRUE(card_is("PSEUDOKR  "));  // short lines read as padded with blanks
    set_line("PSEUDOKRX");
    EXPECT_FALSE(card_is("PSEUDOKR  "));
}

TEST(Tokenizer, RestOfLineAndListSearch) {
    set_line("TITLE  two  blanks kept");
    LINBUF.ICOL = 7;
    std::string rest;
    int n = 0;
    EXPECT_EQ(IPOPLN(rest, n), 0);
    EXPECT_EQ(n, 74);
    EXPECT_EQ(rest, kt::padded(" two  blanks kept", 74));
    EXPECT_EQ(IPOPLN(rest, n), 4);

    static constexpr std::string_view UNITS[] = {"ENGLISH", "METRIC", "SI     ", "LAB"};
    EXPECT_EQ(ICHLST("SI", UNITS), 3);
    EXPECT_EQ(ICHLST("LAB  ", UNITS), 4);
    EXPECT_EQ(ICHLST("SIX", UNITS), 0);
    EXPECT_EQ(ICHLST("si", UNITS), 0);
    std::string word = "Oil-gas 9z";
    UPCASE(word);
    EXPECT_EQ(word, "OIL-GAS 9Z");
}

// The line reader on a real deck: comments, 80 columns read (blanks beyond them are nothing),
// CR LF, the echo and the line given back, the end of the deck.
TEST(LineReader, EchoCommentsGiveBackAndEnd) {
    kt::CaseDir dir;
    dir.write_deck("SIMULATOR KOVRA\r\n*comment\r\n" + std::string(80, 'A') + "  \t  \r\nLAST\t1\r\n");
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    ASSERT_EQ(rt::open(99, "CASE.DBG", rt::Form::Text), 0);
    int machty = 0;
    EXPECT_EQ(ILINIT(5, 99, 80, machty), 0);
    EXPECT_EQ(machty, 3);

    EXPECT_EQ(IGETLN(), 0);
    EXPECT_EQ(LINBUF.LINE.substr(0, 16), "SIMULATOR KOVRA ");
    EXPECT_EQ(IGETLN(), 0);  // the comment is skipped
    EXPECT_EQ(LINBUF.LINE.substr(0, 81), std::string(80, 'A') + " ");
    give_line_back();
    EXPECT_EQ(IGETLN(), 0);  // the same line again, not echoed again
    EXPECT_EQ(LINBUF.LINE[0], 'A');
    EXPECT_EQ(IGETLN(), 0);
    EXPECT_EQ(LINBUF.ICOL, 1);
    EXPECT_EQ(IGETLN(), 6);
    rt::close(99);
    rt::close(5);
    ASSERT_EQ(chdir(here), 0);

    const auto dbg = dir.records("CASE.DBG");
    ASSERT_EQ(dbg.size(), 4u);
    EXPECT_EQ(dbg[0], "1");
    EXPECT_EQ(dbg[1], kt::padded(" SIMULATOR KOVRA", 81));
    EXPECT_EQ(dbg[2], " " + std::string(80, 'A'));
    EXPECT_EQ(dbg[3], kt::padded(" LAST\t1", 81));
}

}  // namespace
