// DPGCR and DPGCRX: the generalised conjugate-residual accelerator, right-preconditioned by the
// incomplete factorisation, with NORTH cyclic direction slots and their images under A. A cycle
// is NORTH + 1 steps: the plain preconditioned residual in slot 1, directions orthogonalised
// against the slots before them in slots 2 .. NORTH, then one orthogonalised against all slots
// that overwrites slot 1; the next step starts again. The twins DPOR and DPORX keep a sliding
// window of the last NORTH directions instead of restarting.
//
// The residual R is carried along by the steps and never recomputed from X. In auxiliary
// storage (IAUXST not 0) the coefficient array holds the factor, and the coefficients are read
// back from the scratch unit IUCGA for the time of each product.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "cgldp/cgldp.hpp"
#include "runtime/format.hpp"
#include "runtime/stop.hpp"

namespace cgldp {

namespace {

// A transfer status that reports a failure (0 or more) stops the run.
void check_unit(int unit) {
    const float status = UNIT(unit);
    if (status >= 0.0f) {
        const rt::Arg message[] = {" ERROR IN CGL SOLVER ON READ: DEVICE, UNIT = ", unit,
                                   static_cast<double>(status)};
        rt::write_free(CGLPAR.mirror(par::IUCGM), message);
        rt::note_stop_reason(CGLPAR.mirror(par::IUCGM), rt::format_free(message));
        rt::stop(1);
    }
}

void iterate(int N, const int* IA, const int* JA, double* A, const double* B, const int* ID,
             double* REST, std::int64_t NREST, Preconditioner PREC, double* X, double* R,
             double* Z, double* AZ, double* P, double* AP, double* APAP, double* BETA, int NORTH,
             const double* WGT, double SCALE, int* IINFCG, double* RINFCG, bool window) {
    auto& m = CGLPAR.mirror;
    const std::int64_t NNZ = IA[N] - 1;
    const bool aux = CGLPAR.IAUXST != 0;
    const int IUCGA = CGLPAR.IUCGA, IUCG5 = CGLPAR.IUCG5;

    // 1. The rest: WMARK, then the factor (in memory) and WROW, then the preconditioner's work.
    double* WMARK = REST;
    double* F = aux ? A : REST + N;
    double* WROW = aux ? REST + N : REST + N + NNZ;
    const std::int64_t NLEFT = aux ? NREST - 2LL * N : NREST - 2LL * N - NNZ;
    if (NLEFT < 0) {
        m(par::ICGERR) = 3;
        m(par::NWKSHT) = static_cast<int>(1 - NLEFT);
        static const rt::Format FMT(
            "(/'  ERROR! CGL REAL WKSP NOT DIMENSIONED LARGE ENOUGH FOR',I6,' EQUATIONS WITH',"
            "I3,'ORTHOGONAL ITERATIONS'/' INCREASE DIMENSION OF CGL SOLVER REAL WORKSPACE BY ',"
            "I10)");
        rt::write(m(par::IUCGM), FMT, {N, NORTH, m(par::NWKSHT)});
        note_cgl_stop(FMT, {N, NORTH, m(par::NWKSHT)});
        rt::stop(1);
    }
    double* WORK = WROW + N;
    const int NWORK = static_cast<int>(std::min<std::int64_t>(NLEFT, 2147483647));

    auto slot = [N](double* base, int s) { return base + static_cast<std::int64_t>(s - 1) * N; };
    // With no slots, slot 1 is Z (and AZ) itself.
    double* P1 = NORTH > 0 ? P : Z;
    double* AP1 = NORTH > 0 ? AP : AZ;
    auto p_of = [&](int s) { return NORTH > 0 ? slot(P, s) : P1; };
    auto ap_of = [&](int s) { return NORTH > 0 ? slot(AP, s) : AP1; };

    // A product with the coefficients: from IUCGA in auxiliary storage, the factor back after.
    auto product = [&](const double* x, double* y) {
        if (aux) {
            rewind_scratch(IUCGA);
            DUREAD(IUCGA, A, static_cast<int>(NNZ));
            check_unit(IUCGA);
        }
        DAMULT(N, x, y, IA, JA, A);
        if (aux) {
            rewind_scratch(IUCG5);
            DUREAD(IUCG5, A, static_cast<int>(NNZ));
        }
    };
    auto precondition = [&] {
        add_count(m(par::IWKSOL), NNZ);
        DMILI(N, R, Z, IA, JA, ID, F, F);
        DMIUI(N, Z, Z, IA, JA, ID, F);
    };

    // 2. The factor.
    if (aux) UNIT(IUCGA);
    PREC(N, IA, JA, A, ID, F, F, F, WROW, WMARK, WORK, NWORK);
    if (m(par::ICGERR) != 0) return;

    // 3. r = b - A x.
    if (aux) {
        rewind_scratch(IUCG5);
        DFRITE(IUCG5, A, static_cast<int>(NNZ));
        UNIT(IUCG5);
        rewind_scratch(IUCGA);
        DUREAD(IUCGA, A, static_cast<int>(NNZ));
        check_unit(IUCGA);
        DAMULT(N, X, R, IA, JA, A);
        rewind_scratch(IUCG5);
        DUREAD(IUCG5, A, static_cast<int>(NNZ));
    } else {
        DAMULT(N, X, R, IA, JA, A);
    }
    for (int i = 0; i < N; ++i) R[i] = B[i] - R[i];

    // 4. The first test fixes the reference and the tolerance; a step is taken whatever it says,
    // unless the residual is exactly zero (the step length would be 0/0): X is then the answer.
    DENDIT(N, R, WGT, SCALE, WMARK, IINFCG, RINFCG);
    if (std::all_of(R, R + N, [](double r) { return r == 0.0; })) return;

    // 5. and 6.
    if (aux) check_unit(IUCG5);
    precondition();
    product(Z, AZ);

    // 7.
    int IP = 1;
    bool restart = false;
    int NUSED = 0;
    if (NORTH > 0) {
        DCOPY(N, Z, 1, P1, 1);
        DCOPY(N, AZ, 1, AP1, 1);
    }

    // The new direction in slot IP: Z (or, with fold, BETA(IP) times the slot plus Z), then
    // orthogonalised against the slots 1 .. last but IP, and its image likewise from AZ. Every
    // coefficient comes from AZ and a slot this renewal does not change before reading it, so all
    // the dot products are taken in one pass, and the updates of each element run in one pass
    // too, in the order of the slots.
    // Their lists are kept between solves (no allocation once they have grown to NORTH).
    static std::vector<const double*> dot_of, p_list, ap_list;
    static std::vector<double> dot, beta;
    const std::size_t slots = static_cast<std::size_t>(std::max(NORTH, 1));
    if (dot_of.size() < slots) {
        dot_of.resize(slots);
        p_list.resize(slots);
        ap_list.resize(slots);
        dot.resize(slots);
        beta.resize(slots);
    }
    auto renew = [&](int last, bool fold) {
        int M = 0;
        if (fold) dot_of[M++] = ap_of(IP);
        for (int JJ = 1; JJ <= last; ++JJ)
            if (JJ != IP) dot_of[M++] = ap_of(JJ);
        DDOTM(N, AZ, M, dot_of.data(), dot.data());
        int k = 0;
        double c = 0.0;
        if (fold) {
            BETA[IP - 1] = -(dot[k++] / APAP[IP - 1]);
            c = BETA[IP - 1];
        }
        int U = 0;
        for (int JJ = 1; JJ <= last; ++JJ) {
            if (JJ == IP) continue;
            BETA[JJ - 1] = -(dot[k++] / APAP[JJ - 1]);
            beta[U] = BETA[JJ - 1];
            p_list[U] = p_of(JJ);
            ap_list[U] = ap_of(JJ);
            ++U;
        }
        const GcrHead head = fold ? GcrHead::fold : GcrHead::copy;
        DGCRUP(N, p_of(IP), head, c, Z, U, beta.data(), p_list.data());
        DGCRUP(N, ap_of(IP), head, c, AZ, U, beta.data(), ap_list.data());
    };

    for (;;) {
        // 8. The step with slot J.
        const int J = IP;
        double* PJ = p_of(J);
        double* APJ = ap_of(J);
        // APJ . APJ and R . APJ in one pass.
        double step_dot[2];
        DDOT2(N, APJ, APJ, R, APJ, step_dot);
        APAP[J - 1] = step_dot[0];
        const double alpha = step_dot[1] / APAP[J - 1];
        DSAXPY(N, alpha, PJ, 1, X, 1);
        DSAXPY(N, -alpha, APJ, 1, R, 1);
        m(par::ITERCG) = m(par::ITERCG) + 1;
        add_count(m(par::IWKACC), 4LL * N + 1);
        if (aux) check_unit(IUCG5);

        // 9.
        if (DENDIT(N, R, WGT, SCALE, WMARK, IINFCG, RINFCG) == -1) return;

        // 10.
        precondition();
        product(Z, AZ);

        // 11.
        if (NORTH == 0) continue;

        if (window) {
            // The sliding window of the twin.
            IP = J + 1;
            if (IP > NORTH) IP = 1;
            if (NUSED < NORTH) NUSED = NUSED + 1;
            renew(NUSED, NUSED == NORTH);
            add_count(m(par::IWKACC), (3LL * N + 1) * NUSED);
            continue;
        }

        // 12. The restart after a full cycle.
        if (restart) {
            IP = 1;
            restart = false;
            DCOPY(N, Z, 1, P1, 1);
            DCOPY(N, AZ, 1, AP1, 1);
            continue;
        }

        // 13.
        IP = J + 1;
        if (IP > NORTH) IP = 1;
        // 14. and 15.
        renew(J, IP == 1);
        if (IP == 1) restart = true;
        add_count(m(par::IWKACC), (3LL * N + 1) * J);
    }
}

void accelerate(int N, const int* IA, const int* JA, double* A, const double* B, double* X,
                const int* ID, double* RWORK, int NRWORK, int* IPARCG, double* RPARCG,
                const double* WGT, double SCALE, Preconditioner PREC, int* IINFCG,
                double* RINFCG, bool window) {
    // 1.
    DUNPAC(IPARCG, RPARCG);

    // 2. P, Z, R, AP, AZ, APAP, BETA, then the rest.
    const int NORTH = CGLPAR.mirror(par::NORTH);
    const std::int64_t n = N, north = NORTH > 0 ? NORTH : 0;
    double* P = RWORK;
    double* Z = P + north * n;
    double* R = Z + n;
    double* AP = R + n;
    double* AZ = AP + north * n;
    double* APAP = AZ + n;
    double* BETA = APAP + std::max<std::int64_t>(north, 1);
    const std::int64_t L = 2 * north * n + 3 * n + std::max<std::int64_t>(north, 1) + north + 1;
    const std::int64_t NREST = NRWORK - L + 1;

    // 3. and 4.
    if (NREST < 0) {
        CGLPAR.mirror(par::ICGERR) = 2;
        CGLPAR.mirror(par::NWKSHT) = static_cast<int>(1 - NREST);
    } else {
        iterate(N, IA, JA, A, B, ID, BETA + north, NREST, PREC, X, R, Z, AZ, P, AP, APAP, BETA,
                NORTH, WGT, SCALE, IINFCG, RINFCG, window);
    }

    // 5.
    DPACK(IPARCG, RPARCG);
}

}  // namespace

void DPGCR(int N, const int* IA, const int* JA, double* A, const double* B, double* X,
           const int* ID, double* RWORK, int NRWORK, int* IPARCG, double* RPARCG,
           const double* WGT, double SCALE, Preconditioner PREC, int* IINFCG, double* RINFCG) {
    accelerate(N, IA, JA, A, B, X, ID, RWORK, NRWORK, IPARCG, RPARCG, WGT, SCALE, PREC, IINFCG,
               RINFCG, false);
}

void DPOR(int N, const int* IA, const int* JA, double* A, const double* B, double* X,
          const int* ID, double* RWORK, int NRWORK, int* IPARCG, double* RPARCG,
          const double* WGT, double SCALE, Preconditioner PREC, int* IINFCG, double* RINFCG) {
    accelerate(N, IA, JA, A, B, X, ID, RWORK, NRWORK, IPARCG, RPARCG, WGT, SCALE, PREC, IINFCG,
               RINFCG, true);
}

}  // namespace cgldp
