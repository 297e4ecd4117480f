// The token poppers IPOPST, IPOPLN, IPOPIN, IPOPFL and token_text.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/stop.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/llread.hpp"

namespace {

char column(int col) { return LINBUF.LINE[static_cast<std::size_t>(col - 1)]; }

bool only_of(std::string_view s, std::string_view allowed) {
    return s.find_first_not_of(allowed) == std::string_view::npos;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool read_integer_field(std::string_view t, int& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    if (i == t.size()) return false;
    std::int64_t v = 0;
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    for (; i < t.size(); ++i) {
        if (!is_digit(t[i])) return false;
        v = 10 * v + (t[i] - '0');
        if (v > limit) return false;
    }
    value = static_cast<int>(negative ? -v : v);
    return true;
}

namespace {

// A real filling the whole field, as a formatted F field of the token's width with no implied
// decimals reads it (gfortran's rules): optional sign; digits with at most one point; an
// optional exponent, either E or D and an optionally signed integer, or a sign and an integer.
// A field without any mantissa digit (a lone sign, ".", "E5") reads as zero.
bool read_real_field(std::string_view t, double& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    if (i == t.size()) {
        value = 0.0;
        return true;
    }
    std::string mantissa;
    bool seen_point = false, seen_digit = false, has_exponent = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '.') {
            if (seen_point) return false;
            seen_point = true;
            mantissa += c;
        } else if (is_digit(c)) {
            seen_digit = true;
            mantissa += c;
        } else if (c == '+' || c == '-') {
            has_exponent = true;
            break;
        } else if (c == 'E' || c == 'D') {
            has_exponent = true;
            ++i;
            break;
        } else {
            return false;
        }
    }
    long exponent = 0;
    if (has_exponent) {
        bool exp_negative = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) exp_negative = t[i++] == '-';
        if (i == t.size()) return false;
        for (; i < t.size(); ++i) {
            if (!is_digit(t[i])) return false;
            if (exponent < 100000) exponent = 10 * exponent + (t[i] - '0');
        }
        if (exp_negative) exponent = -exponent;
    }
    if (!seen_digit) {
        value = negative ? -0.0 : 0.0;
        return true;
    }
    // The decimal text goes to the C library's conversion, correctly rounded.
    const std::string text =
        (negative ? "-" : "") + mantissa + "e" + std::to_string(exponent);
    value = std::strtod(text.c_str(), nullptr);
    return true;
}

}  // namespace

int IPOPST(std::string& STRING, int& NCHAR, int LENSTR) {
    NCHAR = 0;
    STRING.clear();
    if (LINBUF.ICOL < 1) LINBUF.ICOL = 1;
    if (LINBUF.ICOL > LINBUF.LINLEN) return 4;
    while (is_separator(column(LINBUF.ICOL))) {
        ++LINBUF.ICOL;
        if (LINBUF.ICOL > LINBUF.LINLEN) return 4;
    }
    while (LINBUF.ICOL <= LINBUF.LINLEN && !is_separator(column(LINBUF.ICOL))) {
        if (NCHAR == LENSTR) rt::stop(1, "DATA OVERUN IN IPOPST");
        STRING += column(LINBUF.ICOL);
        ++NCHAR;
        ++LINBUF.ICOL;
    }
    LINBUF.TOKEN = LINBUF.BLANKS;
    LINBUF.TOKEN.replace(0, STRING.size(), STRING);
    LINBUF.LTOKEN = NCHAR;
    return 0;
}

int IPOPLN(std::string& STRING, int& NCHAR, int LENSTR) {
    NCHAR = 0;
    STRING.clear();
    if (LINBUF.ICOL < 1) LINBUF.ICOL = 1;
    if (LINBUF.ICOL > LINBUF.LINLEN) return 4;
    const int n = LINBUF.LINLEN - LINBUF.ICOL + 1;
    if (n > LENSTR) rt::stop(1, "DATA OVERUN IN IPOPLN");
    STRING = LINBUF.LINE.substr(static_cast<std::size_t>(LINBUF.ICOL - 1), n);
    LINBUF.ICOL = LINBUF.LINLEN + 1;
    NCHAR = n;
    LINBUF.LTOKEN = n;
    LINBUF.TOKEN = LINBUF.BLANKS;
    LINBUF.TOKEN.replace(0, STRING.size(), STRING);
    return 0;
}

int IPOPIN(int& IVAL) {
    std::string token;
    int nchar = 0;
    const int st = IPOPST(token, nchar, 134);
    if (st != 0) return st;
    int v = 0;
    if (only_of(token, "0123456789+-") && read_integer_field(token, v)) {
        IVAL = v;
        return 0;
    }
    if (token == "#") {
        IVAL = -99999;
        return 0;
    }
    return 2;
}

int IPOPFL(double& RVAL) {
    std::string token;
    int nchar = 0;
    const int st = IPOPST(token, nchar, 134);
    if (st != 0) return st;
    double v = 0.0;
    // A number beyond the double range (1E309) would read as infinity: it is not readable.
    if (only_of(token, "0123456789+-ED.") && read_real_field(token, v) && std::isfinite(v)) {
        RVAL = v;
        return 0;
    }
    if (token == "#") {
        RVAL = -99999.0;
        return 0;
    }
    return 2;
}

std::string_view token_text() {
    return std::string_view(LINBUF.TOKEN).substr(0, static_cast<std::size_t>(LINBUF.LTOKEN));
}
