// READIT, the static-data reader of an initial run: the unit set, the output-control section,
// the PVT and saturation tables, the equilibration data with the initialization report, and
// the first grid card with the grid description, after which the grid builder takes over.
#include "simulator/init/readit.hpp"

#include <span>
#include <string>
#include <string_view>

#include "runtime/array.hpp"
#include "runtime/format.hpp"
#include "simulator/deck/clenup.hpp"
#include "simulator/deck/ilequi.hpp"
#include "simulator/deck/ilprnt.hpp"
#include "simulator/deck/ilwarr.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/init/readkr.hpp"
#include "simulator/init/recart.hpp"
#include "simulator/init/recyli.hpp"
#include "simulator/init/reprop.hpp"
#include "simulator/init/unit_sets.hpp"
#include "simulator/init/workspace.hpp"
#include "simulator/props/satpre.hpp"
#include "simulator/props/satrsx.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/limits.hpp"
#include "simulator/services/services.hpp"

namespace {

constexpr int RADIAL = 27;  // key of the RADIAL card in the grid-array name list

// A plan is tested before its callee runs; NA equal to the need passes with a rest of 0.
void test_plan(long need, int NA) {
    if (NA < need) workspace_stop("READIT", need, NA, "THE PROGRAM IS STOPPING IN READIT.");
}

// A deck error found here: its box to CASE.DBG, then the error pass from `stage`.
[[noreturn]] void deck_error(std::string_view text, int stage) {
    write_sim_box(IOUNIT.IUDBG, SimBox::Error, {text}, CLOSE_AFTER_DATA);
    CLENUP(stage);
}

// The row counts of the saturation tables: a plan of 2 x NKR words, held in typed buffers.
rt::Array1<int, MXKREG> NWOTAB;
rt::Array1<int, MXKREG> NGOTAB;

// The initialization report (CASE.PRN). Pressures and Rs arrive in internal units and print
// in deck units; depths print as read.
void write_initialization_report(int IRTYPE, double PINIT, double PBUB, double RSINIT,
                                 double DEP) {
    const int prn = IOUNIT.IUPRN;
    static const rt::Format LINE("(5X,A)");
    static const rt::Format TYPE("('+',4X,A)");
    static const rt::Format VALUE("(5X,A,A12,2X,F10.1)");
    auto line = [&](std::string_view text) { rt::write(prn, LINE, {text}); };
    auto gap = [&] { rt::write_record(prn, ""); };
    auto value = [&](std::string_view text, int label, double v) {
        rt::write(prn, VALUE, {text, UNITLB.LABEL(label), v});
    };
    const double p = PINIT / UNITCV.CFPRES;
    const double pb = PBUB / UNITCV.CFPRES;
    const double rs = RSINIT / UNITCV.CFGOR;

    for (int i = 0; i < 3; ++i) gap();
    line("_______________________________________________________");
    line("I                                                     I");
    line("I   INITIALIZATION DATA FOR PRESSURE AND SATURATION   I");
    line("I_____________________________________________________I");
    gap();
    line(" RESERVOIR TYPE:");

    auto oil_records = [&] {
        gap();
        line(" INITIAL BUBBLE POINT PRESSURE                         ");
        value("   OF THE RESERVOIR OIL       ", 2, pb);
        gap();
        line(" INITIAL SOLUTION GAS-OIL RATIO                        ");
        value("   OF THE RESERVOIR OIL       ", 18, rs);
        gap();
        value(" DEPTH OF WATER-OIL CONTACT   ", 1, DEPTHS.WOC);
    };
    auto reference_records = [&] {
        gap();
        value(" REFERENCE DEPTH              ", 1, DEP);
        gap();
        line(" INITIAL OIL PRESSURE AT                               ");
        value("   THE REFERENCE DEPTH        ", 2, p);
    };
    if (IRTYPE == 1) {
        rt::write(prn, TYPE, {"                                    UNDERSATURATED OIL "});
        oil_records();
        reference_records();
    } else if (IRTYPE == 2) {
        rt::write(prn, TYPE, {"                                         SATURATED OIL "});
        oil_records();
        gap();
        value(" DEPTH OF GAS-OIL CONTACT     ", 1, DEPTHS.GOC);
    } else {
        rt::write(prn, TYPE, {"                                             GAS-WATER "});
        gap();
        value(" DEPTH OF WATER-GAS CONTACT   ", 1, DEPTHS.WOC);
        reference_records();
    }
}

// The grid description (CASE.PRN).
void write_grid_description(bool radial) {
    const int prn = IOUNIT.IUPRN;
    static const rt::Format LINE("(5X,A)");
    static const rt::Format COUNT("(5X,A,I8)");
    rt::write_record(prn, "1");
    rt::write(prn, LINE, {"_______________________________________________________"});
    rt::write(prn, LINE, {"I                                                     I"});
    rt::write(prn, LINE, {"I                  GRID DESCRIPTION                   I"});
    rt::write(prn, LINE, {"I_____________________________________________________I"});
    const std::string_view labels[3] = {
        radial ? " NUMBER OF BLOCKS IN R-DIRECTION .............."
               : " NUMBER OF BLOCKS IN X-DIRECTION ..............",
        radial ? " NUMBER OF BLOCKS IN THETA-DIRECTION .........."
               : " NUMBER OF BLOCKS IN Y-DIRECTION ..............",
        " NUMBER OF BLOCKS IN Z-DIRECTION .............."};
    const int counts[3] = {GRIDMP.NX, GRIDMP.NY, GRIDMP.NZ};
    for (int i = 0; i < 3; ++i) {
        rt::write_record(prn, "");
        rt::write(prn, COUNT, {labels[i], counts[i]});
    }
    rt::write_record(prn, "");
    rt::write(prn, LINE, {radial ? " A CYLINDRICAL COORDINATE SYSTEM WILL BE USED"
                                 : " A CARTESIAN COORDINATE SYSTEM WILL BE USED"});
}

}  // namespace

void READIT(int& IRTYPE, double& PINIT, double& DREF, double& RSINIT, int& KEY, double* A,
            int NA) {
    // 1. Unit system.
    copy_unit_set();

    // 2. Output control. Absent FREQ cards mean never, a missing map plane XY.
    {
        static rt::Array1<int, 8> IFLAG;
        static rt::Array1<double, 8> INTERVAL;
        static rt::Array2<int, 50, 5> LSTITM;
        IFLAG.fill(0);
        INTERVAL.fill(1.0);
        OUTCTL.SECTYPE = 1;
        std::string CMPNAM[1] = {std::string(10, ' ')};
        int NCMPNM = 0;
        INPSTA.IRDST = ILPRNT(rt::View1<int>(IFLAG.data(), 8), rt::View1<double>(INTERVAL.data(), 8),
                              OUTCTL.SECTYPE, rt::View2<int>(LSTITM.data(), 50, 5),
                              rt::View1<int>(OUTCTL.NOUTLS.data(), 5), OUTCTL.IDEBUG,
                              rt::View1<std::string>(CMPNAM, 1), NCMPNM, 1);
        if (INPSTA.IRDST != 0) CLENUP(3);
        output_specifications(IFLAG, INTERVAL, LSTITM);
    }

    // 3. PVT tables: 3, 6 and 3 x MXTABL; 6 x MXTABL, then the rest.
    {
        constexpr long T = MXTABL;
        constexpr long NEED = 3 * T + 6 * T + 3 * T + 6 * T;
        test_plan(NEED, NA);
        double* W1 = A;
        double* W2 = W1 + 3 * T;
        double* W3 = W2 + 6 * T;
        double* W4 = W3 + 3 * T;
        REPROP(W1, W2, W3, W4, W4 + T, W4 + 2 * T, W4 + 3 * T, W4 + 4 * T, W4 + 5 * T, A + NEED,
               static_cast<int>(NA - NEED));
    }

    // 4. Saturation functions: 6 x 1,003; 2 x 4,012 NKR; 2 x NKR (the row counts), then the rest.
    {
        const long nkr = GRIDMP.NKR;
        const long need = 6 * 1003 + 2 * 4012 * nkr + 2 * nkr;
        test_plan(need, NA);
        double* WOTAB = A + 6 * 1003;
        double* GOTAB = WOTAB + 4012 * nkr;
        READKR(A, A + 1003, A + 2006, A + 3009, A + 4012, A + 5015, WOTAB, GOTAB, NWOTAB.data(),
               NGOTAB.data(), A + need, static_cast<int>(NA - need));
    }

    // 5. Equilibration data for one region.
    DEPTHS.WOC = 0.0;
    DEPTHS.GOC = 0.0;
    double DEP = 0.0;
    double PRESS = 0.0;
    double IBP = 0.0;
    double IRS = 0.0;
    int IEQOPT = 0;
    double RESTMP = 0.0;
    double STKVAL[4] = {};
    using V = rt::View1<double>;
    INPSTA.IRDST = ILEQUI(1, V(&DEP, 1), V(&PRESS, 1), V(&DEPTHS.WOC, 1), V(&DEPTHS.GOC, 1),
                          V(&IBP, 1), V(&IRS, 1), rt::View1<int>(&IEQOPT, 1), RESTMP, V(STKVAL, 4));
    if (INPSTA.IRDST != 0) deck_error("ERROR IN READING EQUILIBRIUM INPUT DATA", 6);

    // 6. Internal units.
    PINIT = PRESS * UNITCV.CFPRES;
    double PBUB = IBP * UNITCV.CFPRES;
    RSINIT = IRS * UNITCV.CFGOR;
    DREF = DEP;

    // 7. Reservoir type. Without oil there are no oil tables to evaluate.
    double DRSDP = 0.0;
    const bool oil = GRIDMP.IOIL != 0;
    switch (IEQOPT) {
        case 1:
            if (oil) SATRSX(RSINIT, DRSDP, PBUB);
            IRTYPE = oil ? 1 : 3;
            break;
        case 2:
            if (oil) SATPRE(PBUB, RSINIT);
            IRTYPE = oil ? 1 : 3;
            break;
        case 3:
            if (oil) SATRSX(RSINIT, DRSDP, PBUB);
            PINIT = PBUB;
            IRTYPE = 2;
            break;
        case 4:
            if (oil) SATPRE(PBUB, RSINIT);
            PINIT = PBUB;
            IRTYPE = 2;
            break;
        default: {
            static const rt::Format INVALID("('INVALID INITIALIZATION OPTION: ',I6)");
            deck_error(rt::format1(INVALID, {IEQOPT}), 6);
        }
    }

    // 8.
    STDDEN.RSINI = RSINIT;

    // 9. The report, depths as read.
    write_initialization_report(IRTYPE, PINIT, PBUB, RSINIT, DEP);

    // 10. Depths to metres.
    DEPTHS.WOC *= UNITCV.CFLEN;
    DEPTHS.GOC *= UNITCV.CFLEN;
    DREF *= UNITCV.CFLEN;

    // 11. A saturated oil zone needs oil and gas, a gas-water model gas.
    const bool gas = GRIDMP.IGAS != 0;
    if ((IRTYPE == 2 && !(oil && gas)) || (IRTYPE == 3 && !gas)) {
        deck_error("INITIALIZATION OPTION IS NOT CONSISTENT WITH THE COMPONENTS SPECIFIED FOR "
                   "THIS MODEL",
                   6);
    }

    // 12. The first grid card.
    {
        static const std::string CMPNAM[1] = {std::string(10, ' ')};
        INPSTA.IRDST = ILWARR(KEY, std::span<const std::string>(CMPNAM, 1), 0);
        if (INPSTA.IRDST != 0) deck_error("NO GRID DATA, BAD KEYWORD, OR CARD OUT OF ORDER", 9);
    }

    // 13. Grid type and description.
    const bool radial = KEY == RADIAL;
    write_grid_description(radial);

    // 14. The grid builder with its plan: the rest follows the fixed slices.
    if (radial) {
        constexpr long NEED = (MXCELL + 1) + 14L * MXCELL;
        test_plan(NEED, NA);
        double* W[15];
        W[0] = A;
        for (int i = 1; i < 15; ++i) W[i] = A + (MXCELL + 1) + static_cast<long>(i - 1) * MXCELL;
        RECYLI(W[0], W[1], W[2], W[3], W[4], W[5], W[6], W[7], W[8], W[9], W[10], W[11], W[12],
               W[13], W[14], KEY, A + NEED, static_cast<int>(NA - NEED));
    } else {
        constexpr long NEED = 10L * MXCELL;
        test_plan(NEED, NA);
        double* W[10];
        for (int i = 0; i < 10; ++i) W[i] = A + static_cast<long>(i) * MXCELL;
        RECART(W[0], W[1], W[2], W[3], W[4], W[5], W[6], W[7], W[8], W[9], KEY, A + NEED,
               static_cast<int>(NA - NEED));
    }
}
