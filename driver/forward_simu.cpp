// FORWARD_SIMU: facies of one layer from the Gaussian fields and three truncation lines.
#include <algorithm>
#include <cmath>

#include "driver/forward.hpp"
#include "driver/parametr.hpp"

namespace {

constexpr double HALF_PI = 1.5707963267948966;

// Abscissa of the intersection of lines a and b.
double intersection(double ra, double ta, double ca, double rb, double tb, double cb) {
    const double q = tb / ta;
    return (ra / ca - (q * rb) / cb) / (1.0 - q);
}

}  // namespace

bool truncation_vertex_of(const darray<double>& rlist, const darray<double>& thetalist, int k,
                          truncation_vertex& v) {
    double r[4], t[4], c[4];
    for (int m = 1; m <= 3; ++m) {
        r[m] = rlist(k, m);
        t[m] = std::tan(thetalist(k, m) - HALF_PI);
        c[m] = std::cos(thetalist(k, m));
    }
    if (t[1] == 0.0 || t[3] == 0.0) return false;
    if (1.0 - t[2] / t[1] == 0.0 || 1.0 - t[3] / t[1] == 0.0 || 1.0 - t[2] / t[3] == 0.0) return false;
    v.x12 = intersection(r[1], t[1], c[1], r[2], t[2], c[2]);
    v.x13 = intersection(r[1], t[1], c[1], r[3], t[3], c[3]);
    v.x23 = intersection(r[3], t[3], c[3], r[2], t[2], c[2]);
    const double list[3] = {v.x12, v.x13, v.x23};
    for (double x : list)
        if (!std::isfinite(x)) return false;
    v.xmax = std::max({v.x12, v.x13, v.x23});
    v.xmin = std::min({v.x12, v.x13, v.x23});
    int mid = 0;
    for (int e = 0; e < 3; ++e)
        if (list[e] != v.xmax && list[e] != v.xmin) {
            v.xmid = list[e];
            mid = e + 1;
        }
    if (mid == 0) return false;
    v.y1 = SHRE(r[1], thetalist(k, 1), v.xmid);
    v.y2 = SHRE(r[2], thetalist(k, 2), v.xmid);
    v.y3 = SHRE(r[3], thetalist(k, 3), v.xmid);
    // The first entry equal to xmid names the two lines of the middle vertex.
    int first = 0;
    for (int e = 0; e < 3 && first == 0; ++e)
        if (list[e] == v.xmid) first = e + 1;
    if (first == 1) v.below = v.y3 > v.y1;
    else if (first == 2) v.below = v.y2 > v.y1;
    else v.below = v.y1 > v.y2;
    return true;
}

void FORWARD_SIMU(const darray<double>& rlist, const darray<double>& thetalist, int k) {
    const PARAMETR& p = parametr;
    truncation_vertex v;
    truncation_vertex_of(rlist, thetalist, k, v);  // the lines were checked when they were read
    const double fcode[8] = {0, p.fcode1, p.fcode2, p.fcode3, p.fcode4, p.fcode5, p.fcode6, p.fcode7};

    // SHRE(r, theta, x) = tan(theta - pi/2) * (x - r/cos(theta)); its two constants per line,
    // worked out once, give the same heights.
    double slope[3], x0[3];
    for (int m = 0; m < 3; ++m) {
        slope[m] = std::tan(thetalist(k, m + 1) - HALF_PI);
        x0[m] = rlist(k, m + 1) / std::cos(thetalist(k, m + 1));
    }
    for (int j = 1; j <= p.ny; ++j)
        for (int i = 1; i <= p.nx; ++i) {
            const double x = forward.Y1(j, i, k);
            const double y = forward.Y2(j, i, k);
            int nbelow = 0;
            for (int m = 0; m < 3; ++m)
                if (y > slope[m] * (x - x0[m])) ++nbelow;
            int region;
            if (nbelow == 3) {
                region = 1;
            } else if (nbelow == 2) {
                if (v.below) region = x < v.xmin ? 2 : x > v.xmax ? 6 : 7;
                else region = x < v.xmid ? 2 : 6;
            } else if (nbelow == 1) {
                if (v.below) region = x < v.xmid ? 3 : 5;
                else region = x < v.xmin ? 3 : x > v.xmax ? 5 : 7;
            } else {
                region = 4;
            }
            forward.facies(j, i, k) = fcode[region];
        }
}
