// The run parameters of assimctl (module PARAMETR): read once from "Parameters.inc" by
// READINVERSE_PAR and never changed afterwards; every part of the driver reads them here.
#pragma once
#include "driver/darray.hpp"

struct PARAMETR {
    int nx = 0, ny = 0, nz = 0;  // cells along x, along y, layers
    int nxyz = 0, nxy = 0;       // nx*ny*nz and nx*ny
    double spare_r1 = 0, spare_r2 = 0, spare_r3 = 0;
    int nfcsobs = 0;        // facies observations per observation time
    int nwell = 0;          // the injector, then nwell-1 producers
    int nobs = 0;           // observation times
    int nextra = 0;         // further time slots of the reference arrays
    int prod_data = 0;      // production data per observation time
    int obsv_data_num = 0;  // prod_data + nfcsobs
    int nsim = 0;           // rows of a member's simulated well data
    int ncol = 0;           // values taken from each producer record of the export
    darray<int> xfcsobs;    // (nz, nwell): column of the facies observation of well w in layer k
    darray<int> yfcsobs;    // (nz, nwell): its row
    darray<double> wellfcs; // (nz, nwell): the facies code observed there
    double sigma_bhp = 0, var_rate = 0;
    int spare_i1 = 0, spare_i2 = 0, spare_i3 = 0;
    int nfcs = 0;  // facies, and truncation lines per layer
    double fcode1 = 0, fcode2 = 0, fcode3 = 0, fcode4 = 0, fcode5 = 0, fcode6 = 0, fcode7 = 0;
    double var_facies = 0;
    darray<double> fcs2perm;  // (nfcs)
    darray<double> fcs2poro;  // (nfcs)
    int ne = 0, ne_min = 0;
    double sw_min = 0, so_min = 0, p_max = 0, p_min = 0;
};
extern PARAMETR parametr;

// Reads "Parameters.inc" through its copy "Parameters.dat" into `parametr`; stops the run on
// its own errors. Each statement must hold exactly its values (text may follow the last one): a
// statement of too few or too many values, or a value that does not read as its kind, stops the
// run (status 1) naming "Parameters.inc", the line, the statement and the counts. Each count is
// held to its bounds as soon as it is read (the grid within the cells KOVRA_RUN holds, nwell
// within its wells, nfcs = 3, no negative count, every array of the ensemble storage within
// 4-byte sizes, ne_min within 1..ne), so that nothing is summed, multiplied or allocated from a
// count out of bounds; a count out of bounds stops the run (status 1) with a message naming the
// file, the value (ne and ne_min both) and the bound. Every real but the spares must be a finite
// number, and sigma_bhp, var_rate and var_facies positive: another value stops the run (status
// 1) with a message naming the file, the statement and the value.
void READINVERSE_PAR();
// Stops the run (status 1) on parameters the driver cannot run with: nwell, prod_data, ncol,
// nsim and nfcsobs other than the fixed case's, ne_min below 2, a grid too small for the fixed
// completions, or a facies observation outside the grid.
void check_parametr();

// Height of the truncation line (r, theta) above the abscissa x.
double SHRE(double r, double theta, double x);
