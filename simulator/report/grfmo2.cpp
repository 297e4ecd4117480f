// GRFMO2: the initial-state arrays that close CASE.GRM, then the head of the graphics index file
// CASE.GRI (grid size, unit set, one record per array of CASE.GRM after its geometry and per
// array of a CASE.GRO record set). The wells' records of CASE.GRI follow from the recurrent
// data once GRIOPN is set here.
#include "simulator/report/grfmo2.hpp"

#include <string>
#include <string_view>

#include "runtime/format.hpp"
#include "simulator/report/grf_records.hpp"
#include "simulator/report/grptab.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/output_control.hpp"
#include "simulator/state/run_control.hpp"

namespace {

// A name as its table slot holds it: blank-padded to the slot's width.
std::string slot(std::string_view name, std::size_t width) {
    std::string s(name);
    s.resize(width, ' ');
    return s;
}

}  // namespace

void GRFMO2(const double* GROSS, double* W) {
    const int NACT = GRIDMP.NACT;
    const block::UNITCV& u = UNITCV;

    // 1. The selected initial-state arrays, converted to the deck's units.
    for (int m : grf_initial_state_items()) {
        if (OUTCTL.OUTFLG(m, 3) <= 0) continue;
        if (m == 8) {
            for_grid_cells([&](int n, int, int, int) {
                const int a = GRIDMP.IACT(n);
                if (a >= 1) W[a - 1] = ROCK.PORREF(a) * GROSS[n - 1] / u.CFLEN;
            });
        } else {
            for (int a = 1; a <= NACT; ++a) {
                double v = 0.0;
                switch (m) {
                    case 14: v = GRIDMP.IKRREG(a); break;
                    case 15: v = GRIDMP.IMBREG(a); break;
                    case 4: v = TRANS.TX(a) / u.CFKH; break;
                    case 5: v = TRANS.TY(a) / u.CFKH; break;
                    case 6: v = TRANS.TZ(a) / u.CFKH; break;
                    case 7: v = ROCK.PORREF(a); break;
                    case 12: v = ROCK.VBULK(a) * ROCK.PORREF(a) / u.CFLVOL; break;
                    case 13:
                        v = ROCK.VBULK(a) * ROCK.PORP(a) * SOLN.OSAT(a) * OILCEL.RBO(a) / u.CFLVOL;
                        break;
                }
                W[a - 1] = v;
            }
        }
        write_grf_array(IOUNIT.IUGRM, W, NACT);
    }

    // 2.
    OUTCTL.GRIOPN = 1;

    // 3 to 6. The head of CASE.GRI.
    static const rt::Format INTS("(3I5)");
    static const rt::Format ITEM("(A20,A10,I5,2E14.7)");
    const int gri = IOUNIT.IUGRI;
    rt::write(gri, INTS, {GRIDMP.NX, GRIDMP.NY, GRIDMP.NZ});
    rt::write(gri, INTS, {OUTCTL.NGRFIN - 6, u.UTYPE});
    for (int list = 1; list <= 2; ++list) {
        if (list == 2) rt::write(gri, INTS, {OUTCTL.NGRFRC});
        for (int m : grf_index_order(list)) {
            if (OUTCTL.OUTFLG(m, list + 2) <= 0) continue;
            const grptab_entry& e = GRPTAB(list, m);
            rt::write(gri, ITEM, {slot(e.LNAME, 20), slot(e.SNAME, 10), e.CODE, e.DMIN, e.DMAX});
        }
    }
}
