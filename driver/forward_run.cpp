// One forward run of a member, and the initial run of every member.
#include "driver/assimctl.hpp"
#include "driver/driver.hpp"
#include "driver/forward.hpp"
#include "driver/parametr.hpp"
#include "driver/storage.hpp"
#include "runtime/runtime.hpp"

// Builds the deck from the member's fields in store, runs the simulator and reads the results at
// the observation time into row isample of the observation data. It then copies the per-layer
// pressure and oil saturation back into the (j, i, k) fields that FLATTEN reads.
void forward_run(int isample, int ncols) {
    const PARAMETR& p = parametr;
    assimctl_storage& s = store;
    KOVRA_INITIALIZE(s.perm, s.poro, s.pres, s.soil, s.run_len, s.run_flag);
    KOVRA_DRIVER();
    READRESULT_OBSVTIME(s.soil_lyr, s.pres_lyr, s.sim_obsv_data, isample, ncols);
    for (int k = 1; k <= p.nz; ++k)
        for (int j = 1; j <= p.ny; ++j)
            for (int i = 1; i <= p.nx; ++i) {
                // Cell number within the layer, with the column index fastest; for example, nx =
                // 50, j = 2 and i = 3 give l = 53.
                const int l = (j - 1) * p.nx + i;
                s.pres(j, i, k) = s.pres_lyr(k, l);
                s.soil(j, i, k) = s.soil_lyr(k, l);
            }
}

void pick_obsv_sim(int n) {
    // Takes nine of the first twelve rows of sim_obsv_data, skipping rows 4, 7 and 10, into rows 1
    // to 9 of obsv_sim.
    static constexpr int ROWS[9] = {1, 2, 3, 5, 6, 8, 9, 11, 12};
    for (int r = 1; r <= 9; ++r) store.obsv_sim(r, n) = store.sim_obsv_data(ROWS[r - 1], n);
}

void initial_runs() {
    const PARAMETR& p = parametr;
    assimctl_storage& s = store;
    open_ensmap();
    // The members go in order from 1 up, because write_init_mismatch starts its file anew only for
    // member 1. The ensemble map is opened once, before the loop, and closed once, after it.
    for (int n = 1; n <= p.ne; ++n) {
        s.isample = n;
        rt::write_free(unit::STDOUT, {"====== sample ", n, " ========"});
        read_ensmap_member(n);
        check_initial_facies(n);
        // With run_flag 0, the deck gets uniform saturations and no pressure array.
        s.run_flag = 0;
        forward_run(n, p.ne);
        pick_obsv_sim(n);
        write_init_mismatch(n);
        for (int i = 1; i <= p.prod_data; ++i) s.dpred(i) = s.obsv_sim(i, n);
        FLATTEN(forward.Y1, forward.Y2, s.pres, s.soil, s.dpred, s.nstate, s.state_vec);
        // Column n of mmat2 holds member n's state vector: the four fields layer by layer,
        // followed by its predicted data.
        for (int i = 1; i <= s.nstate; ++i) s.mmat2(i, n) = s.state_vec(i);
    }
    close_ensmap();
}
