// The driver's error stops.
#include <cmath>
#include <string>

#include "driver/driver.hpp"
#include "runtime/runtime.hpp"

// Writes the text in free format and stops with status 1. stop_err writes the same text as a bare
// record instead.
void stop_free(std::string_view text) {
    rt::write_free(unit::STDERR, {text});
    rt::stop(1);
}

void stop_err(std::string_view text) {
    rt::write_record(unit::STDERR, text);
    rt::stop(1);
}

// An rc of 1 reports "end of file". Every other code, including 2, reports "bad value".
void input_error(std::string_view file, int rc) {
    std::string what = rc == 1 ? "end of file" : "bad value";
    rt::write_free(unit::STDERR, {std::string("assimctl: ") + what + " in \"" + std::string(file) + "\""});
    rt::stop(1);
}

void open_error(std::string_view file, int code) {
    rt::write_free(unit::STDERR, {"assimctl: cannot open in \"" + std::string(file) + "\": " + rt::open_failure(code)});
    rt::stop(1);
}

// Returns the free-format text of v with leading and trailing blanks removed. Text that is all
// blanks is returned unchanged.
std::string value_text(double v) {
    const rt::Arg arg[] = {v};
    const std::string f = rt::format_free(arg);
    const std::size_t a = f.find_first_not_of(' '), b = f.find_last_not_of(' ');
    return a == std::string::npos ? f : f.substr(a, b - a + 1);
}

void bad_real(std::string_view file, std::string_view where, double value, std::string_view why) {
    rt::write_free(unit::STDERR, {std::string("assimctl: bad value in \"") + std::string(file) + "\", " +
                                  std::string(where) + ": " + value_text(value) + " (" + std::string(why) + ")"});
    rt::stop(1);
}

// A finite value returns silently. A NaN or an infinity stops the run before anything is written.
void check_finite_out(std::string_view file, double value) {
    if (std::isfinite(value)) return;
    rt::write_free(unit::STDERR, {std::string("assimctl: a value to be written in \"") + std::string(file) +
                                  "\" is " + value_text(value) + ", not a finite number; STOPPED"});
    rt::stop(1);
}

// Only real arguments are checked; integers and text pass through unchecked.
void check_finite_out(std::string_view file, std::span<const rt::Arg> values) {
    for (const rt::Arg& a : values)
        if (a.kind == rt::Arg::Real) check_finite_out(file, a.d);
}
