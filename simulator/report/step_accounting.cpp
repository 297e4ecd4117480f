// The step accounting of the end-of-step report: everything the report prints and the next step
// reads, derived from the solution of the step just accepted and its start-of-step copy.
#include <cmath>

#include "runtime/format.hpp"
#include "simulator/deck/calendar.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/props/points.hpp"
#include "simulator/props/satrsx.hpp"
#include "simulator/state/field_totals.hpp"
#include "simulator/report/wrapup.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/services/services.hpp"
#include "simulator/services/stop_notes.hpp"
#include "simulator/state/step_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/state/wells.hpp"
#include "simulator/wells/wlbore.hpp"

// The one record this file fills on each call; the step banner, the step lines and the well tables
// read it afterwards. Each reader therefore sees the values of the last step_accounting call, so
// it must run first in a step.
step_account step_acct;

namespace {

// a/b, or 0 when b is 0 or less.
double ratio(double a, double b) { return b > 0.0 ? a / b : 0.0; }

// Keeps d (with the cell position) when its magnitude exceeds that of the kept maximum.
void keep_larger(double d, double& kept, int* loc, int I, int J, int K) {
    // The comparison is strict, so on a tie the first cell in grid order is kept. The kept value
    // starts at 0 each call, so a step with no change leaves loc at the previous step's cell.
    // Example: with kept = -3, d = 2 is ignored and d = -4 is kept with its sign.
    if (std::fabs(d) > std::fabs(kept)) {
        kept = d;
        loc[0] = I;
        loc[1] = J;
        loc[2] = K;
    }
}

// The same box goes to the debug unit and, as formatted text, to note_warning_box. The producer
// flag chooses the wording.
void backflow_warning(bool producer, int w) {
    static const rt::Format PRODUCE(
        "(///1X,6('===== WARNING =====')///5X,'WELL ',A10,' WAS UNABLE TO PRODUCE BECAUSE ALL "
        "COMPLETIONS',' WERE BACKFLOWING.'/5X,'THE WELL WILL BE SHUT IN FOR THIS TIME STEP.')");
    static const rt::Format INJECT(
        "(///1X,6('===== WARNING =====')///5X,'WELL ',A10,' WAS UNABLE TO INJECT BECAUSE ALL "
        "COMPLETIONS',' WERE BACKFLOWING.'/5X,'THE WELL WILL BE SHUT IN FOR THIS TIME STEP.')");
    rt::write(IOUNIT.IUDBG, producer ? PRODUCE : INJECT, {WELNAM.WNAME(w)});
    note_warning_box(IOUNIT.IUDBG, rt::format(producer ? PRODUCE : INJECT, {WELNAM.WNAME(w)}));
}

// Pressure at the well's datum from the cell pressure of completion c at its grid cell's depth,
// for a column carrying the surface-rate weights qw, qo, qg.
double pressure_at_datum(int w, int c, int i, double qw, double qo, double qg) {
    const int n = (WELIDX.KCMP(c) - 1) * GRIDMP.NX * GRIDMP.NY + (WELIDX.JCMP(c) - 1) * GRIDMP.NX +
                  WELIDX.ICMP(c);
    double P2 = 0.0, DP = 0.0;
    // P2 and DP are outputs of WLBORE; only P2 is returned, and DP is dropped.
    WLBORE(SOLN.PRESS(i), P2, DP, DEPTHS.DEPTH(n), WELRL.DATUM(w), DEPTHS.GRAV, qw, qo, qg);
    return P2;
}

// Where the rates of one kind of well add up: production or injection.
struct rate_sums {
    // The members are views and references into the shared blocks, so every += lands directly in
    // the production or injection arrays. One instance of this struct is built for each kind of
    // well, which lets add_completion and add_well serve both kinds.
    rt::View1<double> LQW, LQO, LQG;              // layer surface rates
    rt::View1<double> RQW, RQO, RQG;              // region surface rates
    block::FLDSUM::Region &RCUMW, &RCUMO, &RCUMG;  // region cumulatives
    double &FQW, &FQO, &FQG;                      // field surface rates
    double &FRW, &FRO, &FRG;                      // field reservoir rates
    block::FLDSUM::Well &WCUMW, &WCUMO, &WCUMG;    // well cumulatives
    double &FCUMW, &FCUMO, &FCUMG;                // field cumulatives
};

// Adds the rates of open completion c of well w (layer K, region r) to the well, the layer and
// the region, and the region's amounts of the step to its cumulatives.
void add_completion(const wrapup_work& wk, const rate_sums& to, int w, int c, int K, int r,
                    bool in_region, double DT) {
    // This reads the completion rates and CRESx, so the caller must set them first. The well sums
    // QxWEL and WRESx must also be zeroed before the well's first completion. Layers always
    // receive the rates; regions receive them only when in_region is true.
    const double qw = WELRAT.QWCMP(c), qo = WELRAT.QOCMP(c), qg = WELRAT.QGCMP(c);
    WELRAT.QWWEL(w) += qw;
    WELRAT.QOWEL(w) += qo;
    WELRAT.QGWEL(w) += qg;
    wk.WRESW(w) += wk.CRESW(c);
    wk.WRESO(w) += wk.CRESO(c);
    wk.WRESG(w) += wk.CRESG(c);
    to.LQW(K) += qw;
    to.LQO(K) += qo;
    to.LQG(K) += qg;
    if (in_region) {
        to.RQW(r) += qw;
        to.RQO(r) += qo;
        to.RQG(r) += qg;
        to.RCUMW(r) += DT * qw;
        to.RCUMO(r) += DT * qo;
        to.RCUMG(r) += DT * qg;
    }
}

// Adds the rates of open well w to the field and its amounts of the step to the well and field
// cumulatives.
void add_well(const wrapup_work& wk, const rate_sums& to, int w, double DT) {
    // This reads the well totals that add_completion built up, so it runs only after the well's
    // completion loop. Example: qo = 200 with DT = 5 adds 1000 to the well and the field oil
    // cumulatives.
    const double qw = WELRAT.QWWEL(w), qo = WELRAT.QOWEL(w), qg = WELRAT.QGWEL(w);
    to.FQW += qw;
    to.FQO += qo;
    to.FQG += qg;
    to.FRW += wk.WRESW(w);
    to.FRO += wk.WRESO(w);
    to.FRG += wk.WRESG(w);
    to.WCUMW(w) += DT * qw;
    to.WCUMO(w) += DT * qo;
    to.WCUMG(w) += DT * qg;
    to.FCUMW += DT * qw;
    to.FCUMO += DT * qo;
    to.FCUMG += DT * qg;
}

}  // namespace

// The steps depend on each other in order. The averages need the cell pass, the ratios and
// material balance need the well sums, and the voidage step reads the new PAVGHC.
void step_accounting(const wrapup_work& wk) {
    step_account& s = step_acct;
    const int NX = GRIDMP.NX, NY = GRIDMP.NY, NZ = GRIDMP.NZ, NMBR = GRIDMP.NMBR;
    const bool water = GRIDMP.IWAT == 1, oil = GRIDMP.IOIL == 1, gas = GRIDMP.IGAS == 1;
    const double DT = TSTEPS.DT;

    // 1. Clear the region and layer sums, the maxima and the averages.
    for (int r = 1; r <= NMBR; ++r) {
        // These sums are built with +=, so they are reset on each call. The region and well
        // cumulatives in FLDSUM are never reset here and carry across steps.
        for (const auto* a : {&wk.RIPWAT, &wk.RIPOIL, &wk.RIPGAS, &wk.RQWP, &wk.RQOP, &wk.RQGP,
                              &wk.RQWI, &wk.RQOI, &wk.RQGI, &wk.RPVP, &wk.RPV})
            (*a)(r) = 0.0;
    }
    for (int k = 1; k <= NZ; ++k) {
        for (const auto* a : {&wk.LQWP, &wk.LQOP, &wk.LQGP, &wk.LQWI, &wk.LQOI, &wk.LQGI,
                              &wk.LPVP, &wk.LPV})
            (*a)(k) = 0.0;
    }
    // Starting the maxima at 0 means keep_larger records only a nonzero change. The location
    // arrays keep their old values when nothing changes.
    TSCTL.DPSTEP = TSCTL.DWSTEP = TSCTL.DOSTEP = TSCTL.DGSTEP = 0.0;
    s.DSOLG = 0.0;
    // PAVGC, PAVGHC, PHCCOR and RSAVG hold weighted sums until step 3 divides them by their
    // weights.
    FLDSUM.PAVGC = 0.0;
    WELRL.PAVGHC = 0.0;
    s.PHCCOR = 0.0;
    FLDSUM.RSAVG = 0.0;
    double pv_sum = 0.0, hcpv_sum = 0.0, oil_pv_sum = 0.0;

    // 2. Per-cell pass in grid order, active cells only.
    const double g = DEPTHS.GRAV, WOC = DEPTHS.WOC, GOC = DEPTHS.GOC;
    // n counts every cell, active or not. IACT(n) gives the active-cell index, and a value of 0 or
    // less skips the cell.
    int n = 0;
    for (int K = 1; K <= NZ; ++K) {
        for (int J = 1; J <= NY; ++J) {
            for (int I = 1; I <= NX; ++I) {
                ++n;
                const int i = GRIDMP.IACT(n);
                if (i <= 0) continue;
                const double P = SOLN.PRESS(i), So = SOLN.OSAT(i), Sg = SOLN.GSAT(i);
                const double Rs = SOLN.RS(i);

                // Each change is the signed difference from the start-of-step copy; only the
                // largest magnitude and its cell are kept.
                keep_larger(P - OLDSOL.POLD(i), TSCTL.DPSTEP, s.LOCDP, I, J, K);
                keep_larger(SOLN.WSAT(i) - OLDSOL.SWOLD(i), TSCTL.DWSTEP, s.LOCDW, I, J, K);
                keep_larger(So - OLDSOL.SOOLD(i), TSCTL.DOSTEP, s.LOCDO, I, J, K);
                keep_larger(Sg - OLDSOL.SGOLD(i), TSCTL.DGSTEP, s.LOCDG, I, J, K);

                // This is the dissolved-gas change, oil saturation times Rs now and at step start.
                // With both gas and oil present, both terms are scaled by the current RBO/RBG. The
                // change is tracked only where the old Rs is positive.
                double a = So * Rs, b = OLDSOL.SOOLD(i) * OLDSOL.RSOLD(i);
                if (gas && oil) {
                    a = a * OILCEL.RBO(i) / GASCEL.RBG(i);
                    b = b * OILCEL.RBO(i) / GASCEL.RBG(i);
                }
                if (OLDSOL.RSOLD(i) > 0.0) keep_larger(a - b, s.DSOLG, s.LOCDRS, I, J, K);

                // With no oil saturation, the density comes from DENOOO at the Rs that SATRSX
                // returns for P. With no oil phase it stays 0, so oil-column terms of HEAD vanish.
                double rho_oil = 0.0;
                if (oil) {
                    if (So > 0.0) {
                        rho_oil = OILCEL.RHOO(i);
                    } else {
                        double rs_sat = 0.0, drsdp = 0.0, d1 = 0.0, d2 = 0.0;
                        SATRSX(rs_sat, drsdp, P);
                        DENOOO(rho_oil, d1, d2, P, rs_sat);
                    }
                }

                // HEAD is a hydrostatic term from the cell depth to a contact. With water present,
                // or GOC of 0, the reference is WOC. A cell at or past WOC uses water density.
                // Otherwise gas-only uses gas density, a cell above GOC uses gas to GOC plus oil
                // from GOC to WOC, and any other cell uses oil. With no water and a nonzero GOC,
                // the reference is GOC. Example: D = 1010, WOC = 1000, g = 0.1, RHOW = 1 gives
                // HEAD = -1.
                const double D = DEPTHS.DEPTH(n);
                double HEAD = 0.0;
                if (water || GOC == 0.0) {
                    if (D >= WOC) {
                        HEAD = (WOC - D) * g * WATCEL.RHOW(i);
                    } else if (gas && !oil) {
                        HEAD = (WOC - D) * g * GASCEL.RHOG(i);
                    } else if (gas && D < GOC) {
                        HEAD = (GOC - D) * g * GASCEL.RHOG(i) + (WOC - GOC) * g * rho_oil;
                    } else {
                        HEAD = (WOC - D) * g * rho_oil;
                    }
                } else if (D > GOC) {
                    HEAD = (GOC - D) * g * rho_oil;
                } else {
                    HEAD = (GOC - D) * g * GASCEL.RHOG(i);
                }

                // PAVGC and the layer and region sums weight P+HEAD by pore volume. PAVGHC weights
                // raw P by hydrocarbon pore volume, and PHCCOR weights P+HEAD by hydrocarbon pore
                // volume. Region sums need NMBR >= 1 and a region of 1 or more. RSAVG uses only
                // cells that hold oil.
                const double PV = ROCK.VBULK(i) * ROCK.PORP(i);
                const double HCPV = PV * (So + Sg);
                pv_sum += PV;
                wk.LPV(K) += PV;
                FLDSUM.PAVGC += PV * (P + HEAD);
                wk.LPVP(K) += PV * (P + HEAD);
                WELRL.PAVGHC += HCPV * P;
                s.PHCCOR += HCPV * (P + HEAD);
                hcpv_sum += HCPV;
                const int r = GRIDMP.IMBREG(i);
                if (NMBR >= 1 && r >= 1) {
                    wk.RPV(r) += PV;
                    wk.RPVP(r) += PV * (P + HEAD);
                }
                if (So > 0.0) {
                    FLDSUM.RSAVG += PV * Rs;
                    oil_pv_sum += PV;
                }
            }
        }
    }

    // 3. Averages.
    FLDSUM.PAVGC = ratio(FLDSUM.PAVGC, pv_sum);
    // ratio returns 0 for an empty weight. With no hydrocarbon pore volume, PAVGHC and PHCCOR are
    // 0, and with no oil cells, RSAVG is 0.
    WELRL.PAVGHC = ratio(WELRL.PAVGHC, hcpv_sum);
    s.PHCCOR = ratio(s.PHCCOR, hcpv_sum);
    FLDSUM.RSAVG = ratio(FLDSUM.RSAVG, oil_pv_sum);

    // 4. Fluids in place.
    s.FWATIP = s.FOILIP = s.FGASIP = 0.0;
    // This second pass over the active cells reuses n. Gas in place adds the dissolved gas, oil
    // volume times Rs, to the free gas.
    for (n = 1; n <= NX * NY * NZ; ++n) {
        const int i = GRIDMP.IACT(n);
        if (i <= 0) continue;
        const double PV = ROCK.VBULK(i) * ROCK.PORP(i);
        const double wat = PV * SOLN.WSAT(i) * WATCEL.RBW(i);
        const double oilv = PV * SOLN.OSAT(i) * OILCEL.RBO(i);
        const double gasv = PV * SOLN.GSAT(i) * GASCEL.RBG(i) +
                            PV * SOLN.OSAT(i) * OILCEL.RBO(i) * SOLN.RS(i);
        s.FWATIP += wat;
        s.FOILIP += oilv;
        s.FGASIP += gasv;
        const int r = GRIDMP.IMBREG(i);
        if (NMBR >= 1 && r >= 1) {
            wk.RIPWAT(r) += wat;
            wk.RIPOIL(r) += oilv;
            wk.RIPGAS(r) += gasv;
        }
    }

    // 5. Wells.
    s.FQWP = s.FQOP = s.FQGP = s.FQWI = s.FQOI = s.FQGI = 0.0;
    s.FRWP = s.FROP = s.FRGP = s.FRWI = s.FROI = s.FRGI = 0.0;
    s.FRFIXI = s.FFCPWF = s.FFCSUM = 0.0;
    s.VRFLAG = 0;
    // These bind the layer, region, field and cumulative targets of each kind of well, so the
    // shared helpers write to the right arrays.
    const rate_sums production{wk.LQWP, wk.LQOP, wk.LQGP,
                               wk.RQWP, wk.RQOP, wk.RQGP,
                               FLDSUM.RCUMWP, FLDSUM.RCUMOP, FLDSUM.RCUMGP,
                               s.FQWP, s.FQOP, s.FQGP,
                               s.FRWP, s.FROP, s.FRGP,
                               FLDSUM.WCUMWP, FLDSUM.WCUMOP, FLDSUM.WCUMGP,
                               FLDSUM.FCUMWP, FLDSUM.FCUMOP, FLDSUM.FCUMGP};
    const rate_sums injection{wk.LQWI, wk.LQOI, wk.LQGI,
                              wk.RQWI, wk.RQOI, wk.RQGI,
                              FLDSUM.RCUMWI, FLDSUM.RCUMOI, FLDSUM.RCUMGI,
                              s.FQWI, s.FQOI, s.FQGI,
                              s.FRWI, s.FROI, s.FRGI,
                              FLDSUM.WCUMWI, FLDSUM.WCUMOI, FLDSUM.WCUMGI,
                              FLDSUM.FCUMWI, FLDSUM.FCUMOI, FLDSUM.FCUMGI};
    // Well totals are zeroed here, before the completion loop adds to them. For a shut well they
    // stay 0 because no completion is added.
    for (int w = 1; w <= WELIDX.NWELLS; ++w) {
        WELRAT.QWWEL(w) = WELRAT.QOWEL(w) = WELRAT.QGWEL(w) = 0.0;
        wk.WRESW(w) = wk.WRESO(w) = wk.WRESG(w) = 0.0;
        // SM and SMP build a mobility-weighted pressure for WUMAP. Shut wells are included, using
        // the datum pressure in place of the cell pressure.
        double SM = 0.0, SMP = 0.0;
        const bool open = JACBLK.IWCTRL(w) > 0;
        const bool producer = WELIDX.IWTYPE(w) == 1;
        // A well's completions are contiguous, from IWCOMP(w) for NWCOMP(w) entries. With no
        // completions the loop is skipped and WUMAP becomes 0.
        for (int c = WELIDX.IWCOMP(w); c <= WELIDX.IWCOMP(w) + WELIDX.NWCOMP(w) - 1; ++c) {
            const int i = WELIDX.NCMPCL(c);
            const int K = WELIDX.KCMP(c);
            const int r = GRIDMP.IMBREG(i);
            const bool in_region = NMBR >= 1 && r >= 1;
            const double P = SOLN.PRESS(i), Rs = SOLN.RS(i);
            // dd is the drawdown: the cell pressure minus the well pressure plus the completion
            // head.
            const double dd = P - (SOLN.PWF(w) + WELSTR.CHEAD(c));
            if (producer) {
                double ddw = dd, ddo = dd, ddg = dd;
                // When IFDIST is 0, capillary pressure shifts the water and gas drawdowns. All
                // three drawdowns are then clamped at 0, so a completion with reversed pressure
                // produces nothing rather than a negative rate.
                if (GRIDMP.IFDIST == 0) {
                    ddw = dd - WATCEL.PCOW(i);
                    ddg = dd + GASCEL.PCOG(i);
                }
                ddw = ddw < 0.0 ? 0.0 : ddw;
                ddo = ddo < 0.0 ? 0.0 : ddo;
                ddg = ddg < 0.0 ? 0.0 : ddg;
                if (!open) ddw = ddo = ddg = 0.0;
                // Each phase mobility is PI times the relative permeability times RVIS of the
                // phase. A completion with zero total mobility adds nothing to WUMAP.
                const double MW = WELRL.PI(c) * CMPKR.KRWC(c) * WATCEL.RVISW(i);
                const double MO = WELRL.PI(c) * CMPKR.KROC(c) * OILCEL.RVISO(i);
                const double MG = WELRL.PI(c) * CMPKR.KRGC(c) * GASCEL.RVISG(i);
                const double MT = MW + MO + MG;
                if (MT > 0.0) {
                    SM += MT;
                    if (open) {
                        SMP += MT * (P - WELSTR.CHEAD(c));
                    } else {
                        SMP += MT * pressure_at_datum(w, c, i, MW * WATCEL.RBW(i),
                                                      MO * OILCEL.RBO(i),
                                                      MG * GASCEL.RBG(i) + MO * OILCEL.RBO(i) * Rs);
                    }
                }
                // Shut completions leave QxCMP and CRESx as they were and add nothing to any sum.
                if (!open) continue;
                wk.CRESW(c) = MW * ddw;
                wk.CRESO(c) = MO * ddo;
                wk.CRESG(c) = MG * ddg;
                // Surface rates are reservoir rates times RBx, and gas also picks up solution gas
                // from the oil rate. Example: CRESO = 10, RBO = 0.8, Rs = 100 gives QOCMP = 8 and
                // adds 800 to the gas rate.
                WELRAT.QWCMP(c) = wk.CRESW(c) * WATCEL.RBW(i);
                WELRAT.QOCMP(c) = wk.CRESO(c) * OILCEL.RBO(i);
                WELRAT.QGCMP(c) = wk.CRESG(c) * GASCEL.RBG(i) + WELRAT.QOCMP(c) * Rs;
                add_completion(wk, production, w, c, K, r, in_region, DT);
            } else {
                const double ddi = open ? dd : 0.0;
                const double MT = WELRL.PI(c) * WELSTR.CIMOB(c);
                if (MT > 0.0) {
                    SM += MT;
                    if (open) {
                        SMP += MT * (P - WELSTR.CHEAD(c));
                    } else {
                        const double fw = WELRL.FLUIDC(w, 1), fo = WELRL.FLUIDC(w, 2);
                        const double fg = WELRL.FLUIDC(w, 3);
                        SMP += MT * pressure_at_datum(w, c, i, fw * WATCEL.RBW(i),
                                                      fo * OILCEL.RBO(i),
                                                      fg * GASCEL.RBG(i) + fo * OILCEL.RBO(i) * Rs);
                    }
                }
                if (!open) continue;
                // A drawdown of 0 or more means no injection, and the completion's rates are
                // zeroed. Otherwise q = -MT*CIRVOL*ddi is positive; for example, MT = 2, CIRVOL =
                // 1, ddi = -5 gives q = 10. q is then split by the well's fluid fractions.
                if (ddi >= 0.0) {
                    WELRAT.QWCMP(c) = WELRAT.QOCMP(c) = WELRAT.QGCMP(c) = 0.0;
                    wk.CRESW(c) = wk.CRESO(c) = wk.CRESG(c) = 0.0;
                } else {
                    const double q = -MT * WELSTR.CIRVOL(c) * ddi;
                    WELRAT.QWCMP(c) = q * WELRL.FLUIDC(w, 1);
                    WELRAT.QOCMP(c) = q * WELRL.FLUIDC(w, 2);
                    WELRAT.QGCMP(c) = q * WELRL.FLUIDC(w, 3) + WELRAT.QOCMP(c) * Rs;
                    wk.CRESW(c) = q * WELSTR.WIRVOL(w) * WELSTR.WIFW(w);
                    wk.CRESO(c) = q * WELSTR.WIRVOL(w) * WELSTR.WIFO(w);
                    wk.CRESG(c) = q * WELSTR.WIRVOL(w) * WELSTR.WIFG(w);
                }
                add_completion(wk, injection, w, c, K, r, in_region, DT);
            }
        }
        // WUMAP is 0 when no completion had positive mobility.
        wk.WUMAP(w) = ratio(SMP, SM);

        const double res = wk.WRESW(w) + wk.WRESO(w) + wk.WRESG(w);
        // Shut producers add nothing. An open producer adds to the field before the reservoir-rate
        // check. If the check fails, the producer is shut and flagged for this step.
        if (producer) {
            if (!open) continue;
            add_well(wk, production, w, DT);
            if (res <= 0.0) {
                WELIDX.IWOPEN(w) = 0;
                JACBLK.IWCTRL(w) = 0;
                backflow_warning(true, w);
            } else {
                WELIDX.IWOPEN(w) = 1;
            }
        } else {
            // VRFLAG is set by any injector marked free, open or shut, because it is set before
            // the open check.
            if (WELCTL.IFREEW(w) > 0) s.VRFLAG = 1;
            if (!open) continue;
            // Only an exact zero reservoir rate shuts the injector here. The well's zero rates are
            // still added to the field sums below.
            if (res == 0.0) {
                JACBLK.IWCTRL(w) = 0;
                backflow_warning(false, w);
            }
            add_well(wk, injection, w, DT);
            if (WELCTL.IFREEW(w) == 0) {
                // Fixed injectors add their reservoir rate to FRFIXI for the voidage balance. Free
                // injectors add an FREEFC-weighted well pressure and its weight, which give the
                // PVRUSE fallback.
                s.FRFIXI += wk.WRESW(w) + wk.WRESO(w) + wk.WRESG(w);
            } else {
                s.FFCPWF += WELRL.FREEFC(w) * SOLN.PWF(w);
                s.FFCSUM += WELRL.FREEFC(w);
            }
            // The voidage cumulatives add the reservoir rate times DT; the surface cumulatives
            // were already added by add_well.
            FLDSUM.WCUMWV(w) += DT * wk.WRESW(w);
            FLDSUM.WCUMOV(w) += DT * wk.WRESO(w);
            FLDSUM.WCUMGV(w) += DT * wk.WRESG(w);
            FLDSUM.FCUMWV += DT * wk.WRESW(w);
            FLDSUM.FCUMOV += DT * wk.WRESO(w);
            FLDSUM.FCUMGV += DT * wk.WRESG(w);
        }
    }

    // 6. Cuts and gas-oil ratios.
    s.WCUTC = ratio(s.FQWP, s.FQWP + s.FQOP);
    // Each of these is 0 when its denominator is 0. Example: FQWP = 30 with FQOP = 70 gives WCUTC
    // = 0.3.
    s.GORC = ratio(s.FQGP, s.FQOP);
    s.WCUTCM = ratio(FLDSUM.FCUMWP, FLDSUM.FCUMWP + FLDSUM.FCUMOP);
    s.GORCM = ratio(FLDSUM.FCUMGP, FLDSUM.FCUMOP);

    // 7. Voidage.
    s.QVOIDOLD = WELRL.QVOID;
    // The old QVOID is saved before it is overwritten. PVRUSE takes |PVOID| when PVOID is set,
    // else the weighted free-injector pressure. A negative PVOID is replaced by -PAVGHC, which
    // keeps it negative, so the next call's PVRUSE is this step's PAVGHC.
    s.PVRUSE = WELRL.PVOID != 0.0 ? std::fabs(WELRL.PVOID) : ratio(s.FFCPWF, s.FFCSUM);
    WELRL.QVOID = s.FRWP + s.FROP + s.FRGP - s.FRFIXI;
    if (WELRL.PVOID < 0.0) WELRL.PVOID = -WELRL.PAVGHC;

    // 8. Material balance.
    s.MBEWAT = s.FWATIP - FLDSUM.FCUMWI + FLDSUM.FCUMWP - FLDSUM.FINWAT;
    s.MBRWAT = ratio(s.MBEWAT, FLDSUM.FINWAT + FLDSUM.FCUMWI);
    s.MBEOIL = s.FOILIP - FLDSUM.FCUMOI + FLDSUM.FCUMOP - FLDSUM.FINOIL;
    s.MBROIL = ratio(s.MBEOIL, FLDSUM.FINOIL + FLDSUM.FCUMOI);
    s.MBEGAS = s.FGASIP - FLDSUM.FCUMGI + FLDSUM.FCUMGP - FLDSUM.FINGAS;
    s.MBRGAS = ratio(s.MBEGAS, FLDSUM.FINGAS + FLDSUM.FCUMGI);

    // 9. Time in the unit set's unit; the date from the day count.
    s.TIMEP = SOLN.TIME / UNITCV.CFTIME;
    s.DTP = DT / UNITCV.CFTIME;
    elapsed_date(SOLN.TIME, s.DATTXT);

    // 10. CPU.
    double clock = 0.0;
    // clock stays 0 unless MACHTY is 1. CPUSTP must be taken before CPUTOT is updated. Example:
    // CPUBEG = 10, CPUTOT = 40, clock = 55 gives CPUSTP = 5 and CPUTOT = 45.
    if (CPUTIM.MACHTY == 1) SECOND(clock);
    CPUTIM.CPUSTP = clock - CPUTIM.CPUBEG - CPUTIM.CPUTOT;
    CPUTIM.CPUTOT = clock - CPUTIM.CPUBEG;
}
