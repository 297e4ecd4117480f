// The pieces that the production-data update and the facies update share. `ens` is an ensemble
// matrix whose columns 1..n are the members and whose last nd rows (of nrows) are the data of
// the update. Every sum starts at 0 and adds its terms in increasing index order; n - 1 is
// formed in floating point.
#pragma once
#include "driver/darray.hpp"

// mean(i) = (sum over j = 1..n of ens(i, j)) / n, rows 1..nrows.
void ensemble_mean(const darray<double>& ens, int nrows, int n, darray<double>& mean);
// Anomalies of the data rows: hdm(i, j) = ens(nrows - nd + i, j) - mean(nrows - nd + i).
void data_anomalies(const darray<double>& ens, const darray<double>& mean, int nrows, int nd, int n,
                    darray<double>& hdm);
// cov_dd(i, l) = (sum over e of hdm(i, e) hdm(l, e)) / (n - 1), plus var(var0 + i) where i = l.
void data_covariance(const darray<double>& hdm, const darray<double>& var, int var0, int nd, int n,
                     darray<double>& cov_dd);
// For every data column l, row by row: hdmi(e) = ens(i, e) - mean(i), then
// cov_md(i, l) = (sum over e of hdmi(e) hdm(l, e)) / (n - 1); then the gain
// gain(i, l) = sum over e of cov_md(i, e) cov_dd(e, l), with cov_dd holding the inverse.
void cross_covariance(const darray<double>& ens, const darray<double>& mean, const darray<double>& hdm,
                      int nrows, int nd, int n, darray<double>& hdmi, darray<double>& cov_md);
void kalman_gain(const darray<double>& cov_md, const darray<double>& cov_dd, int nrows, int nd,
                 darray<double>& gain);
// Every member j = 1..n, row l = 1..nrows in increasing order, in place:
// ens(l, j) = sum over e of (pert(pert0 + e, j) - ens(nrows - nd + e, j)) gain(l, e) + ens(l, j),
// each row seeing the column as it is at that moment (the data rows see the data rows before
// them already updated).
void update_members(darray<double>& ens, const darray<double>& pert, int pert0,
                    const darray<double>& gain, int nrows, int nd, int n);
