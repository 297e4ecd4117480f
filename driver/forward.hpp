// The truncation model (module FORWARD): the current member's Gaussian fields Y1, Y2 and its
// facies, all (ny, nx, nz) indexed (j, i, k), and the mapping of a layer's fields to facies.
#pragma once
#include "driver/darray.hpp"

struct FORWARD {
    darray<double> Y1;
    darray<double> Y2;
    darray<double> facies;
};
extern FORWARD forward;

void CONMATY1Y2();
void DESMATY1Y2();
// Sets facies(j, i, k) of every cell of layer k from Y1 and Y2 and the layer's three lines.
void FORWARD_SIMU(const darray<double>& rlist, const darray<double>& thetalist, int k);

// What FORWARD_SIMU works out once per layer.
struct truncation_vertex {
    double x12 = 0, x13 = 0, x23 = 0;  // the intersection list
    double xmax = 0, xmin = 0, xmid = 0;
    double y1 = 0, y2 = 0, y3 = 0;     // heights of the three lines at xmid
    bool below = false;                // orientation "below" (else "above")
};
// Fills `v` for layer k; false when the lines are degenerate (two parallel, line 1 or 3 at
// theta = pi/2, or three through one point), where xmid and the orientation do not exist.
bool truncation_vertex_of(const darray<double>& rlist, const darray<double>& thetalist, int k,
                          truncation_vertex& v);
