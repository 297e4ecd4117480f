// A deck-section reader on a deck of its own: the deck is written to "KOVRA.deck" in a fresh
// folder, the card reader is opened on it with CASE.DBG as the message unit, and the reader under
// test is called directly. Afterwards the test looks at the values the reader returned, the boxes
// it wrote and the line it left for the next reader.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/llread.hpp"
#include "tests/simulator/support/case_dir.hpp"

namespace deckstatic {

inline constexpr int DECK_UNIT = 5;
inline constexpr int DBG_UNIT = 99;

// The boxes of the deck readers among the records of CASE.DBG, each as its lines without the
// leading blank joined by " | ": "HEAD | message 1 | message 2" (the closing row left out).
inline std::vector<std::string> reader_boxes(const std::vector<std::string>& dbg) {
    const std::string rule = " " + std::string(52, '=');
    std::vector<std::string> boxes;
    for (std::size_t i = 0; i < dbg.size(); ++i) {
        if (dbg[i].find("IN INPUT DECK READER:") == std::string::npos) continue;
        std::string box = dbg[i].substr(1);
        std::size_t j = i + 1;
        for (; j < dbg.size() && dbg[j] != rule; ++j) box += " | " + dbg[j].substr(1);
        boxes.push_back(box);
        i = j;
    }
    return boxes;
}

inline std::string box(const std::string& head, const std::string& line1) {
    return head + " | " + line1;
}
inline std::string box(const std::string& head, const std::string& line1, const std::string& line2) {
    return head + " | " + line1 + " | " + line2;
}

class ReaderDeck {
public:
    // IFDCPY: the fluid distribution the header left (2 segregated); SIMTYP: the simulator word.
    explicit ReaderDeck(const std::string& deck, int ifdcpy = 0, const std::string& simtyp = "KOVRA ")
        : old_(std::filesystem::current_path()) {
        dir_.write_deck(deck);
        std::filesystem::current_path(dir_.path());
        rt::open(DBG_UNIT, "CASE.DBG", rt::Form::Text, rt::Position::Start);
        ECHOFL.NOECHI = false;
        ECHOFL.NOECHR = false;
        int icomp = 0;
        ILINIT(DECK_UNIT, DBG_UNIT, 80, icomp);
        LINBUF.SIMTYP = simtyp;
        LINBUF.IFDCPY = ifdcpy;
    }
    ~ReaderDeck() {
        rt::close(DECK_UNIT);
        rt::close(DBG_UNIT);
        std::filesystem::current_path(old_);
    }
    ReaderDeck(const ReaderDeck&) = delete;
    ReaderDeck& operator=(const ReaderDeck&) = delete;

    // The boxes written so far.
    std::vector<std::string> boxes() const {
        rt::flush(DBG_UNIT);
        return reader_boxes(dir_.records("CASE.DBG"));
    }
    // The line the next reader gets (without its trailing blanks), or "<EOF>".
    std::string next_line() const {
        if (IGETLN() == 6) return "<EOF>";
        std::string line = LINBUF.LINE;
        while (!line.empty() && line.back() == ' ') line.pop_back();
        return line;
    }

private:
    kt::CaseDir dir_;
    std::filesystem::path old_;
};

}  // namespace deckstatic
