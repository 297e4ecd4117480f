// The steps of assimctl's main program.
#pragma once

// The whole run: parameters, storage, inputs, the initial member runs and the assimilation.
void ASSIMCTL();

// "Truncation_map.dat" into rlist and thetalist; degenerate lines stop the run.
void read_truncation_map();
// "REF_PRODUCTION.OUT" into obsv_time and ref_prod.
void read_ref_production();
// The observation vector of every observation time from ref_prod and wellfcs.
void build_obsv_data();
// "Obsv_Data.dat": the observation vectors, (100F13.5) per time.
void write_obsv_data();
// Observation times and intervals must fit the deck's TIME card (F5.1).
void check_obsv_times();

// The five initial-ensemble files: opened before the first member, one member's maps read at a
// time into Y1, Y2, perm, poro and facies, closed after the last member.
void open_ensmap();
void read_ensmap_member();
void close_ensmap();

// One forward run of the member whose maps are in perm, poro (and, on a rerun, pres, soil):
// deck, simulator, export read back into pres, soil and column `isample` of sim_obsv_data.
void forward_run(int isample, int ncols);
// Column n of obsv_sim from column n of sim_obsv_data: rows 1, 2, 3, 5, 6, 8, 9, 11, 12 (the
// injector's pressure, and the water and liquid rates of the four producers).
void pick_obsv_sim(int n);
// The initial run of every member, each one's state vector stored in its column of mmat2.
void initial_runs();
// The observation-time loop, the result files and the release of the storage.
void assimilate();
