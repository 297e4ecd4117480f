// Support of the simulator tests: a fresh working folder per test, decks, runs of KOVRA_RUN and
// the records of its CR LF text files.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace kt {

// The text of a shared deck in tests/decks/.
std::string shared_deck(const std::string& name);
// Replaces the first line that begins with `keyword` by `line` (or removes it when `line` is
// empty); fails the test when there is none.
std::string replace_card(std::string deck, const std::string& keyword, const std::string& line);
// Inserts `line` before the first line that begins with `keyword`.
std::string insert_before(std::string deck, const std::string& keyword, const std::string& line);

// Blanks added up to `width` characters.
std::string padded(std::string s, std::size_t width);

// A unique temporary folder, removed at the end of the test.
class CaseDir {
public:
    CaseDir();
    ~CaseDir();
    CaseDir(const CaseDir&) = delete;
    CaseDir& operator=(const CaseDir&) = delete;

    const std::filesystem::path& path() const { return dir_; }
    void write(const std::string& name, const std::string& text) const;
    void write_deck(const std::string& text) const { write("KOVRA.deck", text); }

    // Runs KOVRA_RUN (or `program`) in the folder, its output to run.stdout and run.stderr;
    // returns its exit status (-1 when it did not exit).
    int run() const;
    int run(const std::filesystem::path& program) const;
    std::string stderr_text() const { return read("run.stderr"); }

    bool exists(const std::string& name) const;
    std::string read(const std::string& name) const;
    // The records of a text file: each must end with CR LF (a bare LF fails the test).
    std::vector<std::string> records(const std::string& name) const;

private:
    std::filesystem::path dir_;
};

// Index of the first record equal to `text` at or after `from`, or -1.
int find_record(const std::vector<std::string>& recs, const std::string& text, int from = 0);
// Number of records equal to `text`.
int count_record(const std::vector<std::string>& recs, const std::string& text);

}  // namespace kt
