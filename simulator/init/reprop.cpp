// REPROP, the PVT tables: reads the fluid section, prints the fluid property tables, converts the
// rows to internal units and builds the look-up tables of PVTWAT, PVTOIL, PVTGAS and the
// stock-tank densities of STDDEN. Every fluid error of the deck is reported before the error pass
// starts (stage 4).
#include "simulator/init/reprop.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

#include "runtime/array.hpp"
#include "runtime/format.hpp"
#include "simulator/deck/clenup.hpp"
#include "simulator/deck/ilflub.hpp"
#include "simulator/init/fluid_warnings.hpp"
#include "simulator/init/one_row_oil.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/init/pvt_tails.hpp"
#include "simulator/init/tlutab.hpp"
#include "simulator/init/workspace.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/limits.hpp"
#include "simulator/services/services.hpp"

namespace {

constexpr double ABSENT = -99999.0;  // REFPRES and RHOGS when their cards did not come

// Printed layouts (values in deck units).
const rt::Format WATER_HEAD(
    "('1'/5X,'_______________________________________________________'/5X,"
    "'I                                                     I'/5X,"
    "'I              FLUID PHYSICAL PROPERTIES              I'/5X,"
    "'I                        WATER                        I'/5X,"
    "'I_____________________________________________________I'//5X,"
    "' SURFACE DENSITY ',A12,'                 ',F8.2/5X,"
    "'                                                       '//5X,"
    "' PRESSURE             FORMATION              VISCOSITY '/5X,"
    "'                    VOLUME FACTOR                      '/4X,A12,10X,A12,11X,"
    "A12/5X,'---------           -------------            --------- ')");

const rt::Format OIL_HEAD(
    "(///5X,'_______________________________________________________'/5X,"
    "'I                                                     I'/5X,"
    "'I              FLUID PHYSICAL PROPERTIES              I'/5X,"
    "'I                         OIL                         I'/5X,"
    "'I_____________________________________________________I'//5X,"
    "' SURFACE DENSITY OF STK OIL ',A12,'      ',F8.2/5X,"
    "'                                                       '//5X,"
    "' PRESSURE             FORMATION              VISCOSITY ',11X,"
    "'COMPRESSIBILITY         VISCOSITY SLOPE           SOLUTION  '/5X,"
    "'                    VOLUME FACTOR                      ',11X,"
    "'(1/BO)D(BO)/D(P)        (1/VO)D(VO)/D(P)       GAS-OIL RATIO'/4X,A12,10X,A12,"
    "11X,A12,12X,A12,12X,A12,10X,A12/5X,"
    "'---------           -------------            --------- ',11X,"
    "'----------------        ----------------       -------------')");

const rt::Format GAS_DENSITY(
    "(///5X,'_______________________________________________________'/5X,"
    "'I                                                     I'/5X,"
    "'I              FLUID PHYSICAL PROPERTIES              I'/5X,"
    "'I                         GAS                         I'/5X,"
    "'I_____________________________________________________I'//5X,' GAS DENSITY ',"
    "A12,'                    ',F8.4)");

const rt::Format GAS_HEAD(
    "(//5X,' PRESSURE             FORMATION             VISCOSITY  '/5X,"
    "'                    VOLUME FACTOR                      '/5X,A12,9X,A12,11X,"
    "A12/5X,'-----------         -------------          ------------')");

// A data row. Water and gas rows carry three values, so their record ends after the first
// E12.4 (without the blanks that lead to the next field).
const rt::Format ROW("(4X,F10.1,12X,F10.4,12X,E12.4,12X,E12.4,12X,E12.4,11X,F10.2)");
const rt::Format ROW3("(4X,F10.1,12X,F10.4,12X,E12.4)");

// Messages.
constexpr std::string_view WATER_MISSING = "WATER PROPERTIES TABLE WAS REQUIRED, BUT MISSING IN INPUT";
constexpr std::string_view WATER_PRESSURE = "WATER PROPERTIES TABLE HAS NON-INCREASING PRESSURE VALUES.";
constexpr std::string_view WATER_FVF = "WATER PROPERTIES TABLE HAS ZERO OR NEGATIVE WATER FVF VALUES.";
constexpr std::string_view WATER_VISC = "WATER PROPERTIES TABLE HAS ZERO OR NEGATIVE VISCOSITY VALUES.";
constexpr std::string_view OIL_MISSING = "OIL PROPERTIES TABLE WAS REQUIRED, BUT MISSING IN INPUT";
constexpr std::string_view OIL_PRESSURE = "OIL PROPERTIES TABLE HAS NON-INCREASING PRESSURE VALUES.";
constexpr std::string_view OIL_RS = "OIL PROPERTIES TABLE HAS NON-INCREASING RS VALUES.";
constexpr std::string_view OIL_RS_2 = "THE VALUES ENTERED ARE FOR SPECIFIED SATURATION PRESSURE,";
constexpr std::string_view OIL_RS_3 = "AND ARE THEREFORE EXPECTED TO BE STRICTLY INCREASING.";
constexpr std::string_view OIL_VISC = "OIL PROPERTIES TABLE HAS ZERO OR NEGATIVE VISCOSITY VALUES.";
constexpr std::string_view OIL_COMP = "OIL PROPERTIES TABLE HAS ZERO OR NEGATIVE OIL COMPRESSIBILITY VALUES.";
constexpr std::string_view OIL_FVF = "OIL PROPERTIES TABLE HAS ZERO OR NEGATIVE OIL FVF VALUES.";
constexpr std::string_view GAS_DENSITY_MISSING = "GAS SURFACE DENSITY WAS MISSING IN INPUT";
// (sic: the gas message has no comma)
constexpr std::string_view GAS_MISSING = "GAS PROPERTIES TABLE WAS REQUIRED BUT MISSING IN INPUT";
constexpr std::string_view GAS_PRESSURE = "GAS PROPERTIES TABLE HAS NON-INCREASING PRESSURE VALUES.";
constexpr std::string_view GAS_FVF = "GAS PROPERTIES TABLE HAS ZERO OR NEGATIVE GAS FVF VALUES.";
constexpr std::string_view GAS_VISC = "GAS PROPERTIES TABLE HAS ZERO OR NEGATIVE VISCOSITY VALUES.";

// A data error: its box on `unit` and the input-error flag.
void data_error(int unit, std::initializer_list<std::string_view> lines) {
    write_sim_box(unit, SimBox::Error, lines, CLOSE_AFTER_DATA);
    INPSTA.INPERR = 1;
}

const std::string& label(int n) { return UNITLB.LABEL(n); }

// The test before each phase's builds: 2,004 + 2 words per row.
void test_workspace(int rows, int NREST) {
    const long need = 2004 + 2L * rows;
    if (NREST < need) workspace_stop("READIT", need, NREST, "THE PROGRAM IS STOPPING IN READIT.");
}

// The look-up tables of water or gas over pressure, and the messages of its table errors.
struct phase_tables {
    double& PMIN;
    double& PRNG;
    TluVec FVFSL, FVFIN, VISSL, VISIN;
    std::string_view bad_pressure, bad_fvf, bad_visc;
};

// A water or gas table of ROWS rows (pressure, FVF, viscosity): the rows printed in deck units,
// converted (the FVF by CFB) into P, B, V, and the FVF and viscosity tables built from the deck's
// row count, so that a single row widens both alike.
void build_phase(rt::View3<double> TAB, int rows, double CFB, const phase_tables& t, TluVec P, TluVec B,
                 TluVec V, TluVec WORK, int NREST) {
    const int IUDBG = IOUNIT.IUDBG;
    const block::UNITCV& U = UNITCV;
    for (int i = 1; i <= rows; ++i) rt::write(IOUNIT.IUPRN, ROW3, {TAB(1, i, 1), TAB(2, i, 1), TAB(3, i, 1)});
    for (int i = 1; i <= rows; ++i) {
        P(i) = TAB(1, i, 1) * U.CFPRES;
        B(i) = TAB(2, i, 1) * CFB;
        V(i) = TAB(3, i, 1) * U.CFVISC;
    }
    test_workspace(rows, NREST);
    int n = rows;
    int ierr = 0;
    BLDTBL(n, MXTABL, P, B, t.PMIN, t.PRNG, t.FVFSL, t.FVFIN, ierr, 1, 1, 0, WORK);
    if (ierr == 2) data_error(IUDBG, {t.bad_pressure});
    if (ierr == 4) data_error(IUDBG, {t.bad_fvf});
    n = rows;
    BLDTBL(n, MXTABL, P, V, t.PMIN, t.PRNG, t.VISSL, t.VISIN, ierr, 1, 1, 0, WORK);
    if (ierr == 2) data_error(IUDBG, {t.bad_pressure});
    if (ierr == 4) data_error(IUDBG, {t.bad_visc});
}

// The 15-row water table of the WATPROP card, in deck units: pmin..pmax from the oil table (or
// the gas table), widened to REFPRES; the row whose half-step window holds REFPRES takes it.
void water_from_watprop(const double* WATPRP, rt::View3<double> WTAB, rt::View3<double> OTAB,
                        int NOIL, rt::View3<double> GTAB, int NGAS) {
    const double REFPRES = WATPRP[0];
    const double WVIS = WATPRP[2];
    const double WFVF = WATPRP[3];
    const double WCOMP = WATPRP[4];
    double pmin = REFPRES;
    double pmax = REFPRES;
    if (GRIDMP.IOIL == 1 && NOIL > 0) {
        pmin = OTAB(1, 1, 1);
        pmax = OTAB(1, NOIL, 1);
    } else if (NGAS > 0) {  // without oil, or with oil but no oil table (reported below)
        pmin = GTAB(1, 1, 1);
        pmax = GTAB(1, NGAS, 1);
    }
    pmin = std::min(pmin, REFPRES);
    pmax = std::max(pmax, REFPRES);
    if (pmin == pmax) {
        pmin -= 1.0;
        pmax += 1.0;
    }
    // A whole number of pressure units, the truncation taken within the integer range.
    const double dp =
        std::trunc(std::clamp((pmax - pmin) / 14.0, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
    for (int i = 1; i <= 15; ++i) {
        double p = pmin + (i - 1) * dp;
        if (p - dp / 2.0 <= REFPRES && REFPRES < p + dp / 2.0) p = REFPRES;
        WTAB(1, i, 1) = p;
        WTAB(2, i, 1) = WFVF * std::exp(-WCOMP * (p - REFPRES));
        WTAB(3, i, 1) = WVIS;
    }
}

}  // namespace

void REPROP(double* W1, double* W2, double* W3, double* W4, double* W5, double* W6, double* W7,
            double* W8, double* W9, double* REST, int NREST) {
    const int IUDBG = IOUNIT.IUDBG;
    const int IUPRN = IOUNIT.IUPRN;
    rt::View3<double> WTAB(W1, 3, MXTABL, 1);
    rt::View3<double> OTAB(W2, 6, MXTABL, 1);
    rt::View3<double> GTAB(W3, 3, MXTABL, 1);
    // The columns of the phase being built, in internal units.
    TluVec P(W4, MXTABL);   // pressure
    TluVec B(W5, MXTABL);   // formation volume factor
    TluVec V(W6, MXTABL);   // viscosity
    TluVec R(W7, MXTABL);   // Rs
    TluVec AB(W8, MXTABL);  // oil volume-factor exponent
    TluVec AV(W9, MXTABL);  // oil viscosity exponent
    TluVec WORK(REST, std::max(NREST, 0));
    const block::UNITCV& U = UNITCV;
    reset_pvt_tails();

    // 1. The fluid section.
    double RHOWS = 0.0;
    double RHOOS = 0.0;
    double RHOGS = ABSENT;
    double WATPRP[5] = {ABSENT, 0.0, 0.0, 0.0, 0.0};
    int NWAT = 0;
    int NOIL = 0;
    int NGAS = 0;
    INPSTA.IRDST = ILFLUB(1, MXTABL, rt::View1<double>(&RHOWS, 1), rt::View1<double>(&RHOOS, 1),
                          rt::View1<double>(&RHOGS, 1), rt::View1<double>(WATPRP, 5), WTAB, OTAB, GTAB,
                          rt::View1<int>(&NWAT, 1), rt::View1<int>(&NOIL, 1), rt::View1<int>(&NGAS, 1));
    if (INPSTA.IRDST != 0) CLENUP(4);

    // 2. Water.
    if (GRIDMP.IWAT == 1) {
        bool have = true;
        const bool from_watprop = NWAT == 0;
        if (NWAT == 0) {
            if (WATPRP[0] == ABSENT) {
                data_error(IUDBG, {WATER_MISSING});
                have = false;
            } else {
                water_from_watprop(WATPRP, WTAB, OTAB, NOIL, GTAB, NGAS);
                NWAT = 15;
                RHOWS = WATPRP[1];
            }
        }
        if (have) {
            rt::write(IUPRN, WATER_HEAD, {label(9), RHOWS, label(2), label(20), label(6)});
            STDDEN.RHOWS = RHOWS * U.CFLGRV;
            warn_unlikely_density(from_watprop ? "WATPROP" : "WATERPROP", "WDEN",
                                  fluid_phase::water, RHOWS, U.CFLGRV, 9);
            build_phase(WTAB, NWAT, 1.0,
                        {PVTWAT.WPMIN, PVTWAT.WPRNG, TluVec(PVTWAT.WFVFSL.data(), MXTABL),
                         TluVec(PVTWAT.WFVFIN.data(), MXTABL), TluVec(PVTWAT.WVISSL.data(), MXTABL),
                         TluVec(PVTWAT.WVISIN.data(), MXTABL), WATER_PRESSURE, WATER_FVF, WATER_VISC},
                        P, B, V, WORK, NREST);
        }
    }

    // 4. Oil.
    if (GRIDMP.IOIL == 1) {
        if (NOIL == 0) {
            data_error(IUPRN, {OIL_MISSING});
        } else {
            rt::write(IUPRN, OIL_HEAD,
                      {label(9), RHOOS, label(2), label(20), label(6), label(26), label(26), label(18)});
            for (int i = 1; i <= NOIL; ++i)
                rt::write(IUPRN, ROW,
                          {OTAB(1, i, 1), OTAB(2, i, 1), OTAB(3, i, 1), OTAB(5, i, 1), OTAB(6, i, 1),
                           OTAB(4, i, 1)});
            STDDEN.RHOOS = RHOOS * U.CFLGRV;
            warn_unlikely_density("OILPROP", "ODEN", fluid_phase::oil, RHOOS, U.CFLGRV, 9);

            // A negative compressibility or viscosity slope fails the table; the deck values are
            // checked here, in every row, and the exponents are kept as they are.
            bool negative_comp = false;
            bool negative_dvis = false;
            for (int i = 1; i <= NOIL; ++i) {
                P(i) = OTAB(1, i, 1) * U.CFPRES;
                B(i) = OTAB(2, i, 1);
                V(i) = OTAB(3, i, 1) * U.CFVISC;
                AB(i) = -OTAB(5, i, 1) / U.CFPRES;
                AV(i) = OTAB(6, i, 1) / U.CFPRES;
                R(i) = OTAB(4, i, 1) * U.CFGOR;
                negative_comp = negative_comp || OTAB(5, i, 1) < 0.0;
                negative_dvis = negative_dvis || OTAB(6, i, 1) < 0.0;
            }
            int rows = NOIL;
            if (rows == 1) {
                // A second row at twice the pressure.
                P(2) = 2.0 * P(1);
                B(2) = B(1) * (1.0 + AB(1) * P(1));
                V(2) = V(1);
                AB(2) = AB(1);
                AV(2) = AV(1);
                R(2) = one_row_second_rs(R(1));
                rows = 2;
            }
            test_workspace(rows, NREST);

            // Bubble point against Rs, and Rs against pressure.
            int n = rows;
            int ierr = 0;
            BLDTBL(n, MXTABL, R, P, PVTOIL.ORSMIN, PVTOIL.ORSRNG, TluVec(PVTOIL.OPBSL.data(), MXTABL),
                   TluVec(PVTOIL.OPBIN.data(), MXTABL), ierr, 1, 1, 0, WORK);
            if (ierr > 1) data_error(IUDBG, {OIL_PRESSURE});
            n = rows;
            BLDTBL(n, MXTABL, P, R, PVTOIL.OPMIN, PVTOIL.OPRNG, TluVec(PVTOIL.ORSSL.data(), MXTABL),
                   TluVec(PVTOIL.ORSIN.data(), MXTABL), ierr, 1, 1, 0, WORK);
            if (ierr > 1) data_error(IUDBG, {OIL_PRESSURE});

            // Viscosity: exponents without a sign test (a zero slope in a later row is valid),
            // prefactors positive.
            n = rows;
            int ipos = 3;
            BLDRTB(n, MXTABL, R, V, AV, P, PVTOIL.ORSMIN, PVTOIL.ORSRNG, TluVec(PVTOIL.OMUASL.data(), MXTABL),
                   TluVec(PVTOIL.OMUAIN.data(), MXTABL), TluVec(PVTOIL.OMUBSL.data(), MXTABL),
                   TluVec(PVTOIL.OMUBIN.data(), MXTABL), ierr, ipos, 0, WORK);
            if (ierr % 10 == 2 || ierr / 10 == 2) data_error(IUDBG, {OIL_RS, OIL_RS_2, OIL_RS_3});
            if (ierr / 10 == 4 || negative_dvis) data_error(IUDBG, {OIL_VISC});

            // Formation volume factor: negative exponents, positive prefactors.
            n = rows;
            ipos = 2;
            BLDRTB(n, MXTABL, R, B, AB, P, PVTOIL.ORSMIN, PVTOIL.ORSRNG, TluVec(PVTOIL.OFVASL.data(), MXTABL),
                   TluVec(PVTOIL.OFVAIN.data(), MXTABL), TluVec(PVTOIL.OFVBSL.data(), MXTABL),
                   TluVec(PVTOIL.OFVBIN.data(), MXTABL), ierr, ipos, 0, WORK);
            if (ierr % 10 == 2 || ierr / 10 == 2) data_error(IUDBG, {OIL_RS, OIL_RS_2, OIL_RS_3});
            if (ierr % 10 == 4 || negative_comp) data_error(IUDBG, {OIL_COMP});
            if (ierr / 10 == 4 || negative_comp) data_error(IUDBG, {OIL_FVF});
        }
    }

    // 5. Gas density, in every model.
    if (!(RHOGS >= 0.0)) {
        data_error(IUPRN, {GAS_DENSITY_MISSING});
    } else {
        rt::write(IUPRN, GAS_DENSITY, {label(10), RHOGS});
        STDDEN.RHOGS = RHOGS * U.CFGGRV;
        // (A model without gas uses no gas density.)
        if (GRIDMP.IGAS == 1)
            warn_unlikely_density("GASPROP", "GDEN", fluid_phase::gas, RHOGS, U.CFGGRV, 10);

        // 6. Gas.
        if (GRIDMP.IGAS == 1) {
            if (NGAS == 0) {
                data_error(IUPRN, {GAS_MISSING});
            } else {
                rt::write(IUPRN, GAS_HEAD, {label(2), label(21), label(6)});
                build_phase(GTAB, NGAS, U.CFBG,
                            {PVTGAS.GPMIN, PVTGAS.GPRNG, TluVec(PVTGAS.GFVFSL.data(), MXTABL),
                             TluVec(PVTGAS.GFVFIN.data(), MXTABL), TluVec(PVTGAS.GVISSL.data(), MXTABL),
                             TluVec(PVTGAS.GVISIN.data(), MXTABL), GAS_PRESSURE, GAS_FVF, GAS_VISC},
                            P, B, V, WORK, NREST);
            }
        }
    }

    // 8. Every fluid error reported: the error pass.
    if (INPSTA.INPERR == 1) CLENUP(4);
}
