// Internals shared by the runtime's own files and its tests; programs use units.hpp and
// format.hpp only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rt::detail {

// The largest piece of a framed record.
inline constexpr std::size_t max_frame_piece = 2147483647;

// Writes one framed record cut into pieces of at most `max_piece` bytes (write_frame uses
// max_frame_piece; tests pass a small one).
void write_frame_pieces(int unit, const void* data, std::size_t len, std::size_t max_piece);

// Text output straight into a unit's buffer: begin_text returns the buffer to append the
// characters of one record to; end_text closes the record with CR LF.
std::string& begin_text(int unit);
void end_text(int unit);

// Field writers appending to `out` (no allocation once `out` has room).
void put_i(std::string& out, std::int64_t v, int w);
void put_f(std::string& out, double v, int w, int d);
// e > 0: the exponent in e digits after its E (Ew.dEe); 0: the plain form of Ew.d.
void put_e(std::string& out, double v, int w, int d, int e = 0);
void put_g(std::string& out, double v, int w, int d, int e = 0);
void put_a(std::string& out, std::string_view s, int w);
void put_free_real(std::string& out, double v);

// Numeric input fields. Blanks are ignored; an empty field reads 0. A number without a point
// has `d` implied decimals. Return false when the text is not a number.
bool parse_real(std::string_view field, int d, double& v);
bool parse_int(std::string_view field, int& v);

// The open groups while a writer or reader walks a parsed layout.
struct group_stack {
    static constexpr int max_depth = 32;  // nesting of groups
    int open[max_depth];
    int left[max_depth];
    int depth = 0;
    // The group opened at item p, n times: the walk goes on at p + 1.
    int enter(int p, int n) {
        open[depth] = p;
        left[depth] = n;
        ++depth;
        return p + 1;
    }
    // Its close at item p: back to the group's first item while repeats are left, else on.
    int close(int p) {
        if (--left[depth - 1] > 0) return open[depth - 1] + 1;
        --depth;
        return p + 1;
    }
};

}  // namespace rt::detail
