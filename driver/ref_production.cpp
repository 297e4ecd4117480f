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

}  // namespace

// Record by record: each time record holds the time alone and each well record its ncol+1
// values (text may follow them, as a label); the values are taken as a free-format read takes
// them.
void read_ref_production() {
    const PARAMETR& p = parametr;
    assimctl_storage& s = store;
    if (const int rc = rt::open(unit::REFERENCE, FILE_NAME, rt::Form::Text, rt::Position::Read); rc != 0)
        open_error(FILE_NAME, rc);
    std::string record;
    long long number = 0;
    int times_read = 0;
    auto next = [&](const std::string& where) {
        const int rc = rt::read_record(unit::REFERENCE, record);
        if (rc == 2) input_error(FILE_NAME, rc);
        if (rc != 0)
            bad_shape(FILE_NAME, where,
                      "the file ends after " + count_of(times_read, "observation time") +
                          ", nobs = " + std::to_string(p.nobs));
        ++number;
    };
    next("the headings");
    next("the headings");
    for (int t = 1; t <= p.nobs; ++t) {
        const std::string at = "observation time " + std::to_string(t);
        next(at + ", heading");
        next(at);
        const free_record time = free_values(record);
        if (time.values.size() != 1)
            bad_shape(FILE_NAME, at, count_of(static_cast<long long>(time.values.size()), "value") +
                                         " in the time record, 1 expected");
        rt::read_free(time.values[0], {s.obsv_time(t)});
        if (!std::isfinite(s.obsv_time(t))) bad_real(FILE_NAME, at, s.obsv_time(t), NOT_FINITE);
        next(at + ", heading of the wells");
        for (int w = 1; w <= p.nwell; ++w) {
            const std::string where = at + ", well " + std::to_string(w);
            next(where);
            const free_record well = free_values(record);
            if (well.values.size() != static_cast<std::size_t>(p.ncol) + 1)
                bad_shape(FILE_NAME, where,
                          count_of(static_cast<long long>(well.values.size()), "value") +
                              ", ncol+1 = " + std::to_string(p.ncol + 1));
            for (int c = 1; c <= p.ncol + 1; ++c) {
                rt::read_free(well.values[c - 1], {s.ref_prod(w, t, c)});
                if (!std::isfinite(s.ref_prod(w, t, c)))
                    bad_real(FILE_NAME, where + ", value " + std::to_string(c), s.ref_prod(w, t, c), NOT_FINITE);
            }
        }
        times_read = t;
    }
    // Nothing but blank records after the last observation time.
    const long long last = number;
    while (rt::read_record(unit::REFERENCE, record) == 0) {
        ++number;
        if (record.find_first_not_of(' ') != std::string::npos)
            bad_shape(FILE_NAME, "record " + std::to_string(number),
                      "more than nobs = " + std::to_string(p.nobs) + " observation times, which end at record " +
                          std::to_string(last));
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
    if (const int rc = rt::open(unit::OBSV_DATA, "Obsv_Data.dat", rt::Form::Text, rt::Position::Start); rc != 0)
        open_error("Obsv_Data.dat", rc);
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
    const PARAMETR& p = parametr;
    const assimctl_storage& s = store;
    const auto at = [](int t) { return "observation time " + std::to_string(t); };
    // Every run must go forward: the times positive and strictly increasing.
    if (p.nobs >= 1 && !(s.obsv_time(1) > 0.0)) bad_real(FILE_NAME, at(1), s.obsv_time(1), NOT_POSITIVE);
    for (int t = 2; t <= p.nobs; ++t)
        if (!(s.obsv_time(t) > s.obsv_time(t - 1)))
            bad_real(FILE_NAME, at(t), s.obsv_time(t),
                     "must be > " + at(t - 1) + ", " + value_text(s.obsv_time(t - 1)));

    // The TIME card of a run holds the first observation time (initial runs) or the interval to
    // the next one (reruns), in F5.1: 999.95 days or more would be a field of asterisks, less
    // than 0.05 a run of no length, a second decimal would be rounded away. The time record of
    // observation time t is record 4 + (t-1)*(nwell+3) of the file.
    const auto record_of = [&](int t) {
        return "record " + std::to_string(4 + static_cast<long long>(t - 1) * (p.nwell + 3)) + ", " + at(t);
    };
    const std::string too_long = "999.95 days or more, too long for the TIME card (F5.1) of ";
    if (p.nobs >= 1 && !time_card_fits(s.obsv_time(1)))
        bad_real(FILE_NAME, record_of(1), s.obsv_time(1), too_long + "the initial runs' decks");
    for (int t = 1; t < p.nobs; ++t)
        if (!time_card_fits(s.obsv_time(t + 1) - s.obsv_time(t)))
            bad_real(FILE_NAME, record_of(t + 1), s.obsv_time(t + 1),
                     value_text(s.obsv_time(t + 1) - s.obsv_time(t)) + " days after " + at(t) + ": " + too_long +
                         "the reruns' decks");
    const std::string none = rt::fmt_f(0.0, 5, 1);
    if (p.nobs >= 1 && rt::fmt_f(s.obsv_time(1), 5, 1) == none)
        bad_real(FILE_NAME, at(1), s.obsv_time(1), "0.0 on the TIME card, which holds one decimal");
    for (int t = 1; t < p.nobs; ++t)
        if (rt::fmt_f(s.obsv_time(t + 1) - s.obsv_time(t), 5, 1) == none)
            bad_real(FILE_NAME, at(t + 1), s.obsv_time(t + 1),
                     "only " + value_text(s.obsv_time(t + 1) - s.obsv_time(t)) + " after " + at(t) +
                         ", 0.0 on the TIME card, which holds one decimal");
    // Times of one decimal at most make intervals of one decimal: the card then holds the first
    // time and every interval exactly, where a second decimal would run the members to another
    // time than the one they are matched at.
    for (int t = 1; t <= p.nobs; ++t)
        if (!one_decimal(s.obsv_time(t)))
            bad_real(FILE_NAME, record_of(t), s.obsv_time(t),
                     "more than one decimal, which the TIME card (F5.1) of the members' decks cannot hold");
}
