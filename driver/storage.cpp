// The ensemble storage and its allocation groups.
#include <functional>
#include <new>

#include "driver/driver.hpp"
#include "driver/forward.hpp"
#include "driver/parametr.hpp"
#include "driver/storage.hpp"

// The one instance of the storage, which every driver routine reaches through `store`.
assimctl_storage store;

namespace {

// Runs one allocation request and turns a std::bad_alloc into a stop carrying the group's message.
// Other exceptions pass through unchanged. Arrays the group allocated before the failure stay
// allocated, but the run stops anyway.
void group(const char* message, const std::function<void()>& request) {
    try {
        request();
    } catch (const std::bad_alloc&) {
        stop_err(message);
    }
}

}  // namespace

void allocate_storage() {
    const PARAMETR& p = parametr;
    assimctl_storage& s = store;
    // For example, nxyz = 1000 and prod_data = 40 give nstate = 4040. With nfcsobs = 10,
    // nstate_fcs is 4010.
    s.nstate = 4 * p.nxyz + p.prod_data;
    s.nstate_fcs = 4 * p.nxyz + p.nfcsobs;
    const int ne = p.ne;

    // Holds nobs+1 entries, because rerun_ensemble and the result writers read current_ne(t+1) and
    // current_ne(nobs+1).
    group("Allocation memory failed **** current_ne ****!", [&] { s.current_ne.allocate(p.nobs + 1); });
    group("Allocation memory failed **** VolAssim 1 ****!", [&] {
        s.perm.allocate(p.ny, p.nx, p.nz);
        s.poro.allocate(p.ny, p.nx, p.nz);
    });
    group("Allocation memory failed **** VolAssim 4 ****!", [&] {
        s.dpred.allocate(p.prod_data);
        s.obsv_pert.allocate(p.obsv_data_num, ne);
    });
    group("Allocation memory failed **** VolAssim 5 ****!", [&] {
        s.state_mean.allocate(s.nstate);
        s.state_mean_fcs.allocate(s.nstate_fcs);
        s.state_vec.allocate(s.nstate);
        s.state_vec_fcs.allocate(s.nstate_fcs);
        s.gain.allocate(s.nstate, p.prod_data);
        s.gain_fcs.allocate(s.nstate_fcs, p.nfcsobs);
        s.pres.allocate(p.ny, p.nx, p.nz);
        s.soil.allocate(p.ny, p.nx, p.nz);
    });
    group("Allocation memory failed **** VolAssim 6 ****!", [&] {
        s.mmat2.allocate(s.nstate, ne);
        s.mmat2_fcs.allocate(s.nstate_fcs, ne);
        s.Hdm.allocate(p.prod_data, ne);
        s.Hdm2.allocate(p.nfcsobs, ne);
        s.Hdmi.allocate(ne);
    });
    group("Allocation memory failed **** VolAssim 7 ****!", [&] {
        s.cov_dd.allocate(p.prod_data, p.prod_data);
        s.cov_md.allocate(s.nstate, p.prod_data);
        s.cov_md_fcs.allocate(s.nstate_fcs, p.nfcsobs);
        s.cov_dd_fcs.allocate(p.nfcsobs, p.nfcsobs);
    });
    group("Allocation memory failed **** VolAssim 8 ****!", [&] {
        s.obsv_var.allocate(p.obsv_data_num);
        s.obsv_sim.allocate(p.prod_data, ne);
    });
    group("Allocation memory failed **** VolAssim 8 ****!", [&] {
        // The third extent is nobs, so only time indices 1 to nobs can be stored.
        s.sim_hist.allocate(p.nsim, ne, p.nobs);
        s.sim_obsv_data.allocate(p.nsim, ne);
    });
    group("Allocation memory failed **** VolAssim 9 ****!", [&] {
        s.soil_lyr.allocate(p.nz, p.nxy);
        s.pres_lyr.allocate(p.nz, p.nxy);
    });
    group("Allocation memory failed **** VolAssim 10 ****!",
          [&] { s.ref_prod.allocate(p.nwell, p.nobs + p.nextra, p.ncol + 1); });
    group("Allocation memory failed **** VolAssim 11 ****!", [&] {
        s.obsv_time.allocate(p.nobs + p.nextra);
        s.obsv_data.allocate(p.obsv_data_num, p.nobs);
    });
    group("Allocation memory failed **** VolAssim 12 ****!", [&] { s.fcs_mismatch.allocate(p.nz, p.nwell); });
    group("Allocation memory failed **** ens_mismatch_index ****!", [&] { s.ens_mismatch_index.allocate(ne); });
    // Called outside any group, so a failure inside it is handled by CONMATY1Y2 itself rather than
    // by a group message.
    CONMATY1Y2();
    group("Error in allocating rlist, thetalist", [&] {
        s.rlist.allocate(p.nz, p.nfcs);
        s.thetalist.allocate(p.nz, p.nfcs);
    });
}

// Each call of release checks that every array in its list is allocated before releasing any of
// them, so a list is either released whole or stops the run with its message. Arrays not named
// here, such as perm, poro and mmat2_fcs, are not released by this function.
void release_storage() {
    assimctl_storage& s = store;
    auto release = [](const char* message, std::initializer_list<darray<double>*> arrays) {
        for (darray<double>* a : arrays)
            if (!a->allocated()) stop_err(message);
        for (darray<double>* a : arrays) a->release();
    };
    release(" deallocate memory errors in 1", {&s.dpred});
    release(" deallocate memory errors in 2", {&s.state_mean, &s.gain, &s.obsv_pert});
    release(" deallocate memory errors in 3", {&s.Hdm, &s.Hdmi, &s.cov_dd, &s.cov_md, &s.obsv_var});
    release(" deallocate memory errors in 4", {&s.obsv_data, &s.obsv_sim});
    release(" deallocate memory errors in 5", {&s.fcs_mismatch});
    DESMATY1Y2();
    // Unlike the lists above, an unallocated mmat2 is skipped rather than stopping the run.
    // state_vec is released together with mmat2 and is not checked on its own.
    if (s.mmat2.allocated()) {
        s.mmat2.release();
        s.state_vec.release();
    }
}
