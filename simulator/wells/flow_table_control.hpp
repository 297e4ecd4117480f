// The Newton iterations of the well-head pressure control (FPITER for producers, FIITER for
// injectors) and the shut-in notes that FLOTBL, FLITBL and the iterations share.
#pragma once

// Why a well under well-head pressure control is shut for the step.
enum class flow_table_note {
    producer_below,  // the rate lies below the table's first rate
    injector_below,
    unstable,        // no stable operating point under the WHP
    producer_apart,  // tubing and inflow do not meet
    injector_apart,
};
// The note on CASE.DBG, with the time of the step.
void flow_table_shut_note(int IW, flow_table_note why);
// The error box of an iteration that did not converge, then the error pass: the run stops.
[[noreturn]] void flow_table_nonconvergence(int IW);

// The producer's Newton iteration on the rate of the table's rate type at the fixed WHP, from
// the rate Q at which PB (inflow BHP), BHPT (table BHP), D (its slope) and PI were evaluated; the
// rate stays within FLRAT(1, t) .. CAP. Converged: ITGT = 1, ICN = IALT, PWF = BHPT. A well it
// shuts has ITGT = 0. At most MAXITF + 1 updates; a non-negative slope then stops the run. DD
// out: the largest completion drawdown of the last inflow evaluation.
void FPITER(int IW, int t, int& ICN, int& ITGT, int IALT, double& PB, double& BHPT, double CAP,
            double THRESH, double FTOL, double WHP, double& GOR, double& CUT, double& Q, double& D,
            double& PI, double QVAL, double RF, double GF, double CF, double& DD, int MAXITF);
// The injector's iteration: as FPITER with the inflow rising with rate, no return damping, and
// a stop of the run at its limit; converged, WALT2 = 0.0. DB out: the largest buildup.
void FIITER(int IW, int t, int IALT, int NXY, int& ITGT, int& ICN, double FTOL, double THRESH,
            double& BHPT, double& PB, double& D, double WHP, double& Q, double CAP, double QVAL,
            double& PI, double& DB, int MAXITF);
