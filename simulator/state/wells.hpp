// The well model: the global blocks WELIDX (well and completion indexes, the cell-to-completion
// lists), WELNAM (well names), WELRL (well controls as doubles), WELCTL (control codes) and
// ECOLIM (economic limits). PRORUL builds and changes them from the recurrent data; the
// allocation, the well equations, the flow-table control and the economic limits read them and
// change the few members their routines name. Block convention as in
// simulator/state/run_control.hpp.
//
// Numbering. Wells are 1..NWELLS in the order WELLDEF first names them. The completions of well w
// are the consecutive global numbers IWCOMP(w) .. IWCOMP(w) + NWCOMP(w) - 1, the ranges following
// the well order without gaps (IWCOMP(1) = 1, IWCOMP(w+1) = IWCOMP(w) + NWCOMP(w)).
//
// The cell-to-completion lists. For every active cell n holding completions, the entries
// LSTHED(n), LSTHED(n) + 1, ... are its sublist: one (LSTWEL, LSTCMP) = (well, completion) entry
// per completion, by increasing well number, then a terminator entry (0, 0). Sublists lie back
// to back in increasing cell order in entries 1..NLIST; LSTHED(n) is 0 for a cell without one.
//
// Units are SI (Pa, m3/s, m). Control codes (ITARG, ICONS), producer / injector:
//   0 shut in / none; 1 BHP (PTARG target, PCONS minimum or maximum); 2 reservoir volume rate;
//   3 liquid rate / surface rate of the injected stream; 4 water rate / buildup (DDMAX, IDDCMP);
//   5 oil rate; 6 gas rate; 7 WHP (needs a flow table); 8 drawdown (DDMAX, IDDCMP).
//   A negative ITARG is a producer shut by an economic limit. Injector rates are negative.
#pragma once
#include <string>

#include "runtime/array.hpp"
#include "runtime/units.hpp"
#include "simulator/state/limits.hpp"

inline constexpr int MXLIST = 2 * MXWCOM;  // entries of the cell-to-completion lists

namespace block {

// Well and completion indexes (32-bit integers).
struct WELIDX {
    rt::Array1<int, MXWELL> IWOPEN;  // 1 when the well flowed in the last step, 0 shut for it
    rt::Array1<int, MXWELL> IWTYPE;  // 0 no type yet, 1 producer, 2 injector
    rt::Array1<int, MXWELL> NWCOMP;  // completions of the well
    rt::Array1<int, MXWELL> IWCOMP;  // global number of the well's first completion
    rt::Array1<int, MXWCOM> ICMP;    // I of each completion's grid cell
    rt::Array1<int, MXWCOM> JCMP;    // J
    rt::Array1<int, MXWCOM> KCMP;    // K
    rt::Array1<int, MXWCOM> NCMPCL;  // active-cell number of each completion
    rt::Array1<int, MXLIST> LSTWEL;  // list entries: well (0 in a terminator)
    rt::Array1<int, MXLIST> LSTCMP;  // list entries: global completion (0 in a terminator)
    rt::Array1<int, MXACT> LSTHED;   // first entry of each active cell's sublist, 0 none
    int NWELLS;                      // wells defined; also the well rows of the Newton system
    int NLIST;                       // list entries in use
};

// Well names as entered on WELLDEF, 10 characters each; blank at load.
struct WELNAM {
    rt::Array1<std::string, MXWELL> WNAME;
    WELNAM() { WNAME.fill(std::string(10, ' ')); }
};

// Well controls (double).
struct WELRL {
    rt::Array1<double, MXWELL> QTARG;   // target rate, m3/s (negative for injectors)
    rt::Array1<double, MXWELL> QCONS;   // constraint rate, m3/s
    rt::Array1<double, MXWELL> PTARG;   // target pressure (BHP code 1, WHP code 7), Pa
    rt::Array1<double, MXWELL> PCONS;   // constraint pressure, Pa
    rt::Array1<double, MXWELL> DDMAX;   // drawdown or buildup, Pa
    rt::Array1<double, MXWELL> DATUM;   // depth the well's BHP refers to, m
    rt::Array1<double, MXWCOM> PI;      // productivity index of each completion, m3
    rt::Array2<double, MXWELL, 3> FLUIDC;  // injected stream: water, oil, gas fractions
    rt::Array1<double, MXWELL> FREEFC;  // FREEWELL share or VOIDAGE fraction
    double QFIELD;                      // field target rate, m3/s
    double PVOID;                       // pressure of replaced voidage: 0 injector BHP, < 0 average
    double QVOID;                       // voidage rate to replace, m3/s
    double VOIDCO;                      // voidage carried over, m3
    double PAVGHC;                      // hydrocarbon-pore-volume average pressure, Pa
};

// Control codes (32-bit integers).
struct WELCTL {
    rt::Array1<int, MXWELL> ITARG;   // target code; 0 shut, negative shut by an economic limit
    rt::Array1<int, MXWELL> ICONS;   // constraint code; 0 none
    rt::Array1<int, MXWELL> IFLTAB;  // flow table 1..MXFLOT, 0 none
    rt::Array1<int, MXWELL> IFREEW;  // member of the free producing or the voidage group
    rt::Array1<int, MXWELL> IDDCMP;  // drawdown or buildup in force (the allocation stores the
                                     // completion with the largest one)
    rt::Array1<int, MXWCOM> KRCMP;   // relative-permeability region of each completion
    int IFLDTG;                      // field target: 0 none, 5 oil, 6 gas
};

// Economic limits (double; negative: no limit).
struct ECOLIM {
    rt::Array1<double, MXWELL> MINOIL;  // minimum oil rate, m3/s
    rt::Array1<double, MXWELL> MAXWOR;  // maximum water-oil ratio
    rt::Array1<double, MXWELL> MAXGOR;  // maximum gas-oil ratio, m3/m3
    rt::Array1<double, MXWELL> MINGAS;  // minimum gas rate, m3/s
    rt::Array1<double, MXWELL> MAXWGR;  // maximum water-gas ratio, m3/m3
};

}  // namespace block

extern block::WELIDX WELIDX;
extern block::WELNAM WELNAM;
extern block::WELRL WELRL;
extern block::WELCTL WELCTL;
extern block::ECOLIM ECOLIM;

// Completions 1..IWCOMP(NWELLS) + NWCOMP(NWELLS) - 1 are in use; 0 without wells.
inline int completion_count() {
    if (WELIDX.NWELLS < 1) return 0;
    return WELIDX.IWCOMP(WELIDX.NWELLS) + WELIDX.NWCOMP(WELIDX.NWELLS) - 1;
}

// Block images, members in order without gaps: WELIDX 265,608 bytes, WELNAM 1,000, WELRL 24,040,
// WELCTL 10,004, ECOLIM 4,000.
void put(rt::RecordOut& r, const block::WELIDX& b);
void put(rt::RecordOut& r, const block::WELNAM& b);
void put(rt::RecordOut& r, const block::WELRL& b);
void put(rt::RecordOut& r, const block::WELCTL& b);
void put(rt::RecordOut& r, const block::ECOLIM& b);
void get(rt::RecordIn& r, block::WELIDX& b);
void get(rt::RecordIn& r, block::WELNAM& b);
void get(rt::RecordIn& r, block::WELRL& b);
void get(rt::RecordIn& r, block::WELCTL& b);
void get(rt::RecordIn& r, block::ECOLIM& b);
