// ASSIMCTL: the run of the driver, in order.
#include "driver/assimctl.hpp"
#include "driver/driver.hpp"
#include "driver/parametr.hpp"
#include "driver/storage.hpp"
#include "runtime/runtime.hpp"

// The run_len set before initial_runs is the first observation time, so every member's first
// forward run covers the span up to it; check_obsv_times has already made sure the deck's TIME
// card holds that value exactly.
void ASSIMCTL() {
    READINVERSE_PAR();
    check_parametr();
    allocate_storage();
    read_truncation_map();
    read_ref_production();
    check_obsv_times();
    check_ensmap_shapes();
    build_obsv_data();
    write_obsv_data();
    store.run_len = store.obsv_time(1);
    initial_runs();
    start_first_time();
    assimilate();
    write_result_series();
    write_final_facies_maps();
    release_storage();
}

void assimilate() {
    const PARAMETR& p = parametr;
    assimctl_storage& s = store;
    for (;;) {
        rt::write_free(unit::STDERR, {"-------   INDEX = ", s.time_index});
        kalman_update();
        facies_matching();
        // When every well location matched (icount 0), the ensemble size carries over unchanged to
        // the next time. Otherwise prune_ensemble sets it. Either way, current_ne(time_index+1) is
        // set before write_fcs_summary_record writes it.
        if (s.icount == 0)
            s.current_ne(s.time_index + 1) = s.current_ne(s.time_index);
        else
            prune_ensemble();
        write_fcs_summary_record();
        compact_ensemble();
        // The loop ends after the last time's pruning and compaction, with no rerun. With nobs 3,
        // times 1 to 3 are updated and time 3 returns here.
        if (s.time_index + 1 > p.nobs) {
            rt::write_free(unit::STDOUT, {"Successfully assimilated current data, output results..."});
            return;
        }
        rerun_ensemble();
    }
}
