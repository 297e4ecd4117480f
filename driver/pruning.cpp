// Removal of the members that the facies matching left mismatched, and the compaction of every
// member-indexed array to the kept members, in their old order.
#include <functional>
#include <new>

#include "driver/assimctl.hpp"
#include "driver/driver.hpp"
#include "driver/parametr.hpp"
#include "driver/storage.hpp"
#include "runtime/runtime.hpp"

namespace {

// Runs the allocations and turns a std::bad_alloc into stop_err with the given message, so
// allocations grouped in one call share one message.
void request(const char* message, const std::function<void()>& allocation) {
    try {
        allocation();
    } catch (const std::bad_alloc&) {
        stop_err(message);
    }
}

}  // namespace

// Lists the members to drop and sets the ensemble size of the next time. Example: with n = 10 and
// members 3 and 7 flagged, ens_mismatch_index starts 3, 7, nremove = 2 and current_ne(time_index +
// 1) = 8; with ne_min above 8 the run stops with status 1.
void prune_ensemble() {
    const PARAMETR& p = parametr;
    assimctl_storage& s = store;
    const int n = s.current_ne(s.time_index);
    // Clears the whole list so that entries from an earlier time cannot be read as removals now.
    for (int j = 1; j <= s.ens_mismatch_index.size(); ++j) s.ens_mismatch_index(j) = 0;
    s.nremove = 0;
    // The indicator rows as the last facies update left them; a member is listed once.
    for (int j = 1; j <= n; ++j)
        for (int r = s.nstate_fcs - p.nfcsobs + 1; r <= s.nstate_fcs; ++r)
            if (s.mmat2_fcs(r, j) > 0.0) {
                ++s.nremove;
                s.ens_mismatch_index(s.nremove) = j;
                // A member with several positive indicator rows is counted and listed once, so
                // nremove counts members.
                break;
            }
    const int kept = n - s.nremove;
    s.current_ne(s.time_index + 1) = kept;
    if (kept < p.ne_min) {
        rt::write_free(unit::STDERR, {"Current ensemble size less than minimum critical size"});
        rt::write_free(unit::STDERR, {"EXITING PROGRAM"});
        rt::stop(1);
    }
}

// Needs prune_ensemble to have run at the same time_index. It keeps members in their old order, so
// kept member jj is the jj-th unlisted one.
void compact_ensemble() {
    const PARAMETR& p = parametr;
    assimctl_storage& s = store;
    const int t = s.time_index;
    const int n = s.current_ne(t);
    const int kept = s.current_ne(t + 1);
    if (kept == n) return;

    darray<double> temp_mmat2, temp_sim_hist, temp_obsv_uc;
    request("Allocation memory failed **** temp_mmat2 ****!", [&] {
        temp_mmat2.allocate(s.nstate_fcs, kept);
        temp_sim_hist.allocate(p.nsim, p.ne, p.nobs);
    });
    request("Allocation memory failed **** temp_obsv_uc ****!", [&] { temp_obsv_uc.allocate(p.prod_data, kept); });

    int listed = 1;  // the next entry of ens_mismatch_index
    int jj = 0;
    for (int j = 1; j <= n; ++j) {
        // The list is ascending because prune_ensemble filled it in member order, so one cursor is
        // enough to skip every listed member.
        if (listed <= s.nremove && s.ens_mismatch_index(listed) == j) {
            ++listed;
            continue;
        }
        ++jj;
        for (int i = 1; i <= s.nstate_fcs; ++i) temp_mmat2(i, jj) = s.mmat2_fcs(i, j);
        for (int tt = 1; tt <= t; ++tt)
            for (int i = 1; i <= p.nsim; ++i) temp_sim_hist(i, jj, tt) = s.sim_hist(i, j, tt);
        for (int i = 1; i <= p.prod_data; ++i) temp_obsv_uc(i, jj) = s.obsv_pert(i, j);
    }

    // All of these are reallocated to kept columns, but only mmat2_fcs and obsv_pert get their
    // values back. The others are only resized.
    for (darray<double>* a : {&s.mmat2, &s.mmat2_fcs, &s.Hdm, &s.Hdm2, &s.Hdmi, &s.obsv_pert, &s.obsv_sim,
                              &s.sim_obsv_data})
        a->release();
    request("Allocation memory failed **** mmat2 ****!", [&] {
        s.mmat2.allocate(s.nstate, kept);
        s.mmat2_fcs.allocate(s.nstate_fcs, kept);
    });
    request("Allocation memory failed **** Hdm ****!", [&] { s.Hdm.allocate(p.prod_data, kept); });
    request("Allocation memory failed **** Hdm2 ****!", [&] { s.Hdm2.allocate(p.nfcsobs, kept); });
    request("Allocation memory failed **** Hdmi ****!", [&] {
        s.Hdmi.allocate(kept);
        s.obsv_pert.allocate(p.obsv_data_num, kept);
    });
    request("Alloc failed: obsv_sim", [&] { s.obsv_sim.allocate(p.prod_data, kept); });
    request("Alloc failed: sim_obsv_data", [&] { s.sim_obsv_data.allocate(p.nsim, kept); });

    for (int j = 1; j <= kept; ++j) {
        for (int i = 1; i <= s.nstate_fcs; ++i) s.mmat2_fcs(i, j) = temp_mmat2(i, j);
        // sim_hist keeps its size; only columns 1..kept and times 1..t are rewritten.
        for (int tt = 1; tt <= t; ++tt)
            for (int i = 1; i <= p.nsim; ++i) s.sim_hist(i, j, tt) = temp_sim_hist(i, j, tt);
        for (int i = 1; i <= p.prod_data; ++i) s.obsv_pert(i, j) = temp_obsv_uc(i, j);
    }
}
