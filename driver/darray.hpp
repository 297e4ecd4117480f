// Arrays that the driver allocates at run time: 1-based, column-major, one to three extents,
// every element zero after allocation.
#pragma once
#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

template <class T>
struct darray {
    std::vector<T> v;
    std::ptrdiff_t n1 = 0, n2 = 0, n3 = 0;
    bool live = false;  // allocated and not yet released

    // Allocates with the given extents (an extent below 0 counts as 0), every element 0.
    // Throws std::bad_alloc when the storage cannot be had; the caller turns that into its stop.
    void allocate(std::ptrdiff_t e1, std::ptrdiff_t e2 = 1, std::ptrdiff_t e3 = 1) {
        e1 = std::max<std::ptrdiff_t>(e1, 0);
        e2 = std::max<std::ptrdiff_t>(e2, 0);
        e3 = std::max<std::ptrdiff_t>(e3, 0);
        std::vector<T> fresh(static_cast<std::size_t>(e1 * e2 * e3), T{});
        v.swap(fresh);
        n1 = e1;
        n2 = e2;
        n3 = e3;
        live = true;
    }
    void release() {
        std::vector<T>().swap(v);
        n1 = n2 = n3 = 0;
        live = false;
    }
    bool allocated() const { return live; }

    T& operator()(std::ptrdiff_t i) { return v[i - 1]; }
    const T& operator()(std::ptrdiff_t i) const { return v[i - 1]; }
    T& operator()(std::ptrdiff_t i, std::ptrdiff_t j) { return v[(i - 1) + (j - 1) * n1]; }
    const T& operator()(std::ptrdiff_t i, std::ptrdiff_t j) const { return v[(i - 1) + (j - 1) * n1]; }
    T& operator()(std::ptrdiff_t i, std::ptrdiff_t j, std::ptrdiff_t k) {
        return v[(i - 1) + n1 * ((j - 1) + (k - 1) * n2)];
    }
    const T& operator()(std::ptrdiff_t i, std::ptrdiff_t j, std::ptrdiff_t k) const {
        return v[(i - 1) + n1 * ((j - 1) + (k - 1) * n2)];
    }
    T* data() { return v.data(); }
    const T* data() const { return v.data(); }
    std::ptrdiff_t size() const { return static_cast<std::ptrdiff_t>(v.size()); }
};
