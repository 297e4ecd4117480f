// The facies matching loop of one observation time: the facies-augmented ensemble, the check of
// every member's facies at the wells, and up to four facies-only updates; with the mismatch
// summary "Fcs_Mismtch_Sum.dat" and the facies covariances appended to "Kalman21.out".
#include <algorithm>
#include <vector>

#include "driver/assimctl.hpp"
#include "driver/driver.hpp"
#include "driver/enkf.hpp"
#include "driver/forward.hpp"
#include "driver/parametr.hpp"
#include "driver/storage.hpp"
#include "runtime/runtime.hpp"

namespace {

constexpr const char* SUMMARY_FILE = "Fcs_Mismtch_Sum.dat";
constexpr const char* KALMAN21_FILE = "Kalman21.out";
// This caps the facies-only updates at four per observation time.
constexpr int PASS_LIMIT = 4;
// A location is mismatched when its mean indicator is above 0.0025 in single precision.
constexpr double THRESHOLD = 0.0024999999441206455;  // 0.0025 in single precision

constexpr const char* SUMMARY_HEADING[11] = {
    "Title: Facies Mismatch Summary Data",
    "9",
    "Observation Index",
    "Number of loops taken to correct mismatch",
    "Number of well location still mismatched after iteration",
    "Current size of ensemble members",
    "Mean value of facies mismatch for the Injector",
    "Mean value of facies mismatch for Producer 1",
    "Mean value of facies mismatch for Producer 2",
    "Mean value of facies mismatch for Producer 3",
    "Mean value of facies mismatch for Producer 4",
};

// The indicators of member j from its current fields, into its indicator rows.
void check_member(int j) {
    const PARAMETR& p = parametr;
    assimctl_storage& s = store;
    // Column j goes into state_vec_fcs, and PARTITION unpacks it into Y1, Y2, pres and soil.
    // FORWARD_SIMU is called for each layer before facies_at_well reads that layer's facies.
    for (int i = 1; i <= s.nstate_fcs; ++i) s.state_vec_fcs(i) = s.mmat2_fcs(i, j);
    PARTITION(forward.Y1, forward.Y2, s.pres, s.soil, s.nstate_fcs, s.state_vec_fcs);
    int iloc = 0;
    for (int k = 1; k <= p.nz; ++k) {
        FORWARD_SIMU(s.rlist, s.thetalist, k);
        for (int w = 1; w <= p.nwell; ++w) {
            const double f = facies_at_well(k, w);
            // The codes are compared exactly: an indicator of 0 means matched and 1 means
            // mismatched.
            if (f == p.wellfcs(k, w)) {
                s.fcs_mismatch(k, w) = 0.0;
            } else {
                rt::write_free(unit::STDERR, {"sample=", j, " well=", w, " layer=", k, " fsim=", f});
                s.fcs_mismatch(k, w) = 1.0;
            }
            // iloc counts locations layer by layer, well within layer. With nwell 5, layer 2 well
            // 3 is location 8, stored in row nstate_fcs - nfcsobs + 8.
            ++iloc;
            s.mmat2_fcs(s.nstate_fcs - p.nfcsobs + iloc, j) = s.fcs_mismatch(k, w);
        }
    }
}

// Append mode keeps the matrices of earlier updates and runs; one (100F12.6) record is written per
// row of cov_dd_fcs.
void append_kalman21() {
    static const rt::Format ROW("(100F12.6)");
    const PARAMETR& p = parametr;
    if (const int rc = rt::open(unit::KALMAN21, KALMAN21_FILE, rt::Form::Text, rt::Position::Append); rc != 0)
        open_error(KALMAN21_FILE, rc);
    std::vector<rt::Arg> row;
    for (int i = 1; i <= p.nfcsobs; ++i) {
        row.clear();
        for (int l = 1; l <= p.nfcsobs; ++l) row.emplace_back(store.cov_dd_fcs(i, l));
        check_finite_out(KALMAN21_FILE, row);
        rt::write(unit::KALMAN21, ROW, row);
    }
    rt::close(unit::KALMAN21);
}

// One facies-only update of members 1..n with the observed indicators 0.
void facies_update(int n) {
    const PARAMETR& p = parametr;
    assimctl_storage& s = store;
    const int nf = p.nfcsobs;
    // state_mean_fcs must be the mean that facies_matching has just formed for these n members.
    // The offset obsv_data_num - nf picks the last nf entries of obsv_var and obsv_pert.
    data_anomalies(s.mmat2_fcs, s.state_mean_fcs, s.nstate_fcs, nf, n, s.Hdm2);
    data_covariance(s.Hdm2, s.obsv_var, p.obsv_data_num - nf, nf, n, s.cov_dd_fcs);
    // This write comes before BRINV overwrites cov_dd_fcs with its inverse, so the file gets the
    // covariance itself; it happens only at times 1 and 4.
    if (s.time_index == 1 || s.time_index == 4) append_kalman21();
    int flag = 0;
    BRINV(s.cov_dd_fcs, nf, flag);
    cross_covariance(s.mmat2_fcs, s.state_mean_fcs, s.Hdm2, s.nstate_fcs, nf, n, s.Hdmi, s.cov_md_fcs);
    kalman_gain(s.cov_md_fcs, s.cov_dd_fcs, s.nstate_fcs, nf, s.gain_fcs);
    update_members(s.mmat2_fcs, s.obsv_pert, p.obsv_data_num - nf, s.gain_fcs, s.nstate_fcs, nf, n);
}

}  // namespace

double facies_at_well(int k, int w) {
    const PARAMETR& p = parametr;
    // yfcsobs is the row index and xfcsobs the column, matching the (row, column, layer) layout of
    // the maps.
    return forward.facies(p.yfcsobs(k, w), p.xfcsobs(k, w), k);
}

void write_fcs_summary_heading() {
    // Position::Start begins the file afresh. Every later record is appended by facies_matching
    // and write_fcs_summary_record.
    if (const int rc = rt::open(unit::FCS_SUMMARY, SUMMARY_FILE, rt::Form::Text, rt::Position::Start); rc != 0)
        open_error(SUMMARY_FILE, rc);
    for (const char* line : SUMMARY_HEADING) rt::write_record(unit::FCS_SUMMARY, line);
    rt::close(unit::FCS_SUMMARY);
}

void facies_matching() {
    const PARAMETR& p = parametr;
    assimctl_storage& s = store;
    const int n = s.current_ne(s.time_index);
    // Only the first 4 * nxyz rows of each member are copied from mmat2. Everything else,
    // including the indicator rows, keeps the 0 from the fill.
    const int model_rows = 4 * p.nxyz;

    // The fill also clears columns beyond n that earlier, larger ensembles left behind.
    std::fill(s.mmat2_fcs.v.begin(), s.mmat2_fcs.v.end(), 0.0);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= model_rows; ++i) s.mmat2_fcs(i, j) = s.mmat2(i, j);

    s.nloop = 0;
    // The summary stays open on every return from this function; write_fcs_summary_record writes
    // the time's record and closes it, so it must follow each call.
    if (const int rc = rt::open(unit::FCS_SUMMARY, SUMMARY_FILE, rt::Form::Text, rt::Position::Append); rc != 0)
        open_error(SUMMARY_FILE, rc);
    for (;;) {
        for (int j = 1; j <= n; ++j) check_member(j);
        // The mean of an indicator row is the share of members mismatched at that location. With
        // 50 members and one mismatch it is 0.02, above the threshold, so a single mismatched
        // member counts.
        ensemble_mean(s.mmat2_fcs, s.nstate_fcs, n, s.state_mean_fcs);
        s.icount = 0;
        for (int i = 1; i <= p.nfcsobs; ++i) {
            const double mean = s.state_mean_fcs(s.nstate_fcs - p.nfcsobs + i);
            // icount counts mismatched locations, not members.
            if (mean > THRESHOLD) {
                ++s.icount;
                rt::write_free(unit::STDERR, {"mm0 at loc", i, " is:", mean});
            }
        }
        if (s.icount == 0) {
            rt::write_free(unit::STDERR, {"All facies matched... Exiting loop..."});
            return;
        }
        rt::write_free(unit::STDERR, {"icount=", s.icount, " wells have facies mismatch"});
        facies_update(n);
        // nloop counts the updates done: it stays 0 when every location matched at the first
        // check.
        ++s.nloop;
        // After the last pass the indicator rows stay as the update left them: no new check.
        if (s.nloop >= PASS_LIMIT) return;
    }
}

void write_fcs_summary_record() {
    static const rt::Format RECORD("(4I4,15F10.6)");
    const PARAMETR& p = parametr;
    const assimctl_storage& s = store;
    rt::write_free(unit::STDERR, {"OUT OF FACIES MATCHING LOOP, WRITING TIME CARD"});
    // (4I4,15F10.6) writes the four integers, then one mean per location. current_ne(time_index+1)
    // must already be set before this call.
    std::vector<rt::Arg> values{s.time_index, s.nloop, s.icount, s.current_ne(s.time_index + 1)};
    for (int i = 1; i <= p.nfcsobs; ++i) values.emplace_back(s.state_mean_fcs(s.nstate_fcs - p.nfcsobs + i));
    check_finite_out("Fcs_Mismtch_Sum.dat", values);
    rt::write(unit::FCS_SUMMARY, RECORD, values);
    rt::close(unit::FCS_SUMMARY);
}
