// DBREDU: the reduced matrix and right-hand side, AR = A22 - A21 D^-1 A12 and
// BR = b2 - A21 D^-1 b1, from the rows of the first group already scaled by their diagonal
// blocks. W is a dense work row indexed by position in IEQORD: each reduced row is scattered
// into it, eliminated against the first-group rows it names, gathered, and W is cleared only
// where it was touched.
//
// Speed: the position in IEQORD of every entry's column is looked up once per call into a list
// kept between calls (each first-group row is read by several reduced rows), and the first
// group's rows are recognised by that position. Every W entry still receives its products one by
// one in the same order, so AR and BR are the same to the bit.
#include <vector>

#include "cgldp/cgldp.hpp"

namespace cgldp {

void DBREDU(int NEQ, int NUPPER, CIView IEQORD, CIView IEQPOS, CIView IA, CIView JA,
            rt::View1<const double> A, rt::View1<const double> B, DView W, CIView IAR,
            CIView JAR, DView AR, DView BR) {
    // 0-based views: ia[e] .. ia[e + 1] - 1 are row e's entries (1-based e), w[p] is W(p).
    const int* ia = IA.data() - 1;
    const double* a = A.data() - 1;
    const double* b = B.data() - 1;
    double* w = W.data() - 1;
    static std::vector<int> position;  // IEQPOS(JA(j)) at position[j]
    const int NZJ = IA(NEQ + 1) - 1;
    if (static_cast<int>(position.size()) < NZJ + 1) position.resize(NZJ + 1);
    int* pos = position.data();
    for (int j = 1; j <= NZJ; ++j) pos[j] = IEQPOS(JA(j));

    // 1.
    for (int i = 1; i <= NEQ; ++i) w[i] = 0.0;
    // 2.
    const int NLOWER = NEQ - NUPPER;
    for (int r = 1; r <= NLOWER; ++r) {
        const int e = IEQORD(NUPPER + r);
        const int e0 = ia[e], e1 = ia[e + 1];
        double s = b[e];
        for (int j = e0; j < e1; ++j) w[pos[j]] = a[j];
        for (int j = e0; j < e1; ++j) {
            if (pos[j] > NUPPER) continue;
            const int c = JA(j);
            const double f = -w[pos[j]];
            s = s + f * b[c];
            const int c1 = ia[c + 1];
            for (int j2 = ia[c]; j2 < c1; ++j2) {
                const int p = pos[j2];
                w[p] = w[p] + f * a[j2];
            }
        }
        BR(r) = s;
        const int k0 = IAR(r), k1 = IAR(r + 1);
        const int* jar = JAR.data() - 1;
        double* ar = AR.data() - 1;
        for (int k = k0; k < k1; ++k) ar[k] = w[NUPPER + jar[k]];
        for (int j = e0; j < e1; ++j) w[pos[j]] = 0.0;
        for (int k = k0; k < k1; ++k) w[NUPPER + jar[k]] = 0.0;
    }
}

}  // namespace cgldp
