// The sparse direct solver and the band-solver entries.
//
// The Newton system: NUNK = NEQC*NACT + NWELLS equations, NEQC per active cell in active-cell
// order, then one bottom-hole pressure per well; point compressed-sparse-row storage IA, JA, A.
//
// Every routine takes what the simulator keeps in its global blocks through its arguments; the
// simulator's own entries (GUASET, EQSOL1, BNDSET, EQSOL2 with the system's argument lists) are
// thin wrappers that pass, after the system's arguments:
//   WORK    the work array: DView(WORKSP.WORK.data(), MXWORK), all MXWORK words (the set-up
//           lays its lists in the last words of the view);
//   SOLSLT  the slot table, the block's one instance ::SOLSLT defined here;
//   IDEBUG  OUTCTL.IDEBUG (GUASET only);
//   units   the unit numbers of CASE.PRN, CASE.DBG and CASE.SUM: IOUNIT.IUPRN, IUDBG, IUSUM.
// The grid and well arrays are views of the members of GRIDMP and WELIDX:
//   IACT    CIView(GRIDMP.IACT.data(), NX*NY*NZ) (grid cell -> active cell, 0 inactive);
//   LSTHED  WELIDX.LSTHED (per active cell); LSTWEL, LSTCMP (list entries); NWCOMP, IWCOMP
//           (per well); NCMPCL (per completion): each CIView(member.data(), member.size()).
// So the main program's set-up step reads
//   spardp::GUASET(NZMAT, IWNEXT, NUNK, NEQC, NX, NY, NZ, NACT, NWELLS, IACT, LSTHED, LSTWEL,
//                  LSTCMP, NWCOMP, IWCOMP, NCMPCL, WORK, SOLSLT, OUTCTL.IDEBUG, units);
// and the time step's solve, with the slices the main program lays behind IWNEXT,
//   spardp::EQSOL1(IWNEXT - 1, &WORK(1), NZMAT, AMAT, NUNK, RHSV, DXV, LSCR, &W(1), SOLSLT, units);
// where LSCR = MXWORK - (IWNEXT + NZMAT + 3*NUNK - 1) and W is the first word after the switch
// counts. Both return normally only on success; every failure stops the run.
//
// Integer slots are packed two integers to a word inside the work array: slot starts and lengths
// are counted in words as the slot table records them, and a slot of K words holds K integers
// from its first word on.
//
// Stops (shortfall boxes, the SYMFAC messages, the zero-pivot box, the band messages) end the
// process through rt::stop(1).
#pragma once
#include <cstdint>
#include <initializer_list>

#include "runtime/array.hpp"
#include "runtime/format.hpp"
// The compiled limits the layouts depend on: MXWORK, and MXCELL for the ordering scratch IPOS
// and ICELL.
#include "runtime/limits.hpp"

namespace block {

// The solver slot table: slot s starts at word IPSLOT(s) of WORK and is LNSLOT(s) words long.
// Each solver set-up rewrites the slots it uses (the direct solver slots 1 to 8).
struct SOLSLT {
    rt::Array1<int, 11> IPSLOT;
    rt::Array1<int, 11> LNSLOT;
};

}  // namespace block

extern block::SOLSLT SOLSLT;

namespace spardp {

// The report units the solver writes to.
struct Units {
    int IUPRN = 6;   // CASE.PRN
    int IUDBG = 99;  // CASE.DBG
    int IUSUM = 7;   // CASE.SUM
};

using IView = rt::View1<int>;
using CIView = rt::View1<const int>;
using DView = rt::View1<double>;
inline CIView cview(IView v) { return CIView(v.data(), v.size()); }

// ---- Jacobian structure --------------------------------------------------------------------
// Stores the N columns of active cell C into JA(E+1) .. JA(E+N) and adds N to E.
void FILLJX(int N, int& E, int C, IView JA);

// Builds the point-CSR pattern of the Newton matrix into IA (NUNK + 1) and JA (capacity LJA
// entries). Returns 0; 1 when the pattern has more than LJA entries, in which case JA holds
// the first LJA of them, IA is complete and NNZ still counts all entries.
int POINTA(int NX, int NY, int NZ, int NACT, int NEQC, int NUNK, int NWELLS, CIView IACT,
           CIView LSTHED, CIView LSTWEL, CIView LSTCMP, CIView NWCOMP, CIView IWCOMP, CIView NCMPCL,
           IView IA, IView JA, int LJA, int& NNZ);

// ---- Direct solver set-up ------------------------------------------------------------------
// The alternate-diagonal order of the active cells: IPOS(c) position of active cell c,
// ICELL(p) cell at position p. Returns the walk's case (1..6).
int ALTD4(CIView IACT, int INACT, IView IPOS, IView ICELL, int NX, int NY, int NZ, int NACT);
// The same walk, also counting the cells on the odd diagonals, which take positions 1..NODD
// (the first group of the iterative solver's reduced system).
int altd4_walk(CIView IACT, int INACT, IView IPOS, IView ICELL, int NX, int NY, int NZ, int NACT,
               int& NODD);

// Elimination order of the equations: cells in ALTD4 order with their NEQC equations together,
// wells last. INVP old-to-new, PERM new-to-old (N entries each).
void ORDERX(int NX, int NY, int NZ, int NACT, int NEQC, int N, int NWELLS, CIView IACT, IView INVP,
            IView PERM, IView IPOS, IView ICELL);

// SYMFAC's status codes (its messages are written to CASE.PRN before it returns).
enum SymfacStatus { SYMFAC_OK = 0, SYMFAC_NULL_ROW, SYMFAC_DUPLICATE, SYMFAC_NULL_PIVOT,
                    SYMFAC_JL_FULL, SYMFAC_JU_FULL };

// Symbolic factorisation in elimination order: the strict lower (IL, JL) and strict upper (IU,
// JU) factor patterns with their fill. IUEND and LINK are N + 1 words of scratch each.
// Returns a SymfacStatus; on a failure its two message records are on unit IUPRN.
int SYMFAC(int N, CIView IA, CIView JA, CIView PERM, CIView INVP, int NJL, IView IL, IView JL,
           int NJU, IView IU, IView JU, IView IUEND, IView LINK, int IUPRN);
// SYMFAC, then nL = IL(N+1) - 1 and nU = IU(N+1) - 1 (left alone on a failure).
int SYMCAL(int N, CIView IA, CIView JA, CIView PERM, CIView INVP, int NJL, IView IL, IView JL,
           int NJU, IView IU, IView JU, IView IUEND, IView LINK, int NNZ, int& NL, int& NU,
           int IUPRN);

// Copies SRC(1..n) to DST(1..n) in ascending order (a move to lower addresses is safe).
void SHIFTI(int* DST, const int* SRC, int n);

// The set-up: lays slots 1 to 8 (INVP, PERM, IA, JA, IU, IL, JU, JL) from word 1 of WORK,
// returns the matrix entries in NZMAT and the next free word in IWNEXT; with IDEBUG > 0 the
// model size box goes to CASE.PRN. A shortfall or a SYMFAC failure stops the run.
void GUASET(int& NZMAT, int& IWNEXT, int NUNK, int NEQC, int NX, int NY, int NZ, int NACT,
            int NWELLS, CIView IACT, CIView LSTHED, CIView LSTWEL, CIView LSTCMP, CIView NWCOMP,
            CIView IWCOMP, CIView NCMPCL, DView WORK, block::SOLSLT& SOLSLT, int IDEBUG,
            const Units& units);

// ---- Direct solve --------------------------------------------------------------------------
// Factors and solves in one sweep in elimination order. X is the output (and the dense row),
// A and B are only read. Returns 0, or the equation PERM(k) whose pivot is 0 or not finite
// (the sweep stops there).
int DNUMFT(int N, const int* PERM, const int* PERMX, const int* INVP, const int* IA, const int* JA,
           const double* A, double* X, const double* B, const int* IL, const int* JL,
           const int* IU, const int* JU, double* UFAC, double* ZWK);

// Solves AMAT*DXV = RHSV with the factorisation laid out by GUASET in SOLVST (the first NUSED
// words of WORK) and the slot table; SCR holds LSCR words of scratch (N + nU are needed). A
// shortfall or a zero pivot writes its box and stops the run.
void EQSOL1(int NUSED, const double* SOLVST, int NZMAT, const double* AMAT, int NUNK,
            const double* RHSV, double* DXV, std::int64_t LSCR, double* SCR,
            const block::SOLSLT& SOLSLT, const Units& units);

// ---- Band-solver entries (they only stop the run) -----------------------------------------
// Band order of the active cells; OPT as the option flag. Return the case used (1..6).
int BAORDR(CIView IACT, int INACT, IView IPOS, IView ICELL, int NX, int NY, int NZ, int NACT,
           int OPT);
int MINB11(CIView IACT, int INACT, IView IPOS, IView ICELL, int NX, int NY, int NZ, int NACT,
           int OPT);
// BAORDR with option 0, then the new position of every cell equation into NEWPOS.
void ORDERB(int NX, int NY, int NZ, int NACT, int NEQC, int N, CIView IACT, IView NEWPOS,
            IView IPOS, IView ICELL);

// The band set-up: ordering, pattern, then DIMEN (never returns).
[[noreturn]] void BNDSET(int& NZMAT, int& IWNEXT, int NUNK, int NEQC, int NX, int NY, int NZ,
                         int NACT, int NWELLS, CIView IACT, CIView LSTHED, CIView LSTWEL,
                         CIView LSTCMP, CIView NWCOMP, CIView IWCOMP, CIView NCMPCL, int IBAND,
                         DView WORK, block::SOLSLT& SOLSLT, const Units& units);
// The band solve: scratch check, then GENBAJ (never returns).
[[noreturn]] void EQSOL2(int NUSED, const double* SOLVST, int NZMAT, const double* AMAT, int NUNK,
                         const double* RHSV, double* DXV, std::int64_t LSCR, double* SCR, int M,
                         int B, int W, const block::SOLSLT& SOLSLT, const Units& units);
// The band message on CASE.PRN, then the stop.
[[noreturn]] void DIMEN(int IUPRN);
[[noreturn]] void GENBAJ(int IUPRN);
[[noreturn]] void BSOLIM(int IUPRN);

// ---- Message boxes -------------------------------------------------------------------------
// The model size box of a solver set-up on CASE.PRN: N + 1, the coefficient room, the solver's
// two sizes under the labels THIRD and FOURTH (each with its leading blank), the words of the
// pointers and the total, in VALUES in that order.
void write_model_size_box(int unit, const char* third, const char* fourth,
                          std::initializer_list<std::int64_t> values);
// The workspace-shortfall box naming ROUTINE, on one unit.
void write_shortfall_box(int unit, const char* routine, std::int64_t required,
                         std::int64_t available);
// The shortfall box on each of UNITS in turn, then the stop.
[[noreturn]] void stop_on_shortfall(std::initializer_list<int> units, const char* routine,
                                    std::int64_t required, std::int64_t available);
// The simulator's ERROR box: its message lines written with LINES (each record after five
// blanks), closed by "THE RUN WILL TERMINATE IMMEDIATELY.".
void write_fatal_box(int unit, const rt::Format& LINES, std::initializer_list<rt::Arg> args);

}  // namespace spardp
