// The driver's error stops.
#include <string>

#include "driver/driver.hpp"
#include "runtime/runtime.hpp"

void stop_out(std::string_view text) {
    rt::write_free(unit::STDOUT, {text});
    rt::stop(1);
}

void stop_err(std::string_view text) {
    rt::write_record(unit::STDERR, text);
    rt::stop(1);
}

void input_error(std::string_view file, int rc) {
    std::string what = rc == 1 ? "end of file" : rc == 2 ? "bad value" : "cannot open";
    rt::write_free(unit::STDERR, {std::string("assimctl: ") + what + " in \"" + std::string(file) + "\""});
    rt::stop(1);
}
