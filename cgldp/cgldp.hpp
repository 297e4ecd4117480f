// The iterative (CGL) linear solver: vector kernels, scratch units, pattern preparation and the
// set-up.
//
// The set-up CGLSET runs at every new matrix structure. It plans the solver's storage at the
// head of the work array, in the slots of the table SOLSLT (spardp/spardp.hpp):
//   1 RPRMCG (11 words), 2 IINFCG (10), 3 RINFCG (10), 4 NUNKND (NACT + NWELLS): laid by the main
//   program before the call; 5 IA (N + 1), 6 JA (NZMAT), 7 CGIWK (the integer workspace).
// Every slot is counted in 64-bit words, one word per element even for an integer array, so that
// JA's slot can later hold NZJ coefficients. The integers themselves are stored as 32-bit values
// packed from the slot's first word on (spardp::ints_at), as the direct solver stores them.
// During the set-up two more areas lie at the end of the work array: CGSRWK (integer and
// single-precision scratch) and CGSAWK (the level-1 column numbers, or the sorted rows of
// level 0).
//
// The simulator's entry reads
//   cgldp::CGLSET(NZMAT, IWNEXT, NUNK, NEQC, NX, NY, NZ, NACT, NWELLS, EQSPAR, IACT, LSTHED,
//                 LSTWEL, LSTCMP, NWCOMP, IWCOMP, NCMPCL, RPRMCG, IINFCG, RINFCG, NUNKND, WORK,
//                 SOLSLT, IDEBUG, units);
// with the slot views of WORK(1), WORK(12), WORK(22), WORK(32) and WORK the whole work array.
//
// Messages go to the package's message unit IUCGM (0, standard error). Every stop of the package
// ends the process with status 1.
#pragma once
#include <cstdint>

#include "runtime/array.hpp"
#include "spardp/spardp.hpp"

namespace block {

// The package's private block, reset at every set-up.
struct CGLPAR {
    double TOLCG = 0.0;   // tolerance of the current solve
    double RESRTO = 0.0;  // residual measure returned by a solve
    double TOLUSE = 0.0;  // tolerance in force
    double RESMAX0 = 0.0; // the largest scaled residual of the solve's first test
    int IAUXIN = 0;       // integer data: 0 in memory; 1 JA also on IUCG1; 2 as 1, map on IUCG2
    int IAUXST = 0;       // coefficients: 0 in memory, 2 on IUCGA
    int IUCG1 = 41, IUCG2 = 42, IUCG3 = 43, IUCG4 = 44, IUCG5 = 45;  // scratch units
    int IUCGA = 43;       // scratch unit of the coefficients in use
    // The mirror of the control array IPARCG(1..20): 1 ICGERR, 2 MAXITC, 3 NORTH (later KMAX),
    // 4 IRELTL, 7 IUCGM, 9 IPRTCG, 10 NWKSHT, 11 ITERCG, 12 IWKTOT, 13..16 IWKACC, IWKSOL,
    // IWKMUL, IWKFAC.
    rt::Array1<int, 20> mirror{};
};

}  // namespace block

extern block::CGLPAR CGLPAR;

namespace cgldp {

using spardp::CIView;
using spardp::DView;
using spardp::IView;
using spardp::cview;
using FView = rt::View1<float>;

// The message unit of the package: standard error.
inline constexpr int IUCGM = 0;
// The printed report, CASE.PRN: the zero-pivot records of the factorisation go there.
inline constexpr int IUPRN = 6;
// The debug file, CASE.DBG: the warning of a zero or non-finite pivot of the reduced system's
// diagonal blocks goes there.
inline constexpr int IUDBG = 99;

// Positions in the mirror of IPARCG (CGLPAR.mirror) and in IPARCG itself.
namespace par {
inline constexpr int ICGERR = 1, MAXITC = 2, NORTH = 3, KMAX = 3, IRELTL = 4, IUCGM = 7,
                     IPRTCG = 9, NWKSHT = 10, ITERCG = 11, IWKTOT = 12, IWKACC = 13,
                     IWKSOL = 14, IWKMUL = 15, IWKFAC = 16;
}  // namespace par

// An EQNSOLVER number as an integer: clamped to the 32-bit range, then truncated toward zero
// (a NaN gives 0).
int int_of(double v);

// ---- Vector kernels --------------------------------------------------------------------------
// DDOT, DCOPY, DSAXPY take N as the number of elements (a negative stride starts at the far
// end). DSASUM, IDAMAX, ISMIN and the ISRCH searches take N as the extent of the array and look
// at positions 1, 1 + INC, ... up to N; they return a position (the searches N + 1 for none).
double DDOT(int N, const double* X, int INCX, const double* Y, int INCY);
void DCOPY(int N, const double* X, int INCX, double* Y, int INCY);
void DSAXPY(int N, double DA, const double* X, int INCX, double* Y, int INCY);
double DSASUM(int N, const double* X, int INC);
int IDAMAX(int N, const double* X, int INC);
int ISMIN(int N, const float* S, int INC);
int ISRCHE(int N, const int* IX, int INC, int ITARGET);
int ISRCHG(int N, const int* IX, int INC, int ITARGET);
int ISRCHL(int N, const int* IX, int INC, int ITARGET);
// OUT(j) = DDOT(N, X, 1, Y(j), 1) for j = 1 .. M, to the bit, in one pass.
void DDOTM(int N, const double* X, int M, const double* const* Y, double* OUT);
// OUT(1) = DDOT(N, X1, 1, Y1, 1) and OUT(2) = DDOT(N, X2, 1, Y2, 1), to the bit, in one pass.
void DDOT2(int N, const double* X1, const double* Y1, const double* X2, const double* Y2,
           double* OUT);
// The accelerator's renewal of a direction Y: first the head step (none; Y = Z; Y = C * Y + Z),
// then Y = BETA(j) * X(j) + Y for j = 1 .. M in order, as separate passes would do it. Y shares
// no storage with Z or any X(j).
enum class GcrHead { none, copy, fold };
void DGCRUP(int N, double* Y, GcrHead head, double C, const double* Z, int M, const double* BETA,
            const double* const* X);

// ---- Scratch units ---------------------------------------------------------------------------
// The units 41 to 45 are record stores held in memory, one per unit, sequential: a write ends
// the unit after the record it writes; a read takes the next record. They share nothing with the
// report files (42 is also CASE.PSD's unit number, but the two never meet).
void rewind_scratch(int unit);
// One record of the first n integers (doubles); a count of 0 or below writes an empty record.
void FRITE(int unit, const int* a, int n);
void DFRITE(int unit, const double* a, int n);
// Reads the next record and stores its first n values; the rest of the record is skipped. A
// missing record or one shorter than n stops the run.
void UREAD(int unit, int* a, int n);
void DUREAD(int unit, double* a, int n);
// The status of the last transfer on a unit: always -1.0, complete.
float UNIT(int unit);
// Records on a unit and the integers of record r (tests and the map readers).
int scratch_records(int unit);
int scratch_record_ints(int unit, int r);

// The position map on IUCG2: the NZJ entries in order, in records of at most LREC integers.
// Both readers take the entries in order whatever their own buffer: map_read fills up to `cap`
// entries of `buf` from where the last read ended (records joined) and returns the count.
void map_write(int unit, const int* map, int NZJ, int LREC);
int map_read(int unit, int* buf, int cap);

// ---- Pattern preparation ---------------------------------------------------------------------
// The rows of JA sorted ascending into JSORT (same row starts). KEY: N words of scratch.
void ASCEND(int N, CIView IA, CIView JA, IView JSORT, FView KEY);
// Every row in L, D, U order into JOUT (may be JA itself); W: row scratch.
void LDUORD(int N, CIView IA, CIView JA, IView JOUT, IView W);
// The level-1 fill pattern IA1/JA1 (room LJA1) of the pattern IA/JA in L, D, U order, with the
// diagonal positions ID. LIST: scratch of at least N integers. IERR: 0, or the equation at which
// JA1's room ran out.
void NXTLVL(int N, int& JADIM, int LJA1, IView IA1, IView JA1, IView ID, CIView IA, CIView JA,
            IView LIST, int NNODES, int NEQC, CIView NUNKND, int& IERR);
// The position map MAP (may be JA itself) of the own pattern IA/JA in the pattern IA1/JA1, then
// IA/JA replaced by IA1/JA1 (IA1 may be IA itself). LREC: record length for the map on IUCG2.
void MAPJA(int N, IView IA, IView JA, CIView IA1, CIView JA1, IView MAP, int LREC);
// The scatter of one Newton matrix A (NZJ coefficients in the own pattern's order) into the
// solver pattern (JADIM entries, fill 0.0) through MAP; SAVE: NZJ doubles of scratch. With the
// map on IUCG2 (IAUXIN 2), MAP is a buffer of LREC integers the map is read into.
void DREORD(int NZJ, int JADIM, int LREC, double* SAVE, double* A, int* MAP);

// ---- Two-group orderings and the reduced system -----------------------------------------
// Nodes are the active cells 1..NDATAP, then the wells; NUNKND(k) equations each, numbered node
// after node. The first group (eliminated) has no two nodes coupled; the second group's
// equations form the reduced system.

// The alternate-diagonal order of the active cells (the direct solver's walk): ICELL(p) the cell
// at position p, IPOS(c) the position of cell c, NUPNOD the cells on odd diagonals, which come
// first.
void ALTD40(CIView IACT, int INACT, IView ICELL, IView IPOS, int NX, int NY, int NZ, int NDATAP,
            int& NUPNOD);
// The generalized red-black order of all nodes from the pattern IA/JA: IEQORD the red equations
// ascending, then the black ones; IEQPOS its inverse (the colours while it runs); NUPPER the red
// equations.
void REDBLK(int NEQ, int NDATAP, int NWELLS, int IUNKN, CIView NUNKND, CIView IA, CIView JA,
            IView IEQPOS, IView IEQORD, int& NUPPER);
// The equations START(k)+1 .. START(k)+COUNTS(k) of the nodes k = ORDER(1..N) in turn into
// EQORD, their count in NEQS, and EQPOS(EQORD(t)) = t.
void IPRIEQ(int N, CIView COUNTS, CIView START, CIView ORDER, IView EQORD, IView EQPOS,
            int& NEQS);
// The level-0 pattern of the reduced matrix IAR/JAR (room LJAR entries) with its diagonal
// positions IDIAGR: one row per second-group equation, built once per node. LIST: LLIST words of
// scratch, at least NLOWER. A JAR beyond its room writes its message and stops.
void SETJAR(int NEQ, int NUPPER, int NLOWER, int& JADIMR, std::int64_t LJAR, int NUPNOD,
            int NNODE, CIView NUNKND, IView IAR, IView JAR, CIView IA, CIView JA, CIView IEQORD,
            CIView IEQPOS, CIView NODORD, IView IDIAGR, IView LIST, std::int64_t LLIST,
            int IUNKN);
// The reduced-system set-up (IOFLAG 40 and above; 100 comes off a value above 100, and 101 to
// 139 are taken as 140): the two-group order, the diagonal positions and the reduced pattern in
// CGIWK (see cgldp/pntrdu.cpp for the layout); the words used in IINFCG(1) and IINFCG(2).
void PNTRDU(int N, int NACT, int NX, int NY, int NZ, int NEQC, int NWELLS, int& NUPNOD,
            int& NLOWER, int& JADIM, CIView IACT, int INACT, CIView NUNKND, IView IA, IView JA,
            IView CGIWK, std::int64_t LCGIWK, IView CGSRWK, std::int64_t LCGSRW, int IPRTCG,
            int& IOFLAG, IView IINFCG);

// ---- Set-up --------------------------------------------------------------------------------
// The solver pattern from the Newton matrix's pattern IA/JA (room LJA): level 0 or level 1, the
// diagonal positions and the map in CGIWK, the need in IINFCG(1) and IINFCG(2).
void PNTCGL(int& IOFLAG, int N, int NACT, int NX, int NY, int NZ, int NEQC, int NWELLS,
            int& NUPNOD, int& NLOWER, int& JADIM, CIView IACT, int INACT, CIView NUNKND, IView IA,
            IView JA, std::int64_t LJA, IView CGIWK, std::int64_t LCGIWK, IView CGSRWK,
            std::int64_t LCGSRW, int IPRTCG, IView CGSAWK, std::int64_t LCGSAW, IView IINFCG,
            DView RINFCG);

// The set-up (see the head of this file). P: the five EQNSOLVER numbers. A plan beyond the work
// array writes the shortfall box to CASE.PRN, CASE.DBG and CASE.SUM and stops.
void CGLSET(int& NZMAT, int& IWNEXT, int NUNK, int NEQC, int NX, int NY, int NZ, int NACT,
            int NWELLS, const double* P, CIView IACT, CIView LSTHED, CIView LSTWEL, CIView LSTCMP,
            CIView NWCOMP, CIView IWCOMP, CIView NCMPCL, DView RPRMCG, IView IINFCG, DView RINFCG,
            IView NUNKND, DView WORK, block::SOLSLT& SOLSLT, int IDEBUG,
            const spardp::Units& units);

// ---- Preconditioner, accelerator and solve ------------------------------------------------
// Arrays are pointers to their first element; the values in IA, JA and ID are 1-based positions
// and columns. Rows are in L, D, U order with ID the diagonal positions.

// The preconditioner's procedure: factors A (pattern IA, JA, ID) into AL, DINV, AU (disjoint
// positions of one factor array, which may be A itself). WROW: N doubles, never cleared;
// WMARK: N words of scratch; WORK, NWORK: the rest of the accelerator's real work.
using Preconditioner = void (*)(int N, const int* IA, const int* JA, double* A, const int* ID,
                                double* AL, double* DINV, double* AU, double* WROW,
                                double* WMARK, double* WORK, int NWORK);
// The incomplete factorisation in the given pattern, fill outside it dropped. A pivot equal to
// 0.0 writes two records to CASE.PRN and sets ICGERR to 4.
void DPILU(int N, const int* IA, const int* JA, double* A, const int* ID, double* AL,
           double* DINV, double* AU, double* WROW, double* WMARK, double* WORK, int NWORK);
// The modified form: fill outside the pattern goes to the diagonal of its row (WMARK holds N
// integer marks). No pivot test.
void DDKR(int N, const int* IA, const int* JA, double* A, const int* ID, double* AL,
          double* DINV, double* AU, double* WROW, double* WMARK, double* WORK, int NWORK);
// L x = b and U x = b with the factor; X may be B.
void DMILI(int N, const double* B, double* X, const int* IA, const int* JA, const int* ID,
           const double* AL, const double* DINV);
void DMIUI(int N, const double* B, double* X, const int* IA, const int* JA, const int* ID,
           const double* AU);
// Y = A X.
void DAMULT(int N, const double* X, double* Y, const int* IA, const int* JA, const double* A);

// The accelerator's procedure (DPGCR and its twin DPOR): solves A X = B from the start X.
// RWORK, NRWORK: the real workspace; IPARCG(20), RPARCG(3): the control arrays; WGT, SCALE:
// the residual's weights and scale for the convergence test, which reports in IINFCG, RINFCG.
using Accelerator = void (*)(int N, const int* IA, const int* JA, double* A, const double* B,
                             double* X, const int* ID, double* RWORK, int NRWORK, int* IPARCG,
                             double* RPARCG, const double* WGT, double SCALE, Preconditioner PREC,
                             int* IINFCG, double* RINFCG);
// The generalised conjugate-residual method, right-preconditioned, NORTH direction slots
// restarted every NORTH + 1 steps.
void DPGCR(int N, const int* IA, const int* JA, double* A, const double* B, double* X,
           const int* ID, double* RWORK, int NRWORK, int* IPARCG, double* RPARCG,
           const double* WGT, double SCALE, Preconditioner PREC, int* IINFCG, double* RINFCG);
// The twin with a sliding window of the last NORTH directions.
void DPOR(int N, const int* IA, const int* JA, double* A, const double* B, double* X,
          const int* ID, double* RWORK, int NRWORK, int* IPARCG, double* RPARCG,
          const double* WGT, double SCALE, Preconditioner PREC, int* IINFCG, double* RINFCG);

// The control arrays into and out of CGLPAR.
void DUNPAC(const int* IPARCG, const double* RPARCG);
void DPACK(int* IPARCG, double* RPARCG);
// The convergence test on the residual R (weights W, scale SCALE, S: N doubles of scratch):
// -1 stop iterating, 0 go on.
int DENDIT(int N, const double* R, const double* W, double SCALE, double* S, int* IINFCG,
           double* RINFCG);

// The driver of one solve of levels 0 and 1 (the reduced kinds go to DDRVRD, which leaves the
// first group's rows of A and B scaled): defaults written back into NORTH, MAXITC, IPRTCG and
// TOLCG; X set to 0; the coefficients scattered into the solver pattern; the accelerator called.
// IERR: the package's error code.
void DDRVCG(int IOFLAG, int N, int NACT, int NEQC, int NWELLS, int NUPNOD, int NLOWER,
            int JADIM, int& NORTH, int& MAXITC, int& IPRTCG, double& TOLCG, const int* NUNKND,
            int* IA, int* JA, double* A, double* B, double* X, const int* IACT,
            double* CGWGT, double SCALE, double* CGRWK, int LR, int* CGIWK, int LCGIWK,
            int& IERR, Preconditioner PREC, Accelerator ACC, int ICNVCG, int* IINFCG,
            double* RINFCG);
// The reduced-system driver: the first group's rows of A and B scaled by their diagonal blocks
// (they stay so), the reduced matrix and right-hand side, the accelerator on them, and X from
// the reduced solution. A zero or non-finite pivot of a diagonal block ends the solve with
// error code 4 and X = 0, after a WARNING box on CASE.DBG naming the block row (the node: active
// cell, or NACT + well), the equation and the pivot.
void DDRVRD(int N, int NACT, int NEQC, int NWELLS, int NUPNOD, int NLOWER, int JADIM, int NORTH,
            int MAXITC, int& IPRTCG, double TOLCG, const int* NUNKND, int* IA, int* JA, double* A,
            double* B, double* X, double* CGRWK, int LR, int* CGIWK, int LCGIWK,
            double* CGWGT, double SCALE, int* IPARCG, double* RPARCG, Preconditioner PREC,
            Accelerator ACC, int* IINFCG, double* RINFCG);
// The four steps of a reduced solve. IDIAG(i): the position of row i's diagonal in JA.
// DUPDIA multiplies the rows of each first-group node by the inverse of the node's diagonal
// block (Gauss-Jordan on whole rows, no pivoting); it returns 0, or the equation whose pivot is
// zero or not finite.
int DUPDIA(int NUPNOD, int IUNKN, CIView NODORD, CIView IEQORD, CIView IA, DView A, DView B,
           CIView IDIAG, CIView NUNKND);
// The reduced matrix AR (pattern IAR/JAR) and right-hand side BR; W: NEQ words, zero on entry
// and on return.
void DBREDU(int NEQ, int NUPPER, CIView IEQORD, CIView IEQPOS, CIView IA, CIView JA,
            rt::View1<const double> A, rt::View1<const double> B, DView W, CIView IAR,
            CIView JAR, DView AR, DView BR);
// X(IEQORD(NUPPER + r)) = XR(r).
void DXSET(int NLOWER, int NUPPER, CIView IEQORD, rt::View1<const double> XR, DView X);
// The first group's unknowns from the second group's, in IEQORD order.
void DUPPER(int NUPPER, CIView IA, CIView JA, rt::View1<const double> A,
            rt::View1<const double> B, DView X, CIView IEQORD, CIView IDIAG);

// The solver flag of a solve: 0 after IERR 0; else 1 when RATIO / TOLCG is at most 100 or not
// a number, 2 when it is greater.
int solver_flag(int IERR, double RATIO, double TOLCG);

// The solve of one Newton system (the simulator's entry). RPRMCG, IINFCG, RINFCG: slots 1 to 3;
// SOLVST: the solver storage WORK(1..NUSED), slots 4 to 7 found through SOLSLT; AMAT: the
// coefficients in the Newton pattern's order (the solver pattern's on return; for the reduced
// kinds the Newton order with the first group's rows scaled, as are those of RHSV); LSCR, SCR: the
// solve scratch; SCALE: the residual factor. Out: ISOLF 0 converged, 1 go on, 2 cut the step;
// NLIN this solve's iterations, NLINMX raised to it, LINAVG increased by it; RRED the ratio of
// the last test's largest residual to the first's. Scratch too small: the shortfall box to
// CASE.PRN, CASE.DBG and CASE.SUM, then a stop with status 1.
void EQSOL3(int NACT, int NX, int NY, int NZ, int NEQC, int NWELLS, const int* IACT,
            const double* RPRMCG, int* IINFCG, double* RINFCG, int NUSED, double* SOLVST,
            int NZMAT, double* AMAT, int NUNK, double* RHSV, double* DXV, std::int64_t LSCR,
            double* SCR, double SCALE, int& ISOLF, int& NLIN, int& NLINMX, double& LINAVG,
            double& RRED, const block::SOLSLT& SOLSLT, const spardp::Units& units);

// A rule on the package's message unit: two blank lines, one blank and `width` dollar signs,
// two blank lines.
void cgl_rule(int width);
// The note that the coefficients go to the scratch units IUCGA and IUCG5 because the real
// workspace of LR words is short of the `need` that would keep them in memory.
void cgl_auxiliary_note(int IUCGA, int LR, std::int64_t need);
// A 32-bit work count grown by v, wrapping as the counters of the package do.
inline void add_count(int& count, std::int64_t v) {
    count = static_cast<int>(static_cast<std::uint32_t>(count) + static_cast<std::uint32_t>(v));
}

// ---- Test hook -------------------------------------------------------------------------------
// Appends one Newton system to the text file `path`: N, NZJ, IA, JA, A (NZJ), B (N) and SCALE,
// the doubles in hexadecimal so that they read back exactly. The simulator calls it before each
// iterative solve when the environment variable KOVRA_CGL_DUMP names a file.
void dump_system(const char* path, int N, const int* IA, const int* JA, const double* A,
                 const double* B, double SCALE);

}  // namespace cgldp
