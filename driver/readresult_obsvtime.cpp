// READRESULT_OBSVTIME: reads the simulator's export "PreSatDataL.dat": the pressure and water
// saturation of every cell (one per record, layer by layer), the injector's bottom-hole pressure
// and the first ncol values of every producer record. KOVRA_RUN writes only finite numbers there;
// a value that is not finite (NaN, an infinity, or a number beyond the range of a double) marks
// a corrupted export and stops the run before it can reach the ensemble.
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

void pass_over() {
    ++record_no;
    std::string record;
    const int rc = rt::read_record(unit::EXPORT, record);
    if (rc != 0) input_error(EXPORT_FILE, rc);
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
    pass_over();
    for (int k = 1; k <= p.nz; ++k)
        for (int l = 1; l <= p.nxy; ++l) take(pres_lyr(k, l), "a cell pressure");
    for (int k = 1; k <= p.nz; ++k)
        for (int l = 1; l <= p.nxy; ++l) {
            take(soil_lyr(k, l), "a cell water saturation");
            soil_lyr(k, l) = 1.0 - soil_lyr(k, l);
        }
    pass_over();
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
