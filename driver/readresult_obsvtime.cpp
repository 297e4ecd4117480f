// READRESULT_OBSVTIME: reads the simulator's export "PreSatDataL.dat": the pressure and water
// saturation of every cell (one per record, layer by layer), the injector's bottom-hole pressure
// and the first ncol values of every producer record. KOVRA_RUN writes only finite numbers there;
// a value that is not finite (NaN, an infinity, or a number beyond the range of a double) marks
// a corrupted export and stops the run before it can reach the ensemble. The time and well-count
// records must agree with the deck the driver wrote for the run (last_deck).
#include <cmath>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "driver/parametr.hpp"
#include "runtime/runtime.hpp"

namespace {

constexpr const char* EXPORT_FILE = "PreSatDataL.dat";

// The record of the export last read (1-based) and the member being read, for the message.
int record_no = 0;
int member = 0;

void finite_or_stop(double v, const char* what) {
    if (std::isfinite(v)) return;
    stop_err(std::string("assimctl: corrupted export of member ") + std::to_string(member) + ": record " +
             std::to_string(record_no) + " of \"" + EXPORT_FILE + "\" (" + what + ") is not a finite number");
}

void take(double& v, const char* what) {
    ++record_no;
    const int rc = rt::read_free(unit::EXPORT, {v});
    if (rc != 0) input_error(EXPORT_FILE, rc);
    finite_or_stop(v, what);
}

void pass_over(std::string& record) {
    ++record_no;
    const int rc = rt::read_record(unit::EXPORT, record);
    if (rc != 0) input_error(EXPORT_FILE, rc);
}

void pass_over() {
    std::string record;
    pass_over(record);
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
    std::string record;
    pass_over(record);
    double days = 0.0;
    if (rt::read_free(record, {days}) != 0)
        stop_err(std::string("assimctl: corrupted export of member ") + std::to_string(member) + ": record " +
                 std::to_string(record_no) + " of \"" + EXPORT_FILE + "\" (" + WHAT + ") is not a number");
    finite_or_stop(days, WHAT);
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
    pass_over(record);
    int wells = 0;
    if (!record.starts_with(LABEL) || rt::read_free(std::string_view(record).substr(LABEL.size()), {wells}) != 0)
        stop_err(std::string("assimctl: corrupted export of member ") + std::to_string(member) + ": record " +
                 std::to_string(record_no) + " of \"" + EXPORT_FILE + "\" (" + WHAT + ") is not \"" + LABEL +
                 "\" and a number");
    if (wells != last_deck.wells)
        not_this_run(WHAT, std::to_string(wells), "\"KOVRA.deck\" defines " + count_of(last_deck.wells, "well"));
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
        for (int l = 1; l <= p.nxy; ++l) take(pres_lyr(k, l), "a cell pressure");
    for (int k = 1; k <= p.nz; ++k)
        for (int l = 1; l <= p.nxy; ++l) {
            take(soil_lyr(k, l), "a cell water saturation");
            soil_lyr(k, l) = 1.0 - soil_lyr(k, l);
        }
    check_well_count();
    pass_over();
    take(sim_obsv_data(1, isample), "the injector's bottom-hole pressure");
    pass_over();
    // A producer record holds 12-column fields (10F12.3); read as such, a value that fills its
    // field is still taken whole.
    static const rt::Format RATES("(10F12.3)");
    int row = 1;
    for (int w = 1; w <= p.nwell - 1; ++w) {
        std::vector<rt::Ref> refs;
        for (int m = 1; m <= p.ncol; ++m) refs.emplace_back(sim_obsv_data(row + m, isample));
        ++record_no;
        const int rc = rt::read(unit::EXPORT, RATES, refs);
        if (rc != 0) input_error(EXPORT_FILE, rc);
        for (int m = 1; m <= p.ncol; ++m) finite_or_stop(sim_obsv_data(row + m, isample), "a producer's rates");
        row += p.ncol;
    }
    rt::close(unit::EXPORT);
}
