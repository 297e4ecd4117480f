// GRPTAB, the graphics property table, and the index orders of the two graphics lists.
#include "simulator/report/grptab.hpp"

namespace {

// SLOTS bounds both tables and the m accepted by GRPTAB. List 1 sets only its first 15 slots, so
// the language value-initializes the other 18: empty names, CODE 0 and a range of 0 to 0.
constexpr int SLOTS = 33;

// List 1, items 1..15; the later slots are empty.
constexpr grptab_entry INITIAL[SLOTS] = {
    {"X PERMEABILITY", "X PERM", 4, 0.0, 1000.0},
    {"Y PERMEABILITY", "Y PERM", 4, 0.0, 1000.0},
    {"Z PERMEABIILITY", "Z PERM", 4, 0.0, 1000.0},
    {"X TRANSMISSIBILITY", "X TRANS", 20, 0.0, 100000.0},
    {"Y TRANSMISSIBILITY", "Y TRANS", 20, 0.0, 100000.0},
    {"Z TRANSMISSIBILITY", "Z TRANS", 20, 0.0, 100000.0},
    {"POROSITY", "POROSITY", 22, 0.1, 0.5},
    {"POROSITY*THICKNESS", "POROSITY*H", 2, 1.0, 10.0},
    {"GROSS THICKNESS", "GROSS H", 2, 1.0, 100.0},
    {"NET THICKNESS", "NET H", 2, 1.0, 100.0},
    {"CELL CENTER DEPTH", "DEPTH", 2, 1000.0, 10000.0},
    {"PORE VOLUME", "PORE VOL", 17, 0.0, 1000000.0},
    {"INITIAL OIL IN PLACE", "INIT OIL", 17, 0.0, 1000000.0},
    {"REL PERM REGION", "KR REGION", 1, 0.0, 1.0},
    {"MAT BAL REGION", "MB REGION", 1, 0.0, 1.0},
};

// List 2, items 1..33; slots 20 to 22 and 25 to 29 are empty.
constexpr grptab_entry RECURRENT[SLOTS] = {
    {"WATER POTENTIAL", "WAT POTEN", 3, 100.0, 10000.0},
    {"OIL POTENTIAL", "OIL POTEN", 3, 100.0, 10000.0},
    {"GAS POTENTIAL", "GAS POTEN", 3, 100.0, 10000.0},
    {"CELL OIL PRESSURE", "PRESSURE", 3, 100.0, 10000.0},
    {"WATER SATURATION", "SW", 22, 0.0, 1.0},
    {"OIL SATURATION", "SO", 22, 0.0, 1.0},
    {"GAS SATURATION", "SG", 22, 0.0, 1.0},
    {"WATER VISCOSITY", "WATER VIS", 6, 0.1, 1.0},
    {"OIL VISCOSITY", "OIL VIS", 6, 0.1, 10.0},
    {"GAS VISCOSITY", "GAS VIS", 6, 0.001, 0.1},
    {"WATER REL PERM", "WATER KR", 1, 0.0, 1.0},
    {"OIL REL PERM", "OIL KR", 1, 0.0, 1.0},
    {"GAS REL PERM", "GAS KR", 1, 0.0, 1.0},
    {"WATER FVF", "WATER FVF", 11, 0.9, 1.1},
    {"OIL FVF", "OIL FVF", 11, 0.9, 2.0},
    {"GAS FVF", "GAS FVF", 15, 0.1, 10.0},
    {"WATER DENSITY", "WATER DEN", 5, 0.9, 1.1},
    {"OIL DENSITY", "OIL DEN", 9, 0.5, 1.0},
    {"GAS DENSITY", "GAS DEN", 7, 0.5, 1.0},
    {},
    {},
    {},
    {"SOLUTION GAS RATIO", "RS", 14, 0.0, 2000.0},
    {"BUBBLE POINT PRESS", "SAT PRESS", 3, 100.0, 10000.0},
    {},
    {},
    {},
    {},
    {},
    {"DEPTH TO WOC", "WOC DEPTH", 2, 0.0, 100000.0},
    {"DEPTH TO GOC", "GOC DEPTH", 2, 0.0, 100000.0},
    {"DEPTH CHANGE IN WOC", "WOC CHANGE", 2, 0.0, 10000.0},
    {"DEPTH CHANGE IN GOC", "GOC CHANGE", 2, 0.0, 10000.0},
};

// The first six entries are the grid items and the last nine are the initial-state items.
// grf_grid_items and grf_initial_state_items cut this array at position 6, so moving an entry
// across that point moves it to the other writer.
constexpr int INITIAL_ORDER[] = {1, 2, 3, 9, 10, 11, 14, 15, 4, 5, 6, 7, 8, 12, 13};
// Twenty-five entries that skip the empty slots 20 to 22 and 25 to 29. Items 23 (RS) and 24
// (bubble point) are written between gas saturation (7) and water viscosity (8).
constexpr int RECURRENT_ORDER[] = {1,  2,  3,  4,  5,  6,  7,  23, 24, 8,  9,  10, 11,
                                   12, 13, 14, 15, 16, 17, 18, 19, 30, 31, 32, 33};

// A static empty entry, so the reference GRPTAB returns for an out-of-range m stays valid.
constexpr grptab_entry NONE{};

}  // namespace

// Any list other than 1 reads the recurrent table. For example, GRPTAB(2, 20) returns an empty
// slot of that table, and GRPTAB(1, 34) returns NONE.
const grptab_entry& GRPTAB(int list, int m) {
    if (m < 1 || m > SLOTS) return NONE;
    return list == 1 ? INITIAL[m - 1] : RECURRENT[m - 1];
}

// As in GRPTAB, any list but 1 gets the list 2 order. The spans view static arrays and can be
// kept.
std::span<const int> grf_index_order(int list) {
    if (list == 1) return INITIAL_ORDER;
    return RECURRENT_ORDER;
}

// Grid items are positions 0 to 5 (items 1, 2, 3, 9, 10, 11). Positions 6 to 14 are items 14, 15,
// 4, 5, 6, 7, 8, 12, 13.
std::span<const int> grf_grid_items() { return std::span<const int>(INITIAL_ORDER, 6); }
std::span<const int> grf_initial_state_items() {
    return std::span<const int>(INITIAL_ORDER + 6, 9);
}
