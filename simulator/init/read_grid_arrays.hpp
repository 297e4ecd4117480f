// The grid-array loop of the grid builders: name card, array cards, COPY cards, until the first
// name the builder does not take.
#pragma once
#include <array>
#include <string_view>

// One builder's column of the dispatch table.
struct GridArrayTable {
    // Per key 1..14 (the deck reader's grid-array list): the working array that the key fills,
    // or nullptr when the key ends the loop (every key from 15 on, and 0, end it too).
    std::array<double*, 14> target{};
    // Per key 1..14: the lines of the error box of an array the builder refuses (the first line
    // empty: the array is taken). A refused array is read into `scratch` and discarded.
    std::array<std::array<std::string_view, 2>, 14> refusal{};
    double* scratch = nullptr;
    // Per source key 1..54 of a COPY card: the copy slot 1..11, 0 for a source the builder
    // refuses.
    std::array<int, 54> slot{};
    // COPYAR's source arrays in slot order.
    std::array<const double*, 11> source{};
    // The loop reads its first name card itself (radial grid: the caller has read the RADIAL
    // card and its values).
    bool reads_first_name = false;
};

// Reads the grid arrays from the name card KEY on (KEY 1..14 is read at once; the caller has
// read its name card), or from the next name card when the table reads its first name, and leaves in KEY the name that ended the loop (0 when the section ended;
// unchanged after an end of file). Refused arrays and copy sources write their boxes to
// CASE.DBG and set INPERR = 2; a name after an error of the name reader sets INPERR = 2, a name
// not valid for this simulator INPERR = 1. An array whose reading failed starts the error pass
// at stage 8 at once. Arrays hold NX*NY*NZ doubles.
void read_grid_arrays(int& KEY, const GridArrayTable& table);

// The 12-character name of a grid array in the loop's messages: entries 1..30 of the message
// table, the deck reader's list name from 31 on.
std::string_view grid_array_message_name(int key);
