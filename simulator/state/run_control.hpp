// The simulator's state. Every global block of KOVRA_RUN is defined in this folder, one header per
// family, with its one instance and its image serializers; nothing here calls a routine of the
// other simulator folders. This header holds the blocks of run control and the solution.
//
//   limits.hpp          the compiled limits MXCELL ... MXWORK that size every block
//   run_control.hpp     SOLN, RUNCTL, NRTOL, TSTEPS, WORKSP, TITLES, CPUTIM, INPSTA, IOUNIT
//   step_control.hpp    OLDSOL, TSCTLI, TSCTL, DTLAST, WRKCPY, ACCOLD; the cells set back to OLDSOL
//   deck_reader.hpp     LINBUF, ECHOFL, DATREF, GRDKEY
//   output_control.hpp  OUTCTL
//   grid_map.hpp        GRIDMP, UNITCV, UNITLB
//   grid.hpp            DEPTHS, TRANS, ROCK, GEOEXP; the active-cell numbering
//   pvt_tables.hpp      PVTWAT, PVTOIL, PVTGAS, STDDEN
//   sat_tables.hpp      SATTAB
//   phase_states.hpp    EQTAB
//   cell_props.hpp      WATCEL, OILCEL, GASCEL, CMPKR
//   wells.hpp           WELIDX, WELNAM, WELRL, WELCTL, ECOLIM
//   well_state.hpp      JACBLK, WELCUR, WELRAT, WELSTR
//   flow_tables.hpp     FLOTAB, FLOTBI
//   field_totals.hpp    FLDSUM
//
// Convention of every simulator block: the struct carries the block's own name inside the
// namespace `block` (block::SOLN), and the one instance carries the same name at global scope
// (SOLN), so code reads SOLN.PRESS(m), RUNCTL.ITIME, WORKSP.WORK(i). Members stand in their
// declared order with their declared widths (INTEGER is int, 32 bits; double is double; text*n
// is a std::string that holds n characters once set). All blocks are zero at process start and
// live for the whole run. Arrays are 1-based (runtime/array.hpp).
//
// Blocks written to files as images (the restart record, CASE.PSI) go member by member through
// put()/get() below, one pair per block: put appends the image to a record, get takes it back.
#pragma once
#include <string>

#include "runtime/array.hpp"
#include "runtime/units.hpp"
#include "simulator/state/limits.hpp"

namespace block {

// The solution state. Pressures are oil-phase pressures in Pa; arrays by active cell or well.
struct SOLN {
    rt::Array1<double, MXACT> PRESS;   // oil pressure per active cell, Pa
    rt::Array1<double, MXACT> WSAT;    // water saturation
    rt::Array1<double, MXACT> OSAT;    // oil saturation
    rt::Array1<double, MXACT> GSAT;    // gas saturation
    rt::Array1<double, MXACT> RS;      // solution gas-oil ratio, m3/m3
    rt::Array1<double, MXACT> SATRES;  // saturation-sum residual 1 - WSAT - OSAT - GSAT
    rt::Array1<double, MXWELL> PWF;    // bottom-hole pressure of each well, Pa
    double TIME;                       // simulated time since the start, s
    double START;                      // start date as a decimal year (header START card)
};

// Run counters and limits (nine INTEGER).
struct RUNCTL {
    int EQSTYPE;   // linear solver: 1 sparse direct, 2 band, 3 CGL iterative
    int MAXIT;     // Newton iterations allowed per step
    int MAXCUT;    // step cuts allowed per step
    int NWIT;      // iterations during which the wells are re-allocated
    int ITIME;     // time-step number; before the initial state the RESTART card's RECNUM
    int NITTOT;    // Newton iterations of the whole run
    int reserved;  // never set; stays 0 (kept for the block image)
    int MINIT;     // iterations before convergence may be accepted
    int MAXITF;    // iterations of the flow-table bottom-hole-pressure search
};

// Newton tolerances and change limits (nine double).
struct NRTOL {
    double PTOL;    // Newton pressure-change tolerance, Pa
    double PTOLW;   // tolerance on a well's bottom-hole-pressure change, Pa
    double STOL;    // saturation-change tolerance
    double RMBTOL;  // material-balance residual tolerance
    double MAXDP;   // largest pressure change per iteration before damping, Pa
    double MAXDS;   // largest saturation change per iteration
    double DRSMAX;  // largest RS change per iteration, m3/m3
    double DZMIX;   // mixing-zone fraction of the cell thickness (segregated option)
    double FTOL;    // flow-table iteration tolerance, Pa
};

// Report time and step size.
struct TSTEPS {
    double TNEXT;  // time of the next report (the current recurrent block's time card), s
    double DT;     // current time-step size, s
};

// The work array: the run's only scratch storage, handed out in slices from IWNEXT on.
struct WORKSP {
    rt::Array1<double, MXWORK> WORK;
};

// The run titles (TITLE cards of the header), text*60 each.
struct TITLES {
    rt::Array1<std::string, 2> TITLE;
};

// CPU timing (used only when MACHTY is 1; not saved).
struct CPUTIM {
    double CPUBEG;  // CPU clock at the start, s (0 when MACHTY is not 1)
    double CPUSET;  // CPU seconds used before the time loop
    double CPUSTP;  // CPU seconds of the last time step
    double CPUTOT;  // CPU seconds since the start
    int MACHTY;     // machine type from ILINIT: 1 CRAY, 2 IBM, 3 VAX, 4 other
};

// The input error state (not saved).
struct INPSTA {
    int INPERR;  // input-data error flag: 0 at start; 1 or 2 names the error-pass stage to take
    int IRDST;   // status of the last deck-reader call: 0 read, 2 errors written, 6 end of file
};

// Unit numbers, set once by AAMAIN before any file is opened (not saved).
struct IOUNIT {
    int IUDECK;  // 5  "KOVRA.deck"
    int IUORST;  // 4  old restart file (the unit's default file)
    int IUFLOT;  // 21 flow-table file (the unit's default file)
    int IUGRM;   // 31 CASE.GRM
    int IUGRO;   // 32 CASE.GRO
    int IUPRN;   // 6  CASE.PRN
    int IURST;   // 8  CASE.RST (4 when the RESTART card's IFLAG is 0)
    int IUSUM;   // 7  CASE.SUM
    int IUDBG;   // 99 CASE.DBG
    int IUXYP;   // 33 CASE.XYP
    int IUGRI;   // 30 CASE.GRI
    int IUPSD;   // 42 CASE.PSD
    int IUSOL;   // 9  CASE.SOL
};

}  // namespace block

extern block::SOLN SOLN;
extern block::RUNCTL RUNCTL;
extern block::NRTOL NRTOL;
extern block::TSTEPS TSTEPS;
extern block::WORKSP WORKSP;
extern block::TITLES TITLES;
extern block::CPUTIM CPUTIM;
extern block::INPSTA INPSTA;
extern block::IOUNIT IOUNIT;

// Block images (members in order, no gaps): SOLN 2,400,816 bytes, RUNCTL 36, NRTOL 72,
// TSTEPS 16, TITLES 120.
void put(rt::RecordOut& r, const block::SOLN& b);
void put(rt::RecordOut& r, const block::RUNCTL& b);
void put(rt::RecordOut& r, const block::NRTOL& b);
void put(rt::RecordOut& r, const block::TSTEPS& b);
void put(rt::RecordOut& r, const block::TITLES& b);
void get(rt::RecordIn& r, block::SOLN& b);
void get(rt::RecordIn& r, block::RUNCTL& b);
void get(rt::RecordIn& r, block::NRTOL& b);
void get(rt::RecordIn& r, block::TSTEPS& b);
void get(rt::RecordIn& r, block::TITLES& b);
