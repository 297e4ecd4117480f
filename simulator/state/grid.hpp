// The grid blocks of the reservoir description besides GRIDMP (simulator/state/grid_map.hpp):
// DEPTHS (cell depths and thicknesses, gravity, initial contacts), TRANS (inter-cell and
// well-block terms), ROCK (bulk volume, porosity, rock compressibility) and GEOEXP (per-grid-cell
// copies for the geometry export, completion radius and skin). Block convention as in
// simulator/state/run_control.hpp.
//
// Numbering: grid cell (I, J, K) is n = I + (J-1)*NX + (K-1)*NX*NY; GRIDMP.IACT(n) is its active
// number (0 inactive), handed out in increasing n. Per-active-cell arrays are indexed 1..NACT.
// UNDEF (-99999.0) marks a value the deck never defined and nothing could derive; the builders
// preset to it, keep it unconverted, and consumers compare with it exactly.
#pragma once

#include "runtime/array.hpp"
#include "runtime/units.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/limits.hpp"

inline constexpr double UNDEF = -99999.0;
inline constexpr int IUNDEF = -99999;

namespace block {

// Depths and contacts (m, positive downward).
struct DEPTHS {
    rt::Array1<double, MXCELL> DEPTH;  // depth of the centre of each grid cell
    rt::Array1<double, MXCELL> GROSS;  // gross thickness of each grid cell
    double GRAV;                       // 9.806650161743164 m/s2 (9.80665 in single precision)
    double WOC;                        // initial water-oil (gas-water) contact depth
    double GOC;                        // initial gas-oil contact depth
};

// The largest depth (m) the program takes for one: no model reaches beyond the earth's diameter,
// and a depth that far would carry its pressure difference out of the range of the reals.
constexpr double DEPTH_LIMIT = 1.0E7;

// Inter-cell transmissibilities (permeability x area / length, m3) to the I+1, J+1, K+1
// neighbour, stored on the cell with the lower grid number, and the well-block terms.
struct TRANS {
    rt::Array1<double, MXACT> TX;
    rt::Array1<double, MXACT> TY;
    rt::Array1<double, MXACT> TZ;
    rt::Array1<double, MXACT> CELLKH;  // permeability-thickness of the cell, m3
    rt::Array1<double, MXACT> CELLRE;  // equivalent well-block radius, m
};

// Rock volumes.
struct ROCK {
    rt::Array1<double, MXACT> VBULK;   // net bulk volume of each active cell, m3
    rt::Array1<double, MXACT> PORREF;  // porosity at the reference pressure
    rt::Array1<double, MXKREG> RCOMP;  // rock compressibility of each region, 1/Pa
    rt::Array1<double, MXKREG> REFP;   // reference pressure of each region, Pa
    rt::Array1<double, MXACT> PORP;    // porosity at the current pressure
    rt::Array1<double, MXACT> DPORDP;  // its pressure derivative, 1/Pa
};

// Export copies per grid cell (m2, m), and radius and skin per completion.
struct GEOEXP {
    rt::Array1<double, MXCELL> GKY;
    rt::Array1<double, MXCELL> GKZ;
    rt::Array1<double, MXCELL> GDX;
    rt::Array1<double, MXCELL> GDY;
    rt::Array1<double, MXCELL> GDZ;
    rt::Array1<double, MXCELL> GKX;
    rt::Array1<double, MXWCOM> RW;    // wellbore radius of each completion, m
    rt::Array1<double, MXWCOM> SKIN;  // skin factor of each completion
};

}  // namespace block

// Numbers the active cells of the NX*NY*NZ grid cells in grid order (K outer, J, I inner):
// for n = 1, 2, ... in turn, IACT(n) = ++NACT when active(n) is true, else 0. NACT starts at 0.
// active(n) may do the builder's own per-cell work; it sees NACT as numbered so far.
template <class Active>
void number_active_cells(Active&& active) {
    GRIDMP.NACT = 0;
    const int ncell = GRIDMP.NX * GRIDMP.NY * GRIDMP.NZ;
    for (int n = 1; n <= ncell; ++n) GRIDMP.IACT(n) = active(n) ? ++GRIDMP.NACT : 0;
}

extern block::DEPTHS DEPTHS;
extern block::TRANS TRANS;
extern block::ROCK ROCK;
extern block::GEOEXP GEOEXP;

// Block images, members in order without gaps: DEPTHS 960,024 bytes, TRANS 2,000,000,
// ROCK 1,600,800, GEOEXP 2,912,000.
void put(rt::RecordOut& r, const block::DEPTHS& b);
void put(rt::RecordOut& r, const block::TRANS& b);
void put(rt::RecordOut& r, const block::ROCK& b);
void put(rt::RecordOut& r, const block::GEOEXP& b);
void get(rt::RecordIn& r, block::DEPTHS& b);
void get(rt::RecordIn& r, block::TRANS& b);
void get(rt::RecordIn& r, block::ROCK& b);
void get(rt::RecordIn& r, block::GEOEXP& b);
