// ASSIMCTL: the run of the driver, in order.
#include "driver/assimctl.hpp"
#include "driver/driver.hpp"
#include "driver/parametr.hpp"
#include "driver/storage.hpp"
#include "runtime/runtime.hpp"

void ASSIMCTL() {
    READINVERSE_PAR();
    check_parametr();
    allocate_storage();
    read_truncation_map();
    read_ref_production();
    check_obsv_times();
    build_obsv_data();
    write_obsv_data();
    store.run_len = store.obsv_time(1);
    initial_runs();
    assimilate();
}

// Stand-in until the Kalman update, facies matching, pruning and result files are built: the
// run ends after the initial member runs and says so.
void assimilate() {
    rt::write_free(unit::STDERR,
                   {"assimctl: the Kalman update is not built yet; stopping after the initial member runs"});
}
