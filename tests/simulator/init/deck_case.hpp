// A case folder for the readers of the initialization: the deck open on the card reader and
// CASE.DBG, CASE.PRN and CASE.SUM on their units, for as long as the object lives.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/state/run_control.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace kt {

// The banner line of the simulator's ERROR box.
inline const std::string ERROR_BANNER = [] {
    std::string b = " ";
    for (int i = 0; i < 6; ++i) b += "=====  ERROR  =====";
    return b;
}();

class DeckCase {
public:
    static constexpr int DECK = 5, PRN = 6, SUM = 7, DBG = 99;

    explicit DeckCase(const std::string& deck) : old_(std::filesystem::current_path()) {
        dir_.write_deck(deck);
        std::filesystem::current_path(dir_.path());
        IOUNIT.IUDECK = DECK;
        IOUNIT.IUPRN = PRN;
        IOUNIT.IUSUM = SUM;
        IOUNIT.IUDBG = DBG;
        rt::open(DBG, "CASE.DBG", rt::Form::Text);
        rt::open(PRN, "CASE.PRN", rt::Form::Text);
        rt::open(SUM, "CASE.SUM", rt::Form::Text);
        int icomp = 0;
        ILINIT(DECK, DBG, 80, icomp);
    }
    ~DeckCase() {
        rt::close_all();
        std::filesystem::current_path(old_);
    }
    DeckCase(const DeckCase&) = delete;
    DeckCase& operator=(const DeckCase&) = delete;

    // The records of a report file, written out first.
    std::vector<std::string> records(const char* file) {
        rt::flush_all();
        return dir_.records(file);
    }
    const CaseDir& dir() const { return dir_; }

private:
    CaseDir dir_;
    std::filesystem::path old_;
};

}  // namespace kt
