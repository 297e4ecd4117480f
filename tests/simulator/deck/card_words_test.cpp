// The table of card words beside the deck readers (simulator/deck/card_words.txt) against the
// readers' sources and the user documentation (docs/deck-language.md): a card the readers accept
// is in the table, every word of the table is in a reader and is documented.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

const std::filesystem::path SOURCE = KOVRA_SOURCE_DIR;

std::string text_of(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    EXPECT_TRUE(in.good()) << p;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::set<std::string> table_words() {
    std::set<std::string> words;
    std::istringstream in(text_of(SOURCE / "simulator/deck/card_words.txt"));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#' || line[0] == '[') continue;
        std::istringstream w(line);
        for (std::string word; w >> word;) words.insert(word);
    }
    return words;
}

std::string reader_sources() {
    std::string all;
    for (const auto& e : std::filesystem::directory_iterator(SOURCE / "simulator/deck"))
        if (e.path().extension() == ".cpp" || e.path().extension() == ".hpp") all += text_of(e.path());
    return all;
}

// The card words of the readers' keyword tables: entries {"WORD", ...} of the tables of
// ILPRNT, ILKR, ILEQUI, ILFLUB, ILRCR, the grid names of ILWARR and the array cards of ILGARR.
std::set<std::string> reader_table_words() {
    std::set<std::string> words;
    // (ILPRNT: {"MAPFREQ", Kind::..}; ILKR: {"COREY", Allowed::..}; ILEQUI: {"SATEQ1", 3, 3, {..;
    // ILFLUB: {"OILPROP", "ODEN", ..; ILRCR: {"TIME", K_..)
    const std::regex ENTRY(
        "\\{\"([A-Z][A-Z0-9]+)\", *(Kind::|Allowed::|K_|[0-9], [0-9], \\{|\"[WOG]DEN\", [0-9])");
    for (const char* f : {"ilprnt.cpp", "ilkr.cpp", "ilequi.cpp", "ilflub.cpp", "ilrcr.cpp"}) {
        const std::string text = text_of(SOURCE / "simulator/deck" / f);
        for (std::sregex_iterator m(text.begin(), text.end(), ENTRY), end; m != end; ++m)
            words.insert((*m)[1]);
    }
    // The name table GRDNAM of ILWARR.
    std::string grid = text_of(SOURCE / "simulator/deck/ilwarr.hpp");
    const auto from = grid.find("GRDNAM");
    EXPECT_NE(from, std::string::npos);
    grid = grid.substr(from, grid.find("};", from) - from);
    const std::regex NAME("\"([A-Z][A-Z0-9]*) *\"");
    for (std::sregex_iterator m(grid.begin(), grid.end(), NAME), end; m != end; ++m)
        if ((*m)[1] != "D9999") words.insert((*m)[1]);
    for (const char* w : {"ALL", "LAYER", "WINDOW", "CELLS", "COPY"}) words.insert(w);
    return words;
}

TEST(CardWords, TheReadersCardsAreInTheTable) {
    const std::set<std::string> table = table_words();
    ASSERT_GT(table.size(), 140u);
    const std::set<std::string> readers = reader_table_words();
    // The table parsers above find the keyword tables at all.
    for (const char* w : {"MAPFREQ", "WATEROILPERM", "UNDERSATEQ2", "OILPROP", "WELLCOMP", "POROSITY"})
        EXPECT_TRUE(readers.count(w)) << w;
    for (const std::string& w : readers) {
        EXPECT_TRUE(table.count(w)) << w << " is read by a deck reader but not in card_words.txt";
    }
}

TEST(CardWords, EveryWordIsReadAndDocumented) {
    const std::string sources = reader_sources();
    const std::string docs = text_of(SOURCE / "docs/deck-language.md");
    for (const std::string& w : table_words()) {
        // A quoted literal of a reader, whole or blank-padded.
        const std::regex literal("\"" + w + " *\"");
        EXPECT_TRUE(std::regex_search(sources, literal)) << w << " is in no deck reader";
        // Written as code in the documentation.
        EXPECT_NE(docs.find("`" + w + "`"), std::string::npos) << w << " is not documented";
    }
}

}  // namespace
