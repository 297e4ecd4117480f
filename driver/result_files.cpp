// The result files of a run: nine series of every final member's simulated well response beside
// the reference value at each observation time, and the final facies map of every layer. All
// are appended to, so the runs in one folder follow one another.
#include <string>
#include <vector>

#include "driver/assimctl.hpp"
#include "driver/driver.hpp"
#include "driver/forward.hpp"
#include "driver/parametr.hpp"
#include "driver/storage.hpp"
#include "runtime/runtime.hpp"

namespace {

struct series {
    const char* name;
    int row;   // row of sim_hist
    int well;  // well and column of ref_prod
    int col;
};
constexpr series SERIES[9] = {
    {"Inj_Pwf.out", 1, 1, 1},     {"Prod1_WWPR.out", 2, 2, 2},  {"Prod2_WWPR.out", 5, 3, 2},
    {"Prod3_WWPR.out", 8, 4, 2},  {"Prod4_WWPR.out", 11, 5, 2}, {"Prod1_WOPR.out", 4, 2, 3},
    {"Prod2_WOPR.out", 7, 3, 3},  {"Prod3_WOPR.out", 10, 4, 3}, {"Prod4_WOPR.out", 13, 5, 3},
};

void open_append(int u, const std::string& name) {
    if (const int rc = rt::open(u, name, rt::Form::Text, rt::Position::Append); rc != 0) open_error(name, rc);
}

}  // namespace

void write_result_series() {
    static const rt::Format PRESSURES("(F9.4,300F10.3)");
    static const rt::Format RATES("(F9.4,300F11.5)");
    const PARAMETR& p = parametr;
    const assimctl_storage& s = store;
    const int m = s.current_ne(p.nobs + 1);

    rt::write_free(unit::STDERR, {"WRITING BHP, WOPR AND WWPR OUTPUTS TO FILE"});
    // Every value is checked before the first file is opened, so that a stop leaves no series
    // with part of this run's rows.
    for (int t = 1; t <= s.time_index; ++t)
        for (int f = 0; f < 9; ++f) {
            const series& r = SERIES[f];
            check_finite_out(r.name, s.obsv_time(t));
            for (int n = 1; n <= m; ++n) check_finite_out(r.name, s.sim_hist(r.row, n, t));
            check_finite_out(r.name, s.ref_prod(r.well, t, r.col));
        }
    for (int f = 0; f < 9; ++f) open_append(unit::RESULT_SERIES + f, SERIES[f].name);
    std::vector<rt::Arg> values;
    for (int t = 1; t <= s.time_index; ++t)
        for (int f = 0; f < 9; ++f) {
            const series& r = SERIES[f];
            values.clear();
            values.emplace_back(s.obsv_time(t));
            for (int n = 1; n <= m; ++n) values.emplace_back(s.sim_hist(r.row, n, t));
            values.emplace_back(s.ref_prod(r.well, t, r.col));
            rt::write(unit::RESULT_SERIES + f, f == 0 ? PRESSURES : RATES, values);
        }
    for (int f = 0; f < 9; ++f) rt::close(unit::RESULT_SERIES + f);
}

std::string final_map_name(int k) { return "Final_Facies_Map_Lyr" + std::to_string(k) + ".out"; }

void write_final_facies_maps() {
    static const rt::Format ROW("(1000F10.4)");
    const PARAMETR& p = parametr;
    assimctl_storage& s = store;
    const int m = s.current_ne(p.nobs + 1);

    rt::write_free(unit::STDERR, {"WRITING FINAL FACIES FIELD TO FILE"});
    std::vector<rt::Arg> values;
    for (int n = 1; n <= m; ++n) {
        for (int i = 1; i <= s.nstate_fcs; ++i) s.state_vec_fcs(i) = s.mmat2_fcs(i, n);
        PARTITION(forward.Y1, forward.Y2, s.pres, s.soil, s.nstate_fcs, s.state_vec_fcs);
        for (int k = 1; k <= p.nz; ++k) {
            FORWARD_SIMU(s.rlist, s.thetalist, k);
            for (int w = 1; w <= p.nwell; ++w)
                if (facies_at_well(k, w) != p.wellfcs(k, w)) {
                    rt::write_free(unit::STDOUT, {"Facies mismatch in the final facies field..."});
                    rt::write_free(unit::STDOUT, {"Check facies at well ", w});
                }
            open_append(unit::FINAL_MAP, final_map_name(k));
            rt::write_free(unit::FINAL_MAP, {"****** sample ******", n});
            for (int j = 1; j <= p.ny; ++j) {
                values.clear();
                for (int i = 1; i <= p.nx; ++i) values.emplace_back(forward.facies(j, i, k));
                check_finite_out(final_map_name(k), values);
                rt::write(unit::FINAL_MAP, ROW, values);
            }
            rt::close(unit::FINAL_MAP);
        }
    }
}
