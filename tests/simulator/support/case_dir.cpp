/*
 * Support for simulator tests that run a whole case. It loads shared decks from the source tree
 * and edits deck text line by line, keyed on the word a line begins with. CaseDir owns a temporary
 * folder: tests write input files into it, run the program there with its standard output and
 * error sent to files, and read the outputs back. The folder is removed when the CaseDir is
 * destroyed. The record helpers expect every output line to end with CR LF and search the
 * resulting list.
 */
#include "tests/simulator/support/case_dir.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kt {

// When the deck is missing, the failure is recorded and the text read is empty.
std::string shared_deck(const std::string& name) {
    std::ifstream in(std::string(KOVRA_SOURCE_DIR) + "/tests/decks/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "no shared deck " << name;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

namespace {
// Only positions at the start of a line are compared, and the keyword only has to be a prefix, so
// "WELL" also matches a line starting "WELLCOMP".
std::size_t line_start(const std::string& deck, const std::string& keyword) {
    std::size_t pos = 0;
    while (pos < deck.size()) {
        if (deck.compare(pos, keyword.size(), keyword) == 0) return pos;
        const std::size_t nl = deck.find('\n', pos);
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    ADD_FAILURE() << "no line beginning with " << keyword;
    return std::string::npos;
}
}  // namespace

// The whole matched line is replaced, including its line end. An empty line removes the card, and
// a last line with no line end still gets one after the new text.
std::string replace_card(std::string deck, const std::string& keyword, const std::string& line) {
    const std::size_t p = line_start(deck, keyword);
    if (p == std::string::npos) return deck;
    std::size_t e = deck.find('\n', p);
    e = e == std::string::npos ? deck.size() : e + 1;
    deck.replace(p, e - p, line.empty() ? "" : line + "\n");
    return deck;
}

std::string insert_before(std::string deck, const std::string& keyword, const std::string& line) {
    const std::size_t p = line_start(deck, keyword);
    if (p != std::string::npos) deck.insert(p, line + "\n");
    return deck;
}

// Pads with blanks up to the width; a longer string is returned whole, never cut.
std::string padded(std::string s, std::size_t width) {
    if (s.size() < width) s.resize(width, ' ');
    return s;
}

CaseDir::CaseDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kovra-sim-XXXXXX").string();
    const char* made = mkdtemp(tmpl.data());
    EXPECT_NE(made, nullptr) << "cannot make a temporary folder";
    dir_ = tmpl;
}

// The error_code overload keeps the destructor from throwing when removal fails.
CaseDir::~CaseDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void CaseDir::write(const std::string& name, const std::string& text) const {
    std::ofstream out(dir_ / name, std::ios::binary);
    out << text;
}

int CaseDir::run() const { return run(KOVRA_RUN_PATH); }

// Both paths are single-quoted for the shell, and standard input comes from /dev/null so the
// program cannot wait for input. The result is the exit status, or -1 when the shell could not be
// run or the program did not exit normally.
int CaseDir::run(const std::filesystem::path& program) const {
    const std::string cmd = "cd '" + dir_.string() + "' && '" + program.string() +
                            "' >run.stdout 2>run.stderr </dev/null";
    const int rc = std::system(cmd.c_str());
    if (rc == -1 || !WIFEXITED(rc)) return -1;
    return WEXITSTATUS(rc);
}

bool CaseDir::exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

std::string CaseDir::read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each record has its CR LF stripped. For example, "A\r\nB\n" gives "A", then "B" together with a
// failure for the bare LF. The nl == pos test also keeps text[nl - 1] from reading before the
// record.
std::vector<std::string> CaseDir::records(const std::string& name) const {
    const std::string text = read(name);
    std::vector<std::string> recs;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) {
            ADD_FAILURE() << name << ": last record has no line end";
            recs.push_back(text.substr(pos));
            break;
        }
        if (nl == pos || text[nl - 1] != '\r') {
            ADD_FAILURE() << name << ": record " << recs.size() + 1 << " ends without CR LF";
            recs.push_back(text.substr(pos, nl - pos));
        } else {
            recs.push_back(text.substr(pos, nl - 1 - pos));
        }
        pos = nl + 1;
    }
    return recs;
}

// A negative from is treated as 0; the result is the index of the first exact match, or -1 when
// none is found.
int find_record(const std::vector<std::string>& recs, const std::string& text, int from) {
    for (int i = std::max(from, 0); i < static_cast<int>(recs.size()); ++i)
        if (recs[static_cast<std::size_t>(i)] == text) return i;
    return -1;
}

int count_record(const std::vector<std::string>& recs, const std::string& text) {
    return static_cast<int>(std::count(recs.begin(), recs.end(), text));
}

}  // namespace kt
