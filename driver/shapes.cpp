// The shapes of the driver's input records: the values a free-format record holds, the fields a
// fixed-width record holds, and the stop on a record or a file of the wrong shape.
#include <cctype>
#include <string>

#include "driver/driver.hpp"
#include "runtime/runtime.hpp"

namespace {

bool is_number(std::string_view word) {
    double x = 0.0;
    return !word.empty() && rt::read_free(word, {x}) == 0;
}

}  // namespace

free_record free_values(std::string_view record) {
    free_record r;
    std::size_t p = 0;
    bool after_value = false;  // a value ended and its separator is not yet complete
    for (;;) {
        while (p < record.size() && (record[p] == ' ' || record[p] == '\t')) ++p;
        if (p >= record.size()) return r;
        const char c = record[p];
        if (c == ',') {
            if (!after_value) break;  // two commas: a value left out
            after_value = false;
            ++p;
            continue;
        }
        std::size_t e = p;
        while (e < record.size() && record[e] != ' ' && record[e] != '\t' && record[e] != ',') ++e;
        std::string_view word = record.substr(p, e - p);
        // r*value stands for r values.
        std::size_t repeat = 1, k = 0;
        while (k < word.size() && std::isdigit(static_cast<unsigned char>(word[k]))) ++k;
        if (k > 0 && k <= 6 && k < word.size() && word[k] == '*') {
            repeat = std::stoul(std::string(word.substr(0, k)));
            word.remove_prefix(k + 1);
        }
        if (repeat == 0 || !is_number(word)) break;  // a label, a quoted text or a slash
        r.values.insert(r.values.end(), repeat, std::string(word));
        after_value = true;
        p = e;
    }
    r.label = true;
    return r;
}

int fixed_fields(std::string_view record, std::size_t width, std::size_t& blank) {
    const std::size_t end = record.find_last_not_of(' ');
    blank = 0;
    if (end == std::string_view::npos) return 0;
    const std::size_t fields = end / width + 1;
    for (std::size_t f = 0; f + 1 < fields && blank == 0; ++f)
        if (record.substr(f * width, width).find_first_not_of(' ') == std::string_view::npos) blank = f + 1;
    return static_cast<int>(fields);
}

void bad_shape(std::string_view file, std::string_view where, std::string_view what) {
    rt::write_free(unit::STDERR, {std::string("assimctl: wrong shape of \"") + std::string(file) + "\"" +
                                  (where.empty() ? "" : ", ") + std::string(where) + ": " + std::string(what)});
    rt::stop(1);
}

std::string count_of(long long n, const char* thing) {
    const std::string_view noun(thing);
    return std::to_string(n) + " " + std::string(noun) + (n == 1 || noun.ends_with('s') ? "" : "s");
}
