// READRESULT_OBSVTIME: reads the simulator's export "PreSatDataL.dat": the pressure and water
// saturation of every cell (one per record, layer by layer), the injector's bottom-hole pressure
// and the first ncol values of every producer record. KOVRA_RUN writes every record whole: one
// value to a record, a producer's four (QW, QL, QO, PWF) in fields of 12 columns, each value in
// its F or I field. A record of more or fewer values, a value that is not written as KOVRA_RUN
// writes one, or one that is not finite (NaN, an infinity, or a number beyond the range of a
// double) marks a corrupted export and stops the run before it can reach the ensemble. The time
// and well-count records must agree with the deck the driver wrote for the run (last_deck).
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

// Whether `text` is a number as KOVRA_RUN writes one: a sign at most, then digits; a real (its F
// fields) holds one decimal point among them (the digits on one side of it may be missing) and
// may end in an exponent, E with a sign at most and digits; a whole number (its I fields) is the
// digits alone. A Fortran read would take more, none of which KOVRA_RUN writes: a field without
// a point, read with implied decimals ("24" as 0.024), blanks inside a field ("1 2"), a D
// exponent or one without its letter ("1D2", "1.5-3"), a lone sign or exponent ("-", "E5") read
// as 0, a separator or a repeat count ("1,5", "2*7").
bool written_form(std::string_view text, bool real) {
    const auto digits_from = [&](std::size_t& p) {
        const std::size_t first = p;
        while (p < text.size() && text[p] >= '0' && text[p] <= '9') ++p;
        return p - first;
    };
    std::size_t p = 0;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
    std::size_t digits = digits_from(p);
    if (real) {
        if (p == text.size() || text[p] != '.') return false;
        ++p;
        digits += digits_from(p);
        if (digits != 0 && p < text.size() && text[p] == 'E') {
            ++p;
            if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
            if (digits_from(p) == 0) return false;
        }
    }
    return digits != 0 && p == text.size();
}

// NaN or an infinity as KOVRA_RUN's fields show one.
bool not_finite_text(std::string_view text) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    return text == "NaN" || text == "Inf" || text == "Infinity";
}

// The value of `text`, one value of the record just read, which holds `what`: a finite number
// written as KOVRA_RUN writes one there (a real, or a whole number), or a stop naming the text.
double value_of(std::string_view text, const char* what, bool real = true) {
    const std::string quoted = "holds \"" + std::string(text) + "\", ";
    double v = 0.0;
    if (not_finite_text(text)) corrupted(what, quoted + "not a finite number");
    if (!written_form(text, real) || rt::read_free(text, {v}) != 0)
        corrupted(what, quoted + "not a number as KOVRA_RUN writes one" +
                            (real ? " (digits with a decimal point)" : " (digits)"));
    if (!std::isfinite(v)) corrupted(what, quoted + "not a finite number");
    return v;
}

// A record of one value: one word, a finite number as KOVRA_RUN writes one there.
double one_value(const char* what, bool real = true) {
    std::string record;
    next_record(record, what);
    const std::vector<std::string_view> words = words_of(record);
    if (words.size() != 1)
        corrupted(what, "holds " + count_of(static_cast<long long>(words.size()), "value") + ", not 1");
    return value_of(words[0], what, real);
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
    const double days = one_value(WHAT, false);  // (I10)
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
    if (words.size() != 1 || !written_form(words[0], false) || rt::read_free(words[0], {wells}) != 0)
        corrupted(WHAT, "is not \"" + LABEL + "\" and a number");
    if (wells != last_deck.wells)
        not_this_run(WHAT, std::to_string(wells), "\"KOVRA.deck\" defines " + count_of(last_deck.wells, "well"));
}

// A producer record: its four values in fields of 12 columns (10F12.3), read as such so that a
// value that fills its field is still taken whole; the first ncol go to the member's column from `row` + 1.
void producer_rates(darray<double>& sim_obsv_data, int row, int isample) {
    constexpr const char* WHAT = "a producer's rates";
    const PARAMETR& p = parametr;
    std::string record;
    next_record(record, WHAT);
    std::size_t blank = 0;
    const int fields = fixed_fields(record, RATE_WIDTH, blank);
    for (int f = 1; f <= fields; ++f) {
        std::string_view field = std::string_view(record).substr((f - 1) * RATE_WIDTH, RATE_WIDTH);
        const std::size_t first = field.find_first_not_of(' ');
        if (first == std::string_view::npos) continue;
        field = field.substr(first, field.find_last_not_of(' ') + 1 - first);
        const double v = value_of(field, WHAT);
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
    if (const int rc = rt::open(unit::EXPORT, EXPORT_FILE, rt::Form::Text, rt::Position::Read); rc != 0)
        open_error(EXPORT_FILE, rc);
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
