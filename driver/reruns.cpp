// The reruns between two observation times: every kept member from its updated state, its
// facies checked once more at the wells, its pressure and oil saturation clamped, its
// permeability and porosity set from its facies, over the interval to the next time.
#include "driver/assimctl.hpp"
#include "driver/driver.hpp"
#include "driver/forward.hpp"
#include "driver/parametr.hpp"
#include "driver/storage.hpp"
#include "runtime/runtime.hpp"

int facies_index(double f) {
    if (f < 1.5) return 1;
    if (f < 2.5) return 2;
    return 3;
}

// Works on layer k only and needs that layer's pres, soil and forward.facies already filled. It
// runs in two passes: it clamps every cell first, then sets perm and poro for each cell from its
// facies code.
void clamp_and_set_rock(int k) {
    const PARAMETR& p = parametr;
    assimctl_storage& s = store;
    // Oil saturation may not exceed what minimum water leaves. For example, sw_min = 0.2 caps soil
    // at 0.8.
    const double so_max = 1.0 - p.sw_min;
    for (int j = 1; j <= p.ny; ++j)
        for (int i = 1; i <= p.nx; ++i) {
            double& pr = s.pres(j, i, k);
            if (pr > p.p_max)
                pr = p.p_max;
            else if (pr < p.p_min)
                pr = p.p_min;
            double& so = s.soil(j, i, k);
            if (so > so_max)
                so = so_max;
            else if (so < p.so_min)
                so = p.so_min;
        }
    for (int j = 1; j <= p.ny; ++j)
        for (int i = 1; i <= p.nx; ++i) {
            // For example, a facies value of 1.7 gives code 2, so the cell takes fcs2perm(2) and
            // fcs2poro(2).
            const int c = facies_index(forward.facies(j, i, k));
            s.perm(j, i, k) = p.fcs2perm(c);
            s.poro(j, i, k) = p.fcs2poro(c);
        }
}

namespace {

// The facies of the member at hand, recomputed layer by layer, must match every well.
void check_rerun_facies(int j) {
    const PARAMETR& p = parametr;
    assimctl_storage& s = store;
    for (int k = 1; k <= p.nz; ++k) {
        // Fills layer k from the current truncation lines before its wells are compared.
        FORWARD_SIMU(s.rlist, s.thetalist, k);
        for (int w = 1; w <= p.nwell; ++w) {
            const double f = facies_at_well(k, w);
            // The comparison is exact, so any difference stops the run with status 1 before this
            // member's rock or pressure is touched.
            if (f != p.wellfcs(k, w)) {
                rt::write_free(unit::STDERR, {"Facies mismatch at well location"});
                rt::write_free(unit::STDERR, {"time_index=", s.time_index, " sample=", j});
                rt::write_free(unit::STDERR, {"layer=", k, "well = ", w});
                rt::write_free(unit::STDERR, {" simulated F:", f, "/=", p.wellfcs(k, w)});
                rt::write_free(unit::STDERR, {"All facies must matched for next run..."});
                rt::stop(1);
            }
            // Reached only when well w matched. After a full pass, every entry of fcs_mismatch is
            // 0.
            s.fcs_mismatch(k, w) = 0.0;
        }
    }
}

}  // namespace

// Reruns the members kept for time index t+1 over the interval from obsv_time(t) to
// obsv_time(t+1). It ends by advancing time_index, so each call covers the next interval.
void rerun_ensemble() {
    const PARAMETR& p = parametr;
    assimctl_storage& s = store;
    const int t = s.time_index;
    const int kept = s.current_ne(t + 1);

    // For example, observation times 30 and 60 give a run length of 30.
    s.run_len = s.obsv_time(t + 1) - s.obsv_time(t);
    rt::write_free(unit::STDOUT,
                   {"****** Starting time:", s.obsv_time(t), " Ending time:", s.obsv_time(t + 1), " ******"});
    rt::write_free(unit::STDERR, {"END OF DATA UPDATE LOOP..."});

    for (int j = 1; j <= kept; ++j) {
        s.isample = j;
        // Copies column j, this member's facies-augmented state, into the work vector that
        // PARTITION unpacks.
        for (int i = 1; i <= s.nstate_fcs; ++i) s.state_vec_fcs(i) = s.mmat2_fcs(i, j);
        PARTITION(forward.Y1, forward.Y2, s.pres, s.soil, s.nstate_fcs, s.state_vec_fcs);
        check_rerun_facies(j);
        // Clamping follows the facies check, so a member that fails the check never reaches the
        // forward run.
        for (int k = 1; k <= p.nz; ++k) clamp_and_set_rock(k);
        rt::write_free(unit::STDERR, {"END OF PORO-PERM UPDATE..."});
        rt::write_free(unit::STDOUT, {"====== Sample=", j, " ======"});

        s.run_flag = -1;
        forward_run(j, kept);
        rt::write_free(unit::STDERR, {"END OF READ SIMUL DATA..."});

        // Column j of obsv_sim feeds dpred, and FLATTEN packs the new state into column j of
        // mmat2.
        pick_obsv_sim(j);
        for (int i = 1; i <= p.prod_data; ++i) s.dpred(i) = s.obsv_sim(i, j);
        FLATTEN(forward.Y1, forward.Y2, s.pres, s.soil, s.dpred, s.nstate, s.state_vec);
        for (int i = 1; i <= s.nstate; ++i) s.mmat2(i, j) = s.state_vec(i);
    }

    rt::write_free(unit::STDOUT, {"END SIMULATION FOR UPDATED ENSEMBLE. TIME INDEX", t});
    // Only columns 1 to kept are refreshed. The third index t+1 must lie within sim_hist's nobs
    // entries.
    for (int j = 1; j <= kept; ++j)
        for (int i = 1; i <= p.nsim; ++i) s.sim_hist(i, j, t + 1) = s.sim_obsv_data(i, j);
    rt::write_free(unit::STDERR, {"Checking if all data have been assimilated..."});
    // Advanced last, because every step above still indexes t.
    s.time_index = t + 1;
}
