// GRFMOR: the head, cell map, geometry and grid-builder arrays of CASE.GRM for a radial grid:
// the rings' radii as the x faces, the sector arcs at the middle radius as the y widths.
#include "simulator/report/grfmor.hpp"

#include "simulator/report/grf_records.hpp"
#include "simulator/state/grid_map.hpp"

void GRFMOR(const double* R, const double* A, const double* GROSS, const double* DEPTH,
            const double* KR, const double* KTHETA, const double* KZ, const double* /*spare*/,
            const double* NET, double* IMAP, double* VAL, double* YRUN) {
    const int NX = GRIDMP.NX, NY = GRIDMP.NY;
    grm_head_and_map(IMAP);

    // Inner and outer radius of the cell's ring.
    for (int side = 0; side < 2; ++side) {
        for_grid_cells([&](int n, int i, int, int) {
            const int a = GRIDMP.IACT(n);
            if (a >= 1) VAL[a - 1] = side == 0 ? R[i - 1] : R[i];
        });
        write_grf_array(IOUNIT.IUGRM, VAL, GRIDMP.NACT);
    }
    // The arc of the sector at the ring's middle radius.
    auto arc = [&](int n) {
        const int p = (n - 1) % (NX * NY);  // cell position of the layer
        const int i = p % NX + 1;
        return A[p] / (R[i] - R[i - 1]);
    };
    grm_y_faces(arc, VAL, YRUN);
    grm_depth_faces(GROSS, DEPTH, VAL);
    grm_grid_items(KR, KTHETA, KZ, GROSS, NET, DEPTH, VAL);
}
