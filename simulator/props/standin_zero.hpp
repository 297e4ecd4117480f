// STAND-IN support: sets members of the cell blocks to 0 for the active cells 1..NACT. Used by
// the stand-ins of the relative-permeability evaluators until those are built; remove with the
// last of them.
#pragma once
#include <initializer_list>

#include "simulator/state/grid_map.hpp"
#include "simulator/state/cell_props.hpp"

inline void zero_cells(std::initializer_list<block::Cell*> members) {
    for (block::Cell* a : members)
        for (int L = 1; L <= GRIDMP.NACT; ++L) (*a)(L) = 0.0;
}
inline void zero_faces(std::initializer_list<block::Face*> members) {
    for (block::Face* a : members)
        for (int L = 1; L <= GRIDMP.NACT; ++L) (*a)(1, L) = (*a)(2, L) = 0.0;
}

// The cell and face relative permeabilities with their derivatives. (The completion members
// are left alone: the completions are not known until the well cards are read.)
inline void zero_kr_members() {
    zero_cells({&WATCEL.KRW, &WATCEL.DKRWW, &WATCEL.DKRWG, &OILCEL.KRO, &OILCEL.DKROW,
                &OILCEL.DKROG, &GASCEL.KRG, &GASCEL.DKRGW, &GASCEL.DKRGG});
    zero_faces({&WATCEL.KRWF, &WATCEL.DKRWWF, &WATCEL.DKRWGF, &OILCEL.KROF, &OILCEL.DKROWF,
                &OILCEL.DKROGF, &GASCEL.KRGF, &GASCEL.DKRGWF, &GASCEL.DKRGGF});
}
