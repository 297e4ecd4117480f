// The shared record writers of the graphics files.
#include "simulator/report/grf_records.hpp"

#include <vector>

#include "runtime/format.hpp"
#include "simulator/report/grptab.hpp"
#include "simulator/state/output_control.hpp"
#include "simulator/state/run_control.hpp"

// Nothing is written for n of 0 or less, so no empty record appears. Otherwise all n values go out
// in one write, and the 11E12.5 format repeats at eleven values per line.
void write_grf_array(int unit, const double* VAL, int n) {
    static const rt::Format VALUES("(11E12.5)");
    if (n <= 0) return;
    std::vector<rt::Arg> args;
    args.reserve(static_cast<std::size_t>(n));
    for (int m = 0; m < n; ++m) args.emplace_back(VAL[m]);
    rt::write(unit, VALUES, args);
}

// The head fits on one 8I15 line with its six values. Each map entry is stored in the double
// scratch and written as an int, either the active number or -1, in grid order.
void grm_head_and_map(double* IMAP) {
    static const rt::Format INTS("(8I15)");
    const int unit = IOUNIT.IUGRM;
    rt::write(unit, INTS,
              {GRIDMP.NACT, GRIDMP.NX, GRIDMP.NY, GRIDMP.NZ, OUTCTL.NGRFRC, OUTCTL.NGRFIN});
    const int ncell = GRIDMP.NX * GRIDMP.NY * GRIDMP.NZ;
    std::vector<rt::Arg> args;
    args.reserve(static_cast<std::size_t>(ncell));
    for (int n = 1; n <= ncell; ++n) {
        IMAP[n - 1] = GRIDMP.IACT(n) >= 1 ? GRIDMP.IACT(n) : -1;
        args.emplace_back(static_cast<int>(IMAP[n - 1]));
    }
    if (ncell > 0) rt::write(unit, INTS, args);
}

// Writes two arrays over the active cells: tops on the first pass and bottoms on the second. DEPTH
// 1000 with GROSS 10 gives 995, then 1005.
void grm_depth_faces(const double* GROSS, const double* DEPTH, double* VAL) {
    for (int side = 0; side < 2; ++side) {
        for_grid_cells([&](int n, int, int, int) {
            const int a = GRIDMP.IACT(n);
            if (a < 1) return;
            VAL[a - 1] = side == 0 ? DEPTH[n - 1] - GROSS[n - 1] / 2.0
                                   : GROSS[n - 1] / 2.0 + DEPTH[n - 1];
        });
        write_grf_array(IOUNIT.IUGRM, VAL, GRIDMP.NACT);
    }
}

void grm_grid_items(const double* K1, const double* K2, const double* K3, const double* GROSS,
                    const double* NET, const double* DEPTH, double* VAL) {
    for (int m : grf_grid_items()) {
        if (OUTCTL.OUTFLG(m, 3) <= 0) continue;
        // Items 1 to 3 take K1 to K3, 9 takes GROSS and 10 takes NET; any other listed item falls
        // through to DEPTH.
        const double* src = m == 1    ? K1
                            : m == 2  ? K2
                            : m == 3  ? K3
                            : m == 9  ? GROSS
                            : m == 10 ? NET
                                      : DEPTH;
        for_grid_cells([&](int n, int, int, int) {
            const int a = GRIDMP.IACT(n);
            if (a >= 1) VAL[a - 1] = src[n - 1];
        });
        write_grf_array(IOUNIT.IUGRM, VAL, GRIDMP.NACT);
    }
}
