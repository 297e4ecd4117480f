// The completion summary of the end-of-step report: the rates and pressures of every completion
// of every well that flowed in the step, producers then injectors, each table closed by the
// field totals.
#include <string>

#include "runtime/format.hpp"
#include "simulator/report/wrapup.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/state/wells.hpp"

namespace {

// Returns 0 when the denominator is not positive, so a completion with neither water nor oil
// prints a water cut of 0 instead of dividing by zero.
double ratio(double a, double b) { return b > 0.0 ? a / b : 0.0; }

// A well is listed when one of its rates is positive.
bool flowed(int w) {
    // The test uses the well totals, not the completion rates, so a well whose three rates are all
    // zero or below is left out of its table, along with every one of its completions.
    return WELRAT.QOWEL(w) > 0.0 || WELRAT.QWWEL(w) > 0.0 || WELRAT.QGWEL(w) > 0.0;
}

// The six rate and pressure values of completion c of well w, in print units.
struct completion_values {
    // qw and qo are divided by the liquid-rate factor and qg by the gas-rate factor. res is the
    // sum of the three reservoir rates on the liquid scale. pwb is the wellbore pressure and pres
    // is the pressure of the completion's cell.
    double qw, qo, qg, res, pwb, pres;
};

// Both tables share this conversion, which divides each value by its UNITCV factor. The wellbore
// pressure is the well's PWF plus the completion head CHEAD(c), and the reservoir pressure is read
// at the cell NCMPCL(c).
completion_values values_of(const wrapup_work& wk, int w, int c) {
    const block::UNITCV& u = UNITCV;
    return {WELRAT.QWCMP(c) / u.CFLRAT,
            WELRAT.QOCMP(c) / u.CFLRAT,
            WELRAT.QGCMP(c) / u.CFGRAT,
            (wk.CRESW(c) + wk.CRESO(c) + wk.CRESG(c)) / u.CFLRAT,
            (SOLN.PWF(w) + WELSTR.CHEAD(c)) / u.CFPRES,
            SOLN.PRESS(WELIDX.NCMPCL(c)) / u.CFPRES};
}

// Only wells with IWTYPE 1 are listed here. The heading and label lines are written just before
// the first listed well, so when no producer flowed nothing is printed, not even the totals.
void producing_completions(const wrapup_work& wk) {
    static const rt::Format HEAD(
        "(//5X,'______________________________________________________'/"
        "5X,'I                                                    I'/"
        "5X,'I                  PRODUCTION RATES                  I'/"
        "5X,'I____________________________________________________I'//"
        "4X,'                                     ','                             RESERVOIR ',"
        "'   WELLBORE  ','  RESERVOIR  '/4X,'   WELL       COMPLETION     WATER   ',"
        "'      OIL          GAS         FLUID   ','   PRESSURE  ',"
        "'   PRESSURE       WATER         GOR    ')");
    // Seven labels fill this format: six A12 unit labels head the rate and pressure columns, and
    // the seventh heads the GOR column after the fixed CUT text.
    static const rt::Format LABELS(
        "(4X,'   NAME        I   J   K',1X,6(1X,A12),1X,'    CUT    ',2X,A12/"
        "4X,'----------  ------------  -----------','  -----------  -----------  -----------',"
        "'  -----------','  -----------  -----------  -----------')");
    // FIRST prints the well name, while FURTHER leaves those ten columns blank, so the well's
    // later completions line up under its first row.
    static const rt::Format FIRST("(4X,A10,2X,3I4,6F13.2,4X,F9.5,2X,F11.0)");
    static const rt::Format FURTHER("(4X,10X,2X,3I4,6F13.2,4X,F9.5,2X,F11.0)");
    static const rt::Format TOTALS(
        "(4X,'----------  ------------  -----------','  -----------  -----------  -----------',"
        "'             ','               -----------  -----------'/"
        "4X,'  TOTALS                ',4F13.2,26X,4X,F9.5,2X,F11.0)");
    const int IU = IOUNIT.IUPRN;
    const block::UNITCV& u = UNITCV;
    auto L = [](int k) -> const std::string& { return UNITLB.LABEL(k); };
    bool listed = false;
    for (int w = 1; w <= WELIDX.NWELLS; ++w) {
        if (WELIDX.IWTYPE(w) != 1 || !flowed(w)) continue;
        if (!listed) {
            rt::write(IU, HEAD, {});
            rt::write(IU, LABELS, {L(14), L(24), L(23), L(14), L(2), L(2), L(18)});
        }
        listed = true;
        const int c1 = WELIDX.IWCOMP(w);
        // The completions of a well are numbered in sequence from IWCOMP(w), NWCOMP(w) of them. A
        // well with a count of 0 still triggers the heading but adds no rows.
        for (int c = c1; c <= c1 + WELIDX.NWCOMP(w) - 1; ++c) {
            const completion_values v = values_of(wk, w, c);
            const double QW = WELRAT.QWCMP(c), QO = WELRAT.QOCMP(c);
            // The water cut is taken on the SI rates because units cancel. For example, QW = 30
            // and QO = 70 give 30 / 100 = 0.3. GOR is converted by CFGOR and printed as 0 when the
            // completion makes no oil.
            const double cut = ratio(QW, QW + QO);
            const double gor = QO > 0.0 ? WELRAT.QGCMP(c) / QO / u.CFGOR : 0.0;
            const int I = WELIDX.ICMP(c), J = WELIDX.JCMP(c), K = WELIDX.KCMP(c);
            if (c == c1)
                rt::write(IU, FIRST,
                          {WELNAM.WNAME(w), I, J, K, v.qw, v.qo, v.qg, v.res, v.pwb, v.pres, cut,
                           gor});
            else
                rt::write(IU, FURTHER,
                          {I, J, K, v.qw, v.qo, v.qg, v.res, v.pwb, v.pres, cut, gor});
        }
    }
    // The totals come from the step account's field figures, not from the rows above. The water
    // cut WCUTC and GORC are printed as stored, with GORC converted only by CFGOR.
    if (listed) {
        const step_account& s = step_acct;
        rt::write(IU, TOTALS,
                  {s.FQWP / u.CFLRAT, s.FQOP / u.CFLRAT, s.FQGP / u.CFGRAT,
                   (s.FRWP + s.FROP + s.FRGP) / u.CFLRAT, s.WCUTC, s.GORC / u.CFGOR});
    }
}

// Wells with IWTYPE 2 are listed in the same lazy way as producers, without the cut and GOR
// columns. Their format therefore takes six labels.
void injecting_completions(const wrapup_work& wk) {
    static const rt::Format HEAD(
        "(//5X,'______________________________________________________'/"
        "5X,'I                                                    I'/"
        "5X,'I                  INJECTION RATES                   I'/"
        "5X,'I____________________________________________________I'//"
        "5X,'                                     ','                             RESERVOIR ',"
        "'   WELLBORE  ','  RESERVOIR  '/5X,'   WELL      COMPLETION      WATER   ',"
        "'      OIL          GAS         FLUID   ','   PRESSURE  ','   PRESSURE  ')");
    static const rt::Format LABELS(
        "(5X,'   NAME        I   J   K',1X,6(1X,A12)/"
        "5X,'----------  ------------  -----------','  -----------  -----------  -----------',"
        "'  -----------','  -----------')");
    static const rt::Format FIRST("(5X,A10,2X,3I4,6F13.2)");
    static const rt::Format FURTHER("(5X,10X,2X,3I4,6F13.2)");
    static const rt::Format TOTALS(
        "(5X,'----------  ------------  -----------','  -----------  -----------  -----------'/"
        "5X,'  TOTALS                ',4F13.2)");
    const int IU = IOUNIT.IUPRN;
    const block::UNITCV& u = UNITCV;
    auto L = [](int k) -> const std::string& { return UNITLB.LABEL(k); };
    bool listed = false;
    for (int w = 1; w <= WELIDX.NWELLS; ++w) {
        if (WELIDX.IWTYPE(w) != 2 || !flowed(w)) continue;
        if (!listed) {
            rt::write(IU, HEAD, {});
            rt::write(IU, LABELS, {L(14), L(24), L(23), L(14), L(2), L(2)});
        }
        listed = true;
        const int c1 = WELIDX.IWCOMP(w);
        for (int c = c1; c <= c1 + WELIDX.NWCOMP(w) - 1; ++c) {
            const completion_values v = values_of(wk, w, c);
            const int I = WELIDX.ICMP(c), J = WELIDX.JCMP(c), K = WELIDX.KCMP(c);
            if (c == c1)
                rt::write(IU, FIRST,
                          {WELNAM.WNAME(w), I, J, K, v.qw, v.qo, v.qg, v.res, v.pwb, v.pres});
            else
                rt::write(IU, FURTHER, {I, J, K, v.qw, v.qo, v.qg, v.res, v.pwb, v.pres});
        }
    }
    if (listed) {
        const step_account& s = step_acct;
        rt::write(IU, TOTALS,
                  {s.FQWI / u.CFLRAT, s.FQOI / u.CFLRAT, s.FQGI / u.CFGRAT,
                   (s.FRWI + s.FROI + s.FRGI) / u.CFLRAT});
    }
}

}  // namespace

// The page heading carries the step's date text, the elapsed time TIMEP with its time-unit label
// 5, and the step number. Producers are then printed before injectors, and the call argument is
// not read.
void completion_section(const wrapup_call&, const wrapup_work& wk) {
    static const rt::Format HEADING(
        "('1'/22X,'__________________________________________________',"
        "'____________________________'/22X,'I                                                 ',"
        "'                           I'/22X,'I           C O M P L E T I O N   P R O D / I N J ',"
        "'  S U M M A R Y            I'/22X,'I                                                 ',"
        "'                           I'/22X,'I   ',A11,2X,F10.2,1X,A12,' ELAPSED     TIME STEP ',"
        "'NUMBER',I5,'   I'/22X,'I_________________________________________________',"
        "'___________________________I')");
    const step_account& s = step_acct;
    rt::write(IOUNIT.IUPRN, HEADING, {s.DATTXT, s.TIMEP, UNITLB.LABEL(5), RUNCTL.ITIME});
    producing_completions(wk);
    injecting_completions(wk);
}
