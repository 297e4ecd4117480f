// "Truncation_map.dat": for every layer a heading, the offsets r of its lines (3F16.11), a
// heading and the angles theta (3F14.10).
#include <cmath>
#include <string>
#include <vector>

#include "driver/assimctl.hpp"
#include "driver/driver.hpp"
#include "driver/forward.hpp"
#include "driver/parametr.hpp"
#include "driver/storage.hpp"
#include "runtime/runtime.hpp"

namespace {

constexpr const char* FILE_NAME = "Truncation_map.dat";

// The next record of layer k, `what` naming it; the file must not end before it.
void next_record(std::string& record, int k, const char* what) {
    const int rc = rt::read_record(unit::TRUNCATION, record);
    if (rc == 2) input_error(FILE_NAME, rc);
    if (rc != 0)
        bad_shape(FILE_NAME, "layer " + std::to_string(k) + ", " + what,
                  "the file ends after " + count_of(k - 1, "layer") + ", nz = " + std::to_string(parametr.nz));
}

// A record of nfcs values in fields of `width` columns.
void read_row(const rt::Format& f, std::size_t width, darray<double>& a, int k, const char* what) {
    std::string record;
    next_record(record, k, what);
    std::size_t blank = 0;
    const int fields = fixed_fields(record, width, blank);
    const std::string where = "layer " + std::to_string(k) + ", " + what;
    if (fields != parametr.nfcs)
        bad_shape(FILE_NAME, where, count_of(fields, "value") + ", nfcs = " + std::to_string(parametr.nfcs));
    if (blank != 0)
        bad_shape(FILE_NAME, where + " of line " + std::to_string(blank),
                  "a blank field among " + count_of(fields, "field") + " of " + std::to_string(width) + " columns");
    rt::backspace(unit::TRUNCATION);
    std::vector<rt::Ref> refs;
    for (int m = 1; m <= parametr.nfcs; ++m) refs.emplace_back(a(k, m));
    const int rc = rt::read(unit::TRUNCATION, f, refs);
    if (rc != 0) input_error(FILE_NAME, rc);
    for (int m = 1; m <= parametr.nfcs; ++m)
        if (!std::isfinite(a(k, m)))
            bad_real(FILE_NAME, "layer " + std::to_string(k) + ", " + what + " of line " + std::to_string(m), a(k, m),
                     NOT_FINITE);
}

}  // namespace

void read_truncation_map() {
    static const rt::Format OFFSETS("(3F16.11)");
    static const rt::Format ANGLES("(3F14.10)");
    const PARAMETR& p = parametr;
    if (const int rc = rt::open(unit::TRUNCATION, FILE_NAME, rt::Form::Text, rt::Position::Read); rc != 0)
        open_error(FILE_NAME, rc);
    std::string record;
    for (int k = 1; k <= p.nz; ++k) {
        next_record(record, k, "heading of the offsets");
        read_row(OFFSETS, 16, store.rlist, k, "offset r");
        next_record(record, k, "heading of the angles");
        read_row(ANGLES, 14, store.thetalist, k, "angle theta");
    }
    // Nothing but blank records after the last layer.
    for (long long number = 4LL * p.nz + 1; rt::read_record(unit::TRUNCATION, record) == 0; ++number)
        if (record.find_first_not_of(' ') != std::string::npos)
            bad_shape(FILE_NAME, "record " + std::to_string(number),
                      "more than nz = " + std::to_string(p.nz) + " layers, which end at record " +
                          std::to_string(4LL * p.nz));
    rt::close(unit::TRUNCATION);

    // Parallel lines, line 1 or 3 at theta = pi/2, or three lines through one point leave the
    // regions of a layer undefined.
    for (int k = 1; k <= p.nz; ++k) {
        truncation_vertex v;
        if (!truncation_vertex_of(store.rlist, store.thetalist, k, v)) {
            rt::write_free(unit::STDERR, {"Degenerate truncation lines in layer", k,
                                          " (parallel, at theta=pi/2 or through one point), STOPPED!"});
            rt::stop(1);
        }
    }
}
