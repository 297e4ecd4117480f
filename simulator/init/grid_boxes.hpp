// The messages both grid builders share: the short box, the region numbers of a cell with their
// boxes, the stop for too many active cells, the initial maps of the grid arrays, and the region
// and active-cell maps.
#pragma once
#include <initializer_list>
#include <string_view>

// The short box of the grid builders, to CASE.DBG: two empty lines, the banner line ("=====
// ERROR  =====" or "===== WARNING =====" six times), the message lines after 5 blanks and, for
// an error, an empty line and "THE RUN WILL TERMINATE AFTER PROCESSING REMAINDER OF DATA.".
// An error is noted for the terminal summary with the deck line of the last `card` read (none
// when `card` is empty).
void grid_short_box(bool error, std::initializer_list<std::string_view> lines,
                    std::string_view card = {});

// IKRREG(a) and IMBREG(a) of active cell a at (i, j, k) from its KRREGION and MBREGION values,
// truncated toward zero. A number above NKR (NMBR) gets the warning box and becomes 1; one below
// the tables' range (a relative-permeability region below 1, a negative material-balance region)
// gets an error box and the result false (the caller starts the error pass after its cells).
bool set_cell_regions(int i, int j, int k, int a, double KRREGION, double MBREGION);

// NACT above MXACT: the active-cell box to CASE.DBG, CASE.PRN and CASE.SUM with "THE PROGRAM IS
// STOPPING IN <routine>.", then the stop with status 1.
[[noreturn]] void too_many_active_cells(std::string_view routine);

// One initial map of a grid array: its heading, the unit label (UNITLB.LABEL) printed after it,
// the MAPSINITIAL item that asks for it (0: always printed), the values per grid cell in deck
// units, and PRINTS's format code.
struct grid_array_map {
    const char* heading;
    int label;
    int item;
    const double* values;
    int code;
};

// The maps asked for, in order, to CASE.PRN: two empty lines, 5 blanks, the heading and its
// unit label, then the map per grid cell.
void print_grid_array_maps(std::initializer_list<grid_array_map> maps);

// The region maps (MAPSINITIAL items KRREG and MBREG) and, with a positive debug level, the
// active-cell map, to CASE.PRN in format F12.1 after two empty lines and 5 blanks, each heading
// padded with blanks to `width` characters. RSCR: scratch of MXCELL doubles.
void print_region_maps(int width, double* RSCR);

// Values no rock can have, in a cell that the grid cards and their operators have completed: a
// negative (or not finite) permeability, gross or net thickness, a porosity outside 0 to 1. Each
// gets an error box and INPERR = 2 (zero stays allowed: it makes a cell inactive or a face
// sealing); undefined values are left to the builder's own checks. `perm_names` name the three
// permeability arrays of the grid (X, Y, Z or radial, angular, Z); `cards` are the deck cards of
// the three permeabilities, of the gross thickness and of the net thickness.
void check_rock(int i, int j, int k, const char* const (&perm_names)[3], const double (&perm)[3],
                double POROSITY, double GROSS, double NET, const char* const (&cards)[5]);
