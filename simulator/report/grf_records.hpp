// The pieces that the graphics writers GRFMOC, GRFMOR, GRFMO2 and GRFDAT share: one array of
// active-cell values in (11E12.5), the head and cell map of CASE.GRM, the faces of the geometry
// block and the grid writers' items. Arrays of grid cells are 0-based pointers here (element
// n - 1 holds grid cell n); the values go out in active-cell order.
#pragma once
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"

// Writes VAL(1) .. VAL(n) to `unit` in (11E12.5) (eleven values a line, the rest on the last).
void write_grf_array(int unit, const double* VAL, int n);

// The head record (8I15): NACT, NX, NY, NZ, NGRFRC, NGRFIN, then the cell map: the active-cell
// number of every grid cell, -1 for an inactive one. IMAP: scratch of a grid cell each.
void grm_head_and_map(double* IMAP);

// Visits every grid cell in grid order (K, J, I) with its number n and indices.
template <class Visit>
void for_grid_cells(Visit&& visit) {
    const int NX = GRIDMP.NX, NY = GRIDMP.NY, NZ = GRIDMP.NZ;
    int n = 0;
    for (int k = 1; k <= NZ; ++k)
        for (int j = 1; j <= NY; ++j)
            for (int i = 1; i <= NX; ++i) visit(++n, i, j, k);
}

// The south and north faces of every active cell from the cell widths along J: the positions of
// a column of fixed I run from the centre of its first cell, over active and inactive cells
// alike, afresh in every layer. width(n) is the width of grid cell n; YRUN: one per I.
template <class Width>
void grm_y_faces(Width&& width, double* VAL, double* YRUN) {
    const int unit = IOUNIT.IUGRM;
    for (int side = 0; side < 2; ++side) {
        for_grid_cells([&](int n, int i, int j, int) {
            const double w = width(n);
            double face;
            if (j == 1) {
                face = side == 0 ? -w / 2.0 : w / 2.0;
                YRUN[i - 1] = w / 2.0;
            } else {
                face = side == 0 ? YRUN[i - 1] : YRUN[i - 1] + w;
                YRUN[i - 1] = YRUN[i - 1] + w;
            }
            const int a = GRIDMP.IACT(n);
            if (a >= 1) VAL[a - 1] = face;
        });
        write_grf_array(unit, VAL, GRIDMP.NACT);
    }
}

// The top (DEPTH - GROSS/2) and bottom (GROSS/2 + DEPTH) of every active cell.
void grm_depth_faces(const double* GROSS, const double* DEPTH, double* VAL);

// The grid writers' items 1, 2, 3, 9, 10, 11, each when selected, copied to active-cell order
// from its source array: the three permeabilities, GROSS, NET and DEPTH.
void grm_grid_items(const double* K1, const double* K2, const double* K3, const double* GROSS,
                    const double* NET, const double* DEPTH, double* VAL);
