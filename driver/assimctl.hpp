// The steps of assimctl's main program.
#pragma once
#include <string>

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
// Observation times must be positive and increasing, and the deck's TIME card (F5.1) must hold
// the first time and every interval exactly: one decimal at most, below 999.95 days, not 0.0.
void check_obsv_times();

// The five initial-ensemble files: opened before the first member, one member's maps read at a
// time into Y1, Y2, perm, poro and facies (`member` names it in the stop on a value that is not
// a finite number), closed after the last member.
// Each of the five files must hold ne members of nz layers of ny rows of nx values, and nothing
// after them; checked whole before the first simulator run.
void check_ensmap_shapes();
void open_ensmap();
void read_ensmap_member(int member);
void close_ensmap();

// One forward run of the member whose maps are in perm, poro (and, on a rerun, pres, soil):
// deck, simulator, export read back into pres, soil and column `isample` of sim_obsv_data.
void forward_run(int isample, int ncols);
// Column n of obsv_sim from column n of sim_obsv_data: rows 1, 2, 3, 5, 6, 8, 9, 11, 12 (the
// injector's pressure, and the water and liquid rates of the four producers).
void pick_obsv_sim(int n);
// The initial run of every member, each one's state vector stored in its column of mmat2.
void initial_runs();
// The facies of the current member at the observed location of well w in layer k.
double facies_at_well(int k, int w);
// fcs_mismatch of member n from its initial facies map (mismatches reported on standard output).
void check_initial_facies(int n);
// Member n's group of "InitSimFacMsmtch.dat" (member 1 starts the file afresh).
void write_init_mismatch(int n);
// After the initial runs: time_index 1, sim_hist of time 1, current_ne(1), obsv_var and the
// heading of "Fcs_Mismtch_Sum.dat".
void start_first_time();
// The observation-time loop, from the Kalman update to the last time's pruning.
void assimilate();

// The production-data update of every member of the current ensemble.
void kalman_update();
// The heading of "Fcs_Mismtch_Sum.dat", written once per run.
void write_fcs_summary_heading();
// Facies-only updates of mmat2_fcs until every well location matches or four updates are done;
// leaves nloop, icount and "Fcs_Mismtch_Sum.dat" open for the time's record.
void facies_matching();
// The time's record of "Fcs_Mismtch_Sum.dat", which is closed after it.
void write_fcs_summary_record();
// Lists the members positive in an indicator row, sets current_ne(time_index+1) and stops the
// run when too few remain.
void prune_ensemble();
// Compacts the member-indexed arrays to the kept members when members were removed.
void compact_ensemble();
// Facies index 1, 2 or 3 of a facies code: below 1.5, below 2.5, else.
int facies_index(double f);
// Clamps pressure and oil saturation of layer k, then sets its permeability and porosity from
// the facies.
void clamp_and_set_rock(int k);
// Reruns every kept member over the interval to the next observation time, then advances
// time_index.
void rerun_ensemble();
// The nine result series and the final facies maps.
void write_result_series();
void write_final_facies_maps();
std::string final_map_name(int k);
