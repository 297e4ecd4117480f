// The production-data update of one observation time: perturbed observations, the ensemble
// mean and anomalies, H C_m H^T + C_d and its inverse, the gain and the update of every member's
// column of mmat2.
#include <cmath>

#include "driver/assimctl.hpp"
#include "driver/driver.hpp"
#include "driver/enkf.hpp"
#include "driver/parametr.hpp"
#include "driver/storage.hpp"
#include "runtime/runtime.hpp"

void kalman_update() {
    const PARAMETR& p = parametr;
    assimctl_storage& s = store;
    const int t = s.time_index;
    const int n = s.current_ne(t);
    const int nd = p.prod_data;
    // The covariances divide by n - 1.
    if (n < 2) stop_free("fewer than two ensemble members, no covariance to update with, STOPPED!");

    // Perturbed observations, member by member: one deviate per production datum; the observed
    // facies mismatch is 0 and not perturbed.
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i <= nd; ++i) s.obsv_pert(i, j) = s.obsv_data(i, t) + std::sqrt(s.obsv_var(i)) * RANDOM_N();
        for (int i = p.obsv_data_num - p.nfcsobs + 1; i <= p.obsv_data_num; ++i) s.obsv_pert(i, j) = 0.0;
    }

    ensemble_mean(s.mmat2, s.nstate, n, s.state_mean);
    data_anomalies(s.mmat2, s.state_mean, s.nstate, nd, n, s.Hdm);
    data_covariance(s.Hdm, s.obsv_var, 0, nd, n, s.cov_dd);

    int flag = 0;
    BRINV(s.cov_dd, nd, flag);
    rt::write_free(unit::STDOUT, {"Inversion of H C_m H^T + C_d, FLAG=", flag});

    cross_covariance(s.mmat2, s.state_mean, s.Hdm, s.nstate, nd, n, s.Hdmi, s.cov_md);
    kalman_gain(s.cov_md, s.cov_dd, s.nstate, nd, s.gain);
    rt::write_free(unit::STDERR, {"END OF COMPUTE KALMAN GAIN..."});

    update_members(s.mmat2, s.obsv_pert, 0, s.gain, s.nstate, nd, n);
    rt::write_free(unit::STDERR, {"END OF MODEL UPDATE..."});
    rt::write_free(unit::STDERR, {"ENTERING the Facies matching loop ..."});
}
