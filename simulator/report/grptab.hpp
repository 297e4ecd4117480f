// GRPTAB, the graphics property table: the name, short name, property-kind code and display
// range of every initial (list 1, PLVINITIAL) and recurrent (list 2, PLVRECUR) graphics item,
// and the fixed order in which the graphics files write them. Items outside the orders are
// never written, whatever the deck selects.
#pragma once
#include <span>
#include <string_view>

struct grptab_entry {
    std::string_view LNAME;  // long name, written in 20 columns
    std::string_view SNAME;  // short name, written in 10 columns
    int CODE;                // property-kind code for the post-processor
    double DMIN, DMAX;       // default display range
};

// The entry of item m (1..33) of list 1 or 2; an empty entry for a slot without an item.
const grptab_entry& GRPTAB(int list, int m);

// The index orders: list 1 (CASE.GRM blocks 4 and 5) and list 2 (each CASE.GRO record set).
std::span<const int> grf_index_order(int list);

// Items 1, 2, 3, 9, 10, 11 of list 1 belong to the grid writers; the rest to GRFMO2.
std::span<const int> grf_grid_items();
std::span<const int> grf_initial_state_items();
