// DENDIT: the convergence test of the accelerator, on the weighted and scaled residual. The first
// test of a solve (ITERCG 0) fixes the reference residual and the tolerance in force.
#include <cmath>

#include "cgldp/cgldp.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"

namespace cgldp {

namespace {

// Writes one iteration line: the iteration count, maximum and average residual, and the equation
// of the maximum.
void write_line(int unit, int ITERCG, double RESMAX, double RESAV, int KMAX) {
    static const rt::Format F("(2X,I3,E15.4,5X,E15.4,I9)");
    rt::write(unit, F, {ITERCG, RESMAX, RESAV, KMAX});
}

}  // namespace

// Returns -1 when the solve stops, either converged or at the iteration limit, and 0 to go on.
int DENDIT(int N, const double* R, const double* W, double SCALE, double* S, int* IINFCG,
           double* RINFCG) {
    auto& m = CGLPAR.mirror;
    const int ITERCG = m(par::ITERCG);
    const int IPRTCG = m(par::IPRTCG);
    const int unit = m(par::IUCGM);

    // 1.
    if (IPRTCG > 0 && ITERCG == 0)
        rt::write_record(unit, "  ITS         RESMAX               RESAV        K");

    // 2.
    for (int i = 0; i < N; ++i) S[i] = R[i] * W[i];
    const int KMAX = IDAMAX(N, S, 1);
    m(par::KMAX) = KMAX;
    const double RESMAX = std::fabs(S[KMAX - 1]) * SCALE;

    // 3.
    int IWKTOT = 0;
    // IWKTOT is rebuilt each test from the four work counters.
    for (int k : {par::IWKACC, par::IWKFAC, par::IWKSOL, par::IWKMUL}) add_count(IWKTOT, m(k));
    m(par::IWKTOT) = IWKTOT;

    // 4.
    if (ITERCG == 0) {
        CGLPAR.RESMAX0 = RESMAX;
        // With IRELTL 1 the tolerance is relative to the first residual; otherwise TOLCG is used
        // as an absolute bound. For example, RESMAX0 10 and TOLCG 1e-4 give TOLUSE 1e-3.
        CGLPAR.TOLUSE = m(par::IRELTL) == 1 ? RESMAX * CGLPAR.TOLCG : CGLPAR.TOLCG;
    }

    auto resav = [&] { return DSASUM(N, S, 1) * SCALE / N; };
    auto report = [&](double RESAV) {
        IINFCG[2] = ITERCG;
        IINFCG[3] = KMAX;
        RINFCG[0] = RESMAX;
        RINFCG[1] = RESAV;
        RINFCG[2] = CGLPAR.RESMAX0;
    };

    // 5. Converged.
    if (RESMAX <= CGLPAR.TOLUSE) {
        const double RESAV = resav();
        if (IPRTCG > 0) write_line(unit, ITERCG, RESMAX, RESAV, KMAX);
        report(RESAV);
        return -1;
    }

    // 6. Go on.
    if (ITERCG < m(par::MAXITC)) {
        // The average residual is computed only when it is printed.
        if (IPRTCG > 1) write_line(unit, ITERCG, RESMAX, resav(), KMAX);
        return 0;
    }

    // 7. The iteration limit.
    const double RESAV = resav();
    static const rt::Format F(
        "(/' CGL DID NOT CONVERGE. AT ITERATION',I4/"
        "' COMPARISON OF INITIAL AND LAST RESIDUALS WILL',"
        "' INDICATE HOW NEAR CONVERGENCE THE ANSWER IS '/"
        "' INITIAL MAX RESIDUAL, LAST MAX RESIDUAL,',' LAST AVERAGE RESIDUAL, & EQUATION # OF',"
        "' MAX RESIDUAL:'/"
        "'  RESMAX0, RESMAX, RESAV, AND KMAX =',3E15.4,I5)");
    rt::write(unit, F, {ITERCG, CGLPAR.RESMAX0, RESMAX, RESAV, KMAX});
    rt::write_record(unit, "");
    report(RESAV);
    // The error flag marks the iteration-limit stop.
    m(par::ICGERR) = 1;
    // In the relative case this equals RESMAX / RESMAX0. For example, RESMAX0 10, TOLCG 1e-4 and
    // RESMAX 0.5 give 0.05. In the absolute case it is RESMAX itself.
    CGLPAR.RESRTO =
        m(par::IRELTL) == 2 ? RESMAX : RESMAX * CGLPAR.TOLCG / CGLPAR.TOLUSE;
    return -1;
}

}  // namespace cgldp
