// The state that the rate allocation, the well-head pressure control, the well equations and the
// economic limits exchange within a Newton iteration: JACBLK (the assembly block; its well part
// holds the control in force for each well, its alternatives and the well-equation rows), WELCUR
// (the production well last allocated), WELRAT (completion and well surface rates) and WELSTR
// (completion heads and the injected-stream terms). Block convention as in
// simulator/state/run_control.hpp.
//
// SI throughout; a rate is a surface volume rate (m3/s at stock-tank conditions) unless called a
// reservoir rate; production is positive, injection negative. An injected stream is counted in
// units of its composition FLUIDC. Control codes of IWCTRL and IWALT: 0 shut, 1 BHP, 2 reservoir
// volume rate; producers 3 liquid, 4 water, 5 oil, 6 gas, 8 drawdown; injectors 3 stream surface
// rate, 4 buildup.
#pragma once

#include "runtime/array.hpp"
#include "runtime/units.hpp"
#include "simulator/state/limits.hpp"

namespace block {

// The assembly block: the cell part (blocks and residuals of the current cell) and the well part.
struct JACBLK {
    rt::Array3<double, 3, 5, 7> AJAC;  // equation x variable (P SW SO SG RS) x neighbour
                                       // (K-1, J-1, I-1, self, I+1, J+1, K+1) of the cell
    rt::Array1<double, 3> RJAC;        // the cell's residuals
    double RESSQ;                      // sum of squared residuals of the iteration
    rt::Array2<double, MXWCOM, 3> CPLC;  // d(cell equation i of completion c's cell)/d PWF
    rt::Array2<double, MXWCOM, 5> CPLW;  // d(well equation)/d(variable j of completion c's cell)
    rt::Array1<double, MXWELL> WEQDG;    // diagonal of the well equation; 0: no equation
    rt::Array1<double, MXWELL> WEQRH;    // right-hand side of the well equation
    rt::Array1<double, MXWELL> WCTVAL;   // target of the rate control in force, m3/s
    rt::Array1<double, MXWELL> WALT1;    // rate with which an alternative rate control takes over
    rt::Array1<double, MXWELL> WALT2;    // BHP with which an alternative pressure control takes
                                         // over, Pa
    double QFREE;                        // field target left for the free wells, m3/s
    rt::Array1<int, MXWELL> IWCTRL;      // control mode in force
    rt::Array2<int, 2, MXWELL> IWALT;    // first and second alternative control (0 none)
    rt::Array1<int, MXWELL> IFRSTA;      // free-well status: the well's number while free, -1 not
                                         // a member or removed, -2 fixed wells met the target
    int LNWIT;                           // 1 in the last allocation of the step
    int IFRBOX;                          // free-well outcome: 0, 1 target met, -1 all removed,
                                         // 2 no field target
};

// The production well last allocated (not saved).
struct WELCUR {
    double WQRES;   // reservoir-volume rate, m3/s
    double WQLIQ;   // liquid surface rate
    double WQWAT;   // water surface rate
    double WQOIL;   // oil surface rate
    double WQGAS;   // gas surface rate, free and dissolved
    double WPILIQ;  // liquid surface productivity, m3/s/Pa
    double WPIWAT;  // water surface productivity
    double WPIOIL;  // oil surface productivity
    double WPIGAS;  // gas surface productivity, free gas and the dissolved gas of the oil term
};

// Completion and well surface rates (saved on restart).
struct WELRAT {
    rt::Array1<double, MXWCOM> QWCMP;  // water rate of each completion, m3/s
    rt::Array1<double, MXWCOM> QOCMP;  // oil rate
    rt::Array1<double, MXWCOM> QGCMP;  // gas rate, free and dissolved
    rt::Array1<double, MXWELL> QWWEL;  // water rate of each well after the step
    rt::Array1<double, MXWELL> QOWEL;  // oil rate
    rt::Array1<double, MXWELL> QGWEL;  // gas rate
};

// Completion heads and the injected-stream terms (not saved).
struct WELSTR {
    rt::Array1<double, MXWCOM> CHEAD;   // pressure from the well's DATUM to the completion, Pa
    rt::Array1<double, MXWCOM> CIRVOL;  // injector completion: stream units per m3 at its
                                        // well-bore pressure
    rt::Array1<double, MXWCOM> CIMOB;   // injector completion: reciprocal viscosity of the
                                        // injected mixture, 1/(Pa.s)
    rt::Array1<double, MXWELL> WIRVOL;  // injector: m3 of one stream unit at the well's BHP
    rt::Array1<double, MXWELL> WIFW;    // injector: water fraction of that volume
    rt::Array1<double, MXWELL> WIFO;    // oil fraction
    rt::Array1<double, MXWELL> WIFG;    // gas fraction
};

}  // namespace block

extern block::JACBLK JACBLK;
extern block::WELCUR WELCUR;
extern block::WELRAT WELRAT;
extern block::WELSTR WELSTR;

// Block image of WELRAT, members in order without gaps: 50,400 bytes.
void put(rt::RecordOut& r, const block::WELRAT& b);
void get(rt::RecordIn& r, block::WELRAT& b);
