// Single fields in gfortran's forms: I, F, E, G and A output, the free form of a real, and the
// numeric input fields.
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/detail.hpp"
#include "runtime/format.hpp"

namespace rt {
namespace detail {
namespace {

// Room for the printf forms of a field: enough for any field of sane width, a larger one
// borrows a growing buffer once.
struct Scratch {
    char local[512];
    char* get(std::size_t n) {
        if (n <= sizeof local) return local;
        thread_local std::string store;
        if (store.size() < n) store.resize(n);
        return store.data();
    }
};

// The exact binary value rounded to nearest, ties to even, as printf and gfortran do; a negative
// value rounding to zero keeps its '-'. fixed() keeps the point of Fw.0.
double pow10(int w) {
    static const auto table = [] {
        std::array<double, 309> t{};
        for (int k = 0; k < 309; ++k) t[static_cast<std::size_t>(k)] = std::strtod(("1e" + std::to_string(k)).c_str(), nullptr);
        return t;
    }();
    return table[static_cast<std::size_t>(w)];
}

int fixed(char* buf, std::size_t room, double v, int d) {
    char* e = std::to_chars(buf, buf + room - 1, v, std::chars_format::fixed, d).ptr;
    if (d == 0) *e++ = '.';
    return static_cast<int>(e - buf);
}

// d.ddd...e+XX with `prec` digits after the point.
int sci(char* buf, std::size_t room, double v, int prec) {
    return static_cast<int>(std::to_chars(buf, buf + room, v, std::chars_format::scientific, prec).ptr - buf);
}

// The exponent of sci()'s text of n characters (not terminated).
int exponent_of(const char* buf, int n) {
    const char* q = static_cast<const char*>(std::memchr(buf, 'e', static_cast<std::size_t>(n))) + 1;
    const char* end = buf + n;
    bool neg = *q == '-';
    if (*q == '-' || *q == '+') ++q;
    int x = 0;
    for (; q < end; ++q) x = x * 10 + (*q - '0');
    return neg ? -x : x;
}

void stars(std::string& out, int w) { out.append(static_cast<std::size_t>(w), '*'); }

void right(std::string& out, const char* s, std::size_t n, int w) {
    if (n > static_cast<std::size_t>(w)) {
        stars(out, w);
        return;
    }
    out.append(static_cast<std::size_t>(w) - n, ' ');
    out.append(s, n);
}

// NaN and infinities as gfortran writes them in a w-column number field.
void put_special(std::string& out, double v, int w) {
    if (std::isnan(v)) {
        right(out, "NaN", 3, w);
        return;
    }
    bool neg = v < 0;
    if (neg) {
        if (w >= 9) right(out, "-Infinity", 9, w);
        else right(out, "-Inf", 4, w);
    } else {
        if (w >= 8) right(out, "Infinity", 8, w);
        else right(out, "Inf", 3, w);
    }
}

}  // namespace

void put_i(std::string& out, std::int64_t v, int w) {
    char buf[24];
    char* e = buf + sizeof buf;
    char* b = e;
    std::uint64_t m = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    do {
        *--b = static_cast<char>('0' + m % 10);
        m /= 10;
    } while (m);
    if (v < 0) *--b = '-';
    right(out, b, static_cast<std::size_t>(e - b), w);
}

void put_f(std::string& out, double v, int w, int d) {
    if (!std::isfinite(v)) {
        put_special(out, v, w);
        return;
    }
    // A value of 10**w or more has more than w digits before the point.
    if (w < 308 && std::fabs(v) >= pow10(w)) {
        stars(out, w);
        return;
    }
    Scratch sc;
    std::size_t room = static_cast<std::size_t>(w) + static_cast<std::size_t>(d) + 16;
    char* buf = sc.get(room);
    int n = fixed(buf, room, v, d);
    const char* s = buf;
    std::size_t len = static_cast<std::size_t>(n);
    if (len > static_cast<std::size_t>(w) && d > 0) {
        // Without room, the 0 before the point goes.
        bool neg = s[0] == '-';
        std::size_t z = neg ? 1 : 0;
        if (s[z] == '0' && s[z + 1] == '.') {
            if (neg) buf[1] = '-';
            ++s;
            --len;
        }
    }
    right(out, s, len, w);
}

void put_e(std::string& out, double v, int w, int d, int e) {
    if (!std::isfinite(v)) {
        put_special(out, v, w);
        return;
    }
    if (d > 400 || e > 20) {  // beyond any double's digits and this routine's room
        stars(out, w);
        return;
    }
    // d significant digits: d.ddde+XX, read as 0.dddd times 10**(XX+1).
    char buf[400];
    int dd = d > 350 ? 350 : d;
    int bn = sci(buf, sizeof buf, std::fabs(v), dd - 1);
    const char* epos = static_cast<const char*>(std::memchr(buf, 'e', static_cast<std::size_t>(bn)));
    int exp = exponent_of(buf, bn) + 1;
    if (v == 0) exp = 0;
    char field[440];
    std::size_t n = 0;
    if (std::signbit(v)) field[n++] = '-';
    std::size_t zero_at = n;
    field[n++] = '0';
    field[n++] = '.';
    field[n++] = buf[0];
    for (const char* q = buf + 1; q < epos; ++q)
        if (*q != '.') field[n++] = *q;
    for (int k = dd; k < d; ++k) field[n++] = '0';
    int ae = exp < 0 ? -exp : exp;
    // The exponent: Ew.dEe writes E, the sign and e digits (stars when they do not hold it); Ew.d
    // writes E and two digits, or three digits without the E.
    const int digits = ae > 99 ? 3 : ae > 9 ? 2 : 1;
    if (e > 0 ? digits > e : ae > 999) {
        stars(out, w);
        return;
    }
    if (e > 0 || ae <= 99) field[n++] = 'E';
    field[n++] = exp < 0 ? '-' : '+';
    const int nx = e > 0 ? e : ae > 99 ? 3 : 2;
    for (int k = nx - 1, a = ae; k >= 0; --k, a /= 10)
        field[n + static_cast<std::size_t>(k)] = static_cast<char>('0' + a % 10);
    n += static_cast<std::size_t>(nx);
    const char* s = field;
    if (n > static_cast<std::size_t>(w)) {  // without room, the 0 before the point goes
        if (zero_at) field[1] = '-';
        ++s;
        --n;
    }
    right(out, s, n, w);
}

void put_g(std::string& out, double v, int w, int d, int e) {
    if (!std::isfinite(v)) {
        put_special(out, v, w);
        return;
    }
    // Fixed form, with blanks where the exponent would be (4, or e + 2 for Gw.dEe), when the
    // value rounded to d digits lies in 0.1 <= |v| < 10**d; 0 in fixed form with d-1 decimals.
    const int tail = e > 0 ? e + 2 : 4;
    int decimals;
    if (v == 0) {
        decimals = d - 1;
    } else {
        char buf[400];
        int exp = exponent_of(buf, sci(buf, sizeof buf, v, (d > 350 ? 350 : d) - 1)) + 1;
        if (exp < 0 || exp > d) {
            put_e(out, v, w, d, e);
            return;
        }
        decimals = d - exp;
    }
    if (w <= tail) {
        stars(out, w);
        return;
    }
    std::size_t at = out.size();
    put_f(out, v, w - tail, decimals);
    if (out[at] == '*') {
        out.resize(at);
        stars(out, w);
        return;
    }
    out.append(static_cast<std::size_t>(tail), ' ');
}

void put_a(std::string& out, std::string_view s, int w) {
    std::size_t uw = static_cast<std::size_t>(w);
    if (s.size() >= uw) {
        out.append(s.substr(0, uw));
    } else {
        out.append(uw - s.size(), ' ');
        out.append(s);
    }
}

void put_free_real(std::string& out, double v) {
    if (!std::isfinite(v)) {
        put_special(out, v, 24);
        return;
    }
    int decimals = 14;
    if (v != 0) {
        char buf[64];
        int bn = sci(buf, sizeof buf, v, 14);
        int exp = exponent_of(buf, bn) + 1;
        if (exp < 0 || exp > 15) {
            char* e = static_cast<char*>(std::memchr(buf, 'e', static_cast<std::size_t>(bn)));
            int x = exp - 1;
            char tail[16];
            int tn = std::snprintf(tail, sizeof tail, "E%c%03d", x < 0 ? '-' : '+', x < 0 ? -x : x);
            std::size_t mn = static_cast<std::size_t>(e - buf);
            std::size_t n = mn + static_cast<std::size_t>(tn);
            out.append(n < 24 ? 24 - n : 0, ' ');
            out.append(buf, mn);
            out.append(tail, static_cast<std::size_t>(tn));
            return;
        }
        decimals = 15 - exp;
    }
    put_f(out, v, 19, decimals);
    out.append(5, ' ');
}

// ---- Input fields ------------------------------------------------------------------------------

bool parse_real(std::string_view field, int d, double& v) {
    // Blanks go; what is left must be [sign] digits [. digits] [exponent], the exponent being
    // E, D or Q with an optional sign, or a sign alone, followed by digits.
    thread_local std::string t;
    t.clear();
    for (char c : field)
        if (c != ' ' && c != '\t') t += c;
    if (t.empty()) {
        v = 0.0;
        return true;
    }
    std::size_t p = 0, n = t.size();
    bool neg = false;
    if (t[p] == '+' || t[p] == '-') neg = t[p++] == '-';
    {
        // INF, INFINITY, NAN as gfortran reads them.
        std::string_view rest(t.data() + p, n - p);
        auto same = [&](const char* w) {
            std::size_t k = std::strlen(w);
            if (rest.size() != k) return false;
            for (std::size_t i = 0; i < k; ++i)
                if (std::toupper(static_cast<unsigned char>(rest[i])) != w[i]) return false;
            return true;
        };
        if (same("INF") || same("INFINITY")) {
            v = neg ? -HUGE_VAL : HUGE_VAL;
            return true;
        }
        if (same("NAN")) {
            v = std::nan("");
            return true;
        }
    }
    thread_local std::string digits;
    digits.clear();
    if (neg) digits += '-';
    bool point = false, any = false;
    long frac = 0;
    for (; p < n; ++p) {
        char c = t[p];
        if (c >= '0' && c <= '9') {
            digits += c;
            any = true;
            if (point) ++frac;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    long exp = 0;
    if (p < n) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t[p])));
        if (c == 'E' || c == 'D' || c == 'Q') {
            ++p;
        } else if (c != '+' && c != '-') {
            return false;
        }
        bool eneg = false;
        if (p < n && (t[p] == '+' || t[p] == '-')) eneg = t[p++] == '-';
        if (p >= n) return false;
        for (; p < n; ++p) {
            if (t[p] < '0' || t[p] > '9') return false;
            if (exp < 100000) exp = exp * 10 + (t[p] - '0');
        }
        if (eneg) exp = -exp;
    }
    if (!any) {
        if (point) return false;
        v = 0.0;
        return true;
    }
    exp -= point ? frac : d;
    char tail[32];
    std::snprintf(tail, sizeof tail, "e%ld", exp);
    digits += tail;
    v = std::strtod(digits.c_str(), nullptr);
    return true;
}

bool parse_int(std::string_view field, int& v) {
    long long x = 0;
    bool neg = false, sign = false, any = false;
    for (char c : field) {
        if (c == ' ' || c == '\t') continue;
        if ((c == '+' || c == '-') && !sign && !any) {
            sign = true;
            neg = c == '-';
            continue;
        }
        if (c < '0' || c > '9') return false;
        any = true;
        x = x * 10 + (c - '0');
        if (x > 2147483648LL) return false;
    }
    if (neg) x = -x;
    if (x > 2147483647LL) return false;
    v = static_cast<int>(x);
    return true;
}

}  // namespace detail

std::string fmt_i(std::int64_t v, int w) {
    std::string s;
    detail::put_i(s, v, w);
    return s;
}

std::string fmt_f(double v, int w, int d) {
    std::string s;
    detail::put_f(s, v, w, d);
    return s;
}

std::string fmt_e(double v, int w, int d) {
    std::string s;
    detail::put_e(s, v, w, d);
    return s;
}

std::string fmt_g(double v, int w, int d) {
    std::string s;
    detail::put_g(s, v, w, d);
    return s;
}

std::string fmt_a(std::string_view s, int w) {
    std::string r;
    detail::put_a(r, s, w);
    return r;
}

}  // namespace rt
