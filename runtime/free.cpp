// Free-format (list-directed) reading and writing.
#include <cctype>
#include <cstdio>

#include "runtime/detail.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"

namespace rt {
namespace {

bool separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '/'; }

// Puts one value into its receiver; `quoted` values only go to texts. Returns 0 or 2.
int assign(const Ref& r, std::string_view v, bool quoted) {
    switch (r.kind) {
        case Ref::Text:
            r.s->assign(v);
            return 0;
        case Ref::Int: {
            if (quoted || v.empty()) return 2;
            return detail::parse_int(v, *r.i) ? 0 : 2;
        }
        case Ref::Real: {
            if (quoted || v.empty()) return 2;
            double x;
            if (!detail::parse_real(v, 0, x)) return 2;
            *r.d = x;
            return 0;
        }
    }
    return 2;
}

template <class Next>
int run(std::span<const Ref> refs, Next next) {
    thread_local std::string rec;
    thread_local std::string value;
    int st = next(rec);
    if (st) return st;
    std::size_t ri = 0, p = 0;
    bool after_value = false;  // a value ended and its separator is not yet complete
    while (ri < refs.size()) {
        while (p < rec.size() && (rec[p] == ' ' || rec[p] == '\t')) ++p;
        if (p >= rec.size()) {  // the end of a record separates like a blank
            if ((st = next(rec))) return st;
            p = 0;
            continue;
        }
        char c = rec[p];
        if (c == ',') {
            ++p;
            if (after_value) after_value = false;
            else ++ri;  // two commas: a null value leaves its receiver unchanged
            continue;
        }
        if (c == '/') return 0;  // the rest of the receivers keep their values
        bool quoted = false;
        value.clear();
        if (c == '\'' || c == '"') {
            quoted = true;
            ++p;
            while (p < rec.size()) {
                if (rec[p] == c) {
                    if (p + 1 < rec.size() && rec[p + 1] == c) {
                        value += c;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                value += rec[p++];
            }
        } else {
            while (p < rec.size() && !separator(rec[p])) value += rec[p++];
        }
        // r*value repeats the value r times; r* alone stands for r null values.
        std::size_t repeat = 1;
        if (!quoted) {
            std::size_t k = 0;
            while (k < value.size() && std::isdigit(static_cast<unsigned char>(value[k]))) ++k;
            if (k > 0 && k < value.size() && value[k] == '*') {
                // A count beyond what any record can hold is a bad value, not a crash.
                if (k > 9) return 2;
                repeat = std::stoul(value.substr(0, k));
                if (repeat == 0) return 2;
                value.erase(0, k + 1);
                if (value.empty()) {
                    ri += repeat;
                    after_value = true;
                    continue;
                }
            }
        }
        for (std::size_t k = 0; k < repeat && ri < refs.size(); ++k)
            if ((st = assign(refs[ri++], value, quoted))) return st;
        after_value = true;
    }
    return 0;
}

}  // namespace

int read_free(int unit, std::span<const Ref> refs) {
    return run(refs, [&](std::string& rec) { return read_record(unit, rec); });
}

int read_free(int unit, std::initializer_list<Ref> refs) {
    return read_free(unit, std::span<const Ref>(refs.begin(), refs.size()));
}

int read_free(std::string_view record, std::initializer_list<Ref> refs) {
    bool given = false;
    return run(std::span<const Ref>(refs.begin(), refs.size()), [&](std::string& rec) {
        if (given) return 1;
        given = true;
        rec.assign(record);
        return 0;
    });
}

namespace {

void put_free(std::string& out, std::span<const Arg> args) {
    out += ' ';
    for (const Arg& a : args) {
        switch (a.kind) {
            case Arg::Int: {  // 12 columns, or the number's own width when it needs more
                char buf[24];
                int n = std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(a.i));
                if (n < 12) out.append(static_cast<std::size_t>(12 - n), ' ');
                out.append(buf, static_cast<std::size_t>(n));
                break;
            }
            case Arg::Real: detail::put_free_real(out, a.d); break;
            case Arg::Text: out.append(a.s); break;
        }
    }
}

}  // namespace

std::string format_free(std::span<const Arg> args) {
    std::string s;
    put_free(s, args);
    return s;
}

void write_free(int unit, std::span<const Arg> args) {
    put_free(detail::begin_text(unit), args);
    detail::end_text(unit);
}

void write_free(int unit, std::initializer_list<Arg> args) {
    write_free(unit, std::span<const Arg>(args.begin(), args.size()));
}

}  // namespace rt
