// "REF_PRODUCTION.OUT" and the observation vectors: the reference data of every observation
// time, the vectors built from them and the observed facies, and their copy "Obsv_Data.dat".
#include <cmath>
#include <string>
#include <vector>

#include "driver/assimctl.hpp"
#include "driver/driver.hpp"
#include "driver/parametr.hpp"
#include "driver/storage.hpp"
#include "runtime/runtime.hpp"

namespace {

constexpr const char* FILE_NAME = "REF_PRODUCTION.OUT";

void pass_over() {
    std::string record;
    const int rc = rt::read_record(unit::REFERENCE, record);
    if (rc != 0) input_error(FILE_NAME, rc);
}

}  // namespace

void read_ref_production() {
    const PARAMETR& p = parametr;
    assimctl_storage& s = store;
    if (rt::open(unit::REFERENCE, FILE_NAME, rt::Form::Text, rt::Position::Read) != 0)
        input_error(FILE_NAME, 3);
    pass_over();
    pass_over();
    for (int t = 1; t <= p.nobs; ++t) {
        pass_over();
        const int rc = rt::read_free(unit::REFERENCE, {s.obsv_time(t)});
        if (rc != 0) input_error(FILE_NAME, rc);
        if (!std::isfinite(s.obsv_time(t)))
            bad_real(FILE_NAME, "observation time " + std::to_string(t), s.obsv_time(t), NOT_FINITE);
        pass_over();
        for (int w = 1; w <= p.nwell; ++w) {
            std::vector<rt::Ref> refs;
            for (int c = 1; c <= p.ncol + 1; ++c) refs.emplace_back(s.ref_prod(w, t, c));
            const bool failed = rt::read_free(unit::REFERENCE, refs) != 0;
            // What the read delivered, a failed read's values before its fault included.
            for (int c = 1; c <= p.ncol + 1; ++c)
                if (!std::isfinite(s.ref_prod(w, t, c)))
                    bad_real(FILE_NAME,
                             "observation time " + std::to_string(t) + ", well " + std::to_string(w) + ", value " +
                                 std::to_string(c),
                             s.ref_prod(w, t, c), NOT_FINITE);
            if (failed) {
                rt::write_free(unit::STDOUT, {"VolAssim: Ln210, read Well_Observ.dat error, EXIT!"});
                break;
            }
        }
    }
    rt::close(unit::REFERENCE);
}

void build_obsv_data() {
    const PARAMETR& p = parametr;
    assimctl_storage& s = store;
    // Datum 1 is the injector's pressure (column 1), then each producer's columns 2 and 4.
    int w = 0, c = 0;
    for (int i = 1; i <= p.prod_data; ++i) {
        if (i == 1) {
            w = 1;
            c = 0;
        }
        if (i >= 2 && (i - 2) % 2 == 0) {
            c = 0;
            w = w + 1;
        }
        c = c + 1;
        if (i > 1 && (c == 1 || c == 3)) c = c + 1;
        for (int t = 1; t <= p.nobs; ++t) s.obsv_data(i, t) = s.ref_prod(w, t, c);
    }
    for (int t = 1; t <= p.nobs; ++t) {
        int n = 0;
        for (int k = 1; k <= p.nz; ++k)
            for (int well = 1; well <= p.nwell; ++well) {
                ++n;
                s.obsv_data(p.obsv_data_num - p.nfcsobs + n, t) = p.wellfcs(k, well);
            }
    }
}

void write_obsv_data() {
    static const rt::Format F("(100F13.5)");
    const PARAMETR& p = parametr;
    if (rt::open(unit::OBSV_DATA, "Obsv_Data.dat", rt::Form::Text, rt::Position::Start) != 0)
        input_error("Obsv_Data.dat", 3);
    std::vector<rt::Arg> values;
    for (int t = 1; t <= p.nobs; ++t) {
        values.clear();
        for (int i = 1; i <= p.obsv_data_num; ++i) values.emplace_back(store.obsv_data(i, t));
        check_finite_out("Obsv_Data.dat", values);
        rt::write(unit::OBSV_DATA, F, values);
    }
    rt::close(unit::OBSV_DATA);
}

void check_obsv_times() {
    // The TIME card of a run holds the first observation time (initial runs) or the interval to
    // the next one (reruns), in F5.1: 999.95 days or more would be a field of asterisks.
    const PARAMETR& p = parametr;
    auto fits = [](double days) { return rt::fmt_f(days, 5, 1).find('*') == std::string::npos; };
    if (p.nobs >= 1 && !fits(store.obsv_time(1))) {
        rt::write_free(unit::STDOUT, {"First observation time does not fit the TIME card (999.95 days or more):",
                                      store.obsv_time(1)});
        rt::stop(1);
    }
    for (int t = 1; t < p.nobs; ++t) {
        const double interval = store.obsv_time(t + 1) - store.obsv_time(t);
        if (!fits(interval)) {
            rt::write_free(unit::STDOUT, {"Interval between observation times does not fit the TIME card "
                                          "(999.95 days or more):",
                                          interval});
            rt::stop(1);
        }
    }
}
