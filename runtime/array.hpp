// 1-based, column-major arrays so that code reads like the formulas: a(i), a(i, j), a(i, j, k).
// ArrayN hold their storage (global blocks, sized by the compiled limits); ViewN look at
// storage held elsewhere (slices of the work array, caller-owned buffers).
#pragma once
#include <algorithm>
#include <cstddef>

namespace rt {

template <class T, int N>
struct Array1 {
    T v[N];
    T& operator()(int i) { return v[i - 1]; }
    const T& operator()(int i) const { return v[i - 1]; }
    T* data() { return v; }
    const T* data() const { return v; }
    static constexpr int size() { return N; }
    void fill(const T& x) { std::fill(v, v + N, x); }
};

template <class T, int N1, int N2>
struct Array2 {
    T v[N1 * N2];
    T& operator()(int i, int j) { return v[(i - 1) + (std::ptrdiff_t)(j - 1) * N1]; }
    const T& operator()(int i, int j) const { return v[(i - 1) + (std::ptrdiff_t)(j - 1) * N1]; }
    T* data() { return v; }
    const T* data() const { return v; }
    static constexpr int size() { return N1 * N2; }
    void fill(const T& x) { std::fill(v, v + N1 * N2, x); }
};

template <class T, int N1, int N2, int N3>
struct Array3 {
    T v[N1 * N2 * N3];
    T& operator()(int i, int j, int k) {
        return v[(i - 1) + (std::ptrdiff_t)N1 * ((j - 1) + (std::ptrdiff_t)(k - 1) * N2)];
    }
    const T& operator()(int i, int j, int k) const {
        return v[(i - 1) + (std::ptrdiff_t)N1 * ((j - 1) + (std::ptrdiff_t)(k - 1) * N2)];
    }
    T* data() { return v; }
    const T* data() const { return v; }
    static constexpr int size() { return N1 * N2 * N3; }
    void fill(const T& x) { std::fill(v, v + N1 * N2 * N3, x); }
};

// A run of n values at p, indexed 1..n.
template <class T>
struct View1 {
    T* p = nullptr;
    std::ptrdiff_t n = 0;
    View1() = default;
    View1(T* p_, std::ptrdiff_t n_) : p(p_), n(n_) {}
    T& operator()(std::ptrdiff_t i) const { return p[i - 1]; }
    T* data() const { return p; }
    std::ptrdiff_t size() const { return n; }
};

// An n1 x n2 column-major matrix at p, indexed (1..n1, 1..n2).
template <class T>
struct View2 {
    T* p = nullptr;
    std::ptrdiff_t n1 = 0, n2 = 0;
    View2() = default;
    View2(T* p_, std::ptrdiff_t n1_, std::ptrdiff_t n2_) : p(p_), n1(n1_), n2(n2_) {}
    T& operator()(std::ptrdiff_t i, std::ptrdiff_t j) const { return p[(i - 1) + (j - 1) * n1]; }
    T* data() const { return p; }
    std::ptrdiff_t size() const { return n1 * n2; }
};

template <class T>
struct View3 {
    T* p = nullptr;
    std::ptrdiff_t n1 = 0, n2 = 0, n3 = 0;
    View3() = default;
    View3(T* p_, std::ptrdiff_t a, std::ptrdiff_t b, std::ptrdiff_t c) : p(p_), n1(a), n2(b), n3(c) {}
    T& operator()(std::ptrdiff_t i, std::ptrdiff_t j, std::ptrdiff_t k) const {
        return p[(i - 1) + n1 * ((j - 1) + (k - 1) * n2)];
    }
    T* data() const { return p; }
    std::ptrdiff_t size() const { return n1 * n2 * n3; }
};

}  // namespace rt
