// The ensemble storage of assimctl's main program: sizes, the run's scalars and every array of
// the ensemble, allocated once after the run parameters are read.
#pragma once
#include "driver/darray.hpp"

struct assimctl_storage {
    int nstate = 0;      // 4*nxyz + prod_data: a member's state vector
    int nstate_fcs = 0;  // 4*nxyz + nfcsobs: the facies-augmented state vector
    int time_index = 0;  // the current observation time
    int isample = 0;     // the member at hand in every member loop
    double run_len = 0;  // the TIME card of the next forward run
    int run_flag = 0;    // 0 initial run, -1 rerun
    int nloop = 0;       // facies updates done at the current observation time
    int icount = 0;      // well locations mismatched at the latest check
    int nremove = 0;     // members removed at the current observation time

    darray<int> current_ne;         // (nobs+1): ensemble size at each observation time
    darray<double> perm;            // grid map of the member being run
    darray<double> poro;            // grid map
    darray<double> dpred;           // (prod_data)
    darray<double> obsv_pert;       // (obsv_data_num, ne)
    darray<double> state_mean;      // (nstate)
    darray<double> state_mean_fcs;  // (nstate_fcs)
    darray<double> state_vec;       // (nstate)
    darray<double> state_vec_fcs;   // (nstate_fcs)
    darray<double> gain;            // (nstate, prod_data)
    darray<double> gain_fcs;        // (nstate_fcs, nfcsobs)
    darray<double> pres;            // grid map
    darray<double> soil;            // grid map
    darray<double> mmat2;           // (nstate, ne): column n is member n's state vector
    darray<double> mmat2_fcs;       // (nstate_fcs, ne)
    darray<double> Hdm;             // (prod_data, ne)
    darray<double> Hdm2;            // (nfcsobs, ne)
    darray<double> Hdmi;            // (ne)
    darray<double> cov_dd;          // (prod_data, prod_data)
    darray<double> cov_md;          // (nstate, prod_data)
    darray<double> cov_md_fcs;      // (nstate_fcs, nfcsobs)
    darray<double> cov_dd_fcs;      // (nfcsobs, nfcsobs)
    darray<double> obsv_var;        // (obsv_data_num)
    darray<double> obsv_sim;        // (prod_data, ne)
    darray<double> sim_hist;        // (nsim, ne, nobs)
    darray<double> sim_obsv_data;   // (nsim, ne)
    darray<double> soil_lyr;        // (nz, nxy)
    darray<double> pres_lyr;        // (nz, nxy)
    darray<double> ref_prod;        // (nwell, nobs+nextra, ncol+1)
    darray<double> obsv_time;       // (nobs+nextra)
    darray<double> obsv_data;       // (obsv_data_num, nobs)
    darray<double> fcs_mismatch;    // (nz, nwell)
    darray<int> ens_mismatch_index; // (ne)
    darray<double> rlist;           // (nz, nfcs): offset of each truncation line
    darray<double> thetalist;       // (nz, nfcs): angle of each truncation line
};
extern assimctl_storage store;

// Sets nstate and nstate_fcs and allocates every array in its group, CONMATY1Y2 between the
// thirteenth and the fourteenth group; a failed group stops the run with its message.
void allocate_storage();
// Releases the storage at the end of the run, group by group.
void release_storage();
