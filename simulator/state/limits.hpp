// The compiled limits of the simulator. Every global block is sized by them; the limits box of
// the printed report and the restart header show them.
#pragma once

constexpr int MXCELL = 60000;     // grid cells
constexpr int MXACT = 50000;      // active cells
constexpr int MXWELL = 100;       // wells
constexpr int MXWCOM = 2000;      // completions of all wells
constexpr int MXTABL = 1001;      // segments of a look-up table, lines of a KR or fluid table
constexpr int MXKREG = 50;        // relative-permeability regions
constexpr int MXMREG = 50;        // material-balance regions
constexpr int MXFLOT = 5;         // flow tables
constexpr int MXFLOX = 10;        // values per flow-table axis
constexpr int MXWORK = 20000000;  // words (doubles) of the work array WORK
