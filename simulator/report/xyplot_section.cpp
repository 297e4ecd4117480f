// The x-y section of the end-of-step report: one time record of CASE.XYP (the file's header and
// a record of the step's start time before the first one of the run), then the selected groups
// in the order 8, 7, 1, 2, 3, 4, 6, 5, each its name, then per entity its line and its values,
// five to a record.
#include <cmath>
#include <vector>

#include "runtime/format.hpp"
#include "simulator/report/wrapup.hpp"
#include "simulator/report/xyplti.hpp"
#include "simulator/state/field_totals.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/output_control.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/step_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/state/wells.hpp"

namespace {

// a/b, or 0 when b is 0 or less.
double ratio(double a, double b) { return b > 0.0 ? a / b : 0.0; }

// Keeps d when its magnitude exceeds that of the kept value.
void keep_larger(double d, double& kept) {
    // Compares magnitudes but keeps the signed value, so with kept = 0.3 and d = -0.5 the kept
    // value becomes -0.5; on equal magnitudes the earlier value stays.
    if (std::fabs(d) > std::fabs(kept)) kept = d;
}

// The argument is an XYPLOT list item, not a group number: 1 selects groups 1 and 2, 2 selects
// groups 3 and 4, 3 the layers, 5 the field, 6 the regions and 7 the solution, the same mapping as
// ITEM in xyplti.cpp.
bool group_selected(int item) { return OUTCTL.OUTFLG(item, 5) > 0; }

// The format repeats after five values, so the 28 solution values go out as five records of five
// and one of three.
void write_values(const std::vector<double>& v) {
    static const rt::Format VALUES("(5E14.7)");
    std::vector<rt::Arg> args(v.begin(), v.end());
    rt::write(IOUNIT.IUXYP, VALUES, args);
}

void write_text(const rt::Format& f, const char* text) { rt::write(IOUNIT.IUXYP, f, {text}); }

// The bottom-hole pressure of the record: the reference pressure of a well shut for the step.
double bottom_hole_pressure(const wrapup_work& w, int well) {
    // A well with IWCTRL at 0 or below has no flowing PWF for the step, so the value comes from
    // the WUMAP slot of that well instead; dividing by CFPRES gives output units.
    return (JACBLK.IWCTRL(well) <= 0 ? w.WUMAP(well) : SOLN.PWF(well)) / UNITCV.CFPRES;
}

// The completion pressure: the well-bore pressure at the completion, or the cell pressure when
// the well is shut for the step.
double completion_pressure(int well, int c) {
    // A shut well takes the pressure of the cell the completion sits in; an open one adds the
    // completion's head CHEAD to the well's PWF.
    const double p = JACBLK.IWCTRL(well) <= 0 ? SOLN.PRESS(WELIDX.NCMPCL(c))
                                              : SOLN.PWF(well) + WELSTR.CHEAD(c);
    return p / UNITCV.CFPRES;
}

}  // namespace

// Each group writes per entity exactly as many values as XYPLTI's COUNT declares for it (28, 13,
// 10, 6, 6, 3, 18, 8), in the order of its VARIABLES list, so adding or reordering a value here
// needs the same change to that table.
void xyplot_section(const wrapup_call& c, const wrapup_work& w) {
    static const rt::Format A4("(A4)"), E14("(E14.7)"), A16("(A16)"), A10("(A10)");
    static const rt::Format COMPLETION("(A10,1X,3I3)");
    static const rt::Format REGION("('MAT BAL REGION #',I4)"), LAYER("('LAYER #',I4)");
    const int iu = IOUNIT.IUXYP;
    const step_account& s = step_acct;
    const block::UNITCV& u = UNITCV;
    const block::FLDSUM& f = FLDSUM;
    const block::WELRAT& q = WELRAT;

    // 1. The header and the start of the step, before the first record of the run.
    if (OUTCTL.XYHDON == 0) {
        // XYHDON makes the header and the start-time record appear once per run; the start time is
        // TIMEP - DTP, the beginning of the first reported step.
        XYPLTI();
        OUTCTL.XYHDON = 1;
        write_text(A4, "TIME");
        rt::write(iu, E14, {s.TIMEP - s.DTP});
    }
    // 2.
    write_text(A4, "TIME");
    // Written on every call: the end time of the accepted step.
    rt::write(iu, E14, {s.TIMEP});

    // 3. Group 8, the quality of the solution.
    if (group_selected(7)) {
        // Each d value is the largest signed gap between the solution and the TSCTL prediction
        // over the active cells; rs_sum collects Rs for the scaling below.
        double dp = 0.0, dw = 0.0, dso = 0.0, dg = 0.0, drs = 0.0, rs_sum = 0.0;
        const int NACT = GRIDMP.NACT;
        for (int a = 1; a <= NACT; ++a) {
            keep_larger(SOLN.PRESS(a) - TSCTL.PPRED(a), dp);
            keep_larger(SOLN.WSAT(a) - TSCTL.SWPRED(a), dw);
            keep_larger(SOLN.OSAT(a) - TSCTL.SOPRED(a), dso);
            keep_larger(SOLN.GSAT(a) - TSCTL.SGPRED(a), dg);
            keep_larger(SOLN.OSAT(a) * SOLN.RS(a) - TSCTL.RSPRED(a), drs);
            rs_sum += SOLN.RS(a);
        }
        // The largest So*Rs gap is divided by the mean Rs (rs_sum / NACT): a gap of 2 with NACT
        // 100 and rs_sum 400 gives 2 / 4 = 0.5; with no positive Rs sum it is 0.
        drs = ratio(drs * NACT, rs_sum);
        // Only the pressure step needs a unit conversion; the saturation steps go out as they are.
        const double DP = TSCTL.DPSTEP / u.CFPRES;
        write_text(A16, xy_group_name(8));
        write_text(A16, "SOLUTION QUALITY");
        // The per-time values divide by TIMEP, the elapsed run time in output units, not by the
        // step size; at TIMEP 0 they are 0.
        write_values({s.MBRWAT, s.MBROIL, s.MBRGAS, s.DTP, double(c.NITSTP),
                      double(RUNCTL.NITTOT), double(c.NCUTS), DP, TSCTL.DWSTEP, TSCTL.DOSTEP,
                      TSCTL.DGSTEP, s.DSOLG, ratio(DP, s.TIMEP), ratio(TSCTL.DWSTEP, s.TIMEP),
                      ratio(TSCTL.DOSTEP, s.TIMEP), ratio(TSCTL.DGSTEP, s.TIMEP),
                      ratio(s.DSOLG, s.TIMEP), c.RESREL, dp / u.CFPRES, dw, dso, dg, drs,
                      double(c.LINMAX), c.LINAVG, c.LINRES, CPUTIM.CPUSTP, CPUTIM.CPUTOT});
    }

    // Group 7, the field.
    if (group_selected(5)) {
        // GOR and WOR are written only when oil is produced, otherwise 0, which avoids a division
        // by zero.
        const bool oil = s.FQOP / u.CFLRAT > 0.0;
        write_text(A16, xy_group_name(7));
        write_text(A16, "FIELD TOTALS");
        write_values({s.FQWP / u.CFLRAT, s.FQOP / u.CFLRAT, s.FQGP / u.CFGRAT,
                      f.FCUMWP / u.CFLVOL, f.FCUMOP / u.CFLVOL, f.FCUMGP / u.CFGVOL,
                      s.FQWI / u.CFLRAT, s.FQGI / u.CFGRAT, f.FCUMWI / u.CFLVOL,
                      f.FCUMGI / u.CFGVOL, oil ? s.FQGP / s.FQOP / u.CFGOR : 0.0,
                      oil ? s.FQWP / s.FQOP : 0.0, s.PHCCOR / u.CFPRES});
    }

    // One list item, WELLS, selects both the producer and the injector groups.
    const int NWELLS = WELIDX.NWELLS;
    if (group_selected(1)) {
        // Group 1, the producers.
        write_text(A16, xy_group_name(1));
        for (int k = 1; k <= NWELLS; ++k) {
            // IWTYPE 1 marks producers and 2 injectors; wells of any other type appear in neither
            // group.
            if (WELIDX.IWTYPE(k) != 1) continue;
            const double QW = q.QWWEL(k), QO = q.QOWEL(k), QG = q.QGWEL(k);
            rt::write(iu, A10, {WELNAM.WNAME(k)});
            write_values({QW / u.CFLRAT, QO / u.CFLRAT, QG / u.CFGRAT, f.WCUMWP(k) / u.CFLVOL,
                          f.WCUMOP(k) / u.CFLVOL, f.WCUMGP(k) / u.CFGVOL,
                          QO > 0.0 ? QG / QO / u.CFGOR : 0.0, QO > 0.0 ? QW / QO : 0.0,
                          bottom_hole_pressure(w, k), xy_well_head_pressure(k) / u.CFPRES});
        }
        // Group 2, the injectors.
        write_text(A16, xy_group_name(2));
        for (int k = 1; k <= NWELLS; ++k) {
            if (WELIDX.IWTYPE(k) != 2) continue;
            rt::write(iu, A10, {WELNAM.WNAME(k)});
            write_values({q.QWWEL(k) / u.CFLRAT, q.QGWEL(k) / u.CFGRAT, f.WCUMWI(k) / u.CFLVOL,
                          f.WCUMGI(k) / u.CFGVOL, bottom_hole_pressure(w, k),
                          xy_well_head_pressure(k) / u.CFPRES});
        }
    }

    if (group_selected(2)) {
        // Groups 3 and 4, the completions of the wells that flowed.
        for (int type = 1; type <= 2; ++type) {
            // type + 2 gives group 3 for the producers and group 4 for the injectors.
            write_text(A16, xy_group_name(type + 2));
            for (int k = 1; k <= NWELLS; ++k) {
                if (WELIDX.IWTYPE(k) != type) continue;
                // Wells with no positive rate write no completion lines, so the number of entity
                // lines in these groups can change from record to record.
                if (!(q.QWWEL(k) > 0.0 || q.QOWEL(k) > 0.0 || q.QGWEL(k) > 0.0)) continue;
                // The completions of well k are the NWCOMP(k) consecutive entries from IWCOMP(k);
                // a count of 0 gives none.
                for (int m = WELIDX.IWCOMP(k); m <= WELIDX.IWCOMP(k) + WELIDX.NWCOMP(k) - 1; ++m) {
                    rt::write(iu, COMPLETION,
                              {WELNAM.WNAME(k), WELIDX.ICMP(m), WELIDX.JCMP(m), WELIDX.KCMP(m)});
                    const double QW = q.QWCMP(m), QO = q.QOCMP(m), QG = q.QGCMP(m);
                    if (type == 1)
                        write_values({QW / u.CFLRAT, QO / u.CFLRAT, QG / u.CFGRAT,
                                      QO > 0.0 ? QG / QO / u.CFGOR : 0.0,
                                      QO > 0.0 ? QW / QO : 0.0, completion_pressure(k, m)});
                    else
                        write_values({QW / u.CFLRAT, QG / u.CFGRAT, completion_pressure(k, m)});
                }
            }
        }
    }

    // Group 6, the material-balance regions.
    if (group_selected(6)) {
        write_text(A16, xy_group_name(6));
        // The flux rate is the change of in place over the step minus injection plus production.
        // RPRWAT and the others still hold the previous step's in place here, because WRAPUP
        // copies this step's values into them only after the sections. With DT at 0 or below the
        // rates stay 0.
        const double DT = TSTEPS.DT;
        for (int r = 1; r <= GRIDMP.NMBR; ++r) {
            rt::write(iu, REGION, {r});
            const double wp = f.RCUMWP(r) / u.CFLVOL, wi = f.RCUMWI(r) / u.CFLVOL;
            // Accumulation is in place now minus RINWAT; the net flux below is accumulation minus
            // injected plus produced.
            const double wip = w.RIPWAT(r) / u.CFLVOL, wacc = wip - f.RINWAT(r) / u.CFLVOL;
            const double op = f.RCUMOP(r) / u.CFLVOL;
            const double oip = w.RIPOIL(r) / u.CFLVOL, oacc = oip - f.RINOIL(r) / u.CFLVOL;
            const double gp = f.RCUMGP(r) / u.CFGVOL, gi = f.RCUMGI(r) / u.CFGVOL;
            const double gip = w.RIPGAS(r) / u.CFGVOL, gacc = gip - f.RINGAS(r) / u.CFGVOL;
            double wrate = 0.0, orate = 0.0, grate = 0.0;
            if (DT > 0.0) {
                wrate = ((w.RIPWAT(r) - f.RPRWAT(r)) / DT - w.RQWI(r) + w.RQWP(r)) / u.CFLRAT;
                orate = ((w.RIPOIL(r) - f.RPROIL(r)) / DT - w.RQOI(r) + w.RQOP(r)) / u.CFLRAT;
                grate = ((w.RIPGAS(r) - f.RPRGAS(r)) / DT - w.RQGI(r) + w.RQGP(r)) / u.CFGRAT;
            }
            // The last value is the pore-volume-weighted pressure, 0 for a region with no positive
            // pore volume.
            write_values({wp, wi, wip, wacc, wacc - wi + wp, wrate, op, oip, oacc, oacc + op,
                          orate, gp, gi, gip, gacc, gacc - gi + gp, grate,
                          ratio(w.RPVP(r), w.RPV(r)) / u.CFPRES});
        }
    }

    // Group 5, the layers.
    if (group_selected(3)) {
        write_text(A16, xy_group_name(5));
        for (int K = 1; K <= GRIDMP.NZ; ++K) {
            rt::write(iu, LAYER, {K});
            // Layer GOR and WOR are 0 for a layer without oil production.
            const double QO = w.LQOP(K);
            write_values({w.LQWP(K) / u.CFLRAT, QO / u.CFLRAT, w.LQGP(K) / u.CFGRAT,
                          w.LQWI(K) / u.CFLRAT, w.LQGI(K) / u.CFGRAT,
                          QO > 0.0 ? w.LQGP(K) / QO / u.CFGOR : 0.0, QO > 0.0 ? w.LQWP(K) / QO : 0.0,
                          ratio(w.LPVP(K), w.LPV(K)) / u.CFPRES});
        }
    }
}
