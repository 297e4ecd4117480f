// BRINV: inverse of a square matrix in place, Gauss-Jordan elimination with full pivoting on a
// work copy.
#include <cmath>
#include <utility>
#include <vector>

#include "driver/driver.hpp"

void BRINV(darray<double>& a, int n, int& flag) {
    flag = 0;
    if (n <= 0) return;
    // The column-major work copy leaves `a` untouched until the final copy back; B(i, j) uses the
    // same 1-based layout as darray.
    std::vector<double> work(static_cast<std::size_t>(n) * n);
    auto B = [&](int i, int j) -> double& { return work[(i - 1) + static_cast<std::size_t>(j - 1) * n]; };
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) B(i, j) = a(i, j);
    std::vector<int> is(n + 1), js(n + 1);

    for (int k = 1; k <= n; ++k) {
        // Full pivoting picks the largest magnitude in the remaining block (rows and columns
        // k..n). is[k] and js[k] keep its row and column so the swaps can be undone after
        // elimination.
        double d = 0.0;
        for (int i = k; i <= n; ++i)
            for (int j = k; j <= n; ++j)
                if (std::fabs(B(i, j)) > d) {
                    d = std::fabs(B(i, j));
                    is[k] = i;
                    js[k] = j;
                }
        // A pivot so small that adding it to 1.0 leaves 1.0 counts as zero; stop_free does not
        // return, so the caller never gets flag -1.
        if (d + 1.0 == 1.0) {
            flag = -1;
            stop_free("Matrix is singular in inverse computation");
        }
        if (is[k] != k)
            for (int j = 1; j <= n; ++j) std::swap(B(k, j), B(is[k], j));
        if (js[k] != k)
            for (int i = 1; i <= n; ++i) std::swap(B(i, k), B(i, js[k]));
        B(k, k) = 1.0 / B(k, k);
        for (int j = 1; j <= n; ++j)
            if (j != k) B(k, j) = B(k, j) * B(k, k);
        for (int i = 1; i <= n; ++i)
            if (i != k)
                for (int j = 1; j <= n; ++j)
                    if (j != k) B(i, j) = B(i, j) - B(i, k) * B(k, j);
        for (int i = 1; i <= n; ++i)
            if (i != k) B(i, k) = -B(i, k) * B(k, k);
    }
    // The swaps are undone in reverse order of k, rows and columns traded: a row swap of the
    // matrix shows up as a column swap of its inverse, and the other way round.
    for (int k = n; k >= 1; --k) {
        if (js[k] != k)
            for (int j = 1; j <= n; ++j) std::swap(B(k, j), B(js[k], j));
        if (is[k] != k)
            for (int i = 1; i <= n; ++i) std::swap(B(i, k), B(i, is[k]));
    }
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) a(i, j) = B(i, j);
}
