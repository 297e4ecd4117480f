// STEPSX, one time step: attempts of Newton iterations (well allocation, assembly, residual
// measure, solve, update, properties), step cuts with the restored start-of-step state, and the
// wrap-up of the step (time, report, next step size, start-of-step copy).
#include "simulator/run/stepsx.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cgldp/cgldp.hpp"
#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "runtime/units.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/phase_states.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/props/props.hpp"
#include "simulator/props/satrsx.hpp"
#include "simulator/state/field_totals.hpp"
#include "simulator/report/wrapup.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/run/jacobian.hpp"
#include "simulator/run/profile.hpp"
#include "simulator/run/run.hpp"
#include "simulator/state/step_control.hpp"
#include "simulator/run/step_services.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/wells/wellctl.hpp"
#include "simulator/state/wells.hpp"
#include "spardp/spardp.hpp"
#include "spardp/workint.hpp"

namespace {

constexpr double OIL_FREE = 9.999999747378752e-06;  // 1.0E-5 in single precision

// Words of the slice plans.
constexpr std::int64_t PREWEL_WORDS = 13L * MXWCOM;
std::int64_t update_words(int NUNK) { return 5L * NUNK + MXWELL + GRIDMP.NACT; }
std::int64_t wrapup_words() { return MXACT + 3L * MXWELL + 3L * MXWCOM + 11L * MXMREG + 8L * GRIDMP.NZ; }

// The STEPSX shortfall box to CASE.DBG, CASE.PRN and CASE.SUM, then the stop.
[[noreturn]] void workspace_shortfall(std::int64_t required, std::int64_t NW) {
    static const rt::Format NEED("('^ THE WORKSPACE REQUIRED IS                ',I10,' ^')");
    static const rt::Format HAVE("('^ THE AVAILABLE WORKSPACE IS               ',I10,' ^')");
    static const rt::Format MORE("('^ THE PARAMETER MXWORK MUST BE INCREASED BY',I10,' ^')");
    const std::string need = rt::format1(NEED, {required});
    const std::string have = rt::format1(HAVE, {NW});
    const std::string more = rt::format1(MORE, {required - NW});
    for (int unit : {IOUNIT.IUDBG, IOUNIT.IUPRN, IOUNIT.IUSUM}) {
        write_page_block(unit, {"_______________________________________________________",
                                "^ INSUFFICIENT WORKSPACE AVAILABLE IN STEPSX          ^", need,
                                have, more,
                                "^ THE PROGRAM IS STOPPING IN STEPSX                   ^",
                                "^_____________________________________________________^"});
    }
    rt::stop(1);
}

void check_plan(std::int64_t required, std::int64_t NW) {
    if (required > NW) workspace_shortfall(required, NW);
}

// Gas-oil ratio of the cells without oil, in grid order and in place.
void oil_free_cells() {
    const int NX = GRIDMP.NX, NY = GRIDMP.NY, NZ = GRIDMP.NZ, NXY = NX * NY;
    double scratch = 0.0;
    for (int K = 1; K <= NZ; ++K) {
        for (int J = 1; J <= NY; ++J) {
            for (int I = 1; I <= NX; ++I) {
                const int n = I + (J - 1) * NX + (K - 1) * NXY;
                const int ia = GRIDMP.IACT(n);
                if (ia <= 0 || SOLN.OSAT(ia) > OIL_FREE) continue;
                if (SOLN.GSAT(ia) > 0.0) {
                    SATRSX(SOLN.RS(ia), scratch, SOLN.PRESS(ia));
                    continue;
                }
                double rsat = 0.0;
                SATRSX(rsat, scratch, SOLN.PRESS(ia));
                if (rsat < SOLN.RS(ia)) {
                    SOLN.RS(ia) = rsat;
                    continue;
                }
                double sum_rso = SOLN.RS(ia) * SOLN.OSAT(ia);
                double sum_so = SOLN.OSAT(ia);
                auto neighbour = [&](bool inside, int nn) {
                    if (!inside) return;
                    const int ib = GRIDMP.IACT(nn);
                    if (ib <= 0 || !(SOLN.OSAT(ib) > 0.0)) return;
                    sum_rso += SOLN.RS(ib) * SOLN.OSAT(ib);
                    sum_so += SOLN.OSAT(ib);
                };
                neighbour(K > 1, n - NXY);
                neighbour(J > 1, n - NX);
                neighbour(I > 1, n - 1);
                neighbour(I < NX, n + 1);
                neighbour(J < NY, n + NX);
                neighbour(K < NZ, n + NXY);
                if (sum_so > 0.0) SOLN.RS(ia) = sum_rso / sum_so;
            }
        }
    }
}

// The start of the step back in place after a failed attempt, with the cell states that follow
// from the restored saturations.
void restore_start_of_step(std::int64_t NW, double* W) {
    cells_from_old_state();
    for (int w = 1; w <= WELIDX.NWELLS; ++w) SOLN.PWF(w) = OLDSOL.PWFOLD(w);
    {
        const profile::Scope timed(profile::Part::Properties);
        PROPER(W, static_cast<int>(NW));
    }

    for (int i = 1; i <= GRIDMP.NACT; ++i) {
        const bool undersaturated = SOLN.OSAT(i) > 0.0 && SOLN.GSAT(i) == 0.0;
        switch (GRIDMP.IPHASE) {
            case 1: GRIDMP.ICSTAT(i) = undersaturated ? 2 : 1; break;
            case 2: GRIDMP.ICSTAT(i) = 3; break;
            case 3: GRIDMP.ICSTAT(i) = 4; break;
            case 4: GRIDMP.ICSTAT(i) = undersaturated ? 6 : 5; break;
            default: break;
        }
    }
}

// What a failed step changes besides the cells and PWF (which the restore of a cut puts back):
// the completion rates of the allocation, the step size, the hold counter and the predictors.
// Taken at the start of the step (the predictors at its first cut, the only thing that changes
// them), so that a run stopped by a step that was not accepted ends on its last accepted step.
struct accepted_state {
    block::WELRAT rates;
    double DT = 0.0;
    int ITSHLD = 0;
    bool predictors = false;
    std::vector<double> PPRED, SWPRED, SOPRED, SGPRED;

    void take() {
        rates = WELRAT;
        DT = TSTEPS.DT;
        ITSHLD = TSCTLI.ITSHLD;
        predictors = false;
    }
    void take_predictors() {
        if (predictors) return;
        predictors = true;
        const int NACT = GRIDMP.NACT;
        auto keep = [NACT](std::vector<double>& v, const rt::Array1<double, MXACT>& a) {
            v.assign(a.data(), a.data() + NACT);
        };
        keep(PPRED, TSCTL.PPRED);
        keep(SWPRED, TSCTL.SWPRED);
        keep(SOPRED, TSCTL.SOPRED);
        keep(SGPRED, TSCTL.SGPRED);
    }
    void put_back() const {
        WELRAT = rates;
        TSTEPS.DT = DT;
        TSCTLI.ITSHLD = ITSHLD;
        if (!predictors) return;
        std::copy(PPRED.begin(), PPRED.end(), TSCTL.PPRED.data());
        std::copy(SWPRED.begin(), SWPRED.end(), TSCTL.SWPRED.data());
        std::copy(SOPRED.begin(), SOPRED.end(), TSCTL.SOPRED.data());
        std::copy(SGPRED.begin(), SGPRED.end(), TSCTL.SGPRED.data());
    }
};

void write_halving_box() {
    write_page_block(IOUNIT.IUDBG, {"_______________________________________________________",
                                    "^                                                     ^",
                                    "^        NEWTON ITERATION FAILED TO CONVERGE          ^",
                                    "^                TIME STEP IS HALVED                  ^",
                                    "^_____________________________________________________^"});
}

void write_cut_limit_box(int ICUT) {
    static const rt::Format LIMIT("(' THE MAXIMUM NUMBER OF CUTS ALLOWED IS ',I10)");
    for (int unit : {IOUNIT.IUDBG, IOUNIT.IUPRN}) {
        write_page_block(unit, {"_______________________________________________________",
                                "^                                                     ^",
                                "^      LIMIT FOR TIME STEP SIZE CUTS IS EXCEEDED      ^",
                                "^                   RUN IS STOPPED                    ^",
                                "^_____________________________________________________^"});
        rt::write(unit, LIMIT, {ICUT});
    }
}

// The residual measure's divisor: the field's cumulative production, or while it is not
// positive RMBTOL times the initial fluids in place.
double residual_normaliser() {
    const double cum = FLDSUM.FCUMWP + FLDSUM.FCUMOP + FLDSUM.FCUMGP;
    if (cum > 0.0) return cum;
    return (FLDSUM.FINWAT + FLDSUM.FINOIL + FLDSUM.FINGAS) * NRTOL.RMBTOL;
}

// What the decision of an iteration leads to.
enum class Next { Iterate, Accept, Cut };

// The decision after an update (from the first row) or after the residual test (from the
// third row).
Next decide(bool from_residual_test, int ITER, int ICONV, int ISOLF) {
    if (!from_residual_test) {
        if (ITER < RUNCTL.MINIT) return Next::Iterate;
        if (ICONV == 3 && ISOLF == 0) return Next::Iterate;
    }
    if (ISOLF == 0 && ICONV == 1) return Next::Accept;
    if (ICONV == 4 || ISOLF >= 2 || ITER >= RUNCTL.MAXIT) return Next::Cut;
    return Next::Iterate;
}

}  // namespace

void STEPSX(int& IRUNST, int ITSTRT, int NUSED, double* SOLVST, int NZMAT, double* AMAT,
            int NUNK, double* RHSV, double* DXV, double* ISWCNT, std::int64_t NW, double* W) {
    // The linear solver's figure of its last solve (0 with the direct solver).
    static double RRED = 0.0;

    const int NACT = GRIDMP.NACT;
    int* switches = reinterpret_cast<int*>(ISWCNT);
    const spardp::Units units{IOUNIT.IUPRN, IOUNIT.IUDBG, IOUNIT.IUSUM};

    static accepted_state last_accepted;
    last_accepted.take();

    bool failed = false;
    int ICUT = -1;
    int NITSTP = 0;
    int ITER = 0, ICONV = 2, IUPEVT = 0, ISOLF = 0, NLIN = 0, NLINMX = 0;
    double LINAVG = 0.0;

    for (;;) {  // one attempt
        ICUT = ICUT + 1;
        ICONV = 2;
        ITER = 0;
        IUPEVT = 0;
        ISOLF = 0;
        NLINMX = 0;
        LINAVG = 0.0;
        if (GRIDMP.IOIL == 1) oil_free_cells();
        for (int i = 0; i < NACT; ++i) switches[i] = 0;

        Next next = Next::Iterate;
        while (next == Next::Iterate) {
            // Well allocation during the first iterations of the attempt.
            if (ITER <= RUNCTL.NWIT) {
                check_plan(PREWEL_WORDS, NW);
                double* PWSCR[13];
                for (int s = 0; s < 13; ++s) PWSCR[s] = W + 2000L * s;
                JACBLK.LNWIT = ITER == RUNCTL.NWIT ? 1 : 0;
                const profile::Scope timed(profile::Part::Wells);
                PREWEL(PWSCR);
            }

            // Assembly and the relative residual.
            JACBLK.RESSQ = 0.0;
            {
                const profile::Scope timed(profile::Part::Assembly);
                CCONST(NZMAT, AMAT, NUNK, RHSV, ITER);
            }
            // A model without fluid in place (no pore volume) has nothing to scale by.
            const double PVNORM = residual_normaliser();
            JACBLK.RESSQ = std::sqrt(JACBLK.RESSQ) * TSTEPS.DT;
            if (PVNORM > 0.0) JACBLK.RESSQ /= PVNORM;

            // Acceptance on the residual after small changes.
            if (ITER >= RUNCTL.MINIT && ICONV == 3 && ISOLF == 0) {
                if (JACBLK.RESSQ <= NRTOL.RMBTOL) {
                    next = Next::Accept;
                    break;
                }
                if (ITER >= RUNCTL.MAXIT) {
                    next = decide(true, ITER, ICONV, ISOLF);
                    break;
                }
            }

            // Solve and update.
            ITER = ITER + 1;
            NITSTP = NITSTP + 1;
            RUNCTL.NITTOT = RUNCTL.NITTOT + 1;
            NLIN = 0;
            if (RUNCTL.EQSTYPE == 1) {
                const profile::Scope timed(profile::Part::Solver);
                spardp::EQSOL1(NUSED, SOLVST, NZMAT, AMAT, NUNK, RHSV, DXV, NW, W, SOLSLT, units);
            } else if (RUNCTL.EQSTYPE == 3) {
                const double RSCALE = PVNORM > 0.0 ? TSTEPS.DT / PVNORM : TSTEPS.DT;
                const profile::Scope timed(profile::Part::Solver);
                if (const char* path = std::getenv("KOVRA_CGL_DUMP"))
                    dump_newton_system(path, NUNK, AMAT, RHSV, RSCALE);
                const int NX = GRIDMP.NX, NY = GRIDMP.NY, NZ = GRIDMP.NZ;
                cgldp::EQSOL3(NACT, NX, NY, NZ, EQTAB.NEQPH(GRIDMP.IPHASE), WELIDX.NWELLS,
                              GRIDMP.IACT.data(), SOLVST, spardp::ints_at(SOLVST, 12),
                              SOLVST + 21, NUSED, SOLVST, NZMAT, AMAT, NUNK, RHSV, DXV, NW, W,
                              RSCALE, ISOLF, NLIN, NLINMX, LINAVG, RRED, SOLSLT, units);
                profile::count_linear(NLIN);
            }
            check_plan(update_words(NUNK), NW);
            double* p = W;
            auto slice = [&p](std::int64_t n) {
                double* s = p;
                p += n;
                return rt::View1<double>(s, n);
            };
            const rt::View1<double> DXP = slice(NUNK), DXSW = slice(NUNK), DXSO = slice(NUNK),
                                    DXSG = slice(NUNK), DXRS = slice(NUNK), DXPWF = slice(MXWELL),
                                    SOPREV = slice(NACT);
            UPDATE(ICUT, ITER, NLIN, ICONV, IUPEVT, NUNK, JACBLK.RESSQ,
                   rt::View1<int>(switches, NACT), rt::View1<const double>(DXV, NUNK), DXP, DXSW,
                   DXSO, DXSG, DXRS, DXPWF, SOPREV);
            {
                const profile::Scope timed(profile::Part::Properties);
                PROPER(W, static_cast<int>(NW));
            }

            next = decide(false, ITER, ICONV, ISOLF);
        }
        if (next == Next::Accept) break;

        // The cut.
        if (ICUT >= RUNCTL.MAXCUT) {
            IRUNST = 1;
            failed = true;
            write_cut_limit_box(ICUT);
            restore_start_of_step(NW, W);
            break;
        }
        restore_start_of_step(NW, W);
        write_halving_box();
        last_accepted.take_predictors();
        TSTEPX(1, IRUNST);
        if (IRUNST == 1) {
            failed = true;
            break;
        }
    }

    // A step that was not accepted (the cut limit, a cut below the smallest step) is no result:
    // the run ends on the last accepted step, its time, cells, wells and step size, and the
    // failed step writes no report, no step line and no record.
    if (failed) {
        last_accepted.put_back();
        return;
    }

    // Acceptance.
    SOLN.TIME = SOLN.TIME + TSTEPS.DT;
    RUNCTL.ITIME = RUNCTL.ITIME + 1;
    DTLAST.DTLAST = TSTEPS.DT;
    LINAVG = LINAVG / ITER;

    check_plan(wrapup_words(), NW);
    double* p = W;
    auto slice = [&p](std::int64_t n) {
        double* s = p;
        p += n;
        return rt::View1<double>(s, n);
    };
    const rt::View1<double> WUMAP = slice(MXACT);
    rt::View1<double> WUWEL[3], WUCMP[3], WUREG[11], WULAY[8];
    for (auto& s : WUWEL) s = slice(MXWELL);
    for (auto& s : WUCMP) s = slice(MXWCOM);
    for (auto& s : WUREG) s = slice(MXMREG);
    for (auto& s : WULAY) s = slice(GRIDMP.NZ);
    WRAPUP(IRUNST, ITSTRT, NITSTP, ICUT, JACBLK.RESSQ, NLINMX, LINAVG, RRED, WUMAP, WUWEL[0],
           WUWEL[1], WUWEL[2], WUCMP[0], WUCMP[1], WUCMP[2], WUREG[0], WUREG[1], WUREG[2],
           WUREG[3], WUREG[4], WUREG[5], WUREG[6], WUREG[7], WUREG[8], WUREG[9], WUREG[10],
           WULAY[0], WULAY[1], WULAY[2], WULAY[3], WULAY[4], WULAY[5], WULAY[6], WULAY[7]);
    std::copy(WUMAP.data(), WUMAP.data() + MXACT, WRKCPY.WRKCPY.data());

    TSTEPX(2, IRUNST);

    for (int i = 1; i <= NACT; ++i) {
        OLDSOL.POLD(i) = SOLN.PRESS(i);
        OLDSOL.SWOLD(i) = SOLN.WSAT(i);
        OLDSOL.SOOLD(i) = SOLN.OSAT(i);
        OLDSOL.SGOLD(i) = SOLN.GSAT(i);
        OLDSOL.RSOLD(i) = SOLN.RS(i);
        OLDSOL.GOCOLD(i) = GASCEL.GOCDEPTH(i);
        OLDSOL.WOCOLD(i) = WATCEL.WOCDEPTH(i);
        WATCEL.WOCMAX(i) = std::max(WATCEL.WOCMAX(i), WATCEL.WOCDEPTH(i));
        WATCEL.WOCMIN(i) = std::min(WATCEL.WOCMIN(i), WATCEL.WOCDEPTH(i));
        GASCEL.GOCMAX(i) = std::max(GASCEL.GOCMAX(i), GASCEL.GOCDEPTH(i));
        GASCEL.GOCMIN(i) = std::min(GASCEL.GOCMIN(i), GASCEL.GOCDEPTH(i));
    }
    for (int w = 1; w <= WELIDX.NWELLS; ++w) OLDSOL.PWFOLD(w) = SOLN.PWF(w);
}
