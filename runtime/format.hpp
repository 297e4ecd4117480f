// The field-notation writer and reader.
//
// A layout such as "(1X,A10,I5,3F10.3)" is parsed once into a Format (keep it in a static
// const at the call site) and applied to a list of values:
//   static const rt::Format F("(1X,'CELL',3I5,F10.1)");
//   rt::write(IUDBG, F, {i, j, k, depth});
// Descriptors: nX, Iw, Fw.d, Ew.d, Gw.d, Ew.dEe and Gw.dEe (an exponent of e > 0 digits), Aw,
// A, quoted literals ('..' or "..", a doubled quote stands for itself), /, n(...), and the
// repeat counts nI, nF, nE, nG, nA, n/. Blanks and commas between descriptors are optional;
// letters may be lower case; anything else is refused with std::invalid_argument when the
// Format is built. The write ends at the first data descriptor that has no value left (literal
// text before it is written, nothing after it); when the layout runs out before the values, a
// new record begins at the last top-level group (or the start). A number too wide
// for its field is written as w asterisks. Records keep every character the layout produces.
// Number forms follow gfortran's formatted output for the same descriptor. An F, E or G field
// takes an integer as its real value; an I field refuses a real and A a number
// (std::invalid_argument), as gfortran stops on them.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// One value handed to a write: an integer, a real or a text.
struct Arg {
    enum Kind : unsigned char { Int, Real, Text } kind;
    std::int64_t i = 0;
    double d = 0.0;
    std::string_view s;
    Arg(int v) : kind(Int), i(v) {}
    Arg(long v) : kind(Int), i(v) {}
    Arg(long long v) : kind(Int), i(v) {}
    Arg(unsigned v) : kind(Int), i(v) {}
    Arg(unsigned long v) : kind(Int), i(static_cast<std::int64_t>(v)) {}
    Arg(unsigned long long v) : kind(Int), i(static_cast<std::int64_t>(v)) {}
    Arg(double v) : kind(Real), d(v) {}
    Arg(float v) : kind(Real), d(v) {}
    Arg(const char* v) : kind(Text), s(v) {}
    Arg(std::string_view v) : kind(Text), s(v) {}
    Arg(const std::string& v) : kind(Text), s(v) {}
};

// One receiver of a read.
struct Ref {
    enum Kind : unsigned char { Int, Real, Text } kind;
    int* i = nullptr;
    double* d = nullptr;
    std::string* s = nullptr;
    Ref(int& v) : kind(Int), i(&v) {}
    Ref(double& v) : kind(Real), d(&v) {}
    Ref(std::string& v) : kind(Text), s(&v) {}
};

class Format {
public:
    explicit Format(std::string_view layout);
    const std::string& layout() const { return layout_; }

    struct Item {
        enum Kind : unsigned char { X, I, F, E, A, Lit, Slash, Open, Close, G } kind;
        int w = 0;       // field width (A without width: 0)
        int d = 0;       // digits after the point
        int e = 0;       // E and G: digits of the exponent (Ee); 0 for the plain form
        int n = 1;       // X: blanks; Open: repeat count; Slash: count
        int match = -1;  // Open: index of its Close; Close: index of its Open
        std::string text;  // Lit
    };
    const std::vector<Item>& items() const { return items_; }
    int reversion() const { return reversion_; }  // item index where the layout starts again

private:
    std::string layout_;
    std::vector<Item> items_;
    int reversion_ = 0;
};

// Formats the values into records (no line ends). `out` is cleared first.
void format(const Format& f, std::span<const Arg> args, std::vector<std::string>& out);
std::vector<std::string> format(const Format& f, std::initializer_list<Arg> args);
// Formats a layout whose output is one record and returns it.
std::string format1(const Format& f, std::initializer_list<Arg> args);

// Writes the values to a unit as text records.
void write(int unit, const Format& f, std::span<const Arg> args);
void write(int unit, const Format& f, std::initializer_list<Arg> args);

// Single-field helpers on the same rules (gfortran's forms): I, F, E and A fields.
std::string fmt_i(std::int64_t v, int w);
std::string fmt_f(double v, int w, int d);
std::string fmt_e(double v, int w, int d);
std::string fmt_a(std::string_view s, int w);
std::string fmt_g(double v, int w, int d);

// Reads values with the layout from records (unit, or given texts). Fields take their columns as
// they lie; a number without a point has the layout's d implied decimals; blanks inside a field
// are ignored; an all-blank field reads 0; F, E and G fields take exponents as 1.5E3, 1.5D3 or
// 1.5+3. A short record reads as padded with blanks; Aw takes w characters and A the rest of the
// record; / goes on to the next record, as does the layout's reversion. The record version
// reads from the one text given (a second record is the end of the file). Returns 0, 1 at the
// end of the file, 2 when a field holds no number.
int read(int unit, const Format& f, std::span<const Ref> refs);
int read(int unit, const Format& f, std::initializer_list<Ref> refs);
int read(std::string_view record, const Format& f, std::initializer_list<Ref> refs);

// Free format ----------------------------------------------------------------------------------
// A free-format read takes values separated by blanks or commas, continuing on the next record
// when one has too few and ignoring the rest of the last record used; a read of no value passes
// over one record. Texts take one word, or a quoted text ('it''s'). As in Fortran, a comma with
// blanks around it is one separator, two commas leave the receiver between them unchanged,
// r*value repeats a value (r* alone leaves r receivers unchanged) and a '/' ends the read with
// the remaining receivers unchanged. Integers read as [sign]digits; reals as in F input
// (1, -1.5, .5, 1.5E3, 1.5D3, 1.5+3). Returns 0, 1 at the end of the file, 2 on a value that
// does not read as its kind.
int read_free(int unit, std::span<const Ref> refs);
int read_free(int unit, std::initializer_list<Ref> refs);
int read_free(std::string_view record, std::initializer_list<Ref> refs);

// A free-format write: one blank, then the items one after the other; an integer right-aligned
// in 12 columns (wider when it has more digits), a text unchanged, and a real in 24 columns with
// 15 significant digits: when it rounds to 0.1 <= |x| < 1E15 (or is 0) in fixed form, right-aligned
// in 19 columns and followed by 5 blanks ("   1.00000000000000     ",
// "  -2.50000000000000     ", "   0.00000000000000     "), else as one digit, the point, 14
// digits, E, the exponent's sign and three digits, right-aligned ("   1.00000000000000E-005");
// "NaN", "Infinity" and "-Infinity" right-aligned.
std::string format_free(std::span<const Arg> args);
void write_free(int unit, std::span<const Arg> args);
void write_free(int unit, std::initializer_list<Arg> args);

}  // namespace rt
