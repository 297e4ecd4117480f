// DDRVRD: one solve of the reduced system. The first group's rows are scaled by the inverses of
// their diagonal blocks (DUPDIA), the Schur complement of the second group is formed (DBREDU)
// and solved by the accelerator from zero, and the solution is put back together (DXSET,
// DUPPER). Iterations, residuals and KMAX then refer to the reduced system.
//
// CGRWK: the weights in the new order (NEQ words), AR (JADIMR), BR and XR (NLOWER each), then the
// accelerator's workspace. When it is short of the in-memory need, AR goes to the scratch unit
// IUCG4, from which the accelerator reads it back.
#include <cstdint>

#include "cgldp/cgldp.hpp"
#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "runtime/units.hpp"

namespace cgldp {

namespace {

void blank() { rt::write_record(IUCGM, ""); }

void rule(int width) {
    std::string line(width + 1, '$');
    line[0] = ' ';
    rt::write_record(IUCGM, line);
}

void auxiliary_message(int LR, std::int64_t need) {
    blank();
    blank();
    rule(120);
    blank();
    cgl_auxiliary_note(CGLPAR.IUCG4, LR, need);
    blank();
    rule(120);
    blank();
    blank();
}

[[noreturn]] void real_workspace_fatal(int LR, int NORTH, std::int64_t need, int NLOWER, int NEQ,
                                       int JADIMR) {
    static const rt::Format F(
        "(' CGL REAL WORKSPACE SPACE ALLOCATION OF',I8,' INSUFFICIENT WHEN USING NORTH OF',I3/"
        "' NEED AT LEAST',I10,' WORDS OR REDUCE NORTH'/"
        "/' NLOWER,NEQ,JADIMR =',3I7/"
        "/' DIMENSION OF CGL REAL WORKSPACE, NO AUXILIARY IO:'/"
        "'     (7+2*NORTH)*NLOWER + NEQ + 2*NORTH + 2*JADIMR'/"
        "/' DIMENSION OF CGL REAL WORKSPACE, AUXILIARY IO:'/"
        "'     (7+2*NORTH)*NLOWER + NEQ + 2*NORTH + JADIMR'/"
        "/' PROGRAMMED STOP IN CGL DOUBLE PRECISION REDUCED',' SYSTEM ROUTINE DDRVRD '/)");
    blank();
    blank();
    rule(132);
    blank();
    rt::write(IUCGM, F, {LR, NORTH, need, NLOWER, NEQ, JADIMR});
    rule(132);
    blank();
    blank();
    rt::stop(1);
}

// A zero or non-finite pivot of the diagonal block of node `node` in equation `e`: the warning
// on CASE.DBG, in the manner of the factorisation's zero-pivot records. The caller cuts the step.
void pivot_warning(int node, int e, double pivot) {
    static const rt::Format F(
        "(//1X,6('===== WARNING =====')/"
        "/5X,'CGL SOLVER, ZERO OR NON-FINITE PIVOT IN A DIAGONAL BLOCK OF THE REDUCED SYSTEM!'/"
        "5X,'SUBROUTINE DDRVRD: BLOCK ROW, EQUATION, PIVOT',2I7,E14.5/"
        "5X,'THE LINEAR SOLVE FAILS; THE TIME STEP WILL BE CUT.')");
    rt::write(IUDBG, F, {node, e, pivot});
}

void reduced_lines(int NLOWER, int JADIMR, std::int64_t words, std::int64_t need) {
    static const rt::Format F(
        "(/' CGL REDUCED SYSTEM:    NUMBER OF EQUATIONS =',I6,"
        "';   NUMBER OF NONZEROES IN REDUCED MATRIX =',I8/"
        "' NUMBER OF WORDS USED IN INTEGER & REAL WORKSPACES = ',2I8/)");
    rt::write(IUCGM, F, {NLOWER, JADIMR, words, need});
}

}  // namespace

void DDRVRD(int N, int NACT, int NEQC, int NWELLS, int NUPNOD, int NLOWER, int JADIM, int NORTH,
            int /*MAXITC*/, int& IPRTCG, double /*TOLCG*/, const int* NUNKND, int* IA, int* JA,
            double* A, double* B, double* X, double* CGRWK, int LR, int* CGIWK, int /*LCGIWK*/,
            double* CGWGT, double SCALE, int* IPARCG, double* RPARCG, Preconditioner PREC,
            Accelerator ACC, int* IINFCG, double* RINFCG) {
    const int NEQ = N, NDATAP = NACT, IUNKN = NEQC, JADIMR = JADIM;
    const int NNODE = NDATAP + NWELLS;

    // 1.
    const int NUPPER = NEQ - NLOWER;
    const std::int64_t G = 3LL * NEQ + NNODE + 1;
    const CIView IEQORD(CGIWK, NEQ);
    const CIView IEQPOS(CGIWK + NEQ, NEQ);
    const CIView IDIAG(CGIWK + 2 * NEQ, NEQ);
    const CIView NODORD(CGIWK + 3 * NEQ, NNODE);
    int* IDIAGR = CGIWK + G - 1;
    int* IAR = IDIAGR + NLOWER;
    int* JAR = IAR + NLOWER + 1;
    const std::int64_t words = G + 2LL * NLOWER + JADIMR;
    double* AR = CGRWK + NEQ;
    double* BR = AR + JADIMR;
    double* XR = BR + NLOWER;
    double* ACCW = XR + NLOWER;
    const std::int64_t W0 = NEQ + JADIMR + 2LL * NLOWER + 1;
    const CIView IAv(IA, NEQ + 1), JAv(JA, IA[NEQ] - 1);
    const int NZJ = IA[NEQ] - 1;

    // 2.
    std::int64_t need = W0 - 1 + (2LL * NORTH + 5) * NLOWER + 2LL * NORTH + JADIMR;
    if (LR >= need) {
        CGLPAR.IAUXST = 0;
    } else {
        if (CGLPAR.IAUXST == 0) auxiliary_message(LR, need);
        need -= JADIMR;
        if (LR < need) real_workspace_fatal(LR, NORTH, need, NLOWER, NEQ, JADIMR);
        CGLPAR.IAUXST = 2;
        CGLPAR.IUCGA = CGLPAR.IUCG4;
    }
    const std::int64_t NACCW = LR - W0 + 1;

    // 3. A zero or non-finite pivot of a block ends the solve: the warning, code 4, X = 0.
    if (const int e = DUPDIA(NUPNOD, IUNKN, NODORD, IEQORD, IAv, DView(A, NZJ), DView(B, NEQ), IDIAG,
                             CIView(NUNKND, NNODE));
        e != 0) {
        // The cells' equations come first, IUNKN to a cell, then one to a well.
        const int cells = IUNKN * NDATAP;
        const int node = e <= cells ? (e - 1) / IUNKN + 1 : NDATAP + (e - cells);
        pivot_warning(node, e, A[IDIAG(e) - 1]);
        for (int i = 0; i < NEQ; ++i) X[i] = 0.0;
        IPARCG[0] = 4;
        return;
    }

    // 4.
    const CIView IARv(IAR, NLOWER + 1), JARv(JAR, JADIMR);
    DBREDU(NEQ, NUPPER, IEQORD, IEQPOS, IAv, JAv, rt::View1<const double>(A, NZJ),
           rt::View1<const double>(B, NEQ), DView(X, NEQ), IARv, JARv, DView(AR, JADIMR),
           DView(BR, NLOWER));

    // 5.
    if (CGLPAR.IAUXST == 2) {
        rewind_scratch(CGLPAR.IUCG4);
        DFRITE(CGLPAR.IUCG4, AR, JADIMR);
    }

    // 6. and 7.
    for (int i = 1; i <= NEQ; ++i) CGRWK[IEQPOS(i) - 1] = CGWGT[i - 1];
    for (int r = 0; r < NLOWER; ++r) XR[r] = 0.0;

    // 8. and 9.
    if (IPRTCG == 2) {
        reduced_lines(NLOWER, JADIMR, words, need);
        IPRTCG = 3;
        IPARCG[8] = 3;
    }
    IINFCG[0] = static_cast<int>(words);
    IINFCG[1] = static_cast<int>(need);

    // 10.
    ACC(NLOWER, IAR, JAR, AR, BR, XR, IDIAGR, ACCW, static_cast<int>(NACCW), IPARCG, RPARCG,
        CGRWK + NUPPER, SCALE, PREC, IINFCG, RINFCG);

    // 11. to 13., whatever the accelerator's code.
    for (int i = 0; i < NEQ; ++i) X[i] = 0.0;
    DXSET(NLOWER, NUPPER, IEQORD, rt::View1<const double>(XR, NLOWER), DView(X, NEQ));
    DUPPER(NUPPER, IAv, JAv, rt::View1<const double>(A, NZJ), rt::View1<const double>(B, NEQ),
           DView(X, NEQ), IEQORD, IDIAG);
}

}  // namespace cgldp
