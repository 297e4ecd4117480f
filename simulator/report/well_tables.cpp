// The well summary tables of the end-of-step report: production rates, cumulative production,
// injection rates and cumulative injection, each closed by the field totals; the rate tables
// with each well's control and the well-head pressure from its flow table.
#include <string>
#include <string_view>

#include "runtime/format.hpp"
#include "simulator/report/wrapup.hpp"
#include "simulator/state/field_totals.hpp"
#include "simulator/state/flow_tables.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/state/wells.hpp"
#include "simulator/wells/flotab.hpp"

namespace {

// Control labels by index 1..10.
constexpr std::string_view PRODUCER_CONTROL[10] = {
    " SHUT IN", "   BHP  ", "  Q RES ", "Q LIQUID", " Q WATER",
    "  Q OIL ", "  Q GAS ", "   WHP  ", "FREEWELL", "DRAWDOWN"};
// Blank entries are indices that have no injector label, so such a control prints as blanks.
constexpr std::string_view INJECTOR_CONTROL[10] = {
    " SHUT IN", "   BHP  ", "  Q RES ", " Q SURF ", " BUILDUP",
    "        ", "        ", "   WHP  ", "VOIDREPL", "        "};
constexpr std::string_view NO_LABEL = "        ";

// Range markers of the well-head pressure column.
constexpr std::string_view ABOVE_TABLE = "  >", BELOW_TABLE = "  <";

// The same zero-on-empty division as in the step accounting: 0 when b is 0 or less.
double ratio(double a, double b) { return b > 0.0 ? a / b : 0.0; }

// The label of index k; a control code of 0 or less is a shut well, and an index past the
// table has no label.
std::string_view control_label(const std::string_view (&table)[10], int k) {
    // Example: k = 0 or -3 gives " SHUT IN", and k = 11 gives NO_LABEL.
    if (k < 1) k = 1;
    return k <= 10 ? table[k - 1] : NO_LABEL;
}

// The last index of the label table for an ordinary control.
int plain_index(int w) {
    const int IWCTRL = JACBLK.IWCTRL(w);
    // Index k selects label k, so IWCTRL 1 maps to "   BHP  ", IWCTRL 2 to the third label, and a
    // shut well to " SHUT IN". IWCTRL 1 with ICONS or ITARG of 7 is shown as "   WHP  " instead.
    if (IWCTRL == 1 && (WELCTL.ICONS(w) == 7 || WELCTL.ITARG(w) == 7)) return 8;
    return IWCTRL <= 0 ? 1 : IWCTRL + 1;
}

// The well-head pressure that gives the well's BHP on its table KT at the given ratio, rate and
// cut: the pressure, -1 above the table's range, -2 below it.
double well_head_pressure(int w, int KT, double GOR, double RATE, double CUT) {
    const block::FLOTAB& A = FLOTAB;
    const block::FLOTBI& N = FLOTBI;
    double WHP = 0.0, BHP = SOLN.PWF(w), DBDQ = 0.0;
    // The table arrays are passed as pointers to the first entries of table KT, with their counts.
    // BHP is the input taken from PWF, WHP is the output, and DBDQ is dropped.
    FTSRCH(GOR, RATE, CUT, WHP, BHP, &A.FLBHP(flbhp_index(1, 1, 1, 1, KT)), &A.FLRAT(1, KT),
           &A.FLWHP(1, KT), &A.FLGOR(1, KT), &A.FLCUT(1, KT), N.NFLRAT(KT), N.NFLWHP(KT),
           N.NFLGOR(KT), N.NFLCUT(KT), MXFLOX, DBDQ, w, 1);
    return WHP;
}

// The rate values of a well row, in print units.
struct well_row {
    // All values default to 0, so a shut well prints zero rates.
    double qw = 0.0, qo = 0.0, qg = 0.0, res = 0.0, bhp = 0.0, pref = 0.0;
};

well_row row_values(const wrapup_work& wk, int w) {
    const block::UNITCV& u = UNITCV;
    well_row v;
    // The reference pressure is always WUMAP. A shut well prints it in the bottom-hole column as
    // well.
    v.pref = wk.WUMAP(w) / u.CFPRES;
    if (JACBLK.IWCTRL(w) > 0) {
        v.qw = WELRAT.QWWEL(w) / u.CFLRAT;
        v.qo = WELRAT.QOWEL(w) / u.CFLRAT;
        v.qg = WELRAT.QGWEL(w) / u.CFGRAT;
        v.res = (wk.WRESW(w) + wk.WRESO(w) + wk.WRESG(w)) / u.CFLRAT;
        v.bhp = SOLN.PWF(w) / u.CFPRES;
    } else {
        v.bhp = v.pref;
    }
    return v;
}

// This top rule is shared by the four table boxes. It is joined into each static format once, on
// first use.
const char* BOX_RULE = "5X,'______________________________________________________'/";

// Only wells of type 1 are listed. The header is written just before the first such well, so with
// no producers the table, totals included, is omitted.
void production_rates(const wrapup_work& wk) {
    static const rt::Format HEAD(
        std::string("(//") + BOX_RULE +
        "5X,'I                                                    I'/"
        "5X,'I                  PRODUCTION RATES                  I'/"
        "5X,'I____________________________________________________I'//"
        "5X,'                                  ','              RESERVOIR   WELL HEAD ',"
        "' BOTTOM HOLE  RESERVOIR '/5X,'   WELL       WATER        OIL    ',"
        "'     GAS        FLUID     PRESSURE  ','  PRESSURE    PRESSURE  ',"
        "'    WATER        GOR       WELL  ')");
    static const rt::Format LABELS(
        "(5X,'   NAME   ',1X,7(A12),'    CUT    ',1X,A12,' CONTROL'/"
        "5X,'---------- ----------- -----------',' ----------- ----------- -----------',"
        "' ----------- -----------',' ----------- ----------- --------')");
    static const rt::Format WITH_WHP("(5X,A10,7F12.2,3X,F9.5,1X,F11.0,1X,A8)");
    static const rt::Format MARKED("(5X,A10,4F12.2,A3,F9.2,2F12.2,3X,F9.5,1X,F11.0,1X,A8)");
    static const rt::Format NO_WHP("(5X,A10,4F12.2,12X,2F12.2,3X,F9.5,1X,F11.0,1X,A8)");
    static const rt::Format TOTALS(
        "(5X,'---------- ----------- -----------',' ----------- -----------            ',"
        "'                        ',' ----------- -----------'/"
        "5X,'  TOTALS  ',4F12.2,36X,3X,F9.5,1X,F11.0)");
    const int IU = IOUNIT.IUPRN;
    const block::UNITCV& u = UNITCV;
    auto L = [](int k) -> const std::string& { return UNITLB.LABEL(k); };
    bool listed = false;
    for (int w = 1; w <= WELIDX.NWELLS; ++w) {
        if (WELIDX.IWTYPE(w) != 1) continue;
        if (!listed) {
            rt::write(IU, HEAD, {});
            rt::write(IU, LABELS, {L(14), L(24), L(23), L(14), L(2), L(2), L(2), L(11)});
        }
        listed = true;

        // b. Values.
        const bool flowing = JACBLK.IWCTRL(w) > 0;
        const well_row v = row_values(wk, w);
        const double QW = WELRAT.QWWEL(w), QO = WELRAT.QOWEL(w), QG = WELRAT.QGWEL(w);
        double cut = 0.0, gor = 0.0;
        // Cut and GOR are computed only for flowing wells. GOR is in print units and is shown as 0
        // above 99000000. Example: QW = 20, QO = 80 gives a cut of 0.2.
        if (flowing) {
            cut = ratio(QW, QW + QO);
            gor = QO > 0.0 ? QG / QO / u.CFGOR : 0.0;
            if (gor > 99000000.0) gor = 0.0;
        }

        // c. Control label.
        const int IWCTRL = JACBLK.IWCTRL(w);
        int k;
        // Precedence: IWCTRL 8 shows "DRAWDOWN", then a free well with IFRSTA > 0 and IWCTRL > 1
        // shows "FREEWELL", and any other well falls back to plain_index.
        if (IWCTRL == 8)
            k = 10;
        else if (IWCTRL > 1 && WELCTL.IFREEW(w) > 0 && JACBLK.IFRSTA(w) > 0)
            k = 9;
        else
            k = plain_index(w);
        const std::string_view label = control_label(PRODUCER_CONTROL, k);

        // d, e. Well-head pressure and the row.
        const int KT = WELCTL.IFLTAB(w);
        const std::string& name = WELNAM.WNAME(w);
        // Shut wells and wells without a table leave the well-head column blank.
        if (!flowing || KT <= 0) {
            rt::write(IU, NO_WHP, {name, v.qw, v.qo, v.qg, v.res, v.bhp, v.pref, cut, gor, label});
            continue;
        }
        double GOR, CUT, RATE;
        // Table type 6 uses the gas rate, with oil and water relative to gas. Other types use GOR
        // back in internal units and the cut, with a rate of water for type 4, oil for type 5, and
        // liquid otherwise. A GOR zeroed above for being too large is passed as 0.
        if (FLOTBI.IFLRTY(KT) == 6) {
            GOR = QG != 0.0 ? QO / QG : 0.0;
            CUT = QG != 0.0 ? QW / QG : 0.0;
            RATE = QG;
        } else {
            GOR = gor * u.CFGOR;
            CUT = cut;
            RATE = FLOTBI.IFLRTY(KT) == 4 ? QW : FLOTBI.IFLRTY(KT) == 5 ? QO : QW + QO;
        }
        const double WHP = well_head_pressure(w, KT, GOR, RATE, CUT);
        // The sentinels are compared exactly. Above the range, "  >" prints with the table's last
        // well-head pressure; below it, "  <" prints with its first.
        if (WHP == -1.0)
            rt::write(IU, MARKED,
                      {name, v.qw, v.qo, v.qg, v.res, ABOVE_TABLE,
                       FLOTAB.FLWHP(FLOTBI.NFLWHP(KT), KT) / u.CFPRES, v.bhp, v.pref, cut, gor,
                       label});
        else if (WHP == -2.0)
            rt::write(IU, MARKED,
                      {name, v.qw, v.qo, v.qg, v.res, BELOW_TABLE, FLOTAB.FLWHP(1, KT) / u.CFPRES,
                       v.bhp, v.pref, cut, gor, label});
        else
            rt::write(IU, WITH_WHP,
                      {name, v.qw, v.qo, v.qg, v.res, WHP / u.CFPRES, v.bhp, v.pref, cut, gor,
                       label});
    }
    // Totals come from the field sums of step_acct, not from the printed rows.
    if (listed) {
        const step_account& s = step_acct;
        rt::write(IU, TOTALS,
                  {s.FQWP / u.CFLRAT, s.FQOP / u.CFLRAT, s.FQGP / u.CFGRAT,
                   (s.FRWP + s.FROP + s.FRGP) / u.CFLRAT, s.WCUTC, s.GORC / u.CFGOR});
    }
}

// Any well with positive cumulative production is listed, whatever its type or current state. Each
// fraction is 0 when the initial amount is 0.
void cumulative_production() {
    static const rt::Format HEAD(
        std::string("(//") + BOX_RULE +
        "5X,'I                                                    I'/"
        "5X,'I               CUMULATIVE PRODUCTION                I'/"
        "5X,'I____________________________________________________I'//"
        "5X,'                                    ','                FRACTION     FRACTION  '/"
        "5X,'   WELL        WATER         OIL    ','      GAS         OOIP         OGIP    ')");
    static const rt::Format LABELS(
        "(5X,'   NAME   ',1X,3(1X,A12),'  RECOVERED    RECOVERED '/"
        "5X,'----------  -----------  -----------','  -----------  -----------  -----------')");
    static const rt::Format ROW("(5X,A10,3E13.4,2X,F9.5,4X,F9.5)");
    static const rt::Format TOTALS(
        "(5X,'----------  -----------  -----------','  -----------  -----------  -----------'/"
        "5X,'  TOTALS  ',3E13.4,2X,F9.5,4X,F9.5)");
    const int IU = IOUNIT.IUPRN;
    const block::UNITCV& u = UNITCV;
    const block::FLDSUM& f = FLDSUM;
    bool listed = false;
    for (int w = 1; w <= WELIDX.NWELLS; ++w) {
        if (!(f.WCUMGP(w) > 0.0 || f.WCUMWP(w) > 0.0 || f.WCUMOP(w) > 0.0)) continue;
        if (!listed) {
            rt::write(IU, HEAD, {});
            rt::write(IU, LABELS, {UNITLB.LABEL(4), UNITLB.LABEL(19), UNITLB.LABEL(22)});
        }
        listed = true;
        rt::write(IU, ROW,
                  {WELNAM.WNAME(w), f.WCUMWP(w) / u.CFLVOL, f.WCUMOP(w) / u.CFLVOL,
                   f.WCUMGP(w) / u.CFGVOL, ratio(f.WCUMOP(w), f.FINOIL),
                   ratio(f.WCUMGP(w), f.FINGAS)});
    }
    if (listed)
        rt::write(IU, TOTALS,
                  {f.FCUMWP / u.CFLVOL, f.FCUMOP / u.CFLVOL, f.FCUMGP / u.CFGVOL,
                   ratio(f.FCUMOP, f.FINOIL), ratio(f.FCUMGP, f.FINGAS)});
}

// Only wells of type 2 are listed, and the header is written just before the first such well.
void injection_rates(const wrapup_work& wk) {
    static const rt::Format HEAD(
        std::string("(//") + BOX_RULE +
        "5X,'I                                                    I'/"
        "5X,'I                   INJECTION RATES                  I'/"
        "5X,'I____________________________________________________I'//"
        "5X,'                                  ','              RESERVOIR   WELL HEAD ',"
        "' BOTTOM HOLE  RESERVOIR '/5X,'   WELL       WATER        OIL    ',"
        "'     GAS        FLUID     PRESSURE  ','  PRESSURE    PRESSURE     WELL  ')");
    static const rt::Format LABELS(
        "(5X,'   NAME   ',1X,7(A12),' CONTROL'/"
        "5X,'---------- ----------- -----------',' ----------- ----------- -----------',"
        "' ----------- ----------- --------')");
    static const rt::Format WITH_WHP("(5X,A10,7F12.2,1X,A8)");
    static const rt::Format MARKED("(5X,A10,4F12.2,A3,F9.2,2F12.2,1X,A8)");
    static const rt::Format NO_WHP("(5X,A10,4F12.2,12X,2F12.2,1X,A8)");
    static const rt::Format TOTALS(
        "(5X,'---------- ----------- -----------',' ----------- -----------            '/"
        "5X,'  TOTALS  ',4F12.2)");
    const int IU = IOUNIT.IUPRN;
    const block::UNITCV& u = UNITCV;
    auto L = [](int k) -> const std::string& { return UNITLB.LABEL(k); };
    bool listed = false;
    for (int w = 1; w <= WELIDX.NWELLS; ++w) {
        if (WELIDX.IWTYPE(w) != 2) continue;
        if (!listed) {
            rt::write(IU, HEAD, {});
            rt::write(IU, LABELS, {L(14), L(24), L(23), L(14), L(2), L(2), L(2)});
        }
        listed = true;
        const bool flowing = JACBLK.IWCTRL(w) > 0;
        const well_row v = row_values(wk, w);
        // Every free injector shows "VOIDREPL", whatever its current control.
        const int k = WELCTL.IFREEW(w) > 0 ? 9 : plain_index(w);
        const std::string_view label = control_label(INJECTOR_CONTROL, k);
        const int KT = WELCTL.IFLTAB(w);
        const std::string& name = WELNAM.WNAME(w);
        if (!flowing || KT <= 0) {
            rt::write(IU, NO_WHP, {name, v.qw, v.qo, v.qg, v.res, v.bhp, v.pref, label});
            continue;
        }
        // An injector is looked up at its total surface rate, the plain sum of its water, oil and
        // gas rates, with zero GOR and cut.
        const double WHP = well_head_pressure(
            w, KT, 0.0, WELRAT.QWWEL(w) + WELRAT.QOWEL(w) + WELRAT.QGWEL(w), 0.0);
        if (WHP == -1.0)
            rt::write(IU, MARKED,
                      {name, v.qw, v.qo, v.qg, v.res, ABOVE_TABLE,
                       FLOTAB.FLWHP(FLOTBI.NFLWHP(KT), KT) / u.CFPRES, v.bhp, v.pref, label});
        else if (WHP == -2.0)
            rt::write(IU, MARKED,
                      {name, v.qw, v.qo, v.qg, v.res, BELOW_TABLE, FLOTAB.FLWHP(1, KT) / u.CFPRES,
                       v.bhp, v.pref, label});
        else
            rt::write(IU, WITH_WHP,
                      {name, v.qw, v.qo, v.qg, v.res, WHP / u.CFPRES, v.bhp, v.pref, label});
    }
    if (listed) {
        const step_account& s = step_acct;
        rt::write(IU, TOTALS,
                  {s.FQWI / u.CFLRAT, s.FQOI / u.CFLRAT, s.FQGI / u.CFGRAT,
                   (s.FRWI + s.FROI + s.FRGI) / u.CFLRAT});
    }
}

// Any well with positive cumulative injection is listed. Its reservoir fluid is the sum of its
// voidage cumulatives, and each fraction divides by FPVOIL, giving 0 when FPVOIL is 0.
void cumulative_injection() {
    static const rt::Format HEAD(
        std::string("(//") + BOX_RULE +
        "5X,'I                                                    I'/"
        "5X,'I                CUMULATIVE INJECTION                I'/"
        "5X,'I____________________________________________________I'//"
        "5X,'                                    ','                RESERVOIR '/"
        "5X,'               WATER         OIL    ','      GAS         FLUID   FRACTION INIT',"
        "'IAL OIL PORE VOLUME INJECTED')");
    static const rt::Format LABELS(
        "(5X,'   NAME   ',1X,4(1X,A12),'    WATER         OIL          GAS    '/"
        "5X,'----------  -----------  -----------','  -----------  -----------  -----------',"
        "'  -----------  -----------')");
    static const rt::Format ROW("(5X,A10,4E13.4,3(F11.5,2X))");
    static const rt::Format TOTALS(
        "(5X,'----------  -----------  -----------','  -----------  -----------  -----------',"
        "'  -----------  -----------'/5X,'  TOTALS  ',4E13.4,3(F11.5,2X))");
    const int IU = IOUNIT.IUPRN;
    const block::UNITCV& u = UNITCV;
    const block::FLDSUM& f = FLDSUM;
    bool listed = false;
    for (int w = 1; w <= WELIDX.NWELLS; ++w) {
        if (!(f.WCUMGI(w) > 0.0 || f.WCUMWI(w) > 0.0 || f.WCUMOI(w) > 0.0)) continue;
        if (!listed) {
            rt::write(IU, HEAD, {});
            rt::write(IU, LABELS,
                      {UNITLB.LABEL(4), UNITLB.LABEL(19), UNITLB.LABEL(22), UNITLB.LABEL(4)});
        }
        listed = true;
        rt::write(IU, ROW,
                  {WELNAM.WNAME(w), f.WCUMWI(w) / u.CFLVOL, f.WCUMOI(w) / u.CFLVOL,
                   f.WCUMGI(w) / u.CFGVOL, (f.WCUMWV(w) + f.WCUMOV(w) + f.WCUMGV(w)) / u.CFLVOL,
                   ratio(f.WCUMWV(w), f.FPVOIL), ratio(f.WCUMOV(w), f.FPVOIL),
                   ratio(f.WCUMGV(w), f.FPVOIL)});
    }
    if (listed)
        rt::write(IU, TOTALS,
                  {f.FCUMWI / u.CFLVOL, f.FCUMOI / u.CFLVOL, f.FCUMGI / u.CFGVOL,
                   (f.FCUMWV + f.FCUMOV + f.FCUMGV) / u.CFLVOL, ratio(f.FCUMWV, f.FPVOIL),
                   ratio(f.FCUMOV, f.FPVOIL), ratio(f.FCUMGV, f.FPVOIL)});
}

}  // namespace

// The heading is always written. The four tables follow in a fixed order, and each writes nothing
// when no well qualifies.
void well_tables_section(const wrapup_call&, const wrapup_work& wk) {
    static const rt::Format HEADING(
        "('1'/22X,'__________________________________________________',"
        "'____________________________'/22X,'I                                                 ',"
        "'                           I'/22X,'I      W E L L   P R O D U C T I O N / I N J E C T',"
        "' I O N   S U M M A R Y     I'/22X,'I                                                 ',"
        "'                           I'/22X,'I   ',A11,2X,F10.2,1X,A12,' ELAPSED     TIME STEP ',"
        "'NUMBER',I5,'   I'/22X,'I_________________________________________________',"
        "'___________________________I')");
    const step_account& s = step_acct;
    rt::write(IOUNIT.IUPRN, HEADING, {s.DATTXT, s.TIMEP, UNITLB.LABEL(5), RUNCTL.ITIME});
    production_rates(wk);
    cumulative_production();
    injection_rates(wk);
    cumulative_injection();
}
