// DDRVCG: the driver of one solve of levels 0 and 1: the parameter defaults, the control arrays,
// the real workspace (coefficients on the scratch unit IUCG3 when it is short), the scatter of
// the coefficients into the solver pattern, the fill-in lines and the accelerator.
#include <cstdint>

#include "cgldp/cgldp.hpp"
#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "runtime/units.hpp"

namespace cgldp {

namespace {

// Rule lines of width 132 frame the note that names scratch unit IUCG3 with the available and
// needed words.
void auxiliary_message(int LR, std::int64_t NR) {
    cgl_rule(132);
    cgl_auxiliary_note(CGLPAR.IUCG3, LR, NR);
    cgl_rule(132);
}

// Prints the shortfall with its two sizing formulas on IUCGM, records it through note_cgl_stop,
// and ends the run with code 1.
[[noreturn]] void real_workspace_fatal(int LR, int NORTH, std::int64_t NR, int N, int JADIM) {
    static const rt::Format F(
        "(' CGL REAL WORKSPACE SPACE ALLOCATION OF',I9,' INSUFFICIENT WHEN USING NORTH OF',I2/"
        "' NEED AT LEAST',I10,' WORDS OR REDUCE NORTH'/"
        "/' NEQ,JADIM =',2I7/"
        "/' DIMENSION OF REAL WORKSPACE, NO AUXILIARY IO:'/"
        "'     (5+2*NORTH)*NEQ + 2*NORTH + JADIM'/"
        "/' DIMENSION OF REAL WORKSPACE, AUXILIARY IO:'/"
        "'     (5+2*NORTH)*NEQ + 2*NORTH'/"
        "/' PROGRAMMED STOP IN CGL DOUBLE PRECISION',' UNREDUCED SYSTEM ROUTINE DDRVCG ')");
    cgl_rule(132);
    rt::write(IUCGM, F, {LR, NORTH, NR, N, JADIM});
    note_cgl_stop(F, {LR, NORTH, NR, N, JADIM});
    cgl_rule(132);
    rt::stop(1);
}

// Prints the level, the equation count, JADIM and the integer and real words used, on IUCGM.
void fill_in_lines(int level, int N, int JADIM, int words, std::int64_t NR) {
    static const rt::Format F(
        "(/' CGL LEVEL ',I1,' FILLIN:    NUMBER OF EQUATIONS =',I6,"
        "';   NUMBER OF NONZEROES IN A =',I8/"
        "' NUMBER OF WORDS USED IN INTEGER & REAL WORKSPACES = ',2I8/)");
    rt::write(IUCGM, F, {level, N, JADIM, words, NR});
}

}  // namespace

void DDRVCG(int IOFLAG, int N, int NACT, int NEQC, int NWELLS, int NUPNOD, int NLOWER,
            int JADIM, int& NORTH, int& MAXITC, int& IPRTCG, double& TOLCG, const int* NUNKND,
            int* IA, int* JA, double* A, double* B, double* X, const int* /*IACT*/,
            double* CGWGT, double SCALE, double* CGRWK, int LR, int* CGIWK, int LCGIWK,
            int& IERR, Preconditioner PREC, Accelerator ACC, int ICNVCG, int* IINFCG,
            double* RINFCG) {
    // 1.
    if (IPRTCG < 1 || IPRTCG > 3) IPRTCG = 0;
    // Unset or invalid parameters get defaults: 50 iterations, NORTH 1 for a single equation per
    // cell and 10 otherwise, and a tolerance of single-precision 1.0E-4 held as a double.
    if (MAXITC < 1) MAXITC = 50;
    if (NORTH < 1) NORTH = NEQC == 1 ? 1 : 10;
    if (TOLCG <= 0.0) TOLCG = 9.999999747378752E-05;  // 1.0E-4 in single precision
    // IRELTL is 2 only when ICNVCG is 2; every other value gives 1.
    const int IRELTL = ICNVCG == 2 ? 2 : 1;

    // 2.
    int IPARCG[20] = {};
    double RPARCG[3] = {TOLCG, 0.0, 0.0};
    const int control[8] = {MAXITC, NORTH, IRELTL, 1, 0, IUCGM, 7, IPRTCG};
    // Words 2 to 9 of IPARCG take the control values. Word 1 stays zero here and is read back as
    // IERR after the solve.
    for (int k = 2; k <= 9; ++k) IPARCG[k - 1] = control[k - 2];

    // 3.
    if (IOFLAG >= 40) {
        // IOFLAG 40 and above take the reduced path, which fills IPARCG itself. Its word 1 becomes
        // IERR.
        DDRVRD(N, NACT, NEQC, NWELLS, NUPNOD, NLOWER, JADIM, NORTH, MAXITC, IPRTCG, TOLCG,
               NUNKND, IA, JA, A, B, X, CGRWK, LR, CGIWK, LCGIWK, CGWGT, SCALE, IPARCG, RPARCG,
               PREC, ACC, IINFCG, RINFCG);
        IERR = IPARCG[0];
        return;
    }

    // 4.
    const int mapped = CGIWK[N];
    const int NZJ = CGIWK[N + 1];
    int* IPMAP = CGIWK + N + 2;
    for (int i = 0; i < N; ++i) X[i] = 0.0;

    // 5.
    const std::int64_t vectors = (2LL * NORTH + 5) * N + 2LL * NORTH;
    std::int64_t NR = vectors + JADIM;
    if (LR >= NR) {
        CGLPAR.IAUXST = 0;
    } else {
        // The message is printed only when the previous solve ran in memory (IAUXST 0), so
        // repeated short solves print it once.
        if (CGLPAR.IAUXST == 0) auxiliary_message(LR, NR);
        NR = vectors;
        if (LR < NR) real_workspace_fatal(LR, NORTH, NR, N, JADIM);
        CGLPAR.IAUXST = 2;
        CGLPAR.IUCGA = CGLPAR.IUCG3;
    }

    // 6. The scatter (level 1 always, level 0 when its rows were sorted). JA's slot, one word
    // per entry, can hold the coefficient copy while JA itself waits on IUCG1.
    const int level = IOFLAG == 10 ? 0 : 1;
    const bool scatter = level == 1 || mapped == 1;
    const int NJ = IA[N] - 1;
    double* JA_words = reinterpret_cast<double*>(JA);
    if (scatter) {
        // Here CGRWK can hold a copy of A. With IAUXIN 2, the map is read from IUCG2 into JA's
        // words, A is copied out and cleared over JADIM, and entry k moves to position JA[k]. JA
        // was overwritten by the map, so it must be reloaded from IUCG1 afterwards.
        if (LR >= NZJ) {
            if (CGLPAR.IAUXIN == 2) {
                rewind_scratch(CGLPAR.IUCG2);
                map_read(CGLPAR.IUCG2, JA, NZJ);
                UNIT(CGLPAR.IUCG2);
                for (int k = 0; k < NZJ; ++k) CGRWK[k] = A[k];
                for (int k = 0; k < JADIM; ++k) A[k] = 0.0;
                for (int k = 0; k < NZJ; ++k) A[JA[k] - 1] = CGRWK[k];
                rewind_scratch(CGLPAR.IUCG1);
                UREAD(CGLPAR.IUCG1, JA, NJ);
                UNIT(CGLPAR.IUCG1);
            } else {
                DREORD(NZJ, JADIM, 0, CGRWK, A, IPMAP);
            }
        } else {
            if (CGLPAR.IAUXIN == 2) {
                DREORD(NZJ, JADIM, LR, JA_words, A, reinterpret_cast<int*>(CGRWK));
            } else {
                // The first time through, JA is saved to IUCG1 and IAUXIN becomes 1, so later
                // calls skip the write. JA's own words then serve as the copy space for DREORD.
                if (CGLPAR.IAUXIN == 0) {
                    rewind_scratch(CGLPAR.IUCG1);
                    FRITE(CGLPAR.IUCG1, JA, NJ);
                    UNIT(CGLPAR.IUCG1);
                    CGLPAR.IAUXIN = 1;
                }
                DREORD(NZJ, JADIM, 0, JA_words, A, IPMAP);
            }
            // In this branch JA's words were used as scratch, so JA is always reloaded from IUCG1.
            rewind_scratch(CGLPAR.IUCG1);
            UREAD(CGLPAR.IUCG1, JA, NJ);
            UNIT(CGLPAR.IUCG1);
        }
    }

    // 7.
    if (CGLPAR.IAUXST == 2) {
        rewind_scratch(CGLPAR.IUCG3);
        DFRITE(CGLPAR.IUCG3, A, JADIM);
    }

    // 8. and 9.
    int words = N + 2;
    // The map's NZJ words count only when a scatter used the map held in CGIWK. For example, N
    // 1000 with NZJ 20000 gives 21002, otherwise 1002.
    if (scatter && !(level == 1 && CGLPAR.IAUXIN == 2)) words = N + NZJ + 2;
    if (IPRTCG == 2) fill_in_lines(level, N, JADIM, words, NR);
    // The integer and real word counts go back through IINFCG, whether or not they were printed.
    IINFCG[0] = words;
    IINFCG[1] = static_cast<int>(NR);

    // 10.
    ACC(N, IA, JA, A, B, X, CGIWK, CGRWK, LR, IPARCG, RPARCG, CGWGT, SCALE, PREC, IINFCG,
        RINFCG);
    IERR = IPARCG[0];
}

}  // namespace cgldp
