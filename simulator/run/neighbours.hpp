// The seven blocks of an assembled cell: block k (1 K-1, 2 J-1, 3 I-1, 4 the cell, 5 I+1, 6 J+1,
// 7 K+1) and the grid-cell number of its column cell, 0 when that neighbour lies outside the
// grid or is inactive.
#pragma once
#include <array>

#include "simulator/state/grid_map.hpp"

inline std::array<int, 8> block_cells(int I, int J, int K, int n) {
    const int NX = GRIDMP.NX, NY = GRIDMP.NY, NZ = GRIDMP.NZ, NXY = NX * NY;
    std::array<int, 8> c{};
    auto take = [&](bool inside, int np) { return inside && GRIDMP.IACT(np) > 0 ? np : 0; };
    c[1] = take(K > 1, n - NXY);
    c[2] = take(J > 1, n - NX);
    c[3] = take(I > 1, n - 1);
    c[4] = n;
    c[5] = take(I < NX, n + 1);
    c[6] = take(J < NY, n + NX);
    c[7] = take(K < NZ, n + NXY);
    return c;
}
