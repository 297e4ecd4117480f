// Support of the initialization tests that drive a reader directly on deck cards: each test runs
// in a fresh folder, with the deck on unit 5 through the line reader and the report files
// CASE.DBG (unit 99), CASE.PRN (6) and CASE.SUM (7).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/units.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/state/run_control.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace init_test {

class DeckUnitsTest : public ::testing::Test {
protected:
    kt::CaseDir dir;
    std::filesystem::path old_dir;

    void SetUp() override {
        old_dir = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
    }
    void TearDown() override {
        for (int u : {5, 6, 7, 99}) rt::close(u);
        std::filesystem::current_path(old_dir);
    }

    // Writes `deck` as KOVRA.deck, opens the report files and starts the line reader on it with
    // the echo and keyword state cleared.
    void open_deck(const std::string& deck) {
        dir.write_deck(deck);
        IOUNIT.IUDBG = 99;
        IOUNIT.IUPRN = 6;
        IOUNIT.IUSUM = 7;
        ASSERT_EQ(rt::open(99, "CASE.DBG", rt::Form::Text), 0);
        ASSERT_EQ(rt::open(6, "CASE.PRN", rt::Form::Text), 0);
        ASSERT_EQ(rt::open(7, "CASE.SUM", rt::Form::Text), 0);
        ECHOFL = {};
        GRDKEY = {};
        LINBUF.SIMTYP = "KOVRA ";
        int icomp = 0;
        ILINIT(5, 99, 80, icomp);
    }
};

}  // namespace init_test
