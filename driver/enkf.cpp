// The computations shared by the production-data update and the facies update.
#include "driver/enkf.hpp"

#include <vector>

void ensemble_mean(const darray<double>& ens, int nrows, int n, darray<double>& mean) {
    for (int i = 1; i <= nrows; ++i) {
        double sum = 0.0;
        for (int j = 1; j <= n; ++j) sum += ens(i, j);
        mean(i) = sum / static_cast<double>(n);
    }
}

void data_anomalies(const darray<double>& ens, const darray<double>& mean, int nrows, int nd, int n,
                    darray<double>& hdm) {
    // d0 rows come before the data rows. With nrows 10 and nd 3, the data rows are 8 to 10, and
    // hdm row 1 holds ens row 8.
    const int d0 = nrows - nd;
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= nd; ++i) hdm(i, j) = ens(d0 + i, j) - mean(d0 + i);
}

void data_covariance(const darray<double>& hdm, const darray<double>& var, int var0, int nd, int n,
                     darray<double>& cov_dd) {
    // Dividing by n - 1 gives the sample covariance. The observation variance is added only on the
    // diagonal; var0 chooses the slice of var that belongs to this update's data.
    const double nm1 = static_cast<double>(n) - 1.0;
    for (int i = 1; i <= nd; ++i)
        for (int l = 1; l <= nd; ++l) {
            double sum = 0.0;
            for (int e = 1; e <= n; ++e) sum += hdm(i, e) * hdm(l, e);
            cov_dd(i, l) = sum / nm1;
            if (i == l) cov_dd(i, l) = cov_dd(i, l) + var(var0 + i);
        }
}

void cross_covariance(const darray<double>& ens, const darray<double>& mean, const darray<double>& hdm,
                      int nrows, int nd, int n, darray<double>& hdmi, darray<double>& cov_md) {
    const double nm1 = static_cast<double>(n) - 1.0;
    for (int l = 1; l <= nd; ++l)
        for (int i = 1; i <= nrows; ++i) {
            // hdmi holds state row i's anomaly across the members and is formed again for every
            // data column l; cov_md(i, l) pairs state row i with data row l.
            for (int e = 1; e <= n; ++e) hdmi(e) = ens(i, e) - mean(i);
            double sum = 0.0;
            for (int e = 1; e <= n; ++e) sum += hdmi(e) * hdm(l, e);
            cov_md(i, l) = sum / nm1;
        }
}

// cov_dd must already hold the inverse (BRINV runs between data_covariance and this call), so gain
// is cov_md times the inverse, nrows by nd.
void kalman_gain(const darray<double>& cov_md, const darray<double>& cov_dd, int nrows, int nd,
                 darray<double>& gain) {
    for (int l = 1; l <= nd; ++l)
        for (int i = 1; i <= nrows; ++i) {
            double sum = 0.0;
            for (int e = 1; e <= nd; ++e) sum += cov_md(i, e) * cov_dd(e, l);
            gain(i, l) = sum;
        }
}

void update_members(darray<double>& ens, const darray<double>& pert, int pert0,
                    const darray<double>& gain, int nrows, int nd, int n) {
    const int d0 = nrows - nd;
    // The innovation of the column as it stands; a data row, once updated, changes its entry
    // for the rows after it.
    std::vector<double> innovation(static_cast<std::size_t>(nd) + 1);
    for (int j = 1; j <= n; ++j) {
        // The innovation of member j is its perturbed observation minus its simulated data, both
        // taken from column j as it stands before any row is updated.
        for (int e = 1; e <= nd; ++e) innovation[e] = pert(pert0 + e, j) - ens(d0 + e, j);
        for (int l = 1; l <= nrows; ++l) {
            double s = 0.0;
            for (int e = 1; e <= nd; ++e) s += innovation[e] * gain(l, e);
            ens(l, j) = s + ens(l, j);
            // Only data rows refresh their entry. Rows 1..d0 all use the innovation formed at the
            // start of the column, and data row d0+2 uses the refreshed entry of row d0+1.
            if (l > d0) innovation[l - d0] = pert(pert0 + l - d0, j) - ens(l, j);
        }
    }
}
