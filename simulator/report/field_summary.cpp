// The field sections of the end-of-step report, behind one gate: the production/injection
// summary with recoveries and corrected average pressures, the field material balance and the
// largest changes of the step.
#include <string>

#include "runtime/format.hpp"
#include "simulator/report/wrapup.hpp"
#include "simulator/state/field_totals.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/step_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/state/wells.hpp"

namespace {

// a/b, or 0 when b is 0 or less.
double ratio(double a, double b) { return b > 0.0 ? a / b : 0.0; }

// A gas-oil ratio in print units above 9.9E7 prints 0.
double gor_shown(double g) { return g > 99000000.0 ? 0.0 : g; }

// Writes the field box to the print unit. Each rate or volume is divided by its conversion factor
// to print units and followed by the matching unit label, so a factor and its label must change
// together.
void production_summary() {
    static const rt::Format BOX(
        "(//5X,54('_')/5X,'I',52X,'I'/5X,'I',9X,'FIELD PRODUCTION/INJECTION SUMMARY',9X,'I'/"
        "5X,'I',52('_'),'I')");
    static const rt::Format VOIDAGE_RATE(
        "(/5X,'TOTAL VOIDAGE REPLACEMENT RATE',22X,'=',F14.2,A12)");
    static const rt::Format VOIDAGE_PRESSURE(
        "(/5X,'AVERAGE PRESSURE USED TO CACLULATE REPLACED VOIDAGE =',F14.2,A12)");
    static const rt::Format COLUMNS(
        "(//37X,'WATER',22X,'OIL',23X,'GAS',13X/28X,3('  ----------------------  '))");
    static const rt::Format TARGET_OIL("(5X,'FIELD TARGET RATE',32X,F14.2,A12)");
    static const rt::Format TARGET_GAS("(5X,'FIELD TARGET RATE',58X,F14.2,A12)");
    static const rt::Format PRODUCTION("(5X,'FIELD PRODUCTION RATE  ',F14.2,A12,F14.2,A12,F14.2,A12)");
    static const rt::Format FREE_OIL("(5X,'FREE WELL PRODUCTION',29X,F14.2,A12)");
    static const rt::Format FREE_GAS("(5X,'FREE WELL PRODUCTION',55X,F14.2,A12)");
    static const rt::Format CUM_PRODUCTION(
        "(5X,'CUMULATIVE PRODUCTION  ',F14.1,A12,F14.1,A12,F14.1,A12)");
    static const rt::Format INJECTION(
        "(5X,'FIELD INJECTION RATE',3X,F14.2,A12,F14.2,A12,F14.2,A12)");
    static const rt::Format CUM_INJECTION(
        "(5X,'CUMULATIVE INJECTION',3X,F14.1,A12,F14.1,A12,F14.1,A12)");
    static const rt::Format PV_INJECTED("(5X,'OIL PORE VOLUMES INJECTED',F12.5,12X,F14.5,12X,F14.5)");
    // This format is filled with FCUMOP/FINOIL (0 with no initial oil), both water cuts as held,
    // and both GORs after conversion. A converted GOR of 1.2E8 exceeds 9.9E7 and prints 0.
    static const rt::Format RECOVERY(
        "(/5X,'FRACTION OOIP RECOVERED',19X,F10.5/5X,'WATER CUT - CUMULATIVE',20X,F10.5/"
        "15X,'- CURRENT',23X,F10.5/5X,'GAS-OIL RATIO ',A12,' - CUMULATIVE',3X,F10.0/"
        "32X,'- CURRENT',6X,F10.0)");
    static const rt::Format HCPV_GOC(
        "(/5X,'AVERAGE HCPV-WEIGHTED PRESSURE CORRECTED'/5X,'  TO THE ORIGINAL GOC ',A12,8X,F10.1)");
    static const rt::Format PV_GOC(
        "(/5X,'AVERAGE RESERVOIR PRESSURE CORRECTED'/5X,'  TO THE ORIGINAL GOC ',A12,8X,F10.1)");
    static const rt::Format HCPV_WOC(
        "(/5X,'AVERAGE HCPV-WEIGHTED PRESSURE CORRECTED'/5X,'  TO THE ORIGINAL WOC ',A12,8X,F10.1)");
    static const rt::Format PV_WOC(
        "(/5X,'AVERAGE RESERVOIR PRESSURE CORRECTED'/5X,'  TO THE ORIGINAL WOC ',A12,8X,F10.1)");

    const int IU = IOUNIT.IUPRN;
    const step_account& s = step_acct;
    const block::UNITCV& u = UNITCV;
    const block::FLDSUM& f = FLDSUM;
    // L(k) returns the label by reference. Each index below always travels with the same factor,
    // for example 23 with CFGRAT and 2 with CFPRES.
    auto L = [](int k) -> const std::string& { return UNITLB.LABEL(k); };
    const int IFLDTG = WELCTL.IFLDTG;

    // 1, 2.
    rt::write(IU, BOX, {});
    // The two voidage lines appear only when VRFLAG is exactly 1.
    if (s.VRFLAG == 1) {
        rt::write(IU, VOIDAGE_RATE, {s.QVOIDOLD / u.CFLRAT, L(14)});
        rt::write(IU, VOIDAGE_PRESSURE, {s.PVRUSE / u.CFPRES, L(2)});
    }
    // 3, 4, 5.
    rt::write(IU, COLUMNS, {});
    // IFLDTG 5 puts the field target under the oil column (32X), and 6 puts it under the gas
    // column (58X) with the gas rate factor. Any other value prints no target line.
    if (IFLDTG == 5)
        rt::write(IU, TARGET_OIL, {WELRL.QFIELD / u.CFLRAT, L(24)});
    else if (IFLDTG == 6)
        rt::write(IU, TARGET_GAS, {WELRL.QFIELD / u.CFGRAT, L(23)});
    rt::write(IU, PRODUCTION,
              {s.FQWP / u.CFLRAT, L(14), s.FQOP / u.CFLRAT, L(24), s.FQGP / u.CFGRAT, L(23)});
    // 6. The free wells' share is spent when the allocation reported on them.
    if (JACBLK.IFRBOX != 0) JACBLK.QFREE = 0.0;
    // When IFRBOX is nonzero, QFREE was just zeroed, so this line prints 0.00 and the zero stays
    // in JACBLK for any later reader. The column choice matches the target line above.
    if (IFLDTG == 5)
        rt::write(IU, FREE_OIL, {JACBLK.QFREE / u.CFLRAT, L(24)});
    else if (IFLDTG == 6)
        rt::write(IU, FREE_GAS, {JACBLK.QFREE / u.CFGRAT, L(23)});
    // 7 to 10.
    rt::write(IU, CUM_PRODUCTION,
              {f.FCUMWP / u.CFLVOL, L(4), f.FCUMOP / u.CFLVOL, L(19), f.FCUMGP / u.CFGVOL, L(22)});
    rt::write(IU, INJECTION,
              {s.FQWI / u.CFLRAT, L(14), s.FQOI / u.CFLRAT, L(24), s.FQGI / u.CFGRAT, L(23)});
    rt::write(IU, CUM_INJECTION,
              {f.FCUMWI / u.CFLVOL, L(4), f.FCUMOI / u.CFLVOL, L(19), f.FCUMGI / u.CFGVOL, L(22)});
    // Each injected volume is divided by the oil pore volume FPVOIL. With FPVOIL at 0 or less,
    // ratio yields 0 in all three columns instead of dividing.
    rt::write(IU, PV_INJECTED,
              {ratio(f.FCUMWV, f.FPVOIL), ratio(f.FCUMOV, f.FPVOIL), ratio(f.FCUMGV, f.FPVOIL)});
    // 11.
    rt::write(IU, RECOVERY,
              {ratio(f.FCUMOP, f.FINOIL), s.WCUTCM, s.WCUTC, L(18), gor_shown(s.GORCM / u.CFGOR),
               gor_shown(s.GORC / u.CFGOR)});
    // 12. The contact the cell pressures were corrected to.
    const bool goc = GRIDMP.IWAT != 1 && DEPTHS.GOC != 0.0;
    // goc holds only when IWAT is not 1 and the GOC depth is nonzero, so IWAT 1 always gives the
    // WOC headings. Both lines share this choice, and the label comes before the value here
    // because the format prints A12 before F10.1.
    rt::write(IU, goc ? HCPV_GOC : HCPV_WOC, {L(2), s.PHCCOR / u.CFPRES});
    rt::write(IU, goc ? PV_GOC : PV_WOC, {L(2), f.PAVGC / u.CFPRES});
}

// Prints one row per component: the relative error as held (F12.8), then the absolute error,
// produced, injected, initial and current in-place amounts, all in volume units.
void material_balance() {
    static const rt::Format HEAD(
        "(//5X,54('_')/5X,'I',52X,'I'/5X,'I',11X,'FIELD MATERIAL BALANCE SUMMARY',11X,'I'/"
        "5X,'I',52('_'),'I'//24X,'MATERIAL BALANCE ERROR'/5X,' COMPONENT',9X,'RELATIVE',7X,"
        "'ABSOLUTE',6X,'PRODUCED',7X,'INJECTED',8X,'INITIAL',8X,'CURRENT',3X/"
        "5X,14('-'),3X,12('-'),3X,12('-'),3X,12('-'),3X,12('-'),3X,12('-'),3X,12('-'))");
    static const rt::Format WATER("(5X,'WATER',A12,F12.8,5E15.6)");
    static const rt::Format OIL("(5X,'OIL  ',A12,F12.8,5E15.6)");
    static const rt::Format GAS("(5X,'GAS  ',A12,F12.8,5E15.6)");
    const int IU = IOUNIT.IUPRN;
    const step_account& s = step_acct;
    const block::UNITCV& u = UNITCV;
    const block::FLDSUM& f = FLDSUM;
    // Water and oil share the liquid volume factor CFLVOL; only the gas row uses CFGVOL.
    const double CV = u.CFLVOL, CG = u.CFGVOL;
    rt::write(IU, HEAD, {});
    rt::write(IU, WATER,
              {UNITLB.LABEL(4), s.MBRWAT, s.MBEWAT / CV, f.FCUMWP / CV, f.FCUMWI / CV,
               f.FINWAT / CV, s.FWATIP / CV});
    rt::write(IU, OIL,
              {UNITLB.LABEL(19), s.MBROIL, s.MBEOIL / CV, f.FCUMOP / CV, f.FCUMOI / CV,
               f.FINOIL / CV, s.FOILIP / CV});
    rt::write(IU, GAS,
              {UNITLB.LABEL(22), s.MBRGAS, s.MBEGAS / CG, f.FCUMGP / CG, f.FCUMGI / CG,
               f.FINGAS / CG, s.FGASIP / CG});
}

// Each LOCxx array gives the three indices printed beside its change. The pressure change is
// converted and labelled, while the saturation and DSOLG changes print unconverted. The total N-R
// count comes from RUNCTL and the count for this step from the call.
void changes(const wrapup_call& c) {
    static const rt::Format BOX(
        "(//5X,54('_')/5X,'I',52X,'I'/5X,'I',6X,'SUMMARY OF CHANGES DURING THE TIME STEP',7X,"
        "'I'/5X,'I',52('_'),'I')");
    static const rt::Format CHANGES(
        "(/5X,'DELPP(',I3,',',I3,',',I3,') =',F10.2,A12,5X,'DSOLG(',I3,',',I3,',',I3,') =',"
        "F10.4/5X,'DELSW(',I3,',',I3,',',I3,') =',F10.4,17X,'DELSO(',I3,',',I3,',',I3,') =',"
        "F10.4/5X,'DELSG(',I3,',',I3,',',I3,') =',F10.4//5X,'TOTAL N-R ITRTNS',3X,'=',4X,I6,"
        "17X,'CURRENT N-R ITRTNS =',4X,I6/5X,'TIME STEP SIZE',5X,'=',F10.2,A12)");
    const int IU = IOUNIT.IUPRN;
    const step_account& s = step_acct;
    rt::write(IU, BOX, {});
    rt::write(IU, CHANGES,
              {s.LOCDP[0], s.LOCDP[1], s.LOCDP[2], TSCTL.DPSTEP / UNITCV.CFPRES, UNITLB.LABEL(2),
               s.LOCDRS[0], s.LOCDRS[1], s.LOCDRS[2], s.DSOLG, s.LOCDW[0], s.LOCDW[1],
               s.LOCDW[2], TSCTL.DWSTEP, s.LOCDO[0], s.LOCDO[1], s.LOCDO[2], TSCTL.DOSTEP,
               s.LOCDG[0], s.LOCDG[1], s.LOCDG[2], TSCTL.DGSTEP, RUNCTL.NITTOT, c.NITSTP,
               s.DTP, UNITLB.LABEL(5)});
}

}  // namespace

// Writes the three sections to the print unit in a fixed order. production_summary may zero
// JACBLK.QFREE, the only state this path changes.
void field_summary_section(const wrapup_call& c, const wrapup_work&) {
    production_summary();
    material_balance();
    changes(c);
}
