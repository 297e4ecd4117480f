// Test double of KOVRA_RUN for the driver's tests (never installed). Started without arguments
// in the working directory, it reads "KOVRA.deck" (MODELSIZE, the POROSITY, XPERM, WATERSAT,
// OILSAT and PRESS blocks, the completions of the WELLCOMP cards and the last TIME card) and
// writes "PreSatDataL.dat" in the simulator's export layout from the functions of fake_model.hpp.
//
// The file "FAKE_KOVRA.ctl" in the working directory, when present, holds words that change the
// run: "exit N" ends with status N and writes nothing; "noexport" ends with 0 and writes nothing,
// "noexport_from N" does so from its N-th run on; "signal" ends by SIGTERM;
// "short" writes only the time record and three pressures; "wide" writes a producer value that
// fills its whole 12-column field; "keepdecks" copies each deck to "deck_<run>.txt";
// "poison N R TEXT" makes the N-th run replace record R of its export by TEXT right-aligned in
// 12 columns, "field N R F TEXT" replace only the F-th 12-column field of record R by TEXT so
// aligned, "cut N R C" keep only the first C columns of record R (a short record, or a blank one)
// and "append N R TEXT" add TEXT right-aligned in 12 columns to the end of record R (a record of
// a value too many); "form N R F KIND" writes the value of the F-th 12-column field of record R
// (F = 1 for a record of one value) again in a form that KOVRA_RUN never writes, right-aligned in
// its 12 columns: KIND "nopoint" its digits before the point alone ("2500.123" as "2500"),
// "blank" a blank inside it ("2 500.123"), "dexp" a D exponent ("2.50012D+03"), "bareexp" an
// exponent without its letter ("2.50012+03"), "sign" a sign alone ("-"), "eonly" an exponent
// alone ("E+03"), "overflow" a number beyond the range of a double ("1.0E309"); "endtime N T" makes the N-th run end at time T instead of the deck's last
// TIME card (a run that ended early), "wells N W" makes it see only the first W wells of the deck.
// Otherwise the export's records are true to the deck: its time record is the last TIME card
// truncated to whole days and its well count the deck's WELLCOMP cards. Every run appends
// "run <n>" to "FAKE_KOVRA.log".
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/runtime.hpp"
#include "tests/driver/fake_model.hpp"

namespace {

struct deck {
    int nx = 0, ny = 0, nz = 0;
    std::map<std::string, std::vector<double>> arrays;  // keyword -> value of every cell
    std::vector<std::pair<int, int>> wells;             // completion I, J of each well in order
    double time = 0;
};

std::vector<std::string> lines_of(const char* name) {
    std::ifstream in(name);
    std::vector<std::string> lines;
    std::string s;
    while (std::getline(in, s)) {
        if (!s.empty() && s.back() == '\r') s.pop_back();
        lines.push_back(s);
    }
    return lines;
}

std::string first_word(const std::string& s) {
    std::istringstream in(s);
    std::string w;
    in >> w;
    return w;
}

deck read_deck() {
    const std::vector<std::string> lines = lines_of("KOVRA.deck");
    deck d;
    const char* keys[] = {"POROSITY", "XPERM", "YPERM", "ZPERM", "WATERSAT", "OILSAT", "PRESS"};
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& s = lines[n];
        if (s.empty() || s[0] == '*' || s[0] == ' ') continue;  // keywords start in column 1
        const std::string word = first_word(s);
        if (word == "MODELSIZE") {
            std::istringstream in(s.substr(9));
            in >> d.nx >> d.ny >> d.nz;
        } else if (word == "TIME") {
            d.time = std::atof(s.substr(4).c_str());
        } else if (word == "WELLCOMP") {
            std::size_t m = n + 1;
            while (m < lines.size() && lines[m][0] == '*') ++m;
            std::istringstream in(lines[m]);
            int i = 0, j = 0;
            in >> i >> j;
            d.wells.emplace_back(i, j);
        } else {
            for (const char* key : keys) {
                if (word != key) continue;
                const int cells = d.nx * d.ny * d.nz;
                std::vector<double>& a = d.arrays[key];
                const std::string next = lines.at(n + 1);
                if (first_word(next) == "ALL") {
                    a.assign(cells, std::atof(next.substr(next.find('=') + 1).c_str()));
                } else {
                    for (int c = 0; c < cells; ++c) a.push_back(std::atof(lines.at(n + 2 + c).c_str()));
                }
            }
        }
    }
    return d;
}

// The value `text` (a number of the export) written again in the form `kind` (see above).
std::string in_form(const std::string& text, const std::string& kind) {
    const double v = std::atof(text.c_str());
    char e[32];
    std::snprintf(e, sizeof e, "%.5E", v);  // "2.50012E+03"
    std::string exp(e);
    const std::size_t at = exp.find('E');
    std::string edited = text;
    if (kind == "nopoint") {
        edited.resize(std::min(edited.size(), edited.find('.')));
        if (edited.empty() || edited == "-") edited.push_back('0');
        return edited;
    }
    if (kind == "blank") {
        edited.insert(std::min<std::size_t>(1, edited.size()), 1, ' ');
        if (edited.size() < 3) edited.push_back('0');  // "1 0": a blank between two digits
        return edited;
    }
    if (kind == "sign") return "-";
    if (kind == "overflow") return "1.0E309";
    if (at == std::string::npos) return text;  // not a finite number: no exponent to write
    if (kind == "dexp") {
        exp[at] = 'D';
        return exp;
    }
    if (kind == "bareexp") return exp.erase(at, 1);
    if (kind == "eonly") return exp.substr(at);
    return text;
}

}  // namespace

int main() {
    std::vector<std::string> words;
    {
        std::ifstream in("FAKE_KOVRA.ctl");
        std::string w;
        while (in >> w) words.push_back(w);
    }
    auto has = [&](const std::string& w) {
        for (const std::string& x : words)
            if (x == w) return true;
        return false;
    };
    auto number_after = [&](const std::string& w) {
        for (std::size_t n = 0; n + 1 < words.size(); ++n)
            if (words[n] == w) return std::atoi(words[n + 1].c_str());
        return 0;
    };

    int run = 1;
    for (const std::string& s : lines_of("FAKE_KOVRA.log"))
        if (!s.empty()) ++run;
    {
        std::ofstream log("FAKE_KOVRA.log", std::ios::app);
        log << "run " << run << "\n";
    }
    if (has("keepdecks")) {
        std::filesystem::copy_file("KOVRA.deck", "deck_" + std::to_string(run) + ".txt",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    if (has("exit")) return number_after("exit");
    if (has("signal")) std::raise(SIGTERM);
    if (has("noexport")) return 0;
    if (has("noexport_from") && run >= number_after("noexport_from")) return 0;

    deck d = read_deck();
    for (std::size_t n = 0; n + 2 < words.size(); ++n) {
        if (std::atoi(words[n + 1].c_str()) != run) continue;
        if (words[n] == "endtime") d.time = std::atof(words[n + 2].c_str());
        if (words[n] == "wells") d.wells.resize(std::min<std::size_t>(d.wells.size(), std::atoi(words[n + 2].c_str())));
    }
    const int cells = d.nx * d.ny * d.nz;
    auto value = [&](const char* key, int n, double uniform) {
        auto it = d.arrays.find(key);
        return it == d.arrays.end() ? uniform : it->second[n - 1];
    };
    auto perm_at = [&](std::pair<int, int> ij) {
        return value("XPERM", (ij.second - 1) * d.nx + ij.first, 0.0);
    };

    static const rt::Format TIME_REC("(I10)"), PRES_REC("(F12.3)"), SAT_REC("(F8.4)"),
        COUNT_REC("(A16,I5)"), PWF_HEAD("(A12)"), RATE_HEAD("(A45)"), RATES("(10F12.3)");
    rt::open(551, "PreSatDataL.dat", rt::Form::Text, rt::Position::Start);
    rt::write(551, TIME_REC, {static_cast<int>(d.time)});
    const int npres = has("short") ? 3 : cells;
    for (int n = 1; n <= npres; ++n)
        rt::write(551, PRES_REC, {fake::pressure(value("PRESS", n, 2500.0), value("POROSITY", n, 0.0),
                                                 value("XPERM", n, 0.0), d.time)});
    if (!has("short")) {
        for (int n = 1; n <= cells; ++n)
            rt::write(551, SAT_REC, {fake::water_sat(value("WATERSAT", n, 0.2), value("POROSITY", n, 0.0), d.time)});
        const int W = static_cast<int>(d.wells.size());
        rt::write(551, COUNT_REC, {"Number of Wells ", W});
        rt::write(551, PWF_HEAD, {"     PWF    "});
        rt::write(551, PRES_REC, {fake::injector_pwf(W > 0 ? perm_at(d.wells.back()) : 0.0, d.time)});
        rt::write(551, RATE_HEAD, {"   QW           QL       QO          PWF"});
        for (int w = 1; w <= W - 1; ++w) {
            const double qw = fake::water_rate(w, perm_at(d.wells[w - 1]), d.time);
            double qo = fake::oil_rate(w, d.time);
            if (w == 1 && has("wide")) qo = 12345678.9 - qw;  // the liquid rate fills its field
            rt::write(551, RATES, {qw, qw + qo, qo, fake::producer_pwf(w)});
        }
    }
    rt::close(551);
    // The edits of this run's export records, in the order of the control file.
    std::vector<std::string> records;
    bool edited = false;
    auto record_at = [&](const std::string& number) -> std::string& {
        if (!edited) records = lines_of("PreSatDataL.dat");
        edited = true;
        return records.at(std::atoi(number.c_str()) - 1);
    };
    auto aligned = [](const std::string& text) {
        return std::string(text.size() < 12 ? 12 - text.size() : 0, ' ') + text;
    };
    for (std::size_t n = 0; n + 3 < words.size(); ++n) {
        if (std::atoi(words[n + 1].c_str()) != run) continue;
        if (words[n] == "poison") {
            record_at(words[n + 2]) = aligned(words[n + 3]);
        } else if (words[n] == "cut") {
            std::string& r = record_at(words[n + 2]);
            r.resize(std::min<std::size_t>(r.size(), std::atoi(words[n + 3].c_str())));
        } else if (words[n] == "append") {
            record_at(words[n + 2]) += aligned(words[n + 3]);
        } else if ((words[n] == "field" || words[n] == "form") && n + 4 < words.size()) {
            std::string& r = record_at(words[n + 2]);
            const std::size_t at = 12 * (std::atoi(words[n + 3].c_str()) - 1);
            r.resize(std::max(r.size(), at + 12), ' ');
            std::string text = words[n + 4];
            if (words[n] == "form") {
                std::istringstream old(r.substr(at, 12));
                std::string value;
                old >> value;
                text = in_form(value, text);
            }
            r.replace(at, 12, aligned(text));
        }
    }
    if (edited) {
        std::ofstream out("PreSatDataL.dat", std::ios::binary);
        for (const std::string& x : records) out << x << "\r\n";
    }
    rt::stop(0);
}
