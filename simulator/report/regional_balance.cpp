// The regional material balance of the end-of-step report: per material-balance region and
// phase the cumulatives, the amounts in place, the net flux across the region's boundary since
// the start and in the step, and the average pressure, five regions to a band.
#include <algorithm>
#include <vector>

#include "runtime/format.hpp"
#include "simulator/report/wrapup.hpp"
#include "simulator/state/field_totals.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"

namespace {

// The amounts of one phase of every region, SI.
struct phase_amounts {
    // Per-region arrays of FLDSUM: the cumulative production and injection, the initial amount in
    // place, and the amount in place at the previous step.
    const block::FLDSUM::Region &produced, &injected, &initial, &previous;
    // These come from the wrap-up work: the present amount in place and the production and
    // injection rates of each region.
    rt::View1<double> present, production_rate, injection_rate;
    // Amounts are divided by F and rates by G to turn SI into deck units. Water and oil share the
    // liquid factors, and gas uses the gas factors.
    double F, G;            // volume and rate factors
    // Indices into UNITLB.LABEL for the phase heading and the FLUX RATE row.
    int volume_label, rate_label;
};

// One row of a band: its layout and the band's values after the optional label.
void band_row(const rt::Format& f, const std::string* label, const std::vector<double>& values) {
    // The label comes first so it fills the layout's A12 field ahead of the numbers.
    std::vector<rt::Arg> args;
    if (label) args.emplace_back(*label);
    for (double v : values) args.emplace_back(v);
    rt::write(IOUNIT.IUPRN, f, args);
}

void phase_block(const rt::Format& head, const phase_amounts& a, int first, int last) {
    static const rt::Format PRODUCED("(9X,'PRODUCED',13X,E16.6,4E17.6)");
    static const rt::Format INJECTED("(9X,'INJECTED',13X,E16.6,4E17.6)");
    static const rt::Format INITIAL("(9X,'INITIAL',14X,E16.6,4E17.6)");
    static const rt::Format PRESENT("(9X,'PRESENT',14X,E16.6,4E17.6)");
    static const rt::Format ACCUMULATION("(9X,'NET ACCUMULATION',5X,E16.6,4E17.6)");
    static const rt::Format FLUX("(9X,'NET FLUX',13X,E16.6,4E17.6)");
    static const rt::Format FLUX_RATE("(9X,'FLUX RATE',A12,E16.6,4E17.6)");
    const double DT = TSTEPS.DT;
    std::vector<double> prod, inj, init, now, acc, flux, rate;
    for (int r = first; r <= last; ++r) {
        prod.push_back(a.produced(r) / a.F);
        inj.push_back(a.injected(r) / a.F);
        init.push_back(a.initial(r) / a.F);
        now.push_back(a.present(r) / a.F);
        // The accumulation is the present amount minus the initial amount. The flux is what
        // crossed the boundary: for initial 100, present 90, produced 15 and injected 0, the
        // accumulation is -10 and the flux is 5.
        acc.push_back(now.back() - init.back());
        flux.push_back(acc.back() - inj.back() + prod.back());
        // The step rate is the change in place over DT, less injection plus production. It is
        // worked in SI and divided by G only at the end.
        rate.push_back(((a.present(r) - a.previous(r)) / DT - a.injection_rate(r) +
                        a.production_rate(r)) /
                       a.G);
    }
    rt::write(IOUNIT.IUPRN, head, {UNITLB.LABEL(a.volume_label)});
    band_row(PRODUCED, nullptr, prod);
    band_row(INJECTED, nullptr, inj);
    band_row(INITIAL, nullptr, init);
    band_row(PRESENT, nullptr, now);
    band_row(ACCUMULATION, nullptr, acc);
    band_row(FLUX, nullptr, flux);
    // Only this row passes a label, the rate unit, into its A12 field.
    band_row(FLUX_RATE, &UNITLB.LABEL(a.rate_label), rate);
}

}  // namespace

void regional_balance_section(const wrapup_call&, const wrapup_work& wk) {
    static const rt::Format HEADING(
        "('1'/30X,78('_')/30X,'I',76X,'I'/30X,'I',5X,'R E G I O N A L',3X,'M A T E R I A L',3X,"
        "'B A L A N C E',3X,'S U M M A R Y',6X,'I'/30X,'I',76X,'I'/30X,'I',3X,A11,2X,F10.2,1X,"
        "A12,' ELAPSED',5X,'TIME STEP NUMBER',I5,3X,'I'/30X,'I',76('_'),'I')");
    // A full band has the row of underlines under its numbers; the number row of a short band
    // ends after its last region.
    static const rt::Format BAND_HEAD(
        "(//62X,'REGION NUMBER'/62X,13('-')/23X,5(10X,I7)/29X,5(5X,12('-')))");
    // Indexed by last - first (0 to 3) for a band of 1 to 4 regions; these omit the underline row.
    static const rt::Format SHORT_BAND_HEAD[4] = {
        rt::Format("(//62X,'REGION NUMBER'/62X,13('-')/23X,1(10X,I7))"),
        rt::Format("(//62X,'REGION NUMBER'/62X,13('-')/23X,2(10X,I7))"),
        rt::Format("(//62X,'REGION NUMBER'/62X,13('-')/23X,3(10X,I7))"),
        rt::Format("(//62X,'REGION NUMBER'/62X,13('-')/23X,4(10X,I7))")};
    static const rt::Format WATER_HEAD("(/5X,'  WATER',A12)");
    static const rt::Format OIL_HEAD("(/5X,'  OIL',A12)");
    static const rt::Format GAS_HEAD("(/5X,'  GAS',A12)");
    static const rt::Format PRESSURE("(/5X,'  AVE PRESSURE',A12,E15.6,4E17.6)");
    static const rt::Format GOC_LINE("(5X,'  CORRECTED TO GOC  ')");
    static const rt::Format WOC_LINE("(5X,'  CORRECTED TO WOC  ')");
    const int IU = IOUNIT.IUPRN, NMBR = GRIDMP.NMBR;
    const step_account& s = step_acct;
    const block::UNITCV& u = UNITCV;
    const block::FLDSUM& f = FLDSUM;

    rt::write(IU, HEADING, {s.DATTXT, s.TIMEP, UNITLB.LABEL(5), RUNCTL.ITIME});

    // Each phase pairs its FLDSUM region arrays with the work arrays, its conversion factors and
    // its two label indices.
    const phase_amounts water{f.RCUMWP, f.RCUMWI, f.RINWAT, f.RPRWAT, wk.RIPWAT, wk.RQWP,
                              wk.RQWI,  u.CFLVOL, u.CFLRAT, 4, 27};
    const phase_amounts oil{f.RCUMOP, f.RCUMOI, f.RINOIL, f.RPROIL, wk.RIPOIL, wk.RQOP,
                            wk.RQOI,  u.CFLVOL, u.CFLRAT, 19, 24};
    const phase_amounts gas{f.RCUMGP, f.RCUMGI, f.RINGAS, f.RPRGAS, wk.RIPGAS, wk.RQGP,
                            wk.RQGI,  u.CFGVOL, u.CFGRAT, 22, 15};
    // This only picks the caption line written after each band's pressure row.
    const bool goc = GRIDMP.IWAT != 1 && DEPTHS.GOC != 0.0;

    // NB is the count of five-region bands. NMBR 12 gives three bands, 1-5, 6-10 and 11-12, and
    // the last uses SHORT_BAND_HEAD[1].
    const int NB = (NMBR - 1) / 5 + 1;
    for (int b = 1; b <= NB; ++b) {
        const int first = 5 * b - 4, last = std::min(first + 4, NMBR);
        std::vector<rt::Arg> numbers;
        for (int r = first; r <= last; ++r) numbers.emplace_back(r);
        rt::write(IU, last - first == 4 ? BAND_HEAD : SHORT_BAND_HEAD[last - first], numbers);
        // A phase block is written only when its flag is exactly 1.
        if (GRIDMP.IWAT == 1) phase_block(WATER_HEAD, water, first, last);
        if (GRIDMP.IOIL == 1) phase_block(OIL_HEAD, oil, first, last);
        if (GRIDMP.IGAS == 1) phase_block(GAS_HEAD, gas, first, last);
        std::vector<double> pressure;
        for (int r = first; r <= last; ++r)
            pressure.push_back(wk.RPV(r) > 0.0 ? wk.RPVP(r) / wk.RPV(r) / u.CFPRES : 0.0);
        band_row(PRESSURE, &UNITLB.LABEL(2), pressure);
        rt::write(IU, goc ? GOC_LINE : WOC_LINE, {});
    }
}
