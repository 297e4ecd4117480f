// Support of the example tests: the cell maps of CASE.PRN read back by cell. A map is its title
// record, then per layer a "K =" record and blocks of columns, each an "I =" record with the
// column numbers and one record per row J holding J and the values.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace kt {

using Cell = std::tuple<int, int, int>;  // I, J, K
using CellMap = std::map<Cell, double>;

namespace print_maps_detail {

inline std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> w;
    for (std::string t; in >> t;) w.push_back(t);
    return w;
}

inline bool number(const std::string& w, double& v) {
    char* end = nullptr;
    v = std::strtod(w.c_str(), &end);
    return !w.empty() && end == w.c_str() + w.size();
}

inline std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace print_maps_detail

// Every map of CASE.PRN whose title record, without its trailing blanks, is five blanks and
// `title` (without its trailing blanks), in the order printed.
inline std::vector<CellMap> cell_maps(const std::vector<std::string>& prn, const std::string& title) {
    using namespace print_maps_detail;
    std::vector<CellMap> maps;
    const std::string head = "     " + rtrim(title);
    for (std::size_t r = 0; r < prn.size(); ++r) {
        if (rtrim(prn[r]) != head) continue;
        CellMap m;
        int k = 0;
        std::vector<int> columns;
        for (++r; r < prn.size(); ++r) {
            const std::string& rec = prn[r];
            const std::vector<std::string> w = words(rec);
            if (w.empty() || rec == "0" || (w.size() == 1 && w[0] == "J")) continue;
            if (rec.rfind("      K =", 0) == 0) {
                k = std::atoi(rec.substr(9).c_str());
                continue;
            }
            if (rec.rfind("       I =", 0) == 0) {
                columns.clear();
                for (const std::string& c : words(rec.substr(10))) columns.push_back(std::atoi(c.c_str()));
                continue;
            }
            double j = 0.0;
            if (!number(w[0], j) || w.size() != columns.size() + 1 || k == 0) break;
            for (std::size_t c = 0; c < columns.size(); ++c) {
                double v = 0.0;
                EXPECT_TRUE(number(w[c + 1], v)) << title << ": " << rec;
                m[{columns[c], static_cast<int>(j), k}] = v;
            }
        }
        --r;
        maps.push_back(m);
    }
    return maps;
}

}  // namespace kt
