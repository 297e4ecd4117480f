// READRESULT_OBSVTIME: reads the simulator's export "PreSatDataL.dat": the pressure and water
// saturation of every cell (one per record, layer by layer), the injector's bottom-hole pressure
// and the first ncol values of every producer record. KOVRA_RUN writes every record whole: one
// value to a record, a producer's four (QW, QL, QO, PWF) in fields of 12 columns. A record of
// more or fewer values, a value that does not read as a number, or one that is not finite (NaN,
// an infinity, or a number beyond the range of a double) marks a corrupted export and stops the
// run before it can reach the ensemble. The time and well-count records must agree with the
// deck the driver wrote for the run (last_deck).
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "driver/driver.hpp"
#include "driver/parametr.hpp"
#include "runtime/runtime.hpp"

namespace {

constexpr const char* EXPORT_FILE = "PreSatDataL.dat";
// The values of a producer record: QW, QL, QO and PWF, each in a field of 12 columns (10F12.3).
constexpr int PRODUCER_VALUES = 4;
constexpr std::size_t RATE_WIDTH = 12;

// The record of the export last read (1-based) and the member being read, for the message.
int record_no = 0;
int member = 0;

// The record just read, which holds `what`, is not what KOVRA_RUN writes there: `why`.
[[noreturn]] void corrupted(const char* what, const std::string& why) {
    stop_err(std::string("assimctl: corrupted export of member ") + std::to_string(member) + ": record " +
             std::to_string(record_no) + " of \"" + EXPORT_FILE + "\" (" + what + ") " + why);
}

void finite_or_stop(double v, const char* what) {
    if (!std::isfinite(v)) corrupted(what, "is not a finite number");
}

// The next record, which holds `what`; an export that ends before it stops the run.
void next_record(std::string& record, const char* what) {
    ++record_no;
    const int rc = rt::read_record(unit::EXPORT, record);
    if (rc == 1)
        stop_err(std::string("assimctl: corrupted export of member ") + std::to_string(member) + ": \"" +
                 EXPORT_FILE + "\" ends before record " + std::to_string(record_no) + " (" + what + ")");
    if (rc != 0) input_error(EXPORT_FILE, rc);
}

// The words of a record, as separated by blanks.
std::vector<std::string_view> words_of(std::string_view record) {
    std::vector<std::string_view> words;
    std::size_t p = 0;
    for (;;) {
        p = record.find_first_not_of(" \t", p);
        if (p == std::string_view::npos) return words;
        const std::size_t e = std::min(record.find_first_of(" \t", p), record.size());
        words.push_back(record.substr(p, e - p));
        p = e;
    }
}

// Whether one word reads whole as one value of v's kind: a free-format read would take "1,5"
// as 1 and "2*7" as two sevens, so the separators and the repeat count are no part of a number.
template <class T>
bool reads_as(std::string_view word, T& v) {
    return word.find_first_of(",*/'\"") == std::string_view::npos && rt::read_free(word, {v}) == 0;
}

// A record of one value: one word that reads as a finite number.
double one_value(const char* what) {
    std::string record;
    next_record(record, what);
    const std::vector<std::string_view> words = words_of(record);
    double v = 0.0;
    for (const std::string_view w : words) {
        if (!reads_as(w, v)) corrupted(what, "is not a number");
        finite_or_stop(v, what);
    }
    if (words.size() != 1)
        corrupted(what, "holds " + count_of(static_cast<long long>(words.size()), "value") + ", not 1");
    return v;
}

void pass_over(const char* what) {
    std::string record;
    next_record(record, what);
}

// The export's own record `what` holds `found` where the deck gives `expected`.
[[noreturn]] void not_this_run(const char* what, const std::string& found, const std::string& expected) {
    stop_err(std::string("assimctl: export of member ") + std::to_string(member) + " does not match its deck: record " +
             std::to_string(record_no) + " of \"" + EXPORT_FILE + "\" (" + what + ") holds " + found + ", " +
             expected);
}

// Record 1: the run's end time in whole days, which must be the deck's last TIME card truncated.
void check_end_time() {
    constexpr const char* WHAT = "the run's end time";
    const double days = one_value(WHAT);
    const double expected = std::trunc(last_deck.end_time);
    if (days != expected) {
        // Whole days as the record writes them; another value as the driver's messages show one.
        auto days_text = [](double v) {
            return v == std::trunc(v) && std::fabs(v) < 1e15 ? std::to_string(static_cast<long long>(v))
                                                             : value_text(v);
        };
        std::string card = rt::fmt_f(last_deck.end_time, 5, 1);
        card.erase(0, card.find_first_not_of(' '));
        not_this_run(WHAT, days_text(days),
                     "the last TIME card of \"KOVRA.deck\", " + card + ", gives " + days_text(expected));
    }
}

// The record "Number of Wells " and the count, which must be the deck's number of wells.
void check_well_count() {
    constexpr const char* WHAT = "the well count";
    static const std::string LABEL = "Number of Wells ";
    std::string record;
    next_record(record, WHAT);
    int wells = 0;
    const std::vector<std::string_view> words =
        record.starts_with(LABEL) ? words_of(std::string_view(record).substr(LABEL.size()))
                                  : std::vector<std::string_view>{};
    if (words.size() != 1 || !reads_as(words[0], wells))
        corrupted(WHAT, "is not \"" + LABEL + "\" and a number");
    if (wells != last_deck.wells)
        not_this_run(WHAT, std::to_string(wells), "\"KOVRA.deck\" defines " + count_of(last_deck.wells, "well"));
}

// A producer record: its four values in fields of 12 columns, read as such so that a value that
// fills its field is still taken whole; the first ncol go to the member's column from `row` + 1.
void producer_rates(darray<double>& sim_obsv_data, int row, int isample) {
    constexpr const char* WHAT = "a producer's rates";
    static const rt::Format RATE("(F12.3)");
    const PARAMETR& p = parametr;
    std::string record;
    next_record(record, WHAT);
    std::size_t blank = 0;
    const int fields = fixed_fields(record, RATE_WIDTH, blank);
    for (int f = 1; f <= fields; ++f) {
        const std::string_view field = std::string_view(record).substr((f - 1) * RATE_WIDTH, RATE_WIDTH);
        if (field.find_first_not_of(' ') == std::string_view::npos) continue;
        double v = 0.0;
        if (rt::read(field, RATE, {v}) != 0) corrupted(WHAT, "is not a number");
        finite_or_stop(v, WHAT);
        if (f <= p.ncol) sim_obsv_data(row + f, isample) = v;
    }
    if (fields != PRODUCER_VALUES)
        corrupted(WHAT, "holds " + count_of(fields, "value") + ", not " + std::to_string(PRODUCER_VALUES));
    if (blank != 0)
        corrupted(WHAT, "holds a blank field among " + count_of(fields, "field") + " of " +
                            std::to_string(RATE_WIDTH) + " columns");
}

}  // namespace

void READRESULT_OBSVTIME(darray<double>& soil_lyr, darray<double>& pres_lyr,
                         darray<double>& sim_obsv_data, int isample, int ncols) {
    (void)ncols;  // the member extent of sim_obsv_data, which the array carries itself
    const PARAMETR& p = parametr;
    if (rt::open(unit::EXPORT, EXPORT_FILE, rt::Form::Text, rt::Position::Read) != 0)
        input_error(EXPORT_FILE, 3);
    record_no = 0;
    member = isample;
    check_end_time();
    for (int k = 1; k <= p.nz; ++k)
        for (int l = 1; l <= p.nxy; ++l) pres_lyr(k, l) = one_value("a cell pressure");
    for (int k = 1; k <= p.nz; ++k)
        for (int l = 1; l <= p.nxy; ++l) soil_lyr(k, l) = 1.0 - one_value("a cell water saturation");
    check_well_count();
    pass_over("the heading of the injector's pressure");
    sim_obsv_data(1, isample) = one_value("the injector's bottom-hole pressure");
    pass_over("the heading of the producers' rates");
    int row = 1;
    for (int w = 1; w <= p.nwell - 1; ++w) {
        producer_rates(sim_obsv_data, row, isample);
        row += p.ncol;
    }
    rt::close(unit::EXPORT);
}
