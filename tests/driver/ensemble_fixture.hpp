// A small ensemble held in the driver's storage, for the tests of the update, the facies
// matching, the pruning and the result files: five wells, nine production data, three facies
// lines per layer (y = x, y = 0, y = 2 - x) with the codes 1, 2, 3, 2, 2, 3, 1 of regions 1..7,
// and every well observing facies 1.0 at its own cell of every layer.
#pragma once
#include <string>

namespace efix {

// Sets the run parameters and allocates the storage for an nx x ny x nz grid (nx >= 3,
// ny >= 4), ne members and nobs observation times; time_index 1, current_ne(1) = ne,
// obsv_var as the run fills it.
void small_case(int nx, int ny, int nz, int ne, int nobs, double var_facies = 0.01);
// Row of field f (1 Y1, 2 Y2, 3 pressure, 4 oil saturation) of cell (j, i, k) in a state vector.
int row(int f, int j, int i, int k);
// The cell (j, i) of well w's facies observation.
int well_j(int w);
int well_i(int w);
// Member j's Y1 and Y2 at every well cell: (1, 50), region 1 (facies 1.0, a match); at the
// cells of the wells in `off` (a string of well digits, "13" for wells 1 and 3) (1, -50),
// region 4 (facies 2.0, a mismatch). Other cells keep their values. Writes mmat2.
void place_wells(int j, const std::string& off = "");
// Fills every model row of mmat2 (members 1..ne) and its data rows with smooth varied values,
// keeping the well cells as place_wells left them when `keep_wells`.
void fill_members(bool keep_wells);

}  // namespace efix
