// Small models for the solver tests: a grid with its active-cell map and wells with their
// completions laid out as the well model keeps them (the cell-to-completion lists included),
// and the report units opened on files of a temporary folder.
#pragma once
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "spardp/spardp.hpp"

namespace spardp_test {

using spardp::CIView;
using spardp::IView;

struct Model {
    int NX = 1, NY = 1, NZ = 1, NACT = 0, NWELLS = 0, NEQC = 3;
    std::vector<int> IACT;
    std::vector<int> LSTHED, LSTWEL, LSTCMP, NWCOMP, IWCOMP, NCMPCL;

    int NUNK() const { return NEQC * NACT + NWELLS; }
    int grid(int I, int J, int K) const { return I + (J - 1) * NX + (K - 1) * NX * NY; }
    CIView v(const std::vector<int>& a) const { return CIView(a.data(), (std::ptrdiff_t)a.size()); }
};

using Cell = std::array<int, 3>;  // I, J, K

// A grid with the listed grid cells inactive and one completion list per well (grid cells of
// active cells, in completion order).
inline Model make_model(int NX, int NY, int NZ, int NEQC, const std::set<int>& inactive = {},
                        const std::vector<std::vector<Cell>>& wells = {}) {
    Model m;
    m.NX = NX;
    m.NY = NY;
    m.NZ = NZ;
    m.NEQC = NEQC;
    m.IACT.assign(NX * NY * NZ, 0);
    for (int n = 1; n <= NX * NY * NZ; ++n)
        if (!inactive.count(n)) m.IACT[n - 1] = ++m.NACT;
    m.NWELLS = (int)wells.size();
    m.NWCOMP.assign(std::max(1, m.NWELLS), 0);
    m.IWCOMP.assign(std::max(1, m.NWELLS), 1);
    std::vector<std::vector<std::pair<int, int>>> per_cell(m.NACT + 1);  // (well, completion)
    int next = 1;
    for (int w = 1; w <= m.NWELLS; ++w) {
        m.IWCOMP[w - 1] = next;
        m.NWCOMP[w - 1] = (int)wells[w - 1].size();
        for (const Cell& c : wells[w - 1]) {
            const int a = m.IACT[m.grid(c[0], c[1], c[2]) - 1];
            if (a == 0) throw std::logic_error("a completion in an inactive cell");
            m.NCMPCL.push_back(a);
            per_cell[a].push_back({w, next});
            ++next;
        }
    }
    if (m.NCMPCL.empty()) m.NCMPCL.push_back(0);
    // Sublists in active-cell order, entries by increasing well number, the last inserted of one
    // well first, each ended by a terminator.
    m.LSTHED.assign(m.NACT, 0);
    for (int a = 1; a <= m.NACT; ++a) {
        auto& e = per_cell[a];
        if (e.empty()) continue;
        std::stable_sort(e.begin(), e.end(), [](auto x, auto y) {
            return x.first != y.first ? x.first < y.first : x.second > y.second;
        });
        m.LSTHED[a - 1] = (int)m.LSTWEL.size() + 1;
        for (auto [w, c] : e) {
            m.LSTWEL.push_back(w);
            m.LSTCMP.push_back(c);
        }
        m.LSTWEL.push_back(0);
        m.LSTCMP.push_back(0);
    }
    if (m.LSTWEL.empty()) {
        m.LSTWEL.push_back(0);
        m.LSTCMP.push_back(0);
    }
    return m;
}

struct Pattern {
    std::vector<int> IA, JA;
    int NNZ = 0;
};

inline Pattern pointa(const Model& m) {
    Pattern p;
    const int cap = 7 * m.NEQC * m.NEQC * m.NACT + 2 * m.NEQC * (int)m.NCMPCL.size() + m.NWELLS + 1;
    p.IA.assign(m.NUNK() + 1, -1);
    p.JA.assign(cap, -1);
    spardp::POINTA(m.NX, m.NY, m.NZ, m.NACT, m.NEQC, m.NUNK(), m.NWELLS, m.v(m.IACT), m.v(m.LSTHED),
                   m.v(m.LSTWEL), m.v(m.LSTCMP), m.v(m.NWCOMP), m.v(m.IWCOMP), m.v(m.NCMPCL),
                   IView(p.IA.data(), (int)p.IA.size()), IView(p.JA.data(), cap), cap, p.NNZ);
    p.JA.resize(p.NNZ);
    return p;
}

// A work array with its set-up done. The array is left uninitialised (as the run's work array
// holds whatever earlier users left), so that only the words the set-up touches are paged in.
struct Layout {
    std::unique_ptr<double[]> work;
    std::size_t words = 0;
    block::SOLSLT SLT{};
    int NZMAT = 0, IWNEXT = 0;

    double* data() const { return work.get(); }
    const int* slot(int s) const {
        return reinterpret_cast<const int*>(work.get() + (SLT.IPSLOT(s) - 1));
    }
    std::vector<int> ints(int s, int n) const { return std::vector<int>(slot(s), slot(s) + n); }
};

inline void guaset(const Model& m, Layout& s, std::size_t words, int IDEBUG = 0,
                   const spardp::Units& units = {}) {
    if (s.words != words) {
        s.work.reset(new double[words]);
        s.words = words;
    }
    spardp::GUASET(s.NZMAT, s.IWNEXT, m.NUNK(), m.NEQC, m.NX, m.NY, m.NZ, m.NACT, m.NWELLS,
                   m.v(m.IACT), m.v(m.LSTHED), m.v(m.LSTWEL), m.v(m.LSTCMP), m.v(m.NWCOMP),
                   m.v(m.IWCOMP), m.v(m.NCMPCL), spardp::DView(s.data(), (std::ptrdiff_t)words),
                   s.SLT, IDEBUG, units);
}

// A temporary folder of its own with CASE.PRN, CASE.DBG and CASE.SUM opened on the system's
// units (6, 99, 7).
struct Reports {
    std::filesystem::path dir;
    explicit Reports(const std::string& name) {
        static std::random_device rd;
        dir = std::filesystem::temp_directory_path() /
              ("spardp_" + name + "_" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
    }
    ~Reports() {
        for (int u : {6, 99, 7}) rt::close(u);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void open() const {
        rt::open(6, (dir / "CASE.PRN").string(), rt::Form::Text);
        rt::open(99, (dir / "CASE.DBG").string(), rt::Form::Text);
        rt::open(7, (dir / "CASE.SUM").string(), rt::Form::Text);
    }
    void close() const {
        for (int u : {6, 99, 7}) rt::close(u);
    }
    // The records of a report file, each with its CR LF checked and dropped.
    std::vector<std::string> lines(const char* name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> out;
        std::size_t pos = 0;
        while (pos < all.size()) {
            std::size_t e = all.find("\r\n", pos);
            if (e == std::string::npos) {
                out.push_back(all.substr(pos) + "<no CR LF>");
                break;
            }
            out.push_back(all.substr(pos, e - pos));
            pos = e + 2;
        }
        return out;
    }
};

}  // namespace spardp_test

namespace spardp_test {

inline std::string i10(long long v) {
    std::string s = std::to_string(v);
    return std::string(s.size() < 10 ? 10 - s.size() : 0, ' ') + s;
}

// The workspace-shortfall box as it stands in a report file.
inline std::vector<std::string> shortfall_box(const std::string& routine, long long required,
                                              long long available) {
    return {"1",
            "",
            "",
            "     INSUFFICIENT WORKSPACE AVAILABLE IN " + routine,
            "     THE WORKSPACE REQUIRED IS                " + i10(required),
            "     THE AVAILABLE WORKSPACE IS               " + i10(available),
            "     THE PARAMETER MXWORK MUST BE INCREASED BY" + i10(required - available),
            "     THE PROGRAM IS STOPPING IN " + routine + "."};
}

inline std::vector<std::string> concat(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The solution of the N x N system A x = b in point CSR (IA, JA 1-based) by a dense LU with
// partial pivoting: the reference the sparse solves are checked against.
inline std::vector<double> dense_solve(int N, const std::vector<int>& IA, const std::vector<int>& JA,
                                       const std::vector<double>& A, std::vector<double> b) {
    std::vector<std::vector<double>> M(N, std::vector<double>(N, 0.0));
    for (int r = 1; r <= N; ++r)
        for (int j = IA[r - 1]; j < IA[r]; ++j) M[r - 1][JA[j - 1] - 1] += A[j - 1];
    for (int k = 0; k < N; ++k) {
        int piv = k;
        for (int i = k + 1; i < N; ++i)
            if (std::fabs(M[i][k]) > std::fabs(M[piv][k])) piv = i;
        std::swap(M[k], M[piv]);
        std::swap(b[k], b[piv]);
        for (int i = k + 1; i < N; ++i) {
            const double f = M[i][k] / M[k][k];
            for (int j = k; j < N; ++j) M[i][j] -= f * M[k][j];
            b[i] -= f * b[k];
        }
    }
    std::vector<double> x(N);
    for (int k = N - 1; k >= 0; --k) {
        double t = b[k];
        for (int j = k + 1; j < N; ++j) t -= M[k][j] * x[j];
        x[k] = t / M[k][k];
    }
    return x;
}

}  // namespace spardp_test
