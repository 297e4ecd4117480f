// Parsing a layout once, and writing values with it.
#include "runtime/format.hpp"

#include <cctype>
#include <stdexcept>

#include "runtime/detail.hpp"
#include "runtime/walk_layout.hpp"

namespace rt {
namespace {

// Tied to the walk's group stack so that any layout the parser accepts nests no deeper than that
// stack's fixed arrays hold.
constexpr int max_depth = detail::group_stack::max_depth;

// Reports a 1-based position within the text the parser was given, which lacks the surrounding
// blanks and any outer parentheses; for example, a fault at index 0 reads "at 1".
[[noreturn]] void bad_layout(std::string_view layout, std::size_t at, const char* why) {
    throw std::invalid_argument("layout \"" + std::string(layout) + "\" at " + std::to_string(at + 1) +
                                ": " + why);
}

// A recursive-descent parser. The cursor p is shared by the nested list() calls, and every item
// goes straight into the Format's own vector, so a group's items lie between its Open and Close.
struct Parser {
    std::string_view s;
    std::size_t p = 0;
    std::vector<Format::Item>& items;

    void blanks() {
        while (p < s.size() && (s[p] == ' ' || s[p] == '\t')) ++p;
    }
    // Skips blanks before looking, so blanks inside a number are ignored: "1 2X" reads as 12
    // blanks.
    bool digit() {
        blanks();
        return p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]));
    }
    int number() {
        // The cap at 1000000 keeps the long from overflowing and makes the cast to int exact.
        long v = 0;
        while (digit()) {
            v = v * 10 + (s[p++] - '0');
            if (v > 1000000) bad_layout(s, p, "number too large");
        }
        return static_cast<int>(v);
    }
    int width(const char* what) {
        if (!digit()) bad_layout(s, p, what);
        int w = number();
        if (w == 0) bad_layout(s, p, "zero width");
        return w;
    }
    int decimals() {
        blanks();
        if (p >= s.size() || s[p] != '.') bad_layout(s, p, "'.d' expected");
        ++p;
        if (!digit()) bad_layout(s, p, "digits expected after '.'");
        return number();
    }
    // Repeated value descriptors are expanded into separate items, so 3F10.3 becomes three F items
    // and each takes one value. X, / and groups keep their count in n instead.
    void push(Format::Item it, int repeat) {
        for (int k = 0; k < repeat; ++k) items.push_back(it);
    }

    // The items up to the ')' that closes the current group (or the end at depth 0).
    void list(int depth) {
        for (;;) {
            blanks();
            if (p >= s.size()) {
                if (depth > 0) bad_layout(s, p, "')' missing");
                return;
            }
            char c = s[p];
            if (c == ',') {
                ++p;
                continue;
            }
            if (c == ')') {
                if (depth == 0) bad_layout(s, p, "unbalanced ')'");
                return;
            }
            // The repeat count is read before the descriptor letter, so a zero count is reported
            // at the letter that follows it.
            bool counted = digit();
            int rep = counted ? number() : 1;
            blanks();
            if (p >= s.size()) bad_layout(s, p, "descriptor expected");
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[p])));
            if (counted && rep == 0) bad_layout(s, p, "zero repeat count");
            Format::Item it{};
            switch (c) {
                case '(': {
                    // Nesting is counted from 0 at the top level, so at most max_depth - 1 groups
                    // can be open at once.
                    if (depth + 1 >= max_depth) bad_layout(s, p, "groups nested too deep");
                    ++p;
                    int open = static_cast<int>(items.size());
                    it.kind = Format::Item::Open;
                    it.n = rep;
                    items.push_back(it);
                    // The nested list stops at its ')' without consuming it, and it throws when
                    // the text ends first. So the character skipped next is always that ')'.
                    list(depth + 1);
                    ++p;  // the ')'
                    Format::Item cl{};
                    cl.kind = Format::Item::Close;
                    cl.match = open;
                    // The Open and its Close point at each other. The Open's index is taken before
                    // the recursion, because the inner items are appended after it.
                    items[open].match = static_cast<int>(items.size());
                    items.push_back(cl);
                    break;
                }
                case 'X':
                    ++p;
                    it.kind = Format::Item::X;
                    it.n = rep;
                    items.push_back(it);
                    break;
                case '/':
                    ++p;
                    it.kind = Format::Item::Slash;
                    it.n = rep;
                    items.push_back(it);
                    break;
                case 'I':
                    ++p;
                    it.kind = Format::Item::I;
                    it.w = width("width expected after I");
                    push(it, rep);
                    break;
                case 'F':
                case 'E':
                case 'G':
                    ++p;
                    it.kind = c == 'F' ? Format::Item::F : c == 'E' ? Format::Item::E : Format::Item::G;
                    it.w = width("width expected");
                    it.d = decimals();
                    // Only F accepts d = 0. E10.0 and G10.0 are refused here, when the layout is
                    // parsed, rather than when values are written.
                    if (it.kind != Format::Item::F && it.d == 0) bad_layout(s, p, "E and G need d > 0");
                    if (it.kind != Format::Item::F && p < s.size() && (s[p] == 'E' || s[p] == 'e')) {
                        ++p;
                        if (p >= s.size() || !std::isdigit(static_cast<unsigned char>(s[p])))
                            bad_layout(s, p, "digits expected after Ee's E");
                        it.e = number();
                        if (it.e == 0) bad_layout(s, p, "Ee needs e > 0");
                    }
                    push(it, rep);
                    break;
                case 'A':
                    ++p;
                    it.kind = Format::Item::A;
                    // A width of 0 marks a bare A, which put_value writes as the whole text with
                    // no padding or cutting.
                    it.w = digit() ? width("width expected") : 0;
                    push(it, rep);
                    break;
                case '\'':
                case '"': {
                    // A doubled quote inside the text stands for one quote, so 'it''s' yields
                    // it's.
                    if (counted) bad_layout(s, p, "repeat count before a quoted text");
                    char q = s[p++];
                    it.kind = Format::Item::Lit;
                    for (;;) {
                        if (p >= s.size()) bad_layout(s, p, "quoted text not closed");
                        if (s[p] == q) {
                            if (p + 1 < s.size() && s[p + 1] == q) {
                                it.text += q;
                                p += 2;
                                continue;
                            }
                            ++p;
                            break;
                        }
                        it.text += s[p++];
                    }
                    items.push_back(std::move(it));
                    break;
                }
                default:
                    bad_layout(s, p, "unknown descriptor");
            }
        }
    }
};

// Unlike bad_layout, quotes the full layout as given to the constructor.
[[noreturn]] void bad_value(const Format& f, const char* why) {
    throw std::invalid_argument("layout \"" + f.layout() + "\": " + why);
}

void put_value(const Format& f, const Format::Item& it, const Arg& a, std::string& out) {
    using K = Format::Item;
    switch (it.kind) {
        case K::I:
            if (a.kind != Arg::Int) bad_value(f, "an I field needs an integer");
            detail::put_i(out, a.i, it.w);
            return;
        case K::F:
        case K::E:
        case K::G: {
            if (a.kind == Arg::Text) {
                if (it.kind != K::G) bad_value(f, "a number field got a text");
                detail::put_a(out, a.s, it.w);
                return;
            }
            if (it.kind == K::G && a.kind == Arg::Int) {
                detail::put_i(out, a.i, it.w);
                return;
            }
            double v = a.kind == Arg::Int ? static_cast<double>(a.i) : a.d;
            if (it.kind == K::F) detail::put_f(out, v, it.w, it.d);
            else if (it.kind == K::E) detail::put_e(out, v, it.w, it.d, it.e);
            else detail::put_g(out, v, it.w, it.d, it.e);
            return;
        }
        case K::A:
            if (a.kind != Arg::Text) bad_value(f, "an A field needs a text");
            if (it.w == 0) out.append(a.s);
            else detail::put_a(out, a.s, it.w);
            return;
        // Items that take no value write nothing here.
        default:
            return;
    }
}

// Runs the layout over the values. `rec()` is the record being built, `end()` closes it.
template <class Rec, class End>
void run(const Format& f, std::span<const Arg> args, Rec rec, End end) {
    // The adapter the layout walk drives. out always points at the open record's buffer, and
    // record() closes that record before fetching the next buffer, so each rec() is paired with
    // exactly one later end().
    struct Writer {
        const Format& f;
        std::span<const Arg> args;
        Rec& rec;
        End& end;
        std::string* out;
        int record() {
            end();
            out = &rec();
            return 0;
        }
        void skip(int n) { out->append(static_cast<std::size_t>(n), ' '); }
        void literal(const std::string& text) { out->append(text); }
        int value(const Format::Item& it, std::size_t k) {
            put_value(f, it, args[k], *out);
            return 0;
        }
    } at{f, args, rec, end, &rec()};
    detail::walk_layout(f, args.size(), at);
    end();
}

}  // namespace

// layout_ keeps the untrimmed text for error messages. Parsing works on a trimmed view of it.
Format::Format(std::string_view layout) : layout_(layout) {
    std::string_view s = layout_;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // The outer parentheses, when present, belong to the layout rather than to a group.
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        // Tracks nesting outside quotes. A literal such as ')' therefore does not count, and a
        // level that returns to 0 before the last character means the first '(' closes early.
        // "(I5),(I3)" is kept whole as two groups, while "(I5)" becomes "I5".
        int level = 0;
        bool outer = true;
        char quote = 0;
        for (std::size_t k = 0; k < s.size(); ++k) {
            char c = s[k];
            if (quote) {
                if (c == quote) quote = 0;
                continue;
            }
            if (c == '\'' || c == '"') quote = c;
            else if (c == '(') ++level;
            else if (c == ')' && --level == 0 && k + 1 < s.size()) outer = false;
        }
        if (outer) s = s.substr(1, s.size() - 2);
    }
    Parser ps{s, 0, items_};
    ps.list(0);
    // Reversion: the last group at the top level, with its repeat count, else the start.
    int level = 0;
    for (int k = 0; k < static_cast<int>(items_.size()); ++k) {
        if (items_[k].kind == Item::Open) {
            if (level == 0) reversion_ = k;
            ++level;
        } else if (items_[k].kind == Item::Close) {
            --level;
        }
    }
}

// cur is copied into out at each record's end and then cleared, so one string is reused for every
// record.
void format(const Format& f, std::span<const Arg> args, std::vector<std::string>& out) {
    out.clear();
    std::string cur;
    run(
        f, args, [&]() -> std::string& { return cur; },
        [&] {
            out.push_back(cur);
            cur.clear();
        });
}

std::vector<std::string> format(const Format& f, std::initializer_list<Arg> args) {
    std::vector<std::string> out;
    format(f, std::span<const Arg>(args.begin(), args.size()), out);
    return out;
}

// When the layout produces more than one record, they are joined with '\n'. Records after the
// first are kept, not dropped.
std::string format1(const Format& f, std::initializer_list<Arg> args) {
    std::vector<std::string> out = format(f, args);
    std::string s;
    for (std::size_t k = 0; k < out.size(); ++k) {
        if (k) s += '\n';
        s += out[k];
    }
    return s;
}

// Each record is built directly in the unit's buffer from begin_text, and end_text closes it with
// CR LF.
void write(int unit, const Format& f, std::span<const Arg> args) {
    run(
        f, args, [&]() -> std::string& { return detail::begin_text(unit); }, [&] { detail::end_text(unit); });
}

void write(int unit, const Format& f, std::initializer_list<Arg> args) {
    write(unit, f, std::span<const Arg>(args.begin(), args.size()));
}

}  // namespace rt
