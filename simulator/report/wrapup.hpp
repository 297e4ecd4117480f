// WRAPUP, the end-of-step report, with its step accounting, its section gates and the step lines
// of CASE.SUM and CASE.SOL (the heads of those two files are the main program's).
#pragma once
#include <string>

#include "runtime/array.hpp"

// The end-of-step report of the step just accepted (TIME and ITIME already advanced). ISTAT is
// 1 on the run's last call; ELIMIT may set it to 1. ITSTRT is not used. WUMAP (MXACT words) and
// the other 25 slices are the report's work arrays; they keep their contents between calls.
void WRAPUP(int& ISTAT, int ITSTRT, int NITSTP, int NCUTS, double RESREL, int LINMAX,
            double LINAVG, double LINRES, rt::View1<double> WUMAP, rt::View1<double> WRESW,
            rt::View1<double> WRESO, rt::View1<double> WRESG, rt::View1<double> CRESW,
            rt::View1<double> CRESO, rt::View1<double> CRESG, rt::View1<double> RIPWAT,
            rt::View1<double> RIPOIL, rt::View1<double> RIPGAS, rt::View1<double> RQWP,
            rt::View1<double> RQOP, rt::View1<double> RQGP, rt::View1<double> RQWI,
            rt::View1<double> RQOI, rt::View1<double> RQGI, rt::View1<double> RPVP,
            rt::View1<double> RPV, rt::View1<double> LQWP, rt::View1<double> LQOP,
            rt::View1<double> LQGP, rt::View1<double> LQWI, rt::View1<double> LQOI,
            rt::View1<double> LQGI, rt::View1<double> LPVP, rt::View1<double> LPV);

// ---- Inside the report ---------------------------------------------------------------------

// The work slices of one call, by their argument names.
struct wrapup_work {
    rt::View1<double> WUMAP;                    // words 1..NWELLS: WPREF, reference pressures
    rt::View1<double> WRESW, WRESO, WRESG;      // well reservoir rates
    rt::View1<double> CRESW, CRESO, CRESG;      // completion reservoir rates
    rt::View1<double> RIPWAT, RIPOIL, RIPGAS;   // region in place
    rt::View1<double> RQWP, RQOP, RQGP;         // region production rates
    rt::View1<double> RQWI, RQOI, RQGI;         // region injection rates
    rt::View1<double> RPVP, RPV;                // region PV x corrected pressure, pore volume
    rt::View1<double> LQWP, LQOP, LQGP;         // layer production rates
    rt::View1<double> LQWI, LQOI, LQGI;         // layer injection rates
    rt::View1<double> LPVP, LPV;                // layer PV x corrected pressure, pore volume
};

// The quantities of the step accounting that no global block holds (rates m3/s, volumes m3,
// pressures Pa). One instance, step_acct; everything is recomputed on every call except the
// five cell positions of the step maxima, which stay until a larger change replaces them.
struct step_account {
    double DSOLG;                        // largest change of So*Rs (reservoir gas volume with gas)
    int LOCDP[3], LOCDW[3], LOCDO[3], LOCDG[3], LOCDRS[3];  // I, J, K of the five maxima
    double PHCCOR;                       // HCPV average of datum-corrected pressure
    double FWATIP, FOILIP, FGASIP;       // in place now, surface m3
    double FQWP, FQOP, FQGP;             // field production surface rates
    double FQWI, FQOI, FQGI;             // field injection surface rates
    double FRWP, FROP, FRGP;             // field production reservoir rates
    double FRWI, FROI, FRGI;             // field injection reservoir rates
    double FRFIXI;                       // reservoir injection rate of the fixed injectors
    double FFCPWF, FFCSUM;               // sums of FREEFC x PWF and FREEFC of free injectors
    int VRFLAG;                          // 1 when some injector is a free well
    double QVOIDOLD;                     // QVOID on entry
    double PVRUSE;                       // pressure of the voidage replaced in the step
    double WCUTC, GORC, WCUTCM, GORCM;   // field water cut and GOR, current and cumulative
    double MBEWAT, MBEOIL, MBEGAS;       // material-balance errors, m3
    double MBRWAT, MBROIL, MBRGAS;       // relative material-balance errors
    double TIMEP, DTP;                   // TIME and DT in output time units
    std::string DATTXT;                  // date text of TIME (from its day count)
};
extern step_account step_acct;

// The step accounting that opens every call: step maxima, averages, fluids in place, rates by
// completion, well, layer, region and field, cumulatives, reference pressures, backflow
// shut-ins (warning to CASE.DBG), cuts and ratios, voidage, material balance, time and CPU.
void step_accounting(const wrapup_work& w);

// The print decision of a section with frequency code F: on the last call (final) 1 when F is
// not 0; otherwise IFRMTF(F, ITIME, TIME, TNEXT).
int report_gate(int F, bool final);

// The two step lines: CASE.SUM, then CASE.SOL.
void write_step_lines(int NITSTP, int NCUTS, double RESREL, int LINMAX);

// The sections between the accounting and the economic limits (x-y record, banner and boxes,
// field and regional summaries, well and completion tables, maps), each called when its gate is
// open, in the report's order.
struct wrapup_call {
    int ISTAT;  // the status on entry
    int NITSTP, NCUTS, LINMAX;
    double RESREL, LINAVG, LINRES;
};
void xyplot_section(const wrapup_call& c, const wrapup_work& w);
void step_banner_section(const wrapup_call& c, const wrapup_work& w);
void shut_in_boxes_section(const wrapup_call& c, const wrapup_work& w);
void field_summary_section(const wrapup_call& c, const wrapup_work& w);
void regional_balance_section(const wrapup_call& c, const wrapup_work& w);
void well_tables_section(const wrapup_call& c, const wrapup_work& w);
void completion_section(const wrapup_call& c, const wrapup_work& w);
void map_section(const wrapup_call& c, const wrapup_work& w);
