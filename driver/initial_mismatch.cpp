// The initial facies mismatch of a member ("InitSimFacMsmtch.dat"), and the preparation of the
// first observation time after the initial runs.
#include <vector>

#include "driver/assimctl.hpp"
#include "driver/driver.hpp"
#include "driver/forward.hpp"
#include "driver/parametr.hpp"
#include "driver/storage.hpp"
#include "runtime/runtime.hpp"

namespace {
constexpr const char* FILE_NAME = "InitSimFacMsmtch.dat";
}

// Compares the simulated facies at each layer and well with the observed code by exact equality. A
// match records 0; a difference records 1 and prints the cell's observed coordinates.
void check_initial_facies(int n) {
    const PARAMETR& p = parametr;
    assimctl_storage& s = store;
    for (int k = 1; k <= p.nz; ++k)
        for (int w = 1; w <= p.nwell; ++w) {
            const double f = facies_at_well(k, w);
            if (f == p.wellfcs(k, w)) {
                s.fcs_mismatch(k, w) = 0.0;
            } else {
                rt::write_free(unit::STDOUT, {"sample=", n, " layer=", k, " well time_index=", w, " simulated F:", f,
                                              "/=", p.wellfcs(k, w), "yfcsobs(k,i)= ", p.yfcsobs(k, w),
                                              "xfcsobs(k,i)= ", p.xfcsobs(k, w)});
                s.fcs_mismatch(k, w) = 1.0;
            }
        }
}

void write_init_mismatch(int n) {
    static const rt::Format LAYER("(5F10.6)");
    const PARAMETR& p = parametr;
    // Member 1 truncates the file and later members append to it, so the first call must be for
    // member 1.
    const rt::Position at = n == 1 ? rt::Position::Start : rt::Position::Append;
    if (const int rc = rt::open(unit::INIT_MISMATCH, FILE_NAME, rt::Form::Text, at); rc != 0) open_error(FILE_NAME, rc);
    rt::write_free(unit::INIT_MISMATCH, {"***SAMPLE ***", n});
    std::vector<rt::Arg> values;
    // Writes one record per layer, holding the nwell mismatch flags of that layer.
    for (int k = 1; k <= p.nz; ++k) {
        values.clear();
        for (int w = 1; w <= p.nwell; ++w) values.emplace_back(store.fcs_mismatch(k, w));
        check_finite_out(FILE_NAME, values);
        rt::write(unit::INIT_MISMATCH, LAYER, values);
    }
    rt::close(unit::INIT_MISMATCH);
}

// Prepares observation time 1. It copies the first nsim simulated rows of every member into slice
// 1 of sim_hist and marks all ne members as active.
void start_first_time() {
    const PARAMETR& p = parametr;
    assimctl_storage& s = store;
    s.time_index = 1;
    for (int j = 1; j <= p.ne; ++j)
        for (int i = 1; i <= p.nsim; ++i) s.sim_hist(i, j, 1) = s.sim_obsv_data(i, j);
    s.current_ne(1) = p.ne;
    // Sets the observation variances in order. Datum 1 takes the squared pressure deviation, data
    // 2 to prod_data take var_rate, and the last nfcsobs of the obsv_data_num entries take
    // var_facies.
    s.obsv_var(1) = p.sigma_bhp * p.sigma_bhp;
    for (int i = 2; i <= p.prod_data; ++i) s.obsv_var(i) = p.var_rate;
    for (int i = p.obsv_data_num - p.nfcsobs + 1; i <= p.obsv_data_num; ++i) s.obsv_var(i) = p.var_facies;
    write_fcs_summary_heading();
}
