// The data exports of the simulator: the end-of-run export for the assimilation driver, and the
// geometry, rock-fluid and state dumps that no run calls.
#pragma once

// Writes "PreSatDataL.dat": the elapsed time, the pressure and water saturation of every grid
// cell, the bottom-hole pressure of the last well and the rates and pressure of every other
// well. Called once after the time loop. A write of the run that fails from then on (this
// file's or a report file's) removes the file and stops the run.
void WRITEPRESATDATAL();
// At the start of a run, with the other output files: a name of "PreSatDataL.dat" that the
// export could not be written to (a folder, a FIFO, a socket, a link to a missing folder) stops
// the run as its opening at the end would, before the first step. Nothing is created or emptied:
// a stopped run leaves no new export.
void check_presatdatal_name();

// Writes "Geometry.dat" (record-framed): NX, NY, NZ, then per grid cell its x, y and z sizes,
// centre depth, reference porosity and x, y and z permeabilities, in SI units. An inactive cell
// has porosity 0. Nothing in a run calls it.
void WRITEGEOMETRYDATA();
// Writes "RockPVT.dat" (record-framed): the unit factors, the stock-tank densities and end points
// of region 1, and the look-up tables of region 1's saturation functions and of the PVT
// functions, 4,014 records in all. Nothing in a run calls it.
void WRITEROCKPVT();

// Text dump to the open unit IUNIT of the time, every grid cell's pressure, saturations and Rs,
// and every well's control code with its completions' indices, pressures and rates (SI).
void WRITEPRESAT(int IUNIT);
// Text dump to the open unit IUNIT of every grid cell's imbalance of the oil, water and gas
// equations (face flows, accumulation over the last step, well term), then of its oil relative
// permeability with its derivatives.
void WRITEFOWG(int IUNIT);
// The surface flow rates of oil, water and gas (F[0], F[1], F[2], m3/s) from grid cell N to its
// neighbour M across a face of transmissibility T (m3); all 0 when either cell is inactive.
void FLOWTERMS(int N, int M, double T, double* F);
