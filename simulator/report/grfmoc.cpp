// GRFMOC: the head, cell map, geometry and grid-builder arrays of CASE.GRM for a Cartesian grid,
// written once by the grid builder of an initial run with graphics output, in deck units.
#include "simulator/report/grfmoc.hpp"

#include "simulator/report/grf_records.hpp"
#include "simulator/state/grid_map.hpp"

namespace {

// The first positive size among the cells that `cells` visits in its order, or 0 for none.
// cells(take) calls take(n) per candidate cell and stops when take returns true.
template <class Cells>
bool first_positive(const double* S, double& found, Cells&& cells) {
    bool hit = false;
    cells([&](int n) {
        if (S[n - 1] > 0.0) {
            found = S[n - 1];
            hit = true;
        }
        return hit;
    });
    return hit;
}

}  // namespace

void grfmoc_fill_sizes(double* DX, double* DY) {
    const int NX = GRIDMP.NX, NY = GRIDMP.NY, NZ = GRIDMP.NZ;
    auto cell = [&](int i, int j, int k) { return i + (j - 1) * NX + (k - 1) * NX * NY; };
    // (d) the whole grid, I fastest.
    auto whole = [&](auto&& take) {
        for (int k2 = 1; k2 <= NZ; ++k2)
            for (int j2 = 1; j2 <= NY; ++j2)
                for (int i2 = 1; i2 <= NX; ++i2)
                    if (take(cell(i2, j2, k2))) return;
    };
    for (int k = 1; k <= NZ; ++k) {
        for (int j = 1; j <= NY; ++j) {
            for (int i = 1; i <= NX; ++i) {
                double& dx = DX[cell(i, j, k) - 1];
                if (dx > 0.0) continue;
                double v = 0.0;
                // (a) the same layer and I along J; (b) the same J and I through the layers;
                // (c) the same I in every layer and row.
                if (first_positive(DX, v, [&](auto&& take) {
                        for (int j2 = 1; j2 <= NY; ++j2)
                            if (take(cell(i, j2, k))) return;
                    }) ||
                    first_positive(DX, v, [&](auto&& take) {
                        for (int k2 = 1; k2 <= NZ; ++k2)
                            if (take(cell(i, j, k2))) return;
                    }) ||
                    first_positive(DX, v, [&](auto&& take) {
                        for (int k2 = 1; k2 <= NZ; ++k2)
                            for (int j2 = 1; j2 <= NY; ++j2)
                                if (take(cell(i, j2, k2))) return;
                    }) ||
                    first_positive(DX, v, whole))
                    dx = v;
            }
            for (int i = 1; i <= NX; ++i) {
                double& dy = DY[cell(i, j, k) - 1];
                if (dy > 0.0) continue;
                double v = 0.0;
                // (a) the same layer and J along I; (b) the same J and I through the layers;
                // (c) the same J in every layer and column.
                if (first_positive(DY, v, [&](auto&& take) {
                        for (int i2 = 1; i2 <= NX; ++i2)
                            if (take(cell(i2, j, k))) return;
                    }) ||
                    first_positive(DY, v, [&](auto&& take) {
                        for (int k2 = 1; k2 <= NZ; ++k2)
                            if (take(cell(i, j, k2))) return;
                    }) ||
                    first_positive(DY, v, [&](auto&& take) {
                        for (int k2 = 1; k2 <= NZ; ++k2)
                            for (int i2 = 1; i2 <= NX; ++i2)
                                if (take(cell(i2, j, k2))) return;
                    }) ||
                    first_positive(DY, v, whole))
                    dy = v;
            }
        }
    }
}

void GRFMOC(double* DX, double* DY, const double* GROSS, const double* DEPTH, const double* KX,
            const double* KY, const double* KZ, const double* NET, double* IMAP, double* VAL,
            double* YRUN) {
    // 1. Cell sizes of 0 or less filled in.
    grfmoc_fill_sizes(DX, DY);

    // 2, 3. Head and cell map.
    grm_head_and_map(IMAP);

    // 4. Geometry: west and east faces along each row from the centre of its first cell, then
    // south and north, top and bottom.
    for (int side = 0; side < 2; ++side) {
        double XRUN = 0.0;
        for_grid_cells([&](int n, int i, int, int) {
            const double dx = DX[n - 1];
            double face;
            if (i == 1) {
                face = side == 0 ? -dx / 2.0 : dx / 2.0;
                XRUN = dx / 2.0;
            } else {
                face = side == 0 ? XRUN : XRUN + dx;
                XRUN = XRUN + dx;
            }
            const int a = GRIDMP.IACT(n);
            if (a >= 1) VAL[a - 1] = face;
        });
        write_grf_array(IOUNIT.IUGRM, VAL, GRIDMP.NACT);
    }
    grm_y_faces([&](int n) { return DY[n - 1]; }, VAL, YRUN);
    grm_depth_faces(GROSS, DEPTH, VAL);

    // 5. The selected grid-builder arrays.
    grm_grid_items(KX, KY, KZ, GROSS, NET, DEPTH, VAL);
}
