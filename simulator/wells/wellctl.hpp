// Well control within the time step: the rate allocation of the first Newton iterations
// (PREWEL with PRCALC, SPLITD for producers and SPLITI for injectors), the well terms and well
// equations of the Jacobian (WELLSX, REDWEL, SETWEL), the control switching of the later
// iterations (WELCON) and the economic limits after a step (ELIMIT). They work on the well
// blocks (simulator/state/wells.hpp) and the allocation state (simulator/state/well_state.hpp).
//
// Control codes of IWCTRL and IWALT: 0 shut, 1 BHP, 2 reservoir volume rate; producers 3 liquid,
// 4 water, 5 oil, 6 gas surface rate, 8 drawdown; injectors 3 stream surface rate, 4 buildup.
// SI units; production positive, injection negative.
#pragma once

#include <string_view>

#include "runtime/array.hpp"

// ---- Allocation --------------------------------------------------------------------------------
// Controls and bottom-hole pressures of every well for the coming assembly. PWSCR: 13 work
// slices handed over by the time step, not used.
void PREWEL(double* PWSCR[13]);
// A producer under its own target and constraint (outside the free group); reduces QFREE by its
// field-phase rate unless it is shut.
void PRCALC(int IW);
// The producer IW at the control ICTL (0 or 1 BHP given, 2..6 the rate QT of that kind, 8 the
// drawdown DD): BHP that meets it (-1.0 when the rate cannot be reached at a BHP of 0), the
// completion rates of WELRAT, the heads CHEAD and WELCUR. INIT = 1 computes the productivity
// terms, any other value reuses those of the last call with INIT = 1. DD out: the largest
// drawdown at the final BHP.
void SPLITD(int IW, int ICTL, int INIT, double& BHP, double QT, double& DD);
// The injector IW at the control ICTL (0 or 1 BHP given, 2 reservoir volume rate QT, 3 stream
// rate QT, 4 the buildup DB): BHP, the stream terms of WELSTR, DPA = -(largest buildup), the
// stream rate QS and injectivity TS at the last BHP evaluated; DB out: the largest buildup.
void SPLITI(int NXY, int IW, int ICTL, double& BHP, double QT, double& DPA, double& QS,
            double& TS, double& DB);

// Well-head pressure control of a producer and of an injector (flow tables).
void FLOTBL(int IW, int& ICN, int& ITGT, int IALT, double Q, double P);
void FLITBL(int NXY, int IW, int& ICN, int& ITGT);

// The WELCUR rate of a rate control: 2 reservoir volume, 3 liquid, 4 water, 5 oil, else gas.
double welcur_rate(int kind);

// The control in force (IWCTRL), the alternates (IWALT) and their values (WALT1, WALT2) of the
// allocation, shared by producers and injectors; LIMIT is 8 (drawdown) for a producer, 4
// (buildup) for an injector.
// Well-head pressure: the controls itgt and icn the flow table chose; the limit is the second
// alternate of a well that has one and is not under it.
void flow_table_alternates(int IW, int itgt, int icn, int LIMIT);
// The target ITGT stays in force under a constraint ICN (1 BHP, else a rate) that holds.
void target_holds(int IW, int ITGT, int ICN);
// The rate constraint ICN is broken and takes over, at the rate QCONS; the target becomes the
// alternate (a limit target the second one).
void rate_constraint_takes_over(int IW, int ITGT, int ICN, int LIMIT);
// The limit is broken and takes over; the control in force and the first alternate move down.
void limit_takes_over(int IW, int LIMIT);

// ---- Well equations ------------------------------------------------------------------------------
// The completion terms of active cell m into its own block ACEN (3 x 5, equation fastest) and
// residuals RES, the couplings CPLC and CPLW and the well rows WEQRH, WEQDG of its wells.
void WELLSX(int m, rt::View2<double> ACEN, rt::View1<double> RES);
// Eliminates the saturation and folds RS of saturated cells in the well couplings.
void REDWEL();
// Appends the scaled well rows to AMAT and RHSV after the cell rows; IPOS and IROW count the
// coefficients and rows written so far.
void SETWEL(int NZMAT, double* AMAT, int NUNK, double* RHSV, int& IPOS, int& IROW);
// Switches the controls of the open wells in the Newton iterations after the allocation.
void WELCON();

// ---- Economic limits -----------------------------------------------------------------------------
// Shuts the producers that broke an economic limit in the step; ISTAT := 1 when that left no
// producer with a target.
void ELIMIT(int& ISTAT);

// ---- Messages --------------------------------------------------------------------------------------
// The shut-in warning of a well on CASE.DBG: three empty lines, the banner, two empty lines,
// "WELL name" and the reason, and "THE WELL WILL BE SHUT IN FOR THIS TIME STEP.".
inline constexpr std::string_view PRODUCE_NO_CONSTRAINT =
    " WAS UNABLE TO PRODUCE UNDER SPECIFIED TARGET, AND NO CONSTRAINT WAS GIVEN.";
inline constexpr std::string_view PRODUCE_EITHER =
    " WAS UNABLE TO PRODUCE UNDER EITHER SPECIFIED TARGET OR CONSTRAINT.";
inline constexpr std::string_view INJECT_TARGET = " WAS UNABLE TO INJECT UNDER SPECIFIEDTARGET.";
inline constexpr std::string_view INJECT_EITHER =
    " WAS UNABLE TO INJECT UNDER EITHER SPECIFIED TARGET OR CONSTRAINT.";
void well_shut_warning(int IW, std::string_view reason);

// The pressure step of the allocations, 1 psi: 6895.1 in single precision.
inline constexpr double ONE_PSI = 6895.10009765625;
