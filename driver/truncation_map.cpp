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

void pass_over() {
    std::string record;
    const int rc = rt::read_record(unit::TRUNCATION, record);
    if (rc != 0) input_error(FILE_NAME, rc);
}

void read_row(const rt::Format& f, darray<double>& a, int k, const char* what) {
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
    if (rt::open(unit::TRUNCATION, FILE_NAME, rt::Form::Text, rt::Position::Read) != 0)
        input_error(FILE_NAME, 3);
    for (int k = 1; k <= p.nz; ++k) {
        pass_over();
        read_row(OFFSETS, store.rlist, k, "offset r");
        pass_over();
        read_row(ANGLES, store.thetalist, k, "angle theta");
    }
    rt::close(unit::TRUNCATION);

    // Parallel lines, line 1 or 3 at theta = pi/2, or three lines through one point leave the
    // regions of a layer undefined.
    for (int k = 1; k <= p.nz; ++k) {
        truncation_vertex v;
        if (!truncation_vertex_of(store.rlist, store.thetalist, k, v)) {
            rt::write_free(unit::STDOUT, {"Degenerate truncation lines in layer", k,
                                          " (parallel, at theta=pi/2 or through one point), STOPPED!"});
            rt::stop(1);
        }
    }
}
